// purmok-cli import: a sound file of any common format as a sound the editor holds.
#include "cli/Commands.h"
#include "cli/ExchangeOptions.h"

#include "exchange/Import.h"
#include "storage/WavFile.h"

namespace purmok::cli {

namespace {

/// Imports `job.in` into a WAV file at `job.out`; the refusal's message goes to `cli.messages`.
int importOne(const ImportOptions& o, const Job& job, CliDocument& cli)
{
    const SoundInput input = job.in == kStdStream
                                 ? SoundInput::memory(kStandardInputName, readStandardInput())
                                 : SoundInput::file(job.in);
    const ImportOutcome probe = probeImport(input);
    if (probe.error != ImportError::None) {
        cli.messages.showMessage(probe.message);
        return kExitRefused;
    }
    ImportChoice choice = defaultImportChoice(probe.info);
    choice.rate = o.rate.value_or(choice.rate);
    choice.bits = static_cast<std::uint16_t>(o.bits.value_or(choice.bits));
    const ImportOutcome imported = importSound(input, choice);
    if (imported.error != ImportError::None) {
        cli.messages.showMessage(imported.message);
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
    return [o] {
        const std::vector<Job> jobs = planJobs(
            o->files, o->batch, [](const std::string& name) { return withExtension(name, "wav"); },
            "IN OUT.wav");
        return runJobs("import", jobs, o->batch,
                       [&](const Job& job, CliDocument& cli, std::string&) {
                           return importOne(*o, job, cli);
                       });
    };
}

} // namespace

const Command kImportCommand = importCommand(defineImport);

} // namespace purmok::cli
