// The options of purmok-cli import and export.
#include "cli/ExchangeOptions.h"

#include "exchange/Export.h"

namespace purmok::cli {

std::shared_ptr<ImportOptions> declareImportOptions(CLI::App& app)
{
    const auto o = std::make_shared<ImportOptions>();
    app.add_option("--rate", o->rate, "The rate of the sound, samples per second")
        ->type_name("11025|22050|44100")
        ->check(CLI::IsMember({11025U, 22050U, 44100U}));
    app.add_option("--bits", o->bits, "The sample width of the sound")
        ->type_name("8|16")
        ->check(CLI::IsMember({8, 16}));
    addBatchOptions(app, o->batch, o->files,
                    "IN OUT.wav, or the inputs with --out-dir (each written as NAME.wav)");
    return o;
}

std::shared_ptr<ExportOptions> declareExportOptions(CLI::App& app)
{
    const auto o = std::make_shared<ExportOptions>();
    app.add_option("--format", o->format, "The file format")
        ->type_name("wav16|wav24|flac|ogg")
        ->required()
        ->check(CLI::IsMember(exportFormatOptions()));
    app.add_option("--rate", o->rate, "The rate of the file, 8000..192000 (default: the sound's)")
        ->type_name("R")
        ->check(CLI::Range(kMinExportRate, kMaxExportRate));
    addBatchOptions(app, o->batch, o->files,
                    "IN.wav OUT, or the inputs with --out-dir (each written with its format's "
                    "ending)");
    return o;
}

std::vector<std::string> exportFormatOptions()
{
    std::vector<std::string> names;
    for (const ExportFormatName& format : kExportFormats) {
        names.emplace_back(format.option);
    }
    return names;
}

} // namespace purmok::cli
