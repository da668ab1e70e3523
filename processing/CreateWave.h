// The candidate of a curve-driven edit (waveform, volume, pitch, noise, delete, mixing), built
// from the current sound over the selection.
#pragma once

#include "document/EditSettings.h"
#include "sound/WaveSlot.h"

#include <cstdint>

namespace purmok {

/// The candidate of the edit `settings.EditMode` on `current`, in current's format. Reads no file
/// and writes none. Any selection is taken: each end is limited to 1..SampleCount. A sound without
/// a whole sample comes back unchanged, a trailing part-sample included, except that delete leaves
/// one sample of silence. `RandSeed` is the noise generator's seed: the noise edit draws one
/// number per selected sample. `mixSource` is the mixing edit's second sound; without one (no file,
/// or a file the reader refused) mixing gives an unchanged copy. May throw SizeError.
WaveSlot buildEdit(const WaveSlot& current, const EditSettings& settings, std::uint32_t& RandSeed,
                   const WaveSlot* mixSource);

/// The pitch edit's advance of the read position per output sample, in samples of the sound, at
/// the curve level V (0..99): 0.5 at 0 (half speed), exactly 1 at 50, f32(1.9751) at 99.
float pitchStep(float V);

/// `settings` with the selection limited to a sound of `sampleCount` samples (at least 1), as the
/// edit builder takes it: the selection comes from outside (the markers, a caller).
EditSettings withinSound(EditSettings settings, std::int32_t sampleCount);

} // namespace purmok
