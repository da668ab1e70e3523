// The import of a recipe's import step: the same import of a sound file as the window's and the
// command line's.
#pragma once

#include "document/RecipeRender.h"
#include "exchange/Import.h"

namespace purmok {

/// Imports through libsndfile and libsoxr as the import command and the window's import do:
/// probeImport, the choice offered first with the rate, width, stretch and channels given in
/// its place, then importSound.
class FileImporter final : public SoundImporter
{
public:
    ImportedSound importFile(const RecipeSource& source) const override;
};

/// The choice of an import step's stretch and channels for a file of `rate` frames per second
/// (the rate and width are left as `choice` has them): each time rounded to the nearest frame;
/// a start without a length takes as much as a sound holds.
void applyStretch(const RecipeSource& source, std::uint32_t rate, ImportChoice& choice);

/// The stretch and channels of `choice`, for a file of `rate`, as an import step records them:
/// the inverse of applyStretch.
void recordStretch(const ImportChoice& choice, std::uint32_t rate, RecipeSource& source);

} // namespace purmok
