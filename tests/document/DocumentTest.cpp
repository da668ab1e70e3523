// The sound document: the default document, the length change, the candidate cycle and opening
// files into the work slot.
#include "document/Document.h"
#include "base/Errors.h"
#include "storage/WavFile.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDocument.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace purmok {
namespace {

using test::FakePlayer;
using test::RecordingMessages;
using test::ScriptedBuilders;
using test::TempDir;
using test::WavBuilder;

// Drives a Document from its controls to its sounds and checks both of its slots. Test builds a
// candidate in the work slot, writes it to the scratch file and plays it; Apply commits the
// candidate to the current slot, building one first unless the same group's candidate is already
// held. Length candidates are computed by the document itself, while edit and format candidates
// are whatever the test put in builders.editSound and builders.formatSound. Opening a file takes
// the same route: hFileOpen fills the work slot and adoptOpenedFile makes that the current sound.
// PreviewState tells which group the held candidate belongs to, so many checks pair it with the
// work slot's data.
class DocumentTest : public ::testing::Test, public test::ScriptedDocument
{
protected:
    // Reads the file from disk at each call, so a check against it shows what was really written
    // and not what the work slot holds.
    WavReadOutcome scratch() { return readWavFile(doc.ScratchFileName(), WAVEFORMATEX{}); }
};

/// The default document, as the constructor and NewFile both make it.
void expectDefaultDocument(const Document& doc, const TempDir& dir)
{
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(11025, 1));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 11025);
    EXPECT_EQ(doc.CurrentWave().ByteCount, 11025);
    EXPECT_EQ(doc.CurrentWave().Seconds, 1.0f);
    // 128 is the midpoint of unsigned 8-bit samples, which is silence.
    EXPECT_EQ(doc.CurrentWave().Data, SampleBuffer(11025, 128));
    EXPECT_FALSE(doc.WorkWave().Data.has_value());
    // An empty work slot still carries a format, and it has to match the current sound's.
    EXPECT_EQ(doc.WorkWave().Format, doc.CurrentWave().Format);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_TRUE(doc.Saved());
    // Selection positions count from 1 and include the end, so 1 to 11025 covers the whole sound.
    EXPECT_EQ(doc.SelStart(), 1);
    EXPECT_EQ(doc.SelEnd(), 11025);
    EXPECT_EQ(doc.Curve().PointCount, 40);
    // The bound is inclusive: a curve with a PointCount of 40 has its values at indices 0 to 40,
    // which is 41 of them.
    for (int i = 0; i <= 40; ++i) {
        EXPECT_EQ(doc.Curve().Points[static_cast<std::size_t>(i)], 50) << i;
    }
    // The expected value is narrowed to float because 0.001 has no exact binary form; a float
    // compared with the wider value would differ.
    EXPECT_EQ(doc.Period(), static_cast<float>(0.001L));
    EXPECT_EQ(doc.PeriodScale(), 10);
    EXPECT_EQ(doc.EditMode(), EditKind::emWaveform);
    EXPECT_EQ(doc.formatChoice(), FormatChoice{});
    EXPECT_EQ(doc.ExeDir(), dir.path());
    EXPECT_EQ(doc.ScratchFileName(), dir.path() + "tmp.wav");
    EXPECT_EQ(doc.FileName(), dir.path() + "NewFile.wav");
    EXPECT_TRUE(doc.MixFileName().empty());
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(DocumentTest, TheConstructorMakesTheDefaultDocumentWithoutWritingAFile)
{
    expectDefaultDocument(doc, dir);
    // NewFile, unlike the constructor, does leave a scratch file, as the next test reads back.
    EXPECT_FALSE(std::filesystem::exists(doc.ScratchFileName()));
}

TEST_F(DocumentTest, NewFileMakesOneSecondOfSilence)
{
    // What a new document resets, changed first.
    setCurrent(pcmFormat(22050, 2), {1, 2, 3, 4});
    doc.setEditMode(EditKind::emNoise);
    doc.setFormatChoice({44100, true});
    doc.setPointCount(7);
    doc.movePeriodBar(100);
    doc.setMixFileName(dir.file("mix.wav"));
    // Gives the document a history entry, so that the empty history checked afterwards is the work
    // of NewFile. The length bar is left at its starting position on purpose: NewFile takes its
    // length from the bar and would not give one second otherwise.
    doc.Apply(PreviewKind::psLength);
    ASSERT_TRUE(doc.canUndo());

    // NewFile returns a value that tests false on success, hence ASSERT_FALSE here and in the
    // fixtures.
    ASSERT_FALSE(doc.NewFile());
    expectDefaultDocument(doc, dir);
    const WavReadOutcome written = scratch();
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.sound.Data, doc.CurrentWave().Data);
}

TEST_F(DocumentTest, NewFileKeepsTheBarsPositionsAndTheVolume)
{
    doc.setLengthPosition(25);
    doc.movePeriodBar(37);
    doc.movePeriodBar(100); // scale 100, position 10
    // Position 33 is set while the scale is 100. NewFile keeps the position but not the scale, so
    // the period has to be worked out again from 33 and 10 and is not simply carried over.
    doc.movePeriodBar(33);
    doc.setVolume(40);
    ASSERT_FALSE(doc.NewFile());
    EXPECT_EQ(doc.CurrentWave().SampleCount, 27562); // 2.5 × 11025 = 27562.5, truncated
    // The selection follows the new length and not the default 11025.
    EXPECT_EQ(doc.SelEnd(), 27562);
    EXPECT_EQ(doc.lengthPosition(), 25);
    EXPECT_EQ(doc.volume(), 40);
    // The bar stays at 33; the scale goes back to 10.
    EXPECT_EQ(doc.periodControl().position, 33);
    EXPECT_EQ(doc.PeriodScale(), 10);
    EXPECT_EQ(doc.Period(), periodAt(33, 10));
}

TEST_F(DocumentTest, LengthRoundsTheSecondsToAFloatFirst)
{
    struct Case
    {
        std::uint32_t rate;
        // In tenths of a second.
        int position;
        std::int32_t samples;
    };
    // The float nearest 0.7 is slightly too small, so 44100 Hz gives 30869 samples and not 30870;
    // 1.8 and 2.6 lose a sample the same way. 2.5 and 10 are exact as floats: 27562.5 is merely
    // truncated, and 220500 stays whole.
    const Case cases[] = {
        {11025, 14, 15434}, // 1.4 as a float is just below 1.4
        {11025, 18, 19844}, {11025, 26, 28664},   {44100, 7, 30869},
        {11025, 25, 27562}, {22050, 100, 220500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The ten samples here have no bearing on the count, which comes from the rate and the bar
        // alone.
        setCurrent(pcmFormat(c.rate, 1), SampleBuffer(10, 128));
        doc.setLengthPosition(c.position);
        doc.Test(PreviewKind::psLength);
        EXPECT_EQ(doc.WorkWave().SampleCount, c.samples);
        EXPECT_EQ(doc.WorkWave().ByteCount, c.samples);
        // Seconds is worked out from the truncated count and not from the bar: 15434 samples at
        // 11025 Hz are about 1.39991 s, not 1.4.
        EXPECT_EQ(doc.WorkWave().Seconds,
                  static_cast<float>(static_cast<long double>(c.samples) / c.rate));
        EXPECT_EQ(doc.PreviewState(), PreviewKind::psLength);
    }

    // Over the whole control at 11025 Hz, 18 positions give one sample less than the exact tenth.
    setCurrent(pcmFormat(11025, 1), SampleBuffer(10, 128));
    int shortBy1 = 0;
    for (int position = 1; position <= 100; ++position) {
        doc.setLengthPosition(position);
        const std::int32_t samples = doc.buildCandidate(PreviewKind::psLength).SampleCount;
        // Integer division truncates too, so a half sample does not count as a loss: position 25
        // gives 27562 both ways.
        const auto exact = static_cast<std::int32_t>(11025LL * position / 10);
        ASSERT_GE(samples, exact - 1);
        shortBy1 += samples == exact - 1 ? 1 : 0;
    }
    // Arithmetic that kept the tenths exact would give 0 here, so this count pins down the
    // rounding to float.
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
    // Silence depends on the sample width: the midpoint 128 for unsigned 8-bit samples, 0 for
    // signed 16-bit ones. The third row has three bytes a sample.
    const Case cases[] = {
        {pcmFormat(11025, 1), {1, 2, 3}, 128},
        {pcmFormat(11025, 2), {1, 2, 3, 4}, 0},
        {pcmFormat(11025, 3), {1, 2, 3}, 0}, // no silence rule: zeros, never stale memory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.nBlockAlign);
        setCurrent(c.format, c.samples);
        // A tenth of a second at 11025 Hz is 1102.5, truncated to 1102 samples, so the three rows
        // give 1102, 2204 and 3306 bytes.
        doc.setLengthPosition(1);
        doc.Test(PreviewKind::psLength);
        const SampleBuffer& out = *doc.WorkWave().Data;
        ASSERT_EQ(out.size(), 1102u * c.format.nBlockAlign);
        EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), out.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(c.samples.size()),
                                out.end(), [&](std::uint8_t b) { return b == c.pad; }));
        EXPECT_EQ(scratch().sound.Data, doc.WorkWave().Data);
    }

    // Shortening keeps the first samples.
    SampleBuffer longSound(2000);
    // The ramp repeats every 256 bytes. The last 800 of the 2000 bytes would start at index 1200
    // with the value 176, so keeping the tail instead of the head would show.
    for (std::size_t i = 0; i < longSound.size(); ++i) {
        longSound[i] = static_cast<std::uint8_t>(i);
    }
    setCurrent(pcmFormat(8000, 1), longSound);
    // The bar still stands at 1 from the loop above, and a tenth of a second at 8000 Hz is 800
    // samples.
    EXPECT_EQ(doc.buildCandidate(PreviewKind::psLength).Data,
              SampleBuffer(longSound.begin(), longSound.begin() + 800));
}

TEST_F(DocumentTest, LengthOfAnAbsurdRateFailsAndChangesNothing)
{
    setCurrent(pcmFormat(4000000000U, 2), {1, 2});
    // Ten seconds at this rate would be 40 billion samples, far beyond a 32-bit count.
    doc.setLengthPosition(100);
    // A candidate of another group is put in place first, to show that the failed length builds do
    // not cost it.
    builders.editSound = doc.CurrentWave();
    doc.Test(PreviewKind::psEdit);
    const int stops = player.stops;
    // The size error has to come before the held candidate or the current sound is touched. Apply
    // throws without having stopped the player; Test has stopped it once by then.
    EXPECT_THROW(doc.Apply(PreviewKind::psLength), SizeError);
    EXPECT_THROW(doc.Test(PreviewKind::psLength), SizeError);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psEdit); // the old candidate stays
    EXPECT_EQ(player.stops, stops + 1);                 // the test's own stop only
    EXPECT_EQ(doc.CurrentWave().Data, (SampleBuffer{1, 2}));
    EXPECT_TRUE(doc.Saved());
}

TEST_F(DocumentTest, DmemDiscardsTheCandidateOnly)
{
    setCurrent(pcmFormat(22050, 2), {1, 2});
    // The candidate's format differs from the current one, so that the work slot going back to the
    // current format can be seen.
    builders.formatSound = test::filledSound(pcmFormat(44100, 1), 1, 9);
    doc.Test(PreviewKind::psFormat);
    ASSERT_EQ(doc.WorkWave().Format, pcmFormat(44100, 1));
    const int stops = player.stops;

    doc.Dmem();
    EXPECT_EQ(player.stops, stops + 1);
    EXPECT_FALSE(doc.WorkWave().Data.has_value());
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_EQ(doc.WorkWave().Format, doc.CurrentWave().Format);
    EXPECT_EQ(doc.WorkWave().SampleCount, 1); // meaningless without a candidate; left alone
    EXPECT_EQ(doc.CurrentWave().Data, (SampleBuffer{1, 2}));
}

TEST_F(DocumentTest, CommitMovesTheCandidateAndTakesTheFormatOnlyWhenAsked)
{
    // The edit group's commit keeps the current format, the format group's takes the
    // candidate's.
    for (const PreviewKind group : {PreviewKind::psEdit, PreviewKind::psFormat}) {
        const bool withFormat = group == PreviewKind::psFormat;
        SCOPED_TRACE(withFormat);
        // Set again in each round, because the Apply of the round before replaced the current
        // sound.
        setCurrent(pcmFormat(11025, 1), {1, 2, 3});
        WaveSlot built;
        built.Data = SampleBuffer{7, 8};
        built.Format = pcmFormat(22050, 2);
        built.SampleCount = 1;
        built.ByteCount = 2;
        // One sample at 22050 Hz does not last half a second. The mismatch shows that the commit
        // takes the candidate's fields as they are and does not work them out again.
        built.Seconds = 0.5f;
        builders.editSound = built;
        builders.formatSound = built;
        doc.Test(group);
        // Moving a buffer keeps its storage, so the same address after the commit proves that no
        // copy was made.
        const std::uint8_t* candidate = doc.WorkWave().Data->data();

        doc.Apply(group);
        EXPECT_EQ(doc.CurrentWave().Data->data(), candidate); // moved, not copied
        EXPECT_EQ(doc.CurrentWave().Format, withFormat ? pcmFormat(22050, 2) : pcmFormat(11025, 1));
        EXPECT_EQ(doc.CurrentWave().SampleCount, 1);
        EXPECT_EQ(doc.CurrentWave().ByteCount, 2);
        EXPECT_EQ(doc.CurrentWave().Seconds, 0.5f);
        EXPECT_FALSE(doc.WorkWave().Data.has_value());
        EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
        EXPECT_EQ(doc.WorkWave().Format, doc.CurrentWave().Format);
    }
}

class CandidateCycleTest : public DocumentTest
{
protected:
    // NewFile also writes the scratch file, which some tests then remove. The scripted edit
    // returns the new document's own sound, so an edit candidate is 11025 samples long.
    void SetUp() override
    {
        ASSERT_FALSE(doc.NewFile());
        builders.editSound = doc.CurrentWave();
    }
    /// The scratch file's samples.
    SampleBuffer scratchSamples() { return scratch().sound.Data.value_or(SampleBuffer{}); }
};

TEST_F(CandidateCycleTest, ASecondTestReplaysWithoutBuilding)
{
    doc.setLengthPosition(5);
    doc.Test(PreviewKind::psLength);
    const std::uint8_t* candidate = doc.WorkWave().Data->data();
    // With the file gone, a second write would bring it back and be noticed.
    std::filesystem::remove(doc.ScratchFileName());
    doc.Test(PreviewKind::psLength);
    EXPECT_EQ(doc.WorkWave().Data->data(), candidate);
    EXPECT_FALSE(std::filesystem::exists(doc.ScratchFileName())); // not written again
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_EQ(player.played[0], doc.ScratchFileName());
    // Half a second is 5512.5, truncated to 5512 one-byte samples after the header.
    EXPECT_EQ(player.playedBytes[0].size(), static_cast<std::size_t>(kWavHeaderBytes + 5512));
}

TEST_F(CandidateCycleTest, AnotherGroupsTestReplacesTheCandidate)
{
    doc.setLengthPosition(5);
    doc.Test(PreviewKind::psLength);
    doc.Test(PreviewKind::psEdit);
    EXPECT_EQ(builders.editBuilds, 1);
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psEdit);
    EXPECT_EQ(scratchSamples().size(), 11025u);
    // The held candidate belongs to the edit group, so Apply has to build the length change again
    // from the current sound: 5512 samples, not the edit's 11025.
    doc.Apply(PreviewKind::psLength);
    EXPECT_EQ(doc.CurrentWave().SampleCount, 5512);
    EXPECT_FALSE(doc.Saved());
}

TEST_F(CandidateCycleTest, ApplyAfterTestCommitsWhatWasHeard)
{
    builders.editSound = test::filledSound(pcmFormat(11025, 1), 3, 7);
    doc.Test(PreviewKind::psEdit);
    // A rebuild by Apply would now give four samples of 9, so the three of 7 below prove that the
    // tested candidate was committed.
    builders.editSound = test::filledSound(pcmFormat(11025, 1), 4, 9);
    doc.Apply(PreviewKind::psEdit);
    EXPECT_EQ(builders.editBuilds, 1);
    EXPECT_EQ(doc.CurrentWave().Data, SampleBuffer(3, 7));
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_FALSE(doc.Saved());

    // An apply marks the document unsaved even when nothing changed.
    doc.saveTo(dir.file("saved.wav"));
    ASSERT_TRUE(doc.Saved());
    doc.setLengthPosition(0); // limited to 1: a tenth of a second
    doc.Apply(PreviewKind::psLength);
    EXPECT_EQ(doc.CurrentWave().SampleCount, 1102);
    EXPECT_FALSE(doc.Saved());
}

TEST_F(CandidateCycleTest, PlayCopiesTheCurrentSoundOnce)
{
    // Three distinct bytes, unlike the silence that SetUp left in the scratch file, so a stale
    // file cannot pass for a fresh copy.
    setCurrent(pcmFormat(11025, 1), {5, 6, 7});
    doc.Play();
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psCurrent);
    EXPECT_EQ(doc.WorkWave().Data, (SampleBuffer{5, 6, 7}));
    EXPECT_EQ(scratchSamples(), (SampleBuffer{5, 6, 7}));

    std::filesystem::remove(doc.ScratchFileName());
    doc.Play(); // no second copy: the file is played as it stands
    EXPECT_FALSE(std::filesystem::exists(doc.ScratchFileName()));
    EXPECT_EQ(player.played.size(), 2u);
}

TEST_F(CandidateCycleTest, AFailedScratchWriteLeavesNoCandidate)
{
    // A folder in place of the scratch file: every write of it fails.
    std::filesystem::remove(doc.ScratchFileName());
    std::filesystem::create_directory(doc.ScratchFileName());
    const std::size_t played = player.played.size();

    doc.setLengthPosition(5);
    EXPECT_THROW(doc.Test(PreviewKind::psLength), IoError);
    EXPECT_EQ(player.played.size(), played);
    // With no state recorded, the next Test or Apply has to build again and cannot reuse a
    // candidate whose file was not written.
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    // The slot is filled before the write, so its count is already the new one; PreviewState is
    // what tells that no candidate is held.
    EXPECT_EQ(doc.WorkWave().SampleCount, 5512);

    // An apply whose write fails commits nothing.
    doc.setLengthPosition(7);
    EXPECT_THROW(doc.Apply(PreviewKind::psLength), IoError);
    EXPECT_EQ(doc.CurrentWave().SampleCount, 11025);
    EXPECT_TRUE(doc.Saved());

    // The next apply builds and writes again, and commits what it wrote.
    std::filesystem::remove(doc.ScratchFileName());
    doc.setLengthPosition(5);
    doc.Apply(PreviewKind::psLength);
    EXPECT_EQ(doc.CurrentWave().SampleCount, 5512);
    EXPECT_EQ(scratch().sound.SampleCount, 5512);
}

TEST_F(DocumentTest, TheFirstSineUseBelongsToTheRunNotToACurveOrADocument)
{
    EXPECT_TRUE(doc.SinFirstUse());
    EXPECT_EQ(doc.sineAmplitude(), 0);
    doc.applySineButton();
    EXPECT_EQ(doc.sineAmplitude(), kMaxAmplitude); // the first use fills at the largest
    EXPECT_FALSE(doc.SinFirstUse());
    // One step down takes 5 off the amplitude.
    doc.stepSineAmplitude(VerticalStepKind::Down);
    // Neither a new document nor a new curve resets the amplitude or the first use.
    ASSERT_FALSE(doc.NewFile());
    doc.setCurve(EditCurve{});
    EXPECT_FALSE(doc.SinFirstUse());
    EXPECT_EQ(doc.sineAmplitude(), kMaxAmplitude - 5);
    // From the second use on, the button fills with the amplitude as it stands and does not go
    // back to the largest.
    doc.applySineButton();
    EXPECT_EQ(doc.sineAmplitude(), kMaxAmplitude - 5);
}

TEST_F(DocumentTest, OpeningFillsTheWorkSlot)
{
    ASSERT_FALSE(doc.NewFile());
    const std::string path = dir.file("in.wav");
    // Stored as little-endian 16-bit samples: -2 becomes FE FF and 3 becomes 03 00, the four bytes
    // checked at the end.
    WavBuilder::pcm16(22050, {-2, 3}).writeTo(path);
    builders.editSound = doc.CurrentWave();
    doc.Test(PreviewKind::psEdit);

    // Replaces the edit candidate just built, but leaves the current sound for adoptOpenedFile to
    // change.
    ASSERT_TRUE(doc.hFileOpen(path));
    EXPECT_EQ(doc.WorkWave().Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.WorkWave().SampleCount, 2);
    EXPECT_EQ(doc.WorkWave().ByteCount, 4);
    EXPECT_EQ(doc.WorkWave().Seconds, 2.0f / 22050);
    // The work slot holds data here without being any group's candidate.
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_TRUE(messages.boxes.empty());

    doc.adoptOpenedFile(path);
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.CurrentWave().Data, (SampleBuffer{0xFE, 0xFF, 3, 0}));
}

TEST_F(DocumentTest, OpeningAFileMakesItTheSavedDocument)
{
    ASSERT_FALSE(doc.NewFile());
    const std::string path = dir.file("in.wav");
    WavBuilder::pcm16(22050, {-2, 3}).writeTo(path);
    // Makes the document unsaved first, so that Saved turning true can be put down to the open.
    doc.Apply(PreviewKind::psLength);
    ASSERT_FALSE(doc.Saved());

    ASSERT_TRUE(doc.openFile(path));
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.CurrentWave().Data, (SampleBuffer{0xFE, 0xFF, 3, 0}));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 2);
    EXPECT_EQ(doc.CurrentWave().Seconds, 2.0f / 22050);
    EXPECT_FALSE(doc.WorkWave().Data.has_value());
    EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
    EXPECT_TRUE(doc.Saved());
    EXPECT_EQ(doc.FileName(), path);

    // A refused file changes neither the sound nor the document's name or state.
    const std::string bad = dir.file("bad.wav");
    WavBuilder stereo = WavBuilder::pcm(8000, 1, {1});
    stereo.nChannels = 2;
    stereo.writeTo(bad);
    // 0.3 s at 22050 Hz is the 6615 samples expected below. The change also leaves the document
    // unsaved, a state the refused open has to preserve.
    doc.setLengthPosition(3);
    doc.Apply(PreviewKind::psLength);
    ASSERT_FALSE(doc.Saved());
    EXPECT_FALSE(doc.openFile(bad));
    EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(22050, 2));
    EXPECT_EQ(doc.CurrentWave().SampleCount, 6615);
    EXPECT_FALSE(doc.Saved());
    EXPECT_EQ(doc.FileName(), path);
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
    // The header declares 100 data bytes while the file holds one. The format is read before this
    // comes out, so this refusal comes later than the other two.
    truncated.dataSize = 100;
    const std::string path = dir.file("bad.wav");
    const Case cases[] = {
        {"not WAVE", notWave, "このファイルは\rWAVEファイルではありません", false},
        {"stereo", stereo, "この形式のファイルには\r対応しておりません", false},
        {"truncated", truncated, path + "\r\rファイルのオープンに失敗しました。", true},
    };
    ASSERT_FALSE(doc.NewFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.file.writeTo(path);
        // Puts a copy of the current sound in the work slot, so that each case shows whether the
        // refusal discarded it.
        doc.Play();
        messages.boxes.clear();
        const int beeps = messages.beeps;

        EXPECT_FALSE(doc.hFileOpen(path));
        EXPECT_EQ(messages.beeps, beeps + 1);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].kind, RecordingMessages::Kind::Message);
        EXPECT_EQ(messages.boxes[0].text, c.message);
        if (c.workDiscarded) {
            EXPECT_FALSE(doc.WorkWave().Data.has_value());
            // The discarded slot keeps the refused file's format and does not go back to the
            // current one, as it does after Dmem.
            EXPECT_EQ(doc.WorkWave().Format, pcmFormat(8000, 1));
            EXPECT_EQ(doc.PreviewState(), PreviewKind::psNone);
        } else {
            EXPECT_EQ(doc.WorkWave().Data, SampleBuffer(11025, 128));
            EXPECT_EQ(doc.PreviewState(), PreviewKind::psCurrent);
        }
        EXPECT_EQ(doc.CurrentWave().Data, SampleBuffer(11025, 128));
        EXPECT_EQ(doc.CurrentWave().Format, pcmFormat(11025, 1));
    }

    messages.boxes.clear();
    EXPECT_FALSE(doc.hFileOpen(dir.file("absent.wav")));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              dir.file("absent.wav") + "\r\rファイルのオープンに失敗しました。");
}

} // namespace
} // namespace purmok
