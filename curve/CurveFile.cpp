// The curve's text form: writing it and reading it back.
#include "curve/CurveFile.h"

#include "base/MessageText.h"

#include <algorithm>
#include <vector>

namespace purmok {

namespace {

/// The longest word an error repeats, in bytes.
constexpr std::size_t kMaxErrorItemBytes = 24;

// A carriage return is not a blank: parseCurveText strips the one that ends a line, and one
// anywhere else stays part of its word.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// The words of one line, its comment already removed.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    // The words are views into the caller's text, not copies: they are valid only while that text
    // lives, and parseCurveText relies on this when it measures the distance between two of them.
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos])) {
            ++pos;
        }
        // Blanks at the end of the line leave `start` at the line's end, so no empty word is
        // added. A line of blanks alone gives an empty list.
        if (pos > start) {
            words.push_back(line.substr(start, pos - start));
        }
    }
    return words;
}

/// A word made of decimal digits only, as a number limited to 1000: every larger number is out
/// of range alike. -1 for any other word.
int wholeNumber(std::string_view word)
{
    if (word.empty()) {
        return -1;
    }
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return -1;
        }
        // Limiting at each digit keeps the product at 10009 or less, so a word of thousands of
        // digits can't overflow. Leading zeros are accepted: "040" gives 40.
        value = std::min(value * 10 + (c - '0'), 1000);
    }
    return value;
}

std::string errorItem(std::string_view word)
{
    return shortened(word, kMaxErrorItemBytes);
}

CurveTextOutcome refused(RefusalKind kind, int line, std::string_view item = {},
                         std::int64_t found = 0, std::int64_t expected = 0)
{
    CurveTextOutcome outcome;
    Refusal refusal = refusalOf(kind, errorItem(item));
    refusal.line = line;
    refusal.count = found;
    refusal.limit = expected;
    outcome.refusal = std::move(refusal);
    return outcome;
}

} // namespace

// Writes what the curve holds without checking it. Three points 0, 50, 99 give "purmok-curve 1",
// "3" and "0 50 99" on three lines; a count or level out of range would be written too, and
// parseCurveText would refuse it.
std::string formatCurveText(const EditCurve& curve)
{
    std::string text(kCurveFormatName);
    text += ' ' + std::to_string(kCurveFormatVersion) + '\n';
    text += std::to_string(curve.PointCount) + '\n';
    for (int i = 0; i < curve.PointCount; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += std::to_string(curve.Points[static_cast<std::size_t>(i)]);
    }
    text += '\n';
    return text;
}

CurveTextOutcome parseCurveText(std::string_view text)
{
    // Checked before anything is scanned, so the work below is bounded; a byte order mark counts
    // toward the size.
    if (text.size() > kMaxCurveTextBytes) {
        return refused(RefusalKind::CurveTooLong, 0, {}, 0,
                       static_cast<std::int64_t>(kMaxCurveTextBytes));
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }

    // The three lines that carry the curve, in order; `part` counts those already read.
    enum Part { Header, Count, Levels, Done };
    int part = Header;
    int lineNumber = 0;
    int lastLine = 0; // the last line that held a word
    int count = 0;
    CurveTextOutcome outcome;
    std::size_t pos = 0;
    // With `<=`, the empty text and the piece after a final newline each pass once as an empty
    // line, which is skipped. `pos` then becomes size + 1 and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty()) {
            continue;
        }
        lastLine = lineNumber;
        switch (part) {
        case Header: {
            // A version that is no number means the text is not a curve; a number other than 1, as
            // in "purmok-curve 2", gets the version refusal below.
            if (words.size() != 2 || words[0] != kCurveFormatName || wholeNumber(words[1]) < 0) {
                return refused(RefusalKind::NotCurve, lineNumber);
            }
            if (wholeNumber(words[1]) != kCurveFormatVersion) {
                return refused(RefusalKind::CurveNewerVersion, lineNumber, words[1]);
            }
            break;
        }
        case Count:
            // Several words become -1, so they fail the same range check as a bad number.
            count = words.size() == 1 ? wholeNumber(words[0]) : -1;
            if (count < kMinPointCount || count > kMaxPointCount) {
                // Several words are shown from the first to the last.
                const std::string_view item =
                    line.substr(static_cast<std::size_t>(words.front().data() - line.data()),
                                static_cast<std::size_t>(words.back().data() + words.back().size() -
                                                         words.front().data()));
                return refused(RefusalKind::BadCount, lineNumber, item);
            }
            break;
        case Levels:
            // Levels are checked before their number, so a bad level is reported ahead of a wrong
            // count.
            for (std::size_t i = 0; i < words.size(); ++i) {
                const int level = wholeNumber(words[i]);
                if (level < 0 || level > kMaxLevel) {
                    return refused(RefusalKind::BadLevel, lineNumber, words[i]);
                }
                // The line may hold more words than the array has entries; the extra ones are
                // checked and counted but not stored.
                if (i < outcome.curve.Points.size()) {
                    outcome.curve.Points[i] = static_cast<std::uint8_t>(level);
                }
            }
            if (words.size() != static_cast<std::size_t>(count)) {
                return refused(RefusalKind::CountMismatch, lineNumber, {},
                               static_cast<int>(words.size()), count);
            }
            // The cast loses nothing, since the count was limited to 255 when read.
            outcome.curve.PointCount = static_cast<std::uint8_t>(count);
            break;
        default:
            return refused(RefusalKind::ExtraText, lineNumber, words[0]);
        }
        // Reached only when a line was accepted: blank lines continue above and refusals return.
        ++part;
    }
    // The text ended early: the missing line would have come after the last one with words.
    switch (part) {
    case Header:
        return refused(RefusalKind::NotCurve, lastLine + 1);
    case Count:
        return refused(RefusalKind::MissingCount, lastLine + 1);
    case Levels:
        return refused(RefusalKind::MissingLevels, lastLine + 1);
    default:
        return outcome;
    }
}

} // namespace purmok
