// purmok-cli import: a sound file of any common format as a sound the editor holds.
#include "cli/Commands.h"
#include "cli/ExchangeOptions.h"
#include "cli/Streams.h"

#include "exchange/Import.h"
#include "storage/WavFile.h"

namespace purmok::cli {

namespace {

/// Imports `job.in` into a WAV file at `job.out`; the refusal's message goes to `cli.messages`.
int importOne(const ImportOptions& o, const Job& job, CliDocument& cli)
{
    SoundInput input = SoundInput::file(job.in);
    bool cutShort = false;
    if (job.in == kStdStream) {
        StandardInput read = readStandardInput(kMaxStreamImportBytes);
        cutShort = read.more;
        input = SoundInput::memory(kStandardInputName, std::move(read.bytes));
    }
    const ImportOutcome probe = probeImport(input);
    // A stream cut at the limit is refused for its size unless its head already tells that it
    // is no sound file: that reason is the better one.
    if (cutShort && !(probe.refusal && probe.refusal->kind == RefusalKind::Unreadable)) {
        cli.messages.showMessage(
            importRefusalMessage(streamTooLarge(), input.name, cli.messages.language()));
        return kExitRefused;
    }
    if (probe.refusal) {
        cli.messages.showMessage(
            importRefusalMessage(*probe.refusal, input.name, cli.messages.language()));
        return kExitRefused;
    }
    ImportChoice choice = defaultImportChoice(probe.info);
    choice.rate = o.rate.value_or(choice.rate);
    choice.bits = static_cast<std::uint16_t>(o.bits.value_or(choice.bits));
    const ImportOutcome imported = importSound(input, choice);
    if (imported.refusal) {
        cli.messages.showMessage(
            importRefusalMessage(*imported.refusal, input.name, cli.messages.language()));
        return kExitRefused;
    }
    const WaveSlot& sound = imported.sound;
    AtomicFile out = outputFile(job.out);
    out.write([&] { writeWavFile(out.writePath(), sound); });
    out.commit();
    return kExitOk;
}

CommandRun defineImport(CLI::App& app)
{
    const std::shared_ptr<ImportOptions> o = declareImportOptions(app);
    return [o](Language language) {
        const std::vector<Job> jobs = planJobs(
            o->files, o->batch, [](const std::string& name) { return withExtension(name, "wav"); },
            "IN OUT.wav");
        const QuietLibraries quiet;
        return runJobs("import", jobs, o->batch, language,
                       [&](const Job& job, CliDocument& cli, std::string&) {
                           return importOne(*o, job, cli);
                       });
    };
}

} // namespace

const Command kImportCommand = importCommand(defineImport);

} // namespace purmok::cli
