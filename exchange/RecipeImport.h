// The import of a recipe's import step: the same import of a sound file as the window's and the
// command line's.
#pragma once

#include "document/RecipeRender.h"

namespace purmok {

/// Imports through libsndfile and libsoxr as the import command and the window's import do:
/// probeImport, the choice offered first with the rate and width given in its place, then
/// importSound.
class FileImporter final : public SoundImporter
{
public:
    ImportedSound importFile(const std::string& path, std::optional<std::uint32_t> rate,
                             std::optional<int> bits) const override;
};

} // namespace purmok
