// A document as main() builds it, over a fake player and recorded messages in a temporary
// program folder: with the real candidate builders, or with scripted ones.
#pragma once

#include "document/Document.h"
#include "processing/Builders.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedBuilders.h"
#include "tests/support/TempDir.h"

#include <utility>

namespace purmok::test {

template <typename Builders> struct BasicTestDocument
{
    TempDir dir;
    FakePlayer player;
    RecordingMessages messages;
    Builders builders;
    Document doc{player, messages, dir.path(), builders};

    /// Makes `samples` (raw bytes, a trailing part-sample allowed) the current sound in
    /// `format`, as opening a file does.
    void setCurrent(const WAVEFORMATEX& format, SampleBuffer samples)
    {
        WaveSlot sound;
        sound.Format = format;
        sound.ByteCount = static_cast<std::int32_t>(samples.size());
        sound.SampleCount = format.nBlockAlign == 0 ? 0 : sound.ByteCount / format.nBlockAlign;
        sound.Seconds = static_cast<float>(static_cast<long double>(sound.SampleCount) /
                                           static_cast<long double>(format.nSamplesPerSec));
        if (!samples.empty()) {
            sound.Data = std::move(samples);
        }
        doc.adoptSound(std::move(sound), dir.file("current.wav"), true);
    }
};

/// With the real edit and format builders.
using TestDocument = BasicTestDocument<ProcessingBuilders>;
/// With builders that return the sounds the test sets and count their builds.
using ScriptedDocument = BasicTestDocument<ScriptedBuilders>;

} // namespace purmok::test
