// purmok-cli convert: the format change of the format group.
#include "cli/Batch.h"
#include "cli/Commands.h"

#include <memory>

namespace purmok::cli {

namespace {

CommandRun defineConvert(CLI::App& app)
{
    struct Options
    {
        std::uint32_t rate = 0;
        int bits = 0;
        BatchOptions batch;
        std::vector<std::string> files;
    };
    // CLI11 keeps references to these fields and fills them when it parses, after this function
    // has returned. The returned run holds a copy of the pointer, which keeps them alive until
    // then.
    const auto o = std::make_shared<Options>();
    app.add_option("--rate", o->rate, "The new rate, samples per second")
        ->type_name("11025|22050|44100")
        ->required()
        ->check(CLI::IsMember({11025U, 22050U, 44100U}));
    app.add_option("--bits", o->bits, "The new sample width")
        ->type_name("8|16")
        ->required()
        ->check(CLI::IsMember({8, 16}));
    addBatchOptions(app, o->batch, o->files, "IN.wav OUT.wav, or the inputs with --out-dir");

    return [o](Language language) {
        const std::vector<Job> jobs = planJobs(o->files, o->batch, keepName, "IN.wav OUT.wav");
        // Several workers may call this lambda at once. It only reads the options, and runJobs
        // joins its threads before it returns, so the captured reference outlives each call.
        return runJobs("convert", jobs, o->batch, language,
                       [&](const Job& job, CliDocument& cli, std::string&) {
                           // The reason is already in cli.messages, and the output has not been
                           // opened yet.
                           if (!cli.load(job.in)) {
                               return kExitRefused;
                           }
                           // The choice must be set before writeCandidate, which builds from it.
                           // IsMember has let only 8 and 16 through, so false means 8 bits here.
                           cli.doc.setFormatChoice(FormatChoice{o->rate, o->bits == 16});
                           cli.writeCandidate(job.out, PreviewKind::psFormat);
                           return kExitOk;
                       });
    };
}

} // namespace

const Command kConvertCommand{
    "convert", "Convert a sound to another rate and sample width",
    "IN.wav converted to the rate and sample width, by linear interpolation with no filtering:\n"
    "halving or quartering the rate keeps every second or fourth sample.",
    defineConvert};

} // namespace purmok::cli
