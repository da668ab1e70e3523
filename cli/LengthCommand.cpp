// purmok-cli length: the length change of the length control.
#include "cli/Batch.h"
#include "cli/Commands.h"

#include <memory>

namespace purmok::cli {

namespace {

CommandRun defineLength(CLI::App& app)
{
    struct Options
    {
        int tenths = 0;
        BatchOptions batch;
        std::vector<std::string> files;
    };
    // The options must outlive this function: the parser writes into them later, and the returned
    // lambda reads them through its own share.
    const auto o = std::make_shared<Options>();
    // The range check runs while the arguments are parsed, so the run sees a value within the
    // limits; 15 asks for 1.5 seconds.
    app.add_option("--tenths", o->tenths, "The new length in tenths of a second, 1..100")
        ->type_name("N")
        ->required()
        ->check(CLI::Range(kMinLengthPosition, kMaxLengthPosition));
    addBatchOptions(app, o->batch, o->files, "IN.wav OUT.wav, or the inputs with --out-dir");

    return [o](Language language) {
        // With keepName an output made from its input's name keeps that name.
        const std::vector<Job> jobs = planJobs(o->files, o->batch, keepName, "IN.wav OUT.wav");
        return runJobs("length", jobs, o->batch, language,
                       [&](const Job& job, CliDocument& cli, std::string&) {
                           if (!cli.load(job.in)) {
                               return kExitRefused;
                           }
                           // The position must be set before writeCandidate(), which writes the
                           // length preview, not the sound as loaded.
                           cli.doc.setLengthPosition(o->tenths);
                           cli.writeCandidate(job.out, PreviewKind::psLength);
                           return kExitOk;
                       });
    };
}

} // namespace

const Command kLengthCommand{
    "length", "Make a sound N tenths of a second long",
    "IN.wav made N tenths of a second long (1..100): the head is kept, and a longer sound is\n"
    "padded with silence.",
    defineLength};

} // namespace purmok::cli
