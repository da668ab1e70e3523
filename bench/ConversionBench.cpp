// What a user waits for in the format change: ten seconds of 11025 Hz 8-bit sound made 44100 Hz
// 16-bit, as the conversion run alone, through single TypeHenkan calls, and as the whole
// candidate with its scratch-file write.
#include "bench/BenchSupport.h"
#include "document/Document.h"
#include "processing/Builders.h"
#include "processing/Conversion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace purmok {
namespace {

using bench::QuietMessages;
using bench::QuietPlayer;

constexpr std::int32_t kSourceSamples = 110250; // ten seconds at 11025 Hz
constexpr std::int32_t kTargetSamples = 441000; // ten seconds at 44100 Hz

/// Time per output sample as a counter beside the time per run.
void countSamples(benchmark::State& state)
{
    state.counters["per_sample"] =
        benchmark::Counter(kTargetSamples, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void BM_ConvertRun(benchmark::State& state)
{
    const SampleBuffer source = bench::noiseBytes(kSourceSamples);
    SampleBuffer target(2 * kTargetSamples);
    const SampleConverter converter(pcmFormat(11025, 1), source.data(), kSourceSamples,
                                    pcmFormat(44100, 2));
    for (auto _ : state) {
        converter.convert(target.data(), kTargetSamples);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    countSamples(state);
}
BENCHMARK(BM_ConvertRun)->Unit(benchmark::kMillisecond);

void BM_TypeHenkanEachSample(benchmark::State& state)
{
    const SampleBuffer source = bench::noiseBytes(kSourceSamples);
    const WAVEFORMATEX src = pcmFormat(11025, 1);
    const WAVEFORMATEX dst = pcmFormat(44100, 2);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < kTargetSamples; ++i) {
            sum += TypeHenkan(src, source.data(), kSourceSamples, dst, i);
        }
        benchmark::DoNotOptimize(sum);
    }
    countSamples(state);
}
BENCHMARK(BM_TypeHenkanEachSample)->Unit(benchmark::kMillisecond);

void BM_HenkanWave(benchmark::State& state)
{
    const std::string dir = bench::benchDir("purmok-bench");
    QuietPlayer player;
    QuietMessages messages;
    const ProcessingBuilders builders;
    Document doc(player, messages, dir, builders);
    WaveSlot source = slotOfLength(pcmFormat(11025, 1), kSourceSamples);
    source.Data = bench::noiseBytes(kSourceSamples);
    doc.adoptSound(std::move(source), dir + "source.wav", true);
    // The format test as the button runs it each time the choice changed: the build and the
    // scratch file written.
    for (auto _ : state) {
        doc.setFormatChoice(FormatChoice{44100, true});
        doc.Test(PreviewKind::psFormat);
    }
    countSamples(state);
}
BENCHMARK(BM_HenkanWave)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace purmok
