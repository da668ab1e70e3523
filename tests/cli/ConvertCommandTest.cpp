// purmok-cli convert as a black box: the written format candidate and the exit statuses.
#include "storage/WavFile.h"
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

// Fixture with a three-sample 8-bit input and an output path where nothing exists yet.
class ConvertCommandTest : public testing::Test
{
protected:
    ConvertCommandTest()
    {
        in = dir.file("in.wav");
        out = dir.file("out.wav");
        // The lowest value, silence and the highest value, so the ends of the 16-bit range are
        // reached as far as 8 bits can.
        test::WavBuilder::pcm(11025, 1, {0, 128, 255}).writeTo(in);
    }

    test::TempDir dir;
    std::string in;
    std::string out;
};

TEST_F(ConvertCommandTest, WritesTheConvertedSound)
{
    ASSERT_EQ(runCli("convert --rate 22050 --bits 16 " + shellQuoted(in) + " " + shellQuoted(out)),
              0);
    const WavReadOutcome file = readWavFile(out, WAVEFORMATEX{});
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.sound.Format, pcmFormat(22050, 2));
    // Twice the rate gives 3 × 2 = 6 samples. A mismatch stops the test, because the loop below
    // reads six.
    ASSERT_EQ(file.sound.SampleCount, 6);
    std::vector<int> samples;
    // Between 0 and 128 lies (-32768 + 0) ÷ 2 = -16384, and between 128 and 255 lies (0 + 32512) ÷
    // 2 = 16256. The sixth sample has no successor to lean towards and repeats 32512.
    for (std::int64_t i = 0; i < 6; ++i) {
        samples.push_back(readSample16(file.sound.Data->data(), i));
    }
    // 8-bit v becomes 256 × v − 32768; odd samples lie halfway, the last one holds.
    EXPECT_EQ(samples, (std::vector<int>{-32768, -16384, 0, 16256, 32512, 32512}));
}

TEST_F(ConvertCommandTest, ExitStatuses)
{
    struct Case
    {
        const char* name;
        std::string args;
        int expected;
    };
    // Begins with a space so that it can follow any option directly.
    const std::string paths = " " + shellQuoted(in) + " " + shellQuoted(out);
    // Status 1 stands for wrong arguments, 2 for an input that can't be used and 3 for an output
    // that can't be written. The last case names a folder that doesn't exist, which a single
    // conversion doesn't create.
    const Case cases[] = {
        {"no rate", "convert --bits 8" + paths, 1},
        {"no bits", "convert --rate 11025" + paths, 1},
        {"rate not offered", "convert --rate 16000 --bits 8" + paths, 1},
        {"rate not a number", "convert --rate fast --bits 8" + paths, 1},
        {"bits not offered", "convert --rate 11025 --bits 12" + paths, 1},
        {"one path", "convert --rate 11025 --bits 8 " + shellQuoted(in), 1},
        {"unknown option", "convert --rate 11025 --bits 8 --loud" + paths, 1},
        {"input not a WAV file",
         "convert --rate 11025 --bits 8 " + shellQuoted(dir.file("none.wav")) + " " +
             shellQuoted(out),
         2},
        {"output not writable",
         "convert --rate 11025 --bits 8 " + shellQuoted(in) + " " +
             shellQuoted(dir.file("no/out.wav")),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCli(c.args), c.expected);
    }
}

} // namespace
} // namespace purmok
