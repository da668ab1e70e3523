// Sounds, settings and readers shared by the edit tests.
#pragma once

#include "base/Numeric.h"
#include "curve/CurveShape.h"
#include "processing/CreateWave.h"
#include "sound/WaveSlot.h"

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

} // namespace purmok::test
