// purmok-cli render as a black box: a recipe's steps give what the same commands give one file at
// a time, refused recipes write nothing and name their line, many recipes on many workers, the
// standard streams, the export step, and seeded variations.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace purmok {
namespace {

using test::linesOf;
using test::namesIn;
using test::shellQuoted;
using test::slurp;

class RenderCommandTest : public testing::Test
{
protected:
    RenderCommandTest()
    {
        // Tests below rely on the count of 3000: a selection of 1:3001 must fall just outside the
        // sound.
        std::vector<std::uint8_t> ramp(3000);
        for (std::size_t i = 0; i < ramp.size(); ++i) {
            // The cast wraps modulo 256, so sample 37 is 259 − 256 = 3. As 7 is odd, 256 samples
            // in a row all differ, and a shifted or misplaced stretch shows up in a comparison.
            ramp[i] = static_cast<std::uint8_t>(i * 7);
        }
        std::filesystem::create_directories(dir.file("raw"));
        test::WavBuilder::pcm(11025, 1, ramp).writeTo(dir.file("raw/take.wav"));
        std::filesystem::create_directories(dir.file("recipes"));
    }

    /// Writes the recipe `name` in the recipes folder: the first line, then `steps`.
    std::string recipe(const std::string& name, const std::string& steps) const
    {
        const std::string path = dir.file("recipes/" + name);
        // Opening the stream truncates, so writing the same name again replaces the earlier
        // recipe. The temporary stream closes at the end of the statement, before a command can
        // read the file.
        std::ofstream(path) << "purmok-recipe 1\n" << steps;
        return path;
    }

    // `args` reaches the shell as it stands: paths need q() or shellQuoted(), and a redirection
    // such as "< file" works. The command runs in the test's own working folder, not in `dir`.
    test::CliRun run(const std::string& args) const
    {
        return test::runCliCaptured(args, dir.path());
    }

    // Gives a path in the temporary folder, quoted for the shell; the file need not exist. For
    // slurp() and the filesystem calls use dir.file(), since the quotes would become part of the
    // name.
    std::string q(const std::string& name) const { return shellQuoted(dir.file(name)); }

    test::TempDir dir;
};

/// Each step of a recipe, as the command that makes the same change of a file.
struct Step
{
    const char* line;    ///< in the recipe
    // May hold the placeholder RAW, which the test replaces with the quoted path of the source. A
    // command takes paths from the working folder, so the recipe's ../raw/take.wav would not do
    // here.
    const char* command; ///< the purmok-cli command
};
// The order matters, since the steps build on each other. Four tenths at 11025 Hz make 4410
// samples out of 3000, which the selection at 4000 needs, and 1:9000 fits only after the
// conversion to 44100 Hz. The first noise step also shows that a command without --seed equals a
// recipe with seed 0.
const Step kSteps[] = {
    {"length --tenths 4", "length --tenths 4"},
    {"edit --mode noise --points 10,90,30 --period 0.05 --select 100:2900 --seed 0",
     "edit --mode noise --points 10,90,30 --period 0.05 --select 100:2900"},
    {"edit --mode waveform --points 50,99,0 --period 0.0001 --select 4000:20 --amplitude 35",
     "edit --mode waveform --points 50,99,0 --period 0.0001 --select 4000:20 --amplitude 35"},
    {"convert --rate 44100 --bits 16", "convert --rate 44100 --bits 16"},
    {"edit --mode noise --points 99,0 --period 120ms --seed 77",
     "edit --mode noise --points 99,0 --period 120ms --seed 77"},
    {"edit --mode mixing --points 70,30 --period 0.01 --mix ../raw/take.wav",
     "edit --mode mixing --points 70,30 --period 0.01 --mix RAW"},
    {"edit --mode pitch --points 0,99 --period 0.3 --select 1:9000",
     "edit --mode pitch --points 0,99 --period 0.3 --select 1:9000"},
};

TEST_F(RenderCommandTest, ARecipeGivesWhatItsStepsGiveAsCommands)
{
    std::string steps = "open ../raw/take.wav\n";
    std::string file = dir.file("raw/take.wav");
    // Round i applies only command i to the file of the round before, while the recipe starts
    // again from the source with steps 0 to i. The first round that differs therefore names the
    // step at fault.
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        SCOPED_TRACE(kSteps[i].line);
        std::string command = kSteps[i].command;
        if (const std::size_t raw = command.find("RAW"); raw != std::string::npos) {
            command.replace(raw, 3, shellQuoted(dir.file("raw/take.wav")));
        }
        const std::string next = dir.file("step" + std::to_string(i) + ".wav");
        ASSERT_EQ(run(command + " " + shellQuoted(file) + " " + shellQuoted(next)).status, 0);
        file = next;
        steps += std::string(kSteps[i].line) + "\n";
        const test::CliRun rendered =
            run("render " + shellQuoted(recipe("r.precipe", steps)) + " " + q("out.wav"));
        ASSERT_EQ(rendered.status, 0) << rendered.err;
        EXPECT_EQ(rendered.err, "");
        // Compared with == inside ASSERT_TRUE, so a failure does not print two whole WAV files.
        ASSERT_TRUE(slurp(dir.file("out.wav")) == slurp(file));
    }
    // Every render the same bytes.
    ASSERT_EQ(run("render " + q("recipes/r.precipe") + " " + q("again.wav")).status, 0);
    EXPECT_TRUE(slurp(dir.file("again.wav")) == slurp(dir.file("out.wav")));
}

TEST_F(RenderCommandTest, ARefusedRecipeNamesItsLineAndWritesNothing)
{
    // Written once, ahead of the loop: no case may touch it, so one that did would show up in the
    // later ones as well.
    std::ofstream(dir.file("kept.wav")) << "the old file";
    struct Case
    {
        const char* what;
        std::string steps;
        std::string reason; ///< after "RECIPE: "
    };
    const Case cases[] = {
        {"unknown step", "new\n\nedt --mode volume\n",
         "line 4: unknown step 'edt' (new, open, import, length, edit, convert, export)"},
        {"bad option", "new --tenths 5 --fast\n", "line 2: '--fast' is not an option of this step"},
        {"bad value", "new\nlength --tenths 500\n",
         "line 3: --tenths must be a whole number from 1 to 100, not '500'"},
        {"missing file", "open ../raw/gone.wav\n",
         "line 2: " + dir.file("raw/gone.wav") + ": can't be read (No such file or directory)"},
        {"a step the sound refuses",
         "open ../raw/take.wav\nedit --mode volume --points 1,2 --period 1 --select 1:3001\n",
         "line 3: --select 1:3001 lies outside the sound, which has 3000 samples"},
        {"missing mixing file",
         "new\nedit --mode mixing --points 1,2 --period 1 --mix \"no such.wav\"\n",
         "line 3: " + dir.file("recipes/no such.wav") +
             ": can't be read (No such file or "
             "directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = recipe("bad.precipe", c.steps);
        const test::CliRun rendered = run("render " + shellQuoted(path) + " " + q("kept.wav"));
        EXPECT_EQ(rendered.status, 2);
        // The whole of the error output is compared, so a second message or a missing line break
        // fails too.
        EXPECT_EQ(rendered.err, path + ": " + c.reason + "\n");
        EXPECT_EQ(slurp(dir.file("kept.wav")), "the old file");
        // The same recipe again with an output that does not exist yet: a refusal must not create
        // it either.
        ASSERT_EQ(run("render " + shellQuoted(path) + " " + q("new.wav")).status, 2);
        EXPECT_FALSE(std::filesystem::exists(dir.file("new.wav")));
    }
    // A recipe that can't be opened has no line to name, so the message gives only its path and
    // the reason.
    const test::CliRun missing = run("render " + q("recipes/none.precipe") + " " + q("x.wav"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              dir.file("recipes/none.precipe") + ": can't be read (No such file or directory)\n");
}

TEST_F(RenderCommandTest, WrongArgumentsAreUsageErrors)
{
    const std::string r = shellQuoted(recipe("r.precipe", "new\n"));
    // The recipe itself is valid, so a status of 1 can come only from the arguments. The last
    // entry is spelled out as a std::string because the list needs one element type and the others
    // are strings through `+`.
    for (const std::string& args : {
             "render " + r,                                        // no OUT
             "render " + r + " --variations 3",                    // nothing to vary
             "render " + r + " --variations 3 --vary period=100%", // could reach 0
             "render " + r + " --variations 3 --vary period=0%",   // moves nothing
             "render " + r + " --variations 3 --vary volume=101%", // beyond the bar
             "render " + r + " --variations 3 --vary points=0",    // moves nothing
             "render " + r + " --variations 3 --vary points=5,points=6",
             "render " + r + " --variations 3 --vary tempo=5%",
             "render " + r + " --variations 3 --vary period=1.234%", // more than two decimals
             "render " + r + " --variations 1000 --vary points=5",
             "render " + r + " --seed 4 " + q("out.wav"), // a seed without variations
             "render " + r + " - --variations 2 --vary points=5",
             std::string("render - --variations 2 --vary points=5"),
         }) {
        SCOPED_TRACE(args);
        EXPECT_EQ(run(args).status, 1);
    }
    EXPECT_TRUE(namesIn(dir.path()).count("out.wav") == 0);
}

TEST_F(RenderCommandTest, ManyRecipesOnManyWorkersGiveWhatSingleRunsGive)
{
    std::vector<std::string> recipes;
    std::vector<std::string> single;
    // Both the noise points and the length depend on n: r0 has 20 and one tenth, r5 has 25 and six
    // tenths. Outputs swapped between workers would not match.
    for (int n = 0; n < 6; ++n) {
        recipes.push_back(recipe("r" + std::to_string(n) + ".precipe",
                                 "open ../raw/take.wav\nedit --mode noise --points 10," +
                                     std::to_string(20 + n) + " --period 0.01\nlength --tenths " +
                                     std::to_string(n + 1) + "\n"));
        // one.wav is reused in each round, so its bytes are read before the next render replaces
        // them.
        ASSERT_EQ(run("render " + shellQuoted(recipes.back()) + " " + q("one.wav")).status, 0);
        single.push_back(slurp(dir.file("one.wav")));
    }
    // Given last in the batch, this recipe must not keep the other six from being written.
    const std::string bad = recipe("bad.precipe", "new\nlength\n");
    std::string args;
    for (const std::string& r : recipes) {
        args += " " + shellQuoted(r);
    }
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        // A folder for each job count, out1 and out4, so that files of the first run can't stand
        // in for missing ones of the second.
        const std::string outDir = dir.file(std::string("out") + jobs);
        const test::CliRun batch = run("render -j " + std::string(jobs) + " --out-dir " +
                                       shellQuoted(outDir) + args + " " + shellQuoted(bad));
        // One refused recipe decides the status of the whole batch, though six outputs were
        // written.
        EXPECT_EQ(batch.status, 2);
        EXPECT_EQ(linesOf(batch.err),
                  std::vector<std::string>{bad + ": line 3: the step needs --tenths N"});
        EXPECT_EQ(namesIn(outDir).size(), recipes.size());
        for (int n = 0; n < 6; ++n) {
            EXPECT_TRUE(slurp(outDir + "/r" + std::to_string(n) + ".wav") ==
                        single[static_cast<std::size_t>(n)]);
        }
    }
    const test::CliRun dry = run("render --dry-run --out-dir " + q("dry") + " " +
                                 shellQuoted(recipes[0]) + " " + shellQuoted(bad));
    // The dry run lists bad.wav as well: the list holds the output of a recipe that a real run
    // refuses.
    EXPECT_EQ(dry.out, dir.file("dry") + "/r0.wav\n" + dir.file("dry") + "/bad.wav\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("dry")));
}

TEST_F(RenderCommandTest, StandardStreamsCarryTheRecipeAndTheSound)
{
    const std::string r = recipe("s.precipe", "new --tenths 3\nlength --tenths 5\n");
    ASSERT_EQ(run("render " + shellQuoted(r) + " " + q("file.wav")).status, 0);
    // The redirection is part of `args`, and the shell takes it off before purmok-cli sees its
    // arguments.
    const test::CliRun piped = run("render - - < " + shellQuoted(r));
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out == slurp(dir.file("file.wav")));
    // A recipe from standard input takes its paths from the current folder.
    std::ofstream(dir.file("rel.precipe")) << "purmok-recipe 1\nopen raw/take.wav\n";
    // raw/take.wav does not exist in the test's working folder, so the open step is refused. The
    // same recipe works below once the shell has changed into the temporary folder.
    const test::CliRun relative =
        run("render - " + q("rel.wav") + " < " + q("rel.precipe") + " --quiet");
    EXPECT_EQ(relative.status, 2) << "the test runs outside the temporary folder";
    const std::string inDir = "cd " + shellQuoted(dir.path()) + " && " + shellQuoted(PURMOK_CLI);
    // std::system gives 0 only if both the cd and the render succeed, as && joins them.
    EXPECT_EQ(std::system((inDir + " render - rel.wav < rel.precipe").c_str()), 0);
    ASSERT_EQ(run("render " + shellQuoted(recipe("rel.precipe", "open ../raw/take.wav\n")) + " " +
                  q("byFile.wav"))
                  .status,
              0);
    EXPECT_TRUE(slurp(dir.file("rel.wav")) == slurp(dir.file("byFile.wav")));
}

TEST_F(RenderCommandTest, ImportAndExportStepsAreTheCommandsOwn)
{
    // The FLAC source is made by purmok-cli itself, so the test needs no sound file from outside.
    ASSERT_EQ(
        run("export --format flac --rate 48000 " + q("raw/take.wav") + " " + q("raw/take.flac"))
            .status,
        0);
    const std::string imported = recipe("i.precipe", "import ../raw/take.flac --rate 22050\n");
    ASSERT_EQ(run("render " + shellQuoted(imported) + " " + q("i.wav")).status, 0);
    ASSERT_EQ(run("import --rate 22050 " + q("raw/take.flac") + " " + q("cli.wav")).status, 0);
    EXPECT_TRUE(slurp(dir.file("i.wav")) == slurp(dir.file("cli.wav")));

    const std::string r =
        recipe("e.precipe", "open ../raw/take.wav\nexport --format flac --rate 48000\n");
    ASSERT_EQ(run("render " + shellQuoted(r) + " " + q("e.flac")).status, 0);
    EXPECT_EQ(slurp(dir.file("e.flac")).substr(0, 4), "fLaC");
    ASSERT_EQ(run("render --out-dir " + q("out") + " " + shellQuoted(r)).status, 0);
    // With --out-dir the ending follows the recipe's export step: e.precipe becomes e.flac, where
    // recipes without an export step give .wav.
    EXPECT_EQ(namesIn(dir.file("out")), (std::set<std::string>{"e.flac"}));
    EXPECT_EQ(
        run("export --format flac --rate 48000 " + q("raw/take.wav") + " " + q("x.flac")).status,
        0);
    EXPECT_TRUE(slurp(dir.file("out/e.flac")) == slurp(dir.file("x.flac")));
}

// A stretch and a channel of the import, and the export's options for games, as the commands
// take them.
TEST_F(RenderCommandTest, ImportAndExportOptionsAreTheCommandsOwn)
{
    ASSERT_EQ(run("export --format flac " + q("raw/take.wav") + " " + q("raw/take.flac")).status,
              0);
    // The source lasts 3000 ÷ 11025, about 0.27 s, so the stretches asked for lie inside it.
    const char* imports[] = {"--start 0.05 --length 0.1", "--length 0.2 --channel right",
                             "--start 0.1 --channel loudest --bits 8"};
    for (const char* options : imports) {
        SCOPED_TRACE(options);
        const std::string r =
            recipe("i.precipe", std::string("import ../raw/take.flac ") + options + "\n");
        ASSERT_EQ(run("render " + shellQuoted(r) + " " + q("i.wav")).status, 0);
        ASSERT_EQ(
            run(std::string("import ") + options + " " + q("raw/take.flac") + " " + q("cli.wav"))
                .status,
            0);
        EXPECT_TRUE(slurp(dir.file("i.wav")) == slurp(dir.file("cli.wav")));
    }
    const char* exports[] = {
        "--format wav16 --select 100:2500 --loop 200:2000 --crossfade 5 --trim -50 --fade-in 3 "
        "--fade-out 4.5",
        "--format flac24 --rate 44100 --loop whole --normalize -20 --true-peak -2",
        "--format ogg --quality 0.3 --loop 2000:10",
        "--format opus --fade-out 20",
    };
    for (const char* options : exports) {
        SCOPED_TRACE(options);
        const std::string r =
            recipe("e.precipe", std::string("open ../raw/take.wav\nexport ") + options + "\n");
        // The name e.out tells nothing about the format, which leaves the --format option to
        // decide it.
        const test::CliRun rendered = run("render " + shellQuoted(r) + " " + q("e.out"));
        ASSERT_EQ(rendered.status, 0) << rendered.err;
        const test::CliRun exported =
            run(std::string("export ") + options + " " + q("raw/take.wav") + " " + q("x.out"));
        ASSERT_EQ(exported.status, 0) << exported.err;
        // An Ogg stream's serial number is drawn anew for each file: Ogg files are compared
        // by the sound they hold.
        if (std::string(options).find("--format ogg") == 0 ||
            std::string(options).find("--format opus") == 0) {
            // Both files are decoded with the same import at the same rate, so equal sounds give
            // equal WAV files.
            for (const char* name : {"e", "x"}) {
                ASSERT_EQ(run(std::string("import --rate 44100 ") + q(std::string(name) + ".out") +
                              " " + q(std::string(name) + ".wav"))
                              .status,
                          0);
            }
            EXPECT_TRUE(slurp(dir.file("e.wav")) == slurp(dir.file("x.wav")));
        } else {
            EXPECT_TRUE(slurp(dir.file("e.out")) == slurp(dir.file("x.out")));
        }
        // The level reached is told as export tells it.
        EXPECT_EQ(rendered.out.empty(), exported.out.empty());
    }
    // A stretch or loop the rendered sound does not hold is the step's refusal.
    std::ofstream(dir.file("kept.wav")) << "the old file";
    // One tenth leaves 1102 samples, so the loop 1:2000 no longer fits, though it would fit the
    // 3000 of the source. The export step must therefore check against the sound as the steps
    // before it left it.
    const std::string outside =
        recipe("o.precipe", "open ../raw/take.wav\nlength --tenths 1\nexport --format wav16 "
                            "--loop 1:2000\n");
    const test::CliRun refused = run("render " + shellQuoted(outside) + " " + q("kept.wav"));
    EXPECT_EQ(refused.status, 2);
    // rfind with position 0 tests for a prefix: the recipe, the line and the option are fixed, the
    // rest of the message is left open.
    EXPECT_EQ(refused.err.rfind(outside + ": line 4: --loop", 0), 0U) << refused.err;
    EXPECT_EQ(slurp(dir.file("kept.wav")), "the old file");
}

TEST_F(RenderCommandTest, VariationsAreNumberedDistinctAndTheSameForTheSameSeed)
{
    const std::string r = recipe("hit.precipe", "open ../raw/take.wav\n"
                                                "edit --mode waveform --points 20,80,50 --period "
                                                "0.004 --amplitude 80\n");
    // Holds no --seed, so the first run shows the default and the later ones can add their own.
    const std::string vary = " --variations 12 --vary period=10%,volume=20%,points=5";
    const std::string inDir = "cd " + shellQuoted(dir.path()) + " && " + shellQuoted(PURMOK_CLI);
    // Without OUT, in the current folder under the recipe's name.
    ASSERT_EQ(std::system((inDir + " render recipes/hit.precipe" + vary + " 2>/dev/null").c_str()),
              0);
    std::set<std::string> names;
    std::set<std::string> sounds;
    std::vector<std::string> first;
    for (int n = 1; n <= 12; ++n) {
        const std::string name =
            std::string("hit-") + (n < 10 ? "0" : "") + std::to_string(n) + ".wav";
        names.insert(name);
        // Variation n is kept at first[n - 1], to be compared with the runs below.
        first.push_back(slurp(dir.file(name)));
        sounds.insert(first.back());
    }
    // A set drops equal contents, so a size of 12 means that no two variations are the same.
    EXPECT_EQ(sounds.size(), 12U);
    // Named after OUT; the same default seed gives the same files, another seed others.
    std::filesystem::create_directories(dir.file("v"));
    std::filesystem::create_directories(dir.file("w"));
    ASSERT_EQ(run("render " + shellQuoted(r) + " " + q("v/take.wav") + vary + " --seed 1").status,
              0);
    // The first run gave no seed, so equality with --seed 1 also pins the default seed to 1.
    EXPECT_TRUE(slurp(dir.file("v/take-01.wav")) == first[0]);
    EXPECT_TRUE(slurp(dir.file("v/take-12.wav")) == first[11]);
    ASSERT_EQ(run("render " + shellQuoted(r) + " " + q("w/take.wav") + vary + " --seed 2").status,
              0);
    EXPECT_TRUE(slurp(dir.file("w/take-01.wav")) != first[0]);
    // Fewer variations are the first of more, and the folder's names are as wide as the count.
    ASSERT_EQ(run("render --out-dir " + q("d") +
                  " --variations 100 --vary period=10%,volume=20%,"
                  "points=5 " +
                  shellQuoted(r))
                  .status,
              0);
    EXPECT_EQ(namesIn(dir.file("d")).size(), 100U);
    // The first of 100 equals the first of 12, so a variation must not depend on the count. Only
    // the name changes, from two digits to three.
    EXPECT_TRUE(slurp(dir.file("d/hit-001.wav")) == first[0]);
    // A range that takes a period out of its limits refuses the recipe once, whatever the count.
    const std::string fine =
        recipe("fine.precipe", "new\nedit --mode volume --points 1,2 --period 0.00001\n");
    // One percent below 0.00001 is 0.0000099. The five variations share the fault, so a message
    // for each would give five lines where one is wanted.
    const test::CliRun refused =
        run("render " + shellQuoted(fine) + " " + q("f.wav") + " --variations 5 --vary period=1%");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(linesOf(refused.err).size(), 1U) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("f-01.wav")));
}

} // namespace
} // namespace purmok
