// What export can do to the samples on their way to the file, each only when asked: a stretch of
// the sound, trimmed silence, a loop and its crossfade, fades, and a loudness target. The samples
// are full scale ±1 at the file's rate; nothing here rounds them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace purmok {

/// Samples first..last, 0-based, both included.
struct SampleSpan
{
    std::int64_t first = 0;
    std::int64_t last = 0;

    std::int64_t length() const { return last - first + 1; }
    friend bool operator==(const SampleSpan&, const SampleSpan&) = default;
};

/// Sample `index` of a sound at `fromRate` as a sample of the same sound at `toRate`:
/// index × toRate ÷ fromRate rounded to the nearest whole sample, an exact half to the even one.
/// Worked out in whole numbers, so no rounding of a product can move it. `index` >= 0.
std::int64_t mapToRate(std::int64_t index, std::uint32_t fromRate, std::uint32_t toRate);

/// The samples kept when leading and trailing samples whose magnitude is below `thresholdDb`
/// dBFS are trimmed: the first and the last sample of the span are at or above the threshold.
/// None when every sample is below it.
std::optional<SampleSpan> loudSpan(const std::vector<double>& samples, double thresholdDb);

/// The gain of a fade at `position` 0..1 of its way: sin²(π/2 × position), which starts and
/// ends with no slope, so that neither end of the fade clicks.
double fadeGain(double position);

/// A number of milliseconds as whole samples at `rate`, rounded to the nearest (halves to even),
/// at least 0.
std::int64_t samplesOfMs(double ms, std::uint32_t rate);

/// Fades the first `fadeIn` samples in (the first sample silent) and the last `fadeOut` samples
/// out (the last sample silent), each along fadeGain; each no longer than the sound.
void applyFades(std::vector<double>& samples, std::int64_t fadeIn, std::int64_t fadeOut);

/// Makes the seam of `loop` (within `samples`) smooth over `length` samples, so that its last
/// sample flows into its first. When there is sound before the loop, the samples just before
/// its start are faded in over its last samples (equal gain, along fadeGain), so that the loop
/// ends as the sound runs into its start: the loop keeps its samples. A loop at the sound's first
/// sample has nothing before it: its last samples are faded into its first ones instead, and it
/// ends `length` samples earlier. The length is limited to what the loop and the sound before
/// it hold. Returns the loop as it is now.
SampleSpan crossfadeLoop(std::vector<double>& samples, SampleSpan loop, std::int64_t length);

/// The shortest sound a gated loudness measure takes: one 400 ms block.
constexpr double kShortestMeasuredSeconds = 0.4;

/// What a loudness normalisation reached.
struct LoudnessReached
{
    /// Whether the sound was measured (at least kShortestMeasuredSeconds long, not silent); when
    /// not, it was brought to its true peak instead, and `loudness` is not set.
    bool measured = false;
    std::optional<double> loudness; ///< integrated loudness after the gain, LUFS
    double truePeak = 0;            ///< dBTP after the gain; −infinity for silence
    double gain = 0;                ///< dB applied
    bool limitedByPeak = false;     ///< the ceiling, not the target, set the gain
};

/// Brings `samples` at `rate` to `targetLufs` integrated loudness (EBU R128, libebur128), with
/// a gain that keeps the true peak at or below `ceilingDbtp`. A sound too short for the gated
/// measure (or with no loudness to measure) is brought to its true peak at the ceiling instead.
/// Silence is left as it is. Throws std::runtime_error when libebur128 fails.
LoudnessReached normalizeLoudness(std::vector<double>& samples, std::uint32_t rate,
                                  double targetLufs, double ceilingDbtp);

/// The integrated loudness (LUFS; none when too short or silent) and true peak (dBTP) of
/// `samples` at `rate`, as libebur128 measures them.
struct LoudnessMeasure
{
    std::optional<double> loudness;
    double truePeak = 0;
};
LoudnessMeasure measureLoudness(const std::vector<double>& samples, std::uint32_t rate);

} // namespace purmok
