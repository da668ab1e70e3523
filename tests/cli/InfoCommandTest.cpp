// purmok-cli info as a black box: the keys, the seconds to nine digits, and the refusals.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace purmok {
namespace {

using test::runCliCaptured;
using test::shellQuoted;

// Uses seven data bytes at two bytes per sample, so the counts must differ: samples counts the
// three whole samples, while bytes still includes the odd one. The seconds follow from the whole
// samples alone.
TEST(InfoCommandTest, PrintsWhatTheReaderMakesOfTheFile)
{
    test::TempDir dir;
    const std::string in = dir.file("in.wav");
    // Three 16-bit samples and a trailing part-sample.
    test::WavBuilder::pcm(22050, 2, {1, 0, 2, 0, 3, 0, 9}).writeTo(in);
    const test::CliRun run = runCliCaptured("info " + shellQuoted(in), dir.path());
    EXPECT_EQ(run.status, 0);
    // 3 ÷ 22050 rounded to a float is 0.000136054427 to nine significant digits.
    EXPECT_EQ(run.out, "rate=22050\n"
                       "bits=16\n"
                       "block_align=2\n"
                       "channels=1\n"
                       "samples=3\n"
                       "bytes=7\n"
                       "seconds=0.000136054427\n");
    EXPECT_EQ(run.err, "");
}

TEST(InfoCommandTest, ARefusedFileExitsWithStatus2AndTheReadersMessage)
{
    test::TempDir dir;
    const std::string in = dir.file("in.wav");
    // The builder writes a valid mono file unless a field is changed. Each of these changes a
    // single header field, so the refusal can have only that cause.
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2});
    stereo.nChannels = 2;
    test::WavBuilder notWave = test::WavBuilder::pcm(11025, 1, {1});
    notWave.riffTag = "RIFX";
    const struct
    {
        const char* what;
        test::WavBuilder file;
        std::string message;
    } cases[] = {
        {"stereo", stereo, "この形式のファイルには\n対応しておりません\n"},
        {"not a WAV file", notWave, "このファイルは\nWAVEファイルではありません\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.file.writeTo(in);
        const test::CliRun run = runCliCaptured("info " + shellQuoted(in), dir.path());
        EXPECT_EQ(run.status, 2);
        // A refused file prints none of the keys, so a script that reads standard output never
        // sees a partial set.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }

    // Nothing is created at this path. A failure to open has the same status as a refused format,
    // but its message starts with the path, unlike the two above.
    const std::string absent = dir.file("absent.wav");
    const test::CliRun run = runCliCaptured("info " + shellQuoted(absent), dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, absent + "\n\nファイルのオープンに失敗しました。\n");
}

TEST(InfoCommandTest, TakesExactlyOnePath)
{
    test::TempDir dir;
    // Neither a.wav nor b.wav is created by the test. A file that can't be opened gives 2, so
    // status 1 shows that the number of paths is checked before a file is opened.
    EXPECT_EQ(runCliCaptured("info", dir.path()).status, 1);
    EXPECT_EQ(runCliCaptured("info a.wav b.wav", dir.path()).status, 1);
}

} // namespace
} // namespace purmok
