// The edit command's curve file and period options.
#include "cli/CurveOptions.h"

#include "storage/CurveLibrary.h"

namespace purmok::cli {

std::string curveTextReason(const Refusal& refusal)
{
    // The prefix is built up front for the kinds that concern one line. CurveTooLong leaves it
    // out, since it is about the text as a whole.
    const std::string line = "line " + std::to_string(refusal.line) + ": ";
    const std::string item = "'" + refusal.detail + "'";
    switch (refusal.kind) {
    case RefusalKind::CurveTooLong:
        return "longer than " + std::to_string(refusal.limit) + " bytes, so not a curve";
    case RefusalKind::NotCurve:
        return line + "not a curve: the first line must be '" + std::string(kCurveFormatName) +
               " " + std::to_string(kCurveFormatVersion) + "'";
    case RefusalKind::CurveNewerVersion:
        return line + "version " + item + " of the curve format is not readable here (only " +
               std::to_string(kCurveFormatVersion) + ")";
    case RefusalKind::MissingCount:
        return line + "the point count is missing";
    case RefusalKind::BadCount:
        return line + "the point count " + item + " is not a whole number from 2 to 255";
    case RefusalKind::MissingLevels:
        return line + "the levels are missing";
    case RefusalKind::BadLevel:
        return line + "the level " + item + " is not a whole number from 0 to 99";
    case RefusalKind::CountMismatch:
        return line + std::to_string(refusal.count) + " levels, but the point count is " +
               std::to_string(refusal.limit);
    case RefusalKind::ExtraText:
        return line + "unexpected " + item + " after the levels";
    default:
        break;
    }
    // Reached by kinds that are not about the curve's text. readCurveOption handles OpenFailed
    // itself before it calls this function, so that kind doesn't end up as an empty reason.
    return {};
}

EditCurve readCurveOption(const std::string& path, std::istream& standardInput)
{
    const bool fromStandardInput = path == kStdStream;
    const CurveTextOutcome read =
        fromStandardInput ? readCurveStream(standardInput) : readCurveFile(path);
    const std::string name =
        "--curve " + (fromStandardInput ? std::string("- (standard input)") : "'" + path + "'");
    // A failed open has no line to point at, so its message is the refusal's detail alone.
    if (read.refusal && read.refusal->kind == RefusalKind::OpenFailed) {
        throw UsageError(name + " can't be read: " + read.refusal->detail);
    }
    if (read.refusal) {
        throw UsageError(name + ": " + curveTextReason(*read.refusal));
    }
    return read.curve;
}

namespace {

/// The refusals of a period that only the sound can tell, as the period entry checks it: the
/// period `what` gives, too long or shorter than one sample.
[[noreturn]] void refusePeriod(const Refusal& refusal, const std::string& what)
{
    // The meaning of limit depends on the kind: seconds for a period that is too long, the sample
    // rate for one that is too short. Any kind other than PeriodTooLong gets the second message,
    // so callers should pass only these two.
    if (refusal.kind == RefusalKind::PeriodTooLong) {
        throw UsageError(what + " is longer than " + std::to_string(refusal.limit) +
                         " s, the longest period");
    }
    throw UsageError(what + " is shorter than one sample at " + std::to_string(refusal.limit) +
                     " Hz");
}

} // namespace

// Needs no sound, so a command can call it to refuse a bad --period early. The value comes back
// exact; rounding to the sound's rate is left to enteredPeriodOption.
ExactSeconds parsePeriodOption(const std::string& text)
{
    const PeriodTextOutcome read = parsePeriodText(text);
    const std::string quoted = "'" + text + "'";
    if (!read.refusal) {
        // Longer than any sound allows whatever its rate: refused before a file is read.
        if (const std::optional<Refusal> refusal = checkPeriod(read.value, 0)) {
            refusePeriod(*refusal, "--period " + quoted);
        }
        return read.value;
    }
    switch (read.refusal->kind) {
    case RefusalKind::PeriodNotPositive:
        throw UsageError("--period must be above 0, not " + quoted);
    case RefusalKind::PeriodOutOfRange:
        throw UsageError("--period " + quoted +
                         " has more than 18 digits or is too large or too small to work with");
    default:
        throw UsageError("--period must be seconds (0.25 or 0.25s), milliseconds (120ms), hertz "
                         "(8Hz), frames at a frame rate (4f@60) or a note value at a tempo "
                         "(1/8@120bpm, 1/8.@120bpm dotted, 1/8t@120bpm triplet), not " +
                         quoted);
    }
}

float enteredPeriodOption(const std::string& text, std::uint32_t rate)
{
    // Called for what it throws; its value is dropped. Text that can't be read as a period gets
    // its specific message here, which leaves the check below with refusals that depend on the
    // rate. For example, 0.01ms is readable, but at 44100 Hz it is only 0.441 of a sample.
    parsePeriodOption(text);
    // The period entry's own check and rounding.
    const EnteredPeriod entered = enterPeriodText(text, rate);
    if (entered.refusal) {
        refusePeriod(*entered.refusal, "--period '" + text + "'");
    }
    return entered.period;
}

float cyclesOption(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate, int cycles)
{
    // The period entry's own check and rounding.
    const EnteredPeriod entered = enterCycles(selStart, selEnd, rate, cycles);
    if (!entered.refusal) {
        return entered.period;
    }
    switch (entered.refusal->kind) {
    case RefusalKind::PeriodTooLong:
    case RefusalKind::BelowOneSample:
        // refusePeriod does not return, so this case can't fall into the next one. It continues
        // the sentence begun here with "is longer than" or "is shorter than", which is why the
        // text ends in "that".
        refusePeriod(*entered.refusal, "--cycles " + std::to_string(cycles) + " over " +
                                           std::to_string(std::int64_t{selEnd} - selStart + 1) +
                                           " samples gives a period that");
    case RefusalKind::CyclesOutOfRange:
        throw UsageError("--cycles must be a whole number from 1 to 1000, not " +
                         std::to_string(cycles));
    // The remaining refusals are reported as a selection without samples, so a new refusal kind of
    // enterCycles needs a case of its own above.
    default:
        throw UsageError("--cycles needs a selection that holds samples; this one holds none");
    }
}

} // namespace purmok::cli
