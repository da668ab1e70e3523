// The language as a value: its codes, the LANGUAGE variable's list, and the core's catalogue.
#include "base/Catalogue.h"
#include "base/Errors.h"
#include "base/Texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace purmok {
namespace {

// Each row is a colon-separated list read from left to right, where the first entry naming a known
// language wins. "de:fr:en" passes over two unknown entries to reach English, and "ja_JP.UTF-8:en"
// gives Japanese, since what follows the code from "_", "." or "@" on doesn't count.
TEST(LanguageTest, TheListTakesTheFirstOfEnAndJa)
{
    const struct
    {
        const char* list;
        std::optional<Language> language;
    } cases[] = {
        {"", std::nullopt},
        {"en", Language::English},
        {"ja", Language::Japanese},
        {"en:ja", Language::English},
        {"ja:en", Language::Japanese},
        {"de:fr:en", Language::English},
        {"en_GB.UTF-8", Language::English},
        {"ja_JP.UTF-8:en", Language::Japanese},
        {"en@quot", Language::English},
        {"de", std::nullopt},
        {"eng:jap", std::nullopt}, // a language's code exactly, not its start
        {"::en", Language::English},
        {"C", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(languageOfList(c.list), c.language);
    }
    for (const Language l : {Language::Japanese, Language::English}) {
        EXPECT_EQ(languageOfCode(languageCode(l)), l);
    }
    // Codes are matched with their case.
    EXPECT_EQ(languageOfCode("EN"), std::nullopt);
}

// Japanese is the text itself, the very same bytes; English its translation, in ASCII; a text the
// catalogue lacks stays as it is.
TEST(LanguageTest, TheCatalogueTranslatesTheCoreTexts)
{
    // EXPECT_EQ on two C strings compares addresses, so the Japanese lookup must return the
    // pointer it was given; an equal copy would fail.
    EXPECT_EQ(translated(texts::kWriteFailed, Language::Japanese), texts::kWriteFailed);
    EXPECT_STREQ(translated(texts::kWriteFailed, Language::English),
                 "The file could not be written.");
    EXPECT_STREQ(translated("no such text", Language::English), "no such text");
    // An empty catalogue would let the loop below pass without checking anything.
    ASSERT_FALSE(catalogueEntries().empty());
    for (const CatalogueEntry& entry : catalogueEntries()) {
        SCOPED_TRACE(entry.japanese);
        const std::string english = entry.english;
        EXPECT_FALSE(english.empty());
        for (const char c : english) {
            // Where char is signed, a UTF-8 byte such as 0xE3 is −29 and would pass as below 0x80
            // without the cast.
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << english;
        }
    }
}

TEST(LanguageTest, FailuresTellTheirMessageInEitherLanguage)
{
    // what() carries the Japanese message; the system's reason in brackets stays untranslated in
    // both languages.
    const IoError write = IoError::writeFailed("/out.wav", "No space left on device");
    EXPECT_EQ(std::string(write.what()),
              "/out.wav\r\rファイルの書き込みに失敗しました。 (No space left on device)");
    EXPECT_EQ(write.message(Language::Japanese), write.what());
    EXPECT_EQ(write.message(Language::English),
              "/out.wav\r\rThe file could not be written. (No space left on device)");
    // A message handed over ready-made has no catalogue entry, so English gives it back unchanged.
    const IoError read("(standard input)", "Bad file descriptor",
                       "(standard input): Bad file descriptor");
    EXPECT_EQ(messageIn(read, Language::English), "(standard input): Bad file descriptor");

    // The text and the path are passed separately, and only the text changes with the language.
    const SizeError size(texts::kWriteFailed, "/in.wav");
    EXPECT_EQ(std::string(size.what()), "/in.wav\r\rファイルの書き込みに失敗しました。");
    EXPECT_EQ(messageIn(size, Language::English), "/in.wav\r\rThe file could not be written.");
    // An exception of another type falls back to its what().
    EXPECT_EQ(messageIn(std::runtime_error("other"), Language::English), "other");
}

} // namespace
} // namespace purmok
