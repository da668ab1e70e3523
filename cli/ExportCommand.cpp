// purmok-cli export: a sound written as WAV, FLAC, Ogg Vorbis, Opus or MP3, with a loop, a
// loudness target, trimmed silence and fades when they are asked for.
#include "cli/Batch.h"
#include "cli/Commands.h"

#include "base/MessageText.h"
#include "cli/ExchangeOptions.h"

#include "exchange/Export.h"
#include "exchange/SoundFile.h"
#include "exchange/Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace purmok::cli {

namespace {

/// The format --format names.
const ExportFormatName& formatOf(const std::string& option)
{
    const auto at = std::find_if(kExportFormats.begin(), kExportFormats.end(),
                                 [&](const ExportFormatName& f) { return option == f.option; });
    if (at == kExportFormats.end()) {
        throw UsageError("--format must be wav16, wav24, flac, flac16, flac24, ogg, opus or mp3, "
                         "not '" +
                         option + "'");
    }
    if (!exportable(at->format)) {
        throw UsageError(std::string("this system's libsndfile does not write ") + at->label);
    }
    return *at;
}

/// The options that need no sound checked against each other before a file is read.
void checkOptions(const ExportOptions& o, const ExportFormatName& format)
{
    if (format.format == ExportFormat::OggOpus && o.rate && *o.rate != kOpusRate) {
        throw UsageError("an Opus file is always at " + std::to_string(kOpusRate) +
                         " Hz; --rate must be left out or " + std::to_string(kOpusRate));
    }
    if (o.loop && !carriesLoop(format.format)) {
        throw UsageError(std::string("--loop: ") + format.label + " has no place for a loop");
    }
    if (o.quality && !hasQuality(format.format)) {
        throw UsageError("--quality is only for ogg and opus");
    }
}

/// The choice of `o` for `sound`; throws UsageError for a stretch or loop outside it.
ExportChoice choiceFor(const ExportOptions& o, const ExportFormatName& format,
                       const WaveSlot& sound)
{
    ExportChoice choice{format.format, o.rate.value_or(sound.Format.nSamplesPerSec)};
    const std::int32_t count = sound.SampleCount;
    if (o.select) {
        choice.stretch = parseSampleSpan(*o.select, "--select", count);
    }
    if (o.loop) {
        choice.loop = LoopChoice{};
        if (*o.loop != "whole") {
            choice.loop->span = parseSampleSpan(*o.loop, "--loop", count);
            if (choice.stretch && (choice.loop->span->first < choice.stretch->first ||
                                   choice.loop->span->last > choice.stretch->last)) {
                throw UsageError("--loop must lie within --select");
            }
        }
    }
    choice.crossfadeMs = o.crossfade.value_or(0);
    choice.loudnessTarget = o.normalize;
    choice.truePeakCeiling = o.truePeak.value_or(kDefaultTruePeakCeiling);
    choice.trimThreshold = o.trim;
    choice.fadeInMs = o.fadeIn.value_or(0);
    choice.fadeOutMs = o.fadeOut.value_or(0);
    choice.quality = o.quality;
    return choice;
}

/// A level in decibels with one decimal.
std::string decibels(double value)
{
    if (!std::isfinite(value)) {
        return "-inf";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

/// The line that tells the level a normalised file reached, ending in a line break.
std::string levelLine(const std::string& out, const LoudnessReached& level)
{
    const std::string name = out == kStdStream ? AtomicFile::kStandardOutputName : out;
    if (!std::isfinite(level.truePeak)) {
        return name + ": silent; left as it is\n";
    }
    if (!level.measured) {
        return name + ": too short for a loudness measure (under 0.4 s); true peak " +
               decibels(level.truePeak) + " dBTP\n";
    }
    return name + ": " + decibels(*level.loudness) + " LUFS integrated, true peak " +
           decibels(level.truePeak) + " dBTP" +
           (level.limitedByPeak ? " (held by the true peak ceiling)" : "") + "\n";
}

CommandRun defineExport(CLI::App& app)
{
    const std::shared_ptr<ExportOptions> o = declareExportOptions(app);
    return [o](Language language) {
        const ExportFormatName& format = formatOf(o->format);
        checkOptions(*o, format);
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
                if (!canExport(sound)) {
                    cli.messages.showMessage(aboutFile(
                        job.in, translated(texts::kExportUnsupported, cli.messages.language())));
                    return kExitRefused;
                }
                const ExportChoice choice = choiceFor(*o, format, sound);
                if (cli.onlyFile) {
                    prepareHeapFor(exportHeapBytes(sound, choice));
                }
                AtomicFile out = outputFile(job.out);
                ExportReport report;
                out.write([&] { report = exportSound(sound, choice, out.writePath()); });
                out.commit();
                if (report.loudness) {
                    // Standard output holds the file: the level goes beside the messages.
                    (job.out == kStdStream ? cli.messages.text : said) +=
                        levelLine(job.out, *report.loudness);
                }
                if (choice.loop && !report.loop) {
                    cli.messages.text += "purmok-cli: warning: " + job.out +
                                         ": the loop lies wholly in the trimmed silence; no loop "
                                         "written\n";
                }
                return kExitOk;
            });
    };
}

} // namespace

const Command kExportCommand = exportCommand(defineExport);

} // namespace purmok::cli
