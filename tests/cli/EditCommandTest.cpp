// purmok-cli edit as a black box: the written edit candidate, the selection, the curve file, the
// period's units and the exit statuses.
#include "document/PeriodText.h"
#include "storage/WavFile.h"
#include "tests/support/Refusals.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace purmok {
namespace {

using test::kindOf;

using test::runCli;
using test::shellQuoted;
using test::slurp;

/// "50,50,...": `count` levels.
std::string levels(int count)
{
    // The first level is there before the loop, so the loop adds count - 1 more: levels(3) gives
    // "50,50,50". A count of 0 would still give one level.
    std::string text = "50";
    for (int i = 1; i < count; ++i) {
        text += ",50";
    }
    return text;
}

// Fixture with six 8-bit samples, all different, so an expected list shows which samples an edit
// touched, dropped or repeated.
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
        // A sound can be read successfully and still carry no data, so both are checked before the
        // pointer is used.
        if (!file.ok() || !file.sound.Data) {
            return {};
        }
        // Widened to int so that a failed comparison prints numbers and not characters. For a
        // 16-bit sound these are its single bytes, not its samples.
        return std::vector<int>(file.sound.Data->begin(), file.sound.Data->end());
    }

    std::string paths() const { return " " + shellQuoted(in) + " " + shellQuoted(out); }

    // Must stay the first member: the initialisers of the two paths below call it, and members are
    // initialised in the order of their declaration.
    test::TempDir dir;
    std::string in = dir.file("in.wav");
    std::string out = dir.file("out.wav");
};

TEST_F(EditCommandTest, WritesTheEditOfTheSelection)
{
    // Volume at 99 doubles nearly: 110 and 120 lie below silence and go further down.
    ASSERT_EQ(runCli("edit --mode volume --points 99,99 --period 0.001 --select 2:3" + paths()), 0);
    // Selections count from 1 and include both ends, so 2:3 touches 110 and 120 only. 110 lies 18
    // below the silent 128 and ends 35 below it, at 93; 120 lies 8 below and ends 15 below, at
    // 113.
    EXPECT_EQ(written(), (std::vector<int>{100, 93, 113, 130, 140, 150}));
}

TEST_F(EditCommandTest, WithoutASelectionEditsTheWholeSound)
{
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1" + paths()), 0);
    // Deleting everything leaves one silent sample and not an empty sound.
    EXPECT_EQ(written(), (std::vector<int>{128}));
}

TEST_F(EditCommandTest, MarkersSelectAsTheWindowCountsThem)
{
    // Six samples: position P selects sample Trunc(P × 5 ÷ 416) + 1.
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --markers 84:250" + paths()), 0);
    // 84 × 5 ÷ 416 = 1.01 gives sample 1 + 1 = 2, and 250 × 5 ÷ 416 = 3.005 gives 3 + 1 = 4. Both
    // positions lie just above a step, so one less would select the sample before.
    EXPECT_EQ(written(), (std::vector<int>{100, 140, 150})); // samples 2..4 deleted
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --markers 250:84" + paths()), 0);
    // Crossed markers aren't swapped. The result is what lies before sample 4 followed by what
    // lies after sample 2, so sample 3, the 120, appears twice.
    EXPECT_EQ(written(), (std::vector<int>{100, 110, 120, 120, 130, 140, 150})); // 4 and 2
    // Positions end at 416, so 417 is refused as a wrong argument. The next call shows that
    // markers and a sample selection exclude each other.
    EXPECT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --markers 0:417" + paths()), 1);
    EXPECT_EQ(
        runCli("edit --mode delete --points 50,50 --period 1 --markers 0:9 --select 1:2" + paths()),
        1);
}

TEST_F(EditCommandTest, CrossedMarkersDeleteIntoALongerSound)
{
    ASSERT_EQ(runCli("edit --mode delete --points 50,50 --period 1 --select 5:2" + paths()), 0);
    // Samples 1 to 4 come before the start and samples 3 to 6 follow the end, so 4 + 4 = 8 samples
    // remain and 120 and 130 are repeated.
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
    // The expected lists hold bytes. The odd byte 0x5A is passed through by pitch and volume,
    // while delete replaces it with one silent 16-bit sample, which is the two bytes 0, 0.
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
        // Replaces the six samples the fixture wrote.
        c.file.writeTo(in);
        // The status has to be checked first, since written() also gives an empty list for a file
        // that can't be read, which the first case would take for its expected result.
        ASSERT_EQ(runCli(std::string("edit --points 99,99 --period 0.01 ") + c.args + paths()), 0);
        EXPECT_EQ(written(), c.expected);
    }
}

TEST_F(EditCommandTest, TheWaveformEditTakesTheAmplitude)
{
    // Level 0 adds −127.5 × A / 100: −38.25 at A = 30, truncated after the +128.
    ASSERT_EQ(runCli("edit --mode waveform --points 0,0 --period 0.01 --amplitude 30" + paths()),
              0);
    // 100 - 38.25 = 61.75, which is cut to 61 and not rounded to 62. The other samples lose the
    // same amount.
    EXPECT_EQ(written(), (std::vector<int>{61, 71, 81, 91, 101, 111}));
}

TEST_F(EditCommandTest, MixingAddsTheFile)
{
    const std::string mix = dir.file("mix.wav");
    test::WavBuilder::pcm(11025, 1, {28}).writeTo(mix);
    ASSERT_EQ(runCli("edit --mode mixing --points 99,99 --period 0.01 --mix " + shellQuoted(mix) +
                     paths()),
              0);
    // 28 lies 100 below silence, and at level 99 each sample ends 99 lower: 100 becomes 1 and 150
    // becomes 51. The single sample of the mixing file acts on all six.
    EXPECT_EQ(written(), (std::vector<int>{1, 11, 21, 31, 41, 51}));
}

TEST_F(EditCommandTest, ARefusedMixingFileGivesTheUnchangedSoundAndStatus2)
{
    const std::string mix = dir.file("mix.wav");
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2});
    // Changed after pcm() has built the mono file, so the channel count is what differs from a
    // file that could be mixed.
    stereo.nChannels = 2;
    stereo.writeTo(mix);
    EXPECT_EQ(runCli("edit --mode mixing --points 99,99 --period 0.01 --mix " + shellQuoted(mix) +
                     paths()),
              2);
    // Status 2 doesn't mean that there is no output here: the sound is still written, as it was.
    EXPECT_EQ(written(), (std::vector<int>{100, 110, 120, 130, 140, 150}));
}

/// A second of a rising and falling 8-bit sound, for edits whose period shows in every sample.
class EditCommandPeriodTest : public EditCommandTest
{
protected:
    EditCommandPeriodTest()
    {
        // The base fixture has already written its six samples to the same path. These 11025, one
        // second at 11025 Hz, replace them.
        std::vector<std::uint8_t> samples(11025);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Runs from 64 to 191, at most 64 away from the silent 128, so a volume that nearly
            // doubles the distance still fits into 8 bits.
            samples[i] = static_cast<std::uint8_t>(64 + i % 128);
        }
        test::WavBuilder::pcm(11025, 1, samples).writeTo(in);
        // The levels are the ones the tests pass as --points 0,99,50,20, so both ways must give
        // the same bytes. The first line is a comment the reader has to skip.
        std::ofstream(curveFile) << "# four points\npurmok-curve 1\n4\n0 99 50 20\n";
    }

    /// The bytes OUT.wav holds after `edit` with `args`; empty when the run failed.
    std::string outputOf(const std::string& args)
    {
        // Removes the result of the call before, so that a run which writes nothing can't return
        // old bytes.
        std::remove(out.c_str());
        if (runCli("edit --mode volume " + args + paths()) != 0) {
            return {};
        }
        return slurp(out);
    }

    std::string curveFile = dir.file("wobble.pcurve");
};

TEST_F(EditCommandPeriodTest, EveryUnitGivesTheBytesOfItsSeconds)
{
    struct Case
    {
        const char* period;
        const char* seconds;
    };
    // At 120 beats a minute a quarter lasts 0.5 s, so an eighth is 0.25 s, dotted 0.25 × 1.5 =
    // 0.375 s and as a triplet 0.25 × 2 ÷ 3 = 0.1667 s. 8 Hz is 1 ÷ 8 s, 4 frames at 60 a second
    // are 4 ÷ 60 s and 3 at 24 are 0.125 s. The last row also shows that plain seconds may end in
    // s.
    const Case cases[] = {
        {"1/8@120bpm", "0.25"}, {"1/8.@120bpm", "0.375"}, {"1/8t@120bpm", "0.16666666666666667"},
        {"120ms", "0.12"},      {"8Hz", "0.125"},         {"4f@60", "0.066666666666666667"},
        {"3f@24", "0.125s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const std::string expected =
            outputOf("--points 0,99,50,20 --period " + std::string(c.seconds));
        // Two failed runs would both give an empty string and compare as equal, so the reference
        // must hold something.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(outputOf("--points 0,99,50,20 --period " + std::string(c.period)), expected);
    }
    // A different period gives different bytes: the comparison above can fail.
    EXPECT_NE(outputOf("--points 0,99,50,20 --period 0.3"),
              outputOf("--points 0,99,50,20 --period 0.25"));
}

TEST_F(EditCommandPeriodTest, CyclesFitTheSelection)
{
    // 11025 samples at 11025 Hz in four cycles: 0.25 s each; samples 101..1202 in three cycles:
    // 1102 ÷ 33075 s.
    EXPECT_EQ(outputOf("--points 0,99,50,20 --cycles 4"),
              outputOf("--points 0,99,50,20 --period 0.25"));
    // At 240 beats a minute a whole note lasts 4 × 60 ÷ 240 = 1 s, so a fraction of a whole note
    // reads as the same fraction of a second. That states 1102 ÷ 33075 s exactly, which a decimal
    // number couldn't.
    EXPECT_EQ(outputOf("--points 0,99,50,20 --select 101:1202 --cycles 3"),
              outputOf("--points 0,99,50,20 --select 101:1202 --period 1102/33075@240bpm"));
}

TEST_F(EditCommandPeriodTest, ACurveFileGivesTheBytesOfItsLevels)
{
    const std::string expected = outputOf("--points 0,99,50,20 --period 0.1");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(outputOf("--curve " + shellQuoted(curveFile) + " --period 0.1"), expected);
    // The redirection stands before the paths that outputOf appends. The shell accepts it anywhere
    // in the command, and the program never sees it.
    EXPECT_EQ(outputOf("--curve - --period 0.1 < " + shellQuoted(curveFile)), expected);
}

TEST_F(EditCommandPeriodTest, WrongCurvesAndPeriodsExitWithTheirReason)
{
    const std::string wrong = dir.file("wrong.pcurve");
    std::ofstream(wrong) << "purmok-curve 1\n3\n0 120 5\n";
    struct Case
    {
        std::string args;
        const char* reason;
    };
    const Case cases[] = {
        {"--curve " + shellQuoted(wrong) + " --period 0.1", "line 3: the level '120'"},
        {"--curve " + shellQuoted(dir.file("none.pcurve")) + " --period 0.1", "can't be read"},
        {"--curve " + shellQuoted(in) + " --period 0.1", "line 1: not a curve"},
        {"--curve - --period 0.1 - " + shellQuoted(out) + " < " + shellQuoted(curveFile),
         "both read standard input"},
        {"--points 0,99 --period 1/8", "--period must be seconds"},
        {"--points 0,99 --period 0Hz", "--period must be above 0"},
        {"--points 0,99 --period 1234567890123456789", "more than 18 digits"},
        {"--points 0,99 --cycles 2 --select 9:3", "--cycles needs a selection"},
        {"--points 0,99", "--period or --cycles"},
        {"--period 0.1", "--points or --curve"},
        {"--points 0,99 --period 0.1 --seed 5", "--seed is only for --mode noise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A lone dash between spaces marks the case that brings its own IN and OUT. A new case
        // with "--curve - " and the usual paths would match as well and would then run without
        // them.
        const bool ownPaths = c.args.find(" - ") != std::string::npos;
        const test::CliRun run = test::runCliCaptured(
            "edit --mode volume " + c.args + (ownPaths ? "" : paths()), dir.path());
        // Every one of these is a usage error, even a curve file that can't be read, whereas a
        // sound that can't be read gives 2.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

TEST_F(EditCommandTest, ExitStatuses)
{
    struct Case
    {
        const char* name;
        std::string args;
        int expected;
    };
    // Already holds points and a period, so a case that adds --curve or --cycles to it gives two
    // sources for the same thing.
    const std::string ok = " --points 50,60 --period 0.01";
    // Limits are tried from both sides where they are easy to miss: 255 points pass and 256 don't,
    // and 6 cycles over the 6 samples pass with exactly one sample each. The selection 2:7 fails
    // because the input ends at sample 6, while the crossed 6:1 is a valid selection.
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
        {"points and curve", "edit --mode volume" + ok + " --curve c.pcurve" + paths(), 1},
        {"period and cycles", "edit --mode volume" + ok + " --cycles 2" + paths(), 1},
        {"no cycles", "edit --mode volume --points 50,60 --cycles 0" + paths(), 1},
        {"1001 cycles", "edit --mode volume --points 50,60 --cycles 1001" + paths(), 1},
        // 1000 whole cycles over 6 samples: each shorter than one sample, as the window refuses.
        {"1000 cycles over 6 samples", "edit --mode volume --points 50,60 --cycles 1000" + paths(),
         1},
        {"6 cycles over 6 samples", "edit --mode volume --points 50,60 --cycles 6" + paths(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCli(c.args), c.expected);
    }
}

TEST_F(EditCommandTest, PeriodsAreCheckedByThePeriodEntrysOwnRule)
{
    // One table through purmok-cli and through the check the window's period entry runs, at
    // the input's 11025 Hz, where one sample lasts 90.70294... µs.
    struct Case
    {
        const char* text;
        std::optional<RefusalKind> refusal; ///< none: taken
    };
    // Each unit is tried at the 10 s limit and just past it: 600 ÷ 60 = 10 s but 601 ÷ 60 = 10.02
    // s, and a whole note at 24 beats a minute is 240 ÷ 24 = 10 s but 10.43 s at 23. At the short
    // end 11025 Hz is exactly one sample, and 90.8 µs is just above one where 90.7 µs is just
    // below.
    const Case cases[] = {
        {"0.1", std::nullopt},
        {"10", std::nullopt},
        {"10.000000001", RefusalKind::PeriodTooLong},
        {"1e18", RefusalKind::PeriodTooLong},
        {"0.1Hz", std::nullopt},
        {"0.0999Hz", RefusalKind::PeriodTooLong},
        {"600f@60", std::nullopt},
        {"601f@60", RefusalKind::PeriodTooLong},
        {"1/1@24bpm", std::nullopt},
        {"1/1@23bpm", RefusalKind::PeriodTooLong},
        {"11025Hz", std::nullopt},
        {"11026Hz", RefusalKind::BelowOneSample},
        {"0.0000908", std::nullopt},
        {"0.0000907", RefusalKind::BelowOneSample},
        {"1e-18", RefusalKind::BelowOneSample},
        {"0", RefusalKind::PeriodNotPositive},
        {"soon", RefusalKind::PeriodMalformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rule is asked directly first and then through the program, so if the two ever
        // disagree, the failing line tells which side moved.
        EXPECT_EQ(kindOf(enterPeriodText(c.text, 11025).refusal), c.refusal);
        const test::CliRun r = test::runCliCaptured("edit --mode volume --points 50,60 --period " +
                                                        shellQuoted(c.text) + paths(),
                                                    dir.path());
        EXPECT_EQ(r.status, c.refusal ? 1 : 0) << r.err;
        // A refused period must leave no output file behind, not even an empty one.
        EXPECT_EQ(std::filesystem::exists(out), !c.refusal);
        // Keeps the check above honest for the next case. Removing a file that isn't there is no
        // error.
        std::filesystem::remove(out);
        if (c.refusal == RefusalKind::PeriodTooLong) {
            EXPECT_NE(r.err.find("is longer than 10 s, the longest period"), std::string::npos)
                << r.err;
        } else if (c.refusal == RefusalKind::BelowOneSample) {
            EXPECT_NE(r.err.find("is shorter than one sample at 11025 Hz"), std::string::npos)
                << r.err;
        }
    }
    // The whole cycles over a selection, with the entry's own rule too: 4 cycles over 3 samples
    // are each shorter than one.
    EXPECT_EQ(kindOf(enterCycles(1, 3, 11025, 4).refusal), RefusalKind::BelowOneSample);
    const test::CliRun cycles = test::runCliCaptured(
        "edit --mode volume --points 50,60 --cycles 4 --select 1:3" + paths(), dir.path());
    EXPECT_EQ(cycles.status, 1);
    // Compared whole, so this must be the only line on standard error. Unlike the messages above
    // it names the cycles and the sample count, since no period was typed.
    EXPECT_EQ(cycles.err, "purmok-cli edit: --cycles 4 over 3 samples gives a period that is "
                          "shorter than one sample at 11025 Hz\n");
    // Three cycles over three samples last exactly one sample each, which is still allowed.
    EXPECT_EQ(runCli("edit --mode volume --points 50,60 --cycles 3 --select 1:3" + paths()), 0);
}

} // namespace
} // namespace purmok
