// The phase of each sample of an edit candidate: the time at which the edit's builder read the
// curve for it, checked against what the builders wrote.
#include "tests/processing/EditTestSupport.h"

#include "processing/CurvePhase.h"
#include "processing/EditRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

constexpr std::uint32_t kRate = 11025;
constexpr float kPeriod = 0.01f; // about 110 samples a cycle

/// `count` samples of the width spread over its range, none repeating soon, so that a sample
/// built from the wrong level or the wrong source position shows.
Samples varied(std::int32_t count, std::uint16_t blockAlign)
{
    Samples out;
    std::uint32_t x = 12345;
    for (std::int32_t i = 0; i < count; ++i) {
        x = x * 1103515245U + 12345U;
        const int v = static_cast<int>((x >> 8) % (blockAlign == 1 ? 256U : 65536U));
        out.push_back(blockAlign == 1 ? v : v - 32768);
    }
    return out;
}

/// The level an edit takes from the curve at time t, (c − offset) ÷ divisor rounded to a float.
float levelAt(const EditCurve& curve, Extended t, int offset, int divisor)
{
    return roundedLevel(readCurve(curve, kPeriod, t), offset, divisor);
}

/// What the selection loop's rule makes of sample s (width `b`) at time t; `seed` is the noise
/// edit's, `w` the mixing source's sample.
int ruleAt(EditKind mode, std::uint16_t b, const EditCurve& curve, Extended t, int s,
           std::uint32_t& seed, int w)
{
    switch (mode) {
    case EditKind::emWaveform: {
        const float L = levelAt(curve, t, 50, 100);
        return b == 1 ? rules::waveform8(L, 1.0L, s) : rules::waveform16(L, 1.0L, s);
    }
    case EditKind::emVolume: {
        const float L = levelAt(curve, t, 0, 50);
        return b == 1 ? rules::volume8(L, s) : rules::volume16(L, s);
    }
    case EditKind::emNoise: {
        const float L = levelAt(curve, t, 0, 100);
        return b == 1 ? rules::noise8(L, seed, s) : rules::noise16(L, seed, s);
    }
    case EditKind::emMixing: {
        const float L = levelAt(curve, t, 0, 100);
        return b == 1 ? rules::mixing8(L, w, s) : rules::mixing16(L, w, s);
    }
    default:
        ADD_FAILURE() << "not a selection edit";
        return 0;
    }
}

struct PhaseCase
{
    const char* what;
    EditKind mode;
    std::uint16_t blockAlign;
    std::int32_t selStart;
    std::int32_t selEnd;
    bool flat = false; ///< a flat curve at 20 instead of the sine
};

/// Every sample of the candidate: a phase exactly where the builder read the curve, at the time
/// it read it (the built sample comes out of the rule at that time), and none elsewhere.
void checkPhases(const PhaseCase& c)
{
    constexpr std::int32_t n = 3000;
    const Samples S = varied(n, c.blockAlign);
    const WaveSlot current = soundOf(S, c.blockAlign, kRate);
    EditSettings settings = flat(c.mode, 20, c.selStart, c.selEnd);
    if (!c.flat) {
        settings.Curve = firstSineCurve();
    }
    settings.Period = kPeriod;
    const Samples mixSamples = varied(700, c.blockAlign); // shorter than some selections
    const WaveSlot mix = soundOf(mixSamples, c.blockAlign, kRate);
    std::uint32_t builderSeed = 0;
    const Samples built = samplesOf(
        buildEdit(current, settings, builderSeed, c.mode == EditKind::emMixing ? &mix : nullptr));

    // The time each sample's curve reading was taken at, from the edit's own description, over
    // the selection limited to the sound.
    const std::int32_t selStart = std::clamp(c.selStart, 1, n);
    const std::int32_t selEnd = std::clamp(c.selEnd, 1, n);
    std::vector<std::optional<Extended>> expected(built.size());
    if (c.mode == EditKind::emPitch) {
        // The read position starts at SelStart and moves on by the step of the level at its own
        // time before each read; the loop ends when it passes SelEnd.
        float R = static_cast<float>(selStart);
        for (std::int64_t W = selStart; W <= 10 * kRate; ++W) {
            const Extended t = (Extended(R) - selStart) / kRate;
            const float V = static_cast<float>(CurveLevel(settings.Curve, kPeriod, t));
            R = static_cast<float>(R + static_cast<float>((0.0001L * V) * V + 0.005L * V + 0.5L));
            if (R > static_cast<float>(selEnd)) {
                break;
            }
            if (W - 1 < static_cast<std::int64_t>(built.size())) {
                expected[static_cast<std::size_t>(W - 1)] = t;
                // The builder read the sound there: so it took this step.
                const auto j = static_cast<std::int32_t>(R);
                const int s0 = S[static_cast<std::size_t>(std::min(j, n - 1))];
                const int s1 = S[static_cast<std::size_t>(std::min(j + 1, n - 1))];
                const int sample = static_cast<int>(
                    (s1 - s0) * static_cast<double>(R - static_cast<float>(j)) + s0);
                ASSERT_EQ(built[static_cast<std::size_t>(W - 1)], sample) << "sample " << W - 1;
            }
        }
    } else if (c.mode != EditKind::emDelete) {
        std::uint32_t seed = 0;
        for (std::int32_t i = selStart - 1; i <= selEnd - 1; ++i) {
            const std::int32_t k = i - (selStart - 1);
            const Extended t = static_cast<float>(Extended(k) / kRate);
            expected[static_cast<std::size_t>(i)] = t;
            const int w = mixSamples[static_cast<std::size_t>(std::min<std::int32_t>(k, 699))];
            ASSERT_EQ(built[static_cast<std::size_t>(i)],
                      ruleAt(c.mode, c.blockAlign, settings.Curve, t,
                             S[static_cast<std::size_t>(i)], seed, w))
                << "sample " << i;
        }
    }

    CurvePhaseReader reader(settings, n, kRate);
    std::size_t phases = 0;
    for (std::size_t o = 0; o < built.size(); ++o) {
        SCOPED_TRACE(o);
        const std::optional<CurvePhase> phase = reader.at(static_cast<std::int64_t>(o));
        ASSERT_EQ(phase.has_value(), expected[o].has_value());
        if (phase) {
            ASSERT_EQ(phase->t, *expected[o]);
            ASSERT_EQ(phase->Period, kPeriod);
            ++phases;
        }
    }
    // Asked out of order, one at a time or by the reader that went past the end (a loop
    // starting over), it gives the same; the last sample with a phase is the trap.
    std::size_t lastWithPhase = 0;
    for (std::size_t o = 0; o < built.size(); ++o) {
        lastWithPhase = expected[o] ? o : lastWithPhase;
    }
    for (const std::size_t o :
         {built.size() - 1, lastWithPhase, built.size() / 2, std::size_t{0}}) {
        for (const std::optional<CurvePhase>& phase :
             {curvePhaseAt(settings, n, kRate, static_cast<std::int64_t>(o)),
              reader.at(static_cast<std::int64_t>(o))}) {
            ASSERT_EQ(phase.has_value(), expected[o].has_value()) << o;
            if (phase) {
                EXPECT_EQ(phase->t, *expected[o]) << o;
            }
        }
    }
    const bool curveUsed = c.mode != EditKind::emDelete && selEnd >= selStart;
    EXPECT_EQ(phases > 0, curveUsed);
}

constexpr PhaseCase kCases[] = {
    {"waveform 8-bit", EditKind::emWaveform, 1, 200, 2500},
    {"waveform 16-bit", EditKind::emWaveform, 2, 200, 2500},
    {"volume 8-bit, whole sound", EditKind::emVolume, 1, 1, 3000},
    {"volume 16-bit", EditKind::emVolume, 2, 200, 2500},
    {"noise 8-bit", EditKind::emNoise, 1, 200, 2500},
    {"noise 16-bit", EditKind::emNoise, 2, 1, 3000},
    {"mixing 8-bit", EditKind::emMixing, 1, 200, 2500},
    {"mixing 16-bit", EditKind::emMixing, 2, 200, 2500},
    {"pitch 8-bit", EditKind::emPitch, 1, 200, 2500},
    {"pitch 16-bit, whole sound", EditKind::emPitch, 2, 1, 3000},
    {"pitch, flat curve", EditKind::emPitch, 2, 300, 1200, true},
    {"delete", EditKind::emDelete, 2, 200, 2500},
    {"volume, crossed markers", EditKind::emVolume, 2, 2500, 200},
    {"pitch, crossed markers", EditKind::emPitch, 2, 2500, 200},
    {"volume, selection beyond the sound", EditKind::emVolume, 2, 2900, 9000},
};

TEST(CurvePhaseTest, IsTheTimeTheBuilderReadTheCurveAt)
{
    for (const PhaseCase& c : kCases) {
        SCOPED_TRACE(c.what);
        checkPhases(c);
    }
}

} // namespace
} // namespace purmok
