// Where the edit curve stood for each sample of an edit candidate: the time and the period at
// which the edit's builder read the curve for it.
#pragma once

#include "base/Extended.h"
#include "processing/CreateWave.h"
#include "processing/PitchReading.h"

#include <cstdint>
#include <optional>

namespace purmok {

/// The curve's time t, in seconds after the first selected sample, and its period in seconds:
/// the curve stands at frac(t ÷ Period) of a cycle (curvePosition).
struct CurvePhase
{
    Extended t = 0;
    float Period = 0.001f;
};

/// Follows the samples of the candidate buildEdit makes with `settings` from a sound of
/// `sampleCount` samples at `rate`, and tells for each the time at which the builder read the
/// curve for it: for the waveform, volume, noise and mixing edits f32(k ÷ rate) of selected
/// sample k; for the pitch edit the time of its read position before the step that read the
/// sample. None outside the selection, for the delete edit, and for a sound without a whole
/// sample. Samples asked in increasing order, as playback asks them, cost one step of the pitch
/// loop each; an earlier one than the last starts that loop over.
class CurvePhaseReader
{
public:
    CurvePhaseReader(const EditSettings& settings, std::int32_t sampleCount, std::uint32_t rate);

    /// The phase of the candidate's 0-based sample `sample`.
    std::optional<CurvePhase> at(std::int64_t sample);
    /// The edit's settings, the selection limited to the sound.
    const EditSettings& settings() const { return m_settings; }

private:
    std::optional<CurvePhase> pitchPhase(std::int64_t step);

    EditSettings m_settings; ///< with the selection limited to the sound, as buildEdit limits it
    std::int32_t m_sampleCount;
    std::uint32_t m_rate;
    std::optional<PitchReading> m_pitch;
    std::int64_t m_pitchSteps = 0; ///< steps of the pitch loop taken that stayed in the selection
    bool m_pitchEnded = false;     ///< the pitch loop has left the selection
};

/// The phase of one sample: CurvePhaseReader(settings, sampleCount, rate).at(sample).
std::optional<CurvePhase> curvePhaseAt(const EditSettings& settings, std::int32_t sampleCount,
                                       std::uint32_t rate, std::int64_t sample);

} // namespace purmok
