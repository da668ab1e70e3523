// The current sound written in the formats games and players take.
#include "exchange/Export.h"

#include "base/Errors.h"
#include "exchange/Resample.h"
#include "exchange/SndfileHandle.h"
#include "exchange/SoundFile.h"
#include "exchange/VorbisComments.h"
#include "sound/Texts.h"
#include "storage/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <span>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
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

/// The sound's samples `first`..`first` + `n` − 1 at full scale into `out`, as sampleAt gives
/// them. 8- and 16-bit samples are converted here directly: their integer is exact in a double
/// and the division by a power of two is exact, so each value is sampleAt's to the bit (sampleAt
/// divides the same integer, moved to the top of 32 bits, by the matching larger power).
void samplesAt(const std::uint8_t* data, std::uint16_t blockAlign, std::size_t first, std::size_t n,
               double* out)
{
    const std::uint8_t* p = data + first * blockAlign;
    if (blockAlign == 1) {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = (p[i] - 128) / 128.0;
        }
    } else if (blockAlign == 2) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto s = static_cast<std::int16_t>(p[2 * i] | p[2 * i + 1] << 8);
            out[i] = s / 32768.0;
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = sampleAt(data, blockAlign, first + i);
        }
    }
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

bool isFlac(ExportFormat format)
{
    return format == ExportFormat::Flac || format == ExportFormat::Flac16 ||
           format == ExportFormat::Flac24;
}

/// Full-scale samples rounded to `bits` (halves to even, limited to the range) and placed at the
/// top of 32 bits, where libsndfile takes integers from for every width without rounding; into
/// `out`, resized to them.
void toIntegers(std::span<const double> samples, int bits, std::vector<int>& out)
{
    const double scale = std::ldexp(1.0, bits - 1);
    out.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double v = std::clamp(std::nearbyint(samples[i] * scale), -scale, scale - 1);
        out[i] = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
                                  << (32 - bits));
    }
}

/// Samples of the sound converted, resampled and written at a time, when the export streams
/// them (exportStreams): it then holds a few blocks, never the whole sound at either rate.
constexpr std::size_t kBlockSamples = 16384;

/// The exported file, written in large pieces: libsndfile writes a few kilobytes at a time, and
/// each write to the file system costs about as much again as its bytes. Its writes gather here
/// and go to the file kGatheredBytes at a time; a seek (libsndfile going back to its header) or
/// a read first writes what has gathered. libsndfile reaches it through its virtual I/O.
class GatheredFile
{
public:
    static constexpr std::size_t kGatheredBytes = 1 << 20;

    explicit GatheredFile(int fd) : m_fd(fd) { m_pending.reserve(kGatheredBytes); }
    ~GatheredFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    GatheredFile(const GatheredFile&) = delete;
    GatheredFile& operator=(const GatheredFile&) = delete;

    /// libsndfile's calls; their `user` is the GatheredFile.
    static SF_VIRTUAL_IO io()
    {
        return {&GatheredFile::length, &GatheredFile::seek, &GatheredFile::read,
                &GatheredFile::write, &GatheredFile::tell};
    }

    /// Writes what has gathered; false when the file system refused it (error() says why).
    bool flush()
    {
        if (!m_pending.empty() && m_error == 0) {
            if (!writeAll(m_fd, m_pending.data(), m_pending.size())) {
                m_error = errno;
            }
            m_position += static_cast<sf_count_t>(m_pending.size());
            m_pending.clear();
        }
        return m_error == 0;
    }

    /// Writes what has gathered and closes the file; false when either failed.
    bool close()
    {
        flush();
        if (::close(std::exchange(m_fd, -1)) != 0 && m_error == 0) {
            m_error = errno;
        }
        return m_error == 0;
    }

    /// errno of the first write that failed; 0 while none has.
    int error() const { return m_error; }

private:
    static GatheredFile& of(void* user) { return *static_cast<GatheredFile*>(user); }

    static sf_count_t length(void* user)
    {
        GatheredFile& f = of(user);
        struct stat info
        {
        };
        return f.flush() && ::fstat(f.m_fd, &info) == 0 ? info.st_size : -1;
    }

    static sf_count_t seek(sf_count_t offset, int whence, void* user)
    {
        GatheredFile& f = of(user);
        if (!f.flush()) {
            return -1;
        }
        const off_t at = ::lseek(f.m_fd, offset, whence);
        if (at >= 0) {
            f.m_position = at;
        }
        return at;
    }

    static sf_count_t read(void* data, sf_count_t count, void* user)
    {
        GatheredFile& f = of(user);
        if (!f.flush() || count <= 0) {
            return 0;
        }
        const ssize_t n = ::read(f.m_fd, data, static_cast<std::size_t>(count));
        if (n <= 0) {
            return 0;
        }
        f.m_position += n;
        return n;
    }

    static sf_count_t write(const void* data, sf_count_t count, void* user)
    {
        GatheredFile& f = of(user);
        if (f.m_error != 0 || count <= 0) {
            return 0;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        f.m_pending.insert(f.m_pending.end(), bytes, bytes + count);
        if (f.m_pending.size() >= kGatheredBytes && !f.flush()) {
            return 0;
        }
        return count;
    }

    static sf_count_t tell(void* user)
    {
        const GatheredFile& f = of(user);
        return f.m_position + static_cast<sf_count_t>(f.m_pending.size());
    }

    int m_fd;
    std::vector<std::uint8_t> m_pending;
    sf_count_t m_position = 0; ///< the file's own position, what has gathered not counted
    int m_error = 0;
};

/// libsndfile's reason for a write the system refused, in libsndfile's own words.
std::string systemError(int err)
{
    return std::string("System error : ") + std::strerror(err) + ".";
}

/// Whether the export of `choice` goes to the file a block at a time, as it is read and
/// resampled: for PCM (WAV and FLAC, whose bytes do not depend on how the samples are handed
/// over) with nothing that needs the whole sound first (a trim, a loop, fades, a loudness
/// target). Vorbis, Opus and MP3 take the whole sound in one write, as they always have: their
/// encoders' output depends on how their input was divided.
bool exportStreams(const ExportChoice& choice)
{
    const bool pcm = choice.format == ExportFormat::Wav16 || choice.format == ExportFormat::Wav24 ||
                     isFlac(choice.format);
    return pcm && !choice.trimThreshold && !choice.loop && choice.fadeInMs == 0 &&
           choice.fadeOutMs == 0 && !choice.loudnessTarget;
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

std::uint64_t exportHeapBytes(const WaveSlot& sound, const ExportChoice& choice)
{
    const std::uint32_t rate = fileRate(choice);
    const std::uint32_t soundRate = std::max(sound.Format.nSamplesPerSec, 1U);
    const std::uint64_t resampler = rate != soundRate ? kResamplerBytes : 0;
    if (exportStreams(choice)) {
        const std::uint64_t resampled = kBlockSamples * rate / soundRate + kBlockSamples;
        return GatheredFile::kGatheredBytes + kBlockSamples * sizeof(double) +
               resampled * (sizeof(double) + sizeof(int)) + resampler;
    }
    const auto count = static_cast<std::uint64_t>(std::max(sound.SampleCount, 0));
    const std::uint64_t frames = count * rate / soundRate + 2;
    // The sound as read, at the file's rate, and shaped (a trim copies it), then the integers
    // or the encoder's own copy.
    return count * sizeof(double) + 2 * frames * sizeof(double) + frames * sizeof(int) +
           GatheredFile::kGatheredBytes + resampler;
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
    // The sound's sample `i` of those exported, full scale.
    const auto sampleOf = [&](std::size_t i) {
        return sampleAt(sound.Data->data(), f.nBlockAlign, static_cast<std::size_t>(first) + i);
    };
    const bool streams = exportStreams(choice);
    // Unless it streams, the whole sound at the file's rate, shaped.
    std::vector<double> samples;
    ExportReport report;
    if (!streams) {
        samples.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = sampleOf(i);
        }
        samples = resampleMono(std::move(samples), f.nSamplesPerSec, rate);
        report = shapeForExport(samples, choice, first, f.nSamplesPerSec);
        if (report.frames == 0 &&
            (choice.format == ExportFormat::OggOpus || choice.format == ExportFormat::Mp3)) {
            // libsndfile ends such a file before its first page or frame: nothing could read it.
            throwExportError(path, std::string("libsndfile writes no ") +
                                       exportFormatName(choice.format).label +
                                       " file of no samples");
        }
    }
    // Not a structured binding: the lambdas below use the width, and clang 14 lets no lambda
    // capture one.
    const std::pair<int, int> formatAndWidth = fileFormat(choice.format, f.nBlockAlign);
    const int format = formatAndWidth.first;
    const int bits = formatAndWidth.second;
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = 1;
    info.format = format;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        throwExportError(path, std::strerror(errno));
    }
    GatheredFile gathered(fd);
    SF_VIRTUAL_IO io = GatheredFile::io();
    SndfileHandle file(sf_open_virtual(&io, SFM_WRITE, &info, &gathered));
    // A write the system refused is told with its reason, as libsndfile tells its own.
    const auto failed = [&](const std::string& reason) {
        throwExportError(path, gathered.error() != 0 ? systemError(gathered.error()) : reason);
    };
    if (!file) {
        failed(sf_error_number(sf_error(nullptr)));
    }
    if (hasQuality(choice.format) && (choice.quality || choice.format == ExportFormat::OggVorbis)) {
        double quality = choice.quality.value_or(kVorbisQuality);
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const bool wav = choice.format == ExportFormat::Wav16 || choice.format == ExportFormat::Wav24;
    if (report.loop && wav) {
        setSmplLoop(file.get(), *report.loop, path);
    }
    std::vector<int> integers;
    const auto write = [&](std::span<const double> frames) {
        const auto asked = static_cast<sf_count_t>(frames.size());
        sf_count_t written = 0;
        if (bits == 0) {
            written = sf_writef_double(file.get(), frames.data(), asked);
        } else {
            toIntegers(frames, bits, integers);
            written = sf_writef_int(file.get(), integers.data(), asked);
        }
        if (written != asked) {
            failed(sf_strerror(file.get()));
        }
    };
    if (streams) {
        std::optional<MonoResampler> resampler;
        if (rate != f.nSamplesPerSec) {
            resampler.emplace(f.nSamplesPerSec, rate);
        }
        std::vector<double> block(kBlockSamples);
        std::vector<double> resampled;
        const auto total = static_cast<std::size_t>(count);
        for (std::size_t start = 0; start < total; start += kBlockSamples) {
            const std::size_t n = std::min(kBlockSamples, total - start);
            samplesAt(sound.Data->data(), f.nBlockAlign, static_cast<std::size_t>(first) + start, n,
                      block.data());
            const std::span<const double> taken(block.data(), n);
            if (resampler) {
                resampled.clear();
                resampler->process(taken, resampled);
                write(resampled);
                report.frames += static_cast<std::int64_t>(resampled.size());
            } else {
                write(taken);
                report.frames += static_cast<std::int64_t>(n);
            }
        }
        if (resampler) {
            resampled.clear();
            resampler->finish(resampled);
            write(resampled);
            report.frames += static_cast<std::int64_t>(resampled.size());
        }
    }
    if (report.frames == 0 && isFlac(choice.format)) {
        // FLAC writes its header with the first samples: an empty sound must ask for it. (Asked
        // of Vorbis, which has written its header already, it writes a second one.)
        sf_command(file.get(), SFC_UPDATE_HEADER_NOW, nullptr, 0);
    }
    if (!streams) {
        write(samples);
    }
    // Closing writes the last blocks and the header's lengths: its failure is the file's.
    if (const int error = sf_close(file.release()); error != SF_ERR_NO_ERROR) {
        failed(sf_error_number(error));
    }
    if (!gathered.close()) {
        failed(std::strerror(gathered.error()));
    }
    if (report.loop && !wav) {
        addLoopComments(path, choice.format, *report.loop);
    }
    return report;
}

} // namespace purmok
