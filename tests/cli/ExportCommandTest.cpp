// purmok-cli export as a black box: each format at the sound's rate or another, the standard
// streams, the refusals and their statuses.
#include "tests/exchange/SoundFixtures.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace purmok {
namespace {

using test::shellQuoted;

using test::readSoundFile;

// Drives the export command through a shell and judges it by exit status, captured output and the
// files it leaves. The fixture writes one input into a temporary directory, a tenth of a second of
// mono 16-bit sine at 22050 Hz, and keeps the same samples in memory. What an exported file must
// hold is thus worked out from those samples, while the file itself is read back through
// libsndfile. GoogleTest builds a new fixture for each test, so outputs of one test are not seen
// through another's directory object.
class ExportCommandTest : public testing::Test
{
protected:
    ExportCommandTest()
    {
        in = dir.file("in.wav");
        // 2205 samples at 22050 Hz last 0.1 s. The later tests count on this length: it gives a
        // whole 4800 frames at 48000 Hz and stays under the 0.4 s a loudness measure needs.
        for (int i = 0; i < 2205; ++i) {
            values.push_back(
                static_cast<std::int16_t>(std::lround(test::sineAt(i, 22050, 500, 0.6) * 32767)));
        }
        test::WavBuilder::pcm16(22050, values).writeTo(in);
    }

    test::CliRun run(const std::string& args) const
    {
        return test::runCliCaptured(args, dir.path());
    }

    /// The input's samples at the top of 32 bits, as libsndfile gives a 16-bit file's.
    std::vector<int> inputSamples() const
    {
        std::vector<int> out;
        for (const std::int16_t v : values) {
            // The shift is done on an unsigned value because shifting a negative int left was
            // undefined before C++20. The sign survives: -1 becomes 0xFFFFFFFF, then 0xFFFF0000,
            // which is -65536 as an int.
            out.push_back(static_cast<int>(static_cast<std::uint32_t>(v) << 16));
        }
        return out;
    }

    test::TempDir dir;
    std::string in;
    std::vector<std::int16_t> values;
};

TEST_F(ExportCommandTest, EachFormatAtTheSoundsRate)
{
    struct Case
    {
        const char* format;
        int sfFormat;
        // False for a lossy format, whose samples can't be compared one by one.
        bool exact;
    };
    // The 24-bit file can be exact too: a 16-bit sample fits in it with zeros below, and
    // libsndfile puts both widths at the top of the int.
    const Case cases[] = {
        {"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"wav24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, true},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
        {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The format's name serves as the ending, as in out.wav16, so the container has to follow
        // from --format.
        const std::string out = dir.file(std::string("out.") + c.format);
        const test::CliRun r = run(std::string("export --format ") + c.format + " " +
                                   shellQuoted(in) + " " + shellQuoted(out));
        ASSERT_EQ(r.status, 0) << r.err;
        const test::SoundFileSamples file = readSoundFile(out);
        EXPECT_EQ(file.info.format, c.sfFormat);
        EXPECT_EQ(file.info.samplerate, 22050);
        EXPECT_EQ(file.info.channels, 1);
        ASSERT_EQ(file.info.frames, 2205);
        if (c.exact) {
            EXPECT_EQ(file.samples, inputSamples());
        }
    }
}

TEST_F(ExportCommandTest, AnotherRateAndTheStandardStreams)
{
    const std::string out = dir.file("out.flac");
    // The redirection is part of the arguments, as the whole string goes to a shell. The first
    // dash is the input, the second the output.
    const test::CliRun r = run("export --format flac --rate 48000 - - <" + shellQuoted(in));
    ASSERT_EQ(r.status, 0) << r.err;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read back.
    std::ofstream(out, std::ios::binary) << r.out;
    const test::SoundFileSamples file = readSoundFile(out);
    EXPECT_EQ(file.info.samplerate, 48000);
    // 2205 * 48000 / 22050 is exactly 4800.
    EXPECT_EQ(file.info.frames, 4800);
}

TEST_F(ExportCommandTest, RefusalsAndTheirStatuses)
{
    const std::string notWave = dir.file("text.wav");
    std::ofstream(notWave) << std::string(64, 'x');
    const std::string out = dir.file("out.ogg");
    const std::string to = " " + shellQuoted(out);
    struct Case
    {
        const char* name;
        std::string args;
        int status;
    };
    // Status 1 is for options that are wrong in themselves or don't fit the sound, 2 for an input
    // that can't be read, 3 for an output that can't be written. The loop to 2206 ends one sample
    // past the 2205 there are, and the loop 50:150 starts before the stretch 100:200.
    const Case cases[] = {
        {"no format", "export " + shellQuoted(in) + to, 1},
        {"format not offered", "export --format aiff " + shellQuoted(in) + to, 1},
        {"Opus at another rate", "export --format opus --rate 44100 " + shellQuoted(in) + to, 1},
        {"a loop in MP3", "export --format mp3 --loop whole " + shellQuoted(in) + to, 1},
        {"a quality of WAV", "export --format wav16 --quality 0.5 " + shellQuoted(in) + to, 1},
        {"a crossfade without a loop", "export --format ogg --crossfade 10 " + shellQuoted(in) + to,
         1},
        {"a ceiling without a target", "export --format ogg --true-peak -2 " + shellQuoted(in) + to,
         1},
        {"a target out of range", "export --format ogg --normalize 3 " + shellQuoted(in) + to, 1},
        {"a fade below 0", "export --format ogg --fade-in -5 " + shellQuoted(in) + to, 1},
        {"a loop past the sound", "export --format ogg --loop 1:2206 " + shellQuoted(in) + to, 1},
        {"a loop outside the stretch",
         "export --format ogg --select 100:200 --loop 50:150 " + shellQuoted(in) + to, 1},
        {"a stretch from 0", "export --format ogg --select 0:20 " + shellQuoted(in) + to, 1},
        {"a loop of no form", "export --format ogg --loop all " + shellQuoted(in) + to, 1},
        {"rate too low", "export --format ogg --rate 4000 " + shellQuoted(in) + to, 1},
        {"input not a WAV file", "export --format ogg " + shellQuoted(notWave) + to, 2},
        {"output not writable",
         "export --format ogg " + shellQuoted(in) + " " + shellQuoted(dir.file("no/o.ogg")), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.args).status, c.status);
        // One name serves all the cases without a cleanup between them, since none may create it.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// The options as the help gives them: the stretch and the loop in 1-based samples of the sound
// (END before START allowed), the loop at the file's rate, the level reached printed.
TEST_F(ExportCommandTest, TheStretchTheLoopAndTheLevelAsTheOptionsGiveThem)
{
    const std::string out = dir.file("out.wav");
    test::CliRun r =
        run("export --format wav16 --select 2000:101 " + shellQuoted(in) + " " + shellQuoted(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::vector<int> all = inputSamples();
    // Samples 101 to 2000, counted from 1, are the indexes 100 to 1999. The end iterator is one
    // past them, which makes 1900 samples in forward order.
    EXPECT_EQ(readSoundFile(out).samples, std::vector<int>(all.begin() + 100, all.begin() + 2000));

    // Samples 101 and 1001 of the sound at 22050 Hz are the 0-based 200 and 2000 at 44100 Hz.
    r = run("export --format wav16 --rate 44100 --loop 101:1001 " + shellQuoted(in) + " " +
            shellQuoted(out));
    ASSERT_EQ(r.status, 0) << r.err;
    SF_INFO info{};
    SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    SF_INSTRUMENT instrument{};
    // The loop is not among the samples, so it is asked for separately. libsndfile answers SF_TRUE
    // here only when the file carries instrument data.
    ASSERT_EQ(sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
    sf_close(file);
    ASSERT_EQ(instrument.loop_count, 1);
    EXPECT_EQ(instrument.loops[0].start, 200U);
    EXPECT_EQ(instrument.loops[0].end, 2001U); // libsndfile's: one past the last sample

    r = run("export --format flac16 --normalize -20 --true-peak -3 " + shellQuoted(in) + " " +
            shellQuoted(dir.file("out.flac")));
    // A sound too short to measure still exports with status 0, and the note about it goes to
    // standard output.
    ASSERT_EQ(r.status, 0) << r.err;
    // 0.1 s is too short for the gated measure: the true peak goes to the ceiling.
    EXPECT_EQ(r.out, dir.file("out.flac") +
                         ": too short for a loudness measure (under 0.4 s); true peak -3.0 dBTP\n");
}

TEST_F(ExportCommandTest, ManyInputsTakeTheirFormatsEnding)
{
    const std::string outDir = dir.file("out");
    const test::CliRun listed = run("export --format ogg --dry-run --out-dir " +
                                    shellQuoted(outDir) + " " + shellQuoted(in));
    EXPECT_EQ(listed.out, outDir + "/in.ogg\n");
    // Nothing in the test creates the output directory, so the command has to.
    ASSERT_EQ(run("export --format wav24 --out-dir " + shellQuoted(outDir) + " " + shellQuoted(in))
                  .status,
              0);
    // The ending is .wav and not the format's name; the 24 bits show only in the file's header.
    EXPECT_EQ(readSoundFile(outDir + "/in.wav").info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
}

} // namespace
} // namespace purmok
