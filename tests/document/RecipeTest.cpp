// The recipe text: the text written for each kind of step, the round trip of every value (the
// period's float to the bit, paths that need quotes, paths relative to the recipe's folder), what
// a user may add by hand, and every kind of refused text with the line it names.
#include "document/Recipe.h"

#include "document/PeriodControl.h"
#include "tests/support/Recipes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace purmok {
namespace {

using test::withoutLines;

// Builds a curve from a plain list: {0, 50, 99} gives Points 0, 50 and 99 and a PointCount of 3.
// Levels and count are narrowed to a byte, and the index is not checked, so the list must fit
// Points.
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

// Makes an edit step with the fields that the edits here share. Seed, amplitude, wholeSound and
// the mix path keep their defaults, so a test that needs one sets it on the returned step. The
// curve is fixed because these tests vary the mode, period and markers instead.
RecipeStep editStep(EditKind mode, float period, std::int32_t selStart, std::int32_t selEnd)
{
    RecipeStep step;
    step.kind = RecipeStepKind::Edit;
    step.edit.EditMode = mode;
    step.edit.Curve = curveOf({0, 50, 99});
    step.edit.Period = period;
    step.edit.SelStart = selStart;
    step.edit.SelEnd = selEnd;
    return step;
}

/// A recipe of every kind of step, from an opened file in /sounds.
Recipe everyStep()
{
    Recipe r;
    r.source.kind = RecipeSourceKind::Open;
    r.source.path = "/sounds/raw/step.wav";
    RecipeStep length;
    length.kind = RecipeStepKind::Length;
    length.lengthPosition = 7;
    r.steps.push_back(length);
    RecipeStep noise = editStep(EditKind::emNoise, 0.0125f, 100, 4000);
    // Above 2147483647, the largest signed 32-bit value, so a writer or reader that went through a
    // signed int would not give it back.
    noise.seed = 4000000000U;
    r.steps.push_back(noise);
    // The period is also chosen for its text: it must come out as the plain digits 0.00001, not as
    // an exponent.
    RecipeStep wave = editStep(EditKind::emWaveform, 0.00001f, 4000, 100); // crossed markers
    wave.edit.amplitude = 70;
    r.steps.push_back(wave);
    // A third has no exact float, and the nearest one needs eight digits, 0.33333334, to be told
    // from its neighbours. The equal markers must be written as 1:1 and not dropped as an empty
    // selection.
    RecipeStep mix = editStep(EditKind::emMixing, 1.0f / 3, 1, 1);
    mix.edit.MixFileName = "/sounds/hit.wav";
    r.steps.push_back(mix);
    RecipeStep convert;
    convert.kind = RecipeStepKind::Convert;
    convert.format = FormatChoice{kRate44k, true};
    r.steps.push_back(convert);
    // The options must agree with each other for the text to be read back: a crossfade is refused
    // without a loop, a true peak without a loudness target, and a quality when the format is
    // flac. The rate of 48000 is fine here, though a convert step refuses it.
    RecipeExport exported{.format = "ogg", .rate = 48000};
    // The start lies after the end on purpose. The span is written as it stands, 4000:2, with no
    // swapping.
    exported.select = RecipeSampleSpan{4000, 2};
    exported.loop = RecipeSampleSpan{3, 3000};
    exported.crossfadeMs = 12.5;
    exported.normalize = -16;
    exported.truePeak = -1.5;
    exported.trim = -60;
    exported.fadeInMs = 5;
    exported.fadeOutMs = 0.25;
    // 0.35 has no exact double either, yet the text must show the short form and not a long run of
    // digits.
    exported.quality = 0.35;
    r.exportStep = exported;
    return r;
}

TEST(RecipeTest, WritesEachStepOnALineInTheCommandLinesWords)
{
    // The folder passed in is the one that the recipe would lie in, and paths are written from
    // there: /sounds/raw/step.wav seen from /sounds/recipes/ becomes ../raw/step.wav. The whole
    // text is compared, so a change in the order of options or in spacing fails here too.
    EXPECT_EQ(formatRecipeText(everyStep(), "/sounds/recipes/"),
              "purmok-recipe 1\n"
              "open ../raw/step.wav\n"
              "length --tenths 7\n"
              "edit --mode noise --points 0,50,99 --period 0.0125 --select 100:4000 "
              "--seed 4000000000\n"
              "edit --mode waveform --points 0,50,99 --period 0.00001 --select 4000:100 "
              "--amplitude 70\n"
              "edit --mode mixing --points 0,50,99 --period 0.33333334 --select 1:1 "
              "--mix ../hit.wav\n"
              "convert --rate 44100 --bits 16\n"
              "export --format ogg --rate 48000 --select 4000:2 --loop 3:3000 --crossfade 12.5 "
              "--normalize -16 --true-peak -1.5 --trim -60 --fade-in 5 --fade-out 0.25 "
              "--quality 0.35\n");
    Recipe made;
    made.source.kind = RecipeSourceKind::New;
    made.source.lengthPosition = 25;
    EXPECT_EQ(formatRecipeText(made, "/x/"), "purmok-recipe 1\nnew --tenths 25\n");
    // Assigning a whole new source clears what the New source had set, so no length in tenths can
    // leak into the import line.
    made.source = RecipeSource{
        .kind = RecipeSourceKind::Import, .path = "/x/in.flac", .rate = kRate22k, .bits = 8};
    EXPECT_EQ(formatRecipeText(made, "/x/"),
              "purmok-recipe 1\nimport in.flac --rate 22050 --bits 8\n");
    // A stretch and a channel; a start of frame 123 of 44100 Hz reads back as that frame.
    made.source.start = 123.0 / 44100;
    made.source.length = 2.5;
    made.source.channel = RecipeChannel::Loudest;
    // This export sets no rate, selection or levels, and an unset option must leave no trace in
    // the text.
    made.exportStep = RecipeExport{.format = "wav16"};
    // A loop over the whole sound is a flag of its own, written as the word whole in place of a
    // span.
    made.exportStep->loopWhole = true;
    EXPECT_EQ(formatRecipeText(made, "/x/"),
              "purmok-recipe 1\nimport in.flac --rate 22050 --bits 8 --start 0.0027891156462585033 "
              "--length 2.5 --channel loudest\nexport --format wav16 --loop whole\n");
}

TEST(RecipeTest, ReadsBackWhatItWroteFromAnyFolder)
{
    // Takes the steps and the export of everyStep but swaps the source, so the options that only
    // an import has make the round trip as well.
    Recipe imported = everyStep();
    imported.source = RecipeSource{.kind = RecipeSourceKind::Import,
                                   .path = "/sounds/raw/field.flac",
                                   .start = 1234567.0 / 48000,
                                   .length = 0.1,
                                   .channel = RecipeChannel::Right};
    // Both recipes are written and read with the same folder each time, since a relative path
    // means nothing without the folder it was written for.
    for (const Recipe& recipe : {everyStep(), imported}) {
        // The folders stand in different relations to the files: a sibling of the source's folder,
        // that very folder, the root, and a folder that shares only the root with them. Whatever
        // form the path takes in the text, reading must restore the full path.
        for (const std::string folder :
             {"/sounds/recipes/", "/sounds/raw/", "/", "/elsewhere/deep/"}) {
            SCOPED_TRACE(folder);
            const RecipeTextOutcome read =
                parseRecipeText(formatRecipeText(recipe, folder), folder);
            // The streamed part runs only when the assertion fails, so the refusal is read only
            // when there is one.
            ASSERT_FALSE(read.refusal) << static_cast<int>(read.refusal->kind);
            // A parsed recipe carries the line number of each step, which a recipe built in code
            // lacks, so the numbers are cleared before the two are compared.
            EXPECT_EQ(withoutLines(read.recipe), recipe);
        }
    }
}

TEST(RecipeTest, PathsThatLookLikeOtherWordsAreQuotedAndReadBack)
{
    // Each name holds something the text format could take for its own: blanks part words, a hash
    // starts a comment, leading dashes look like an option, and quotes and backslashes belong to
    // quoting. A raw line break would even end the step. The Japanese name checks that bytes
    // beyond ASCII survive next to a space.
    const char* names[] = {
        "two words.wav", "tab\there.wav",   "#hash.wav",       "--mode.wav",
        "-x.wav",        "quote\"d.wav",    "back\\slash.wav", "line\nbreak.wav",
        "\"leading.wav", "日本語 の音.wav", "a#b.wav",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Recipe recipe;
        recipe.source.kind = RecipeSourceKind::Open;
        recipe.source.path = std::string("/s/") + name;
        RecipeStep mix = editStep(EditKind::emMixing, 0.5f, 1, 2);
        // The same name is used as an option's value too, because a path after --mix must be
        // quoted just as the one after open.
        mix.edit.MixFileName = std::string("/s/") + name;
        recipe.steps.push_back(mix);
        const RecipeTextOutcome read = parseRecipeText(formatRecipeText(recipe, "/s/"), "/s/");
        ASSERT_FALSE(read.refusal)
            << static_cast<int>(read.refusal->kind) << " " << read.refusal->detail;
        EXPECT_EQ(withoutLines(read.recipe), recipe);
    }
}

// A path read as the file system reads it comes back the same once written: runs of slashes
// are one slash (the fuzzer's "import ///////////" read as "///////////" and came back as "/").
// Also a path that names the recipe's folder itself, which no relative path but "." names.
TEST(RecipeTest, RunsOfSlashesReadAsOneAndComeBackTheSame)
{
    for (const char* text :
         {"purmok-recipe 1\nimport ///////////\n", "purmok-recipe 1\nopen /s//a///b.wav\n",
          "purmok-recipe 1\nopen x//y.wav\n", "purmok-recipe 1\nimport //r\n",
          "purmok-recipe 1\nopen /r/\n"}) {
        SCOPED_TRACE(text);
        const RecipeTextOutcome read = parseRecipeText(text, "/r/");
        ASSERT_FALSE(read.refusal);
        // The slashes must already be merged on reading. If only the writer merged them, the
        // recipe would differ from its own copy after one round trip.
        EXPECT_EQ(read.recipe.source.path.find("//"), std::string::npos);
        // The second round goes through the writer, so it compares what was read from the user's
        // text with what is read from the program's own text for the same recipe.
        const RecipeTextOutcome again =
            parseRecipeText(formatRecipeText(read.recipe, "/r/"), "/r/");
        ASSERT_FALSE(again.refusal);
        EXPECT_EQ(withoutLines(again.recipe), withoutLines(read.recipe));
    }
}

TEST(RecipeTest, EveryPeriodReadsBackAsTheSameFloat)
{
    // Every bar position at every scale, the fit's one sample at each rate, and floats spread
    // over 1e-9 .. 10 s: written with one digit too few, some would come back one step away.
    std::vector<float> periods;
    for (const std::int32_t scale : {1, 10, 100, 1000, 10000}) {
        for (int position = kMinPeriodPosition; position <= kMaxPeriodPosition; ++position) {
            periods.push_back(periodAt(position, scale));
        }
    }
    // The division is done in long double and rounded to float once, at the end.
    for (const std::uint32_t rate : {kRate11k, kRate22k, kRate44k}) {
        periods.push_back(static_cast<float>(1.0L / rate));
        periods.push_back(static_cast<float>(1.0L / (1000.0L * rate))); // 1000 cycles, 1 sample
    }
    // The fixed seed gives the same engine output on each run, so a failure can be repeated.
    std::mt19937 gen(11);
    // The exponent is drawn evenly, not the period itself. An even draw over 0 to 10 s would put
    // about nine values in ten above 1 s and hardly test the short ones.
    std::uniform_real_distribution<double> exponent(-9, 1);
    // A hand-written period may be far longer or shorter than the window's: written with its
    // every digit, or in plain digits, it could not be read back.
    for (const float large :
         {1.2364254e18f, 9e18f, 123456789.0f, 1e17f, 3.888e-16f, static_cast<float>(0x1p-63L)}) {
        periods.push_back(large);
    }
    for (int i = 0; i < 20000; ++i) {
        periods.push_back(static_cast<float>(std::pow(10.0, exponent(gen))));
    }
    // Each period goes through a volume edit, a mode that needs no seed, mix file or amplitude, so
    // only the period's text can make a difference.
    for (const float period : periods) {
        Recipe recipe;
        recipe.source.kind = RecipeSourceKind::New;
        recipe.steps.push_back(editStep(EditKind::emVolume, period, 1, 2));
        const RecipeTextOutcome read = parseRecipeText(formatRecipeText(recipe, "/"), "/");
        ASSERT_FALSE(read.refusal) << period;
        // Comparing the bits demands the very same float, with no tolerance. An assertion that
        // ends the test is used so that one wrong digit rule does not report thousands of
        // failures.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read.recipe.steps[0].edit.Period),
                  std::bit_cast<std::uint32_t>(period))
            << formatRecipeText(recipe, "/");
    }
}

TEST(RecipeTest, TakesWhatAUserWritesByHand)
{
    // Comments, blank lines, CRLF, a byte order mark, "=" values, other period forms, defaults.
    const std::string text = "\xEF\xBB\xBF# footsteps\r\n\r\n  purmok-recipe 1  # v1\r\n"
                             "import \"../raw/foot step.ogg\"\r\n"
                             "#edit --mode delete\r\n"
                             "edit --mode=volume --points 99,0 --period 120ms\r\n"
                             "edit --period 8Hz --mode noise --points 10,20,30 # seed 0\r\n"
                             "export --format flac";
    // The folder takes part in the result: ../raw/ is resolved against /game/recipes/, which gives
    // /game/raw/.
    const RecipeTextOutcome read = parseRecipeText(text, "/game/recipes/");
    ASSERT_FALSE(read.refusal) << static_cast<int>(read.refusal->kind);
    const Recipe& r = read.recipe;
    EXPECT_EQ(r.source.kind, RecipeSourceKind::Import);
    EXPECT_EQ(r.source.path, "/game/raw/foot step.ogg");
    EXPECT_EQ(r.source.line, 4);
    // An option left out stays unset instead of taking a default here, so that writing the recipe
    // again does not add --rate or --bits.
    EXPECT_FALSE(r.source.rate);
    EXPECT_FALSE(r.source.bits);
    ASSERT_EQ(r.steps.size(), 2U);
    EXPECT_EQ(r.steps[0].edit.EditMode, EditKind::emVolume);
    // 120ms is read as 0.12 s, and must give the same float as the literal.
    EXPECT_EQ(r.steps[0].edit.Period, 0.12f);
    // No --select was written, which means the whole sound and not an empty selection.
    EXPECT_TRUE(r.steps[0].wholeSound);
    EXPECT_EQ(r.steps[0].edit.amplitude, 100);
    EXPECT_EQ(r.steps[0].line, 6);
    // A frequency is turned into its period: 8Hz is 1/8 s, or 0.125. This line also puts --period
    // before --mode, so the order of options must not matter.
    EXPECT_EQ(r.steps[1].edit.Period, 0.125f);
    EXPECT_EQ(r.steps[1].edit.Curve.PointCount, 3);
    // The words "seed 0" stand after a hash, so they are a comment and the seed stays unset, which
    // is not the same as a seed of 0.
    EXPECT_FALSE(r.steps[1].seed);
    EXPECT_EQ(r.steps[1].line, 7);
    ASSERT_TRUE(r.exportStep);
    EXPECT_EQ(r.exportStep->format, "flac");
    EXPECT_FALSE(r.exportStep->rate);
    // The text ends without a line break, and its last line must be read all the same.
    EXPECT_EQ(r.exportStep->line, 8);
    // Written out, it reads back the same: the edits of the whole sound stay so.
    const RecipeTextOutcome again =
        parseRecipeText(formatRecipeText(r, "/game/recipes/"), "/game/recipes/");
    ASSERT_FALSE(again.refusal);
    EXPECT_EQ(withoutLines(again.recipe), withoutLines(r));
}

TEST(RecipeTest, RefusesEachWrongTextNamingItsLine)
{
    using K = RefusalKind;
    // One refused text with all that the refusal must say. The member first comes last so that
    // most rows can leave it out.
    struct Case
    {
        const char* what;
        std::string text; ///< after the first line, which is "purmok-recipe 1" unless it is set
        K kind;
        int line;
        // The words as the user typed them: a step's or option's name, or for a bad value the
        // option and its value, as in "--tenths 101". Period refusals have kinds of their own and
        // give the value alone.
        std::string detail;
        std::string first = "purmok-recipe 1\n";
    };
    // Many rows sit one past a limit: 101 tenths, level 100, a rate of 7999, and seed 4294967296,
    // which is 2 to the power 32. In "option for value" the word after --mode starts with two
    // dashes, so it is not taken as the value and --mode counts as missing. A single dash is
    // taken: "--start -1" is a bad value. For an unknown escape the detail stops at the escape
    // itself. A new refusal in the parser needs a row here.
    const Case cases[] = {
        {"empty", "", K::NotRecipe, 1, "", ""},
        {"comments only", "# nothing\n\n", K::NotRecipe, 1, "", ""},
        {"a curve", "2\n0 1\n", K::NotRecipe, 1, "", "purmok-curve 1\n"},
        {"no version", "new\n", K::NotRecipe, 1, "", "purmok-recipe\n"},
        {"version 2", "new\n", K::RecipeNewerVersion, 1, "2", "purmok-recipe 2\n"},
        {"header and more", "new\n", K::UnknownOption, 1, "x", "purmok-recipe 1 x\n"},
        {"no step", "# nothing yet\n", K::NoSource, 0, ""},
        {"change first", "length --tenths 5\nnew\n", K::NoSource, 2, "length"},
        {"unknown step", "new\n\nedt --mode volume\n", K::UnknownStep, 4, "edt"},
        {"quoted step", "new\n\"edit\"\n", K::UnknownStep, 3, "edit"},
        {"second source", "new\nopen a.wav\n", K::MisplacedStep, 3, "open"},
        {"after export", "new\nexport --format flac\nlength --tenths 3\n", K::MisplacedStep, 4,
         "length"},
        {"two exports", "new\nexport --format flac\nexport --format ogg\n", K::MisplacedStep, 4,
         "export"},
        {"unknown option", "new --tenths 5 --fast\n", K::UnknownOption, 2, "--fast"},
        {"option of another step", "length --tenths 5 --mode volume\n", K::UnknownOption, 3,
         "--mode", "purmok-recipe 1\nnew\n"},
        {"stray word", "new 5\n", K::UnknownOption, 2, "5"},
        {"two files", "open a.wav b.wav\n", K::UnknownOption, 2, "b.wav"},
        {"no file", "open\n", K::MissingOption, 2, "FILE"},
        {"empty file", "open \"\"\n", K::MissingOption, 2, "FILE"},
        {"repeated option", "new --tenths 5 --tenths 6\n", K::RepeatedOption, 2, "--tenths"},
        {"no value", "new --tenths\n", K::MissingOption, 2, "--tenths"},
        {"option for value", "edit --mode --points 1,2 --period 1\n", K::MissingOption, 3, "--mode",
         "purmok-recipe 1\nnew\n"},
        {"length without tenths", "new\nlength\n", K::MissingOption, 3, "--tenths"},
        {"edit without period", "new\nedit --mode volume --points 1,2\n", K::MissingOption, 3,
         "--period"},
        {"convert without bits", "new\nconvert --rate 22050\n", K::MissingOption, 3, "--bits"},
        {"export without format", "new\nexport --rate 8000\n", K::MissingOption, 3, "--format"},
        {"tenths too many", "new --tenths 101\n", K::BadValue, 2, "--tenths 101"},
        {"tenths zero", "new\nlength --tenths 0\n", K::BadValue, 3, "--tenths 0"},
        {"tenths signed", "new\nlength --tenths +5\n", K::BadValue, 3, "--tenths +5"},
        {"unknown mode", "new\nedit --mode echo --points 1,2 --period 1\n", K::BadValue, 3,
         "--mode echo"},
        {"one level", "new\nedit --mode volume --points 50 --period 1\n", K::BadValue, 3,
         "--points 50"},
        {"level 100", "new\nedit --mode volume --points 50,100 --period 1\n", K::BadValue, 3,
         "--points 50,100"},
        {"trailing comma", "new\nedit --mode volume --points 50,60, --period 1\n", K::BadValue, 3,
         "--points 50,60,"},
        {"selection without colon", "new\nedit --mode volume --points 1,2 --period 1 --select 5\n",
         K::BadValue, 3, "--select 5"},
        {"negative selection", "new\nedit --mode volume --points 1,2 --period 1 --select -1:5\n",
         K::BadValue, 3, "--select -1:5"},
        {"amplitude 101", "new\nedit --mode waveform --points 1,2 --period 1 --amplitude 101\n",
         K::BadValue, 3, "--amplitude 101"},
        {"seed beyond 32 bits",
         "new\nedit --mode noise --points 1,2 --period 1 --seed 4294967296\n", K::BadValue, 3,
         "--seed 4294967296"},
        {"seed of another mode", "new\nedit --mode volume --points 1,2 --period 1 --seed 3\n",
         K::UnknownOption, 3, "--seed"},
        {"mix of another mode", "new\nedit --mode volume --points 1,2 --period 1 --mix a.wav\n",
         K::UnknownOption, 3, "--mix"},
        {"unknown rate", "new\nconvert --rate 48000 --bits 16\n", K::BadValue, 3, "--rate 48000"},
        {"unknown bits", "import a.wav --bits 24\n", K::BadValue, 2, "--bits 24"},
        {"unknown format", "new\nexport --format aiff\n", K::BadValue, 3, "--format aiff"},
        {"export rate too low", "new\nexport --format flac --rate 7999\n", K::BadValue, 3,
         "--rate 7999"},
        {"opus off its rate", "new\nexport --format opus --rate 44100\n", K::BadValue, 3,
         "--rate 44100"},
        {"loop in mp3", "new\nexport --format mp3 --loop whole\n", K::BadValue, 3, "--loop whole"},
        {"loop not a span", "new\nexport --format wav16 --loop 5\n", K::BadValue, 3, "--loop 5"},
        {"select from zero", "new\nexport --format wav16 --select 0:5\n", K::BadValue, 3,
         "--select 0:5"},
        {"crossfade without loop", "new\nexport --format wav16 --crossfade 5\n", K::MissingOption,
         3, "--loop"},
        {"ceiling without target", "new\nexport --format wav16 --true-peak -2\n", K::MissingOption,
         3, "--normalize"},
        {"quality of flac", "new\nexport --format flac --quality 0.5\n", K::UnknownOption, 3,
         "--quality"},
        {"loudness above 0", "new\nexport --format wav16 --normalize 1\n", K::BadValue, 3,
         "--normalize 1"},
        {"fade not a number", "new\nexport --format wav16 --fade-in inf\n", K::BadValue, 3,
         "--fade-in inf"},
        {"length beyond a sound", "import a.flac --length 10.5\n", K::BadValue, 2, "--length 10.5"},
        {"start below 0", "import a.flac --start -1\n", K::BadValue, 2, "--start -1"},
        {"start with text after", "import a.flac --start 1s\n", K::BadValue, 2, "--start 1s"},
        {"unknown channel", "import a.flac --channel centre\n", K::BadValue, 2, "--channel centre"},
        {"channel of open", "open a.wav --channel left\n", K::UnknownOption, 2, "--channel"},
        {"period zero", "new\nedit --mode volume --points 1,2 --period 0\n", K::PeriodNotPositive,
         3, "0"},
        {"period words", "new\nedit --mode volume --points 1,2 --period soon\n", K::PeriodMalformed,
         3, "soon"},
        {"period too fine", "new\nedit --mode volume --points 1,2 --period 1e-30\n",
         K::PeriodOutOfRange, 3, "1e-30"},
        {"quote without end", "open \"a b.wav\n", K::BadQuote, 2, "\"a b.wav"},
        {"quote then more", "open \"a\"b.wav\n", K::BadQuote, 2, "\"a\"b.wav"},
        {"unknown escape", "open \"a\\qb.wav\"\n", K::BadQuote, 2, "\"a\\q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecipeTextOutcome read = parseRecipeText(c.first + c.text, "/r/");
        // Must end the test on failure, because the lines below read the refusal. The rows after a
        // failing one are then not run.
        ASSERT_TRUE(read.refusal);
        EXPECT_EQ(read.refusal->kind, c.kind);
        EXPECT_EQ(read.refusal->line, c.line);
        EXPECT_EQ(read.refusal->detail, c.detail);
    }
}

TEST(RecipeTest, ATextLongerThanARecipeCanBeIsRefusedWhole)
{
    std::string text = "purmok-recipe 1\nnew\n";
    // The padding forms one long comment line after the new step, so the text stays valid and its
    // length is the only thing under test. At exactly the limit it must still be read.
    text.resize(kMaxRecipeTextBytes, '#');
    EXPECT_FALSE(parseRecipeText(text, "").refusal);
    // One byte more, again inside the comment, is enough to be refused.
    text += '#';
    const RecipeTextOutcome read = parseRecipeText(text, "");
    ASSERT_TRUE(read.refusal);
    EXPECT_EQ(read.refusal->kind, RefusalKind::RecipeTooLong);
    // The refusal carries the limit itself, so a message can name it without knowing the constant.
    EXPECT_EQ(read.refusal->limit, static_cast<std::int64_t>(kMaxRecipeTextBytes));
}

TEST(RecipeTest, AFileIsWrittenWholeWithPathsFromItsFolderAndReadBack)
{
    test::TempDir dir;
    Recipe recipe;
    recipe.source.kind = RecipeSourceKind::Open;
    // No such sound is ever created. Writing and reading a recipe handle the path only as text.
    recipe.source.path = dir.file("raw.wav");
    recipe.steps.push_back(editStep(EditKind::emPitch, 0.25f, 1, 10));
    const std::string path = dir.file("step.precipe");
    // No folder is passed here, unlike with the text functions: it is taken from the path of the
    // recipe file.
    writeRecipeFile(path, recipe);
    std::ifstream in(path);
    std::string first;
    std::string second;
    std::getline(in, first);
    std::getline(in, second);
    // The first line is the header, so the source stands on the second. The sound lies beside the
    // recipe, so its name alone is written, and the temporary folder's own path stays out of the
    // file.
    EXPECT_EQ(second, "open raw.wav");
    const RecipeFileOutcome read = readRecipeFile(path);
    ASSERT_FALSE(read.refusal);
    EXPECT_EQ(withoutLines(read.recipe), recipe);
    // The recipe must be the only thing left in the folder, so a helper file used while writing
    // may not stay behind.
    EXPECT_EQ(test::namesIn(dir.path()), (std::set<std::string>{"step.precipe"}));
}

TEST(RecipeTest, AFileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    test::TempDir dir;
    const RecipeFileOutcome missing = readRecipeFile(dir.file("none.precipe"));
    ASSERT_TRUE(missing.refusal);
    EXPECT_EQ(missing.refusal->kind, RefusalKind::OpenFailed);
    // The detail is the system's own text for the error, so the reader must keep errno from the
    // failed open and not let a later call change it.
    EXPECT_EQ(missing.refusal->detail, std::strerror(ENOENT));
    // On Linux a folder can be opened for reading, so a successful open is not enough and the kind
    // of file has to be checked as well.
    const RecipeFileOutcome folder = readRecipeFile(dir.path());
    ASSERT_TRUE(folder.refusal);
    EXPECT_EQ(folder.refusal->kind, RefusalKind::NotRegularFile);
    EXPECT_EQ(folder.refusal->detail, "folder");
    // A pipe nobody writes to would block a plain open for ever.
    const std::string pipe = dir.file("pipe");
    // The mode lets the test's own user open the pipe, so a refusal comes from what it is and not
    // from missing rights. If the pipe could not be made, the read below would only meet a missing
    // file, so the test ends here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const RecipeFileOutcome fifo = readRecipeFile(pipe);
    ASSERT_TRUE(fifo.refusal);
    // Reaching this line at all is half of the test: a reader that waited for a writer would hang
    // in the call above instead of failing.
    EXPECT_EQ(fifo.refusal->kind, RefusalKind::NotRegularFile);
    EXPECT_EQ(fifo.refusal->detail, "pipe");
}

} // namespace
} // namespace purmok
