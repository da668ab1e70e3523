// What a user waits for after pressing the edit group's test button: each curve-driven edit of a
// ten-second 44.1 kHz 16-bit sound with the whole sound selected, alone and with the scratch write.
#include "bench/BenchSupport.h"
#include "curve/CurveShape.h"
#include "document/Document.h"
#include "processing/Builders.h"
#include "processing/CreateWave.h"
#include "storage/WavFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace purmok {
namespace {

using bench::benchDir;
using bench::QuietMessages;
using bench::QuietPlayer;

constexpr std::int32_t kTenSeconds = 441000;

/// Ten seconds of 16-bit noise at 44.1 kHz.
WaveSlot tenSeconds()
{
    WaveSlot sound;
    sound.Format = pcmFormat(44100, 2);
    sound.SampleCount = kTenSeconds;
    sound.ByteCount = 2 * kTenSeconds;
    sound.Seconds = 10.0f;
    sound.Data = bench::noiseBytes(2 * kTenSeconds);
    return sound;
}

/// The whole sound selected, the 40-point sine curve (or a flat curve at 50 for pitch) and a
/// period of 0.01 s.
EditSettings settingsFor(EditKind mode)
{
    EditSettings settings;
    settings.SelStart = 1;
    settings.SelEnd = kTenSeconds;
    settings.Curve.PointCount = 40;
    if (mode == EditKind::emPitch) {
        resetCurve(settings.Curve);
    } else {
        sineFill(settings.Curve, 99);
    }
    settings.Period = 0.01f;
    settings.EditMode = mode;
    settings.amplitude = 100;
    return settings;
}

void runBuild(benchmark::State& state, EditKind mode)
{
    const WaveSlot current = tenSeconds();
    const WaveSlot source = tenSeconds();
    const EditSettings settings = settingsFor(mode);
    std::uint32_t seed = 0;
    for (auto _ : state) {
        WaveSlot out = buildEdit(current, settings, seed, &source);
        benchmark::DoNotOptimize(out.Data->data());
    }
    // Items are the sound's samples: 1e9 / items_per_second is the time per sample in ns.
    state.SetItemsProcessed(state.iterations() * kTenSeconds);
}

BENCHMARK_CAPTURE(runBuild, Waveform, EditKind::emWaveform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Volume, EditKind::emVolume)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Noise, EditKind::emNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Delete, EditKind::emDelete)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Pitch, EditKind::emPitch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Mixing, EditKind::emMixing)->Unit(benchmark::kMillisecond);

/// Mixing a ten-second source at another rate: every source sample goes through the conversion.
void BM_BuildMixingOtherRate(benchmark::State& state)
{
    const WaveSlot current = tenSeconds();
    WaveSlot source = tenSeconds();
    source.Format = pcmFormat(22050, 2);
    source.SampleCount = kTenSeconds / 2;
    source.ByteCount = kTenSeconds;
    source.Data->resize(kTenSeconds);
    const EditSettings settings = settingsFor(EditKind::emMixing);
    std::uint32_t seed = 0;
    for (auto _ : state) {
        WaveSlot out = buildEdit(current, settings, seed, &source);
        benchmark::DoNotOptimize(out.Data->data());
    }
    state.SetItemsProcessed(state.iterations() * kTenSeconds);
}
BENCHMARK(BM_BuildMixingOtherRate)->Unit(benchmark::kMillisecond);

/// The edit test as the button runs it after a change of the curve: the discard, the build, the
/// scratch file written. Mixing reads its ten-second source file afresh each time.
void runCreateWave(benchmark::State& state, EditKind mode)
{
    QuietPlayer player;
    QuietMessages messages;
    const ProcessingBuilders builders;
    const std::string dir = benchDir("purmok-edit-bench");
    Document doc(player, messages, dir, builders);
    const WaveSlot sound = tenSeconds();
    doc.adoptSound(sound, dir + "sound.wav", true);
    const EditSettings settings = settingsFor(mode);
    doc.selectSamples(settings.SelStart, settings.SelEnd);
    doc.setCurve(settings.Curve);
    doc.setPeriod(settings.Period);
    doc.setEditMode(mode);
    if (mode == EditKind::emMixing) {
        writeWavFile(dir + "mix.wav", sound.Format, sound.Data->data(), sound.ByteCount);
        doc.setMixFileName(dir + "mix.wav");
    }
    for (auto _ : state) {
        doc.startCurveChange();
        doc.Test(PreviewKind::psEdit);
    }
    state.SetItemsProcessed(state.iterations() * kTenSeconds);
}
BENCHMARK_CAPTURE(runCreateWave, Waveform, EditKind::emWaveform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCreateWave, Volume, EditKind::emVolume)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCreateWave, Noise, EditKind::emNoise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCreateWave, Delete, EditKind::emDelete)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCreateWave, Pitch, EditKind::emPitch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCreateWave, Mixing, EditKind::emMixing)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace purmok
