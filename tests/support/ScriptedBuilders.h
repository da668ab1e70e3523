// Candidate builders that return the sounds a test gives them and count their builds.
#pragma once

#include "document/Document.h"

namespace purmok::test {

/// The edit and format builders of a document under test: each returns a copy of the sound the
/// test set for it and counts the call, so a test sees when a group's candidate was built.
class ScriptedBuilders : public CandidateBuilders
{
public:
    WaveSlot buildEdit(const Document&, std::uint32_t&) const override
    {
        ++editBuilds;
        return editSound;
    }
    WaveSlot buildFormat(const WaveSlot&, FormatChoice) const override
    {
        ++formatBuilds;
        return formatSound;
    }

    WaveSlot editSound;
    WaveSlot formatSound;
    mutable int editBuilds = 0;
    mutable int formatBuilds = 0;
};

/// `samples` samples of `format`, every byte `fill`.
inline WaveSlot filledSound(const WAVEFORMATEX& format, std::int32_t samples, std::uint8_t fill)
{
    WaveSlot s = slotOfLength(format, samples);
    s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount), fill);
    return s;
}

} // namespace purmok::test
