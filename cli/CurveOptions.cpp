// The edit command's curve file and period options.
#include "cli/CurveOptions.h"

#include "storage/CurveLibrary.h"

namespace purmok::cli {

std::string curveTextReason(const Refusal& refusal)
{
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
    return {};
}

EditCurve readCurveOption(const std::string& path, std::istream& standardInput)
{
    const bool fromStandardInput = path == kStdStream;
    const CurveTextOutcome read =
        fromStandardInput ? readCurveStream(standardInput) : readCurveFile(path);
    const std::string name =
        "--curve " + (fromStandardInput ? std::string("- (standard input)") : "'" + path + "'");
    if (read.refusal && read.refusal->kind == RefusalKind::OpenFailed) {
        throw UsageError(name + " can't be read: " + read.refusal->detail);
    }
    if (read.refusal) {
        throw UsageError(name + ": " + curveTextReason(*read.refusal));
    }
    return read.curve;
}

ExactSeconds parsePeriodOption(const std::string& text)
{
    const PeriodTextOutcome read = parsePeriodText(text);
    const std::string quoted = "'" + text + "'";
    if (!read.refusal) {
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

float cyclesOption(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate, int cycles)
{
    const CyclesOutcome fit = cyclesPeriod(selStart, selEnd, rate, cycles);
    if (!fit.refusal) {
        // Rounded to a float once, as the period control holds it.
        return roundToFloat(fit.value);
    }
    switch (fit.refusal->kind) {
    case RefusalKind::CyclesOutOfRange:
        throw UsageError("--cycles must be a whole number from 1 to 1000, not " +
                         std::to_string(cycles));
    default:
        throw UsageError("--cycles needs a selection that holds samples; this one holds none");
    }
}

} // namespace purmok::cli
