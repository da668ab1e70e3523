// The overview of the whole current sound: the indexed bitmap's set-up, its painter and the four
// status texts beside it.
#pragma once

#include "base/Language.h"
#include "display/Canvas.h"
#include "display/DIBSection.h"
#include "document/Markers.h"
#include "sound/WaveSlot.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace purmok {

/// The overview image's height in pixels (its width is kOverviewWidth).
constexpr std::int32_t kOverviewHeight = 105;

/// Colour indices of the overview bitmap.
constexpr std::uint8_t kBackgroundIndex = 0; ///< black
constexpr std::uint8_t kCentreDotIndex = 2;  ///< dark green
constexpr std::uint8_t kFirstTurnIndex = 16; ///< a column without turns
constexpr std::uint8_t kLastTurnIndex = 47;  ///< a column that turns at nearly every sample

/// The start-up set-up of the overview bitmap: the turn colours 16..47 (dark olive through
/// yellow to near-white), then the width, then the height, which order makes the storage.
void setUpOverviewSection(TBitmapSection& Section, std::int32_t width, std::int32_t height);

/// The last sample (1-based) of bitmap column x of W for N samples:
/// Trunc(x ÷ (W − 1) × (N − 1)) + 1 in extended precision, divided first. For N = 11025 column
/// 34 ends at 901, where multiplying first (as the markers do) would give 902.
std::int32_t overviewColumnEnd(std::int32_t x, std::int32_t W, std::int32_t N);

/// The bitmap row of 8-bit sample value v (0..255) in a bitmap of height H:
/// (H − 1) − Trunc(v ÷ 255 × (H − 1)), extended precision, divided first.
std::int32_t sampleRow8(std::int32_t v, std::int32_t H);
/// The same for a 16-bit sample, v = value + 32768 (0..65535): (H − 1) − Trunc(v ÷ 65535 × (H −
/// 1)).
std::int32_t sampleRow16(std::int32_t v, std::int32_t H);

/// The largest bitmap height SampleRows (and so the overview) serves: its rows fit 16 bits.
constexpr std::int32_t kMaxOverviewHeight = 65536;

/// sampleRow8 (MaxValue 255) or sampleRow16 (MaxValue 65535) of every value for one height H,
/// 1..kMaxOverviewHeight, as a table. Trunc(v ÷ MaxValue × (H − 1)) never decreases in v (each
/// rounded step is monotone), so it is a staircase: the value where each step begins is found
/// with the formula itself, near its integer estimate, and the table is filled step by step.
/// Equal to the formula for every v, at about 3 H evaluations instead of MaxValue + 1.
template <std::int32_t MaxValue> class SampleRows
{
public:
    explicit SampleRows(std::int32_t H) : m_rows(static_cast<std::size_t>(MaxValue) + 1)
    {
        const auto rise = [H](std::int32_t v) {
            return (H - 1) - (MaxValue == 255 ? sampleRow8(v, H) : sampleRow16(v, H));
        };
        std::int32_t stepStart = 0;
        for (std::int32_t k = 0; k < H; ++k) {
            // The first value of the next step, k + 1, or MaxValue + 1 after the last step.
            std::int32_t next = MaxValue + 1;
            if (k + 1 < H) {
                next = static_cast<std::int32_t>(
                    std::min<std::int64_t>(std::int64_t{k + 1} * MaxValue / (H - 1), MaxValue));
                while (next < MaxValue && rise(next) < k + 1) {
                    ++next;
                }
                while (next > stepStart && rise(next - 1) >= k + 1) {
                    --next;
                }
            }
            std::fill(m_rows.begin() + stepStart, m_rows.begin() + next,
                      static_cast<std::uint16_t>((H - 1) - k));
            stepStart = next;
        }
    }

    /// The row of value v, 0..MaxValue.
    std::int32_t row(std::int32_t v) const { return m_rows[static_cast<std::size_t>(v)]; }

private:
    std::vector<std::uint16_t> m_rows;
};

/// "waveform display": paints `Section` from CurrentWave and draws it on `Image1`: the teal
/// line on row H div 2 + 1, then the bitmap at (−1, −1), so the image's last column and last row
/// keep what was there before apart from the teal line's last pixel. A sound of zero duration
/// leaves both pictures as they are. `Section` must be Image1's size.
void HakeiHyouji(const WaveSlot& CurrentWave, TBitmapSection& Section, Canvas& Image1);

/// The four status texts of the current sound.
struct OverviewTexts
{
    std::string Label5;  ///< rate, "11kHz"
    std::string Label7;  ///< sample width, "8Bit"
    std::string Label12; ///< duration, "1.00秒"
    std::string Label6;  ///< size of the data, "11025Byte"
};

/// The labels' texts of `CurrentWave`, their units in `language`.
OverviewTexts overviewTexts(const WaveSlot& CurrentWave, Language language = Language::Japanese);

/// The duration text: k = Seconds × 100 rounded halves to even; the extended value k ÷ 100
/// written with two decimals and at most three significant digits. Beyond three digits that value
/// is rounded once, from its exact binary value, to three significant digits and the digits after
/// them are written as 0: k = 1285 gives "12.90秒" (12.85 in extended lies just above 12.85),
/// k = 1275 gives "12.80秒" (12.75 is exact: a tie, to even).
/// The unit is in `language`.
std::string secondsCaption(float Seconds, Language language = Language::Japanese);

} // namespace purmok
