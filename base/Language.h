// The language the user reads the program in: a value handed down to whatever composes a text
// for the user, never a setting of the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace purmok {

/// Japanese is the program's own language, the one its texts are written in; English is their
/// translation in the catalogue.
enum class Language : std::uint8_t { Japanese, English };

/// The language's code as the settings file, `--language` and the LANGUAGE variable spell it.
constexpr std::string_view languageCode(Language language)
{
    return language == Language::English ? "en" : "ja";
}

/// The language a code names: "ja" or "en" exactly; none for anything else.
constexpr std::optional<Language> languageOfCode(std::string_view code)
{
    if (code == "ja") {
        return Language::Japanese;
    }
    if (code == "en") {
        return Language::English;
    }
    return std::nullopt;
}

/// The language a LANGUAGE variable asks for (a list of locale names separated by colons, such
/// as "de:en_GB:ja"): the first entry whose language part (before '_', '.' or '@') is en or ja
/// decides; none when the list names neither.
constexpr std::optional<Language> languageOfList(std::string_view list)
{
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        entry = entry.substr(0, entry.find_first_of("_.@"));
        if (const std::optional<Language> language = languageOfCode(entry)) {
            return language;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        list.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

} // namespace purmok
