// purmok-cli with many inputs: outputs named after their inputs in --out-dir, the same bytes as
// single runs for any number of workers, refusals reported whole and the worst status returned.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace purmok {
namespace {

using test::linesOf;
using test::namesIn;
using test::shellQuoted;
using test::slurp;

/// A command that writes one output per input, and the output name of "sN.wav".
struct Writer
{
    // Label for the trace only. It tells the two overview rows apart, whose args are the same.
    const char* name;
    std::string args;
    // Takes the input number and gives the file name the batch must derive from it. The extension
    // also serves the single run, whose output path is built from it.
    std::string (*outName)(int n);
    std::string batchArgs = ""; ///< added for --out-dir
};

// Names the inputs too: the fixture's files and the outputs of the WAV-writing commands share this
// pattern, so s3.wav goes in and s3.wav comes out in another folder.
std::string wavName(int n)
{
    return "s" + std::to_string(n) + ".wav";
}
std::string pngName(int n)
{
    return "s" + std::to_string(n) + ".png";
}
// A single overview run is told to write PGM by the extension of its output path. A batch has no
// such path, so its row adds --pgm. The dry-run test expects these names as well.
std::string pgmName(int n)
{
    return "s" + std::to_string(n) + ".pgm";
}
std::string flacName(int n)
{
    return "s" + std::to_string(n) + ".flac";
}

// Each row is run singly and then with every worker count, so a new row costs five single runs and
// four batches.
const Writer kWriters[] = {
    // The noise edit draws from the noise generator: equal outputs mean it starts afresh per file.
    {"edit noise", "edit --mode noise --points 10,90,30 --period 0.05", wavName},
    {"edit volume", "edit --mode volume --points 20,80 --period 0.1", wavName},
    {"length", "length --tenths 3", wavName},
    {"convert", "convert --rate 22050 --bits 16", wavName},
    {"overview", "overview", pngName},
    {"overview pgm", "overview", pgmName, " --pgm"},
    {"import", "import --rate 22050", wavName},
    {"export", "export --format flac --rate 48000", flacName},
};

// The progress bar test adds three copies to these and looks for "8/8 files", and other tests use
// inputs 0 to 3 by number, so a change here has to be carried into them.
constexpr int kInputs = 5;

// Fixture that gives each test its own temporary folder with kInputs different WAV files under
// in/. Outputs go elsewhere in that folder, so counting the names in an output folder never counts
// the inputs.
class BatchTest : public testing::Test
{
protected:
    BatchTest()
    {
        // Has to come before the loop, which writes its files into this folder.
        std::filesystem::create_directory(dir.file("in"));
        for (int n = 0; n < kInputs; ++n) {
            // The lengths are 1000, 1700, 2400, 3100 and 3800 samples. No two inputs are alike, so
            // an output stored under another input's name shows up as a difference.
            std::vector<std::uint8_t> samples(static_cast<std::size_t>(1000 + 700 * n));
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // A ramp that steps by n + 3 and wraps at 256: in input 0, sample 85 is 255 and
                // sample 86 is 258 - 256 = 2.
                samples[i] = static_cast<std::uint8_t>(i * static_cast<std::size_t>(n + 3));
            }
            test::WavBuilder::pcm(11025, 1, samples).writeTo(input(n));
        }
    }

    std::string input(int n) const { return dir.file("in/" + wavName(n)); }

    // Puts a space before every path, so the result can be appended directly to a command or to an
    // option's value.
    std::string inputs() const
    {
        std::string text;
        for (int n = 0; n < kInputs; ++n) {
            text += " " + shellQuoted(input(n));
        }
        return text;
    }

    test::CliRun run(const std::string& args) const
    {
        return test::runCliCaptured(args, dir.path());
    }

    test::TempDir dir;
};

TEST_F(BatchTest, OutputsEqualSingleRunsForAnyNumberOfWorkers)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        std::vector<std::string> single;
        for (int n = 0; n < kInputs; ++n) {
            // Single runs name their output; the batch names it after the input.
            const std::string out = dir.file("single." + w.outName(n).substr(3));
            // Stops the test on failure, because the comparisons below index one stored result per
            // input.
            ASSERT_EQ(run(w.args + " " + shellQuoted(input(n)) + " " + shellQuoted(out)).status, 0);
            // Read at once: the path is the same for each n, so the next run replaces the file.
            single.push_back(slurp(out));
        }
        // One worker, two counts that don't divide the five files evenly, and more workers than
        // there are files.
        for (const char* jobs : {"1", "2", "3", "8"}) {
            SCOPED_TRACE(std::string("-j ") + jobs);
            const std::string outDir = dir.file(std::string("out") + jobs);
            const test::CliRun batch = run(w.args + w.batchArgs + " -j " + jobs + " --out-dir " +
                                           shellQuoted(outDir) + inputs());
            ASSERT_EQ(batch.status, 0) << batch.err;
            // Standard error is captured here rather than being a terminal, so not even a progress
            // bar may appear.
            EXPECT_EQ(batch.err, "");
            // The contents are compared by name below. The count catches what that can't see, such
            // as a leftover file beside the five outputs.
            EXPECT_EQ(namesIn(outDir).size(), static_cast<std::size_t>(kInputs));
            for (int n = 0; n < kInputs; ++n) {
                EXPECT_EQ(slurp(outDir + "/" + w.outName(n)), single[static_cast<std::size_t>(n)])
                    << w.outName(n);
            }
            // The next row uses the same folder names. Without this, the overview row would find
            // five WAV files next to its five PNG files and the count would be 10.
            std::filesystem::remove_all(outDir);
        }
    }
}

TEST_F(BatchTest, ARefusedInputIsReportedOnceAndDoesNotStopTheOthers)
{
    const std::string refused = dir.file("in/bad.wav");
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the command starts.
    std::ofstream(refused) << std::string(64, 'x'); // long enough to be read, not a WAV file
    const std::string outDir = dir.file("out");
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        // The refused file stands between two good ones, so s1.wav can only appear if the batch
        // goes on after the refusal.
        const test::CliRun batch = run("length --tenths 2 -j " + std::string(jobs) + " --out-dir " +
                                       shellQuoted(outDir) + " " + shellQuoted(input(0)) + " " +
                                       shellQuoted(refused) + " " + shellQuoted(input(1)));
        EXPECT_EQ(batch.status, 2);
        EXPECT_EQ(namesIn(outDir), (std::set<std::string>{"s0.wav", "s1.wav"}));
        // The whole of standard error is compared, so a second report or a summary line would fail
        // too.
        EXPECT_EQ(linesOf(batch.err), std::vector<std::string>{
                                          refused + ": このファイルは WAVEファイルではありません"});
        // The second pass must find only the files it wrote itself.
        std::filesystem::remove_all(outDir);
    }
}

TEST_F(BatchTest, TheStatusIsTheWorstOfAll)
{
    const std::string refused = dir.file("in/bad.wav");
    std::ofstream(refused) << std::string(64, 'x'); // long enough to be read, not a WAV file
    const std::string outDir = dir.file("out");
    // A folder where s1.wav's output goes: that one output can't be written.
    std::filesystem::create_directories(outDir + "/s1.wav");
    const test::CliRun batch =
        run("length --tenths 2 -j 2 --out-dir " + shellQuoted(outDir) + " " + shellQuoted(refused) +
            " " + shellQuoted(input(1)) + " " + shellQuoted(input(2)));
    // The refused input alone would give 2 and the output that can't be written gives 3. The
    // higher one wins although the refused file comes first on the command line.
    EXPECT_EQ(batch.status, 3);
    // One line for each of the two failures; neither hides the other.
    EXPECT_EQ(linesOf(batch.err).size(), 2U) << batch.err;
    EXPECT_TRUE(std::filesystem::exists(outDir + "/s2.wav"));
}

TEST_F(BatchTest, MessagesOfParallelFilesComeOutWholeLines)
{
    std::vector<std::string> refused;
    std::string args;
    // Forty failing files for four workers give the messages many chances to mix.
    for (int n = 0; n < 40; ++n) {
        refused.push_back(dir.file("in/bad" + std::to_string(n) + ".wav"));
        std::ofstream(refused.back()) << std::string(64, 'x');
        args += " " + shellQuoted(refused.back());
    }
    const test::CliRun batch =
        run("convert --rate 11025 --bits 8 -j 4 --out-dir " + shellQuoted(dir.file("out")) + args);
    EXPECT_EQ(batch.status, 2);
    const std::vector<std::string> lines = linesOf(batch.err);
    // With exactly 40 lines here and 40 different names in the set below, each file must have been
    // reported exactly once.
    ASSERT_EQ(lines.size(), refused.size()) << batch.err;
    std::set<std::string> named;
    for (const std::string& line : lines) {
        // Splits at the first colon followed by a space, which relies on the path holding no such
        // pair.
        const std::size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        named.insert(line.substr(0, colon));
        // Compares the full rest of the line, so a piece of another worker's message before or
        // after it fails.
        EXPECT_EQ(line.substr(colon + 2), "このファイルは WAVEファイルではありません") << line;
    }
    EXPECT_EQ(named, std::set<std::string>(refused.begin(), refused.end()));
}

TEST_F(BatchTest, AMissingOutputFolderIsCreatedAndAFileThereRefused)
{
    // Two levels are missing, so the parent has to be created along with the folder itself.
    const std::string nested = dir.file("new/deeper");
    EXPECT_EQ(run("length --tenths 2 --out-dir " + shellQuoted(nested) + inputs()).status, 0);
    EXPECT_EQ(namesIn(nested).size(), static_cast<std::size_t>(kInputs));

    // An ordinary file stands where the folder should go. That counts as a failure to write,
    // status 3, and not as a usage error.
    const std::string file = dir.file("plain");
    std::ofstream(file) << "x";
    const test::CliRun blocked = run("length --tenths 2 --out-dir " + shellQuoted(file) + inputs());
    EXPECT_EQ(blocked.status, 3);
    EXPECT_NE(blocked.err.find(file), std::string::npos) << blocked.err;
}

TEST_F(BatchTest, DryRunListsTheOutputsAndWritesNothing)
{
    const std::string outDir = dir.file("out");
    const test::CliRun listed =
        run("overview --pgm --dry-run --out-dir " + shellQuoted(outDir) + inputs());
    EXPECT_EQ(listed.status, 0);
    std::vector<std::string> expected;
    for (int n = 0; n < kInputs; ++n) {
        expected.push_back(outDir + "/" + pgmName(n));
    }
    // Compared as a list and not as a set: the names must come in the order of the inputs.
    EXPECT_EQ(linesOf(listed.out), expected);
    // Even the output folder must not be created by a dry run.
    EXPECT_FALSE(std::filesystem::exists(outDir));
}

TEST_F(BatchTest, WrongBatchArgumentsAreUsageErrors)
{
    const std::string outDir = " --out-dir " + shellQuoted(dir.file("out"));
    struct Case
    {
        const char* name;
        std::string args;
    };
    // Standard input has no file name to derive an output from. In "one name twice" the two paths
    // are spelled differently but both would be written as s0.wav.
    const Case cases[] = {
        {"two inputs without --out-dir", "length --tenths 2" + inputs()},
        {"no input", "length --tenths 2" + outDir},
        {"standard input", "length --tenths 2" + outDir + " -"},
        {"one name twice", "length --tenths 2" + outDir + " " + shellQuoted(input(0)) + " " +
                               shellQuoted(dir.file("in/../in/s0.wav"))},
        {"no workers", "length --tenths 2 -j 0" + outDir + inputs()},
        {"--pgm without --out-dir",
         "overview --pgm " + shellQuoted(input(0)) + " " + shellQuoted(dir.file("o.pgm"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.args).status, 1);
    }
    // A usage error has to be found before anything is created, so the folder named in most of
    // these cases must still be missing.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

/// What a batch prints on a terminal: the run under `script`, which gives it a pseudo-terminal
/// for its standard streams.
std::string onTerminal(const std::string& args, const std::string& scratchDir)
{
    // The name is appended without a separator, so scratchDir has to end with one for the file to
    // land inside it.
    const std::string typescript = scratchDir + "terminal.txt";
    // The command is quoted twice because two shells read it: the one std::system starts and the
    // one script starts for -c. The args must therefore come quoted for the inner shell only. With
    // -q script adds no lines of its own, and with -e it returns the command's status, which the
    // check below needs.
    const std::string command = "script -qec " + shellQuoted(shellQuoted(PURMOK_CLI) + " " + args) +
                                " /dev/null >" + shellQuoted(typescript) + " 2>&1 </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << args;
    return slurp(typescript);
}

TEST_F(BatchTest, AProgressBarShowsOnATerminalOnlyForMoreThanAFewFiles)
{
    const std::string outDir = " --out-dir " + shellQuoted(dir.file("out"));
    // Eight files: the five inputs and copies of three under other names.
    std::filesystem::create_directory(dir.file("more"));
    std::string inputsEight = inputs();
    for (int n = 0; n < 3; ++n) {
        const std::string copy = dir.file("more/t" + std::to_string(n) + ".wav");
        std::filesystem::copy_file(input(n), copy);
        inputsEight += " " + shellQuoted(copy);
    }
    const std::string bar = onTerminal("length --tenths 2" + outDir + inputsEight, dir.path());
    // The capture keeps everything that was drawn, including what later drawing covers on a
    // screen, so both the first and the last count can be found in it.
    EXPECT_NE(bar.find("8/8 files"), std::string::npos) << bar;
    EXPECT_NE(bar.find("1/8 files"), std::string::npos) << bar;
    EXPECT_NE(bar.find("elapsed"), std::string::npos) << bar;
    EXPECT_NE(bar.find("left"), std::string::npos) << bar;

    EXPECT_EQ(onTerminal("length --tenths 2 --quiet" + outDir + inputsEight, dir.path()), "");
    // Four files stay below the number that brings up the bar. Eight are above it.
    EXPECT_EQ(onTerminal("length --tenths 2" + outDir + " " + shellQuoted(input(0)) + " " +
                             shellQuoted(input(1)) + " " + shellQuoted(input(2)) + " " +
                             shellQuoted(input(3)),
                         dir.path()),
              "");
    // Not on a terminal, the same batch prints nothing.
    EXPECT_EQ(run("length --tenths 2" + outDir + inputsEight).err, "");
    // Import keeps the decoders' own lines off standard error, and its bar all the same.
    const std::string imported = onTerminal("import" + outDir + inputsEight, dir.path());
    EXPECT_NE(imported.find("8/8 files"), std::string::npos) << imported;
}

TEST_F(BatchTest, TheHelpNamesEveryBatchOptionAndTheStreams)
{
    const test::CliRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    // Pieces of the help text are searched for rather than the whole compared, so its layout and
    // wording may change around them.
    for (const char* text :
         {"--out-dir DIR", "-j N", "--jobs N", "--dry-run", "--quiet", "--sync", "--pgm",
          "IN.wav may be - for standard input", "OUT.wav - for standard output", "worst"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    const struct
    {
        const char* command;
        std::vector<const char*> options;
    } commands[] = {
        {"info", {"IN.wav"}},
        {"length", {"--tenths", "--out-dir", "--jobs", "--dry-run", "--quiet", "--sync"}},
        {"edit",
         {"--mode", "--points", "--period", "--select", "--markers", "--amplitude", "--mix",
          "--out-dir", "--jobs", "--dry-run", "--quiet"}},
        {"convert", {"--rate", "--bits", "--out-dir", "--jobs", "--dry-run", "--quiet"}},
        {"overview", {"--markers", "--pgm", "--out-dir", "--jobs", "--dry-run", "--quiet"}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const test::CliRun own = run(std::string(c.command) + " --help");
        EXPECT_EQ(own.status, 0);
        for (const char* option : c.options) {
            EXPECT_NE(own.out.find(option), std::string::npos) << option;
        }
    }
    // Neither a missing command nor an unknown one falls back to showing help with status 0.
    EXPECT_EQ(run("").status, 1);
    EXPECT_EQ(run("shorten x.wav y.wav").status, 1);
    // A run declares only the command it names; the program's help and the help of all still
    // name every one.
    const std::string all = run("--help-all").out;
    // Two spaces before the name and one after it match an entry in the command list, not the same
    // word inside a sentence.
    for (const char* command :
         {"info", "length", "edit", "convert", "overview", "import", "export", "render"}) {
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    }
    for (const char* option :
         {"--tenths", "--mode", "--bits", "--pgm", "--channel", "--format", "--variations"}) {
        EXPECT_NE(all.find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace purmok
