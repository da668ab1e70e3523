// The pitch edit's read position: where its loop reads the sound for each output sample.
#pragma once

#include "base/Numeric.h"
#include "curve/EditCurve.h"
#include "processing/CreateWave.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace purmok {

/// Seconds of the pitch edit's buffer: a pitch result never exceeds this at the sound's rate,
/// and its loop writes no sample past it.
constexpr std::int64_t kPitchBufferSeconds = 10;

/// The read position R of the pitch edit's loop, a sample number of the sound rounded to a float
/// after every step; it starts at SelStart. Each advance reads the curve at the time of R,
/// t = (R − SelStart) ÷ rate, moves R on by the step for the level there, and tells whether R
/// still lies within the selection. The selection must lie within the sound.
///
/// The rule runs in extended precision. Each step here is worked out in double where that gives
/// the same float (DoubleForm), and in extended where it can't tell; run predicts each next
/// position by a shorter chain of operations and checks it against the double form.
class PitchReading
{
public:
    PitchReading(const EditSettings& settings, std::uint32_t rate);

    /// One step of the loop; false once R has passed SelEnd, which ends the loop.
    bool advance()
    {
        m_before = m_R;
        m_R += stepAt(m_R);
        m_predicted = false;
        return !(double{m_R} > m_selEnd);
    }

    /// Up to n steps as advance takes them, calling sink(i, R) with R after each one i = 0, 1, ..
    /// that stays within the selection. Returns how many did: fewer than n once a step has passed
    /// SelEnd. The sink's work runs beside the next steps, which wait on one another.
    template <typename Sink> std::int32_t run(std::int32_t n, Sink&& sink);

    /// run into positions[0 .. n − 1].
    std::int32_t advanceRun(float* positions, std::int32_t n)
    {
        return run(n, [positions](std::int32_t i, float R) { positions[i] = R; });
    }

    /// R after the last advance: where the output sample is read.
    float position() const { return m_R; }

    /// The time of R before the last advance, at which that advance read the curve, in seconds
    /// after the first selected sample. Not rounded to a float, unlike the selection loop's: the
    /// curve runs along the source.
    Extended curveTime() const { return (Extended(m_before) - m_selStart) / m_rate; }

private:
    /// The rule's extended constants 0.0001 and 0.005, rounded to doubles.
    static constexpr double kSquareFactor = static_cast<double>(0.0001L);
    static constexpr double kLinearFactor = static_cast<double>(0.005L);

    /// The double form's step, if it can tell, and the position and level it read.
    struct DoubleStep
    {
        bool known;
        float step;
        float p;
        float V;
    };

    /// The step in double, the same float as the rule's extended one:
    ///  - d = R − SelStart is exact in double, as in extended: R and SelStart ≤ 2^24 are
    ///    multiples of R's float spacing, and d has at most 24 significant bits (32 from 2^24 on).
    ///  - The rule reads the curve at x = (d ÷ rate) ÷ Period, two roundings of 2^-64, at the
    ///    position frac(x) × points, rounded to a float. In double, y = d × K − W × points with
    ///    K = points ÷ (rate × Period), rounded to a double: with the roundings of K, of the
    ///    product and of the difference it lies within points × x × 2^-51.8 + points × 2^-52.9
    ///    of the extended position, less than the slack (W + 2) × points × 2^-51 where the whole
    ///    part of x is W, which holds when y lies that far inside 0 .. points. Where every value
    ///    within the slack rounds to the same float, that float is the extended position.
    ///  - The level (b − a) × f + a is exact in double (an 8-bit difference times a float, plus a
    ///    point), and so is its float V.
    ///  - The step's sum s = (0.0001 × V + 0.005) × V + 0.5, of positive terms, lies within four
    ///    roundings of 2^-53 and the constants' 2^-53 each of the exact sum with the extended
    ///    constants, and the rule's own within five roundings of 2^-64 of that: the two lie
    ///    within s × 2^-50.4 of each other. Where every value within 2^-48 (at least s × 2^-49,
    ///    s being below 2) rounds to the same float, that is the rule's step.
    struct DoubleForm
    {
        double points;
        double passedPoints;  ///< W × points
        double positionSlack; ///< (W + 2) × points × 2^-51
        const double* from;
        const double* rise;

        /// The step at along = (R − SelStart) × K in double.
        DoubleStep stepAt(double along) const
        {
            const double y = along - passedPoints;
            const float p = static_cast<float>(y);
            // Worked out whether it tells or not, with no branch to mispredict: the position is
            // limited to the tables (a position that is no number to 0) before it indexes them.
            const bool inside = (y - positionSlack >= 0) & (y + positionSlack < points) &
                                (static_cast<float>(y - positionSlack) == p) &
                                (static_cast<float>(y + positionSlack) == p);
            const float within = std::min(static_cast<float>(points), std::max(0.0f, p));
            const auto j = static_cast<std::int32_t>(within);
            const float f = within - static_cast<float>(j);
            const auto at = static_cast<std::size_t>(j);
            DoubleStep out{false, 0.0f, p, 0.0f};
            out.V = static_cast<float>(rise[at] * double{f} + from[at]);
            const double V = out.V;
            const double s = (kSquareFactor * V + kLinearFactor) * V + 0.5;
            out.step = static_cast<float>(s);
            // s × 2^-49 is at most 2^-48: s is below 2.
            constexpr double kStepSlack = 0x1p-48;
            out.known = inside & (static_cast<float>(s - kStepSlack) == out.step) &
                        (static_cast<float>(s + kStepSlack) == out.step);
            return out;
        }
    };

    DoubleForm doubleForm() const
    {
        return {m_points, m_passedPoints, m_positionSlack, m_from.data(), m_rise.data()};
    }

    /// The prediction's constants (see run): guesses that the next step reads the curve between
    /// the points the last one read, with the spacings of its position, level, step and R. Each
    /// M is 1.5 × 2^52 times a float spacing: added to a double, it puts that spacing at the
    /// sum's last place, so the addition rounds to it.
    struct Prediction
    {
        double rShift;        ///< M_R, for R
        double startShift;    ///< M_R + SelStart
        double positionShift; ///< W × points − M_p, M_p for the position p
        double wholeShift;    ///< M_p + the whole part J of p
        double rise;          ///< the rise from point J to point J + 1
        double levelShift;    ///< M_V, for the level V
        double centredShift;  ///< M_V − 25
        double fromShift;     ///< point J + M_V
        double stepShift;     ///< M_s, for the step
        double halfShift;     ///< M_s + 0.4375
        double Rm;            ///< R + M_R
    };

    /// 1.5 × 2^52 times the float spacing at x, a float 0 ≤ x < 2^32 (at 0 a guess as good as
    /// any): 1.5 × 2^(e + 29) for x in [2^e, 2^(e + 1)), the float's exponent field rebiased
    /// from 127 to the double's 1023 − 29, and the first fraction bit.
    static double spacingShift(float x)
    {
        const std::uint64_t field = std::bit_cast<std::uint32_t>(x) >> 23;
        return std::bit_cast<double>((field + (1023 + 29 - 127)) << 52 | std::uint64_t{1} << 51);
    }

    /// The step at R as the double form takes it, or where that can't tell, as the rule does.
    float stepAt(float R);
    /// The step at R in extended precision, every step as the rule writes it.
    float extendedStepAt(float R) const;
    /// The whole periods W from the position `along` itself, where it has passed W's period.
    void passPeriods(double along);
    /// A step from R that the prediction missed: the double form's or the rule's, and a new
    /// prediction from its end.
    [[gnu::noinline]] float restartAt(float R);

    EditCurve m_curve;
    float m_period;
    std::uint32_t m_rate;
    Extended m_selStart;
    double m_selEnd;
    std::optional<float> m_flatStep;
    float m_R;
    float m_before;

    // The double form's constants, and the whole periods W the curve had run at the last step.
    double m_start;                   ///< SelStart
    double m_points;                  ///< the curve's points
    double m_pointsPerSample;         ///< K = points ÷ (rate × Period), rounded to a double
    double m_passedPoints = 0;        ///< W × points
    double m_positionSlack = 0x1p-50; ///< (W + 2) × points × 2^-51
    /// Point j and the rise to point j + 1 for every whole part j = 0 .. count of a position, as
    /// readingAt takes them (position `count` is point 0 again).
    std::array<double, kMaxPointCount + 1> m_from{};
    std::array<double, kMaxPointCount + 1> m_rise{};
    /// M_p for a position with the whole part j (for 0, one in 0.5 .. 1), and M_p + j: the
    /// prediction's guesses for the points j and j + 1.
    std::array<double, kMaxPointCount + 1> m_pointShift{};
    std::array<double, kMaxPointCount + 1> m_wholeShift{};

    Prediction m_prediction{};
    bool m_predicted = false; ///< m_prediction holds for the present R
};

// The loop predicts each next position R' from R + M_R by a chain of eleven operations, each a
// multiplication or an addition, which rounds where the rule rounds to a float by adding M for
// that spacing (of the position p, the level V, the step and R), guessed from the step before.
// Beside it, off the chain, the double form works the step out from R itself: where it can tell
// and R' is its R + step, R' carries on the chain; otherwise the loop takes the double form's or
// the rule's own step, and guesses anew. So the prediction only decides how soon a position is
// known, never which one it is.
template <typename Sink> std::int32_t PitchReading::run(std::int32_t n, Sink&& sink)
{
    std::int32_t i = 0;
    float R = m_R;
    float before = m_before;
    const double selEnd = m_selEnd;
    if (m_flatStep) {
        const float step = *m_flatStep;
        for (; i < n; ++i) {
            before = R;
            R += step;
            if (double{R} > selEnd) {
                break;
            }
            sink(i, R);
        }
        m_R = R;
        m_before = before;
        m_predicted = false;
        return i;
    }
    // Copies, which the sink's stores can't touch.
    const double K = m_pointsPerSample;
    const double start = m_start;
    DoubleForm plain = doubleForm();
    const double* const pointShift = m_pointShift.data();
    const double* const wholeShift = m_wholeShift.data();
    Prediction c = m_prediction;
    bool predicted = m_predicted;
    for (; i < n; ++i) {
        // The chain: R + M_R → R − SelStart → along → p + M_p → f = p − J → (b − a) × f →
        // V + M_V → V + 25 → its square → times 0.0001 → step + M_s → R' + M_R.
        const double d = c.Rm - c.startShift;
        const double alongGuess = d * K;
        const double pm = alongGuess - c.positionShift;
        const double f = pm - c.wholeShift;
        const double Vm = c.rise * f + c.fromShift;
        // The sum as 0.0001 × (V + 25)² + 0.4375, one addition shorter than the rule's order;
        // it rounds differently only where the double form can't tell anyway.
        const double centred = Vm - c.centredShift;
        const double sm = kSquareFactor * (centred * centred) + c.halfShift;
        const double nextRm = (c.Rm - c.stepShift) + sm;
        const double predictedR = nextRm - c.rShift;

        // The double form from R itself.
        const DoubleStep step = plain.stepAt((double{R} - start) * K);
        if (step.known & predicted & (predictedR == double{R + step.step})) {
            // The chain's R' (the same value) carries on, so that the next step waits for the
            // chain only. That step most likely reads the curve between the same points or the
            // next two: the guess follows the position.
            c.Rm = nextRm;
            const auto j = static_cast<std::size_t>(static_cast<std::int32_t>(step.p));
            c.positionShift = plain.passedPoints - pointShift[j];
            c.wholeShift = wholeShift[j];
            c.rise = plain.rise[j];
            c.fromShift = plain.from[j] + c.levelShift;
            before = R;
            R = static_cast<float>(predictedR);
        } else {
            m_passedPoints = plain.passedPoints;
            m_positionSlack = plain.positionSlack;
            const float taken = restartAt(R);
            c = m_prediction;
            predicted = true;
            plain.passedPoints = m_passedPoints;
            plain.positionSlack = m_positionSlack;
            before = R;
            R += taken;
        }
        if (double{R} > selEnd) {
            break;
        }
        sink(i, R);
    }
    m_R = R;
    m_before = before;
    m_prediction = c;
    m_predicted = predicted;
    m_passedPoints = plain.passedPoints;
    m_positionSlack = plain.positionSlack;
    return i;
}

} // namespace purmok
