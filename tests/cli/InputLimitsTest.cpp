// purmok-cli on inputs beyond what the document holds or keeps, as a black box: a header that
// claims 2 GiB (a sparse file) is refused by every command at once; a file longer than ten
// seconds is cut there with a warning.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace purmok {
namespace {

using test::shellQuoted;

TEST(InputLimitsTest, AHeaderClaimingMoreThanASoundHoldsIsRefusedByEveryCommand)
{
    test::TempDir dir;
    // 8-bit, a byte rate that makes ten seconds the whole 2 GiB the data chunk claims; 4 KB of
    // it on the disk.
    const std::string crafted = dir.file("crafted.wav");
    test::WavBuilder b = test::WavBuilder::pcm(11025, 1, {});
    b.nAvgBytesPerSec = 214748364;
    b.dataSize = 2147483640U;
    b.writeSparseTo(crafted);

    const std::string out = " " + shellQuoted(dir.file("out.wav"));
    const std::string edit = "edit --points 0,99,20 --period 0.01 --mode ";
    const std::string commands[] = {
        "info",
        "length --tenths 100",
        edit + "waveform",
        edit + "volume",
        edit + "pitch",
        edit + "noise",
        edit + "delete",
        edit + "mixing --mix " + shellQuoted(crafted),
        "convert --rate 44100 --bits 16",
        "overview",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const bool writes = command != "info";
        const test::CliRun run =
            test::runCliCaptured(command + " " + shellQuoted(crafted) +
                                     (command == "overview" ? " " + shellQuoted(dir.file("out.png"))
                                      : writes              ? out
                                                            : ""),
                                 dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, crafted + "\n\nこのファイルの音は大きすぎて開けません。\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.wav")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
    }
}

TEST(InputLimitsTest, AFileLongerThanTenSecondsIsCutWithAWarning)
{
    test::TempDir dir;
    const std::string longFile = dir.file("long.wav");
    test::WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(60 * 11025, 100)).writeTo(longFile);
    const std::string warning = "purmok-cli: warning: " + longFile +
                                " holds 60.0 s of sound; only its first 10 s are read\n";

    const test::CliRun info = test::runCliCaptured("info " + shellQuoted(longFile), dir.path());
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.err, warning);
    EXPECT_NE(info.out.find("samples=110250\n"), std::string::npos) << info.out;

    const test::CliRun length = test::runCliCaptured(
        "length --tenths 100 " + shellQuoted(longFile) + " " + shellQuoted(dir.file("out.wav")),
        dir.path());
    EXPECT_EQ(length.status, 0);
    EXPECT_EQ(length.err, warning);
    EXPECT_EQ(std::filesystem::file_size(dir.file("out.wav")), 46u + 110250u);

    // In a batch the warning is one line that starts with the input's path.
    const test::CliRun batch =
        test::runCliCaptured("length --tenths 100 --out-dir " + shellQuoted(dir.file("outs")) +
                                 " " + shellQuoted(longFile),
                             dir.path());
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, longFile + ": " + warning);

    // Standard input, redirected from the file or through a pipe, is cut alike; the pipe is read
    // only up to a little past what is kept.
    struct Stream
    {
        const char* what;
        std::string before;
        std::string args;
    };
    const Stream streams[] = {
        {"a redirection", "", "info - <" + shellQuoted(longFile)},
        {"a pipe", "cat " + shellQuoted(longFile) + " |", "info -"},
    };
    for (const Stream& s : streams) {
        SCOPED_TRACE(s.what);
        const test::CliRun stream = test::runCliCaptured(s.args, dir.path(), s.before);
        EXPECT_EQ(stream.status, 0);
        EXPECT_EQ(stream.err, "purmok-cli: warning: (standard input) holds 60.0 s of sound; only "
                              "its first 10 s are read\n");
        EXPECT_EQ(stream.out, info.out);
    }
}

TEST(InputLimitsTest, EndlessStandardInputIsRefusedInBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    test::TempDir dir;
    // A header whose data chunk claims 4 GiB − 16 at 22050 bytes a second, followed by endless
    // zeros: the reader keeps ten seconds and reads no further than a little past them.
    test::WavBuilder header = test::WavBuilder::pcm(22050, 1, {});
    header.dataSize = 0xFFFFFFF0U;
    const std::string headerFile = dir.file("header.wav");
    header.writeTo(headerFile);
    const std::string endless = "cat " + shellQuoted(headerFile) + " /dev/zero |";
    const std::string out = " " + shellQuoted(dir.file("out.wav"));
    struct Case
    {
        const char* what;
        std::string before; ///< shell words before purmok-cli: the input
        std::string args;   ///< "<" + a file, when no input comes before
        int status;
        std::string err; ///< a part of stderr
    };
    const Case cases[] = {
        {"info of zeros", "", "info - </dev/zero", 2, "WAVEファイルではありません"},
        {"edit of zeros", "",
         "edit --mode volume --points 1,2 --period 0.1 -" + out + " </dev/zero", 2,
         "WAVEファイルではありません"},
        {"info of a header and zeros", endless, "info -", 0,
         "(standard input) holds 194783.1 s of sound; only its first 10 s are read"},
        {"length of a header and zeros", endless, "length --tenths 5 -" + out, 0,
         "(standard input) holds 194783.1 s of sound"},
        {"import of zeros", "", "import -" + out + " </dev/zero", 2,
         "(standard input)\n\nこのファイルは取り込めません。\n(Format not recognised.)"},
        {"import of a header and zeros", endless, "import -" + out, 2,
         "(standard input)\n\n標準入力からは大きすぎて取り込めません。\n(上限 64 MiB。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 256 MiB of address space for purmok-cli and its twin: reading the input whole ran out
        // of it (std::bad_alloc, status 3); the bound guards against a hang.
        const test::CliRun r = test::runCliCaptured(
            c.args, dir.path(), "ulimit -v 262144; " + c.before + " timeout 60");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
#endif
}

} // namespace
} // namespace purmok
