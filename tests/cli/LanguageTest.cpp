// purmok-cli's language: the messages about files (the reader's and the import's refusals, an
// output that can't be written) in Japanese unless --language en or the LANGUAGE variable asks
// for English.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace purmok {
namespace {

using test::runCliCaptured;
using test::shellQuoted;

TEST(LanguageTest, RefusalsAreInTheLanguageAskedFor)
{
    test::TempDir dir;
    const std::string notWave = dir.file("notes.wav");
    std::ofstream(notWave) << std::string(100, 'x'); // no RIFF tag
    const std::string japanese = "このファイルは\nWAVEファイルではありません\n";
    const std::string english = "This file is\nnot a WAVE file\n";
    const struct
    {
        const char* what;
        const char* environment; ///< before the command on its line
        std::string args;
        const std::string& message;
    } cases[] = {
        {"by default", "", "info " + shellQuoted(notWave), japanese},
        {"--language en before the command", "", "--language en info " + shellQuoted(notWave),
         english},
        {"--language en after it", "", "info --language en " + shellQuoted(notWave), english},
        {"--language ja", "", "--language ja info " + shellQuoted(notWave), japanese},
        {"LANGUAGE naming en", "LANGUAGE=en_GB.UTF-8", "info " + shellQuoted(notWave), english},
        {"LANGUAGE naming en before ja", "LANGUAGE=de:en:ja", "info " + shellQuoted(notWave),
         english},
        {"LANGUAGE naming ja before en", "LANGUAGE=ja:en", "info " + shellQuoted(notWave),
         japanese},
        {"LANGUAGE naming neither", "LANGUAGE=de:fr", "info " + shellQuoted(notWave), japanese},
        {"--language over LANGUAGE", "LANGUAGE=en", "--language ja info " + shellQuoted(notWave),
         japanese},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun run = runCliCaptured(c.args, dir.path(), c.environment);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.message);
    }
}

// The import's refusal (in the dynamically linked twin, which gets the same arguments and
// environment) and an output that can't be written (an IoError's message, made when it was
// thrown), in English.
TEST(LanguageTest, TheImportAndTheWriterSpeakEnglish)
{
    test::TempDir dir;
    const std::string corrupt = dir.file("corrupt.flac");
    std::ofstream(corrupt) << "fLaC and nothing more";
    const test::CliRun import = runCliCaptured("--language en import " + shellQuoted(corrupt) +
                                                   " " + shellQuoted(dir.file("out.wav")),
                                               dir.path());
    EXPECT_EQ(import.status, 2);
    EXPECT_EQ(import.err.rfind(corrupt + "\n\nThis file can't be imported.\n(", 0), 0u)
        << import.err;

    const std::string in = dir.file("in.wav");
    test::WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(100, 128)).writeTo(in);
    const std::string out = dir.file("missing/out.wav");
    const test::CliRun write = runCliCaptured(
        "length --tenths 5 " + shellQuoted(in) + " " + shellQuoted(out), dir.path(), "LANGUAGE=en");
    EXPECT_EQ(write.status, 3);
    EXPECT_EQ(write.err.rfind(out + "\n\nThe file could not be written. (", 0), 0u) << write.err;
}

TEST(LanguageTest, AnUnknownLanguageIsAUsageError)
{
    test::TempDir dir;
    const test::CliRun run = runCliCaptured("--language fr info -", dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--language"), std::string::npos) << run.err;
}

} // namespace
} // namespace purmok
