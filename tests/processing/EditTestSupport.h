// Sounds, settings and readers shared by the edit tests.
#pragma once

#include "base/Numeric.h"
#include "curve/CurveShape.h"
#include "processing/CreateWave.h"
#include "sound/WaveSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace purmok::test {

using Samples = std::vector<int>;

/// A sound of `samples` in mono PCM at `rate` with `blockAlign` bytes a sample (1 or 2).
inline WaveSlot soundOf(const Samples& samples, std::uint16_t blockAlign,
                        std::uint32_t rate = 11025)
{
    WaveSlot sound;
    sound.Format = pcmFormat(rate, blockAlign);
    sound.SampleCount = static_cast<std::int32_t>(samples.size());
    sound.ByteCount = sound.SampleCount * blockAlign;
    sound.Seconds = static_cast<float>(Extended(sound.SampleCount) / rate);
    sound.Data = allocateBuffer(sound.ByteCount);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (blockAlign == 1) {
            (*sound.Data)[i] = static_cast<std::uint8_t>(samples[i]);
        } else {
            writeSample16(sound.Data->data(), static_cast<std::int64_t>(i), samples[i]);
        }
    }
    return sound;
}

/// The samples of a sound of block align 1 or 2.
inline Samples samplesOf(const WaveSlot& sound)
{
    Samples out;
    for (std::int32_t i = 0; i < sound.SampleCount; ++i) {
        out.push_back(sound.Format.nBlockAlign == 1 ? (*sound.Data)[static_cast<std::size_t>(i)]
                                                    : readSample16(sound.Data->data(), i));
    }
    return out;
}

/// Settings of a flat curve at `level` over SelStart..SelEnd.
inline EditSettings flat(EditKind mode, int level, std::int32_t selStart, std::int32_t selEnd)
{
    EditSettings settings;
    settings.EditMode = mode;
    settings.SelStart = selStart;
    settings.SelEnd = selEnd;
    settings.Curve.PointCount = 40;
    settings.Curve.Points.fill(static_cast<std::uint8_t>(level));
    settings.Period = 0.001f;
    return settings;
}

/// The first sine curve of a run: the sine fill at 99 on 40 points.
inline EditCurve firstSineCurve()
{
    EditCurve curve;
    curve.PointCount = 40;
    sineFill(curve, 99);
    return curve;
}

inline WaveSlot build(const WaveSlot& current, const EditSettings& settings,
                      const WaveSlot* mixSource = nullptr)
{
    std::uint32_t seed = 0;
    return buildEdit(current, settings, seed, mixSource);
}

/// One step of the pitch edit's read position written plainly from its rule, every step in
/// extended precision: the curve read at t = (R − SelStart) ÷ rate, not rounded, and R moved on
/// by the step for the level there, rounded to a float.
struct PitchStepByTheRule
{
    Extended t; ///< the time the curve was read at, in seconds after the first selected sample
    float R;    ///< the read position after the step
};

inline PitchStepByTheRule pitchStepByTheRule(float R, std::uint32_t rate, const EditCurve& curve,
                                             float Period, std::int32_t selStart)
{
    const int count = curve.PointCount;
    const Extended t = (Extended(R) - selStart) / rate;
    const Extended x = t / Period;
    const float p = static_cast<float>((x - std::trunc(x)) * count);
    const int j = static_cast<int>(p);
    const auto f = static_cast<float>(Extended(p) - j);
    const int a = curve.Points[static_cast<std::size_t>(j % count)];
    const int b = curve.Points[static_cast<std::size_t>((j + 1) % count)];
    const auto V = static_cast<float>((b - a) * Extended(f) + a);
    const auto step = static_cast<float>((0.0001L * V) * V + 0.005L * V + 0.5L);
    return {t, static_cast<float>(Extended(R) + step)};
}

/// The pitch edit written plainly from its rule: R a float from SelStart on, moved by
/// pitchStepByTheRule; past the end the last sample held; the last sample placed dropped. For
/// sounds far shorter than the ten-second buffer.
inline Samples pitchByTheRule(const Samples& S, std::uint32_t rate, const EditCurve& curve,
                              float Period, std::int32_t selStart, std::int32_t selEnd)
{
    const auto n = static_cast<std::int32_t>(S.size());
    const auto at = [&](std::int32_t j) { return S[static_cast<std::size_t>(std::min(j, n - 1))]; };
    Samples out(S.begin(), S.begin() + (selStart - 1));
    float R = static_cast<float>(selStart);
    for (;;) {
        R = pitchStepByTheRule(R, rate, curve, Period, selStart).R;
        if (Extended(R) > selEnd) {
            break;
        }
        const auto i = static_cast<std::int32_t>(R);
        const auto g = static_cast<float>(Extended(R) - i);
        out.push_back(static_cast<int>((at(i + 1) - at(i)) * Extended(g) + at(i)));
    }
    out.insert(out.end(), S.begin() + selEnd, S.end());
    out.pop_back();
    return out;
}

} // namespace purmok::test
