// Redraw times of the overview and the edit window: what the user waits for after an apply and
// on every mouse move over the markers or the curve.
#include "base/Numeric.h"
#include "display/EditWindow.h"
#include "display/Overview.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace purmok;

/// Ten seconds of 16-bit sound at 44.1 kHz: a rising tone with noise, so the columns differ in
/// extent and in turns.
WaveSlot tenSeconds16()
{
    constexpr std::int32_t kRate = 44100;
    constexpr std::int32_t kCount = 10 * kRate;
    WaveSlot w;
    w.Format = pcmFormat(kRate, 2);
    w.SampleCount = kCount;
    w.ByteCount = 2 * kCount;
    w.Seconds = 10.0f;
    w.Data = SampleBuffer(static_cast<std::size_t>(w.ByteCount));
    std::uint32_t seed = 1;
    for (std::int32_t i = 0; i < kCount; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double t = static_cast<double>(i) / kRate;
        const double tone = std::sin(2 * 3.14159265358979 * (100 + 200 * t) * t);
        const double noise = static_cast<double>(seed >> 16) / 65536.0 - 0.5;
        const double level = (i % kRate) * 1.0 / kRate;
        writeSample16(w.Data->data(), i,
                      static_cast<std::int32_t>(20000 * level * tone + 6000 * noise));
    }
    return w;
}

void BM_OverviewRedraw10s16bit(benchmark::State& state)
{
    const WaveSlot wave = tenSeconds16();
    TBitmapSection section;
    setUpOverviewSection(section, kOverviewWidth, kOverviewHeight);
    Canvas image(kOverviewWidth, kOverviewHeight);
    for (auto _ : state) {
        HakeiHyouji(wave, section, image);
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(BM_OverviewRedraw10s16bit)->Unit(benchmark::kMicrosecond);

void BM_EditWindowRedrawOverlay(benchmark::State& state)
{
    const WaveSlot wave = tenSeconds16();
    TBitmapSection section;
    setUpOverviewSection(section, kOverviewWidth, kOverviewHeight);
    Canvas overview(kOverviewWidth, kOverviewHeight);
    HakeiHyouji(wave, section, overview);

    EditCurve curve;
    curve.PointCount = 40;
    for (int i = 0; i < 40; ++i) {
        curve.Points[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(50 + 45 * std::sin(2 * 3.14159265358979 * i / 40));
    }
    const MarkerPositions markers = MarkerPositions::atPositions(60, 340);
    // state.range(0) == 1: a period within the selection (the whole window stretched);
    // 0: a period longer than the selection (part of the window, the rest black).
    const float period = state.range(0) == 1 ? 0.5f : 20.0f;
    Canvas image(kEditWidth, kEditHeight);
    for (auto _ : state) {
        HensyuuHyouji(image, curve, period, true,
                      OverlaySource{overview, markers, markers.selection(wave.SampleCount),
                                    wave.Format.nSamplesPerSec});
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(BM_EditWindowRedrawOverlay)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
