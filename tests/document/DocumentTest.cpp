// The sound document: the default document, the length change, the candidate cycle and opening
// files into the work slot.
#include "document/Document.h"
#include "document/Errors.h"
#include "document/WavFile.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace purmok {
namespace {

using test::FakePlayer;
using test::RecordingMessages;
using test::TempDir;
using test::WavBuilder;

/// Start-up positions of the length and period controls.
constexpr int kLengthPosition = 10;
constexpr int kPeriodPosition = 10;

class DocumentTest : public ::testing::Test
{
protected:
    TempDir dir;
    FakePlayer player;
    RecordingMessages messages;
    Document doc{player, messages, dir.path()};

    /// Makes `samples` (raw bytes) the current sound in `format`, as opening a file does.
    void setCurrent(const WAVEFORMATEX& format, SampleBuffer samples)
    {
        doc.CurrentWave.Format = format;
        doc.CurrentWave.ByteCount = static_cast<std::int32_t>(samples.size());
        doc.CurrentWave.SampleCount = doc.CurrentWave.ByteCount / format.nBlockAlign;
        doc.CurrentWave.Data = std::move(samples);
        doc.Dmem();
    }

    WavReadOutcome scratch() { return readWavFile(doc.ScratchFileName, WAVEFORMATEX{}); }
};

TEST_F(DocumentTest, NewFileMakesOneSecondOfSilence)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);

    EXPECT_EQ(doc.CurrentWave.Format, pcmFormat(11025, 1));
    EXPECT_EQ(doc.CurrentWave.SampleCount, 11025);
    EXPECT_EQ(doc.CurrentWave.ByteCount, 11025);
    EXPECT_EQ(doc.CurrentWave.Seconds, 1.0f);
    EXPECT_EQ(doc.CurrentWave.Data, SampleBuffer(11025, 128));
    EXPECT_FALSE(doc.WorkWave.Data.has_value());
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
    EXPECT_TRUE(doc.Saved);
    EXPECT_EQ(doc.SelStart, 1);
    EXPECT_EQ(doc.SelEnd, 11025);
    EXPECT_EQ(doc.Curve.PointCount, 40);
    for (int i = 0; i <= 40; ++i) {
        EXPECT_EQ(doc.Curve.Points[static_cast<std::size_t>(i)], 50) << i;
    }
    EXPECT_EQ(doc.Period, static_cast<float>(0.001L));
    EXPECT_EQ(doc.PeriodScale, 10);
    EXPECT_EQ(doc.EditMode, EditKind::emWaveform);
    EXPECT_EQ(doc.ExeDir, dir.path());
    EXPECT_EQ(doc.ScratchFileName, dir.path() + "tmp.wav");
    EXPECT_EQ(doc.FileName, dir.path() + "NewFile.wav");
    EXPECT_TRUE(doc.MixFileName.empty());

    const WavReadOutcome written = scratch();
    ASSERT_EQ(written.error, WavReadError::None);
    EXPECT_EQ(written.sound.Data, doc.CurrentWave.Data);
}

TEST_F(DocumentTest, NewFileTakesTheLengthControlsPosition)
{
    doc.NewFile(25, kPeriodPosition);
    EXPECT_EQ(doc.CurrentWave.SampleCount, 27562); // 2.5 × 11025 = 27562.5, truncated
    EXPECT_EQ(doc.SelEnd, 27562);
}

TEST_F(DocumentTest, LengthRoundsTheSecondsToAFloatFirst)
{
    struct Case
    {
        std::uint32_t rate;
        int position;
        std::int32_t samples;
    };
    const Case cases[] = {
        {11025, 14, 15434}, // 1.4 as a float is just below 1.4
        {11025, 18, 19844}, {11025, 26, 28664},   {44100, 7, 30869},
        {11025, 25, 27562}, {22050, 100, 220500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        setCurrent(pcmFormat(c.rate, 1), SampleBuffer(10, 128));
        doc.ScratchFileName = dir.file("tmp.wav");
        doc.LongHenkanWave(c.position);
        EXPECT_EQ(doc.WorkWave.SampleCount, c.samples);
        EXPECT_EQ(doc.WorkWave.ByteCount, c.samples);
        EXPECT_EQ(doc.WorkWave.Seconds,
                  static_cast<float>(static_cast<long double>(c.samples) / c.rate));
        EXPECT_EQ(doc.PreviewState, PreviewKind::psLength);
    }

    // Over the whole control at 11025 Hz, 18 positions give one sample less than the exact tenth.
    setCurrent(pcmFormat(11025, 1), SampleBuffer(10, 128));
    int shortBy1 = 0;
    for (int position = 1; position <= 100; ++position) {
        doc.LongHenkanWave(position);
        const auto exact = static_cast<std::int32_t>(11025LL * position / 10);
        ASSERT_GE(doc.WorkWave.SampleCount, exact - 1);
        shortBy1 += doc.WorkWave.SampleCount == exact - 1 ? 1 : 0;
    }
    EXPECT_EQ(shortBy1, 18);
}

TEST_F(DocumentTest, LengthKeepsTheHeadAndPadsWithSilence)
{
    struct Case
    {
        WAVEFORMATEX format;
        SampleBuffer samples;
        std::uint8_t pad;
    };
    const Case cases[] = {
        {pcmFormat(11025, 1), {1, 2, 3}, 128},
        {pcmFormat(11025, 2), {1, 2, 3, 4}, 0},
        {pcmFormat(11025, 3), {1, 2, 3}, 0}, // no silence rule: zeros, never stale memory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.nBlockAlign);
        setCurrent(c.format, c.samples);
        doc.ScratchFileName = dir.file("tmp.wav");
        doc.LongHenkanWave(1);
        const SampleBuffer& out = *doc.WorkWave.Data;
        ASSERT_EQ(out.size(), 1102u * c.format.nBlockAlign);
        EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), out.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(c.samples.size()),
                                out.end(), [&](std::uint8_t b) { return b == c.pad; }));
        EXPECT_EQ(scratch().sound.Data, doc.WorkWave.Data);
    }

    // Shortening keeps the first samples.
    SampleBuffer longSound(2000);
    for (std::size_t i = 0; i < longSound.size(); ++i) {
        longSound[i] = static_cast<std::uint8_t>(i);
    }
    setCurrent(pcmFormat(8000, 1), longSound);
    doc.LongHenkanWave(1);
    EXPECT_EQ(*doc.WorkWave.Data, SampleBuffer(longSound.begin(), longSound.begin() + 800));
}

TEST_F(DocumentTest, LengthOfAnAbsurdRateFailsAndChangesNothing)
{
    setCurrent(pcmFormat(4000000000U, 2), {1, 2});
    doc.ScratchFileName = dir.file("tmp.wav");
    doc.PreviewState = PreviewKind::psEdit;
    const int stops = player.stops;
    EXPECT_THROW(doc.LongHenkanWave(100), SizeError);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psEdit);
    EXPECT_EQ(player.stops, stops);
    EXPECT_EQ(doc.CurrentWave.Data, (SampleBuffer{1, 2}));
}

TEST_F(DocumentTest, DmemDiscardsTheCandidateOnly)
{
    setCurrent(pcmFormat(22050, 2), {1, 2});
    doc.WorkWave.Data = SampleBuffer{9};
    doc.WorkWave.Format = pcmFormat(44100, 1);
    doc.WorkWave.SampleCount = 1;
    doc.PreviewState = PreviewKind::psFormat;
    const int stops = player.stops;

    doc.Dmem();
    EXPECT_EQ(player.stops, stops + 1);
    EXPECT_FALSE(doc.WorkWave.Data.has_value());
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
    EXPECT_EQ(doc.WorkWave.Format, doc.CurrentWave.Format);
    EXPECT_EQ(doc.WorkWave.SampleCount, 1); // meaningless without a candidate; left alone
    EXPECT_EQ(doc.CurrentWave.Data, (SampleBuffer{1, 2}));
}

TEST_F(DocumentTest, CommitMovesTheCandidateAndTakesTheFormatOnlyWhenAsked)
{
    for (bool withFormat : {false, true}) {
        SCOPED_TRACE(withFormat);
        setCurrent(pcmFormat(11025, 1), {1, 2, 3});
        doc.WorkWave.Data = SampleBuffer{7, 8};
        const std::uint8_t* candidate = doc.WorkWave.Data->data();
        doc.WorkWave.Format = pcmFormat(22050, 2);
        doc.WorkWave.SampleCount = 1;
        doc.WorkWave.ByteCount = 2;
        doc.WorkWave.Seconds = 0.5f;

        doc.CommitWork(withFormat);
        EXPECT_EQ(doc.CurrentWave.Data->data(), candidate); // moved, not copied
        EXPECT_EQ(doc.CurrentWave.Format, withFormat ? pcmFormat(22050, 2) : pcmFormat(11025, 1));
        EXPECT_EQ(doc.CurrentWave.SampleCount, 1);
        EXPECT_EQ(doc.CurrentWave.ByteCount, 2);
        EXPECT_EQ(doc.CurrentWave.Seconds, 0.5f);
        EXPECT_FALSE(doc.WorkWave.Data.has_value());
        EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
        EXPECT_EQ(doc.WorkWave.Format, doc.CurrentWave.Format);
    }
}

class CandidateCycleTest : public DocumentTest
{
protected:
    int builds = 0;
    /// A builder of the edit group's kind: writes the scratch file, then claims it.
    std::function<void()> editBuilder()
    {
        return [this] {
            ++builds;
            doc.Dmem();
            doc.installCandidate(PreviewKind::psEdit, doc.CurrentWave);
        };
    }
    std::function<void()> lengthBuilder(int position)
    {
        return [this, position] {
            ++builds;
            doc.LongHenkanWave(position);
        };
    }
};

TEST_F(CandidateCycleTest, ASecondTestReplaysWithoutBuilding)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);
    doc.Test(PreviewKind::psLength, lengthBuilder(5));
    doc.Test(PreviewKind::psLength, lengthBuilder(5));
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_EQ(player.played[1], doc.ScratchFileName);
    EXPECT_EQ(player.playedBytes[1].size(), static_cast<std::size_t>(kWavHeaderBytes + 5512));
}

TEST_F(CandidateCycleTest, AnotherGroupsTestReplacesTheCandidate)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);
    doc.Test(PreviewKind::psLength, lengthBuilder(5));
    doc.Test(PreviewKind::psEdit, editBuilder());
    doc.Apply(PreviewKind::psLength, lengthBuilder(5));
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(doc.CurrentWave.SampleCount, 5512);
    EXPECT_FALSE(doc.Saved);
}

TEST_F(CandidateCycleTest, ApplyAfterTestCommitsWhatWasHeard)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);
    doc.Test(PreviewKind::psLength, lengthBuilder(3));
    doc.Apply(PreviewKind::psLength, lengthBuilder(3));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(doc.CurrentWave.SampleCount, 3307);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);

    // An apply marks the document unsaved even when nothing changed.
    doc.Saved = true;
    doc.Apply(PreviewKind::psEdit, editBuilder());
    EXPECT_FALSE(doc.Saved);
}

TEST_F(CandidateCycleTest, PlayCopiesTheCurrentSoundOnce)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);
    setCurrent(pcmFormat(11025, 1), {5, 6, 7});
    doc.Play();
    EXPECT_EQ(doc.PreviewState, PreviewKind::psCurrent);
    EXPECT_EQ(doc.WorkWave.Data, (SampleBuffer{5, 6, 7}));
    EXPECT_EQ(scratch().sound.Data, (SampleBuffer{5, 6, 7}));

    std::filesystem::remove(doc.ScratchFileName);
    doc.Play(); // no second copy: the file is played as it stands
    EXPECT_FALSE(std::filesystem::exists(doc.ScratchFileName));
    EXPECT_EQ(player.played.size(), 2u);
}

TEST_F(CandidateCycleTest, AFailedScratchWriteLeavesNoCandidate)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);
    const std::string scratchPath = doc.ScratchFileName;
    doc.ScratchFileName = dir.file("no-such-folder/tmp.wav");
    const std::size_t played = player.played.size();

    EXPECT_THROW(doc.Test(PreviewKind::psLength, lengthBuilder(5)), IoError);
    EXPECT_EQ(player.played.size(), played);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
    EXPECT_EQ(doc.WorkWave.SampleCount, 5512);

    // An apply whose write fails commits nothing.
    doc.Saved = true;
    EXPECT_THROW(doc.Apply(PreviewKind::psLength, lengthBuilder(7)), IoError);
    EXPECT_EQ(doc.CurrentWave.SampleCount, 11025);
    EXPECT_TRUE(doc.Saved);

    // The next apply builds and writes again, and commits what it wrote.
    doc.ScratchFileName = scratchPath;
    doc.Apply(PreviewKind::psLength, lengthBuilder(5));
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(doc.CurrentWave.SampleCount, 5512);
    EXPECT_EQ(scratch().sound.SampleCount, 5512);
}

TEST_F(DocumentTest, TheFirstSineUseBelongsToTheRunNotToACurveOrADocument)
{
    EXPECT_TRUE(doc.SinFirstUse);
    doc.SinFirstUse = false;
    doc.NewFile(kLengthPosition, kPeriodPosition);
    doc.Curve = EditCurve{};
    EXPECT_FALSE(doc.SinFirstUse);
}

TEST_F(DocumentTest, OpeningFillsTheWorkSlot)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);
    const std::string path = dir.file("in.wav");
    WavBuilder::pcm16(22050, {-2, 3}).writeTo(path);
    doc.PreviewState = PreviewKind::psEdit;

    ASSERT_TRUE(doc.hFileOpen(path));
    EXPECT_EQ(doc.WorkWave.Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.WorkWave.SampleCount, 2);
    EXPECT_EQ(doc.WorkWave.ByteCount, 4);
    EXPECT_EQ(doc.WorkWave.Seconds, 2.0f / 22050);
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
    EXPECT_TRUE(messages.boxes.empty());

    doc.CommitWork(true);
    EXPECT_EQ(doc.CurrentWave.Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.CurrentWave.Data, (SampleBuffer{0xFE, 0xFF, 3, 0}));
}

TEST_F(DocumentTest, OpeningAFileMakesItTheSavedDocument)
{
    doc.NewFile(kLengthPosition, kPeriodPosition);
    const std::string path = dir.file("in.wav");
    WavBuilder::pcm16(22050, {-2, 3}).writeTo(path);
    doc.Saved = false;

    ASSERT_TRUE(doc.openFile(path));
    EXPECT_EQ(doc.CurrentWave.Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.CurrentWave.Data, (SampleBuffer{0xFE, 0xFF, 3, 0}));
    EXPECT_EQ(doc.CurrentWave.SampleCount, 2);
    EXPECT_EQ(doc.CurrentWave.Seconds, 2.0f / 22050);
    EXPECT_FALSE(doc.WorkWave.Data.has_value());
    EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
    EXPECT_TRUE(doc.Saved);
    EXPECT_EQ(doc.FileName, path);

    // A refused file changes neither the sound nor the document's name or state.
    const std::string bad = dir.file("bad.wav");
    WavBuilder stereo = WavBuilder::pcm(8000, 1, {1});
    stereo.nChannels = 2;
    stereo.writeTo(bad);
    doc.Saved = false;
    EXPECT_FALSE(doc.openFile(bad));
    EXPECT_EQ(doc.CurrentWave.Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.CurrentWave.SampleCount, 2);
    EXPECT_FALSE(doc.Saved);
    EXPECT_EQ(doc.FileName, path);
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(DocumentTest, ARefusedFileBeepsShowsItsMessageAndLeavesTheCurrentSound)
{
    struct Case
    {
        const char* what;
        WavBuilder file;
        std::string message;
        bool workDiscarded; // the format was accepted before the failure
    };
    WavBuilder notWave = WavBuilder::pcm(8000, 1, {1});
    notWave.waveTag = "WAVX";
    WavBuilder stereo = WavBuilder::pcm(8000, 1, {1});
    stereo.nChannels = 2;
    WavBuilder truncated = WavBuilder::pcm(8000, 1, {1});
    truncated.dataSize = 100;
    const std::string path = dir.file("bad.wav");
    const Case cases[] = {
        {"not WAVE", notWave, "このファイルは\rWAVEファイルではありません", false},
        {"stereo", stereo, "この形式のファイルには\r対応しておりません", false},
        {"truncated", truncated, path + "\r\rファイルのオープンに失敗しました。", true},
    };
    doc.NewFile(kLengthPosition, kPeriodPosition);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.file.writeTo(path);
        doc.WorkWave.Data = SampleBuffer{42};
        doc.PreviewState = PreviewKind::psCurrent;
        messages.boxes.clear();
        const int beeps = messages.beeps;

        EXPECT_FALSE(doc.hFileOpen(path));
        EXPECT_EQ(messages.beeps, beeps + 1);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].kind, RecordingMessages::Kind::Message);
        EXPECT_EQ(messages.boxes[0].text, c.message);
        if (c.workDiscarded) {
            EXPECT_FALSE(doc.WorkWave.Data.has_value());
            EXPECT_EQ(doc.WorkWave.Format, pcmFormat(8000, 1));
            EXPECT_EQ(doc.PreviewState, PreviewKind::psNone);
        } else {
            EXPECT_EQ(doc.WorkWave.Data, SampleBuffer{42});
            EXPECT_EQ(doc.PreviewState, PreviewKind::psCurrent);
        }
        EXPECT_EQ(doc.CurrentWave.Data, SampleBuffer(11025, 128));
        EXPECT_EQ(doc.CurrentWave.Format, pcmFormat(11025, 1));
    }

    messages.boxes.clear();
    EXPECT_FALSE(doc.hFileOpen(dir.file("absent.wav")));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              dir.file("absent.wav") + "\r\rファイルのオープンに失敗しました。");
}

} // namespace
} // namespace purmok
