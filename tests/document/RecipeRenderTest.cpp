// Rendering a recipe: each kind of step makes the same sound as the same step applied through the
// document's commands (the window's buttons), what the render records, the refusals of a step
// with its line, and seeded variations: the same seed the same sound, values within the ranges.
#include "document/RecipeRender.h"

#include "document/Document.h"
#include "tests/support/Recipes.h"
#include "tests/support/TestDocument.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace purmok {
namespace {

using test::withoutLines;

/// An import that brings in the sound the test set, and remembers what it was asked.
class FakeImporter : public SoundImporter
{
public:
    // The fake never opens the path: it notes the request, then gives back either the refusal the
    // test set or a made sound. The path is recorded before the refusal is looked at, so refused
    // requests show up in `asked` too.
    ImportedSound importFile(const RecipeSource& source) const override
    {
        asked.push_back(source.path);
        ImportedSound out;
        if (refusal) {
            out.refusal = refusal;
            return out;
        }
        // A source that names no rate or bits gets 22050 Hz and 16 bits. The outcome carries the
        // values used, so the caller can record them even when the recipe left them out.
        out.rate = source.rate.value_or(22050);
        out.bits = source.bits.value_or(16);
        out.sound = test::filledSound(pcmFormat(out.rate, out.bits == 16 ? 2 : 1), 3000, 90);
        return out;
    }
    // While set, every import gives this refusal and no sound.
    std::optional<Refusal> refusal;
    // Mutable because importFile is const and still has to note each request.
    mutable std::vector<std::string> asked;
};

/// A sound's samples, format and lengths, for comparing two sounds exactly.
struct Sound
{
    SampleBuffer data;
    WAVEFORMATEX format;
    std::int32_t samples;
    std::int32_t bytes;
    float seconds;
    // Every field takes part, so the float seconds must match exactly, with no tolerance.
    friend bool operator==(const Sound&, const Sound&) = default;
};

// Copies the samples, so the result stays valid after the slot changes. A slot without data gives
// an empty buffer instead of failing, and then compares equal to one holding zero bytes.
Sound soundOf(const WaveSlot& s)
{
    return {s.Data.value_or(SampleBuffer{}), s.Format, s.SampleCount, s.ByteCount, s.Seconds};
}

// Fills the curve from its first point and sets PointCount to the number of levels; later points
// keep their defaults. {10, 90, 50, 70} gives four points. The caller must pass no more levels
// than Points holds, each fitting a byte.
EditCurve curveOf(std::initializer_list<int> levels)
{
    EditCurve curve;
    int i = 0;
    for (const int level : levels) {
        curve.Points[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(level);
    }
    curve.PointCount = static_cast<std::uint8_t>(levels.size());
    return curve;
}

// GoogleTest builds this fixture anew for each test, so the folder, the sounds in it and the
// importer's refusal never carry over from one test to the next.
class RecipeRenderTest : public ::testing::Test
{
protected:
    RecipeRenderTest()
    {
        // 2000 samples of a ramp at 11025 Hz, and a 16-bit sound to mix in.
        std::vector<std::uint8_t> ramp(2000);
        // The cast wraps at 256, which makes a sawtooth: sample 85 is 255 and sample 86 is 258 -
        // 256 = 2.
        for (std::size_t i = 0; i < ramp.size(); ++i) {
            ramp[i] = static_cast<std::uint8_t>(i * 3);
        }
        test::WavBuilder::pcm(11025, 1, ramp).writeTo(source);
        std::vector<std::int16_t> hit(900);
        // The remainder keeps each value from -10000 to 9999, well inside 16 bits. Sample 21 is
        // 20517 % 20000 - 10000 = -9483.
        for (std::size_t i = 0; i < hit.size(); ++i) {
            hit[i] = static_cast<std::int16_t>((static_cast<int>(i) * 977) % 20000 - 10000);
        }
        test::WavBuilder::pcm16(22050, hit).writeTo(mix);
        // What the fake importer reads: any file.
        test::WavBuilder::pcm(11025, 1, {1}).writeTo(dir.file("in.flac"));
    }

    /// The recipe `text`, read from the test's folder (its first line added).
    Recipe parsed(const std::string& text) const
    {
        const RecipeTextOutcome read = parseRecipeText("purmok-recipe 1\n" + text, dir.path());
        // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. The
        // message, which dereferences the refusal, is evaluated only when there is one.
        EXPECT_FALSE(read.refusal) << static_cast<int>(read.refusal->kind);
        return read.recipe;
    }

    // Without a variation the recipe is rendered as written. The fixture's importer is used, so a
    // refusal set on it reaches every later render of the same test.
    RenderOutcome render(const std::string& text, const Variation* variation = nullptr) const
    {
        return renderRecipe(parsed(text), builders, importer, variation);
    }

    // `dir` must stay declared before `source` and `mix`: members are initialised in this order,
    // and both paths are made from it.
    test::TempDir dir;
    std::string source = dir.file("source.wav");
    std::string mix = dir.file("hit.wav");
    ProcessingBuilders builders;
    FakeImporter importer;
};

TEST_F(RecipeRenderTest, EachStepMakesTheSoundItsCommandsMake)
{
    // Each recipe beside the same steps applied through the document's commands, the window's
    // way: the sounds must be the same to the byte, and the recipe the render recorded the one
    // the document recorded.
    const auto openSource = [this](Document& doc) { ASSERT_TRUE(doc.openFile(source)); };
    // Makes the document's side of one edit case. The ASSERT in openSource returns from that
    // lambda only, so after a failed open the remaining commands still run.
    const auto edit = [this, openSource](EditKind mode, int amplitude, std::uint32_t seed,
                                         const std::string& mixFile) {
        // Captures by copy because the returned function runs after this call has ended, when the
        // mode, amplitude, seed and mixing path passed in are gone.
        return [=, this](Document& doc) {
            openSource(doc);
            doc.selectSamples(100, 1500);
            doc.setCurve(curveOf({10, 90, 50, 70}));
            doc.setPeriod(0.0125f);
            doc.setEditMode(mode);
            doc.setVolume(amplitude);
            doc.setMixFileName(mixFile);
            doc.setRandSeed(seed);
            doc.Apply(PreviewKind::psEdit);
        };
    };
    // These values mirror the selection, curve and period set in `edit` above; change both
    // together. The trailing space lets each case append its own options.
    const std::string editLine = "edit --points 10,90,50,70 --period 0.0125 --select 100:1500 ";
    struct Case
    {
        const char* what;
        std::string text;
        std::function<void(Document&)> apply;
    };
    const Case cases[] = {
        {"new", "new --tenths 3\n",
         [](Document& doc) {
             doc.setLengthPosition(3);
             ASSERT_FALSE(doc.NewFile());
         }},
        {"length", "new --tenths 3\nlength --tenths 14\n",
         [](Document& doc) {
             doc.setLengthPosition(3);
             ASSERT_FALSE(doc.NewFile());
             doc.setLengthPosition(14);
             doc.Apply(PreviewKind::psLength);
         }},
        {"open", "open source.wav\n", openSource},
        {"waveform", "open source.wav\n" + editLine + "--mode waveform --amplitude 70\n",
         edit(EditKind::emWaveform, 70, 0, "")},
        {"volume", "open source.wav\n" + editLine + "--mode volume\n",
         edit(EditKind::emVolume, 100, 0, "")},
        {"pitch", "open source.wav\n" + editLine + "--mode pitch\n",
         edit(EditKind::emPitch, 100, 0, "")},
        {"noise", "open source.wav\n" + editLine + "--mode noise --seed 123456789\n",
         edit(EditKind::emNoise, 100, 123456789, "")},
        {"delete", "open source.wav\n" + editLine + "--mode delete\n",
         edit(EditKind::emDelete, 100, 0, "")},
        {"mixing", "open source.wav\n" + editLine + "--mode mixing --mix hit.wav\n",
         edit(EditKind::emMixing, 100, 0, mix)},
        {"convert", "open source.wav\nconvert --rate 44100 --bits 16\n",
         [openSource](Document& doc) {
             openSource(doc);
             doc.setFormatChoice(FormatChoice{kRate44k, true});
             doc.Apply(PreviewKind::psFormat);
         }},
        {"import", "import in.flac --rate 44100\n",
         [this](Document& doc) {
             // The recipe line names only the rate, yet 16 bits are expected here: the render has
             // to record the format the importer settled on, not just what was asked for.
             Recipe made;
             made.source = RecipeSource{.kind = RecipeSourceKind::Import,
                                        .path = dir.file("in.flac"),
                                        .rate = kRate44k,
                                        .bits = 16};
             doc.adoptSound(importer.importFile(made.source).sound, dir.file("in.wav"), false,
                            made);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so settings and generator state from one case cannot reach
        // the next.
        test::TestDocument reference;
        c.apply(reference.doc);
        const RenderOutcome rendered = render(c.text);
        ASSERT_FALSE(rendered.refusal) << static_cast<int>(rendered.refusal->kind);
        EXPECT_EQ(soundOf(rendered.sound), soundOf(reference.doc.CurrentWave()));
        // ASSERT, because the next line dereferences the document's recipe.
        ASSERT_TRUE(reference.doc.recipe());
        EXPECT_EQ(withoutLines(rendered.rendered), *reference.doc.recipe());
    }
}

TEST_F(RecipeRenderTest, AChainOfStepsMakesItsSoundAndEveryRenderTheSameBytes)
{
    // `new` is the source, so the six lines after it are steps 0 to 5, with the noise edits at 0
    // and 3. The selection 3000:500 runs backwards and the period 0.00001 is shorter than a sample
    // at 22050 Hz; both must render without a refusal.
    const std::string text = "new --tenths 4\n"
                             "edit --mode noise --points 0,99,50 --period 0.002 --select 1:2000\n"
                             "convert --rate 22050 --bits 16\n"
                             "edit --mode waveform --points 50,99 --period 0.00001 --amplitude 40\n"
                             "edit --mode noise --points 70,30 --period 0.01 --select 3000:500\n"
                             "length --tenths 6\n"
                             "edit --mode delete --points 50,50 --period 1 --select 10:20\n";
    const RenderOutcome first = render(text);
    ASSERT_FALSE(first.refusal) << static_cast<int>(first.refusal->kind);
    EXPECT_EQ(soundOf(render(text).sound), soundOf(first.sound));
    // Without --seed, each noise edit draws on from where the one before left the generator;
    // the render records where that was, and the recorded recipe makes the same sound.
    ASSERT_EQ(first.rendered.steps.size(), 6U);
    // The first noise edit has no earlier draws to go on from, so it must record 0 as its start.
    EXPECT_EQ(first.rendered.steps[0].seed, 0U);
    ASSERT_TRUE(first.rendered.steps[3].seed);
    EXPECT_NE(*first.rendered.steps[3].seed, 0U);
    // Goes through the text form and back, so the recorded seeds must survive being written and
    // parsed, not only stay in memory.
    const RenderOutcome again = renderRecipe(
        parseRecipeText(formatRecipeText(first.rendered, dir.path()), dir.path()).recipe, builders,
        importer);
    EXPECT_EQ(soundOf(again.sound), soundOf(first.sound));
}

TEST_F(RecipeRenderTest, AStepThatCannotBeAppliedIsRefusedWithItsLineAndFile)
{
    // A folder with a sound's name: it exists, so it has to be refused as not a regular file, not
    // as missing.
    std::filesystem::create_directory(dir.file("folder.wav"));
    // Well formed except for its tag, so the tag alone must cause the refusal.
    test::WavBuilder notWave = test::WavBuilder::pcm(11025, 1, {1, 2, 3});
    notWave.waveTag = "AVI ";
    notWave.writeTo(dir.file("video.wav"));
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2, 3, 4});
    stereo.nChannels = 2;
    stereo.writeTo(dir.file("stereo.wav"));
    const std::string mixLine = "edit --mode mixing --points 1,2 --period 1 --mix ";
    struct Case
    {
        const char* what;
        std::string text;
        RefusalKind kind;
        int line;
        std::string file; ///< in the test's folder; empty for none
    };
    // Comment lines count towards the line number: in the first case the added line is 1, the
    // comment 2 and `open` 3. Selections count samples from 1 and the source has 2000, so 0 and
    // 2001 are the nearest values outside.
    const Case cases[] = {
        {"missing source", "# the raw take\nopen missing.wav\n", RefusalKind::OpenFailed, 3,
         "missing.wav"},
        {"folder source", "open folder.wav\n", RefusalKind::NotRegularFile, 2, "folder.wav"},
        {"not a WAV file", "open video.wav\n", RefusalKind::NotWave, 2, "video.wav"},
        {"stereo", "open stereo.wav\n", RefusalKind::UnsupportedWave, 2, "stereo.wav"},
        {"missing mixing file", "open source.wav\nlength --tenths 3\n" + mixLine + "gone.wav\n",
         RefusalKind::OpenFailed, 4, "gone.wav"},
        {"mixing file refused", "open source.wav\n" + mixLine + "video.wav\n", RefusalKind::NotWave,
         3, "video.wav"},
        {"selection past the end",
         "open source.wav\nedit --mode volume --points 1,2 --period 1 --select 1:2001\n",
         RefusalKind::SelectionOutside, 3, ""},
        {"selection from 0",
         "open source.wav\nedit --mode volume --points 1,2 --period 1 --select 0:5\n",
         RefusalKind::SelectionOutside, 3, ""},
        {"missing import", "import nothing.ogg\n", RefusalKind::OpenFailed, 2, "nothing.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RenderOutcome rendered = render(c.text);
        ASSERT_TRUE(rendered.refusal);
        EXPECT_EQ(rendered.refusal->kind, c.kind);
        EXPECT_EQ(rendered.refusal->line, c.line);
        // The render reports the full path although the recipe names the file relative to its
        // folder. A refused selection names no file.
        EXPECT_EQ(rendered.file, c.file.empty() ? "" : dir.file(c.file));
        // Holds also when earlier steps worked, as in the missing mixing file case, where the
        // source is opened and its length changed first: no half-made sound is handed out.
        EXPECT_FALSE(rendered.sound.Data);
    }
    const RenderOutcome outside =
        render("open source.wav\nedit --mode volume --points 1,2 --period 1 --select 5:2001\n");
    ASSERT_TRUE(outside.refusal);
    // The detail repeats the selection as the recipe wrote it, and the count gives the length it
    // had to fit in.
    EXPECT_EQ(outside.refusal->detail, "5:2001");
    EXPECT_EQ(outside.refusal->count, 2000);
    // The importer's own refusal, with the source's line.
    importer.refusal = Refusal{RefusalKind::Unreadable, "unknown format", 0, 0, 0, 0};
    // The file must exist: a missing one is refused as OpenFailed, as the table shows, even though
    // the fake would accept any path.
    test::WavBuilder::pcm(11025, 1, {1}).writeTo(dir.file("odd.ogg"));
    const RenderOutcome imported = render("\nimport odd.ogg\n");
    ASSERT_TRUE(imported.refusal);
    EXPECT_EQ(imported.refusal->kind, RefusalKind::Unreadable);
    // The importer's refusal carries only zeros for its numbers, so the render fills in the line:
    // the added line is 1, the blank one 2, the import 3.
    EXPECT_EQ(imported.refusal->line, 3);
    EXPECT_EQ(imported.refusal->detail, "unknown format");
}

TEST_F(RecipeRenderTest, AnEditOfTheWholeSoundSelectsItWhateverItsLength)
{
    // With no --select the edit covers the sound as it stands at that step: 3307 samples after the
    // length change, not the 2000 that were opened.
    const RenderOutcome rendered = render("open source.wav\nlength --tenths 3\n"
                                          "edit --mode delete --points 50,50 --period 1\n");
    ASSERT_FALSE(rendered.refusal);
    EXPECT_EQ(rendered.sound.SampleCount, 1); // delete of everything leaves one sample
    ASSERT_EQ(rendered.rendered.steps.size(), 2U);
    EXPECT_EQ(rendered.rendered.steps[1].edit.SelStart, 1);
    EXPECT_EQ(rendered.rendered.steps[1].edit.SelEnd, 3307); // 0.3 s at 11025 Hz
}

// Adds to the files of the base fixture a recipe with two edits, which the variations below move.
class RecipeVariationTest : public RecipeRenderTest
{
protected:
    /// A waveform edit of the source and a volume edit with its own period.
    const std::string text = "open source.wav\n"
                             "edit --mode waveform --points 10,90,50,70,30 --period 0.01 "
                             "--amplitude 60\n"
                             "edit --mode volume --points 40,80 --period 0.004 --select 1:900\n";

    RenderOutcome variation(const VariationRanges& ranges, std::uint64_t seed, int number)
    {
        // `v` is handed over by pointer and lives only until this function returns; the outcome is
        // returned by value.
        const Variation v{ranges, seed, number};
        RenderOutcome out = render(text, &v);
        EXPECT_FALSE(out.refusal) << static_cast<int>(out.refusal->kind);
        return out;
    }

    // Period and volume are in hundredths of a percent, points in curve levels.
    const VariationRanges all{1000, 2000, 5}; // period=10%, volume=20%, points=5
};

TEST_F(RecipeVariationTest, TheSameSeedGivesTheSameSoundAndEachVariationItsOwn)
{
    // A set drops equal buffers, so a size of 8 proves that no two variations sound alike.
    std::set<SampleBuffer> sounds;
    for (int number = 1; number <= 8; ++number) {
        const RenderOutcome v = variation(all, 7, number);
        EXPECT_EQ(soundOf(variation(all, 7, number).sound), soundOf(v.sound));
        sounds.insert(*v.sound.Data);
    }
    EXPECT_EQ(sounds.size(), 8U);
    EXPECT_NE(*variation(all, 8, 1).sound.Data, *variation(all, 7, 1).sound.Data);
    // The recipe as varied makes the variation's sound on its own.
    const RenderOutcome v = variation(all, 7, 3);
    // Rendered without a variation: the moved values already stand in the recorded recipe, and
    // varying it again would move them twice.
    const RenderOutcome replayed = renderRecipe(v.rendered, builders, importer);
    EXPECT_EQ(soundOf(replayed.sound), soundOf(v.sound));
}

TEST_F(RecipeVariationTest, ValuesMoveWithinTheirRangesAndNoFurther)
{
    const Recipe original = parsed(text);
    // The bounds below would also pass if nothing ever moved; these flags require each kind of
    // value to change at least once over the 200 variations.
    bool periodMoved = false;
    bool amplitudeMoved = false;
    bool levelMoved = false;
    for (int number = 1; number <= 200; ++number) {
        SCOPED_TRACE(number);
        const Recipe varied = variation(all, 99, number).rendered;
        ASSERT_EQ(varied.steps.size(), 2U);
        for (std::size_t s = 0; s < 2; ++s) {
            const EditSettings& before = original.steps[s].edit;
            const EditSettings& after = varied.steps[s].edit;
            EXPECT_GE(after.Period, before.Period * 0.9f);
            EXPECT_LE(after.Period, before.Period * 1.1f);
            periodMoved |= after.Period != before.Period;
            // Amplitudes are whole numbers, so the bounds are widened to the next whole one and
            // capped at 100. For 60 that allows 48 to 72; for 100 it allows 80 to 100.
            EXPECT_GE(after.amplitude, std::floor(before.amplitude * 0.8));
            EXPECT_LE(after.amplitude, std::min(100.0, std::ceil(before.amplitude * 1.2)));
            amplitudeMoved |= after.amplitude != before.amplitude;
            // ASSERT, because the loop compares the two curves point by point up to this count.
            ASSERT_EQ(after.Curve.PointCount, before.Curve.PointCount);
            for (int i = 0; i < before.Curve.PointCount; ++i) {
                // Held as int so that a level that went down gives a negative difference instead
                // of wrapping.
                const int a = before.Curve.Points[static_cast<std::size_t>(i)];
                const int b = after.Curve.Points[static_cast<std::size_t>(i)];
                EXPECT_LE(std::abs(b - a), 5);
                EXPECT_LE(b, kMaxLevel);
                levelMoved |= a != b;
            }
            // What a variation does not move stays.
            EXPECT_EQ(after.SelStart, varied.steps[s].edit.SelStart);
            EXPECT_EQ(after.EditMode, before.EditMode);
        }
    }
    EXPECT_TRUE(periodMoved);
    EXPECT_TRUE(amplitudeMoved);
    EXPECT_TRUE(levelMoved);
}

TEST_F(RecipeVariationTest, ARangesValuesDependOnNeitherTheOtherRangesNorTheCount)
{
    // The ranges left at their defaults move nothing, which the amplitude check below relies on.
    VariationRanges periodOnly;
    periodOnly.period = 1000;
    for (int number = 1; number <= 5; ++number) {
        const Recipe alone = variation(periodOnly, 3, number).rendered;
        const Recipe together = variation(all, 3, number).rendered;
        // Same seed and number, so the periods must agree to the bit. Drawing all values from one
        // shared sequence would break this, since turning on volume or points would shift the
        // draws that follow.
        EXPECT_EQ(alone.steps[0].edit.Period, together.steps[0].edit.Period);
        EXPECT_EQ(alone.steps[1].edit.Period, together.steps[1].edit.Period);
        // Unmoved values stay exactly.
        EXPECT_EQ(alone.steps[0].edit.amplitude, 60);
    }
}

// The limits come into play with a period range: without one, the chain test above renders a
// period shorter than a sample.
TEST_F(RecipeVariationTest, APeriodRangeMustKeepEveryPeriodWithinItsLimits)
{
    VariationRanges ranges;
    ranges.period = 1000;
    // One sample at 11025 Hz is 0.0000907 s: 0.0001 s less 10% falls below it; 9.5 s more 10%
    // goes past 10 s. Whatever the draws, such a range is refused.
    struct Case
    {
        const char* period;
        RefusalKind kind;
    };
    for (const Case c :
         {Case{"0.0001", RefusalKind::BelowOneSample}, Case{"9.5", RefusalKind::PeriodTooLong}}) {
        SCOPED_TRACE(c.period);
        // One seed and one number are enough, because the refusal must come from the ends of the
        // range: 0.0001 × 0.9 = 0.00009 s and 9.5 × 1.1 = 10.45 s.
        const Variation v{ranges, 1, 1};
        const RenderOutcome out =
            render("open source.wav\n\nedit --mode volume --points 1,2 --period " +
                       std::string(c.period) + "\n",
                   &v);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->kind, c.kind);
        // The blank line counts: the added line is 1, `open` 2, the blank 3 and the edit 4.
        EXPECT_EQ(out.refusal->line, 4);
    }
    // 0.0001 s with 9% stays at or above one sample.
    ranges.period = 900;
    // The lowest period is now 0.0001 × 0.91 = 0.000091 s, just above the 0.0000907 s of one
    // sample.
    const Variation v{ranges, 1, 1};
    EXPECT_FALSE(
        render("open source.wav\nedit --mode volume --points 1,2 --period 0.0001\n", &v).refusal);
}

} // namespace
} // namespace purmok
