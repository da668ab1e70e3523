// What the candidates of the three groups are built from and by: the rates, the format choice
// and the builders' interface, which the processing layer implements without the document.
#pragma once

#include "document/EditSettings.h"
#include "sound/WaveSlot.h"

#include <array>
#include <cstdint>

namespace purmok {

/// Rates of the sounds the editor builds, samples per second.
constexpr std::uint32_t kRate11k = 11025;
constexpr std::uint32_t kRate22k = 22050;
constexpr std::uint32_t kRate44k = 44100;
/// The same, lowest first: the format change's choices, and the rates an import may take.
constexpr std::array<std::uint32_t, 3> kEditorRates{kRate11k, kRate22k, kRate44k};

/// The target of the format change: the rate of the radio buttons s1, s2, s4 and the width of the
/// check box bit.
struct FormatChoice
{
    std::uint32_t rate = kRate11k; ///< 11025, 22050 or 44100 samples per second
    bool sixteenBit = false;       ///< 16-bit signed samples; otherwise 8-bit unsigned

    friend bool operator==(const FormatChoice&, const FormatChoice&) = default;
};

/// The builders of the edit and format candidates. They live above the document, beside the rest
/// of the sound processing, and take values: the current sound and the group's settings, never
/// the document. The length candidate the document builds itself. A builder changes nothing it is
/// given but the noise seed; it may throw SizeError (nothing changed then).
class CandidateBuilders
{
public:
    virtual ~CandidateBuilders() = default;
    /// "create wave": the edit group's candidate of `settings` on `current`. The noise edit draws
    /// from `RandSeed`; `mixSource` is the mixing edit's second sound, none when there is no
    /// mixing file or the reader refused it.
    virtual WaveSlot CreateWave(const WaveSlot& current, const EditSettings& settings,
                                std::uint32_t& RandSeed, const WaveSlot* mixSource) const = 0;
    /// "convert wave": the format group's candidate, `current` converted to `choice`.
    virtual WaveSlot HenkanWave(const WaveSlot& current, FormatChoice choice) const = 0;
};

} // namespace purmok
