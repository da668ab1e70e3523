// The curve's own text form, for files of the curve library and the clipboard: a line naming the
// format and its version, the point count, then the levels on one line.
#pragma once

#include "base/Refusal.h"
#include "curve/EditCurve.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace purmok {

/// The first line of a curve text is the format's name and its version: "purmok-curve 1".
inline constexpr std::string_view kCurveFormatName = "purmok-curve";
constexpr int kCurveFormatVersion = 1;
/// The file name suffix of a curve file, without the dot.
inline constexpr std::string_view kCurveFileSuffix = "pcurve";
/// The longest text read as a curve, in bytes. A curve of 255 levels takes under 1 KiB; the
/// limit stops a wrong file (a sound, say) from being read whole.
constexpr std::size_t kMaxCurveTextBytes = 64 * 1024;

/// What a curve text gave: the curve, or why it is not one (one of the curve kinds of
/// RefusalKind, with its line; CurveTooLong has no line and `limit` kMaxCurveTextBytes; an
/// offending word as written is in `detail`, cut to 24 bytes without splitting a UTF-8
/// character and ending in "..." when longer; CountMismatch has the levels found in `count` and
/// the point count in `limit`).
struct CurveTextOutcome
{
    EditCurve curve; ///< PointCount and Points 0..PointCount − 1 as the text gives them; the
                     ///< entries after them are 0
    std::optional<Refusal> refusal;
    bool ok() const { return !refusal; }
};

/// The text of `curve`: "purmok-curve 1", the point count and the levels separated by single
/// spaces, each line ending in "\n". parseCurveText gives the curve back exactly.
std::string formatCurveText(const EditCurve& curve);

/// Reads a curve text. Lines end in "\n" or "\r\n"; "#" starts a comment that runs to the end of
/// its line; blank and comment lines may stand anywhere; words are separated by spaces or tabs;
/// a UTF-8 byte order mark at the start is skipped. The first line that is not blank names the
/// format ("purmok-curve" and the version 1), the next holds the point count (2..255), the next
/// all the levels (0..99, as many as the count), and nothing but comments may follow. Never
/// throws for a wrong text: the error names its line.
CurveTextOutcome parseCurveText(std::string_view text);

} // namespace purmok
