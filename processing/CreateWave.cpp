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

/// The sound with its length fields and every byte outside samples first .. last (0-based)
/// copied, a trailing part-sample included; the bytes of those samples are zeros, for the edit to
/// fill. first ≤ last lie within the sound.
WaveSlot copyAround(const WaveSlot& current, std::int32_t first, std::int32_t last)
{
    WaveSlot out;
    out.Format = current.Format;
    copyLength(out, current);
    out.Data = allocateBuffer(current.ByteCount);
    const std::size_t b = current.Format.nBlockAlign;
    const std::uint8_t* in = current.Data->data();
    std::uint8_t* dst = out.Data->data();
    const std::size_t head = static_cast<std::size_t>(first) * b;
    const std::size_t tail = (static_cast<std::size_t>(last) + 1) * b;
    std::memcpy(dst, in, head);
    std::memcpy(dst + tail, in + tail, static_cast<std::size_t>(current.ByteCount) - tail);
    return out;
}

/// Levels read from the curve in one go before their rules run: two short loops keep more
/// samples in flight than one long one.
constexpr std::int32_t kLevelBlock = 256;

/// Runs `block(i, k, n, L)` for the selected samples in runs of up to kLevelBlock, in increasing
/// order: i the 0-based index in the sound of a run's first sample, k its position in the
/// selection, L[0 .. n − 1] the edit's levels of the run's samples, (c − offset) ÷ divisor of the
/// curve read at each one's time, rounded to a float. None when the markers cross.
template <typename Block>
void forEachSelected(const EditSettings& settings, std::uint32_t rate, LevelScale scale,
                     Block&& block)
{
    const CurveReader readCurveAt(settings.Curve, settings.Period);
    // The selection lies within the sound, so its first index and every position in it are
    // 32-bit numbers. Only a run's start is counted in 64 bits: it steps past the selection's
    // end, which may lie next to the largest 32-bit number.
    const std::int32_t first = settings.SelStart - 1;
    const std::int64_t count = std::int64_t{settings.SelEnd} - first; // ≤ 0 when crossed
    alignas(64) std::array<float, kLevelBlock> levels;
    for (std::int64_t start = 0; start < count; start += kLevelBlock) {
        const auto k = static_cast<std::int32_t>(start);
        const auto n =
            static_cast<std::int32_t>(std::min<std::int64_t>(kLevelBlock, count - start));
        readCurveAt.levelRun(k, n, rate, scale, levels.data());
        block(first + k, k, n, levels.data());
    }
}

/// The selection loop: the sound with its selected samples replaced by `run8` (8-bit) or `run16`
/// (16-bit), each called for the runs of forEachSelected as run(k, n, L, in, out) with in and out
/// the bytes of the run's first sample in the sound and in the result. Another block align, or
/// crossed markers, leave every sample as copied.
template <typename Run8, typename Run16>
WaveSlot selectionEdit(const WaveSlot& current, const EditSettings& settings, LevelScale scale,
                       Run8&& run8, Run16&& run16)
{
    const std::uint16_t blockAlign = current.Format.nBlockAlign;
    if ((blockAlign != 1 && blockAlign != 2) || settings.SelEnd < settings.SelStart) {
        return unchangedCopy(current);
    }
    // Only the samples around the selection are copied: the selected ones are written once.
    WaveSlot out = copyAround(current, settings.SelStart - 1, settings.SelEnd - 1);
    const std::uint32_t rate = current.Format.nSamplesPerSec;
    const std::uint8_t* in = current.Data->data();
    std::uint8_t* dst = out.Data->data();
    if (blockAlign == 1) {
        forEachSelected(settings, rate, scale,
                        [&](std::int32_t i, std::int32_t k, std::int32_t n, const float* L) {
                            run8(k, n, L, in + i, dst + i);
                        });
    } else {
        forEachSelected(settings, rate, scale,
                        [&](std::int32_t i, std::int32_t k, std::int32_t n, const float* L) {
                            run16(k, n, L, in + 2 * std::int64_t{i}, dst + 2 * std::int64_t{i});
                        });
    }
    return out;
}

/// Adds the curve as a waveform scaled by the amplitude: level 50 and amplitude 0 keep the sound.
WaveSlot waveformEdit(const WaveSlot& current, const EditSettings& settings)
{
    const int amplitude = settings.amplitude;
    const Extended scale = Extended(amplitude) / 100;
    const rulekernel::Kernels* kernels = rulekernel::fastestRules();
    return selectionEdit(
        current, settings, LevelScale{50, 100},
        [&](std::int32_t, std::int32_t n, const float* L, const std::uint8_t* in,
            std::uint8_t* out) { rules::waveform8Run(n, L, amplitude, scale, in, out, kernels); },
        [&](std::int32_t, std::int32_t n, const float* L, const std::uint8_t* in,
            std::uint8_t* out) { rules::waveform16Run(n, L, amplitude, scale, in, out, kernels); });
}

/// Scales the sample by the curve: level 50 keeps it, 99 nearly doubles it.
WaveSlot volumeEdit(const WaveSlot& current, const EditSettings& settings)
{
    const rulekernel::Kernels* kernels = rulekernel::fastestRules();
    return selectionEdit(
        current, settings, LevelScale{0, 50},
        [kernels](std::int32_t, std::int32_t n, const float* L, const std::uint8_t* in,
                  std::uint8_t* out) { rules::volume8Run(n, L, in, out, kernels); },
        [kernels](std::int32_t, std::int32_t n, const float* L, const std::uint8_t* in,
                  std::uint8_t* out) { rules::volume16Run(n, L, in, out, kernels); });
}

/// Blends the sample towards random noise: level 0 keeps it, 99 is almost all noise. One number
/// is drawn per selected sample, in sample order.
WaveSlot noiseEdit(const WaveSlot& current, const EditSettings& settings, std::uint32_t& seed)
{
    const rules::LaneSeeds seeds = rules::laneSeeds();
    const rulekernel::Kernels* kernels = rulekernel::fastestRules();
    return selectionEdit(
        current, settings, LevelScale{0, 100},
        [&](std::int32_t, std::int32_t n, const float* L, const std::uint8_t* in,
            std::uint8_t* out) { rules::noise8Run(n, L, seeds, seed, in, out, kernels); },
        [&](std::int32_t, std::int32_t n, const float* L, const std::uint8_t* in,
            std::uint8_t* out) { rules::noise16Run(n, L, seeds, seed, in, out, kernels); });
}

/// Mixes `source`, converted to the current rate and width, into the selection with a share that
/// follows the curve (at most 0.99). The source starts at the first selected sample; past its
/// end its last sample is held.
WaveSlot mixingEdit(const WaveSlot& current, const EditSettings& settings, const WaveSlot& source)
{
    // The source's samples of a run, w[0 .. n − 1] for selection positions k .. k + n − 1.
    std::array<std::int32_t, kLevelBlock> w;
    const rulekernel::Kernels* kernels = rulekernel::fastestRules();
    const std::uint8_t* sourceData = source.Data ? source.Data->data() : nullptr;
    if (rules::convertsToItself(source.Format, source.SampleCount, current.Format) &&
        settings.SelEnd - settings.SelStart < (1 << 24)) {
        // TypeHenkan gives each source sample itself: a run reads the source's own bytes as far
        // as they reach, and their last sample, held, beyond.
        const std::int32_t count = source.SampleCount;
        const std::uint16_t width = source.Format.nBlockAlign;
        const std::int32_t last = rules::heldSample(sourceData, count, width, count - 1);
        return selectionEdit(
            current, settings, LevelScale{0, 100},
            [&](std::int32_t k, std::int32_t n, const float* L, const std::uint8_t* in,
                std::uint8_t* out) {
                const std::int32_t inside = std::clamp(count - k, 0, n);
                if (inside > 0) {
                    rules::mixing8BytesRun(inside, L, sourceData + k, in, out, kernels);
                }
                std::fill(w.begin(), w.begin() + (n - inside), last);
                rules::mixing8Run(n - inside, L + inside, w.data(), in + inside, out + inside,
                                  kernels);
            },
            [&](std::int32_t k, std::int32_t n, const float* L, const std::uint8_t* in,
                std::uint8_t* out) {
                const std::int32_t inside = std::clamp(count - k, 0, n);
                if (inside > 0) {
                    rules::mixing16BytesRun(inside, L, sourceData + 2 * std::int64_t{k}, in, out,
                                            kernels);
                }
                std::fill(w.begin(), w.begin() + (n - inside), last);
                rules::mixing16Run(n - inside, L + inside, w.data(), in + 2 * inside,
                                   out + 2 * inside, kernels);
            });
    }
    // TypeHenkan of each source sample, with its per-call set-up done once.
    const SampleConverter converter(source.Format, sourceData, source.SampleCount, current.Format);
    return selectionEdit(
        current, settings, LevelScale{0, 100},
        [&](std::int32_t k, std::int32_t n, const float* L, const std::uint8_t* in,
            std::uint8_t* out) {
            converter.values(k, n, w.data());
            rules::mixing8Run(n, L, w.data(), in, out, kernels);
        },
        [&](std::int32_t k, std::int32_t n, const float* L, const std::uint8_t* in,
            std::uint8_t* out) {
            converter.values(k, n, w.data());
            rules::mixing16Run(n, L, w.data(), in, out, kernels);
        });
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
    /// The read position R's whole part j and its fraction R − j. The whole part is taken as a
    /// 0-based index although R began at the 1-based SelStart. R ≤ SelEnd, which as a float may
    /// round up to 2^31: held in 64 bits. R ≥ 1 has no bit below 2^-23, so the fraction is exact,
    /// and so is the interpolation (s1 − s0) × f + s0 in double: at most 17 + 23 bits before the
    /// sum, 16 + 23 after.
    static std::pair<std::int64_t, double> split(float R)
    {
        const auto j = static_cast<std::int64_t>(R);
        return {j, R - static_cast<float>(j)};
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

/// The reading's output samples from the 1-based W on, each written by place(i, R) at its 0-based
/// index i, until the read position passes the selection or a buffer of `capacity` samples is
/// full. Returns W after them, at most capacity.
template <typename Place>
std::int64_t placeReadings(PitchReading& reading, std::int64_t W, std::int64_t capacity,
                           Place&& place)
{
    for (;;) {
        // Samples W − 1 .. capacity − 1 (0-based) are still free.
        const auto wanted =
            static_cast<std::int32_t>(std::min<std::int64_t>(kLevelBlock, capacity - W + 1));
        const std::int64_t at = W - 1;
        const std::int32_t got =
            reading.run(wanted, [&](std::int32_t i, float R) { place(at + i, R); });
        W += got;
        if (got < wanted) {
            return W; // the read position has passed the selection
        }
        if (W > capacity) {
            return capacity;
        }
    }
}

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
        std::uint8_t* out = buffer.data();
        if (blockAlign == 1) {
            W = placeReadings(reading, W, capacity, [&](std::int64_t index, float R) {
                const auto [j, f] = PitchSource::split(R);
                const std::int32_t s0 = source.sample8(j);
                const std::int32_t s1 = source.sample8(j + 1);
                out[index] = static_cast<std::uint8_t>((s1 - s0) * f + s0);
            });
        } else if (blockAlign == 2) {
            W = placeReadings(reading, W, capacity, [&](std::int64_t index, float R) {
                const auto [j, f] = PitchSource::split(R);
                const std::int32_t s0 = source.sample16(j);
                const std::int32_t s1 = source.sample16(j + 1);
                writeSample16(out, index, static_cast<std::int32_t>((s1 - s0) * f + s0));
            });
        } else {
            W = placeReadings(reading, W, capacity, [](std::int64_t, float) {});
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
    // its ten seconds: a short result would otherwise hold them as long as it is kept. One that
    // fills nearly all of it keeps the few bytes over rather than have all the others copied.
    WaveSlot out = slotOfLength(current.Format, count);
    buffer.resize(static_cast<std::size_t>(out.ByteCount));
    if (buffer.capacity() - buffer.size() > buffer.size() / 16) {
        buffer.shrink_to_fit();
    }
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
