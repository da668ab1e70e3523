// libFuzzer target over the curve text reader: any text is a curve or a refusal naming a line of
// it, never a crash; a curve read holds 2..255 levels of 0..99, and its own text reads back as
// the same curve.
#include "curve/CurveFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "curve text check failed: %s\n", what);
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const purmok::CurveTextOutcome read = purmok::parseCurveText(text);
    if (!read.ok()) {
        // A part missing at the end is named on the line after the text's last.
        const int lines = 2 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        check(read.refusal->kind == purmok::RefusalKind::CurveTooLong
                  ? read.refusal->line == 0
                  : read.refusal->line >= 1 && read.refusal->line <= lines,
              "a refusal names no line of the text");
        // At most 24 bytes of the word, then "..." when it was cut.
        check(read.refusal->detail.size() <= 24 + 3, "the offending word is longer than it may be");
        return 0;
    }
    const purmok::EditCurve& c = read.curve;
    check(c.PointCount >= purmok::kMinPointCount && c.PointCount <= purmok::kMaxPointCount,
          "a point count out of range");
    for (std::size_t i = 0; i < c.Points.size(); ++i) {
        check(i < c.PointCount ? c.Points[i] <= purmok::kMaxLevel : c.Points[i] == 0,
              "a level out of range");
    }
    const purmok::CurveTextOutcome again = purmok::parseCurveText(purmok::formatCurveText(c));
    check(again.ok() && again.curve.PointCount == c.PointCount && again.curve.Points == c.Points,
          "a curve's own text reads back as another curve");
    return 0;
}
