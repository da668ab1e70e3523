// libFuzzer target over the period text reader and the period entry's check: any text is a
// period or a refusal, never a crash; a period is held in lowest terms, rounds once to the
// nearest float, and is refused at a rate exactly when it is longer than 10 s or shorter than one
// sample, as 128-bit integer arithmetic tells.
#include "document/PeriodControl.h"
#include "document/PeriodText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string_view>

namespace {

using namespace purmok;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "period text check failed: %s\n", what);
        __builtin_trap();
    }
}

/// The kind of a refusal; none for a value taken.
std::optional<RefusalKind> kindOf(const std::optional<Refusal>& refusal)
{
    return refusal ? std::optional(refusal->kind) : std::nullopt;
}

/// The refusal the period entry owes `value` at `rate`, worked out in 128 bits.
std::optional<RefusalKind> expectedRefusal(ExactSeconds value, std::uint32_t rate)
{
    const unsigned __int128 num = value.num;
    const unsigned __int128 den = value.den;
    if (num > den * kMaxEnteredPeriod) {
        return RefusalKind::PeriodTooLong;
    }
    if (num * rate < den) {
        return RefusalKind::BelowOneSample;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PeriodTextOutcome read = parsePeriodText(text);
    for (const std::uint32_t rate : {11025U, 22050U, 44100U}) {
        const EnteredPeriod entered = enterPeriodText(text, rate);
        if (read.refusal) {
            check(entered.refusal == read.refusal, "the entry refused a text for another reason");
            continue;
        }
        check(kindOf(entered.refusal) == expectedRefusal(read.value, rate),
              "the entry's check disagrees with the period's length");
        if (!entered.refusal) {
            check(entered.period == roundToFloat(read.value), "the entry rounded apart");
        }
    }
    if (read.refusal) {
        return 0;
    }
    const ExactSeconds v = read.value;
    constexpr std::uint64_t kMaxTerm = (std::uint64_t{1} << 63) - 1;
    check(v.num >= 1 && v.den >= 1 && v.num <= kMaxTerm && v.den <= kMaxTerm,
          "a term out of range");
    check(std::gcd(v.num, v.den) == 1, "a value not in lowest terms");
    // The float lies within half a unit in its last place of the exact value: its neighbours
    // are no nearer, as far as a long double quotient can tell.
    const float f = roundToFloat(v);
    check(std::isfinite(f) && f > 0, "a period rounded out of range");
    const long double exact = static_cast<long double>(v.num) / static_cast<long double>(v.den);
    const long double error = std::fabs(static_cast<long double>(f) - exact);
    const long double below = std::fabs(static_cast<long double>(std::nextafter(f, 0.0f)) - exact);
    const long double above =
        std::fabs(static_cast<long double>(std::nextafter(f, INFINITY)) - exact);
    check(error <= below * (1 + 0x1p-40L) && error <= above * (1 + 0x1p-40L),
          "a period not rounded to the nearest float");
    const PeriodBarPlace place = nearestPeriodBar(f);
    check(place.scale >= kMinPeriodScale && place.scale <= kMaxPeriodScale &&
              place.position >= kMinPeriodPosition && place.position <= kMaxPeriodPosition,
          "a place off the period bar");
    return 0;
}
