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
}

} // namespace
} // namespace purmok
