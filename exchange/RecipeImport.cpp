// The import of a recipe's import step.
#include "exchange/RecipeImport.h"

#include "exchange/Import.h"

namespace purmok {

ImportedSound FileImporter::importFile(const std::string& path, std::optional<std::uint32_t> rate,
                                       std::optional<int> bits) const
{
    ImportedSound out;
    const SoundInput input = SoundInput::file(path);
    const ImportOutcome probe = probeImport(input);
    if (probe.refusal) {
        out.refusal = probe.refusal;
        return out;
    }
    ImportChoice choice = defaultImportChoice(probe.info);
    choice.rate = rate.value_or(choice.rate);
    choice.bits = static_cast<std::uint16_t>(bits.value_or(choice.bits));
    ImportOutcome imported = importSound(input, choice);
    if (imported.refusal) {
        out.refusal = imported.refusal;
        return out;
    }
    out.sound = std::move(imported.sound);
    out.rate = choice.rate;
    out.bits = choice.bits;
    return out;
}

} // namespace purmok
