// Sound files of every form made by the tests themselves with libsndfile.
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace purmok::test {

/// The integer width of a libsndfile encoding; 0 for floats and codecs.
inline int integerBits(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
        return 32;
    default:
        return 0;
    }
}

/// The value an integer file of `bits` bits holds for the full-scale value `x`: x × 2^(bits−1)
/// rounded (halves to even) and limited; for floats and codecs `x` itself.
inline double storedValue(double x, int bits)
{
    if (bits == 0) {
        return x;
    }
    const double scale = std::ldexp(1.0, bits - 1);
    return std::fmin(std::fmax(std::nearbyint(x * scale), -scale), scale - 1) / scale;
}

/// Whether this libsndfile can write `format` with `channels` channels at `rate`.
inline bool canWrite(int format, int rate, int channels)
{
    SF_INFO info{};
    info.format = format;
    info.samplerate = rate;
    info.channels = channels;
    return sf_format_check(&info) == SF_TRUE;
}

/// Writes a sound file of `frames` frames of `channels` channels at `rate` as `format`; the value
/// of channel c at frame i is value(i, c), full scale ±1. Integer files hold storedValue() of
/// each value exactly; floats and codecs get the values as they are. Throws std::runtime_error
/// when libsndfile refuses.
inline void writeSoundFile(const std::string& path, int format, int rate, int channels,
                           std::int64_t frames,
                           const std::function<double(std::int64_t, int)>& value)
{
    SF_INFO info{};
    info.format = format;
    info.samplerate = rate;
    info.channels = channels;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    }
    const int bits = integerBits(format);
    const auto n = static_cast<std::size_t>(frames * channels);
    sf_count_t written = 0;
    if (bits != 0) {
        // Integers at the top of 32 bits, which libsndfile narrows to every width exactly.
        std::vector<int> data(n);
        for (std::int64_t i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                const double v = storedValue(value(i, c), bits) * std::ldexp(1.0, bits - 1);
                data[static_cast<std::size_t>(i * channels + c)] = static_cast<int>(
                    static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << (32 - bits));
            }
        }
        written = sf_writef_int(file, data.data(), frames);
    } else {
        std::vector<double> data(n);
        for (std::int64_t i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                data[static_cast<std::size_t>(i * channels + c)] = value(i, c);
            }
        }
        written = sf_writef_double(file, data.data(), frames);
    }
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        throw std::runtime_error(path + ": written short");
    }
}

/// Makes the FLAC file at `path` one that does not state its length: STREAMINFO's 36-bit count of
/// samples (file bytes 21, low nibble, to 25) set to 0, as an encoder writing to a pipe leaves
/// it, "unknown".
inline void eraseFlacLength(const std::string& path)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    std::vector<char> head(26);
    file.read(head.data(), 26);
    head[21] = static_cast<char>(head[21] & 0xF0);
    std::fill(head.begin() + 22, head.end(), '\0');
    file.seekp(0);
    file.write(head.data(), 26);
}

/// What libsndfile makes of a file: its description, and its samples (interleaved) as integers
/// at the top of 32 bits, where every width stands exactly. Empty when it can't be read.
struct SoundFileSamples
{
    SF_INFO info{};
    std::vector<int> samples;
};

inline SoundFileSamples readSoundFile(const std::string& path)
{
    SoundFileSamples r;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &r.info);
    if (file == nullptr) {
        return r;
    }
    r.samples.resize(static_cast<std::size_t>(r.info.frames * r.info.channels));
    r.samples.resize(static_cast<std::size_t>(sf_readf_int(file, r.samples.data(), r.info.frames) *
                                              r.info.channels));
    sf_close(file);
    return r;
}

/// A sine of `hz` at `rate` with `amplitude` and `phase` (radians), at frame i.
inline double sineAt(std::int64_t i, int rate, double hz, double amplitude, double phase = 0)
{
    return amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase);
}

} // namespace purmok::test
