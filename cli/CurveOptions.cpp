// The edit command's curve file and period options.
#include "cli/CurveOptions.h"

#include "document/CurveLibrary.h"

namespace purmok::cli {

std::string curveTextReason(const CurveTextError& error)
{
    const std::string line = "line " + std::to_string(error.line) + ": ";
    const std::string item = "'" + error.item + "'";
    switch (error.kind) {
    case CurveTextErrorKind::None:
        break;
    case CurveTextErrorKind::TooLong:
        return "longer than " + std::to_string(kMaxCurveTextBytes) + " bytes, so not a curve";
    case CurveTextErrorKind::NotCurve:
        return line + "not a curve: the first line must be '" + std::string(kCurveFormatName) +
               " " + std::to_string(kCurveFormatVersion) + "'";
    case CurveTextErrorKind::NewerVersion:
        return line + "version " + item + " of the curve format is not readable here (only " +
               std::to_string(kCurveFormatVersion) + ")";
    case CurveTextErrorKind::MissingCount:
        return line + "the point count is missing";
    case CurveTextErrorKind::BadCount:
        return line + "the point count " + item + " is not a whole number from 2 to 255";
    case CurveTextErrorKind::MissingLevels:
        return line + "the levels are missing";
    case CurveTextErrorKind::BadLevel:
        return line + "the level " + item + " is not a whole number from 0 to 99";
    case CurveTextErrorKind::CountMismatch:
        return line + std::to_string(error.found) + " levels, but the point count is " +
               std::to_string(error.expected);
    case CurveTextErrorKind::ExtraText:
        return line + "unexpected " + item + " after the levels";
    }
    return {};
}

EditCurve readCurveOption(const std::string& path, std::istream& standardInput)
{
    const bool fromStandardInput = path == kStdStream;
    const CurveFileOutcome read =
        fromStandardInput ? readCurveStream(standardInput) : readCurveFile(path);
    const std::string name =
        "--curve " + (fromStandardInput ? std::string("- (standard input)") : "'" + path + "'");
    if (read.readFailed) {
        throw UsageError(name + " can't be read: " + read.reason);
    }
    if (!read.text.ok()) {
        throw UsageError(name + ": " + curveTextReason(read.text.error));
    }
    return read.text.curve;
}

namespace {

/// The refusals of a period that only the sound can tell, as the period entry checks it: the
/// period `what` gives at `rate`.
[[noreturn]] void refusePeriod(PeriodRefusal refusal, const std::string& what, std::uint32_t rate)
{
    if (refusal == PeriodRefusal::TooLong) {
        throw UsageError(what + " is longer than " + std::to_string(kMaxEnteredPeriod) +
                         " s, the longest period");
    }
    throw UsageError(what + " is shorter than one sample at " + std::to_string(rate) + " Hz");
}

} // namespace

ExactSeconds parsePeriodOption(const std::string& text)
{
    const PeriodTextOutcome read = parsePeriodText(text);
    const std::string quoted = "'" + text + "'";
    switch (read.refusal) {
    case PeriodRefusal::None:
        // Longer than any sound allows whatever its rate: refused before a file is read.
        if (const PeriodRefusal refusal = checkPeriod(read.value, 0);
            refusal != PeriodRefusal::None) {
            refusePeriod(refusal, "--period " + quoted, 0);
        }
        return read.value;
    case PeriodRefusal::NotPositive:
        throw UsageError("--period must be above 0, not " + quoted);
    case PeriodRefusal::OutOfRange:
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
    parsePeriodOption(text);
    // The period entry's own check and rounding.
    const EnteredPeriod entered = enterPeriodText(text, rate);
    if (entered.refusal != PeriodRefusal::None) {
        refusePeriod(entered.refusal, "--period '" + text + "'", rate);
    }
    return entered.period;
}

float cyclesOption(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate, int cycles)
{
    // The period entry's own check and rounding.
    const EnteredPeriod entered = enterCycles(selStart, selEnd, rate, cycles);
    switch (entered.refusal) {
    case PeriodRefusal::None:
        return entered.period;
    case PeriodRefusal::TooLong:
    case PeriodRefusal::BelowOneSample:
        refusePeriod(entered.refusal,
                     "--cycles " + std::to_string(cycles) + " over " +
                         std::to_string(std::int64_t{selEnd} - selStart + 1) +
                         " samples gives a period that",
                     rate);
    case PeriodRefusal::CyclesOutOfRange:
        throw UsageError("--cycles must be a whole number from 1 to 1000, not " +
                         std::to_string(cycles));
    default:
        throw UsageError("--cycles needs a selection that holds samples; this one holds none");
    }
}

} // namespace purmok::cli
