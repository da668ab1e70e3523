// What a user waits for in import and export: a long recording that does not state its length
// (five minutes of FLAC as an encoder writing to a pipe leaves it), probed, counted, taken whole
// as before (counted to its end to be refused) and taken as the ten seconds a stretch holds; and a
// ten-second sound exported plainly and with every game option.
#include "bench/BenchSupport.h"
#include "exchange/Export.h"
#include "exchange/Import.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace purmok {
namespace {

constexpr int kRate = 44100;

/// Five minutes of a sine as FLAC, its STREAMINFO length set to "unknown"; made once.
const std::string& longStream()
{
    static const std::string path = [] {
        const std::string p = bench::benchDir("purmok-bench") + "long-stream.flac";
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(p.c_str(), SFM_WRITE, &info);
        std::vector<short> block(kRate);
        for (int second = 0; second < 300; ++second) {
            for (int i = 0; i < kRate; ++i) {
                block[static_cast<std::size_t>(i)] = static_cast<short>(
                    std::lround(12000 * std::sin(2 * std::numbers::pi * 440 * i / kRate)));
            }
            sf_write_short(file, block.data(), kRate);
        }
        sf_close(file);
        std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
        std::vector<char> head(26);
        f.read(head.data(), 26);
        head[21] = static_cast<char>(head[21] & 0xF0);
        std::fill(head.begin() + 22, head.end(), '\0');
        f.seekp(0);
        f.write(head.data(), 26);
        return p;
    }();
    return path;
}

void BM_ProbeLongStream(benchmark::State& state)
{
    const SoundInput input = SoundInput::file(longStream());
    for (auto _ : state) {
        benchmark::DoNotOptimize(probeImport(input));
    }
}
BENCHMARK(BM_ProbeLongStream)->Unit(benchmark::kMillisecond);

void BM_CountLongStream(benchmark::State& state)
{
    const SoundInput input = SoundInput::file(longStream());
    for (auto _ : state) {
        benchmark::DoNotOptimize(countFrames(input, {}));
    }
}
BENCHMARK(BM_CountLongStream)->Unit(benchmark::kMillisecond);

void BM_ImportLongStreamWhole(benchmark::State& state)
{
    const SoundInput input = SoundInput::file(longStream());
    for (auto _ : state) {
        benchmark::DoNotOptimize(importSound(input, ImportChoice{kRate, 16}));
    }
}
BENCHMARK(BM_ImportLongStreamWhole)->Unit(benchmark::kMillisecond);

void BM_ImportLongStreamTenSeconds(benchmark::State& state)
{
    const SoundInput input = SoundInput::file(longStream());
    ImportChoice choice{kRate, 16};
    choice.frames = 10 * kRate;
    for (auto _ : state) {
        benchmark::DoNotOptimize(importSound(input, choice, {}));
    }
}
BENCHMARK(BM_ImportLongStreamTenSeconds)->Unit(benchmark::kMillisecond);

void BM_ExportTenSeconds(benchmark::State& state)
{
    WaveSlot sound = slotOfLength(pcmFormat(kRate, 2), 10 * kRate);
    sound.Data = bench::noiseBytes(static_cast<std::size_t>(sound.ByteCount));
    ExportChoice choice{ExportFormat::Wav16, 48000};
    if (state.range(0) != 0) {
        choice.loop = LoopChoice{SampleSpan{1000, 400000}};
        choice.crossfadeMs = 20;
        choice.loudnessTarget = kDefaultLoudnessTarget;
        choice.trimThreshold = -60;
        choice.fadeInMs = 5;
        choice.fadeOutMs = 50;
    }
    const std::string path = bench::benchDir("purmok-bench") + "export.wav";
    for (auto _ : state) {
        benchmark::DoNotOptimize(exportSound(sound, choice, path));
    }
}
BENCHMARK(BM_ExportTenSeconds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace purmok
