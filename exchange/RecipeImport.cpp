// The import of a recipe's import step.
#include "exchange/RecipeImport.h"

#include <cmath>

namespace purmok {

namespace {

ChannelChoice channelOf(RecipeChannel channel)
{
    switch (channel) {
    case RecipeChannel::Left:
        return ChannelChoice::Left;
    case RecipeChannel::Right:
        return ChannelChoice::Right;
    case RecipeChannel::Loudest:
        return ChannelChoice::Loudest;
    case RecipeChannel::Mean:
        break;
    }
    return ChannelChoice::Mean;
}

RecipeChannel recipeChannelOf(ChannelChoice channel)
{
    switch (channel) {
    case ChannelChoice::Left:
        return RecipeChannel::Left;
    case ChannelChoice::Right:
        return RecipeChannel::Right;
    case ChannelChoice::Loudest:
        return RecipeChannel::Loudest;
    case ChannelChoice::Mean:
        break;
    }
    return RecipeChannel::Mean;
}

} // namespace

void applyStretch(const RecipeSource& source, std::uint32_t rate, ImportChoice& choice)
{
    const auto frames = [rate](double seconds) {
        return static_cast<std::int64_t>(std::nearbyint(seconds * rate));
    };
    if (source.start || source.length) {
        choice.startFrame = frames(source.start.value_or(0));
        choice.frames = source.length ? frames(*source.length) : maxImportFrames(rate);
    }
    choice.channels = channelOf(source.channel);
}

void recordStretch(const ImportChoice& choice, std::uint32_t rate, RecipeSource& source)
{
    // A frame divided by the rate and multiplied back lies within a rounding of the frame, so
    // the nearest frame is the frame.
    const auto seconds = [rate](std::int64_t frames) { return static_cast<double>(frames) / rate; };
    source.start = choice.startFrame > 0 ? std::optional(seconds(choice.startFrame)) : std::nullopt;
    source.length = choice.frames ? std::optional(seconds(*choice.frames)) : std::nullopt;
    source.channel = recipeChannelOf(choice.channels);
}

ImportedSound FileImporter::importFile(const RecipeSource& source) const
{
    ImportedSound out;
    const SoundInput input = SoundInput::file(source.path);
    const ImportOutcome probe = probeImport(input);
    // A file longer than a sound may be is taken when a stretch of it is asked for.
    const bool stretch = source.start || source.length;
    if (probe.refusal && !(stretch && probe.refusal->kind == RefusalKind::TooLong)) {
        out.refusal = probe.refusal;
        return out;
    }
    ImportChoice choice = defaultImportChoice(probe.info);
    choice.rate = source.rate.value_or(choice.rate);
    choice.bits = static_cast<std::uint16_t>(source.bits.value_or(choice.bits));
    applyStretch(source, probe.info.rate, choice);
    // Read as the window's import and the command line's read it.
    ImportOutcome imported = importSound(input, choice, ReadProgress{});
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
