// purmok-cli edit as a black box: the written edit candidate, the selection and the exit
// statuses.
#include "document/WavFile.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace purmok {
namespace {

using test::runCli;
using test::shellQuoted;

/// "50,50,...": `count` levels.
std::string levels(int count)
{
    std::string text = "50";
    for (int i = 1; i < count; ++i) {
        text += ",50";
    }
    return text;
}

class EditCommandTest : public testing::Test
{
protected:
    EditCommandTest()
    {
        test::WavBuilder::pcm(11025, 1, {100, 110, 120, 130, 140, 150}).writeTo(in);
    }

    /// The 8-bit samples of OUT.wav; empty when it can't be read.
    std::vector<int> written() const
    {
        const WavReadOutcome file = readWavFile(out, WAVEFORMATEX{});
        if (file.error != WavReadError::None || !file.sound.Data) {
            return {};
        }
        return std::vector<int>(file.sound.Data->begin(), file.sound.Data->end());
    }

    std::string paths() const { return " " + shellQuoted(in) + " " + shellQuoted(out); }

    test::TempDir dir;
    std::string in = dir.file("in.wav");
    std::string out = dir.file("out.wav");
};

TEST_F(EditCommandTest, WritesTheEditOfTheSelection)
{
    // Volume at 99 doubles nearly: 110 and 120 lie below silence and go further down.
    ASSERT_EQ(runCli("edit --mode volume --points 99,99 --period 0.001 --select 2:3" + paths()), 0);
    EXPECT_EQ(written(), (std::vector<int>{100, 93, 113, 130, 140, 150}));
}

TEST_F(EditCommandTest, WithoutASelectionEditsTheWholeSound)
{
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1" + paths()), 0);
    EXPECT_EQ(written(), (std::vector<int>{128}));
}

TEST_F(EditCommandTest, MarkersSelectAsTheWindowCountsThem)
{
    // Six samples: position P selects sample Trunc(P × 5 ÷ 416) + 1.
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --markers 84:250" + paths()), 0);
    EXPECT_EQ(written(), (std::vector<int>{100, 140, 150})); // samples 2..4 deleted
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --markers 250:84" + paths()), 0);
    EXPECT_EQ(written(), (std::vector<int>{100, 110, 120, 120, 130, 140, 150})); // 4 and 2
    EXPECT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --markers 0:417" + paths()), 1);
    EXPECT_EQ(
        runCli("edit --mode delete --points 50,50 --period 1 --markers 0:9 --select 1:2" + paths()),
        1);
}

TEST_F(EditCommandTest, CrossedMarkersDeleteIntoALongerSound)
{
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --select 5:2" + paths()), 0);
    EXPECT_EQ(written(), (std::vector<int>{100, 110, 120, 130, 120, 130, 140, 150}));
}

TEST_F(EditCommandTest, SoundsWithoutAWholeSampleComeBackUnchanged)
{
    // An empty data chunk and one byte of a 16-bit sound: the markers give selections outside
    // them, which every edit checks.
    struct Case
    {
        const char* what;
        test::WavBuilder file;
        const char* args;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"waveform on an empty data chunk",
         test::WavBuilder::pcm(11025, 1, {}),
         "--mode waveform --markers 0:0",
         {}},
        {"pitch on one 16-bit byte",
         test::WavBuilder::pcm(11025, 2, {0x5A}),
         "--mode pitch --markers 416:416",
         {0x5A}},
        {"volume on one 16-bit byte",
         test::WavBuilder::pcm(11025, 2, {0x5A}),
         "--mode volume --markers 0:0",
         {0x5A}},
        {"delete on one 16-bit byte",
         test::WavBuilder::pcm(11025, 2, {0x5A}),
         "--mode delete --markers 0:0",
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.file.writeTo(in);
        ASSERT_EQ(runCli(std::string("edit --points 99,99 --period 0.01 ") + c.args + paths()), 0);
        EXPECT_EQ(written(), c.expected);
    }
}

TEST_F(EditCommandTest, TheWaveformEditTakesTheAmplitude)
{
    // Level 0 adds −127.5 × A / 100: −38.25 at A = 30, truncated after the +128.
    ASSERT_EQ(runCli("edit --mode waveform --points 0,0 --period 0.01 --amplitude 30" + paths()),
              0);
    EXPECT_EQ(written(), (std::vector<int>{61, 71, 81, 91, 101, 111}));
}

TEST_F(EditCommandTest, MixingAddsTheFile)
{
    const std::string mix = dir.file("mix.wav");
    test::WavBuilder::pcm(11025, 1, {28}).writeTo(mix);
    ASSERT_EQ(runCli("edit --mode mixing --points 99,99 --period 0.01 --mix " + shellQuoted(mix) +
                     paths()),
              0);
    EXPECT_EQ(written(), (std::vector<int>{1, 11, 21, 31, 41, 51}));
}

TEST_F(EditCommandTest, ARefusedMixingFileGivesTheUnchangedSoundAndStatus2)
{
    const std::string mix = dir.file("mix.wav");
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2});
    stereo.nChannels = 2;
    stereo.writeTo(mix);
    EXPECT_EQ(runCli("edit --mode mixing --points 99,99 --period 0.01 --mix " + shellQuoted(mix) +
                     paths()),
              2);
    EXPECT_EQ(written(), (std::vector<int>{100, 110, 120, 130, 140, 150}));
}

TEST_F(EditCommandTest, ExitStatuses)
{
    struct Case
    {
        const char* name;
        std::string args;
        int expected;
    };
    const std::string ok = " --points 50,60 --period 0.01";
    const Case cases[] = {
        {"no mode", "edit" + ok + paths(), 1},
        {"unknown mode", "edit --mode echo" + ok + paths(), 1},
        {"no points", "edit --mode volume --period 0.01" + paths(), 1},
        {"one point", "edit --mode volume --points 50 --period 0.01" + paths(), 1},
        {"level above 99", "edit --mode volume --points 50,100 --period 0.01" + paths(), 1},
        {"empty level", "edit --mode volume --points 50,,60 --period 0.01" + paths(), 1},
        {"trailing comma", "edit --mode volume --points 50,60, --period 0.01" + paths(), 1},
        {"256 points", "edit --mode volume --points " + levels(256) + " --period 0.01" + paths(),
         1},
        {"255 points", "edit --mode volume --points " + levels(255) + " --period 0.01" + paths(),
         0},
        {"no period", "edit --mode volume --points 50,60" + paths(), 1},
        {"period 0", "edit --mode volume --points 50,60 --period 0" + paths(), 1},
        {"period below a float", "edit --mode volume --points 50,60 --period 1e-50" + paths(), 1},
        {"period not a number", "edit --mode volume --points 50,60 --period soon" + paths(), 1},
        {"selection start 0", "edit --mode volume" + ok + " --select 0:3" + paths(), 1},
        {"selection past the end", "edit --mode volume" + ok + " --select 2:7" + paths(), 1},
        {"selection without colon", "edit --mode volume" + ok + " --select 2" + paths(), 1},
        {"amplitude above 100", "edit --mode waveform" + ok + " --amplitude 101" + paths(), 1},
        {"mix file without mixing", "edit --mode volume" + ok + " --mix x.wav" + paths(), 1},
        {"one path", "edit --mode volume" + ok + " " + shellQuoted(in), 1},
        {"input not a WAV file",
         "edit --mode volume" + ok + " " + shellQuoted(dir.file("none.wav")) + " " +
             shellQuoted(out),
         2},
        {"output not writable",
         "edit --mode volume" + ok + " " + shellQuoted(in) + " " +
             shellQuoted(dir.file("no/out.wav")),
         3},
        {"crossed selection", "edit --mode volume" + ok + " --select 6:1" + paths(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCli(c.args), c.expected);
    }
}

} // namespace
} // namespace purmok
