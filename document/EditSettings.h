// The settings of a curve-driven edit: everything the edit group's candidate is built from
// besides the current sound, as one value the document hands to the builders.
#pragma once

#include "curve/EditCurve.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace purmok {

/// The curve-driven edit chosen with the radio buttons H1..H6 ("EditMode").
enum class EditKind : std::uint8_t {
    emWaveform, ///< "波形": add the curve as a waveform
    emVolume,   ///< "音量": scale the volume
    emPitch,    ///< "高さ": bend the pitch
    emNoise,    ///< "雑音": blend in noise
    emDelete,   ///< "削除": delete the stretch
    emMixing,   ///< "ﾐｷｼﾝｸﾞ": mix in a second WAV file
};

/// What a curve-driven edit is built from besides the current sound. The document owns it and
/// hands it down; the builders never read the document. The mixing file is named here; the
/// document reads it and hands the builder the sound it holds.
struct EditSettings
{
    std::int32_t SelStart = 1; ///< first selected sample, 1-based
    std::int32_t SelEnd = 1;   ///< last selected sample, 1-based; below SelStart when crossed
    EditCurve Curve;           ///< the curve, repeated every Period
    float Period = 0.001f;     ///< seconds of one cycle of the curve, > 0
    EditKind EditMode = EditKind::emWaveform;
    int amplitude = 100; ///< the volume bar SB1, 0..100; read by the waveform edit only
    /// The sine amplitude control UpDown3, 0..99: what the next sine fill draws with. The curve
    /// it drew is in Curve; no builder reads it.
    int sineAmplitude = 0;
    std::string MixFileName; ///< the mixing edit's second sound; empty for none
};

/// Whether every builder builds the same candidate from `a` as from `b`: the sine amplitude and
/// the curve's points from PointCount up are never read, so they don't count.
inline bool buildsSameCandidate(const EditSettings& a, const EditSettings& b)
{
    const auto pointsOf = [](const EditSettings& s) {
        return std::span(s.Curve.Points).first(s.Curve.PointCount);
    };
    return a.SelStart == b.SelStart && a.SelEnd == b.SelEnd &&
           a.Curve.PointCount == b.Curve.PointCount &&
           std::ranges::equal(pointsOf(a), pointsOf(b)) && a.Period == b.Period &&
           a.EditMode == b.EditMode && a.amplitude == b.amplitude && a.MixFileName == b.MixFileName;
}

} // namespace purmok
