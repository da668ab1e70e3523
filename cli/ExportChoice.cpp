// The export's options made a choice, shared by export and by a recipe's export step.
#include "cli/ExportChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace purmok::cli {

namespace {

/// A level in decibels with one decimal.
std::string decibels(double value)
{
    // Every value that is not finite takes this branch, so the text does not hang on how printf
    // spells an infinity.
    if (!std::isfinite(value)) {
        return "-inf";
    }
    char text[32];
    // One decimal is kept: -14.04 becomes "-14.0".
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

const ExportFormatName& exportFormatNamed(const std::string& option)
{
    // The comparison is exact, so "WAV16" is refused where "wav16" is found.
    const auto at = std::find_if(kExportFormats.begin(), kExportFormats.end(),
                                 [&](const ExportFormatName& f) { return option == f.option; });
    if (at == kExportFormats.end()) {
        throw UsageError("--format must be wav16, wav24, flac, flac16, flac24, ogg, opus or mp3, "
                         "not '" +
                         option + "'");
    }
    // A name can be in the table while the installed library lacks its encoder, so this is asked
    // separately and the message blames the system, not the option.
    if (!exportable(at->format)) {
        throw UsageError(std::string("this system's libsndfile does not write ") + at->label);
    }
    // The caller gets a reference into the table, not a copy.
    return *at;
}

void checkExportOptions(const ExportOptions& o, const ExportFormatName& format)
{
    // A rate left out passes; only one that is given and differs from kOpusRate is refused.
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

// The checks of checkExportOptions() are not repeated here, so that call must come first. What is
// left to refuse are spans, which can only be judged once the sound's length is known.
ExportChoice exportChoiceFor(const ExportOptions& o, const ExportFormatName& format,
                             const WaveSlot& sound)
{
    ExportChoice choice{format.format, o.rate.value_or(sound.Format.nSamplesPerSec)};
    const std::int32_t count = sound.SampleCount;
    if (o.select) {
        choice.stretch = parseSampleSpan(*o.select, "--select", count);
    }
    if (o.loop) {
        // A loop choice with no span stands for "whole", so that word skips the comparison with
        // the stretch below.
        choice.loop = LoopChoice{};
        if (*o.loop != "whole") {
            choice.loop->span = parseSampleSpan(*o.loop, "--loop", count);
            // Both spans count from the start of the whole sound, so they compare directly. With a
            // stretch of 1000 to 5000, a loop of 900 to 2000 is refused because 900 < 1000; equal
            // ends pass.
            if (choice.stretch && (choice.loop->span->first < choice.stretch->first ||
                                   choice.loop->span->last > choice.stretch->last)) {
                throw UsageError("--loop must lie within --select");
            }
        }
    }
    // Options with a plain default are filled in here; normalize, trim and quality stay unset when
    // not given.
    choice.crossfadeMs = o.crossfade.value_or(0);
    choice.loudnessTarget = o.normalize;
    choice.truePeakCeiling = o.truePeak.value_or(kDefaultTruePeakCeiling);
    choice.trimThreshold = o.trim;
    choice.fadeInMs = o.fadeIn.value_or(0);
    choice.fadeOutMs = o.fadeOut.value_or(0);
    choice.quality = o.quality;
    return choice;
}

std::string levelLine(const std::string& out, const LoudnessReached& level)
{
    const std::string name = out == kStdStream ? AtomicFile::kStandardOutputName : out;
    // Silence has a true peak of minus infinity and no level to tell, so it is sorted out before
    // the loudness is looked at.
    if (!std::isfinite(level.truePeak)) {
        return name + ": silent; left as it is\n";
    }
    if (!level.measured) {
        return name + ": too short for a loudness measure (under 0.4 s); true peak " +
               decibels(level.truePeak) + " dBTP\n";
    }
    // The loudness is dereferenced only here, after `measured` has been found true.
    return name + ": " + decibels(*level.loudness) + " LUFS integrated, true peak " +
           decibels(level.truePeak) + " dBTP" +
           (level.limitedByPeak ? " (held by the true peak ceiling)" : "") + "\n";
}

std::string noLoopWarning(const std::string& out)
{
    return "purmok-cli: warning: " + out +
           ": the loop lies wholly in the trimmed silence; no loop written\n";
}

} // namespace purmok::cli
