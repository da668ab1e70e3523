// Sample conversion and the format change.
#include "processing/Conversion.h"

#include "base/Numeric.h"
#include "processing/ConversionKernel.h"
#include "sound/WaveSlot.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace purmok {

namespace {

/// From this position up the interpolation's sum is exact in a double, so it equals the extended
/// one: the fraction has no bits below 2^−37 (below 2^−23 from position 1 up), and a difference
/// of up to 17 bits times it, plus a sample, plus 32768, then fits in 53 bits.
constexpr float kExactDoublePosition = 0x1p-14f;

/// Below this index the product of the index and a float ratio is exact in a double.
constexpr std::int32_t kExactDoubleIndex = std::int32_t{1} << 29;

/// Rounding with halves to even of a float in 0..2^23, in the SSE float unit (no excess
/// precision): the sum with 2^23 has no fraction bits, so the default mode rounds it, and the
/// subtraction is exact.
float roundSmallHalfEven(float x)
{
    constexpr float kShift = 0x1p23f;
    return (x + kShift) - kShift;
}

/// Stores the values of a run as they are, where the vector loops write them straight.
struct IntoValues
{
    std::int32_t* values;
    void operator()(std::int32_t i, std::int32_t value) const { values[i] = value; }
};

std::int32_t sourceSample(const std::uint8_t* data, std::int64_t index, int srcAlign)
{
    return srcAlign == 1 ? data[index] : readSample16(data, index);
}

} // namespace

SampleConverter::SampleConverter(const WAVEFORMATEX& srcFormat, const std::uint8_t* srcData,
                                 std::int32_t srcCount, const WAVEFORMATEX& dstFormat)
    : m_data(srcData), m_count(srcCount), m_srcAlign(srcFormat.nBlockAlign),
      m_dstAlign(dstFormat.nBlockAlign)
{
    if (m_count <= 0) {
        return;
    }
    // Formed in this order: the source samples per target sample, srcRate ÷ dstRate up to
    // rounding; exactly 0.25, 0.5, 1, 2 or 4 between 11025, 22050 and 44100.
    const Extended count = m_count;
    m_ratio =
        f32(count / ((Extended(dstFormat.nSamplesPerSec) / srcFormat.nSamplesPerSec) * count));
    m_lastPos = f32(Extended(m_count - 1));
    // The largest float not above count − 1: a float position is past the last sample exactly
    // when it is above this one.
    m_holdAbove = m_lastPos;
    if (double(m_holdAbove) > double(m_count - 1)) {
        m_holdAbove = std::nextafter(m_holdAbove, 0.0f);
    }
}

float SampleConverter::position(std::int32_t index) const
{
    const float pos = index < kExactDoubleIndex ? static_cast<float>(double(index) * m_ratio)
                                                : f32(Extended(index) * m_ratio);
    return held(pos);
}

float SampleConverter::held(float pos) const
{
    // Past the end of the source its last sample is held. Written so that a position that is
    // not a number (a zero target rate) is held too.
    return pos <= m_holdAbove ? pos : m_lastPos;
}

template <int SrcAlign, int DstAlign>
[[gnu::always_inline]] inline std::int32_t SampleConverter::sample(float pos) const
{
    // Beyond 2^24 the float of count − 1 can round up to count: such a held position reads the
    // last sample, not the bytes after the source.
    std::int64_t j = static_cast<std::int64_t>(pos);
    float f = pos - static_cast<float>(j);
    if (j >= m_count) {
        j = m_count - 1;
        f = 0.0f;
    }

    float l = 32768.0f;
    if constexpr (SrcAlign == 1 || SrcAlign == 2) {
        const std::int64_t next = j + 1 == m_count ? 0 : j + 1;
        const std::int32_t s0 = sourceSample(m_data, j, SrcAlign);
        const std::int32_t d = sourceSample(m_data, next, SrcAlign) - s0;
        // The difference is an integer; the sum runs in extended precision by the rule. Where
        // the sum is exact in a double, the double gives the same bits at a fraction of the cost.
        if (pos >= kExactDoublePosition || pos == 0.0f) {
            l = SrcAlign == 1 ? static_cast<float>((double(d) * f + s0) * 256)
                              : static_cast<float>((double(d) * f + s0) + 32768);
        } else {
            l = SrcAlign == 1 ? f32((Extended(d) * f + s0) * 256)
                              : f32((Extended(d) * f + s0) + 32768);
        }
    }

    // l lies in 0..65535 on the 16-bit offset scale.
    if constexpr (DstAlign == 1) {
        return clamp8(static_cast<std::int32_t>(roundSmallHalfEven(l / 256)));
    } else if constexpr (DstAlign == 2) {
        return clamp16(static_cast<std::int32_t>(roundSmallHalfEven(l)) - 32768);
    } else {
        return 0;
    }
}

template <int SrcAlign, int DstAlign, typename Store>
std::int32_t SampleConverter::vectorRuns(std::int32_t first, std::int32_t from, std::int32_t to,
                                         Store& store) const
{
    const conversionkernel::Kernels* kernels = conversionkernel::fastestConversion();
    if (kernels == nullptr) {
        return from;
    }
    const conversionkernel::Run vectorRun =
        SrcAlign == 1 ? (DstAlign == 1 ? kernels->from8To8 : kernels->from8To16)
                      : (DstAlign == 1 ? kernels->from16To8 : kernels->from16To16);
    std::int32_t i = from;
    // The first samples, whose positions lie below those the vector loops take, one by one.
    for (; i < to; ++i) {
        const auto pos = static_cast<float>(double(first + i) * m_ratio);
        if (pos >= kExactDoublePosition) {
            break;
        }
        store(i, sample<SrcAlign, DstAlign>(held(pos)));
    }
    const conversionkernel::Source source{m_data, m_count, m_ratio};
    alignas(64) std::array<std::int32_t, 16> block{};
    for (; i + 16 <= to; i += 16) {
        // The positions grow with the index: the first and the last tell for all sixteen.
        const auto posFirst = static_cast<float>(double(first + i) * m_ratio);
        const auto posLast = static_cast<float>(double(first + i + 15) * m_ratio);
        if (!(posFirst >= kExactDoublePosition) ||
            !(static_cast<double>(posLast) <= double(m_count) - 4)) {
            break;
        }
        if constexpr (requires { store.values; }) {
            vectorRun(source, first + i, store.values + i);
        } else {
            vectorRun(source, first + i, block.data());
            for (std::int32_t b = 0; b < 16; ++b) {
                store(i + b, block[static_cast<std::size_t>(b)]);
            }
        }
    }
    return i;
}

template <int SrcAlign, int DstAlign, typename Store>
void SampleConverter::run(std::int32_t first, std::int32_t count, Store&& store) const
{
    // Below 2^29 every index × ratio is exact in a double, so the running sum from
    // first × ratio is the product. An infinite ratio (a zero target rate) makes 0 × ratio not a
    // number, which no sum gives.
    const std::int32_t exactEnd = std::isfinite(m_ratio) && first < kExactDoubleIndex
                                      ? std::min(count, kExactDoubleIndex - first)
                                      : 0;
    std::int32_t i = 0;
    if constexpr ((SrcAlign == 1 || SrcAlign == 2) && (DstAlign == 1 || DstAlign == 2)) {
        i = vectorRuns<SrcAlign, DstAlign>(first, 0, exactEnd, store);
    }
    double exactPos = double(first + i) * m_ratio;
    for (; i < count; ++i) {
        float pos;
        if (i < exactEnd) {
            pos = held(static_cast<float>(exactPos));
            exactPos += m_ratio;
        } else {
            pos = position(first + i);
        }
        store(i, sample<SrcAlign, DstAlign>(pos));
    }
}

template <typename Store>
void SampleConverter::runFormats(std::int32_t first, std::int32_t count, Store&& store) const
{
    const int src = m_srcAlign == 1 || m_srcAlign == 2 ? m_srcAlign : 0;
    switch (src * 3 + m_dstAlign) {
    case 1 * 3 + 1:
        return run<1, 1>(first, count, store);
    case 1 * 3 + 2:
        return run<1, 2>(first, count, store);
    case 2 * 3 + 1:
        return run<2, 1>(first, count, store);
    case 2 * 3 + 2:
        return run<2, 2>(first, count, store);
    case 0 * 3 + 1:
        return run<0, 1>(first, count, store);
    default:
        return run<0, 2>(first, count, store);
    }
}

std::int32_t SampleConverter::operator()(std::int32_t index) const
{
    // The index comes from the caller: checked here, a negative one reads as index 0.
    index = std::max(index, 0);
    if (m_count <= 0) {
        // Nothing to interpolate: the target's silence.
        return silenceByte(static_cast<std::uint16_t>(m_dstAlign));
    }
    const int src = m_srcAlign == 1 || m_srcAlign == 2 ? m_srcAlign : 0;
    const int dst = m_dstAlign == 1 || m_dstAlign == 2 ? m_dstAlign : 0;
    switch (src * 3 + dst) {
    case 1 * 3 + 1:
        return sample<1, 1>(position(index));
    case 1 * 3 + 2:
        return sample<1, 2>(position(index));
    case 2 * 3 + 1:
        return sample<2, 1>(position(index));
    case 2 * 3 + 2:
        return sample<2, 2>(position(index));
    case 0 * 3 + 1:
        return sample<0, 1>(position(index));
    case 0 * 3 + 2:
        return sample<0, 2>(position(index));
    default:
        return 0;
    }
}

void SampleConverter::convert(std::uint8_t* out, std::int32_t count) const
{
    if (m_dstAlign != 1 && m_dstAlign != 2) {
        return;
    }
    if (m_count <= 0) {
        std::fill(out, out + static_cast<std::ptrdiff_t>(count) * m_dstAlign,
                  silenceByte(static_cast<std::uint16_t>(m_dstAlign)));
        return;
    }
    if (m_dstAlign == 1) {
        runFormats(0, count, [out](std::int32_t i, std::int32_t value) {
            out[i] = static_cast<std::uint8_t>(value);
        });
    } else {
        runFormats(0, count,
                   [out](std::int32_t i, std::int32_t value) { writeSample16(out, i, value); });
    }
}

void SampleConverter::values(std::int32_t first, std::int32_t count, std::int32_t* out) const
{
    if (first < 0 || m_count <= 0 || (m_dstAlign != 1 && m_dstAlign != 2)) {
        // Negative indices read as 0; silence or zeros: one sample at a time is enough.
        for (std::int32_t i = 0; i < count; ++i) {
            out[i] = (*this)(first + i);
        }
        return;
    }
    runFormats(first, count, IntoValues{out});
}

std::int32_t TypeHenkan(const WAVEFORMATEX& srcFormat, const std::uint8_t* srcData,
                        std::int32_t srcCount, const WAVEFORMATEX& dstFormat, std::int32_t Index)
{
    return SampleConverter(srcFormat, srcData, srcCount, dstFormat)(Index);
}

WaveSlot HenkanWave(const WaveSlot& current, FormatChoice choice)
{
    assert(choice.rate == kRate11k || choice.rate == kRate22k || choice.rate == kRate44k);
    const std::uint16_t blockAlign = choice.sixteenBit ? 2 : 1;
    // The rate ratio is rounded to a float first: 320 samples at 8000 Hz give 440 samples at
    // 11025 Hz, not 441.
    const float rateRatio = f32(Extended(choice.rate) / current.Format.nSamplesPerSec);
    const std::int64_t count = truncToInt64(Extended(current.SampleCount) * rateRatio);
    WAVEFORMATEX format = current.Format;
    format.nSamplesPerSec = choice.rate;
    format.nAvgBytesPerSec = choice.rate * blockAlign;
    format.nBlockAlign = blockAlign;
    format.wBitsPerSample = static_cast<std::uint16_t>(8 * blockAlign);
    // A file can declare a tiny rate: refused here, before anything is allocated.
    WaveSlot candidate = slotOfLength(format, count);

    // A new buffer is zero-filled, so no byte is ever left unset.
    candidate.Data = allocateBuffer(candidate.ByteCount);
    if (candidate.Data) {
        const std::uint8_t* source = current.Data ? current.Data->data() : nullptr;
        SampleConverter(current.Format, source, current.SampleCount, candidate.Format)
            .convert(candidate.Data->data(), candidate.SampleCount);
    }
    return candidate;
}

} // namespace purmok
