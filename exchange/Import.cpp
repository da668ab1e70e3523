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
#include <span>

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

/// encodeSamples fed a block at a time, for an import that never holds its sound at the
/// import's rate as full-scale values. Whether dither is added depends on every sample (it is
/// left out when all of them are exact at the width), so with dither asked for both encodings
/// are made as the samples come, the plain one and the dithered one, the noise drawn for every
/// sample in order as encodeSamples draws it, and finish() keeps the one encodeSamples would
/// have made: the same bytes.
class SampleEncoder
{
public:
    /// `count`: the samples expected, room made for them (more may come).
    SampleEncoder(std::uint16_t bits, bool dither, std::size_t count)
        : m_width(bits == 16 ? 2 : 1), m_scale(bits == 16 ? 32768.0 : 128.0), m_dither(dither)
    {
        m_plain.resize(count * m_width);
        if (m_dither) {
            m_dithered.resize(count * m_width);
        }
    }

    void add(std::span<const double> samples)
    {
        const double lo = -m_scale;
        const double hi = m_scale - 1;
        if ((m_count + samples.size()) * m_width > m_plain.size()) {
            m_plain.resize((m_count + samples.size()) * m_width);
            if (m_dither) {
                m_dithered.resize(m_plain.size());
            }
        }
        std::size_t i = 0;
        // Which of the two the sound gets is known at its end: the plain one only if every
        // sample is exact. Past the first sample that is not, the dithered one is all it takes.
        for (; i < samples.size() && (m_exact || !m_dither); ++i) {
            const double v = samples[i] * m_scale;
            m_exact = m_exact && v >= lo && v <= hi && std::nearbyint(v) == v;
            put(m_plain, v, lo, hi);
            if (m_dither) {
                put(m_dithered, v + m_noise.next(), lo, hi);
            }
            ++m_count;
        }
        for (; i < samples.size(); ++i) {
            const double v = samples[i] * m_scale;
            put(m_dithered, v + m_noise.next(), lo, hi);
            ++m_count;
        }
    }

    SampleBuffer finish()
    {
        SampleBuffer& kept = m_dither && !m_exact ? m_dithered : m_plain;
        kept.resize(m_count * m_width);
        return std::move(kept);
    }

private:
    /// Sample m_count, `v` (full scale × the scale), encoded into `out` as encodeSamples encodes
    /// it.
    void put(SampleBuffer& out, double v, double lo, double hi) const
    {
        if (std::isnan(v)) {
            v = std::signbit(v) ? lo : hi;
        }
        const auto s = static_cast<std::int32_t>(std::clamp(std::nearbyint(v), lo, hi));
        if (m_width == 2) {
            writeSample16(out.data(), static_cast<std::int64_t>(m_count), s);
        } else {
            out[m_count] = static_cast<std::uint8_t>(s + 128);
        }
    }

    std::size_t m_width;
    double m_scale;
    bool m_dither;
    bool m_exact = true;
    std::size_t m_count = 0; ///< samples encoded so far
    DitherNoise m_noise;
    SampleBuffer m_plain;
    SampleBuffer m_dithered;
};

/// Samples resampled (or not, at the same rate) and encoded at a time.
constexpr std::size_t kEncodedBlock = 16384;

/// `samples` at `fromRate` brought to `toRate` and encoded at `bits`, a block at a time: the
/// bytes encodeSamples gives for resampleMono's samples, without holding those.
SampleBuffer resampleAndEncode(const std::vector<double>& samples, std::uint32_t fromRate,
                               std::uint32_t toRate, std::uint16_t bits, bool dither)
{
    const auto expected = static_cast<std::size_t>(
        static_cast<std::uint64_t>(samples.size()) * toRate / fromRate + 2);
    SampleEncoder encoder(bits, dither, expected);
    const std::span<const double> all(samples);
    if (fromRate == toRate) {
        encoder.add(all);
        return encoder.finish();
    }
    MonoResampler resampler(fromRate, toRate);
    std::vector<double> resampled;
    for (std::size_t at = 0; at < all.size(); at += kEncodedBlock) {
        resampled.clear();
        resampler.process(all.subspan(at, std::min(kEncodedBlock, all.size() - at)), resampled);
        encoder.add(resampled);
    }
    resampled.clear();
    resampler.finish(resampled);
    encoder.add(resampled);
    return encoder.finish();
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

std::uint64_t importHeapBytes(const SoundFileInfo& info, const ImportChoice& choice)
{
    const std::int64_t most = maxImportFrames(info.rate);
    const std::int64_t frames =
        std::clamp<std::int64_t>(choice.frames                   ? *choice.frames
                                 : info.frames != kUnknownFrames ? info.frames - choice.startFrame
                                                                 : most,
                                 0, most);
    const auto read = static_cast<std::uint64_t>(frames);
    const std::uint64_t imported = read * choice.rate / std::max(info.rate, 1U) + 2;
    const std::uint64_t block =
        static_cast<std::uint64_t>(kReadBlockFrames) * static_cast<std::uint64_t>(info.channels);
    return read * sizeof(double) + 2 * imported * (choice.bits == 16 ? 2 : 1) +
           block * sizeof(double) + (info.rate != choice.rate ? kResamplerBytes : 0);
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
    SampleBuffer encoded = resampleAndEncode(read.samples, read.info.rate, choice.rate, choice.bits,
                                             reducesBits(out.info, choice.bits));
    read.samples = {};
    const std::uint16_t blockAlign = choice.bits == 16 ? 2 : 1;
    out.sound = slotOfLength(pcmFormat(choice.rate, blockAlign),
                             static_cast<std::int64_t>(encoded.size() / blockAlign));
    if (out.sound.ByteCount > 0) {
        out.sound.Data = std::move(encoded);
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
