// purmok-cli length: the length change of the length control.
#include "cli/Commands.h"

namespace purmok::cli {

namespace {

int runLength(std::vector<std::string> argList)
{
    Args args(std::move(argList));
    const std::string tenths = args.require("tenths", "N");
    const int position = parseInt(tenths, "--tenths", kMinLengthPosition, kMaxLengthPosition);
    const auto paths = args.positionals(2, "IN.wav OUT.wav");

    CliDocument cli;
    if (!cli.load(paths[0])) {
        return kExitRefused;
    }
    Document& doc = cli.doc;
    cli.buildInto(paths[1], [&] { doc.LongHenkanWave(position); });
    return kExitOk;
}

} // namespace

const Command kLengthCommand{
    "length",
    "  purmok-cli length --tenths N IN.wav OUT.wav\n"
    "      IN.wav made N tenths of a second long (1..100): the head is kept, and a longer\n"
    "      sound is padded with silence.",
    runLength};

} // namespace purmok::cli
