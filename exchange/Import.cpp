// A sound file of any format brought in as a sound the editor holds.
#include "exchange/Import.h"

#include "base/MessageText.h"
#include "exchange/Resample.h"
#include "exchange/Texts.h"
#include "storage/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace purmok {

namespace {

/// The dither generator's seed: fixed, so that an import is repeatable.
constexpr std::uint64_t kDitherSeed = 0x5EED'D17E'4A11'0001ULL;

/// splitmix64: a small generator whose sequence is fixed by its definition on every platform
/// (the standard library's distributions are not).
class DitherNoise
{
public:
    /// Triangular noise on (−1, 1): the sum of two uniform values on [0, 1), less 1.
    double next() { return uniform() + uniform() - 1.0; }

private:
    double uniform()
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1p-53;
    }

    std::uint64_t m_state = kDitherSeed;
};

/// Whether every sample × `scale` is a whole number within lo..hi: rounding then loses nothing
/// and dither would only add noise.
bool exactAt(std::span<const double> samples, double scale, double lo, double hi)
{
    return std::all_of(samples.begin(), samples.end(), [&](double x) {
        const double v = x * scale;
        return v >= lo && v <= hi && std::nearbyint(v) == v;
    });
}

/// The largest magnitude the resampler is given as it is: its filter adds up many products of a
/// sample and a coefficient, which stay finite far beyond it, while samples near the largest
/// double (a damaged float file) add up to infinities and then NaN. No real sound comes near it.
constexpr double kMostResampled = 0x1p100;

/// Clips `samples` to full scale ±1 when one of them is beyond kMostResampled or not finite
/// (the mean of a damaged file's channels can overflow): such a sound is resampled clipped, as
/// sox clips it, so that it stays loud instead of turning to NaN. Any other sound is kept as it
/// is, its values beyond full scale limited only when they are rounded.
void clipWhenUnresamplable(std::vector<double>& samples)
{
    const bool unresamplable = std::any_of(
        samples.begin(), samples.end(), [](double x) { return !(std::fabs(x) <= kMostResampled); });
    if (unresamplable) {
        for (double& x : samples) {
            x = std::isnan(x) ? 0.0 : std::clamp(x, -1.0, 1.0);
        }
    }
}

/// A length in seconds for a message: rounded up to the millisecond, without trailing zeros.
std::string secondsText(double seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", std::ceil(seconds * 1000.0) / 1000.0);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

} // namespace

ImportChoice defaultImportChoice(const SoundFileInfo& info)
{
    ImportChoice choice;
    choice.rate = kEditorRates.front();
    for (const std::uint32_t rate : kEditorRates) {
        if (rate <= info.rate) {
            choice.rate = rate;
        }
    }
    choice.bits = info.kind == SampleKind::Integer && info.bits == 8 ? 8 : 16;
    return choice;
}

bool reducesBits(const SoundFileInfo& info, std::uint16_t bits)
{
    return info.kind != SampleKind::Integer || info.bits > bits;
}

std::int64_t maxImportFrames(std::uint32_t rate)
{
    // As readMono counts them.
    return std::int64_t{kMaxSecondsKept} * rate;
}

ImportOutcome probeImport(const SoundInput& input)
{
    ImportOutcome out;
    const ProbeOutcome probe = probeSound(input);
    if (!probe.info) {
        out.refusal = probe.refusal;
        return out;
    }
    out.info = *probe.info;
    if (out.info.frames > maxImportFrames(out.info.rate)) {
        Refusal refusal = refusalOver(RefusalKind::TooLong, kMaxSecondsKept);
        refusal.seconds = out.info.seconds;
        out.refusal = refusal;
    }
    return out;
}

ImportedSignal importSignal(const SoundInput& input, std::uint32_t rate)
{
    ImportedSignal out;
    MonoRead read = readMono(input, kMaxSecondsKept);
    if (read.refusal && read.refusal->kind == RefusalKind::Unreadable) {
        out.outcome.refusal = read.refusal;
        return out;
    }
    // The frames as counted, and what the file is now, should it have changed since.
    out.outcome.info = read.info;
    if (read.refusal) {
        out.outcome.refusal = read.refusal;
        return out;
    }
    if (read.info.rate != rate) {
        clipWhenUnresamplable(read.samples);
    }
    out.samples = resampleMono(std::move(read.samples), read.info.rate, rate);
    return out;
}

ImportOutcome importSound(const SoundInput& input, const ImportChoice& choice,
                          const ReadProgress& progress)
{
    ImportOutcome out;
    const std::int64_t limit = kMaxSecondsKept;
    MonoReadOptions options;
    options.startFrame = choice.startFrame;
    options.frames = choice.frames;
    options.channels = choice.channels;
    options.progress = progress;
    MonoRead read = readMono(input, limit, options, &out.energy);
    out.info = read.info;
    if (!read.refusal && choice.frames && *choice.frames > maxImportFrames(read.info.rate)) {
        Refusal refusal = refusalOver(RefusalKind::TooLong, kMaxSecondsKept);
        refusal.seconds = static_cast<double>(*choice.frames) / read.info.rate;
        read.refusal = refusal;
    }
    if (read.refusal) {
        out.refusal = read.refusal;
        return out;
    }
    if (read.info.rate != choice.rate) {
        clipWhenUnresamplable(read.samples);
    }
    const std::vector<double> samples =
        resampleMono(std::move(read.samples), read.info.rate, choice.rate);
    const std::uint16_t blockAlign = choice.bits == 16 ? 2 : 1;
    out.sound =
        slotOfLength(pcmFormat(choice.rate, blockAlign), static_cast<std::int64_t>(samples.size()));
    if (out.sound.ByteCount > 0) {
        out.sound.Data = encodeSamples(samples, choice.bits, reducesBits(out.info, choice.bits));
    }
    return out;
}

SampleBuffer encodeSamples(std::span<const double> samples, std::uint16_t bits, bool dither)
{
    // Full scale ±1 is ±128 steps at 8 bits and ±32768 at 16, as libsndfile reads them.
    const bool wide = bits == 16;
    const double scale = wide ? 32768.0 : 128.0;
    const double lo = -scale;
    const double hi = scale - 1;
    const bool addNoise = dither && !exactAt(samples, scale, lo, hi);
    DitherNoise noise;
    SampleBuffer out(samples.size() * (wide ? 2 : 1));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double v = samples[i] * scale;
        if (addNoise) {
            v += noise.next();
        }
        // Limited before the conversion, so that it never overflows; a NaN, which the steps
        // before never leave, is clipped by its sign as an infinity is, never converted.
        if (std::isnan(v)) {
            v = std::signbit(v) ? lo : hi;
        }
        const auto s = static_cast<std::int32_t>(std::clamp(std::nearbyint(v), lo, hi));
        if (wide) {
            writeSample16(out.data(), static_cast<std::int64_t>(i), s);
        } else {
            out[i] = static_cast<std::uint8_t>(s + 128);
        }
    }
    return out;
}

ImportOutcome importSound(const SoundInput& input, const ImportChoice& choice)
{
    ImportedSignal signal = importSignal(input, choice.rate);
    ImportOutcome out = std::move(signal.outcome);
    if (out.refusal) {
        return out;
    }
    const std::uint16_t blockAlign = choice.bits == 16 ? 2 : 1;
    out.sound = slotOfLength(pcmFormat(choice.rate, blockAlign),
                             static_cast<std::int64_t>(signal.samples.size()));
    if (out.sound.ByteCount > 0) {
        out.sound.Data =
            encodeSamples(signal.samples, choice.bits, reducesBits(out.info, choice.bits));
    }
    return out;
}

std::string importRefusalMessage(const Refusal& refusal, const std::string& name, Language language)
{
    const auto text = [language](const char* japanese) {
        return std::string(translated(japanese, language));
    };
    switch (refusal.kind) {
    case RefusalKind::Unreadable:
        return aboutFile(name, onLines(text(texts::kImportUnreadable), "(" + refusal.detail + ")"));
    case RefusalKind::TooLong:
        return aboutFile(
            name, onLines(text(texts::kImportTooLong),
                          text(texts::kImportLengthBefore) + secondsText(refusal.seconds) +
                              text(texts::kImportLimitBefore) + std::to_string(refusal.limit) +
                              text(texts::kImportLimitAfter)));
    case RefusalKind::StartPastEnd:
        return aboutFile(name,
                         onLines(text(texts::kImportStartPastEnd),
                                 text(texts::kImportLengthBefore) + secondsText(refusal.seconds) +
                                     text(texts::kImportStartPastEndAfter)));
    case RefusalKind::StreamTooLarge:
        return aboutFile(name, onLines(text(texts::kImportStreamTooLarge),
                                       text(texts::kImportStreamLimitBefore) +
                                           std::to_string(refusal.limit >> 20) +
                                           text(texts::kImportStreamLimitAfter)));
    default:
        break;
    }
    return {};
}

Refusal streamTooLarge()
{
    return refusalOver(RefusalKind::StreamTooLarge,
                       static_cast<std::int64_t>(kMaxStreamImportBytes));
}

std::string importedFileName(const std::string& sourcePath)
{
    const std::string name = withExtension(sourcePath, "wav");
    const std::string stem = name.substr(0, name.size() - 4);
    std::error_code ignored;
    std::string candidate = name;
    for (int n = 2; candidate == sourcePath || std::filesystem::exists(candidate, ignored); ++n) {
        candidate = stem + " (" + std::to_string(n) + ").wav";
    }
    return candidate;
}

} // namespace purmok
