// What export can do to the samples on their way to the file.
#include "exchange/ExportShaping.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace purmok {

namespace {

struct StateCloser
{
    void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

double decibels(double gain)
{
    return 20.0 * std::log10(gain);
}

} // namespace

std::int64_t mapToRate(std::int64_t index, std::uint32_t fromRate, std::uint32_t toRate)
{
    // An index is below 2^31 samples and a rate below 2^21: the product fits 64 bits.
    const std::int64_t product = index * toRate;
    const std::int64_t whole = product / fromRate;
    const std::int64_t twice = 2 * (product % fromRate);
    const std::int64_t from = fromRate;
    if (twice > from || (twice == from && whole % 2 != 0)) {
        return whole + 1;
    }
    return whole;
}

std::optional<SampleSpan> loudSpan(const std::vector<double>& samples, double thresholdDb)
{
    const double threshold = std::pow(10.0, thresholdDb / 20.0);
    const auto loud = [threshold](double x) { return std::fabs(x) >= threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) {
        return std::nullopt;
    }
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return SampleSpan{first - samples.begin(), samples.rend() - last - 1};
}

double fadeGain(double position)
{
    const double s = std::sin(std::numbers::pi / 2 * std::clamp(position, 0.0, 1.0));
    return s * s;
}

std::int64_t samplesOfMs(double ms, std::uint32_t rate)
{
    if (!(ms > 0)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::nearbyint(ms * rate / 1000.0));
}

void applyFades(std::vector<double>& samples, std::int64_t fadeIn, std::int64_t fadeOut)
{
    const auto size = static_cast<std::int64_t>(samples.size());
    fadeIn = std::clamp<std::int64_t>(fadeIn, 0, size);
    fadeOut = std::clamp<std::int64_t>(fadeOut, 0, size);
    // Sample k of n is at k ÷ n of the way: the fade's first sample is silent, and its last one
    // a step below full gain.
    for (std::int64_t k = 0; k < fadeIn; ++k) {
        samples[static_cast<std::size_t>(k)] *=
            fadeGain(static_cast<double>(k) / static_cast<double>(fadeIn));
    }
    for (std::int64_t k = 0; k < fadeOut; ++k) {
        samples[static_cast<std::size_t>(size - 1 - k)] *=
            fadeGain(static_cast<double>(k) / static_cast<double>(fadeOut));
    }
}

SampleSpan crossfadeLoop(std::vector<double>& samples, SampleSpan loop, std::int64_t length)
{
    const auto at = [&samples](std::int64_t i) -> double& {
        return samples[static_cast<std::size_t>(i)];
    };
    if (loop.first > 0) {
        // The samples before the loop's start, faded in over its end: the loop's last sample is
        // then nearly the one before its start, and playing on from its start continues it.
        const std::int64_t n = std::min({length, loop.first, loop.length()});
        const std::int64_t from = loop.last - n + 1;
        for (std::int64_t k = 0; k < n; ++k) {
            const double w = fadeGain(static_cast<double>(k + 1) / static_cast<double>(n + 1));
            at(from + k) = at(from + k) * (1.0 - w) + at(loop.first - n + k) * w;
        }
        return loop;
    }
    // Nothing before the start: the loop's last n samples are faded into its first n, and it
    // ends before them. Its new last sample is followed, as the sound was, by the first of them,
    // which now starts the loop.
    const std::int64_t n = std::min(length, loop.length() / 2);
    const std::int64_t from = loop.last - n + 1;
    for (std::int64_t k = 0; k < n; ++k) {
        const double w = fadeGain(static_cast<double>(k + 1) / static_cast<double>(n + 1));
        at(k) = at(k) * w + at(from + k) * (1.0 - w);
    }
    loop.last -= n;
    return loop;
}

LoudnessMeasure measureLoudness(const std::vector<double>& samples, std::uint32_t rate)
{
    std::unique_ptr<ebur128_state, StateCloser> st(
        ebur128_init(1, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!st) {
        throw std::runtime_error("libebur128: out of memory");
    }
    if (!samples.empty() &&
        ebur128_add_frames_double(st.get(), samples.data(), samples.size()) != EBUR128_SUCCESS) {
        throw std::runtime_error("libebur128: the samples could not be measured");
    }
    LoudnessMeasure out;
    double loudness = 0;
    const double seconds = static_cast<double>(samples.size()) / rate;
    if (seconds >= kShortestMeasuredSeconds &&
        ebur128_loudness_global(st.get(), &loudness) == EBUR128_SUCCESS &&
        std::isfinite(loudness)) {
        out.loudness = loudness;
    }
    double peak = 0;
    ebur128_true_peak(st.get(), 0, &peak);
    out.truePeak = decibels(peak);
    return out;
}

LoudnessReached normalizeLoudness(std::vector<double>& samples, std::uint32_t rate,
                                  double targetLufs, double ceilingDbtp)
{
    const LoudnessMeasure before = measureLoudness(samples, rate);
    LoudnessReached out;
    out.measured = before.loudness.has_value();
    out.truePeak = before.truePeak;
    if (!std::isfinite(before.truePeak)) {
        return out; // silence: no gain brings it anywhere
    }
    double gainDb = out.measured ? targetLufs - *before.loudness : ceilingDbtp - before.truePeak;
    if (before.truePeak + gainDb > ceilingDbtp) {
        gainDb = ceilingDbtp - before.truePeak;
        out.limitedByPeak = out.measured;
    }
    const double gain = std::pow(10.0, gainDb / 20.0);
    for (double& x : samples) {
        x *= gain;
    }
    out.gain = gainDb;
    out.truePeak = before.truePeak + gainDb;
    if (out.measured) {
        out.loudness = *before.loudness + gainDb;
    }
    return out;
}

} // namespace purmok
