// The curve-driven edits: the frame of CreateWave, the selection loop and the six modes.
#include "processing/CreateWave.h"

#include "base/Numeric.h"
#include "processing/Conversion.h"
#include "processing/CurveLevel.h"
#include "processing/EditRules.h"
#include "processing/PitchReading.h"
#include "processing/Random.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace purmok {

namespace {

/// `count` samples of `current`'s format with their length fields; the buffer is zeros.
WaveSlot newSound(const WaveSlot& current, std::int64_t count)
{
    WaveSlot out = slotOfLength(current.Format, count);
    out.Data = allocateBuffer(out.ByteCount);
    return out;
}

/// One sample of silence in `current`'s format: what remains when an edit leaves no sample.
WaveSlot oneSampleOfSilence(const WaveSlot& current)
{
    WaveSlot out = newSound(current, 1);
    std::fill(out.Data->begin(), out.Data->end(), silenceByte(current.Format.nBlockAlign));
    return out;
}

/// A copy of the whole sound with its length fields, a trailing part-sample included.
WaveSlot unchangedCopy(const WaveSlot& current)
{
    WaveSlot out;
    out.Format = current.Format;
    copyLength(out, current);
    if (current.ByteCount > 0) {
        out.Data = SampleBuffer(current.Data->begin(), current.Data->begin() + current.ByteCount);
    }
    return out;
}

/// Levels read from the curve in one go before their rules run: two short loops keep more
/// samples in flight than one long one.
constexpr std::int32_t kLevelBlock = 256;

/// Runs `rule(i, k, L)` for every selected sample in increasing order: i its 0-based index in the
/// sound, k its position in the selection, L the edit's level (c − offset) ÷ divisor of the curve
/// read at its time, rounded to a float. None when the markers cross.
template <typename Rule>
void forEachSelected(const EditSettings& settings, std::uint32_t rate, LevelScale scale,
                     Rule&& rule)
{
    const CurveReader readCurveAt(settings.Curve, settings.Period);
    // Counted in 64 bits: a block's start steps past the selection's end, which may lie next to
    // the largest 32-bit number. Every index handed on is below SelEnd, so it fits 32 bits.
    const std::int64_t first = std::int64_t{settings.SelStart} - 1;
    const std::int64_t count = std::int64_t{settings.SelEnd} - first; // ≤ 0 when crossed
    std::array<float, kLevelBlock> levels;
    for (std::int64_t start = 0; start < count; start += kLevelBlock) {
        const auto n =
            static_cast<std::int32_t>(std::min<std::int64_t>(kLevelBlock, count - start));
        readCurveAt.levelRun(static_cast<std::int32_t>(start), n, rate, scale, levels.data());
        for (std::int32_t b = 0; b < n; ++b) {
            rule(static_cast<std::int32_t>(first + start + b), static_cast<std::int32_t>(start + b),
                 levels[static_cast<std::size_t>(b)]);
        }
    }
}

/// The selection loop: a copy of the sound whose selected samples `rule8` (8-bit) or `rule16`
/// (16-bit) replaces, each called as rule(k, L, s) with L the level in `scale` and s the sample,
/// and returning the new sample. Another block align leaves every sample as copied.
template <typename Rule8, typename Rule16>
WaveSlot selectionEdit(const WaveSlot& current, const EditSettings& settings, LevelScale scale,
                       Rule8&& rule8, Rule16&& rule16)
{
    WaveSlot out = unchangedCopy(current);
    const std::uint32_t rate = current.Format.nSamplesPerSec;
    if (current.Format.nBlockAlign == 1) {
        const std::uint8_t* in = current.Data ? current.Data->data() : nullptr;
        std::uint8_t* dst = out.Data ? out.Data->data() : nullptr;
        forEachSelected(settings, rate, scale, [&](std::int32_t i, std::int32_t k, float L) {
            dst[i] = static_cast<std::uint8_t>(rule8(k, L, std::int32_t{in[i]}));
        });
    } else if (current.Format.nBlockAlign == 2) {
        const std::uint8_t* in = current.Data ? current.Data->data() : nullptr;
        std::uint8_t* dst = out.Data ? out.Data->data() : nullptr;
        forEachSelected(settings, rate, scale, [&](std::int32_t i, std::int32_t k, float L) {
            writeSample16(dst, i, rule16(k, L, std::int32_t{readSample16(in, i)}));
        });
    }
    return out;
}

/// Adds the curve as a waveform scaled by the amplitude: level 50 and amplitude 0 keep the sound.
WaveSlot waveformEdit(const WaveSlot& current, const EditSettings& settings)
{
    const int amplitude = settings.amplitude;
    const Extended scale = Extended(amplitude) / 100;
    return selectionEdit(
        current, settings, LevelScale{50, 100},
        [amplitude, scale](std::int32_t, float L, std::int32_t s) {
            return rules::waveform8Fast(L, amplitude, scale, s);
        },
        [amplitude, scale](std::int32_t, float L, std::int32_t s) {
            return rules::waveform16Fast(L, amplitude, scale, s);
        });
}

/// Scales the sample by the curve: level 50 keeps it, 99 nearly doubles it.
WaveSlot volumeEdit(const WaveSlot& current, const EditSettings& settings)
{
    return selectionEdit(
        current, settings, LevelScale{0, 50},
        [](std::int32_t, float L, std::int32_t s) { return rules::volume8Fast(L, s); },
        [](std::int32_t, float L, std::int32_t s) { return rules::volume16Fast(L, s); });
}

/// Blends the sample towards random noise: level 0 keeps it, 99 is almost all noise. One number
/// is drawn per selected sample, in sample order.
WaveSlot noiseEdit(const WaveSlot& current, const EditSettings& settings, std::uint32_t& seed)
{
    return selectionEdit(
        current, settings, LevelScale{0, 100},
        [&](std::int32_t, float L, std::int32_t s) { return rules::noise8Fast(L, seed, s); },
        [&](std::int32_t, float L, std::int32_t s) { return rules::noise16Fast(L, seed, s); });
}

/// A converted source read in increasing order: converted a block at a time as the reads reach
/// it, which costs a fraction of converting sample by sample and spares a buffer as long as the
/// selection.
class ConvertedSource
{
public:
    explicit ConvertedSource(const SampleConverter& converter) : m_converter(converter) {}

    /// SampleConverter's target sample k (k ≥ 0).
    std::int32_t operator()(std::int32_t k)
    {
        if (k < m_from || k >= m_to) {
            const auto n = static_cast<std::int32_t>(
                std::min<std::int64_t>(kLevelBlock, std::int64_t{INT32_MAX} - k + 1));
            m_converter.values(k, n, m_values.data());
            m_from = k;
            m_to = std::int64_t{k} + n;
        }
        return m_values[static_cast<std::size_t>(k - m_from)];
    }

private:
    const SampleConverter& m_converter;
    std::array<std::int32_t, kLevelBlock> m_values{};
    std::int64_t m_from = 0;
    std::int64_t m_to = 0; ///< m_values holds samples m_from .. m_to − 1
};

/// Mixes `source`, converted to the current rate and width, into the selection with a share that
/// follows the curve (at most 0.99). The source starts at the first selected sample; past its
/// end its last sample is held.
WaveSlot mixingEdit(const WaveSlot& current, const EditSettings& settings, const WaveSlot& source)
{
    auto mixWith = [&](auto&& sourceSample) {
        return selectionEdit(
            current, settings, LevelScale{0, 100},
            [&](std::int32_t k, float L, std::int32_t s) {
                return rules::mixing8Fast(L, sourceSample(k), s);
            },
            [&](std::int32_t k, float L, std::int32_t s) {
                return rules::mixing16Fast(L, sourceSample(k), s);
            });
    };
    // TypeHenkan of each source sample, with its per-call set-up done once; a source in the
    // current format is read directly.
    const std::uint8_t* sourceData = source.Data ? source.Data->data() : nullptr;
    if (rules::convertsToItself(source.Format, source.SampleCount, current.Format) &&
        settings.SelEnd - settings.SelStart < (1 << 24)) {
        return mixWith([&](std::int32_t k) {
            return rules::heldSample(sourceData, source.SampleCount, source.Format.nBlockAlign, k);
        });
    }
    const SampleConverter converter(source.Format, sourceData, source.SampleCount, current.Format);
    return mixWith(ConvertedSource(converter));
}

/// Removes the selected samples. With crossed markers the samples between them appear twice.
/// When every sample goes, one sample of silence remains.
WaveSlot deleteEdit(const WaveSlot& current, const EditSettings& settings)
{
    const std::int64_t b = current.Format.nBlockAlign;
    const std::int64_t before = settings.SelStart - 1;
    const std::int64_t after = std::int64_t{current.SampleCount} - settings.SelEnd;
    if (before + after <= 0) {
        return oneSampleOfSilence(current);
    }
    WaveSlot out = newSound(current, before + after);
    std::uint8_t* dst = out.Data->data();
    const std::uint8_t* in = current.Data->data();
    if (before > 0) {
        std::memcpy(dst, in, static_cast<std::size_t>(before * b));
    }
    if (after > 0) {
        std::memcpy(dst + before * b, in + std::int64_t{settings.SelEnd} * b,
                    static_cast<std::size_t>(after * b));
    }
    return out;
}

/// Reads the sound at a read position, holding the last sample past the end.
class PitchSource
{
public:
    PitchSource(const WaveSlot& current)
        : m_data(current.Data ? current.Data->data() : nullptr), m_last(current.SampleCount - 1)
    {
    }
    std::int32_t sample8(std::int64_t j) const { return m_data[std::min(j, m_last)]; }
    std::int32_t sample16(std::int64_t j) const
    {
        return readSample16(m_data, std::min(j, m_last));
    }

private:
    const std::uint8_t* m_data;
    std::int64_t m_last;
};

/// Replays the selection at a speed that follows the curve: level 0 half speed, 50 unchanged,
/// 99 nearly double. The rest of the sound moves along; the result is cut at 10 seconds.
WaveSlot pitchEdit(const WaveSlot& current, const EditSettings& settings)
{
    const std::uint32_t rate = current.Format.nSamplesPerSec;
    const std::uint16_t blockAlign = current.Format.nBlockAlign;
    const std::int64_t b = blockAlign;
    const std::int64_t capacity = kPitchBufferSeconds * rate; // samples, C
    SampleBuffer buffer(static_cast<std::size_t>(checkedByteCount(capacity, blockAlign)));
    const std::uint8_t* in = current.Data ? current.Data->data() : nullptr;

    // More samples before the selection than the buffer holds fill it, as a full loop would.
    const std::int64_t before = std::min<std::int64_t>(settings.SelStart - 1, capacity);
    if (before > 0) {
        std::memcpy(buffer.data(), in, static_cast<std::size_t>(before * b));
    }

    // W: the 1-based number of the next output sample.
    std::int64_t W = settings.SelStart;
    if (settings.SelStart - 1 >= capacity) {
        W = capacity;
    } else {
        const PitchSource source(current);
        PitchReading reading(settings, rate);
        while (reading.advance()) {
            const float R = reading.position();
            // The whole part is taken as a 0-based index although R began at the 1-based SelStart.
            // R ≤ SelEnd, which as a float may round up to 2^31: held in 64 bits.
            const auto j = static_cast<std::int64_t>(R);
            // R ≥ 1 has no bit below 2^-23, so f = R − j is exact and so is the interpolation in
            // double: at most 17 + 23 bits before the sum, 16 + 23 after.
            const double f = R - static_cast<float>(j);
            if (blockAlign == 1) {
                const std::int32_t s0 = source.sample8(j);
                const std::int32_t s1 = source.sample8(j + 1);
                buffer[static_cast<std::size_t>(W - 1)] =
                    static_cast<std::uint8_t>((s1 - s0) * f + s0);
            } else if (blockAlign == 2) {
                const std::int32_t s0 = source.sample16(j);
                const std::int32_t s1 = source.sample16(j + 1);
                writeSample16(buffer.data(), W - 1, static_cast<std::int32_t>((s1 - s0) * f + s0));
            }
            ++W;
            if (W > capacity) {
                W = capacity;
                break;
            }
        }
    }

    std::int64_t after = std::int64_t{current.SampleCount} - settings.SelEnd; // T
    if (W + after > capacity) {
        after = capacity - W;
    }
    if (after > 0) {
        std::memcpy(buffer.data() + (W - 1) * b, in + std::int64_t{settings.SelEnd} * b,
                    static_cast<std::size_t>(after * b));
    }

    // One less than the samples placed when the loop ends at the selection's end; C − 2 when the
    // buffer filled. A sound of at most two samples can give none: then one sample of silence.
    const std::int64_t count = W + after - 2;
    if (count <= 0) {
        return oneSampleOfSilence(current);
    }
    // The result is the head of the buffer. Cut to its length, the buffer gives back the rest of
    // its ten seconds: a short result would otherwise hold them as long as it is kept.
    WaveSlot out = slotOfLength(current.Format, count);
    buffer.resize(static_cast<std::size_t>(out.ByteCount));
    buffer.shrink_to_fit();
    out.Data = std::move(buffer);
    return out;
}

} // namespace

float pitchStep(float V)
{
    // The constants are extended, and the terms are summed in this order.
    return f32((0.0001L * V) * V + 0.005L * V + 0.5L);
}

EditSettings withinSound(EditSettings settings, std::int32_t sampleCount)
{
    settings.SelStart = std::clamp(settings.SelStart, 1, sampleCount);
    settings.SelEnd = std::clamp(settings.SelEnd, 1, sampleCount);
    return settings;
}

WaveSlot buildEdit(const WaveSlot& current, const EditSettings& given, std::uint32_t& RandSeed,
                   const WaveSlot* mixSource)
{
    const std::int32_t n = current.SampleCount;
    // Without a whole sample there is nothing to edit: delete leaves its one sample of silence,
    // every other edit gives the sound back as it is, a trailing part-sample included.
    if (n < 1) {
        return given.EditMode == EditKind::emDelete ? oneSampleOfSilence(current)
                                                    : unchangedCopy(current);
    }
    // Limited to the sound here, so no edit reads or writes past it. The marker formula already
    // stays within 1..n.
    const EditSettings settings = withinSound(given, n);
    switch (settings.EditMode) {
    case EditKind::emWaveform:
        return waveformEdit(current, settings);
    case EditKind::emVolume:
        return volumeEdit(current, settings);
    case EditKind::emPitch:
        return pitchEdit(current, settings);
    case EditKind::emNoise:
        return noiseEdit(current, settings, RandSeed);
    case EditKind::emDelete:
        return deleteEdit(current, settings);
    case EditKind::emMixing:
        return mixSource ? mixingEdit(current, settings, *mixSource) : unchangedCopy(current);
    }
    return unchangedCopy(current);
}

} // namespace purmok
