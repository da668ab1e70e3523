// purmok-cli length as a black box: the written length candidate, the --tenths range and the
// refusals.
#include "storage/WavFile.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace purmok {
namespace {

using test::runCliCaptured;
using test::shellQuoted;

// Builds a small WAV in a temporary folder, has purmok-cli change its length, and checks the exit
// status, the error text and the file read back. A test must write `in` before it calls length().
// `dir` is declared ahead of both paths because their initialisers use it.
class LengthCommandTest : public testing::Test
{
protected:
    test::TempDir dir;
    std::string in = dir.file("in.wav");
    std::string out = dir.file("out.wav");

    // The paths are quoted but `tenths` goes to the shell as it is, so a caller with an empty
    // value must bring its own quotes or the argument vanishes.
    test::CliRun length(const std::string& tenths)
    {
        return runCliCaptured("length --tenths " + tenths + " " + shellQuoted(in) + " " +
                                  shellQuoted(out),
                              dir.path());
    }
};

TEST_F(LengthCommandTest, KeepsTheHeadAndPadsWithSilence)
{
    const struct
    {
        const char* what;
        test::WavBuilder file;
        const char* tenths;
        std::int32_t samples; ///< Trunc(rate × f32(tenths ÷ 10))
        // The length really reached, not the one asked for: 1102 ÷ 11025 gives 0.09995465, not
        // 0.1.
        float seconds;        ///< samples ÷ rate rounded once to a float
        // Unsigned 8-bit sound rests at 128, signed 16-bit sound at 0.
        std::uint8_t pad;     ///< the silence byte after the old sound
    } cases[] = {
        // f32(0.1) lies just above 0.1: 1102.50001 samples.
        {"8-bit, a tenth", test::WavBuilder::pcm(11025, 1, {7, 8, 9}), "1", 1102, 0.0999546498f,
         128},
        // f32(1.4) lies just below 1.4: 15434.9998 samples.
        {"16-bit, 1.4 s", test::WavBuilder::pcm(11025, 2, {7, 8, 9, 10}), "14", 15434, 1.39990926f,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.file.writeTo(in);
        ASSERT_EQ(length(c.tenths).status, 0);
        const WavReadOutcome file = readWavFile(out, WAVEFORMATEX{});
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.sound.Format, pcmFormat(11025, c.file.nBlockAlign));
        EXPECT_EQ(file.sound.SampleCount, c.samples);
        EXPECT_EQ(file.sound.Seconds, c.seconds);
        const SampleBuffer& bytes = *file.sound.Data;
        EXPECT_TRUE(std::equal(c.file.samples.begin(), c.file.samples.end(), bytes.begin()));
        // An empty tail would pass here too; the sample count checked above ensures there is one.
        EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(c.file.samples.size()),
                                bytes.end(), [&](std::uint8_t b) { return b == c.pad; }));
    }
}

TEST_F(LengthCommandTest, TakesTenthsFrom1To100)
{
    test::WavBuilder::pcm(11025, 1, {7}).writeTo(in);
    const struct
    {
        const char* tenths;
        int status;
    } cases[] = {{"0", 1}, {"1", 0}, {"100", 0}, {"101", 1}, {"-5", 1}, {"2.5", 1}, {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenths);
        // The single quotes keep "" an argument of its own.
        const test::CliRun run = length(std::string("'") + c.tenths + "'");
        EXPECT_EQ(run.status, c.status);
        if (c.status == 1) {
            EXPECT_NE(run.err.find("--tenths"), std::string::npos) << run.err;
        }
    }
}

TEST_F(LengthCommandTest, ARefusedFileExitsWithStatus2AndTheReadersMessage)
{
    // The tenths are valid here, so status 2 comes from the file, where wrong arguments give 1.
    test::WavBuilder stereo = test::WavBuilder::pcm(11025, 2, {1, 2});
    stereo.nChannels = 2;
    stereo.writeTo(in);
    const test::CliRun run = length("5");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "この形式のファイルには\n対応しておりません\n");
}

} // namespace
} // namespace purmok
