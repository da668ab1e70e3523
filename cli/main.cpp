// purmok-cli: the editor's operations from the command line, for build scripts and tests.
#include "cli/Commands.h"
#include "document/Errors.h"

#include <array>
#include <cstring>
#include <iostream>
#include <new>

namespace {

using namespace purmok::cli;

const std::array<const Command*, 5> kCommands{&kInfoCommand, &kLengthCommand, &kEditCommand,
                                              &kConvertCommand, &kOverviewCommand};

void printHelp(std::ostream& out)
{
    out << "purmok-cli: the sound-effect editor's operations on WAV files.\n\n"
           "Usage:\n";
    for (const Command* command : kCommands) {
        out << command->usage << '\n';
    }
    out << "\nMany files in one run: with --out-dir DIR, edit, length, convert and overview take\n"
           "one or more inputs and write each output into DIR under its input's file name (a\n"
           "picture's ending becomes .png, or .pgm with --pgm). DIR is created when missing.\n"
           "Each input is read, built and written on its own, the noise generator starting\n"
           "afresh for each, so its output equals that of a single run. A refused input or an\n"
           "unwritten output is reported on one line of stderr starting with its path and\n"
           "does not stop the others. BATCH options:\n"
           "  -j N, --jobs N   build N files at a time, 1..256 (default: the number of cores)\n"
           "  --dry-run        list the outputs that would be written, one a line; write nothing\n"
           "  --quiet          no progress bar (shown on stderr only when stderr is a terminal\n"
           "                   and there are more than 4 files)\n"
           "The exit status is then the worst (highest) of all files.\n"
           "\nIN.wav may be - for standard input, and OUT.wav - for standard output. Every\n"
           "output is written beside its target and replaces it only when complete: a failed or\n"
           "interrupted run leaves the old file as it was and nothing else behind.\n"
           "\nExit status: 0 done, 1 wrong arguments, 2 input file refused (the reason on\n"
           "stderr), 3 output not written.\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::cerr << "purmok-cli: no command given; see purmok-cli --help\n";
        return kExitUsage;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        printHelp(std::cout);
        return kExitOk;
    }
    for (const Command* command : kCommands) {
        if (std::strcmp(argv[1], command->name) != 0) {
            continue;
        }
        try {
            return command->run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const UsageError& e) {
            std::cerr << "purmok-cli " << command->name << ": " << e.what() << '\n';
            return kExitUsage;
        } catch (const purmok::IoError& e) {
            std::cerr << withLineBreaks(e.what()) << '\n';
            return kExitFailed;
        } catch (const std::exception& e) {
            std::cerr << "purmok-cli " << command->name << ": " << withLineBreaks(e.what()) << '\n';
            return kExitFailed;
        }
    }
    std::cerr << "purmok-cli: unknown command '" << argv[1] << "'; see purmok-cli --help\n";
    return kExitUsage;
}
