// The pitch edit's read position, stepped in double where that gives the extended rule's float,
// and predicted a step ahead by a shorter chain of operations.
#include "processing/PitchReading.h"

#include "processing/CurveLevel.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace purmok {

PitchReading::PitchReading(const EditSettings& settings, std::uint32_t rate)
    : m_curve(settings.Curve), m_period(settings.Period), m_rate(rate),
      m_selStart(settings.SelStart), m_selEnd(settings.SelEnd), m_R(f32(m_selStart)), m_before(m_R),
      m_start(settings.SelStart), m_points(settings.Curve.PointCount)
{
    // A flat curve has the same level at every time: its step is worked out once.
    const int count = m_curve.PointCount;
    const auto first = m_curve.Points.begin();
    const auto last = first + count;
    if (std::adjacent_find(first, last, std::not_equal_to<>()) == last) {
        m_flatStep = pitchStep(static_cast<float>(m_curve.Points[0]));
    }
    // rate × Period is exact in extended: at most 32 + 24 bits.
    m_pointsPerSample = static_cast<double>(Extended(count) / (Extended(rate) * m_period));
    m_positionSlack = 2 * m_points * 0x1p-51;
    for (int j = 0; j <= count; ++j) {
        const CurveReading r = readingAt(m_curve, count, static_cast<float>(j));
        m_from[static_cast<std::size_t>(j)] = r.a;
        m_rise[static_cast<std::size_t>(j)] = r.b - r.a;
        const double shift = spacingShift(j == 0 ? 0.5f : static_cast<float>(j));
        m_pointShift[static_cast<std::size_t>(j)] = shift;
        m_wholeShift[static_cast<std::size_t>(j)] = shift + j;
    }
}

float PitchReading::extendedStepAt(float R) const
{
    return pitchStep(f32(CurveLevel(m_curve, m_period, (Extended(R) - m_selStart) / m_rate)));
}

void PitchReading::passPeriods(double along)
{
    if (!(along - m_passedPoints < m_points) && along < 0x1p52) {
        m_passedPoints = std::trunc(along / m_points) * m_points;
        m_positionSlack = (m_passedPoints + 2 * m_points) * 0x1p-51;
    }
}

float PitchReading::stepAt(float R)
{
    if (m_flatStep) {
        return *m_flatStep;
    }
    const double along = (double{R} - m_start) * m_pointsPerSample;
    passPeriods(along);
    const DoubleStep step = doubleForm().stepAt(along);
    return step.known ? step.step : extendedStepAt(R);
}

float PitchReading::restartAt(float R)
{
    const double along = (double{R} - m_start) * m_pointsPerSample;
    passPeriods(along);
    const DoubleStep step = doubleForm().stepAt(along);
    const float taken = step.known ? step.step : extendedStepAt(R);
    // The guesses for the step from R + taken: the spacings and points of this one. Where the
    // double form couldn't tell, its position and level are no worse a guess.
    const float next = R + taken;
    Prediction& c = m_prediction;
    c.rShift = spacingShift(next);
    c.startShift = c.rShift + m_start;
    const double positionShift = spacingShift(step.p);
    c.positionShift = m_passedPoints - positionShift;
    // Limited to the tables: a position the double form couldn't tell may lie anywhere, or be
    // no number at all.
    const float within = step.p >= 0 ? std::min(step.p, static_cast<float>(m_points)) : 0.0f;
    const auto j = static_cast<std::size_t>(static_cast<std::int32_t>(within));
    c.wholeShift = positionShift + static_cast<double>(j);
    c.rise = m_rise[j];
    c.levelShift = spacingShift(step.V);
    c.centredShift = c.levelShift - 25;
    c.fromShift = m_from[j] + c.levelShift;
    c.stepShift = spacingShift(taken);
    c.halfShift = c.stepShift + 0.4375;
    c.Rm = double{next} + c.rShift;
    m_predicted = true;
    return taken;
}

} // namespace purmok
