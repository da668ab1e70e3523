// The options of purmok-cli import and export.
#include "cli/ExchangeOptions.h"

#include "exchange/Export.h"
#include "storage/WavFile.h"

#include <algorithm>

namespace purmok::cli {

// The checks attached here run while CLI11 parses, so a value outside its set or range is refused
// before the command runs. An option not given leaves its optional empty.
std::shared_ptr<ImportOptions> declareImportOptions(CLI::App& app)
{
    const auto o = std::make_shared<ImportOptions>();
    app.add_option("--rate", o->rate, "The rate of the sound, samples per second")
        ->type_name("11025|22050|44100")
        ->check(CLI::IsMember({11025U, 22050U, 44100U}));
    app.add_option("--bits", o->bits, "The sample width of the sound")
        ->type_name("8|16")
        ->check(CLI::IsMember({8, 16}));
    // The range bounds only the number itself; no file is open yet, so whether the start lies
    // within the sound can't be told here.
    app.add_option("--start", o->start, "Where the stretch taken starts, seconds of the file")
        ->type_name("S")
        ->check(CLI::Range(0.0, kMaxImportStart));
    // The cast gives both bounds the type double, which CLI::Range needs to deduce a single type.
    // Both ends are included, so a length of 0 passes this check.
    app.add_option("--length", o->length, "The stretch's length, seconds, at most 10")
        ->type_name("L")
        ->check(CLI::Range(0.0, static_cast<double>(kMaxSecondsKept)));
    // The default "mean" is set in ImportOptions, not here; this text only repeats it.
    app.add_option("--channel", o->channel, "Which channels the sound is made of (default mean)")
        ->type_name("mean|left|right|loudest")
        ->check(CLI::IsMember({"mean", "left", "right", "loudest"}));
    addBatchOptions(app, o->batch, o->files,
                    "IN OUT.wav, or the inputs with --out-dir (each written as NAME.wav)");
    // A compressed file's size tells nothing of its sound: the import sizes the heap itself.
    o->batch.heap.fileSizes = 0;
    return o;
}

std::shared_ptr<ExportOptions> declareExportOptions(CLI::App& app)
{
    const auto o = std::make_shared<ExportOptions>();
    // The accepted names come from exportFormatOptions and so follow kExportFormats, while the
    // type name shown in the help is a list kept by hand.
    app.add_option("--format", o->format, "The file format")
        ->type_name("wav16|wav24|flac|flac16|flac24|ogg|opus|mp3")
        ->required()
        ->check(CLI::IsMember(exportFormatOptions()));
    app.add_option("--rate", o->rate, "The rate of the file, 8000..192000 (default: the sound's)")
        ->type_name("R")
        ->check(CLI::Range(kMinExportRate, kMaxExportRate));
    // Stored as plain text, like --loop: the numbers can be checked only against a sample count,
    // which parseSampleSpan is given later.
    app.add_option("--select", o->select,
                   "Only the samples START..END of the sound, 1-based; END before START allowed")
        ->type_name("START:END");
    // Kept in a variable so that --crossfade can require it; normalize serves --true-peak in the
    // same way.
    CLI::Option* loop = app.add_option(
        "--loop", o->loop,
        "A loop in the file: the whole file, or samples START..END of the sound, 1-based");
    loop->type_name("whole|START:END");
    app.add_option("--crossfade", o->crossfade, "The loop's seam crossfaded over MS milliseconds")
        ->type_name("MS")
        ->check(CLI::Range(0.0, kMaxFadeMs))
        ->needs(loop);
    CLI::Option* normalize =
        app.add_option("--normalize", o->normalize,
                       "Integrated loudness to bring the sound to, LUFS (EBU R128), -70..0");
    normalize->type_name("LUFS")->check(CLI::Range(kMinLoudnessTarget, kMaxLoudnessTarget));
    // The -1 is only help text at this point: without the option truePeak stays empty, and the
    // code that reads it has to supply the default. The 0.6 of --quality is left to the reader in
    // the same way.
    app.add_option("--true-peak", o->truePeak,
                   "The true peak ceiling of --normalize, dBTP, -20..0 (default -1)")
        ->type_name("DB")
        ->check(CLI::Range(kMinTruePeakCeiling, kMaxTruePeakCeiling))
        ->needs(normalize);
    app.add_option("--trim", o->trim,
                   "Leading and trailing samples below DB dBFS left out, -120..0")
        ->type_name("DB")
        ->check(CLI::Range(kMinTrimThreshold, kMaxTrimThreshold));
    app.add_option("--fade-in", o->fadeIn, "A fade in over MS milliseconds")
        ->type_name("MS")
        ->check(CLI::Range(0.0, kMaxFadeMs));
    app.add_option("--fade-out", o->fadeOut, "A fade out over MS milliseconds")
        ->type_name("MS")
        ->check(CLI::Range(0.0, kMaxFadeMs));
    app.add_option("--quality", o->quality,
                   "The quality of ogg and opus, 0..1, 1 the best (default 0.6)")
        ->type_name("Q")
        ->check(CLI::Range(0.0, 1.0));
    addBatchOptions(app, o->batch, o->files,
                    "IN.wav OUT, or the inputs with --out-dir (each written with its format's "
                    "ending)");
    // Its buffers depend on the format and the rate: the export sizes the heap itself.
    o->batch.heap.fileSizes = 0;
    return o;
}

// Builds the list anew on each call, in the order of the table.
std::vector<std::string> exportFormatOptions()
{
    std::vector<std::string> names;
    for (const ExportFormatName& format : kExportFormats) {
        names.emplace_back(format.option);
    }
    return names;
}

SampleSpan parseSampleSpan(const std::string& text, const std::string& option, std::int32_t count)
{
    // Refused first, because 1..count holds no number when the sound is empty.
    if (count < 1) {
        throw UsageError(option + " needs a sound with samples; IN.wav has none");
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        throw UsageError(option + " must be START:END, not '" + text + "'");
    }
    const std::string what = option + " START and END";
    // Both halves are checked against 1..count before they are sorted, so a wrong number is
    // refused on whichever side it stands.
    const std::int64_t a = parseInt(text.substr(0, colon), what, 1, count);
    const std::int64_t b = parseInt(text.substr(colon + 1), what, 1, count);
    // Sorting and then subtracting 1 gives 0-based ends, both included: "500:100" becomes first 99
    // and last 499, and "1:1" becomes 0 and 0, a single sample. The results stay within 0..count -
    // 1.
    return SampleSpan{std::min(a, b) - 1, std::max(a, b) - 1};
}

} // namespace purmok::cli
