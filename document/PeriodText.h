// Periods typed in the units of games and music: the text's exact value, its one rounding to the
// float Period, the checks against the sound, whole cycles over the selection, and the place of
// the period bar nearest a period.
#pragma once

#include "base/Refusal.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace purmok {

/// A positive number of seconds held exactly: num ÷ den in lowest terms, both 1 .. 2^63 − 1.
struct ExactSeconds
{
    std::uint64_t num = 1;
    std::uint64_t den = 1;
    friend bool operator==(const ExactSeconds&, const ExactSeconds&) = default;
};

/// The longest period the entry takes, seconds: the end of the period bar.
constexpr std::uint64_t kMaxEnteredPeriod = 10;
/// The number of whole cycles the entry fits into the selection: 1..1000.
constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 1000;

/// What a period text gave.
struct PeriodTextOutcome
{
    ExactSeconds value; ///< valid without refusal
    /// PeriodEmpty, PeriodMalformed, PeriodNotPositive (also 0 Hz, 0 fps, 0 bpm, a note of 0) or
    /// PeriodOutOfRange (a number too large, too small or too long to hold exactly).
    std::optional<Refusal> refusal;
    bool hasUnit = false; ///< the text named its unit; a bare number is seconds
};

/// Reads a period. Spaces around the text and between a number and what follows it are allowed;
/// units are read in either case. The forms, each number a decimal (digits with an optional
/// point and an optional exponent "e-3"; at most 18 significant digits):
///   0.25   0.25s     seconds
///   120ms            milliseconds
///   8Hz              one cycle of 8 per second: 1/8 s
///   4f@60  4f@60fps  4 frames at 60 frames a second: 4/60 s
///   1/8@120bpm       a note value at a tempo whose beat is a quarter note: (1/8) × 4 × 60/120 s;
///   1/8.@120bpm      dotted, × 3/2;   1/8t@120bpm  triplet, × 2/3 ("bpm" may be left out; the
///                    note's two numbers are whole)
/// The value is exact; nothing is rounded. A bare number is seconds, or read in `bareUnit` when
/// one is given (one of the unit forms above without its number: "ms", "Hz", "f@60"), as if the
/// text went on with it; hasUnit then still tells whether the text named its own.
PeriodTextOutcome parsePeriodText(std::string_view text, std::string_view bareUnit = {});

/// `value` rounded once to the nearest float, halves to even, worked out bit by bit in integers:
/// a long double quotient rounded again to a float could land on a halfway point and round the
/// wrong way.
float roundToFloat(ExactSeconds value);

/// Refuses a period beyond kMaxEnteredPeriod seconds (PeriodTooLong, `limit` that many seconds)
/// or shorter than one sample at `rate` samples a second (BelowOneSample, `limit` the rate);
/// exactly 10 s and exactly one sample are taken. A rate of 0 checks the length alone.
std::optional<Refusal> checkPeriod(ExactSeconds value, std::uint32_t rate);

/// The period of `cycles` whole cycles over SelStart..SelEnd (1-based samples) at `rate`:
/// (SelEnd − SelStart + 1) ÷ (cycles × rate) s exactly. NoSelection for a selection without
/// samples (crossed markers) or a rate of 0; CyclesOutOfRange (`limit` kMaxCycles) for cycles
/// outside 1..1000.
struct CyclesOutcome
{
    ExactSeconds value;
    std::optional<Refusal> refusal;
};
CyclesOutcome cyclesPeriod(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate,
                           int cycles);

/// A period typed into the period entry, checked against the sound and rounded once.
struct EnteredPeriod
{
    float period = 0; ///< valid without refusal
    std::optional<Refusal> refusal;
};

/// parsePeriodText, then checkPeriod at `rate`, then roundToFloat.
EnteredPeriod enterPeriodText(std::string_view text, std::uint32_t rate);
/// The same for a text already parsed.
EnteredPeriod enterParsedPeriod(const PeriodTextOutcome& parsed, std::uint32_t rate);
/// cyclesPeriod, then checkPeriod at `rate`, then roundToFloat.
EnteredPeriod enterCycles(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate,
                          int cycles);

/// A place of the period bar: position 1..100 at a decade scale 1..10000.
struct PeriodBarPlace
{
    std::int32_t scale;
    int position;
    friend bool operator==(const PeriodBarPlace&, const PeriodBarPlace&) = default;
};

/// The bar's place whose period position ÷ 100000 × scale lies nearest `period` (seconds): the
/// smallest scale whose rounded position (halves to even) is at most 99, or scale 10000 with the
/// position limited to 100; a period below 0.000015 s gives position 1 at scale 1. Never a place
/// the bar steps a decade from when set: position 100 below scale 10000, position 1 above
/// scale 1.
PeriodBarPlace nearestPeriodBar(float period);

} // namespace purmok
