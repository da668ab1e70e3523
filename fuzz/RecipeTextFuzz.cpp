// Feeds arbitrary text to the recipe reader: it must refuse it or give a recipe, never crash or
// overrun, and a recipe it gives must come back the same once written out and read again.
#include "document/Recipe.h"
#include "tests/support/Recipes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const purmok::RecipeTextOutcome read = purmok::parseRecipeText(text, "/r/");
    if (read.refusal) {
        return 0;
    }
    const purmok::RecipeTextOutcome again =
        purmok::parseRecipeText(purmok::formatRecipeText(read.recipe, "/r/"), "/r/");
    if (again.refusal ||
        !(purmok::test::withoutLines(again.recipe) == purmok::test::withoutLines(read.recipe))) {
        __builtin_trap();
    }
    return 0;
}
