// Every curve-driven edit built by its fast loops against the same edit written plainly from its
// rules, every step in extended precision, on seeded random sounds, curves, periods and
// selections: about a million selected samples each.
#include "tests/processing/EditTestSupport.h"

#include "processing/Conversion.h"
#include "processing/CurveLevel.h"
#include "processing/EditRules.h"
#include "processing/PitchReading.h"
#include "processing/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

namespace purmok {
namespace {

using namespace purmok::test;

/// Random inputs of the edits: sounds, curves, periods, rates and selections, with the cases the
/// fast loops treat apart made common (whole blocks and their remainders, runs of a curve point,
/// periods the sample times meet exactly, flat curves, tiny levels).
class EditCases
{
public:
    std::int32_t below(std::int32_t n)
    {
        return static_cast<std::int32_t>(m_gen() % static_cast<std::uint64_t>(n));
    }

    EditCurve curve()
    {
        EditCurve c;
        c.PointCount = static_cast<std::uint8_t>(below(4) == 0 ? 2 + below(6) : 2 + below(254));
        const int kind = below(6);
        for (std::uint8_t& level : c.Points) {
            // Levels next to 0 and 50 give the smallest edit levels; a flat curve takes the
            // path that reads every point alike.
            level = static_cast<std::uint8_t>(kind == 0   ? 37
                                              : kind == 1 ? below(3)
                                              : kind == 2 ? 49 + below(3)
                                                          : below(100));
        }
        return c;
    }

    float period()
    {
        static constexpr float kExact[] = {0.25f, 0.5f, 1.0f, 0.125f, 0.01f, 0.001f};
        if (below(5) == 0) {
            return kExact[below(6)];
        }
        const float decade = std::pow(10.0f, static_cast<float>(below(7)) - 5);
        return decade * static_cast<float>(1 + below(999)) / 100;
    }

    std::uint32_t rate()
    {
        static constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 44100, 8000, 3, 96001};
        return kRates[below(7)];
    }

    /// Samples of the sound's width, some runs of one value and the range's ends among them.
    Samples samples(std::int32_t count, std::uint16_t blockAlign)
    {
        const int lowest = blockAlign == 1 ? 0 : -32768;
        const int span = blockAlign == 1 ? 256 : 65536;
        Samples out(static_cast<std::size_t>(count));
        for (int& s : out) {
            const int kind = below(10);
            s = kind == 0 ? lowest : kind == 1 ? lowest + span - 1 : lowest + below(span);
        }
        return out;
    }

    /// A selection within 1..count: whole, crossed, short, or of any length and start.
    std::pair<std::int32_t, std::int32_t> selection(std::int32_t count)
    {
        const int kind = below(6);
        if (kind == 0) {
            return {1, count};
        }
        const std::int32_t a = 1 + below(count);
        const std::int32_t b = 1 + below(count);
        if (kind == 1) {
            return {std::max(a, b), std::min(a, b)};
        }
        if (kind == 2) {
            return {a, std::min(count, a + below(40))};
        }
        return {std::min(a, b), std::max(a, b)};
    }

private:
    std::mt19937_64 m_gen{2024};
};

/// The selected samples of a curve-driven edit other than pitch and delete, each by the extended
/// rule at the curve read at its float time; the others as they are. `seed` is the noise
/// generator's, drawn once per selected sample in order.
Samples editByTheRule(const Samples& in, std::uint16_t blockAlign, std::uint32_t rate,
                      const EditSettings& settings, std::uint32_t& seed, const WaveSlot* source)
{
    const WAVEFORMATEX format = pcmFormat(rate, blockAlign);
    Samples out = in;
    const Extended scale = Extended(settings.amplitude) / 100;
    for (std::int32_t i = settings.SelStart - 1; i < settings.SelEnd; ++i) {
        const std::int32_t k = i - (settings.SelStart - 1);
        const CurveReading r = readCurve(settings.Curve, settings.Period, f32(Extended(k) / rate));
        const int s = in[static_cast<std::size_t>(i)];
        int& o = out[static_cast<std::size_t>(i)];
        const bool eight = blockAlign == 1;
        switch (settings.EditMode) {
        case EditKind::emWaveform: {
            const float L = roundedLevel(r, 50, 100);
            o = eight ? rules::waveform8(L, scale, s) : rules::waveform16(L, scale, s);
            break;
        }
        case EditKind::emVolume: {
            const float L = roundedLevel(r, 0, 50);
            o = eight ? rules::volume8(L, s) : rules::volume16(L, s);
            break;
        }
        case EditKind::emNoise: {
            const float L = roundedLevel(r, 0, 100);
            o = eight ? rules::noise8(L, seed, s) : rules::noise16(L, seed, s);
            break;
        }
        case EditKind::emMixing: {
            const float L = roundedLevel(r, 0, 100);
            const std::int32_t w =
                TypeHenkan(source->Format, source->Data->data(), source->SampleCount, format, k);
            o = eight ? rules::mixing8(L, w, s) : rules::mixing16(L, w, s);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

/// Fails at the first sample where `got` differs from `expected`.
void expectSameSamples(const Samples& got, const Samples& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin());
    ASSERT_TRUE(g == got.end()) << "sample " << (g - got.begin()) << ": " << *g << ", not " << *e;
}

TEST(EditReferenceTest, TheSelectionEditsMatchTheirExtendedRulesOnAMillionSamples)
{
    using enum EditKind;
    EditCases cases;
    std::int64_t selected = 0;
    for (int i = 0; selected < 1000000; ++i) {
        static constexpr EditKind kModes[] = {emWaveform, emVolume, emNoise, emMixing};
        const EditKind mode = kModes[i % 4];
        const auto blockAlign = static_cast<std::uint16_t>(1 + (i / 4) % 2);
        const std::uint32_t rate = cases.rate();
        const std::int32_t count = 1 + cases.below(cases.below(8) == 0 ? 20000 : 1500);
        const Samples in = cases.samples(count, blockAlign);
        EditSettings settings;
        settings.EditMode = mode;
        std::tie(settings.SelStart, settings.SelEnd) = cases.selection(count);
        settings.Curve = cases.curve();
        settings.Period = cases.period();
        settings.amplitude = cases.below(3) == 0 ? cases.below(101) : 100;
        // A source in the sound's format, shorter or longer, or at another rate or width.
        const auto sourceAlign =
            static_cast<std::uint16_t>(cases.below(3) == 0 ? 3 - blockAlign : blockAlign);
        const std::uint32_t sourceRate = cases.below(3) == 0 ? 22050 : rate;
        const WaveSlot source =
            soundOf(cases.samples(1 + cases.below(3000), sourceAlign), sourceAlign, sourceRate);
        SCOPED_TRACE(testing::Message()
                     << "case " << i << " mode " << static_cast<int>(mode) << " align "
                     << blockAlign << " rate " << rate << " count " << count << " selection "
                     << settings.SelStart << ".." << settings.SelEnd << " period "
                     << settings.Period << " points " << int{settings.Curve.PointCount});
        std::uint32_t seed = static_cast<std::uint32_t>(cases.below(1 << 30));
        std::uint32_t expectedSeed = seed;
        const WaveSlot out = buildEdit(soundOf(in, blockAlign, rate), settings, seed, &source);
        const Samples expected =
            editByTheRule(in, blockAlign, rate, settings, expectedSeed, &source);
        expectSameSamples(samplesOf(out), expected);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(seed, expectedSeed);
        selected += std::max(0, settings.SelEnd - settings.SelStart + 1);
    }
}

/// A first selected sample for the pitch reading: small, anywhere up to 2^24 (the most samples a
/// sound holds), or just below a power of two, where the float read position changes its
/// spacing.
std::int32_t pitchSelStart(EditCases& cases)
{
    switch (cases.below(4)) {
    case 0:
        return 1 + cases.below(100);
    case 1:
        return 1 + cases.below(1 << 24);
    default:
        return std::max(1, (1 << (1 + cases.below(24))) - cases.below(40));
    }
}

TEST(EditReferenceTest, ThePitchReadingMatchesItsExtendedStepsOnAMillionSteps)
{
    // Step by step with advance, and in runs of any length with advanceRun, whose predicted
    // positions must be the same.
    EditCases cases;
    static constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 8000, 1000000, 7};
    std::int64_t steps = 0;
    for (int i = 0; steps < 1000000; ++i) {
        EditSettings settings;
        settings.EditMode = EditKind::emPitch;
        settings.Curve = cases.curve();
        settings.Period = cases.period();
        settings.SelStart = pitchSelStart(cases);
        settings.SelEnd = settings.SelStart + cases.below(cases.below(4) == 0 ? 40 : 4000);
        const std::uint32_t rate = kRates[cases.below(6)];
        SCOPED_TRACE(testing::Message()
                     << "case " << i << " selection " << settings.SelStart << ".."
                     << settings.SelEnd << " rate " << rate << " period " << settings.Period
                     << " points " << int{settings.Curve.PointCount});
        PitchReading reading(settings, rate);
        PitchReading inRuns(settings, rate);
        std::vector<float> run;
        std::size_t taken = 0; // of run
        bool runEnded = false;
        float R = static_cast<float>(settings.SelStart);
        // From 2^24 on a step below 1 leaves R where it is: only the edit's buffer ends the loop.
        for (int n = 0; n < 10000; ++n) {
            const PitchStepByTheRule expected =
                pitchStepByTheRule(R, rate, settings.Curve, settings.Period, settings.SelStart);
            R = expected.R;
            const bool inside = !(Extended(R) > settings.SelEnd);
            ++steps;
            ASSERT_EQ(reading.advance(), inside) << "step " << n;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(reading.position()),
                      std::bit_cast<std::uint32_t>(R))
                << "step " << n << ": " << reading.position() << ", not " << R;
            ASSERT_EQ(reading.curveTime(), expected.t) << "step " << n;
            if (taken == run.size() && !runEnded) {
                run.assign(static_cast<std::size_t>(1 + cases.below(300)), 0.0f);
                const auto asked = static_cast<std::int32_t>(run.size());
                const std::int32_t got = inRuns.advanceRun(run.data(), asked);
                runEnded = got < asked;
                run.resize(static_cast<std::size_t>(got));
                taken = 0;
            }
            if (inside) {
                ASSERT_LT(taken, run.size()) << "step " << n << ": the run ended early";
                ASSERT_EQ(std::bit_cast<std::uint32_t>(run[taken]), std::bit_cast<std::uint32_t>(R))
                    << "step " << n << " in a run: " << run[taken] << ", not " << R;
                ++taken;
                if (taken == run.size() && !runEnded) {
                    ASSERT_EQ(inRuns.curveTime(), expected.t) << "step " << n;
                }
            } else {
                ASSERT_TRUE(runEnded && taken == run.size()) << "step " << n;
                ASSERT_EQ(inRuns.position(), R);
                ASSERT_EQ(inRuns.curveTime(), expected.t);
                break;
            }
        }
    }
}

TEST(EditReferenceTest, ThePitchEditMatchesItsRuleOnRandomSounds)
{
    EditCases cases;
    std::int64_t selected = 0;
    for (int i = 0; selected < 1000000; ++i) {
        const auto blockAlign = static_cast<std::uint16_t>(1 + i % 2);
        static constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 8000};
        const std::uint32_t rate = kRates[cases.below(4)];
        const std::int32_t count = 1 + cases.below(3000);
        const Samples in = cases.samples(count, blockAlign);
        EditSettings settings;
        settings.EditMode = EditKind::emPitch;
        std::tie(settings.SelStart, settings.SelEnd) = cases.selection(count);
        settings.Curve = cases.curve();
        settings.Period = cases.period();
        SCOPED_TRACE(testing::Message()
                     << "case " << i << " align " << blockAlign << " rate " << rate << " count "
                     << count << " selection " << settings.SelStart << ".." << settings.SelEnd
                     << " period " << settings.Period);
        const Samples expected = count < 3
                                     ? Samples{}
                                     : pitchByTheRule(in, rate, settings.Curve, settings.Period,
                                                      settings.SelStart, settings.SelEnd);
        const WaveSlot out = build(soundOf(in, blockAlign, rate), settings);
        if (expected.empty()) {
            // Nothing placed: one sample of silence.
            ASSERT_EQ(out.SampleCount, 1);
        } else {
            expectSameSamples(samplesOf(out), expected);
            if (HasFatalFailure()) {
                return;
            }
        }
        selected += std::abs(settings.SelEnd - settings.SelStart) + 1;
    }
}

} // namespace
} // namespace purmok
