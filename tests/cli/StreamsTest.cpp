// purmok-cli under failed writes and odd standard streams, as a black box: a file size limit, a
// closed pipe and closed streams end with status 3 and the reason (a batch goes on); inputs that
// are not regular files are refused at once with status 2; "-" reads standard input everywhere.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace purmok {
namespace {

using test::namesIn;
using test::shellQuoted;
using test::slurp;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class StreamsTest : public testing::Test
{
protected:
    StreamsTest()
    {
        // One second at 11025 Hz: every output is well above a 512-byte file size limit.
        test::WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(11025, 90)).writeTo(in);
        // Ten samples: converted unchanged, its output stays below the limit.
        test::WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(10, 90)).writeTo(tiny);
    }

    /// purmok-cli with `args` run by /bin/sh after `before` (shell words, such as a ulimit).
    test::CliRun run(const std::string& args, const std::string& before = {}) const
    {
        return test::runCliCaptured(args, dir.path(), before.empty() ? "" : before);
    }

    test::TempDir dir;
    std::string in = dir.file("in.wav");
    std::string tiny = dir.file("tiny.wav");
};

TEST_F(StreamsTest, AFileSizeLimitFailsTheWriteWithAReasonAndABatchGoesOn)
{
    const std::string out = dir.file("out.wav");
    std::ofstream(out) << "old";
    // A limit of 512 bytes for the shell and purmok-cli, SIGXFSZ at its default.
    const test::CliRun single =
        run("length --tenths 20 " + shellQuoted(in) + " " + shellQuoted(out), "ulimit -f 1;");
    EXPECT_EQ(single.status, 3);
    EXPECT_EQ(single.err, out + "\n\nファイルの書き込みに失敗しました。 (File too large)\n");
    EXPECT_EQ(slurp(out), "old");

    const std::string outDir = dir.file("outs");
    std::filesystem::create_directory(outDir);
    const test::CliRun batch =
        run("convert --rate 11025 --bits 8 -j 1 --out-dir " + shellQuoted(outDir) + " " +
                shellQuoted(in) + " " + shellQuoted(tiny),
            "ulimit -f 1;");
    EXPECT_EQ(batch.status, 3);
    EXPECT_TRUE(contains(batch.err, in + ": ")) << batch.err;
    EXPECT_TRUE(contains(batch.err, "(File too large)")) << batch.err;
    // The file after the failed one was written, and nothing else is left in the folder.
    EXPECT_EQ(namesIn(outDir), std::set<std::string>{"tiny.wav"});
}

/// Runs purmok-cli with `args`, its standard output a pipe whose reading end is already closed,
/// and its stderr kept; the exit status, or 128 + the signal that ended it.
test::CliRun runIntoAClosedPipe(const std::vector<std::string>& args, const std::string& errPath)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(PURMOK_CLI)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, PURMOK_CLI, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return test::CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), "",
                        slurp(errPath)};
}

TEST_F(StreamsTest, ClosedOutputStreamsFailWithAReason)
{
    const std::string errPath = dir.file("err.txt");
    const test::CliRun pipe = runIntoAClosedPipe({"length", "--tenths", "20", in, "-"}, errPath);
    EXPECT_EQ(pipe.status, 3);
    EXPECT_EQ(pipe.err, "(standard output)\n\nファイルの書き込みに失敗しました。 (Broken pipe)\n");

    const test::CliRun info = runIntoAClosedPipe({"info", in}, errPath);
    EXPECT_EQ(info.status, 3);
    EXPECT_TRUE(contains(info.err, "(standard output) could not be written")) << info.err;

    // A closed standard output: written to as "-", it is not a file opened later.
    const std::string closed = shellQuoted(PURMOK_CLI) + " length --tenths 20 " + shellQuoted(in) +
                               " - >&- 2>" + shellQuoted(errPath);
    const int status = std::system(closed.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
    EXPECT_EQ(slurp(errPath),
              "(standard output)\n\nファイルの書き込みに失敗しました。 (Bad file descriptor)\n");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"in.wav", "tiny.wav", "err.txt"}));
}

TEST_F(StreamsTest, InputsThatAreNotRegularFilesAreRefusedAtOnce)
{
    const std::string fifo = dir.file("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = dir.file("loop.wav");
    std::filesystem::create_symlink(loop, loop);
    struct Case
    {
        const char* what;
        std::string args;
        std::string err;
    };
    const std::string out = shellQuoted(dir.file("out.wav"));
    const auto notWave = [](const std::string& path, const char* kind) {
        return path + ": " + kind +
               ", not a WAV file; give a regular file, or - for standard input\n";
    };
    // Import reads any format through libsndfile and says why in its own message.
    const auto notImported = [](const std::string& path, const char* reason) {
        return path + "\n\nこのファイルは取り込めません。\n(" + reason + ")\n";
    };
    const Case cases[] = {
        {"info of a pipe without a writer", "info " + shellQuoted(fifo), notWave(fifo, "a pipe")},
        {"edit of a pipe",
         "edit --mode volume --points 1,2 --period 0.1 " + shellQuoted(fifo) + " " + out,
         notWave(fifo, "a pipe")},
        {"length of a folder", "length --tenths 5 " + shellQuoted(dir.path()) + " " + out,
         notWave(dir.path(), "a folder")},
        {"info of a device", "info /dev/zero", notWave("/dev/zero", "a device")},
        {"import of a pipe without a writer", "import " + shellQuoted(fifo) + " " + out,
         notImported(fifo, "a pipe, not a regular file")},
        {"import of a folder", "import " + shellQuoted(dir.path()) + " " + out,
         notImported(dir.path(), "Is a directory")},
        {"import of a device", "import /dev/zero " + out,
         notImported("/dev/zero", "a device, not a regular file")},
        {"import of a link to itself", "import " + shellQuoted(loop) + " " + out,
         notImported(loop, "Too many levels of symbolic links")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bound guards against a hang: a blocking open of the pipe would wait for ever.
        const test::CliRun r = run(c.args, "timeout 60");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.wav")));
    }

    // In a batch the pipe is refused and the other input written.
    const std::string outDir = dir.file("outs");
    const test::CliRun batch = run("length --tenths 5 --out-dir " + shellQuoted(outDir) + " " +
                                       shellQuoted(fifo) + " " + shellQuoted(in),
                                   "timeout 60");
    EXPECT_EQ(batch.status, 2);
    EXPECT_TRUE(contains(batch.err, fifo + ": a pipe")) << batch.err;
    EXPECT_EQ(namesIn(outDir), std::set<std::string>{"in.wav"});

    // So does an import batch: the pipe refused on its line, the file imported.
    const std::string importDir = dir.file("imports");
    const test::CliRun imports = run("import --out-dir " + shellQuoted(importDir) + " " +
                                         shellQuoted(fifo) + " " + shellQuoted(in),
                                     "timeout 60");
    EXPECT_EQ(imports.status, 2);
    EXPECT_EQ(imports.err, fifo + " このファイルは取り込めません。 (a pipe, not a regular file)\n");
    EXPECT_EQ(namesIn(importDir), std::set<std::string>{"in.wav"});
}

TEST_F(StreamsTest, StandardInputIsReadByEveryCommandAndAClosedOneRefused)
{
    const test::CliRun fromFile = run("info " + shellQuoted(in));
    const test::CliRun fromStream = run("info - <" + shellQuoted(in));
    EXPECT_EQ(fromStream.status, 0);
    EXPECT_EQ(fromStream.out, fromFile.out);
    EXPECT_EQ(fromStream.out.rfind("rate=11025\n", 0), 0u) << fromStream.out;

    const test::CliRun overview =
        run("overview - " + shellQuoted(dir.file("o.pgm")) + " <" + shellQuoted(in));
    EXPECT_EQ(overview.status, 0);

    const test::CliRun closed =
        run("length --tenths 5 - " + shellQuoted(dir.file("out.wav")) + " <&-");
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(closed.err, "(standard input): Bad file descriptor\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.wav")));
}

} // namespace
} // namespace purmok
