// purmok-cli: the editor's operations from the command line, for build scripts and tests.
#include "cli/Commands.h"
#include "cli/Streams.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

using namespace purmok::cli;

const std::array<const Command*, 8> kCommands{&kInfoCommand,    &kLengthCommand,   &kEditCommand,
                                              &kConvertCommand, &kOverviewCommand, &kImportCommand,
                                              &kExportCommand,  &kRenderCommand};

/// What every command's help ends with: many files, the standard streams, the exit statuses.
constexpr const char* kCommonHelp =
    "Many files in one run: with --out-dir DIR, every command but info takes one or more\n"
    "inputs and writes each output into DIR under its input's file name (a picture's ending\n"
    "becomes .png, or .pgm with --pgm; an import's .wav; an export's that of its format; a\n"
    "render's that of its recipe's export, else .wav). DIR is created when missing. Each\n"
    "input is read, built and written on its own, the noise generator starting afresh for\n"
    "each, so its output equals that of a single run. A refused input or an unwritten\n"
    "output is reported on one line of stderr starting with its path and does not stop the\n"
    "others. The batch options:\n"
    "  -j N, --jobs N   build N files at a time, 1..256 (default: the number of cores)\n"
    "  --dry-run        list the outputs that would be written, one a line; write nothing\n"
    "  --quiet          no progress bar (shown on stderr only when stderr is a terminal and\n"
    "                   there are more than 4 files)\n"
    "The exit status is then the worst (highest) of all files.\n"
    "\n"
    "IN.wav may be - for standard input, and OUT.wav - for standard output; any other input\n"
    "must be a regular file. Every output is written beside its target (the file a link names)\n"
    "and replaces it only when complete, keeping its permissions: a failed or interrupted run\n"
    "leaves the old file as it was, and the next run to the same target removes anything left.\n"
    "Outputs are written as cp writes them, left to the system to put on the disk; --sync\n"
    "flushes them all to the disk, in one flush, before the command exits (any command that\n"
    "writes, one file or many).\n"
    "An output the user may not write is refused. A WAV input longer than ten seconds at its\n"
    "byte rate is cut there, with a warning on stderr; import refuses a file longer than ten\n"
    "seconds instead, and standard input larger than 64 MiB.\n"
    "\n"
    "Exit status: 0 done, 1 wrong arguments, 2 input file refused (the reason on stderr),\n"
    "3 output not written.";

/// The command the arguments name, the options before it passed over (--language with its
/// value); null when the first argument beyond them is no command (help, a mistake).
const Command* namedCommand(int argc, char* argv[])
{
    int at = 1;
    while (at < argc && std::string_view(argv[at]).starts_with("--language")) {
        at += std::string_view(argv[at]) == "--language" ? 2 : 1;
    }
    if (at >= argc) {
        return nullptr;
    }
    const auto command = std::find_if(kCommands.begin(), kCommands.end(), [&](const Command* c) {
        return argv[at] == std::string_view(c->name);
    });
    return command == kCommands.end() ? nullptr : *command;
}

} // namespace

int main(int argc, char* argv[])
{
    openStandardDescriptors();
    ignoreWriteSignals();
    // A command another program runs is handed on at once: that program parses the arguments
    // and reports their mistakes itself, as this one would, and the parse here would only add
    // its time to every run.
    const Command* named = namedCommand(argc, argv);
    if (named && named->handOn) {
        return named->handOn(named->name);
    }
    CLI::App app("purmok-cli: the sound-effect editor's operations on WAV files.", "purmok-cli");
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Print the help of every command");
    app.footer(std::string("Each command's own options: purmok-cli COMMAND --help.\n\n") +
               kCommonHelp);
    // The language of the messages about the files (the reader's and the import's refusals, a
    // file that can't be written); given before or after the command.
    std::string languageOption;
    app.add_option("--language", languageOption,
                   "The language of the messages about files: ja (the default) or en; without "
                   "it, en when the LANGUAGE variable names en before ja")
        ->check(CLI::IsMember({"ja", "en"}));
    app.fallthrough();

    // Only the command named is declared: declaring all eight takes a fifth of a millisecond,
    // a tenth of a whole edit. The program's help and a mistake in the command's name need all.
    const bool declareAll = named == nullptr;
    std::array<CommandRun, kCommands.size()> runs;
    std::array<CLI::App*, kCommands.size()> subcommands{};
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (!declareAll && kCommands[i] != named) {
            continue;
        }
        subcommands[i] = app.add_subcommand(kCommands[i]->name, kCommands[i]->summary);
        subcommands[i]->footer(kCommands[i]->details + "\n\n" + kCommonHelp);
        runs[i] = kCommands[i]->define(*subcommands[i]);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // A command's own --help comes here too, as the error of that command.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(e);
        }
        std::cerr << "purmok-cli: " << e.what() << "; see purmok-cli --help\n";
        return kExitUsage;
    }

    const char* languageVariable = std::getenv("LANGUAGE");
    const purmok::Language language =
        purmok::languageOfCode(languageOption)
            .value_or(purmok::languageOfList(languageVariable ? languageVariable : "")
                          .value_or(purmok::Language::Japanese));
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (subcommands[i] == nullptr || !subcommands[i]->parsed()) {
            continue;
        }
        const char* name = kCommands[i]->name;
        std::string err;
        const CommandRun& run = runs[i];
        const int status = runReportingFailures(
            name, [&] { return run(language); }, err, language);
        std::cerr << err;
        // What was printed on stdout must have reached it (a closed pipe, a full disk).
        if (!(std::cout << std::flush)) {
            std::cerr << "purmok-cli " << name << ": " << purmok::AtomicFile::kStandardOutputName
                      << " could not be written\n";
            return std::max(status, kExitFailed);
        }
        return status;
    }
    return kExitUsage;
}
