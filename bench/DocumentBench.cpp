// What a user waits for in the document layer: opening and writing a ten-second 44.1 kHz 16-bit
// sound, and a length change to ten seconds of it.
#include "bench/BenchSupport.h"
#include "document/Document.h"
#include "storage/WavFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace purmok {
namespace {

using bench::benchDir;
using bench::QuietMessages;
using bench::QuietPlayer;

constexpr std::int32_t kTenSeconds = 441000;

void BM_WriteTenSeconds(benchmark::State& state)
{
    const SampleBuffer data = bench::noiseBytes(2 * kTenSeconds);
    const std::string path = benchDir("purmok-bench") + "write.wav";
    for (auto _ : state) {
        writeWavFile(path, pcmFormat(44100, 2), data.data(), 2 * kTenSeconds);
    }
}
BENCHMARK(BM_WriteTenSeconds)->Unit(benchmark::kMillisecond);

void BM_ReadTenSeconds(benchmark::State& state)
{
    const SampleBuffer data = bench::noiseBytes(2 * kTenSeconds);
    const std::string path = benchDir("purmok-bench") + "read.wav";
    writeWavFile(path, pcmFormat(44100, 2), data.data(), 2 * kTenSeconds);
    for (auto _ : state) {
        WavReadOutcome read = readWavFile(path, WAVEFORMATEX{});
        benchmark::DoNotOptimize(read.sound.Data);
    }
}
BENCHMARK(BM_ReadTenSeconds)->Unit(benchmark::kMillisecond);

void BM_LengthToTenSeconds(benchmark::State& state)
{
    QuietPlayer player;
    QuietMessages messages;
    bench::NoBuilders builders;
    Document doc(player, messages, benchDir("purmok-bench"), builders);
    WaveSlot sound = slotOfLength(pcmFormat(44100, 2), kTenSeconds);
    sound.Data = bench::noiseBytes(2 * kTenSeconds);
    doc.adoptSound(std::move(sound), benchDir("purmok-bench") + "sound.wav", true);
    // The length test as the button runs it after the bar moved: the build and the scratch file
    // written.
    for (auto _ : state) {
        doc.setLengthPosition(100);
        doc.Test(PreviewKind::psLength);
    }
}
BENCHMARK(BM_LengthToTenSeconds)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace purmok
