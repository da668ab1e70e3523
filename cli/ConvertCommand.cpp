// purmok-cli convert: the format change of the format group.
#include "cli/Batch.h"
#include "cli/Commands.h"

#include "processing/Conversion.h"

namespace purmok::cli {

namespace {

int runConvert(std::vector<std::string> argList)
{
    Args args(std::move(argList));
    const std::string rateText = args.require("rate", "11025|22050|44100");
    const std::string bitsText = args.require("bits", "8|16");
    const int rate = parseInt(rateText, "--rate", 11025, 44100);
    if (rate != 11025 && rate != 22050 && rate != 44100) {
        throw UsageError("--rate must be 11025, 22050 or 44100, not '" + rateText + "'");
    }
    const int bits = parseInt(bitsText, "--bits", 8, 16);
    if (bits != 8 && bits != 16) {
        throw UsageError("--bits must be 8 or 16, not '" + bitsText + "'");
    }
    const BatchOptions batch = takeBatchOptions(args);
    const std::vector<Job> jobs = planJobs(args.positionals(), batch, keepName, "IN.wav OUT.wav");

    return runJobs("convert", jobs, batch, [&](const Job& job, CliDocument& cli, std::string&) {
        if (!cli.load(job.in)) {
            return kExitRefused;
        }
        Document& doc = cli.doc;
        cli.buildInto(job.out, [&] {
            HenkanWave(doc, FormatChoice{static_cast<std::uint32_t>(rate), bits == 16});
        });
        return kExitOk;
    });
}

} // namespace

const Command kConvertCommand{
    "convert",
    "  purmok-cli convert --rate 11025|22050|44100 --bits 8|16\n"
    "                     IN.wav OUT.wav | --out-dir DIR [BATCH] IN.wav...\n"
    "      IN.wav converted to the rate and sample width, by linear interpolation with no\n"
    "      filtering: halving or quartering the rate keeps every second or fourth sample.",
    runConvert};

} // namespace purmok::cli
