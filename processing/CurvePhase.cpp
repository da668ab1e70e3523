// Where the edit curve stood for each sample of an edit candidate.
#include "processing/CurvePhase.h"

#include "processing/CurveLevel.h"

namespace purmok {

CurvePhaseReader::CurvePhaseReader(const EditSettings& settings, std::int32_t sampleCount,
                                   std::uint32_t rate)
    : m_settings(sampleCount >= 1 ? withinSound(settings, sampleCount) : settings),
      m_sampleCount(sampleCount), m_rate(rate)
{
}

std::optional<CurvePhase> CurvePhaseReader::at(std::int64_t sample)
{
    const std::int64_t first = m_settings.SelStart - 1; // the first selected sample, 0-based
    if (m_sampleCount < 1 || m_rate == 0 || sample < first) {
        return std::nullopt;
    }
    const std::int64_t k = sample - first;
    switch (m_settings.EditMode) {
    case EditKind::emWaveform:
    case EditKind::emVolume:
    case EditKind::emNoise:
    case EditKind::emMixing:
        if (sample > m_settings.SelEnd - 1) {
            return std::nullopt;
        }
        return CurvePhase{sampleTime(static_cast<std::int32_t>(k), m_rate), m_settings.Period};
    case EditKind::emPitch:
        return pitchPhase(k);
    case EditKind::emDelete:
        return std::nullopt;
    }
    return std::nullopt;
}

// Step `step` of the loop (0-based) writes output sample SelStart + step (1-based), as long as
// that lies within the loop's buffer.
std::optional<CurvePhase> CurvePhaseReader::pitchPhase(std::int64_t step)
{
    if (m_settings.SelStart + step > kPitchBufferSeconds * m_rate) {
        return std::nullopt;
    }
    // An earlier step starts the reading over; so does any step it took once it ended, since the
    // step that found the end moved it on.
    if (!m_pitch || step < m_pitchSteps - 1 || (m_pitchEnded && step < m_pitchSteps)) {
        m_pitch.emplace(m_settings, m_rate);
        m_pitchSteps = 0;
        m_pitchEnded = false;
    }
    while (m_pitchSteps <= step) {
        if (m_pitchEnded || !m_pitch->advance()) {
            m_pitchEnded = true;
            return std::nullopt;
        }
        ++m_pitchSteps;
    }
    return CurvePhase{m_pitch->curveTime(), m_settings.Period};
}

std::optional<CurvePhase> curvePhaseAt(const EditSettings& settings, std::int32_t sampleCount,
                                       std::uint32_t rate, std::int64_t sample)
{
    return CurvePhaseReader(settings, sampleCount, rate).at(sample);
}

} // namespace purmok
