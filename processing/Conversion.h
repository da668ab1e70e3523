// Sample conversion between rates and widths, and the format change built from it.
#pragma once

#include "document/Candidates.h"
#include "sound/WaveFormat.h"

#include <cstdint>

namespace purmok {

/// TypeHenkan with what does not change from sample to sample worked out once: the rate ratio,
/// the last source position and the source and target encodings. Build one for a run of target
/// samples of the same source and target; it only reads the source, which must outlive it.
class SampleConverter
{
public:
    /// `srcData` holds `srcCount` samples in `srcFormat` (null only when srcCount is 0). Only
    /// nSamplesPerSec and nBlockAlign of the formats are read.
    SampleConverter(const WAVEFORMATEX& srcFormat, const std::uint8_t* srcData,
                    std::int32_t srcCount, const WAVEFORMATEX& dstFormat);

    /// Target sample `index` (0-based; a negative one reads as 0): 0..255 for a target block align
    /// of 1, −32768..32767 for 2, 0 for any other. An empty source gives the target's silence.
    std::int32_t operator()(std::int32_t index) const;

    /// Target samples 0..count − 1, stored in `out` as bytes (block align 1) or 16-bit
    /// little-endian words (block align 2); for any other target block align `out` is left as it
    /// is. `out` holds count × the target block align bytes.
    void convert(std::uint8_t* out, std::int32_t count) const;

    /// Target samples first .. first + count − 1 as operator() gives them, into
    /// out[0 .. count − 1]: a run costs a fraction of the calls one by one.
    void values(std::int32_t first, std::int32_t count, std::int32_t* out) const;

private:
    /// The source position of target sample `index`, held at the last sample.
    float position(std::int32_t index) const;
    /// `pos`, or the last position when it lies past the last sample or is not a number.
    float held(float pos) const;
    /// The target value at source position `pos` (0..count − 1 or the held last position).
    template <int SrcAlign, int DstAlign> std::int32_t sample(float pos) const;
    /// Calls store(i, value) with the value of target sample first + i for i = 0 .. count − 1.
    template <int SrcAlign, int DstAlign, typename Store>
    void run(std::int32_t first, std::int32_t count, Store&& store) const;
    /// Where the processor has vector loops, calls store(i, value) for i = from, from + 1 ...:
    /// the first samples, whose positions lie below those the loops take, one by one, then
    /// sixteens through the loops while their positions qualify (ConversionKernel.h), all
    /// before `to` (target samples first + i below 2^29). Returns the i it stopped at.
    template <int SrcAlign, int DstAlign, typename Store>
    std::int32_t vectorRuns(std::int32_t first, std::int32_t from, std::int32_t to,
                            Store& store) const;
    /// Calls run<SrcAlign, DstAlign> for the formats at hand with `store`.
    template <typename Store>
    void runFormats(std::int32_t first, std::int32_t count, Store&& store) const;

    const std::uint8_t* m_data;
    std::int32_t m_count;
    int m_srcAlign;
    int m_dstAlign;
    float m_ratio = 0.0f;     ///< source samples per target sample, rounded to a float
    float m_lastPos = 0.0f;   ///< count − 1 rounded to a float: where the position is held
    float m_holdAbove = 0.0f; ///< the largest float not above count − 1
};

/// "type conversion": target sample `Index` (0-based; a negative one reads as 0) of the source
/// sound of `srcCount` samples converted to `dstFormat`, read by linear interpolation at the
/// matching time with no filtering; past the end the last source sample is held. 0..255 for a
/// target block align of 1, −32768..32767 for 2, 0 for any other; an empty source gives the
/// target's silence, an unknown source block align reads as silence. Keeps no state; for many
/// samples a SampleConverter saves the per-call set-up.
std::int32_t TypeHenkan(const WAVEFORMATEX& srcFormat, const std::uint8_t* srcData,
                        std::int32_t srcCount, const WAVEFORMATEX& dstFormat, std::int32_t Index);

/// "conversion of the wave": the format candidate, `current` converted to the chosen rate and
/// width. Throws SizeError when the result can't be held.
WaveSlot HenkanWave(const WaveSlot& current, FormatChoice choice);

} // namespace purmok
