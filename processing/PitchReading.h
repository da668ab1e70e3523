// The pitch edit's read position: where its loop reads the sound for each output sample.
#pragma once

#include "base/Numeric.h"
#include "curve/EditCurve.h"
#include "processing/CreateWave.h"
#include "processing/CurveLevel.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace purmok {

/// Seconds of the pitch edit's buffer: a pitch result never exceeds this at the sound's rate,
/// and its loop writes no sample past it.
constexpr std::int64_t kPitchBufferSeconds = 10;

/// The read position R of the pitch edit's loop, a sample number of the sound rounded to a float
/// after every step; it starts at SelStart. Each advance reads the curve at the time of R,
/// t = (R − SelStart) ÷ rate, moves R on by the step for the level there, and tells whether R
/// still lies within the selection. The selection must lie within the sound.
class PitchReading
{
public:
    PitchReading(const EditSettings& settings, std::uint32_t rate)
        : m_curve(settings.Curve), m_period(settings.Period), m_rate(rate),
          m_selStart(settings.SelStart), m_selEnd(settings.SelEnd), m_R(f32(m_selStart)),
          m_before(m_R)
    {
        // A flat curve has the same level at every time: its step is worked out once.
        const auto first = m_curve.Points.begin();
        const auto last = first + m_curve.PointCount;
        if (std::adjacent_find(first, last, std::not_equal_to<>()) == last) {
            m_flatStep = pitchStep(static_cast<float>(m_curve.Points[0]));
        }
    }

    /// One step of the loop; false once R has passed SelEnd, which ends the loop.
    bool advance()
    {
        m_before = m_R;
        const float step =
            m_flatStep ? *m_flatStep : pitchStep(f32(CurveLevel(m_curve, m_period, curveTime())));
        // The float sum equals f32 of the extended sum: rounding the exact sum of two floats
        // first to 64 bits and then to 24 gives the same float as rounding it once.
        m_R += step;
        return !(double{m_R} > m_selEnd);
    }

    /// R after the last advance: where the output sample is read.
    float position() const { return m_R; }

    /// The time of R before the last advance, at which that advance read the curve, in seconds
    /// after the first selected sample. Not rounded to a float, unlike the selection loop's: the
    /// curve runs along the source.
    Extended curveTime() const { return (Extended(m_before) - m_selStart) / m_rate; }

private:
    EditCurve m_curve;
    float m_period;
    std::uint32_t m_rate;
    Extended m_selStart;
    double m_selEnd;
    std::optional<float> m_flatStep;
    float m_R;
    float m_before;
};

} // namespace purmok
