// The pieces messages are made of: a refused word repeated at a bounded length, never cut inside
// a UTF-8 character (a message box would show the broken byte as a replacement mark).
#include "base/MessageText.h"

#include <gtest/gtest.h>

namespace purmok {
namespace {

TEST(MessageTextTest, AShortenedWordIsCutBeforeACharacterNeverInsideOne)
{
    struct Case
    {
        const char* text;
        std::size_t maxBytes;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdef", 6, "abcdef"},          // fits: as it is, no dots
        {"abcdefg", 6, "abcdef..."},      // one byte over
        {"ab\u3042cd", 4, "ab..."},       // あ takes bytes 3..5: the cut moves before it
        {"ab\u3042cd", 5, "ab\u3042..."}, // the cut falls just after あ
        {"\u3042\u3044", 2, "..."},       // nothing whole fits
        {"a\u00e9\u00e9", 2, "a..."},     // é is two bytes
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shortened(c.text, c.maxBytes), c.expected);
    }
}

} // namespace
} // namespace purmok
