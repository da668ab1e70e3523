// The core's catalogue: the table made of the translation source at build time.
#include "base/Catalogue.h"

#include <iterator>
#include <string_view>

namespace purmok {

namespace {

constexpr CatalogueEntry kEntries[] = {
#include "CatalogueTable.inc"
    {nullptr, nullptr}, // ends the table, which may be empty
};

} // namespace

const char* translated(const char* text, Language language)
{
    if (language == Language::Japanese || text == nullptr) {
        return text;
    }
    const std::string_view wanted(text);
    for (const CatalogueEntry& entry : catalogueEntries()) {
        if (wanted == entry.japanese) {
            return entry.english;
        }
    }
    return text;
}

std::span<const CatalogueEntry> catalogueEntries()
{
    return {kEntries, std::size(kEntries) - 1};
}

} // namespace purmok
