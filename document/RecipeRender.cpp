// Rendering a recipe through a document's own commands, and its seeded variations.
#include "document/RecipeRender.h"

#include "base/Numeric.h"
#include "document/Document.h"
#include "document/PeriodText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace purmok {

namespace {

/// The render's document plays nothing.
class NoPlayer : public AudioPlayer
{
public:
    void stop() override {}
    void playFile(const std::string&) override {}
};

/// Keeps what the render's document would have shown: a message is a refusal of the step that
/// made it.
class KeptMessages : public Messages
{
public:
    std::vector<std::string> texts;
    void beep() override {}
    void showError(const std::string& text) override { texts.push_back(text); }

protected:
    void messageBox(const std::string& text) override { texts.push_back(text); }
    ConfirmAnswer confirmBox(const std::string& text) override
    {
        texts.push_back(text);
        return ConfirmAnswer::Cancel;
    }
    bool warningBox(const std::string& text) override
    {
        texts.push_back(text);
        return false;
    }
};

/// splitmix64's step: a well-mixed 64-bit number from each state, the state moved on.
std::uint64_t nextMixed(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15U);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31);
}

/// The values one range of one variation draws, in integers only, so that every machine draws
/// the same ones.
class Draws
{
public:
    Draws(std::uint64_t seed, int number, std::uint64_t range)
    {
        std::uint64_t state = seed;
        m_state = nextMixed(state) + (static_cast<std::uint64_t>(number) << 2) + range;
        nextMixed(m_state);
    }

    /// A whole number in −k..k (k >= 0), each as likely as the others: the mixed numbers above
    /// the last whole multiple of 2k + 1 are drawn again.
    std::int64_t within(std::int64_t k)
    {
        const auto span = static_cast<std::uint64_t>(2 * k + 1);
        const std::uint64_t kept = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t x = nextMixed(m_state);
        while (x >= kept) {
            x = nextMixed(m_state);
        }
        return static_cast<std::int64_t>(x % span) - k;
    }

private:
    std::uint64_t m_state = 0;
};

/// The steps of a proportional move: u in −kSteps..kSteps moves a value by u ÷ kSteps of its
/// range.
constexpr std::int64_t kSteps = 1000000;

/// `value` × (1 + share × u ÷ kSteps), share in hundredths of a percent, in extended precision.
Extended movedBy(Extended value, int share, std::int64_t u)
{
    return value * (1.0L + Extended(share) * Extended(u) / (10000.0L * Extended(kSteps)));
}

/// Moves the values of the edit steps, each range from its own draws.
class Varier
{
public:
    explicit Varier(const Variation& v)
        : m_ranges(v.ranges), m_period(v.seed, v.number, 0), m_volume(v.seed, v.number, 1),
          m_points(v.seed, v.number, 2)
    {
    }

    /// Moves `e`, the settings of an edit on a sound at `rate`; the refusal of a period range
    /// that reaches beyond the period's limits there.
    std::optional<Refusal> move(EditSettings& e, std::uint32_t rate)
    {
        if (const std::optional<int> share = m_ranges.period) {
            // Rounding is monotonic, so every period drawn lies between the two ends.
            const float shortest = f32(movedBy(e.Period, *share, -kSteps));
            const float longest = f32(movedBy(e.Period, *share, kSteps));
            // Products of a float and a rate are exact in extended precision.
            if (!(Extended(shortest) * Extended(rate) >= 1.0L)) {
                Refusal r;
                r.kind = RefusalKind::BelowOneSample;
                r.limit = rate;
                r.seconds = shortest;
                return r;
            }
            if (!(longest <= static_cast<float>(kMaxEnteredPeriod))) {
                Refusal r;
                r.kind = RefusalKind::PeriodTooLong;
                r.limit = kMaxEnteredPeriod;
                r.seconds = longest;
                return r;
            }
            e.Period = f32(movedBy(e.Period, *share, m_period.within(kSteps)));
        }
        if (const std::optional<int> share = m_ranges.volume) {
            const Extended moved = movedBy(e.amplitude, *share, m_volume.within(kSteps));
            e.amplitude = std::clamp(roundHalfEven(moved), kMinVolume, kMaxVolume);
        }
        if (const std::optional<int> reach = m_ranges.points) {
            for (int i = 0; i < e.Curve.PointCount; ++i) {
                std::uint8_t& level = e.Curve.Points[static_cast<std::size_t>(i)];
                level = static_cast<std::uint8_t>(
                    std::clamp<std::int64_t>(level + m_points.within(*reach), 0, kMaxLevel));
            }
        }
        return std::nullopt;
    }

private:
    VariationRanges m_ranges;
    Draws m_period;
    Draws m_volume;
    Draws m_points;
};

/// Renders into `doc`, which starts fresh. The refusal, with `out.file` set when it concerns a
/// file; `line` follows the step being rendered. May throw SizeError.
std::optional<Refusal> renderInto(Document& doc, const KeptMessages& messages, const Recipe& recipe,
                                  const SoundImporter& importer, const Variation* variation,
                                  RenderOutcome& out, int& line)
{
    line = recipe.source.line;
    const RecipeSource& source = recipe.source;
    const auto fileRefusal = [&](Refusal r, const std::string& file) {
        r.line = source.line;
        out.file = file;
        return r;
    };
    switch (source.kind) {
    case RecipeSourceKind::Unnamed: {
        Refusal r;
        r.kind = RefusalKind::NoSource;
        return r;
    }
    case RecipeSourceKind::New:
        doc.setLengthPosition(source.lengthPosition);
        // No scratch file, so nothing to fail writing.
        static_cast<void>(doc.NewFile());
        break;
    case RecipeSourceKind::Open: {
        if (std::optional<Refusal> r = checkInputFile(source.path)) {
            return fileRefusal(*r, source.path);
        }
        WavReadOutcome read = readWavFile(source.path, doc.WorkWave().Format);
        if (read.refusal) {
            return fileRefusal(*read.refusal, source.path);
        }
        out.cut = read.cut;
        Recipe made;
        made.source.kind = RecipeSourceKind::Open;
        made.source.path = source.path;
        doc.adoptSound(std::move(read.sound), source.path, true, std::move(made));
        break;
    }
    case RecipeSourceKind::Import: {
        if (std::optional<Refusal> r = checkInputFile(source.path)) {
            return fileRefusal(*r, source.path);
        }
        ImportedSound imported = importer.importFile(source);
        if (imported.refusal) {
            return fileRefusal(*imported.refusal, source.path);
        }
        Recipe made;
        made.source.kind = RecipeSourceKind::Import;
        made.source.path = source.path;
        made.source.rate = imported.rate;
        made.source.bits = imported.bits;
        made.source.start = source.start;
        made.source.length = source.length;
        made.source.channel = source.channel;
        doc.adoptSound(std::move(imported.sound), source.path, false, std::move(made));
        break;
    }
    }

    std::optional<Varier> varier;
    if (variation) {
        varier.emplace(*variation);
    }
    for (const RecipeStep& step : recipe.steps) {
        line = step.line;
        const auto refused = [&](Refusal r, const std::string& file = {}) {
            r.line = step.line;
            out.file = file;
            return r;
        };
        switch (step.kind) {
        case RecipeStepKind::Length:
            doc.setLengthPosition(step.lengthPosition);
            doc.Apply(PreviewKind::psLength);
            break;
        case RecipeStepKind::Convert:
            doc.setFormatChoice(step.format);
            doc.Apply(PreviewKind::psFormat);
            break;
        case RecipeStepKind::Edit: {
            EditSettings e = step.edit;
            const WaveSlot& current = doc.CurrentWave();
            const std::int32_t n = current.SampleCount;
            if (step.wholeSound) {
                e.SelStart = 1;
                e.SelEnd = std::max(n, 1);
            } else if (n >= 1 &&
                       (e.SelStart < 1 || e.SelStart > n || e.SelEnd < 1 || e.SelEnd > n)) {
                // The selection comes from the text: checked in every build. A sound without a
                // whole sample has nothing to select, and every selection edits it alike.
                Refusal r;
                r.kind = RefusalKind::SelectionOutside;
                r.detail = std::to_string(e.SelStart) + ":" + std::to_string(e.SelEnd);
                r.count = n;
                return refused(r);
            }
            if (varier) {
                if (std::optional<Refusal> r = varier->move(e, current.Format.nSamplesPerSec)) {
                    return refused(*r);
                }
            }
            if (e.EditMode == EditKind::emMixing && !e.MixFileName.empty()) {
                if (std::optional<Refusal> r = checkInputFile(e.MixFileName)) {
                    return refused(*r, e.MixFileName);
                }
                const WavReadOutcome read = readWavFile(e.MixFileName, current.Format);
                if (read.refusal) {
                    return refused(*read.refusal, e.MixFileName);
                }
            }
            doc.selectSamples(e.SelStart, e.SelEnd);
            doc.setCurve(e.Curve);
            doc.setPeriod(e.Period);
            doc.setEditMode(e.EditMode);
            doc.setVolume(e.amplitude);
            doc.setMixFileName(e.EditMode == EditKind::emMixing ? e.MixFileName : std::string());
            if (step.seed) {
                doc.setRandSeed(*step.seed);
            }
            doc.Apply(PreviewKind::psEdit);
            // A file that changed since it was checked, refused when the edit read it.
            if (!messages.texts.empty()) {
                Refusal r;
                r.kind = RefusalKind::OpenFailed;
                r.detail = messages.texts.front();
                return refused(r, e.MixFileName);
            }
            break;
        }
        }
    }
    return std::nullopt;
}

} // namespace

RenderOutcome renderRecipe(const Recipe& recipe, const CandidateBuilders& builders,
                           const SoundImporter& importer, const Variation* variation)
{
    NoPlayer player;
    KeptMessages messages;
    Document doc(player, messages, "", builders, "");
    RenderOutcome out;
    int line = 0;
    try {
        out.refusal = renderInto(doc, messages, recipe, importer, variation, out, line);
    } catch (const SizeError& e) {
        Refusal r;
        r.kind = RefusalKind::SoundTooLarge;
        r.detail = e.what();
        r.line = line;
        out.refusal = r;
    }
    if (out.refusal) {
        return out;
    }
    const WaveSlot& current = doc.CurrentWave();
    out.sound.Format = current.Format;
    out.sound.Data = current.Data;
    copyLength(out.sound, current);
    out.rendered = doc.recipe().value_or(Recipe{});
    out.rendered.exportStep = recipe.exportStep;
    return out;
}

} // namespace purmok
