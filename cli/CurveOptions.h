// The edit command's curve file and period options: reading them, and their reasons when wrong.
#pragma once

#include "cli/Cli.h"
#include "curve/CurveFile.h"
#include "document/PeriodText.h"

#include <cstdint>
#include <istream>
#include <string>

namespace purmok::cli {

/// The reason a curve text was refused, in words: "line 3: the level '120' is not a whole
/// number from 0 to 99".
std::string curveTextReason(const Refusal& refusal);

/// The curve of `--curve FILE`; "-" reads `standardInput`. Throws UsageError with the reason
/// when the file can't be read or is not a curve.
EditCurve readCurveOption(const std::string& path, std::istream& standardInput);

/// The exact value of `--period TEXT`. Throws UsageError with the reason when the text is not a
/// period above 0 or is longer than kMaxEnteredPeriod, which no sound allows.
ExactSeconds parsePeriodOption(const std::string& text);

/// `--period TEXT` for a sound of `rate` samples a second, checked and rounded to a float once by
/// the period entry's own rule (enterPeriodText). Throws UsageError with the reason for a text
/// parsePeriodOption refuses, and for a period shorter than one sample.
float enteredPeriodOption(const std::string& text, std::uint32_t rate);

/// The period of `--cycles N` over SelStart..SelEnd at `rate`, checked and rounded to a float
/// once by the period entry's own rule (enterCycles). Throws UsageError when the selection holds
/// no samples or the period would be shorter than one sample or longer than kMaxEnteredPeriod.
float cyclesOption(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate, int cycles);

} // namespace purmok::cli
