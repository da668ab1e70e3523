// purmok-cli import: a sound file of any common format as a sound the editor holds.
#include "cli/Batch.h"
#include "cli/Commands.h"
#include "cli/ExchangeOptions.h"
#include "cli/Streams.h"

#include "exchange/Import.h"
#include "storage/WavFile.h"

#include <cmath>

namespace purmok::cli {

namespace {

/// The warning of an import whose mean lost most of the channels' energy, ending in a line
/// break.
std::string meanLossWarning(const std::string& name)
{
    return "purmok-cli: warning: " + name +
           ": the mean of its channels keeps less than a quarter of their energy (channels in "
           "opposite phase?); --channel left, right or loudest takes one of them\n";
}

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
    // A stretch of a longer file is taken: the length of the whole does not matter then.
    const bool stretch = o.start || o.length;
    if (probe.refusal && !(stretch && probe.refusal->kind == RefusalKind::TooLong)) {
        cli.messages.showMessage(
            importRefusalMessage(*probe.refusal, input.name, cli.messages.language()));
        return kExitRefused;
    }
    ImportChoice choice = defaultImportChoice(probe.info);
    choice.rate = o.rate.value_or(choice.rate);
    choice.bits = static_cast<std::uint16_t>(o.bits.value_or(choice.bits));
    if (stretch) {
        const auto frames = [&](double seconds) {
            return static_cast<std::int64_t>(std::nearbyint(seconds * probe.info.rate));
        };
        choice.startFrame = frames(o.start.value_or(0));
        choice.frames = o.length ? frames(*o.length) : maxImportFrames(probe.info.rate);
    }
    choice.channels = o.channel == "left"      ? ChannelChoice::Left
                      : o.channel == "right"   ? ChannelChoice::Right
                      : o.channel == "loudest" ? ChannelChoice::Loudest
                                               : ChannelChoice::Mean;
    if (cli.onlyFile) {
        prepareHeapFor(importHeapBytes(probe.info, choice));
    }
    // Read once, the channels weighed as they come: with no option given the sound is the
    // same as importSound's.
    const ImportOutcome imported = importSound(input, choice, ReadProgress{});
    if (imported.refusal) {
        cli.messages.showMessage(
            importRefusalMessage(*imported.refusal, input.name, cli.messages.language()));
        return kExitRefused;
    }
    if (imported.meanLosesEnergy()) {
        cli.messages.text += meanLossWarning(input.name);
    }
    const WaveSlot& sound = imported.sound;
    AtomicFile out = outputFile(job.out);
    writeWavFile(out, sound);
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
