// Periods typed in seconds, milliseconds, hertz, frames and note values.
#include "document/PeriodText.h"

#include "base/Numeric.h"
#include "document/PeriodControl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace purmok {

namespace {

/// The largest numerator or denominator an exact value holds: the int64 range, so that twice a
/// remainder still fits in 64 bits while rounding.
constexpr std::uint64_t kMaxTerm = (std::uint64_t{1} << 63) - 1;
/// The most significant digits a decimal may have: 10^18 − 1 lies below kMaxTerm.
constexpr int kMaxDigits = 18;

/// num ÷ den in lowest terms; none when either term is 0 or, reduced, beyond kMaxTerm.
std::optional<ExactSeconds> exact(std::uint64_t num, std::uint64_t den)
{
    if (num == 0 || den == 0) {
        return std::nullopt;
    }
    const std::uint64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    if (num > kMaxTerm || den > kMaxTerm) {
        return std::nullopt;
    }
    return ExactSeconds{num, den};
}

/// a × b, or none when a term of the reduced product is beyond kMaxTerm.
std::optional<ExactSeconds> times(ExactSeconds a, ExactSeconds b)
{
    // Each numerator is cancelled against the other denominator first, so a product that fits
    // once reduced is never refused for an overflow on the way.
    const std::uint64_t g1 = std::gcd(a.num, b.den);
    const std::uint64_t g2 = std::gcd(b.num, a.den);
    std::uint64_t num = 0;
    std::uint64_t den = 0;
    if (__builtin_mul_overflow(a.num / g1, b.num / g2, &num) ||
        __builtin_mul_overflow(a.den / g2, b.den / g1, &den)) {
        return std::nullopt;
    }
    return exact(num, den);
}

ExactSeconds reciprocal(ExactSeconds a)
{
    return {a.den, a.num};
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Reads the text from left to right, keeping the worst fault met: a malformed text outranks a
/// value that is not positive, which outranks one that can't be held exactly.
class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }

    void skipSpaces()
    {
        while (!atEnd() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
    }

    /// Takes `word` (lower case) when the text goes on with it in either case.
    bool take(std::string_view word)
    {
        if (m_text.size() - m_pos < word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (lower(m_text[m_pos + i]) != word[i]) {
                return false;
            }
        }
        m_pos += word.size();
        return true;
    }

    /// A decimal: an optional sign, digits with an optional point (at least one digit), an
    /// optional exponent. `whole` allows digits only.
    std::optional<ExactSeconds> number(bool whole = false)
    {
        bool negative = false;
        if (!whole && !atEnd() && (m_text[m_pos] == '-' || m_text[m_pos] == '+')) {
            negative = m_text[m_pos] == '-';
            ++m_pos;
        }
        std::uint64_t mantissa = 0;
        int significant = 0;
        int pendingZeros = 0; // zeros after the last nonzero digit, not yet in the mantissa
        int fractionDigits = 0;
        int digits = 0;
        bool tooManyDigits = false;
        bool point = false;
        for (; !atEnd(); ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '.' && !point && !whole) {
                // A point after the note's number is the dot of a dotted note, not a decimal one.
                point = true;
                continue;
            }
            if (c < '0' || c > '9') {
                break;
            }
            ++digits;
            if (point) {
                ++fractionDigits;
            }
            if (c == '0') {
                pendingZeros += mantissa != 0 ? 1 : 0;
                continue;
            }
            if (significant + pendingZeros + 1 > kMaxDigits) {
                tooManyDigits = true;
                continue;
            }
            for (; pendingZeros > 0; --pendingZeros) {
                mantissa *= 10;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            significant = 0;
            for (std::uint64_t m = mantissa; m != 0; m /= 10) {
                ++significant;
            }
        }
        if (digits == 0) {
            return fail(RefusalKind::PeriodMalformed);
        }
        int exponent = 0;
        if (!whole && !atEnd() && lower(m_text[m_pos]) == 'e') {
            ++m_pos;
            bool negativeExponent = false;
            if (!atEnd() && (m_text[m_pos] == '-' || m_text[m_pos] == '+')) {
                negativeExponent = m_text[m_pos] == '-';
                ++m_pos;
            }
            int exponentDigits = 0;
            for (; !atEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; ++m_pos) {
                exponent = std::min(exponent * 10 + (m_text[m_pos] - '0'), 100000);
                ++exponentDigits;
            }
            if (exponentDigits == 0) {
                return fail(RefusalKind::PeriodMalformed);
            }
            exponent = negativeExponent ? -exponent : exponent;
        }
        if (mantissa == 0 && !tooManyDigits) {
            return fail(RefusalKind::PeriodNotPositive);
        }
        if (negative) {
            return fail(RefusalKind::PeriodNotPositive);
        }
        if (tooManyDigits) {
            return fail(RefusalKind::PeriodOutOfRange);
        }
        // The value is mantissa × 10^(exponent − fractionDigits + pendingZeros).
        const int power = exponent - fractionDigits + pendingZeros;
        if (power < -kMaxDigits || power > kMaxDigits) {
            return fail(RefusalKind::PeriodOutOfRange);
        }
        std::uint64_t scale = 1;
        for (int i = 0; i < std::abs(power); ++i) {
            scale *= 10;
        }
        std::optional<ExactSeconds> value;
        if (power >= 0) {
            std::uint64_t num = 0;
            if (!__builtin_mul_overflow(mantissa, scale, &num)) {
                value = exact(num, 1);
            }
        } else {
            value = exact(mantissa, scale);
        }
        if (!value) {
            return fail(RefusalKind::PeriodOutOfRange);
        }
        return value;
    }

    /// "@", a number and the optional name of its unit ("fps", "bpm"), with spaces allowed
    /// around each: the rate of frames or beats.
    std::optional<ExactSeconds> rate(std::string_view unit)
    {
        skipSpaces();
        if (!take("@")) {
            return fail(RefusalKind::PeriodMalformed);
        }
        skipSpaces();
        const std::optional<ExactSeconds> value = number();
        skipSpaces();
        take(unit);
        return value;
    }

    /// Records a fault; keeps the worst. Always none, for returning.
    std::optional<ExactSeconds> fail(RefusalKind refusal)
    {
        if (!m_refusal || rank(refusal) > rank(*m_refusal)) {
            m_refusal = refusal;
        }
        return std::nullopt;
    }

    std::optional<RefusalKind> refusal() const { return m_refusal; }

private:
    static int rank(RefusalKind r)
    {
        return r == RefusalKind::PeriodMalformed ? 3 : r == RefusalKind::PeriodNotPositive ? 2 : 1;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::optional<RefusalKind> m_refusal;
};

/// Seconds per whole note: four quarter-note beats of 60 ÷ bpm seconds.
constexpr std::uint64_t kSecondsPerWholeNoteAtOneBpm = 240;

/// The rest of a note value after its numerator: "/8", "/8.", "/8t", then "@120bpm".
std::optional<ExactSeconds> noteValue(Reader& in, std::optional<ExactSeconds> numerator)
{
    const std::optional<ExactSeconds> denominator = in.number(true);
    ExactSeconds kind{1, 1};
    if (in.take(".")) {
        kind = {3, 2};
    } else if (in.take("t")) {
        kind = {2, 3};
    }
    const std::optional<ExactSeconds> bpm = in.rate("bpm");
    if (!numerator || !denominator || !bpm) {
        return std::nullopt;
    }
    if (numerator->den != 1) {
        return in.fail(
            RefusalKind::PeriodMalformed); // a note is a whole number over a whole number
    }
    std::optional<ExactSeconds> value = times(*numerator, reciprocal(*denominator));
    for (const ExactSeconds factor :
         {ExactSeconds{kSecondsPerWholeNoteAtOneBpm, 1}, reciprocal(*bpm), kind}) {
        if (value) {
            value = times(*value, factor);
        }
    }
    return value ? value : in.fail(RefusalKind::PeriodOutOfRange);
}

/// The unit after a number: none, "s", "ms", "Hz" or frames "f@60".
std::optional<ExactSeconds> withUnit(Reader& in, std::optional<ExactSeconds> number, bool& hasUnit,
                                     std::string_view bareUnit)
{
    in.skipSpaces();
    hasUnit = !in.atEnd();
    // A bare number is read in the unit given for it, as if the text went on with it.
    if (!hasUnit && !bareUnit.empty()) {
        Reader unit(bareUnit);
        bool named = false;
        const std::optional<ExactSeconds> value = withUnit(unit, number, named, {});
        unit.skipSpaces();
        if (!unit.atEnd()) {
            unit.fail(RefusalKind::PeriodMalformed);
        }
        return unit.refusal() ? in.fail(*unit.refusal()) : value;
    }
    std::optional<ExactSeconds> factor = ExactSeconds{1, 1};
    bool reciprocalOfNumber = false;
    if (in.atEnd() || in.take("s")) {
        // seconds
    } else if (in.take("ms")) {
        factor = ExactSeconds{1, 1000};
    } else if (in.take("hz")) {
        reciprocalOfNumber = true;
    } else if (in.take("f")) {
        const std::optional<ExactSeconds> fps = in.rate("fps");
        factor = fps ? std::optional(reciprocal(*fps)) : std::nullopt;
    } else {
        return in.fail(RefusalKind::PeriodMalformed);
    }
    if (!number || !factor) {
        return std::nullopt;
    }
    const std::optional<ExactSeconds> value =
        times(reciprocalOfNumber ? reciprocal(*number) : *number, *factor);
    return value ? value : in.fail(RefusalKind::PeriodOutOfRange);
}

} // namespace

PeriodTextOutcome parsePeriodText(std::string_view text, std::string_view bareUnit)
{
    Reader in(text);
    in.skipSpaces();
    if (in.atEnd()) {
        return {{}, refusalOf(RefusalKind::PeriodEmpty), false};
    }
    PeriodTextOutcome outcome;
    const std::optional<ExactSeconds> first = in.number();
    in.skipSpaces();
    std::optional<ExactSeconds> value;
    if (in.take("/")) {
        in.skipSpaces();
        outcome.hasUnit = true;
        value = noteValue(in, first);
    } else {
        value = withUnit(in, first, outcome.hasUnit, bareUnit);
    }
    in.skipSpaces();
    if (!in.atEnd()) {
        in.fail(RefusalKind::PeriodMalformed);
    }
    if (!value && !in.refusal()) {
        in.fail(RefusalKind::PeriodMalformed);
    }
    if (in.refusal()) {
        return {{}, refusalOf(*in.refusal()), outcome.hasUnit};
    }
    outcome.value = *value;
    return outcome;
}

float roundToFloat(ExactSeconds value)
{
    constexpr std::uint64_t kFloatBits = 24;
    constexpr std::uint64_t kTop = std::uint64_t{1} << kFloatBits;
    const std::uint64_t den = value.den;
    const std::uint64_t whole = value.num / den;
    std::uint64_t rem = value.num % den;
    // q: the float's 24 significant bits and the bit below them, value ≈ q × 2^exp2; sticky:
    // whether anything below those bits is nonzero.
    std::uint64_t q = 0;
    int exp2 = 0;
    bool sticky = false;
    if (whole >= kTop) {
        const int shift =
            static_cast<int>(std::bit_width(whole)) - static_cast<int>(kFloatBits) - 1;
        q = whole >> shift;
        sticky = (whole & ((std::uint64_t{1} << shift) - 1)) != 0 || rem != 0;
        exp2 = shift;
    } else {
        // Long division, one bit at a time: rem < den < 2^63, so 2 × rem fits.
        q = whole;
        while (q < kTop) {
            rem <<= 1;
            q <<= 1;
            --exp2;
            if (rem >= den) {
                rem -= den;
                q |= 1;
            }
        }
        sticky = rem != 0;
    }
    std::uint64_t m = q >> 1;
    const bool halfBit = (q & 1) != 0;
    if (halfBit && (sticky || (m & 1) != 0)) {
        ++m; // above halfway, or halfway with an odd last bit: up, to even
    }
    // m ≤ 2^24 is a float exactly, and the scale is a power of two well inside the float range.
    return std::ldexp(static_cast<float>(m), exp2 + 1);
}

std::optional<Refusal> checkPeriod(ExactSeconds value, std::uint32_t rate)
{
    std::uint64_t limit = 0;
    if (!__builtin_mul_overflow(value.den, kMaxEnteredPeriod, &limit) && value.num > limit) {
        return refusalOver(RefusalKind::PeriodTooLong,
                           static_cast<std::int64_t>(kMaxEnteredPeriod));
    }
    // Shorter than one sample: num ÷ den < 1 ÷ rate, that is num × rate < den.
    std::uint64_t samples = 0;
    if (rate != 0 && !__builtin_mul_overflow(value.num, std::uint64_t{rate}, &samples) &&
        samples < value.den) {
        return refusalOver(RefusalKind::BelowOneSample, rate);
    }
    return std::nullopt;
}

CyclesOutcome cyclesPeriod(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate,
                           int cycles)
{
    if (cycles < kMinCycles || cycles > kMaxCycles) {
        return {{}, refusalOver(RefusalKind::CyclesOutOfRange, kMaxCycles)};
    }
    const std::int64_t count = std::int64_t{selEnd} - selStart + 1;
    if (count <= 0 || rate == 0) {
        return {{}, refusalOf(RefusalKind::NoSelection)};
    }
    // At most 2^32 samples over at most 1000 × (2^32 − 1): both terms far below kMaxTerm.
    const std::optional<ExactSeconds> value =
        exact(static_cast<std::uint64_t>(count),
              static_cast<std::uint64_t>(cycles) * std::uint64_t{rate});
    return {*value, std::nullopt};
}

namespace {

EnteredPeriod entered(ExactSeconds value, std::optional<Refusal> refusal, std::uint32_t rate)
{
    if (!refusal) {
        refusal = checkPeriod(value, rate);
    }
    if (refusal) {
        return {0, std::move(refusal)};
    }
    // Rounded to a float here, once: Period holds this value.
    return {roundToFloat(value), std::nullopt};
}

} // namespace

EnteredPeriod enterPeriodText(std::string_view text, std::uint32_t rate)
{
    return enterParsedPeriod(parsePeriodText(text), rate);
}

EnteredPeriod enterParsedPeriod(const PeriodTextOutcome& parsed, std::uint32_t rate)
{
    return entered(parsed.value, parsed.refusal, rate);
}

EnteredPeriod enterCycles(std::int32_t selStart, std::int32_t selEnd, std::uint32_t rate,
                          int cycles)
{
    const CyclesOutcome fit = cyclesPeriod(selStart, selEnd, rate, cycles);
    return entered(fit.value, fit.refusal, rate);
}

PeriodBarPlace nearestPeriodBar(float period)
{
    // The finest scale that reaches the period leaves the nearest position. Each scale divides
    // 100000, so the period is scaled by one exact whole number and rounded once.
    for (std::int32_t scale = kMinPeriodScale; scale <= kMaxPeriodScale; scale *= 10) {
        const Extended raw = Extended(period) * (100000 / scale);
        const int position = roundHalfEven(std::clamp(raw, 0.0L, 1000.0L));
        if (position < kMaxPeriodPosition || scale == kMaxPeriodScale) {
            return {scale, std::clamp(position, kMinPeriodPosition, kMaxPeriodPosition)};
        }
    }
    return {kMaxPeriodScale, kMaxPeriodPosition};
}

} // namespace purmok
