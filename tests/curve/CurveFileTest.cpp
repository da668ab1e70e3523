// The curve text: the exact text written, the round trip, what a user may add (comments, blank
// lines, other line ends), and every kind of refused text with the line it names.
#include "curve/CurveFile.h"

#include "tests/curve/CurveLevels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace purmok {
namespace {

using test::curveOf;
using test::levelsOf;

// The round trip below would pass for any layout the parser accepts, so only this whole-string
// comparison pins the spaces, the line ends and the final newline.
TEST(CurveFileTest, WritesTheHeaderTheCountAndTheLevelsOnALineEach)
{
    EXPECT_EQ(formatCurveText(curveOf({0, 50, 99})), "purmok-curve 1\n3\n0 50 99\n");
}

TEST(CurveFileTest, ReadsBackWhatItWrote)
{
    // The fixed seed repeats the same levels on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> level(0, 99);
    // 2 and 255 are the smallest and largest counts accepted; the refusal table below has 1 and
    // 256 on the other side.
    for (const int count : {2, 3, 40, 254, 255}) {
        SCOPED_TRACE(count);
        std::vector<int> levels(static_cast<std::size_t>(count));
        for (int& v : levels) {
            v = level(gen);
        }
        // Both ends of the level range are forced in, whatever the generator drew; at count 2 the
        // curve is exactly 0, 99.
        levels.front() = 0;
        levels.back() = 99;
        const CurveTextOutcome read = parseCurveText(formatCurveText(curveOf(levels)));
        ASSERT_TRUE(read.ok()) << static_cast<int>(read.refusal->kind);
        EXPECT_EQ(read.curve.PointCount, count);
        // Only the counted levels are compared: curveOf fills the entries after them with 77,
        // which the text does not carry.
        EXPECT_EQ(levelsOf(read.curve), levels);
    }
}

TEST(CurveFileTest, TakesCommentsBlankLinesAndOtherLineEnds)
{
    // In turn: comments, blank lines and tabs; CR LF line ends; a UTF-8 byte order mark with no
    // final line end; leading zeros. Numbers stay decimal: 050 must give 50, where an octal
    // reading would give 40.
    const char* texts[] = {
        "# a wobble for the title screen\n\npurmok-curve 1 # format\n  3\t\n0\t50  99 # end\n\n#\n",
        "purmok-curve 1\r\n3\r\n0 50 99\r\n",
        "\xEF\xBB\xBFpurmok-curve 1\n3\n0 50 99",
        "purmok-curve 001\n003\n000 050 099\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const CurveTextOutcome read = parseCurveText(text);
        ASSERT_TRUE(read.ok()) << static_cast<int>(read.refusal->kind);
        EXPECT_EQ(levelsOf(read.curve), (std::vector<int>{0, 50, 99}));
    }
}

TEST(CurveFileTest, RefusesEachWrongTextNamingItsLine)
{
    using K = RefusalKind;
    struct Case
    {
        const char* what;
        std::string text;
        K kind;
        int line;
        // The refused text without surrounding blanks, cut and ended with three dots when very
        // long; empty where the kind and line say enough.
        std::string item;
        // Nonzero only for CountMismatch. Levels must share one line, so four levels split over
        // two lines give found 2, expected 4.
        int found;
        int expected = 0;
    };
    // The sound needs its explicit length of 16: built from the bare literal, the string would end
    // at the first zero byte, after 6 characters.
    const Case cases[] = {
        {"empty", "", K::NotCurve, 1, "", 0},
        {"comments only", "# nothing\n\n", K::NotCurve, 1, "", 0},
        {"a sound", std::string("RIFF$\x08\0\0WAVEfmt ", 16), K::NotCurve, 1, "", 0},
        {"other format", "# note\nother-curve 1\n2\n0 1\n", K::NotCurve, 2, "", 0},
        {"no version", "purmok-curve\n2\n0 1\n", K::NotCurve, 1, "", 0},
        {"word for version", "purmok-curve one\n2\n0 1\n", K::NotCurve, 1, "", 0},
        {"name in capitals", "PURMOK-CURVE 1\n2\n0 1\n", K::NotCurve, 1, "", 0},
        {"version 2", "purmok-curve 2\n2\n0 1\n", K::CurveNewerVersion, 1, "2", 0},
        {"version 0", "purmok-curve 0\n2\n0 1\n", K::CurveNewerVersion, 1, "0", 0},
        {"header only", "purmok-curve 1\n", K::MissingCount, 2, "", 0},
        {"header then comments", "purmok-curve 1\n# count?\n\n", K::MissingCount, 2, "", 0},
        {"count 1", "purmok-curve 1\n1\n50\n", K::BadCount, 2, "1", 0},
        {"count 256", "purmok-curve 1\n\n256\n", K::BadCount, 3, "256", 0},
        {"count 0", "purmok-curve 1\n0\n", K::BadCount, 2, "0", 0},
        {"negative count", "purmok-curve 1\n-3\n", K::BadCount, 2, "-3", 0},
        {"count with a point", "purmok-curve 1\n2.0\n0 1\n", K::BadCount, 2, "2.0", 0},
        {"two counts", "purmok-curve 1\n 2 3 \n0 1\n", K::BadCount, 2, "2 3", 0},
        {"count only", "purmok-curve 1\n2\n", K::MissingLevels, 3, "", 0},
        {"level 100", "purmok-curve 1\n3\n0 100 50\n", K::BadLevel, 3, "100", 0},
        {"negative level", "purmok-curve 1\n2\n-1 5\n", K::BadLevel, 3, "-1", 0},
        {"comma list", "purmok-curve 1\n2\n0,1\n", K::BadLevel, 3, "0,1", 0},
        {"huge level", "purmok-curve 1\n2\n0 99999999999999999999999999\n", K::BadLevel, 3,
         "999999999999999999999999...", 0},
        {"too few levels", "purmok-curve 1\n3\n0 1\n", K::CountMismatch, 3, "", 2, 3},
        {"too many levels", "purmok-curve 1\n2\n0 1 2\n", K::CountMismatch, 3, "", 3, 2},
        {"levels on two lines", "purmok-curve 1\n4\n0 1\n2 3\n", K::CountMismatch, 3, "", 2, 4},
        {"text after", "purmok-curve 1\n2\n0 1\n\nmore\n", K::ExtraText, 5, "more", 0},
        {"second curve", "purmok-curve 1\n2\n0 1\npurmok-curve 1\n", K::ExtraText, 4,
         "purmok-curve", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CurveTextOutcome read = parseCurveText(c.text);
        // Must be an ASSERT, since the checks below dereference the refusal.
        ASSERT_TRUE(read.refusal);
        EXPECT_EQ(read.refusal->kind, c.kind);
        EXPECT_EQ(read.refusal->line, c.line);
        EXPECT_EQ(read.refusal->detail, c.item);
        EXPECT_EQ(read.refusal->count, c.found);
        EXPECT_EQ(read.refusal->limit, c.expected);
    }
}

TEST(CurveFileTest, RefusesATextLongerThanTheLimitWithoutReadingIt)
{
    const std::string curve = "purmok-curve 1\n2\n0 99\n";
    // The padding is a comment line, so only the size matters: 22 bytes of curve, 65513 of '#' and
    // a newline make 65536.
    std::string longest = curve + std::string(kMaxCurveTextBytes - curve.size() - 1, '#') + "\n";
    ASSERT_EQ(longest.size(), kMaxCurveTextBytes);
    EXPECT_TRUE(parseCurveText(longest).ok());
    // The extra newline is just a blank line, acceptable in itself, so only the length can cause
    // this refusal.
    const CurveTextOutcome read = parseCurveText(longest + "\n");
    ASSERT_TRUE(read.refusal);
    EXPECT_EQ(read.refusal->kind, RefusalKind::CurveTooLong);
    // Zero means no line is named, as real lines start at 1.
    EXPECT_EQ(read.refusal->line, 0);
    EXPECT_EQ(read.refusal->limit, 64 * 1024);
}

} // namespace
} // namespace purmok
