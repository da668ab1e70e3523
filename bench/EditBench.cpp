// What a user waits for after pressing the edit group's test button: each curve-driven edit of a
// ten-second 44.1 kHz 16-bit sound with the whole sound selected, alone and with the scratch write.
#include "bench/BenchSupport.h"
#include "curve/CurveShape.h"
#include "document/Document.h"
#include "processing/Builders.h"
#include "processing/CreateWave.h"
#include "processing/CurveLevel.h"
#include "processing/LevelKernel.h"
#include "processing/PitchReading.h"
#include "storage/WavFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

/// The curve of a benchmark: the 40-point sine at 99, or flat at 50.
enum class CurveKind {
    Sine,
    Flat,
};

/// The whole sound selected, `curve` and a period of 0.01 s.
EditSettings settingsFor(EditKind mode, CurveKind curve)
{
    EditSettings settings;
    settings.SelStart = 1;
    settings.SelEnd = kTenSeconds;
    settings.Curve.PointCount = 40;
    if (curve == CurveKind::Flat) {
        resetCurve(settings.Curve);
    } else {
        sineFill(settings.Curve, 99);
    }
    settings.Period = 0.01f;
    settings.EditMode = mode;
    settings.amplitude = 100;
    return settings;
}

/// The sine curve, or the flat one for pitch.
EditSettings settingsFor(EditKind mode)
{
    return settingsFor(mode, mode == EditKind::emPitch ? CurveKind::Flat : CurveKind::Sine);
}

void runBuild(benchmark::State& state, EditKind mode, CurveKind curve)
{
    const WaveSlot current = tenSeconds();
    const WaveSlot source = tenSeconds();
    const EditSettings settings = settingsFor(mode, curve);
    std::uint32_t seed = 0;
    for (auto _ : state) {
        WaveSlot out = buildEdit(current, settings, seed, &source);
        benchmark::DoNotOptimize(out.Data->data());
    }
    // Items are the sound's samples: 1e9 / items_per_second is the time per sample in ns.
    state.SetItemsProcessed(state.iterations() * kTenSeconds);
}

BENCHMARK_CAPTURE(runBuild, Waveform, EditKind::emWaveform, CurveKind::Sine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Volume, EditKind::emVolume, CurveKind::Sine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Noise, EditKind::emNoise, CurveKind::Sine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Delete, EditKind::emDelete, CurveKind::Sine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Pitch, EditKind::emPitch, CurveKind::Flat)
    ->Unit(benchmark::kMillisecond);
// The pitch edit with a moving curve: each step reads the curve at its own read position, and
// each read position depends on the step before it.
BENCHMARK_CAPTURE(runBuild, PitchSine, EditKind::emPitch, CurveKind::Sine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBuild, Mixing, EditKind::emMixing, CurveKind::Sine)
    ->Unit(benchmark::kMillisecond);

/// The level loop alone over ten seconds at 44.1 kHz in the selection loop's runs, with the sine
/// curve and a period of 0.01 s, through one copy of the vector loop.
void runLevels(benchmark::State& state, levelkernel::Kernel (*copy)())
{
    const levelkernel::Kernel kernel = copy();
    if (kernel == nullptr) {
        state.SkipWithError("this processor or build has no such copy");
        return;
    }
    const EditSettings settings = settingsFor(EditKind::emVolume, CurveKind::Sine);
    const CurveReader reader(settings.Curve, settings.Period);
    std::vector<float> levels(256);
    for (auto _ : state) {
        for (std::int32_t k = 0; k < kTenSeconds; k += 256) {
            const std::int32_t n = std::min(256, kTenSeconds - k);
            reader.levelRun(k, n, 44100, LevelScale{0, 50}, levels.data(), kernel);
            benchmark::DoNotOptimize(levels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kTenSeconds);
}
BENCHMARK_CAPTURE(runLevels, Baseline, levelkernel::baselineLevels)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runLevels, Avx2, levelkernel::avx2Levels)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runLevels, Avx512, levelkernel::avx512Levels)->Unit(benchmark::kMillisecond);

/// The pitch reading alone, ten seconds of read positions at 44.1 kHz: with the sine curve each
/// position waits on the one before it through the prediction's chain; a flat curve's waits only
/// on a float addition.
void runPitchReading(benchmark::State& state, CurveKind curve)
{
    const EditSettings settings = settingsFor(EditKind::emPitch, curve);
    std::vector<float> positions(256);
    for (auto _ : state) {
        PitchReading reading(settings, 44100);
        std::int32_t taken = 0;
        while (taken < kTenSeconds) {
            const std::int32_t got = reading.advanceRun(positions.data(), 256);
            benchmark::DoNotOptimize(positions.data());
            taken += got;
            if (got < 256) {
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kTenSeconds);
}
BENCHMARK_CAPTURE(runPitchReading, Sine, CurveKind::Sine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runPitchReading, Flat, CurveKind::Flat)->Unit(benchmark::kMillisecond);

/// The floor under the pitch reading with a moving curve: the latency of its prediction's chain
/// alone, the eleven dependent double operations from one read position to the next (PitchReading::
/// run) on the values they take there, with nothing else to do.
void BM_PitchChainFloor(benchmark::State& state)
{
    // R + M_R at R = 1, and the guesses for the first segment of a curve rising by 9.
    const double start = 0x1.8p29 + 1;
    double startShift = start;
    double perSample = 40.0 / 441;
    double positionShift = -0x1.8p28;
    double wholeShift = 0x1.8p28;
    double rise = 9;
    double fromShift = 50 + 0x1.8p35;
    double centredShift = 0x1.8p35 - 25;
    double stepShift = 0x1.8p29;
    double halfShift = 0x1.8p29 + 0.4375;
    benchmark::DoNotOptimize(startShift);
    for (auto _ : state) {
        double Rm = start;
        for (std::int32_t i = 0; i < 1000; ++i) {
            const double pm = (Rm - startShift) * perSample - positionShift;
            const double Vm = rise * (pm - wholeShift) + fromShift;
            const double centred = Vm - centredShift;
            const double sm = 0.0001 * (centred * centred) + halfShift;
            Rm = (Rm - stepShift) + sm;
        }
        benchmark::DoNotOptimize(Rm);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PitchChainFloor);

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
