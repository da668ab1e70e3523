// Candidate builders that return the sounds a test gives them and count their builds.
#pragma once

#include "document/Document.h"

#include <optional>

namespace purmok::test {

/// The edit and format builders of a document under test: each returns a copy of the sound the
/// test set for it and counts the call, so a test sees when a group's candidate was built and
/// with what.
class ScriptedBuilders : public CandidateBuilders
{
public:
    WaveSlot CreateWave(const WaveSlot&, const EditSettings& settings, std::uint32_t&,
                        const WaveSlot* mixSource) const override
    {
        ++editBuilds;
        lastSettings = settings;
        lastMixSource = mixSource ? std::optional(*mixSource) : std::nullopt;
        return editSound;
    }
    WaveSlot HenkanWave(const WaveSlot&, FormatChoice) const override
    {
        ++formatBuilds;
        return formatSound;
    }

    WaveSlot editSound;
    WaveSlot formatSound;
    mutable int editBuilds = 0;
    mutable int formatBuilds = 0;
    /// What the last edit build was given.
    mutable std::optional<EditSettings> lastSettings;
    mutable std::optional<WaveSlot> lastMixSource;
};

/// `samples` samples of `format`, every byte `fill`.
inline WaveSlot filledSound(const WAVEFORMATEX& format, std::int32_t samples, std::uint8_t fill)
{
    WaveSlot s = slotOfLength(format, samples);
    s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount), fill);
    return s;
}

} // namespace purmok::test
