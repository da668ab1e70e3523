// Where purmok-cli's outputs go: a finished output replaces the old file in one step, through a
// link and with its permissions; a refused, failed or killed run leaves it as it was, and what a
// kill left beside it goes with the next run; "-" stands for the standard streams.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace purmok {
namespace {

using test::namesIn;
using test::shellQuoted;
using test::slurp;

/// Runs `shellLine` with /bin/sh; the exit status, or 128 + the signal that ended it.
int runShell(const std::string& shellLine)
{
    const int status = std::system(shellLine.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The commands that write a file, each with OUT's name in the folder.
struct Writer
{
    const char* name;
    std::string args; ///< before the paths
    const char* outName;
};

const Writer kWriters[] = {
    {"edit", "edit --mode volume --points 20,80 --period 0.1", "out.wav"},
    {"length", "length --tenths 20", "out.wav"},
    {"convert", "convert --rate 44100 --bits 16", "out.wav"},
    {"overview png", "overview", "out.png"},
    {"overview pgm", "overview", "out.pgm"},
};

class OutputTest : public testing::Test
{
protected:
    OutputTest()
    {
        // One second at 11025 Hz: every output is well above a 512-byte file size limit.
        std::vector<std::uint8_t> samples(11025);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::uint8_t>(i * 7);
        }
        test::WavBuilder::pcm(11025, 1, samples).writeTo(in);
    }

    std::string cli() const { return shellQuoted(PURMOK_CLI); }

    test::TempDir dir;
    std::string in = dir.file("in.wav");
};

TEST_F(OutputTest, AFinishedOutputReplacesTheOldFileAndLeavesNothingElse)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string out = dir.file(w.outName);
        std::ofstream(out) << "old";
        ASSERT_EQ(runShell(cli() + " " + w.args + " " + shellQuoted(in) + " " + shellQuoted(out) +
                           " >/dev/null 2>&1"),
                  0);
        EXPECT_NE(slurp(out), "old");
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"in.wav", w.outName}));
        std::filesystem::remove(out);
    }
}

TEST_F(OutputTest, AReplacedFileKeepsItsPermissions)
{
    const std::string out = dir.file("out.wav");
    std::ofstream(out) << "old";
    std::filesystem::permissions(out, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_read);
    ASSERT_EQ(runShell(cli() + " " + kWriters[0].args + " " + shellQuoted(in) + " " +
                       shellQuoted(out) + " 2>/dev/null"),
              0);
    EXPECT_EQ(std::filesystem::status(out).permissions(), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::group_read);
}

TEST_F(OutputTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    // As root every folder is writable, so the writes fail through a file size limit of 512
    // bytes (SIGXFSZ ignored, so the write itself fails), a missing folder, a folder where the
    // output goes, and a device that is always full.
    const std::string limit = "ulimit -f 1; trap '' XFSZ; ";
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string out = dir.file(w.outName);
        std::ofstream(out) << "old";
        EXPECT_EQ(runShell(limit + cli() + " " + w.args + " " + shellQuoted(in) + " " +
                           shellQuoted(out) + " >/dev/null 2>&1"),
                  3);
        EXPECT_EQ(slurp(out), "old");
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"in.wav", w.outName}));

        const std::string missing = dir.file(std::string("none/") + w.outName);
        EXPECT_EQ(runShell(cli() + " " + w.args + " " + shellQuoted(in) + " " +
                           shellQuoted(missing) + " >/dev/null 2>&1"),
                  3);
        EXPECT_FALSE(std::filesystem::exists(dir.file("none")));

        std::filesystem::remove(out);
        std::filesystem::create_directory(out);
        EXPECT_EQ(runShell(cli() + " " + w.args + " " + shellQuoted(in) + " " + shellQuoted(out) +
                           " >/dev/null 2>&1"),
                  3);
        EXPECT_TRUE(std::filesystem::is_directory(out));
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"in.wav", w.outName}));
        std::filesystem::remove(out);
    }
    for (const Writer& w : kWriters) {
        if (std::string(w.outName) == "out.wav") {
            SCOPED_TRACE(w.name);
            EXPECT_EQ(runShell(cli() + " " + w.args + " " + shellQuoted(in) +
                               " /dev/full >/dev/null 2>&1"),
                      3);
        }
    }
}

TEST_F(OutputTest, AKilledRunLeavesTheOldOrTheNewFileAndTheNextRunCleansUp)
{
    // Ten seconds at 44100 Hz, 16-bit: long enough to be killed while writing. The command line
    // does not flush its outputs (without --sync), which a kill does not notice: the old file or
    // the new one, whole, is all it can leave, and a new output is there whole or not at all.
    const std::string big = dir.file("big.wav");
    test::WavBuilder::pcm(44100, 2, std::vector<std::uint8_t>(882000, 3)).writeTo(big);
    const std::string out = dir.file("out.wav");
    const std::string args = " convert --rate 44100 --bits 16 " + shellQuoted(big) + " ";
    ASSERT_EQ(runShell(cli() + args + shellQuoted(dir.file("reference.wav"))), 0);
    const std::string reference = slurp(dir.file("reference.wav"));
    std::filesystem::remove(dir.file("reference.wav"));
    const std::set<std::string> clean{"in.wav", "big.wav", "out.wav"};
    for (const bool replacing : {true, false}) {
        for (int ms = 1; ms <= 40; ++ms) {
            SCOPED_TRACE(std::to_string(ms) + (replacing ? " ms, replacing" : " ms, new"));
            std::filesystem::remove(out);
            if (replacing) {
                std::ofstream(out) << "old";
            }
            runShell("timeout -s KILL 0." + std::string(ms < 10 ? "00" : "0") + std::to_string(ms) +
                     " " + cli() + args + shellQuoted(out) + " 2>/dev/null");
            std::set<std::string> names = namesIn(dir.path());
            if (!names.count("out.wav")) {
                EXPECT_FALSE(replacing);
                names.insert("out.wav");
            } else {
                const std::string now = slurp(out);
                EXPECT_TRUE(now == (replacing ? "old" : reference) || now == reference)
                    << now.size() << " bytes";
            }
            // At most the temporary a kill between linking and renaming leaves, which a new
            // output never has.
            if (replacing) {
                names.erase(".out.wav.purmok-save");
            }
            EXPECT_EQ(names, clean);
        }
    }
    std::ofstream(out) << "old";
    ASSERT_EQ(runShell(cli() + args + shellQuoted(out)), 0);
    EXPECT_EQ(slurp(out), reference);
    EXPECT_EQ(namesIn(dir.path()), clean);
}

/// The calls of a purmok-cli run with `args` that flush files to the disk ("fsync", "syncfs")
/// and those that put its outputs in place ("linkat", "rename"), in order, as strace saw them;
/// nullopt
/// when strace can't trace (not installed, or tracing not allowed here).
std::optional<std::vector<std::string>>
tracedWrites(const std::string& cli, const std::string& args, const test::TempDir& dir)
{
    const std::string trace = dir.file("trace.txt");
    const int status =
        runShell("strace -f -qq -o " + shellQuoted(trace) +
                 " -e trace=fsync,fdatasync,syncfs,sync,msync,rename,renameat,renameat2,linkat " +
                 cli + " " + args + " >/dev/null 2>&1");
    std::ifstream in(trace);
    if (status != 0 || !in) {
        return std::nullopt;
    }
    std::vector<std::string> calls;
    std::string line;
    while (std::getline(in, line)) {
        // The second half of a call another thread interrupted ("PID <... call resumed>").
        if (line.find(" <... ") != std::string::npos) {
            continue;
        }
        // "PID call(arguments) = result", the PID padded to a width of its own.
        std::istringstream fields(line);
        std::string pid;
        std::string call;
        fields >> pid >> std::ws;
        std::getline(fields, call, '(');
        calls.push_back(call);
    }
    std::filesystem::remove(trace);
    return calls;
}

TEST_F(OutputTest, OutputsAreFlushedOnlyWithSyncAndThenOnceAtTheEnd)
{
    std::filesystem::create_directory(dir.file("outs"));
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        std::filesystem::copy_file(in, dir.file(name));
    }
    const std::string batch = " -j 2 --out-dir " + shellQuoted(dir.file("outs")) + " " +
                              shellQuoted(dir.file("a.wav")) + " " +
                              shellQuoted(dir.file("b.wav")) + " " + shellQuoted(dir.file("c.wav"));
    struct Case
    {
        const char* what;
        std::string args;
        std::vector<std::string> calls; ///< as tracedWrites gives them
    };
    const std::string one = " " + shellQuoted(in) + " " + shellQuoted(dir.file("out.wav"));
    const Case cases[] = {
        // Written as cp writes, a new file linked into place, a replaced one renamed over.
        {"new", one, {"linkat"}},
        {"replaced", one, {"linkat", "rename"}},
        {"new, --sync", " --sync" + one, {"linkat", "syncfs"}},
        {"replaced, --sync", " --sync" + one, {"linkat", "rename", "syncfs"}},
        // Three outputs in one folder: one flush after the last of them.
        {"batch", batch, {"linkat", "linkat", "linkat"}},
        {"batch, --sync", " --sync" + batch, {"linkat", "linkat", "linkat", "syncfs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what).rfind("new", 0) == 0) {
            std::filesystem::remove(dir.file("out.wav"));
        }
        if (std::string(c.what).rfind("batch", 0) == 0) {
            std::filesystem::remove_all(dir.file("outs"));
            std::filesystem::create_directory(dir.file("outs"));
        }
        const std::optional<std::vector<std::string>> calls =
            tracedWrites(cli(), kWriters[0].args + c.args, dir);
        if (!calls) {
            GTEST_SKIP() << "strace can't trace purmok-cli here";
        }
        EXPECT_EQ(*calls, c.calls);
    }
    EXPECT_NE(slurp(dir.file("outs/c.wav")), "");
}

TEST_F(OutputTest, WhatAKilledRunLeftIsRemovedByTheNextRunToTheSameOutput)
{
    const std::string out = dir.file("out.wav");
    std::ofstream(out) << "old";
    std::ofstream(dir.file(".out.wav.purmok-save")) << std::string(5000, 'x');
    ASSERT_EQ(
        runShell(cli() + " " + kWriters[0].args + " " + shellQuoted(in) + " " + shellQuoted(out)),
        0);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"in.wav", "out.wav"}));
}

TEST_F(OutputTest, ALinkedOutputIsWrittenThroughTheLink)
{
    std::filesystem::create_directory(dir.file("real"));
    const std::string real = dir.file("real/take.wav");
    std::ofstream(real) << "old";
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    std::filesystem::create_symlink("real/take.wav", dir.file("link.wav"));
    ASSERT_EQ(runShell(cli() + " " + kWriters[0].args + " " + shellQuoted(in) + " " +
                       shellQuoted(dir.file("link.wav"))),
              0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.wav")));
    EXPECT_EQ(slurp(real).substr(0, 4), "RIFF");
    EXPECT_EQ(std::filesystem::status(real).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(namesIn(dir.file("real")), std::set<std::string>{"take.wav"});
}

TEST_F(OutputTest, AnOutputTheUserMayNotWriteIsRefusedAndKept)
{
    // A user without root's rights (as root: nobody, through setpriv) in a folder they may
    // write: the rename would need only the folder's permission.
    namespace fs = std::filesystem;
    fs::permissions(dir.path(), fs::perms::all);
    const std::string out = dir.file("out.wav");
    std::ofstream(out) << "old";
    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const test::CliRun run =
        test::runCliCaptured("length --tenths 5 " + shellQuoted(in) + " " + shellQuoted(out),
                             dir.path(), shellQuoted(PURMOK_UNPRIVILEGED));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, out + "\n\nファイルの書き込みに失敗しました。 (Permission denied)\n");
    EXPECT_EQ(slurp(out), "old");
    EXPECT_EQ(fs::status(out).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{"in.wav", "out.wav", "cli-stdout.txt", "cli-stderr.txt"}));
}

TEST_F(OutputTest, TheReasonNamesTheOutput)
{
    const std::string missing = dir.file("none/out.wav");
    const test::CliRun run = test::runCliCaptured(
        "length --tenths 5 " + shellQuoted(in) + " " + shellQuoted(missing), dir.path());
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("/proc/"), std::string::npos) << run.err;
}

TEST_F(OutputTest, StandardStreamsGiveTheSameBytesAsFiles)
{
    const std::string viaFiles = dir.file("files.wav");
    const std::string viaStreams = dir.file("streams.wav");
    for (const Writer& w : kWriters) {
        if (std::string(w.outName) != "out.wav") {
            continue;
        }
        SCOPED_TRACE(w.name);
        ASSERT_EQ(runShell(cli() + " " + w.args + " " + shellQuoted(in) + " " +
                           shellQuoted(viaFiles) + " 2>/dev/null"),
                  0);
        // Through a pipe at both ends, so neither stream is a file that could be sought.
        ASSERT_EQ(runShell("cat " + shellQuoted(in) + " | " + cli() + " " + w.args +
                           " - - | cat >" + shellQuoted(viaStreams)),
                  0);
        EXPECT_EQ(slurp(viaStreams), slurp(viaFiles));
        ASSERT_EQ(runShell(cli() + " " + w.args + " - " + shellQuoted(viaStreams) + " <" +
                           shellQuoted(in)),
                  0);
        EXPECT_EQ(slurp(viaStreams), slurp(viaFiles));
    }
}

TEST_F(OutputTest, ARefusedStandardInputWritesNothing)
{
    const test::CliRun run =
        test::runCliCaptured("length --tenths 5 - - <" + shellQuoted(PURMOK_CLI), dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("WAVEファイルではありません"), std::string::npos) << run.err;
}

} // namespace
} // namespace purmok
