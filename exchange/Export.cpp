// The current sound written in the formats games and players take.
#include "exchange/Export.h"

#include "base/Errors.h"
#include "exchange/Resample.h"
#include "exchange/SndfileHandle.h"
#include "exchange/SoundFile.h"
#include "exchange/VorbisComments.h"
#include "sound/Texts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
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
    case ExportFormat::Flac16:
        return {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16};
    case ExportFormat::Flac24:
        return {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24};
    case ExportFormat::OggOpus:
        return {SF_FORMAT_OGG | SF_FORMAT_OPUS, 0};
    case ExportFormat::Mp3:
        return {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0};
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

bool isFlac(ExportFormat format)
{
    return format == ExportFormat::Flac || format == ExportFormat::Flac16 ||
           format == ExportFormat::Flac24;
}

/// The loop in the file's `size` samples, from the loop chosen in the sound's samples: mapped to
/// the file's rate from the stretch's first sample, moved by the `lead` samples the trim left
/// out, and limited to the samples kept. None when none of it is kept.
std::optional<SampleSpan> loopInFile(const LoopChoice& loop, std::int64_t takenFirst,
                                     std::uint32_t soundRate, std::uint32_t rate, std::int64_t lead,
                                     std::int64_t size)
{
    if (size == 0) {
        return std::nullopt;
    }
    if (!loop.span) {
        return SampleSpan{0, size - 1};
    }
    const std::int64_t first = mapToRate(loop.span->first - takenFirst, soundRate, rate) - lead;
    const std::int64_t last = mapToRate(loop.span->last - takenFirst, soundRate, rate) - lead;
    const SampleSpan kept{std::max<std::int64_t>(first, 0), std::min(last, size - 1)};
    if (kept.first > kept.last) {
        return std::nullopt;
    }
    return kept;
}

/// The samples at the file's rate shaped as `choice` asks: trimmed, the loop found and its seam
/// crossfaded, faded, brought to the loudness target. `takenFirst` is the sound's sample the
/// samples start from, `soundRate` the sound's rate.
ExportReport shapeForExport(std::vector<double>& samples, const ExportChoice& choice,
                            std::int64_t takenFirst, std::uint32_t soundRate)
{
    const std::uint32_t rate = fileRate(choice);
    ExportReport report;
    std::int64_t lead = 0;
    if (choice.trimThreshold) {
        const std::optional<SampleSpan> loud = loudSpan(samples, *choice.trimThreshold);
        lead = loud ? loud->first : 0;
        samples = loud ? std::vector<double>(samples.begin() + loud->first,
                                             samples.begin() + loud->last + 1)
                       : std::vector<double>{};
    }
    if (choice.loop) {
        const auto size = static_cast<std::int64_t>(samples.size());
        report.loop = loopInFile(*choice.loop, takenFirst, soundRate, rate, lead, size);
        if (report.loop && choice.crossfadeMs > 0) {
            report.loop =
                crossfadeLoop(samples, *report.loop, samplesOfMs(choice.crossfadeMs, rate));
            // A loop of the whole file stays the whole file when its crossfade shortens it.
            if (!choice.loop->span) {
                samples.resize(static_cast<std::size_t>(report.loop->last + 1));
            }
        }
    }
    applyFades(samples, samplesOfMs(choice.fadeInMs, rate), samplesOfMs(choice.fadeOutMs, rate));
    if (choice.loudnessTarget) {
        report.loudness =
            normalizeLoudness(samples, rate, *choice.loudnessTarget, choice.truePeakCeiling);
    }
    report.frames = static_cast<std::int64_t>(samples.size());
    return report;
}

/// The loop as a WAV file's smpl chunk, which libsndfile writes from its instrument data. Its
/// loop end is one past the loop's last sample; the chunk holds the last sample itself.
void setSmplLoop(SNDFILE* file, const SampleSpan& loop, const std::string& path)
{
    SF_INSTRUMENT instrument{};
    instrument.basenote = 60;
    instrument.velocity_hi = 127;
    instrument.key_hi = 127;
    instrument.loop_count = 1;
    instrument.loops[0].mode = SF_LOOP_FORWARD;
    instrument.loops[0].start = static_cast<unsigned int>(loop.first);
    instrument.loops[0].end = static_cast<unsigned int>(loop.last + 1);
    if (sf_command(file, SFC_SET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE) {
        throwExportError(path, "libsndfile did not take the loop");
    }
}

/// The loop as the LOOPSTART and LOOPLENGTH comments, in samples, that players of FLAC and Ogg
/// files read.
void addLoopComments(const std::string& path, ExportFormat format, const SampleSpan& loop)
{
    addVorbisComments(
        path,
        isFlac(format)                    ? CommentedFile::Flac
        : format == ExportFormat::OggOpus ? CommentedFile::OggOpus
                                          : CommentedFile::OggVorbis,
        {"LOOPSTART=" + std::to_string(loop.first), "LOOPLENGTH=" + std::to_string(loop.length())});
}

} // namespace

bool exportable(ExportFormat format)
{
    SF_INFO info{};
    info.format = fileFormat(format, 2).first;
    info.samplerate = static_cast<int>(format == ExportFormat::OggOpus ? kOpusRate : 44100);
    info.channels = 1;
    return sf_format_check(&info) == SF_TRUE;
}

bool hasQuality(ExportFormat format)
{
    return format == ExportFormat::OggVorbis || format == ExportFormat::OggOpus;
}

bool carriesLoop(ExportFormat format)
{
    return format != ExportFormat::Mp3;
}

std::uint32_t fileRate(const ExportChoice& choice)
{
    return choice.format == ExportFormat::OggOpus ? kOpusRate : choice.rate;
}

std::string choiceProblem(const WaveSlot& sound, const ExportChoice& choice)
{
    const std::int64_t count = std::max(sound.SampleCount, 0);
    const auto inside = [](const SampleSpan& s, std::int64_t first, std::int64_t last) {
        return s.first >= first && s.first <= s.last && s.last <= last;
    };
    if (choice.stretch && !inside(*choice.stretch, 0, count - 1)) {
        return "the stretch is not within the sound's samples";
    }
    if (choice.loop) {
        if (!carriesLoop(choice.format)) {
            return std::string(exportFormatName(choice.format).label) + " can't carry a loop";
        }
        const SampleSpan taken = choice.stretch.value_or(SampleSpan{0, count - 1});
        if (choice.loop->span && !inside(*choice.loop->span, taken.first, taken.last)) {
            return choice.stretch ? "the loop is not within the stretch"
                                  : "the loop is not within the sound's samples";
        }
    }
    const auto finite = [](double x) { return std::isfinite(x); };
    if (!(choice.crossfadeMs >= 0) || !(choice.fadeInMs >= 0) || !(choice.fadeOutMs >= 0) ||
        !finite(choice.crossfadeMs) || !finite(choice.fadeInMs) || !finite(choice.fadeOutMs)) {
        return "a fade or crossfade must be 0 ms or longer";
    }
    if ((choice.loudnessTarget && !finite(*choice.loudnessTarget)) ||
        !finite(choice.truePeakCeiling) ||
        (choice.trimThreshold && !finite(*choice.trimThreshold))) {
        return "a level must be a finite number of decibels";
    }
    if (choice.quality && !(*choice.quality >= 0 && *choice.quality <= 1)) {
        return "the quality must be within 0..1";
    }
    return {};
}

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

ExportReport exportSound(const WaveSlot& sound, const ExportChoice& choice, const std::string& path)
{
    if (const std::string problem = choiceProblem(sound, choice); !problem.empty()) {
        throw std::invalid_argument(problem);
    }
    const WAVEFORMATEX& f = sound.Format;
    const std::uint32_t rate = fileRate(choice);
    const std::int64_t first = choice.stretch ? choice.stretch->first : 0;
    const std::int64_t count =
        choice.stretch ? choice.stretch->length() : std::max(sound.SampleCount, 0);
    if (count * rate / f.nSamplesPerSec > kMaxExportFrames) {
        throw SizeError(texts::kSoundTooLarge);
    }
    std::vector<double> samples(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            sampleAt(sound.Data->data(), f.nBlockAlign, static_cast<std::size_t>(first) + i);
    }
    samples = resampleMono(std::move(samples), f.nSamplesPerSec, rate);
    ExportReport report = shapeForExport(samples, choice, first, f.nSamplesPerSec);

    if (report.frames == 0 &&
        (choice.format == ExportFormat::OggOpus || choice.format == ExportFormat::Mp3)) {
        // libsndfile ends such a file before its first page or frame: nothing could read it.
        throwExportError(path, std::string("libsndfile writes no ") +
                                   exportFormatName(choice.format).label + " file of no samples");
    }
    const auto [format, bits] = fileFormat(choice.format, f.nBlockAlign);
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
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
    if (hasQuality(choice.format) && (choice.quality || choice.format == ExportFormat::OggVorbis)) {
        double quality = choice.quality.value_or(kVorbisQuality);
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const bool wav = choice.format == ExportFormat::Wav16 || choice.format == ExportFormat::Wav24;
    if (report.loop && wav) {
        setSmplLoop(file.get(), *report.loop, path);
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    if (frames == 0 && isFlac(choice.format)) {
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
    if (report.loop && !wav) {
        addLoopComments(path, choice.format, *report.loop);
    }
    return report;
}

} // namespace purmok
