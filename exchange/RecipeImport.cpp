// The import of a recipe's import step.
#include "exchange/RecipeImport.h"

#include "exchange/Import.h"

namespace purmok {

namespace {

/// The refusal of an import the outcome refused.
Refusal importRefusal(const ImportOutcome& outcome, const SoundInput& input)
{
    Refusal r;
    if (outcome.error == ImportError::TooLong) {
        r.kind = RefusalKind::TooLong;
        r.seconds = outcome.info.seconds;
        r.limit = kMaxSecondsKept;
        return r;
    }
    // libsndfile's reason, which the outcome keeps only inside its message.
    r.kind = RefusalKind::Unreadable;
    r.detail = probeSound(input).error;
    return r;
}

} // namespace

ImportedSound FileImporter::importFile(const std::string& path, std::optional<std::uint32_t> rate,
                                       std::optional<int> bits) const
{
    ImportedSound out;
    const SoundInput input = SoundInput::file(path);
    const ImportOutcome probe = probeImport(input);
    if (probe.error != ImportError::None) {
        out.refusal = importRefusal(probe, input);
        return out;
    }
    ImportChoice choice = defaultImportChoice(probe.info);
    choice.rate = rate.value_or(choice.rate);
    choice.bits = static_cast<std::uint16_t>(bits.value_or(choice.bits));
    ImportOutcome imported = importSound(input, choice);
    if (imported.error != ImportError::None) {
        out.refusal = importRefusal(imported, input);
        return out;
    }
    out.sound = std::move(imported.sound);
    out.rate = choice.rate;
    out.bits = choice.bits;
    return out;
}

} // namespace purmok
