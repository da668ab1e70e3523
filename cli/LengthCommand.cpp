// purmok-cli length: the length change of the length control.
#include "cli/Batch.h"
#include "cli/Commands.h"

namespace purmok::cli {

namespace {

int runLength(std::vector<std::string> argList)
{
    Args args(std::move(argList));
    const std::string tenths = args.require("tenths", "N");
    const int position = parseInt(tenths, "--tenths", kMinLengthPosition, kMaxLengthPosition);
    const BatchOptions batch = takeBatchOptions(args);
    const std::vector<Job> jobs = planJobs(args.positionals(), batch, keepName, "IN.wav OUT.wav");

    return runJobs("length", jobs, batch, [&](const Job& job, CliDocument& cli, std::string&) {
        if (!cli.load(job.in)) {
            return kExitRefused;
        }
        Document& doc = cli.doc;
        cli.buildInto(job.out, [&] { doc.LongHenkanWave(position); });
        return kExitOk;
    });
}

} // namespace

const Command kLengthCommand{
    "length",
    "  purmok-cli length --tenths N IN.wav OUT.wav | --out-dir DIR [BATCH] IN.wav...\n"
    "      IN.wav made N tenths of a second long (1..100): the head is kept, and a longer\n"
    "      sound is padded with silence.",
    runLength};

} // namespace purmok::cli
