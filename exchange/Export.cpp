// The current sound written in the formats games and players take.
#include "exchange/Export.h"

#include "base/Errors.h"
#include "exchange/Resample.h"
#include "exchange/SndfileHandle.h"
#include "exchange/SoundFile.h"
#include "sound/Texts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <utility>
#include <vector>

namespace purmok {

namespace {

[[noreturn]] void throwExportError(const std::string& path, const std::string& reason)
{
    throw IoError::writeFailed(path, reason);
}

/// Sample `i` of `sound`, full scale ±1: 8-bit unsigned, 16-, 24- or 32-bit signed
/// little-endian.
double sampleAt(const std::uint8_t* data, std::uint16_t blockAlign, std::size_t i)
{
    const std::uint8_t* p = data + i * blockAlign;
    if (blockAlign == 1) {
        return (p[0] - 128) / 128.0;
    }
    // The bytes placed at the top of 32 bits: the sign comes with them.
    std::uint32_t bits = 0;
    for (std::uint16_t b = 0; b < blockAlign; ++b) {
        bits |= std::uint32_t{p[b]} << (8 * (4 - blockAlign + b));
    }
    return static_cast<std::int32_t>(bits) / 2147483648.0;
}

/// The libsndfile format and the width of its integer samples (0 for Vorbis).
std::pair<int, int> fileFormat(ExportFormat format, std::uint16_t blockAlign)
{
    switch (format) {
    case ExportFormat::Wav16:
        return {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16};
    case ExportFormat::Wav24:
        return {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24};
    case ExportFormat::Flac:
        // FLAC is lossless at the sound's own width; it has no 32-bit form.
        return blockAlign == 1   ? std::pair{SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 8}
               : blockAlign == 2 ? std::pair{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16}
                                 : std::pair{SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24};
    case ExportFormat::OggVorbis:
        return {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0};
    }
    return {0, 0};
}

/// Full-scale samples rounded to `bits` (halves to even, limited to the range) and placed at the
/// top of 32 bits, where libsndfile takes integers from for every width without rounding.
std::vector<int> toIntegers(const std::vector<double>& samples, int bits)
{
    const double scale = std::ldexp(1.0, bits - 1);
    std::vector<int> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double v = std::clamp(std::nearbyint(samples[i] * scale), -scale, scale - 1);
        out[i] = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
                                  << (32 - bits));
    }
    return out;
}

} // namespace

const ExportFormatName& exportFormatName(ExportFormat format)
{
    return *std::find_if(kExportFormats.begin(), kExportFormats.end(),
                         [format](const ExportFormatName& n) { return n.format == format; });
}

bool canExport(const WaveSlot& sound)
{
    const WAVEFORMATEX& f = sound.Format;
    return f.wFormatTag == kFormatPcm && f.nChannels == 1 && f.nBlockAlign >= 1 &&
           f.nBlockAlign <= 4 && f.nSamplesPerSec >= kMinFileRate &&
           f.nSamplesPerSec <= kMaxFileRate &&
           (sound.SampleCount == 0 ||
            (sound.Data && sound.SampleCount >= 0 &&
             std::int64_t{sound.SampleCount} * f.nBlockAlign <= sound.ByteCount &&
             std::cmp_less_equal(sound.ByteCount, sound.Data->size())));
}

void exportSound(const WaveSlot& sound, const ExportChoice& choice, const std::string& path)
{
    const WAVEFORMATEX& f = sound.Format;
    const std::int64_t count = std::max(sound.SampleCount, 0);
    if (count * choice.rate / f.nSamplesPerSec > kMaxExportFrames) {
        throw SizeError(texts::kSoundTooLarge);
    }
    std::vector<double> samples(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = sampleAt(sound.Data->data(), f.nBlockAlign, i);
    }
    samples = resampleMono(std::move(samples), f.nSamplesPerSec, choice.rate);

    const auto [format, bits] = fileFormat(choice.format, f.nBlockAlign);
    SF_INFO info{};
    info.samplerate = static_cast<int>(choice.rate);
    info.channels = 1;
    info.format = format;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        throwExportError(path, std::strerror(errno));
    }
    // libsndfile owns the descriptor from here, and closes it when it can't open the file too.
    SndfileHandle file(sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE));
    if (!file) {
        throwExportError(path, sf_error_number(sf_error(nullptr)));
    }
    if (choice.format == ExportFormat::OggVorbis) {
        double quality = kVorbisQuality;
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    if (frames == 0 && choice.format == ExportFormat::Flac) {
        // FLAC writes its header with the first samples: an empty sound must ask for it. (Asked
        // of Vorbis, which has written its header already, it writes a second one.)
        sf_command(file.get(), SFC_UPDATE_HEADER_NOW, nullptr, 0);
    }
    const sf_count_t written =
        bits == 0 ? sf_writef_double(file.get(), samples.data(), frames)
                  : sf_writef_int(file.get(), toIntegers(samples, bits).data(), frames);
    if (written != frames) {
        throwExportError(path, sf_strerror(file.get()));
    }
    // Closing writes the last blocks and the header's lengths: its failure is the file's.
    if (const int error = sf_close(file.release()); error != SF_ERR_NO_ERROR) {
        throwExportError(path, sf_error_number(error));
    }
}

} // namespace purmok
