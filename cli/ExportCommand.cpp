// purmok-cli export: a sound written as WAV, FLAC or Ogg Vorbis.
#include "cli/Commands.h"

#include "base/MessageText.h"
#include "cli/ExchangeOptions.h"

#include "exchange/Export.h"
#include "exchange/SoundFile.h"
#include "exchange/Texts.h"

#include <algorithm>
#include <cstring>

namespace purmok::cli {

namespace {

/// The format --format names.
const ExportFormatName& formatOf(const std::string& option)
{
    const auto at = std::find_if(kExportFormats.begin(), kExportFormats.end(),
                                 [&](const ExportFormatName& f) { return option == f.option; });
    if (at == kExportFormats.end()) {
        throw UsageError("--format must be wav16, wav24, flac or ogg, not '" + option + "'");
    }
    return *at;
}

CommandRun defineExport(CLI::App& app)
{
    const std::shared_ptr<ExportOptions> o = declareExportOptions(app);
    return [o](Language language) {
        const ExportFormatName& format = formatOf(o->format);
        const std::vector<Job> jobs = planJobs(
            o->files, o->batch,
            [&](const std::string& name) { return withExtension(name, format.extension); },
            "IN.wav OUT");
        return runJobs(
            "export", jobs, o->batch, language,
            [&](const Job& job, CliDocument& cli, std::string&) {
                if (!cli.load(job.in)) {
                    return kExitRefused;
                }
                const WaveSlot& sound = cli.doc.CurrentWave();
                if (!canExport(sound)) {
                    cli.messages.showMessage(aboutFile(
                        job.in, translated(texts::kExportUnsupported, cli.messages.language())));
                    return kExitRefused;
                }
                const ExportChoice choice{format.format,
                                          o->rate.value_or(sound.Format.nSamplesPerSec)};
                AtomicFile out = outputFile(job.out);
                out.write([&] { exportSound(sound, choice, out.writePath()); });
                out.commit();
                return kExitOk;
            });
    };
}

} // namespace

const Command kExportCommand = exportCommand(defineExport);

} // namespace purmok::cli
