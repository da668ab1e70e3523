// Rendering a recipe: its steps applied through a document's own commands, the one way the
// window and the command line make its sound, and the seeded variations of its values.
#pragma once

#include "base/Refusal.h"
#include "document/Candidates.h"
#include "document/Recipe.h"
#include "sound/WaveSlot.h"
#include "storage/WavFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace purmok {

/// A sound file of any common format imported.
struct ImportedSound
{
    WaveSlot sound;
    std::uint32_t rate = 0; ///< the rate it was imported at
    int bits = 0;           ///< the width it was imported at
    std::optional<Refusal> refusal;
};

/// The import of a recipe's import step: a sound file of any common format brought in as the
/// window's import does. The exchange layer implements it.
class SoundImporter
{
public:
    virtual ~SoundImporter() = default;
    /// The file of an import step (`source.path`) imported at its rate and bits (for none, the
    /// choice the import dialog offers first), of its stretch and channels. A refused file
    /// gives its refusal and no sound. May throw SizeError.
    virtual ImportedSound importFile(const RecipeSource& source) const = 0;
};

/// How far variations move a recipe's values. A range that is none leaves its value.
struct VariationRanges
{
    /// Hundredths of a percent, 1..9999: each edit's period times 1 ± period ÷ 10000. The
    /// periods it reaches must lie within one sample and 10 seconds.
    std::optional<int> period;
    /// Hundredths of a percent, 1..10000: each edit's amplitude times 1 ± volume ÷ 10000,
    /// rounded halves to even and limited to 0..100.
    std::optional<int> volume;
    /// Levels, 1..99: each level of each edit's curve moved by a whole −points..points, limited
    /// to 0..99.
    std::optional<int> points;
};
constexpr int kMaxPeriodVariation = 9999;
constexpr int kMaxVolumeVariation = 10000;
constexpr int kMaxPointsVariation = 99;

/// One variation of a recipe: the ranges, the seed of the whole set and this one's number. The
/// same seed and number give the same values on every run and machine; a variation does not
/// depend on how many there are, nor a value of one range on the other ranges.
struct Variation
{
    VariationRanges ranges;
    std::uint64_t seed = 1;
    int number = 1; ///< 1-based
};

/// What rendering a recipe gave.
struct RenderOutcome
{
    WaveSlot sound; ///< the sound the recipe makes; without refusal only
    /// The recipe as it made the sound, as a document records it: the import's rate and width as
    /// taken, each noise step's seed, every value as varied, the export step kept. Written out,
    /// it renders the same sound without a variation.
    Recipe rendered;
    /// Why the recipe could not be rendered, with the line of its step. Nothing is made then.
    std::optional<Refusal> refusal;
    std::string file; ///< the file a refusal concerns (a source, a mixing file); empty for none
    std::optional<WavCut> cut; ///< the opened file was longer than the reader keeps
};

/// Renders `recipe`, moved by `variation` when given: a document of its own, which writes no
/// file, starts from the source and applies each change through its commands, exactly as the
/// window's buttons apply them; `builders` build its candidates and `importer` brings in an
/// import step's file. A step is refused, with its line, where the window would have nothing to
/// apply: a file that can't be read or that the reader refuses (the source, a mixing file), a
/// selection outside the sound, a varied period beyond its limits, a sound too large to hold.
RenderOutcome renderRecipe(const Recipe& recipe, const CandidateBuilders& builders,
                           const SoundImporter& importer, const Variation* variation = nullptr);

} // namespace purmok
