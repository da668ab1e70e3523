// purmok-cli export: a sound written as WAV, FLAC, Ogg Vorbis, Opus or MP3, with a loop, a
// loudness target, trimmed silence and fades when they are asked for.
#include "cli/Batch.h"
#include "cli/Commands.h"

#include "base/MessageText.h"
#include "cli/ExchangeOptions.h"
#include "cli/ExportChoice.h"

#include "exchange/Export.h"
#include "exchange/SoundFile.h"
#include "exchange/Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace purmok::cli {

namespace {

// Declares the options and returns the run that uses them. The parser fills `o` only after this
// function has returned, so the returned lambda shares its ownership.
CommandRun defineExport(CLI::App& app)
{
    const std::shared_ptr<ExportOptions> o = declareExportOptions(app);
    return [o](Language language) {
        // Wrong options throw here, before a job is planned or a sound loaded. The same entry then
        // gives the output ending and the encoding.
        const ExportFormatName& format = exportFormatNamed(o->format);
        checkExportOptions(*o, format);
        const std::vector<Job> jobs = planJobs(
            o->files, o->batch,
            [&](const std::string& name) { return withExtension(name, format.extension); },
            "IN.wav OUT");
        return runJobs(
            "export", jobs, o->batch, language,
            [&](const Job& job, CliDocument& cli, std::string& said) {
                if (!cli.load(job.in)) {
                    return kExitRefused;
                }
                const WaveSlot& sound = cli.doc.CurrentWave();
                // Asked before exportChoiceFor() and outputFile(), so an unsupported sound is
                // refused with no output opened.
                if (!canExport(sound)) {
                    cli.messages.showMessage(aboutFile(
                        job.in, translated(texts::kExportUnsupported, cli.messages.language())));
                    return kExitRefused;
                }
                const ExportChoice choice = exportChoiceFor(*o, format, sound);
                // The heap is grown only when this is the run's only file, and after the choice is
                // made, since the bytes needed depend on it.
                if (cli.onlyFile) {
                    prepareHeapFor(exportHeapBytes(sound, choice));
                }
                AtomicFile out = outputFile(job.out);
                ExportReport report;
                // The encoder opens its output by path, so it gets writePath(). If it throws,
                // commit() is not reached.
                out.write([&] { report = exportSound(sound, choice, out.writePath()); });
                out.commit();
                if (report.loudness) {
                    // Standard output holds the file: the level goes beside the messages.
                    (job.out == kStdStream ? cli.messages.text : said) +=
                        levelLine(job.out, *report.loudness);
                }
                // A loop was asked for but the report has none: the file is still written, so this
                // is a warning and the job counts as done.
                if (choice.loop && !report.loop) {
                    cli.messages.text += noLoopWarning(job.out);
                }
                return kExitOk;
            });
    };
}

} // namespace

const Command kExportCommand = exportCommand(defineExport);

} // namespace purmok::cli
