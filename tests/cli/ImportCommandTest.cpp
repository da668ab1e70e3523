// purmok-cli import as a black box: the same bytes as the import the window runs, the options,
// the standard streams, the refusals and their statuses, and the twin that runs it.
#include "exchange/Import.h"
#include "storage/WavFile.h"
#include "tests/exchange/SoundFixtures.h"
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace purmok {
namespace {

using test::runCliCaptured;
using test::shellQuoted;
using test::slurp;

// Runs the import command through a shell and holds what it writes against the library's import,
// called in the test's own process on the same input. The tests thus pin that the two agree, byte
// for byte where whole files are compared, without stating what resampled audio should look like.
// The fixture's input is half a second of stereo with a different tone in each channel, 330 and
// 530 Hz. Refusals are judged by status, text on standard error and the absence of an output.
// Tests that need another input, or a separate copy of the program, make it themselves in
// temporary directories.
class ImportCommandTest : public testing::Test
{
protected:
    ImportCommandTest()
    {
        in = dir.file("in.flac");
        // Just a path: nothing is written here, so a test of a refusal can check that the file
        // still doesn't exist.
        out = dir.file("out.wav");
        // Stereo 24-bit at 48 kHz, as sound libraries ship them.
        test::writeSoundFile(
            in, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2, 24000,
            [](std::int64_t i, int c) { return test::sineAt(i, 48000, 330.0 + 200 * c, 0.4); });
    }

    test::CliRun run(const std::string& args) const { return runCliCaptured(args, dir.path()); }

    /// The bytes the shared import function gives, as a WAV file of the editor's writer.
    std::string expectedFile(const ImportChoice& choice) const
    {
        const ImportOutcome imported = importSound(SoundInput::file(in), choice);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't stand
        // in a function that returns one. The message after it is evaluated only on failure, so
        // the refusal is read only when there is one.
        EXPECT_TRUE(imported.ok()) << importRefusalMessage(*imported.refusal, "");
        const std::string path = dir.file("expected.wav");
        // The sound goes through the editor's writer so that headers are compared as well as
        // samples. Each call overwrites the same file, whose bytes are returned at once.
        writeWavFile(path, imported.sound.Format, imported.sound.Data->data(),
                     imported.sound.ByteCount);
        return slurp(path);
    }

    test::TempDir dir;
    std::string in;
    std::string out;
};

TEST_F(ImportCommandTest, WritesWhatTheSharedImportGives)
{
    struct Case
    {
        const char* options;
        ImportChoice choice;
    };
    // Each option string starts with its own space, as it is joined straight onto the command's
    // name. The first case pins what a 48 kHz input becomes when no option is given.
    const Case cases[] = {
        {"", {44100, 16}},
        {" --rate 22050", {22050, 16}},
        {" --bits 8", {44100, 8}},
        {" --rate 11025 --bits 8", {11025, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const test::CliRun r =
            run(std::string("import") + c.options + " " + shellQuoted(in) + " " + shellQuoted(out));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string written = slurp(out);
        EXPECT_TRUE(written == expectedFile(c.choice)); // not printed: binary
        const WavReadOutcome read = readWavFile(out, WAVEFORMATEX{});
        ASSERT_TRUE(read.ok());
        // The format takes bytes a sample where the choice holds bits: 16 / 8 is 2.
        EXPECT_EQ(read.sound.Format, pcmFormat(c.choice.rate, c.choice.bits / 8));
        // 24000 frames at 48000 Hz are 0.5 s, so the count is half the rate. At 11025 Hz that is
        // 5512.5, and the tolerance of 1 lets it round either way.
        EXPECT_NEAR(read.sound.SampleCount, c.choice.rate / 2.0, 1);
    }
}

TEST_F(ImportCommandTest, StandardStreamsGiveTheSameBytes)
{
    const test::CliRun r = run("import - - <" + shellQuoted(in));
    ASSERT_EQ(r.status, 0) << r.err;
    // The expected file is imported from a path, so this also pins that input from a stream
    // changes nothing, header included.
    EXPECT_TRUE(r.out == expectedFile(ImportChoice{44100, 16}));
}

TEST_F(ImportCommandTest, RefusalsAndTheirStatuses)
{
    const std::string corrupt = dir.file("corrupt.ogg");
    // Starts with the Ogg page tag, but what follows is no valid page.
    std::ofstream(corrupt) << "OggS" << std::string(100, '\x01');
    const std::string empty = dir.file("empty.wav");
    // The braces matter: with parentheses this would declare a variable named empty instead of
    // creating a file of no bytes.
    std::ofstream{empty};
    const std::string tooLong = dir.file("long.wav");
    // 100000 frames at 8000 Hz are 12.5 s, the length the refusal must quote beside the limit of
    // 10 s.
    test::writeSoundFile(tooLong, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 100000,
                         [](std::int64_t, int) { return 0.0; });
    struct Case
    {
        const char* name;
        std::string args;
        int status;
        std::string err; ///< a part of stderr
    };
    const std::string to = " " + shellQuoted(out);
    // Status 1 is for the command line, 2 for an input that is refused or can't be opened, 3 for
    // an output that can't be written.
    const Case cases[] = {
        {"no output", "import " + shellQuoted(in), 1, ""},
        {"rate not offered", "import --rate 48000 " + shellQuoted(in) + to, 1, "--rate"},
        {"bits not offered", "import --bits 24 " + shellQuoted(in) + to, 1, "--bits"},
        {"corrupt", "import " + shellQuoted(corrupt) + to, 2, "このファイルは取り込めません。\n("},
        {"empty", "import " + shellQuoted(empty) + to, 2, "このファイルは取り込めません。\n("},
        {"missing", "import " + shellQuoted(dir.file("none.flac")) + to, 2,
         "(No such file or directory)"},
        {"too long", "import " + shellQuoted(tooLong) + to, 2,
         "このファイルは長すぎて取り込めません。\n長さ 12.5 秒 (上限 10 秒)"},
        {"output not writable",
         "import " + shellQuoted(in) + " " + shellQuoted(dir.file("no/o.wav")), 3,
         "ファイルの書き込みに失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(ImportCommandTest, ManyInputsAreWrittenUnderTheirNamesAsWav)
{
    const std::string second = dir.file("two.ogg");
    test::writeSoundFile(second, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 2205,
                         [](std::int64_t i, int) { return test::sineAt(i, 22050, 440, 0.3); });
    const std::string outDir = dir.file("out");
    const test::CliRun listed = run("import --dry-run --out-dir " + shellQuoted(outDir) + " " +
                                    shellQuoted(in) + " " + shellQuoted(second));
    // The dry run prints one output path a line, in the order of the inputs, with .wav in place of
    // each ending.
    EXPECT_EQ(listed.out, outDir + "/in.wav\n" + outDir + "/two.wav\n");
    const test::CliRun r = run("import --out-dir " + shellQuoted(outDir) + " " + shellQuoted(in) +
                               " " + shellQuoted(second));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(slurp(outDir + "/in.wav") == expectedFile(ImportChoice{44100, 16}));
    // Without --rate the 22050 Hz input keeps its rate, while the 48 kHz one above comes down to
    // 44100.
    EXPECT_EQ(readWavFile(outDir + "/two.wav", WAVEFORMATEX{}).sound.Format, pcmFormat(22050, 2));

    // Two inputs of one name would write one output.
    const std::string clash = dir.file("in.ogg");
    // in.flac and in.ogg differ only in their endings, which both become .wav, so each would go to
    // out/in.wav. The command refuses this as a usage error.
    std::filesystem::copy_file(second, clash);
    EXPECT_EQ(run("import --out-dir " + shellQuoted(outDir) + " " + shellQuoted(in) + " " +
                  shellQuoted(clash))
                  .status,
              1);
}

TEST_F(ImportCommandTest, TheTwinIsFoundBesideTheProgramOnly)
{
    // purmok-cli copied alone, with a stand-in twin on PATH: it must not be taken.
    const std::string bin = dir.file("bin");
    const std::string decoy = dir.file("path");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(decoy);
    std::filesystem::copy_file(PURMOK_CLI, bin + "/purmok-cli");
    // The decoy succeeds without doing anything, so taking it would show as status 0 instead of 3.
    std::ofstream(decoy + "/purmok-cli-exchange") << "#!/bin/sh\nexit 0\n";
    // It has to be executable: a search of PATH would pass over it otherwise, and the test would
    // prove nothing.
    std::filesystem::permissions(decoy + "/purmok-cli-exchange", std::filesystem::perms::owner_all);
    // The command line is built here because this test runs its own copy of the program. The
    // decoy's directory comes first in PATH, with the usual ones kept after it.
    const std::string command = "PATH=" + shellQuoted(decoy) + ":\"$PATH\" " +
                                shellQuoted(bin + "/purmok-cli") + " import " + shellQuoted(in) +
                                " " + shellQuoted(out) + " 2>" + shellQuoted(dir.file("err"));
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only for a process that exited by itself, so this is checked
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(slurp(dir.file("err")).find("purmok-cli-exchange can't be run"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ImportCommandTest, AHelperThatIsPurmokCliItselfIsRefusedAtOnce)
{
    // Installed as the helper by a packaging slip, purmok-cli would hand the command to itself
    // for ever: the files are compared, whatever their names.
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*place)(const std::string& program, const std::string& helper);
    };
    const Case cases[] = {
        {"a symbolic link to purmok-cli",
         [](const std::string& program, const std::string& helper) {
             // A relative link is resolved from the directory that holds it, so the target is
             // worked out from the helper's parent: ../../bin/purmok-cli.
             std::filesystem::create_symlink(std::filesystem::relative(program, helper + "/.."),
                                             helper);
         }},
        {"a hard link to purmok-cli",
         [](const std::string& program, const std::string& helper) {
             // A hard link has no target to follow. Both names are the same file, so only the
             // file's identity gives it away, not its path.
             std::filesystem::create_hard_link(program, helper);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new prefix for each case, so that the helper's name is free when the link is made.
        const test::TempDir prefix;
        const std::string program = prefix.file("bin/purmok-cli");
        const std::string helper = prefix.file("libexec/purmok/purmok-cli-exchange");
        std::filesystem::create_directories(prefix.file("bin"));
        std::filesystem::create_directories(prefix.file("libexec/purmok"));
        std::filesystem::copy_file(PURMOK_CLI, program);
        c.place(program, helper);
        const std::string err = dir.file("err");
        // The bound guards against the loop.
        const std::string command = "timeout 60 " + shellQuoted(program) + " import " +
                                    shellQuoted(in) + " " + shellQuoted(out) + " 2>" +
                                    shellQuoted(err);
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // If the time ran out, timeout would exit with 124, so a loop shows up here as a wrong
        // status.
        EXPECT_EQ(WEXITSTATUS(status), 3);
        // The whole text is compared, so the message must come exactly once. The path is printed
        // as it is formed from the program's directory, with the bin/../ left in.
        EXPECT_EQ(slurp(err), "purmok-cli import: " + prefix.file("bin/../libexec/purmok/") +
                                  "purmok-cli-exchange can't be run (it is purmok-cli itself, "
                                  "not its helper purmok-cli-exchange, which is missing)\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(ImportCommandTest, ABatchKeepsOneLineAFileWhateverTheDecodersSay)
{
    // MP3 frames damaged throughout: libmpg123 prints lines of its own about some of them.
    SF_INFO info{};
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    info.samplerate = 44100;
    info.channels = 1;
    // The check needs a rate and a channel count as well as the format, hence the fields filled in
    // above.
    if (sf_format_check(&info) != SF_TRUE) {
        GTEST_SKIP() << "this libsndfile has no MP3";
    }
    const std::string mp3 = dir.file("sound.mp3");
    test::writeSoundFile(mp3, info.format, 44100, 1, 44100,
                         [](std::int64_t i, int) { return test::sineAt(i, 44100, 440, 0.5); });
    const std::string sound = slurp(mp3);
    std::string args = "import -j 1 --out-dir " + shellQuoted(dir.file("outs"));
    // A fixed start makes the damage the same on every run. The value carries on from file to
    // file, so the eight are damaged differently.
    std::uint32_t noise = 1;
    for (int n = 0; n < 8; ++n) {
        std::string damaged = sound;
        // The first 100 bytes stay as they were; from there on every 13th byte is replaced.
        for (std::size_t i = 100; i < damaged.size(); i += 13) {
            noise = noise * 1664525U + 1013904223U;
            // The top byte is used because the low bits of such a generator repeat after short
            // periods. The product wraps at 32 bits, which is defined for unsigned values. The
            // first step gives 1015568748, whose top byte is 60.
            damaged[i] = static_cast<char>(noise >> 24);
        }
        const std::string path = dir.file("damaged-" + std::to_string(n) + ".mp3");
        std::ofstream(path, std::ios::binary) << damaged;
        args += " " + shellQuoted(path);
    }
    const std::string refused = dir.file("refused.ogg");
    std::ofstream(refused) << "OggS" << std::string(100, '\x01');
    const test::CliRun r = run(args + " " + shellQuoted(refused));
    // The refused file sets the status of the whole batch. With a single line allowed below, the
    // eight damaged files must pass without a word.
    EXPECT_EQ(r.status, 2);
    // The one line is the refused file's, starting with its path.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // line break that the message has for a single input is a space here, to keep it on one line.
    EXPECT_EQ(r.err.rfind(refused + " このファイルは取り込めません。 (", 0), 0u) << r.err;
}

TEST_F(ImportCommandTest, TheHelpTellsThatLongFilesAreRefused)
{
    const test::CliRun r = run("import --help");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("one longer than 10 seconds, is refused"), std::string::npos) << r.out;
    // The line break is part of the text looked for, so wrapping the help differently fails this
    // test.
    EXPECT_NE(r.out.find("import refuses a file longer than ten\nseconds instead"),
              std::string::npos)
        << r.out;
}

// --start and --length in seconds take a stretch of a file longer than a sound may be, rounded to
// the nearest frame; --channel takes one channel; a mean that loses the channels' energy warns.
TEST_F(ImportCommandTest, AStretchAndAChannelOfALongerFile)
{
    const std::string longer = dir.file("long.wav");
    test::writeSoundFile(
        longer, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 8000 * 15,
        [](std::int64_t i, int c) { return (c == 0 ? 1 : -1) * test::sineAt(i, 8000, 200, 0.5); });
    // The file lasts 15 s, so without a stretch it is refused as too long.
    EXPECT_EQ(run("import " + shellQuoted(longer) + " " + shellQuoted(out)).status, 2);

    test::CliRun r = run("import --rate 11025 --start 12.00006 --length 2.5 " +
                         shellQuoted(longer) + " " + shellQuoted(out));
    ASSERT_EQ(r.status, 0) << r.err;
    // The mean of channels in opposite phase is silence, and said to be.
    EXPECT_NE(r.err.find("warning: " + longer +
                         ": the mean of its channels keeps less than a "
                         "quarter of their energy"),
              std::string::npos)
        << r.err;

    r = run("import --rate 11025 --bits 16 --start 12.00006 --length 2.5 --channel right " +
            shellQuoted(longer) + " " + shellQuoted(out));
    ASSERT_EQ(r.status, 0) << r.err;
    // With a single channel taken there is no mean, hence no warning.
    EXPECT_EQ(r.err, "");
    ImportChoice choice{11025, 16};
    choice.startFrame = 96000; // 12.00006 s at 8000 Hz: 96000.48 frames
    // 2.5 s at 8000 Hz. The stretch ends at 14.5 s, inside the file's 15.
    choice.frames = 20000;
    choice.channels = ChannelChoice::Right;
    const ImportOutcome expected = importSound(SoundInput::file(longer), choice, {});
    const WavReadOutcome read = readWavFile(out, WAVEFORMATEX{});
    ASSERT_TRUE(read.ok());
    // Only the sample data is compared here, not the files' bytes.
    EXPECT_EQ(*read.sound.Data, *expected.sound.Data);

    // A start past the end of the 15 s file is a matter of the input, so status 2. A length over
    // 10 s and an unknown channel name are wrong for any file and give 1.
    EXPECT_EQ(run("import --start 20 " + shellQuoted(longer) + " " + shellQuoted(out)).status, 2);
    EXPECT_EQ(run("import --length 10.5 " + shellQuoted(longer) + " " + shellQuoted(out)).status,
              1);
    EXPECT_EQ(run("import --channel middle " + shellQuoted(longer) + " " + shellQuoted(out)).status,
              1);
}

} // namespace
} // namespace purmok
