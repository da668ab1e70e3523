// Recipes in tests: a recipe compared with one recorded by the window.
#pragma once

#include "document/Recipe.h"

namespace purmok::test {

/// `recipe` with every line number 0, as a recipe the window recorded has them.
inline Recipe withoutLines(Recipe recipe)
{
    recipe.source.line = 0;
    for (RecipeStep& step : recipe.steps) {
        step.line = 0;
    }
    if (recipe.exportStep) {
        recipe.exportStep->line = 0;
    }
    return recipe;
}

} // namespace purmok::test
