// The refusals of a recipe in the command line's words.
#pragma once

#include "base/Refusal.h"

#include <string>

namespace purmok::cli {

/// The one line (without its line break) that tells why the recipe `recipeName` was refused:
/// the recipe, the line of the step, the file concerned (`file`, empty for the step itself) and
/// the reason: "steps.precipe: line 3: unknown step 'edt'".
std::string recipeRefusalText(const Refusal& refusal, const std::string& recipeName,
                              const std::string& file);

} // namespace purmok::cli
