// The document's commands: which of them discard the candidate and which change what the edit
// candidate is built from, and the selection the markers give as the sound changes.
#include "document/Document.h"
#include "processing/CreateWave.h"
#include "tests/support/TestDocument.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace purmok {
namespace {

using test::TestDocument;
using test::WavBuilder;

struct CommandCase
{
    const char* name;
    std::function<void(TestDocument&)> run;
    bool discards;
    bool changesEdit; ///< the edit's settings differ afterwards: the revision moves on
};

/// Every command through which an input changes, and a few that must leave the candidate alone.
/// A command that discards stops playback and leaves no candidate, so the next test builds
/// afresh from the changed input. The commands run on a new document: a flat curve of 40 points
/// at level 50, the waveform edit, the markers at the sound's ends.
std::vector<CommandCase> commandCases()
{
    const auto mixFile = [](TestDocument& t, WavBuilder file) {
        file.writeTo(t.dir.file("mix.wav"));
        return t.doc.chooseMixFile(t.dir.file("mix.wav"));
    };
    WavBuilder stereo = WavBuilder::pcm(11025, 1, {1, 2});
    stereo.nChannels = 2;
    WavBuilder truncated = WavBuilder::pcm(11025, 1, {1, 2});
    truncated.dataSize = 100;
    return {
        {"mode", [](TestDocument& t) { t.doc.setEditMode(EditKind::emVolume); }, true, true},
        {"the same mode", [](TestDocument& t) { t.doc.setEditMode(EditKind::emWaveform); }, true,
         false},
        {"volume", [](TestDocument& t) { t.doc.setVolume(40); }, true, true},
        {"period bar", [](TestDocument& t) { t.doc.movePeriodBar(37); }, true, true},
        {"period bar step", [](TestDocument& t) { t.doc.movePeriodBar(100); }, true, true},
        {"period fit", [](TestDocument& t) { t.doc.fitPeriodToSelection(); }, true, true},
        {"period set", [](TestDocument& t) { t.doc.setPeriod(0.25f); }, true, true},
        {"period set to 0", [](TestDocument& t) { t.doc.setPeriod(0.0f); }, false, false},
        {"press on the curve", [](TestDocument& t) { t.doc.startCurveChange(); }, true, false},
        {"curve point", [](TestDocument& t) { t.doc.setCurvePoint(3, 90); }, true, true},
        {"curve point outside", [](TestDocument& t) { t.doc.setCurvePoint(40, 90); }, false, false},
        {"curve line", [](TestDocument& t) { t.doc.fillCurveLine(1, 10, 20, 80); }, true, true},
        {"whole curve", [](TestDocument& t) { t.doc.setCurve(EditCurve{}); }, true, true},
        {"the same curve", [](TestDocument& t) { t.doc.setCurve(t.doc.Curve()); }, true, false},
        {"shape", [](TestDocument& t) { t.doc.fillShape(ShapeKind::Triangle); }, true, true},
        {"random steps", [](TestDocument& t) { t.doc.fillRandomSteps(); }, true, true},
        {"point count", [](TestDocument& t) { t.doc.setPointCount(12); }, true, true},
        {"the same point count", [](TestDocument& t) { t.doc.setPointCount(40); }, true, false},
        {"shift up", [](TestDocument& t) { t.doc.shiftCurveVertically(VerticalStepKind::Up); },
         true, true},
        {"shift right",
         [](TestDocument& t) { t.doc.shiftCurveHorizontally(HorizontalStepKind::Right); }, true,
         false},
        {"flip left-right", [](TestDocument& t) { t.doc.flipCurveLeftRight(); }, true, false},
        {"flip upside down", [](TestDocument& t) { t.doc.flipCurveUpsideDown(); }, true, true},
        {"sine", [](TestDocument& t) { t.doc.applySineButton(); }, true, true},
        {"sine step", [](TestDocument& t) { t.doc.stepSineAmplitude(VerticalStepKind::Down); },
         true, true},
        {"marker drag", [](TestDocument& t) { t.doc.moveMarkerNearer(100); }, true, true},
        {"start marker reset", [](TestDocument& t) { t.doc.resetStartMarker(); }, true, false},
        {"end marker reset", [](TestDocument& t) { t.doc.resetEndMarker(); }, true, false},
        {"markers", [](TestDocument& t) { t.doc.setMarkers(MarkerPositions::atPositions(5, 9)); },
         true, true},
        {"samples selected", [](TestDocument& t) { t.doc.selectSamples(2, 9); }, true, true},
        {"mixing file",
         [=](TestDocument& t) { EXPECT_TRUE(mixFile(t, WavBuilder::pcm16(11025, {1}))); }, true,
         true},
        // The reader refuses a stereo file before it touches the work slot; a file that ends
        // early fails after its format passed, which discards.
        {"stereo mixing file", [=](TestDocument& t) { EXPECT_FALSE(mixFile(t, stereo)); }, false,
         false},
        {"truncated mixing file", [=](TestDocument& t) { EXPECT_FALSE(mixFile(t, truncated)); },
         true, false},
        {"mixing file named", [](TestDocument& t) { t.doc.setMixFileName("/nowhere.wav"); }, true,
         true},
        {"length", [](TestDocument& t) { t.doc.setLengthPosition(25); }, true, false},
        {"format choice",
         [](TestDocument& t) {
             t.doc.setFormatChoice({22050, true});
         },
         true, false},
        {"undo with nothing to undo", [](TestDocument& t) { EXPECT_FALSE(t.doc.undo()); }, false,
         false},
    };
}

TEST(DocumentCommandsTest, EachInputsCommandDiscardsTheCandidateAndCountsItsChange)
{
    for (const CommandCase& c : commandCases()) {
        SCOPED_TRACE(c.name);
        TestDocument t;
        ASSERT_FALSE(t.doc.NewFile());
        t.doc.Test(PreviewKind::psEdit);
        ASSERT_EQ(t.doc.PreviewState(), PreviewKind::psEdit);
        const int stops = t.player.stops;
        const std::uint64_t revision = t.doc.editRevision();

        c.run(t);
        EXPECT_EQ(t.doc.editRevision(), revision + (c.changesEdit ? 1 : 0));
        if (c.discards) {
            EXPECT_EQ(t.doc.PreviewState(), PreviewKind::psNone);
            EXPECT_FALSE(t.doc.WorkWave().Data.has_value() &&
                         t.doc.PreviewState() == PreviewKind::psEdit);
            EXPECT_GT(t.player.stops, stops);
            // The next test builds again, from the inputs as they now stand.
            const std::size_t played = t.player.played.size();
            t.doc.Test(PreviewKind::psEdit);
            EXPECT_EQ(t.doc.PreviewState(), PreviewKind::psEdit);
            EXPECT_EQ(t.player.played.size(), played + 1);
        } else {
            EXPECT_EQ(t.doc.PreviewState(), PreviewKind::psEdit);
            EXPECT_EQ(t.player.stops, stops);
        }
    }
}

TEST(DocumentCommandsTest, TheInputsReachTheBuiltCandidate)
{
    // The same inputs set through the commands give the candidate the builder gives for them.
    TestDocument t;
    t.setCurrent(pcmFormat(11025, 1), SampleBuffer(2000, 100));
    EditSettings settings;
    settings.SelStart = 1;
    settings.SelEnd = 208 * 1999 / 416 + 1; // the markers' selection
    settings.Curve.PointCount = 2;
    settings.Curve.Points[0] = 99;
    settings.Curve.Points[1] = 0;
    settings.Period = 0.01f;
    settings.EditMode = EditKind::emWaveform;
    settings.amplitude = 40;

    t.doc.setEditMode(settings.EditMode);
    t.doc.setCurve(settings.Curve);
    t.doc.setPeriod(settings.Period);
    t.doc.setVolume(settings.amplitude);
    t.doc.setMarkers(MarkerPositions::atPositions(0, 208));
    t.doc.Test(PreviewKind::psEdit);

    std::uint32_t seed = 0;
    const WaveSlot expected = buildEdit(t.doc.CurrentWave(), settings, seed, nullptr);
    EXPECT_EQ(t.doc.WorkWave().Data, expected.Data);
    EXPECT_NE(t.doc.WorkWave().Data->front(), 100);
    EXPECT_EQ(t.doc.WorkWave().Data->back(), 100);
}

TEST(DocumentCommandsTest, TheEditCandidateKnowsWhetherItsCurveShapedIt)
{
    // The playback's phase cursor follows the curve only through a candidate the curve shaped:
    // the edit group's own, and not a mixing edit without its second sound (that candidate is
    // the unchanged sound).
    enum class Mix { None, Good, Refused };
    struct Case
    {
        const char* name;
        EditKind mode;
        Mix mix;
        PreviewKind tested;
        bool followsCurve;
    };
    const Case cases[] = {
        {"waveform edit", EditKind::emWaveform, Mix::None, PreviewKind::psEdit, true},
        {"pitch edit", EditKind::emPitch, Mix::None, PreviewKind::psEdit, true},
        {"delete edit", EditKind::emDelete, Mix::None, PreviewKind::psEdit, true},
        {"mixing with a file", EditKind::emMixing, Mix::Good, PreviewKind::psEdit, true},
        {"mixing without a file", EditKind::emMixing, Mix::None, PreviewKind::psEdit, false},
        {"mixing with a refused file", EditKind::emMixing, Mix::Refused, PreviewKind::psEdit,
         false},
        {"a waveform file named, then waveform", EditKind::emWaveform, Mix::Refused,
         PreviewKind::psEdit, true},
        {"the length candidate", EditKind::emWaveform, Mix::None, PreviewKind::psLength, false},
        {"the format candidate", EditKind::emWaveform, Mix::None, PreviewKind::psFormat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDocument t;
        t.builders.editSound = t.doc.CurrentWave();
        t.builders.formatSound = t.doc.CurrentWave();
        t.doc.setEditMode(c.mode);
        if (c.mix != Mix::None) {
            const std::string path = t.dir.file("mix.wav");
            WavBuilder file = WavBuilder::pcm16(11025, {1, 2});
            file.wFormatTag = c.mix == Mix::Refused ? 3 : 1;
            file.writeTo(path);
            t.doc.setMixFileName(path);
        }
        t.doc.Test(c.tested);
        const std::optional<EditSettings> curve = t.doc.candidateCurve();
        EXPECT_EQ(curve.has_value(), c.followsCurve);
        if (curve) {
            EXPECT_TRUE(buildsSameCandidate(*curve, t.doc.editSettings()));
        }
        // Whatever discards the candidate ends it.
        t.doc.setVolume(3);
        EXPECT_FALSE(t.doc.candidateCurve());
    }
}

TEST(DocumentCommandsTest, TheBuilderGetsTheSettingsAndTheMixingSoundAsValues)
{
    test::ScriptedDocument t;
    t.builders.editSound = t.doc.CurrentWave();
    const std::string path = t.dir.file("mix.wav");
    WavBuilder::pcm16(22050, {7, -7, 9}).writeTo(path);
    t.doc.setEditMode(EditKind::emMixing);
    t.doc.setVolume(30);
    t.doc.setMarkers(MarkerPositions::atPositions(10, 200));
    ASSERT_TRUE(t.doc.chooseMixFile(path));
    t.doc.Test(PreviewKind::psEdit);

    ASSERT_TRUE(t.builders.lastSettings);
    const EditSettings& given = *t.builders.lastSettings;
    EXPECT_EQ(given.EditMode, EditKind::emMixing);
    EXPECT_EQ(given.amplitude, 30);
    EXPECT_EQ(given.SelStart, 266); // Trunc(10 × 11024 ÷ 416) + 1
    EXPECT_EQ(given.SelEnd, 5301);  // Trunc(200 × 11024 ÷ 416) + 1
    EXPECT_EQ(given.MixFileName, path);
    ASSERT_TRUE(t.builders.lastMixSource);
    EXPECT_EQ(t.builders.lastMixSource->Format.nSamplesPerSec, 22050u);
    EXPECT_EQ(t.builders.lastMixSource->SampleCount, 3);

    // Another mode reads no mixing file.
    t.doc.setEditMode(EditKind::emVolume);
    t.doc.Test(PreviewKind::psEdit);
    EXPECT_FALSE(t.builders.lastMixSource);
}

TEST(DocumentCommandsTest, TheSelectionFollowsTheMarkersAndTheSoundsLength)
{
    TestDocument t;
    ASSERT_FALSE(t.doc.NewFile());
    EXPECT_EQ(t.doc.SelStart(), 1);
    EXPECT_EQ(t.doc.SelEnd(), 11025);

    t.doc.moveMarkerNearer(100); // the start marker is nearer
    EXPECT_EQ(t.doc.markers().start(), 100);
    EXPECT_EQ(t.doc.SelStart(), 100 * 11024 / 416 + 1);

    // A shorter sound keeps the markers; the selection is worked out for its length.
    t.doc.setLengthPosition(5);
    t.doc.Apply(PreviewKind::psLength);
    EXPECT_EQ(t.doc.SelStart(), 100 * 5511 / 416 + 1);
    EXPECT_EQ(t.doc.SelEnd(), 5512);
    ASSERT_TRUE(t.doc.undo());
    EXPECT_EQ(t.doc.SelEnd(), 11025);
    ASSERT_TRUE(t.doc.redo());
    EXPECT_EQ(t.doc.SelEnd(), 5512);

    // Crossed markers: a tie at column 0 moves the end marker to E = 0.
    t.doc.setMarkers(MarkerPositions::atPositions(10, 10));
    t.doc.moveMarkerNearer(0);
    EXPECT_EQ(t.doc.markers().end(), 0);
    EXPECT_EQ(t.doc.SelEnd(), 1);
    EXPECT_LT(t.doc.SelEnd(), t.doc.SelStart());

    // Samples chosen directly are limited to the sound, and the markers take over again when
    // they move.
    t.doc.selectSamples(-5, 1000000);
    EXPECT_EQ(t.doc.SelStart(), 1);
    EXPECT_EQ(t.doc.SelEnd(), 5512);
    t.doc.resetStartMarker();
    t.doc.resetEndMarker();
    EXPECT_EQ(t.doc.SelStart(), 1);
    EXPECT_EQ(t.doc.SelEnd(), 5512);

    // Markers from outside are limited to the image.
    t.doc.setMarkers(MarkerPositions::atPositions(-3, 5000));
    EXPECT_EQ(t.doc.markers().start(), 0);
    EXPECT_EQ(t.doc.markers().end(), kOverviewWidth - 1);
}

TEST(DocumentCommandsTest, CommandsLimitWhatComesFromOutside)
{
    TestDocument t;
    t.doc.setVolume(250);
    EXPECT_EQ(t.doc.volume(), 100);
    t.doc.setVolume(-1);
    EXPECT_EQ(t.doc.volume(), 0);
    t.doc.setLengthPosition(0);
    EXPECT_EQ(t.doc.lengthPosition(), 1);
    t.doc.setPointCount(300);
    EXPECT_EQ(t.doc.Curve().PointCount, 255);
    EditCurve wild;
    wild.PointCount = 1;
    wild.Points.fill(200);
    t.doc.setCurve(wild);
    EXPECT_EQ(t.doc.Curve().PointCount, 2);
    EXPECT_EQ(t.doc.Curve().Points[0], 99);
    const float period = t.doc.Period();
    t.doc.setPeriod(-1.0f);
    t.doc.setPeriod(std::numeric_limits<float>::infinity());
    t.doc.setPeriod(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(t.doc.Period(), period);
}

} // namespace
} // namespace purmok
