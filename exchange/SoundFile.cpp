// Sound files of every format libsndfile reads.
#include "exchange/SoundFile.h"

#include "exchange/SndfileHandle.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok {

namespace {

constexpr auto kBlockFrames = static_cast<sf_count_t>(kReadBlockFrames);

/// libsndfile's virtual I/O over bytes in memory, read only.
struct MemoryFile
{
    // Borrowed from the SoundInput, never copied: the input must outlive the handle that reads
    // through it.
    const std::vector<std::uint8_t>* bytes;
    sf_count_t pos = 0;

    // `user` is the pointer handed to sf_open_virtual, here the address of OpenedSound's m_memory.
    static MemoryFile& of(void* user) { return *static_cast<MemoryFile*>(user); }
    sf_count_t size() const { return static_cast<sf_count_t>(bytes->size()); }

    static sf_count_t length(void* user) { return of(user).size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user)
    {
        MemoryFile& m = of(user);
        // SEEK_SET counts from 0. In 100 bytes, SEEK_END with offset −4 gives 96.
        const sf_count_t base = whence == SEEK_CUR ? m.pos : whence == SEEK_END ? m.size() : 0;
        const sf_count_t to = base + offset;
        // A refused seek leaves the position where it was. One past the end is accepted, and read
        // then finds nothing there.
        if (to < 0) {
            return -1;
        }
        m.pos = to;
        return m.pos;
    }
    static sf_count_t read(void* dst, sf_count_t count, void* user)
    {
        MemoryFile& m = of(user);
        // With 10 bytes and pos 8, a request for 4 gives 2. At pos 12 the remainder is −2, which
        // the clamp turns into 0, the end of the file.
        const sf_count_t n =
            std::clamp<sf_count_t>(m.size() - m.pos, 0, std::max<sf_count_t>(count, 0));
        // With nothing to copy, the source pointer could lie past the end or be null, so it isn't
        // even formed.
        if (n > 0) {
            std::memcpy(dst, m.bytes->data() + m.pos, static_cast<std::size_t>(n));
        }
        m.pos += n;
        return n;
    }
    // Fills the slot SF_VIRTUAL_IO has for writing; the handle is opened with SFM_READ.
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return of(user).pos; }
};

/// Why a file opened for reading can't be read: what it is when it is not a regular file (a folder
/// in the system's words, as before), else the system's reason `err` for the failed call.
std::string notRegularReason(mode_t mode, int err)
{
    if (S_ISDIR(mode)) {
        return std::strerror(EISDIR);
    }
    if (S_ISFIFO(mode)) {
        return "a pipe, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a regular file";
    }
    return std::strerror(err);
}

/// libsndfile's name of a major format or an encoding; empty when it has none.
std::string formatName(int format)
{
    SF_FORMAT_INFO info{};
    info.format = format;
    // The question is about the library, not about a file, hence the null handle; 0 means success.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
        return {};
    }
    return info.name;
}

/// The sample kind and width of a libsndfile encoding.
std::pair<SampleKind, int> sampleKind(int encoding)
{
    switch (encoding) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_DPCM_8:
        return {SampleKind::Integer, 8};
    case SF_FORMAT_DWVW_12:
        return {SampleKind::Integer, 12};
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_DWVW_16:
    case SF_FORMAT_DPCM_16:
    case SF_FORMAT_ALAC_16:
        return {SampleKind::Integer, 16};
    case SF_FORMAT_ALAC_20:
        return {SampleKind::Integer, 20};
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_DWVW_24:
    case SF_FORMAT_ALAC_24:
        return {SampleKind::Integer, 24};
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32:
        return {SampleKind::Integer, 32};
    case SF_FORMAT_FLOAT:
        return {SampleKind::Float, 32};
    case SF_FORMAT_DOUBLE:
        return {SampleKind::Float, 64};
    // Codecs such as Vorbis or μ-law have no sample width to report. reducesBits looks at the kind
    // first, so the 0 isn't taken for a narrow sample.
    default:
        return {SampleKind::Compressed, 0};
    }
}

/// A file open for reading with libsndfile, and what it is. Made by openSound alone, so that
/// none is ever half open.
class OpenedSound
{
public:
    OpenedSound(const OpenedSound&) = delete;
    OpenedSound& operator=(const OpenedSound&) = delete;

    const SoundFileInfo& info() const { return m_info; }
    SNDFILE* file() const { return m_file.get(); }
    /// How far into its bytes libsndfile has read the file, 0..1.
    double bytesRead() const
    {
        if (m_memory.bytes != nullptr) {
            return m_memory.size() == 0
                       ? 1.0
                       : static_cast<double>(m_memory.pos) / static_cast<double>(m_memory.size());
        }
        struct stat st
        {
        };
        const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
        if (m_fd < 0 || at < 0 || ::fstat(m_fd, &st) != 0 || st.st_size <= 0) {
            return 0.0;
        }
        return std::min(1.0, static_cast<double>(at) / static_cast<double>(st.st_size));
    }
    bool seekable() const { return m_seekable; }

private:
    OpenedSound() = default;
    friend struct OpenOutcome openSound(const SoundInput& input);

    /// Read by libsndfile through its address: the object never moves.
    MemoryFile m_memory{nullptr};
    SndfileHandle m_file;
    SoundFileInfo m_info;
    int m_fd = -1; ///< the file's descriptor, libsndfile's; -1 for bytes in memory
    bool m_seekable = false;
};

/// A file opened, or why it can't be (Unreadable, with the reason in `detail`).
struct OpenOutcome
{
    std::unique_ptr<OpenedSound> sound;
    std::optional<Refusal> refusal;
};

OpenOutcome unreadable(std::string reason)
{
    return {nullptr, refusalOf(RefusalKind::Unreadable, std::move(reason))};
}

/// Opens `input` with libsndfile and describes it. Reads only the header.
OpenOutcome openSound(const SoundInput& input)
{
    std::unique_ptr<OpenedSound> sound(new OpenedSound);
    SF_INFO sf{};
    if (input.bytes) {
        sound->m_memory.bytes = &*input.bytes;
        SF_VIRTUAL_IO io{&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read,
                         &MemoryFile::write, &MemoryFile::tell};
        sound->m_file.reset(sf_open_virtual(&io, SFM_READ, &sf, &sound->m_memory));
    } else {
        // Opened here, so that a missing or unreadable file is told with the system's reason
        // for this very call; without waiting, as the WAV reader opens, so that a pipe with no
        // writer is refused instead of blocking the open for ever. Only a regular file is read:
        // a pipe or a device could also block every read, or never end.
        const int fd = ::open(input.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st
        {
        };
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            std::string reason =
                fd < 0 ? std::strerror(errno) : notRegularReason(st.st_mode, errno);
            if (fd >= 0) {
                ::close(fd);
            }
            return unreadable(std::move(reason));
        }
        sound->m_file.reset(sf_open_fd(fd, SFM_READ, &sf, SF_TRUE));
        sound->m_fd = fd;
    }
    if (!sound->m_file) {
        return unreadable(sf_error_number(sf_error(nullptr)));
    }
    if (sf.channels < 1 || sf.channels > kMaxChannels) {
        return unreadable("unsupported number of channels (" + std::to_string(sf.channels) + ")");
    }
    if (sf.samplerate < static_cast<int>(kMinFileRate) ||
        sf.samplerate > static_cast<int>(kMaxFileRate)) {
        return unreadable("unsupported sample rate (" + std::to_string(sf.samplerate) + " Hz)");
    }
    SoundFileInfo& info = sound->m_info;
    const int major = sf.format & SF_FORMAT_TYPEMASK;
    const int encoding = sf.format & SF_FORMAT_SUBMASK;
    const std::string majorName = formatName(major);
    const std::string encodingName = formatName(encoding);
    info.format = encodingName.empty() ? majorName : majorName + ", " + encodingName;
    info.rate = static_cast<std::uint32_t>(sf.samplerate);
    std::tie(info.kind, info.bits) = sampleKind(encoding);
    info.channels = sf.channels;
    // libsndfile says SF_COUNT_MAX for a length it doesn't know.
    info.frames = sf.frames >= 0 && sf.frames < SF_COUNT_MAX ? sf.frames : kUnknownFrames;
    info.seconds = static_cast<double>(info.frames) / info.rate;
    sound->m_seekable = sf.seekable != 0;
    return {std::move(sound), std::nullopt};
}

} // namespace

ProbeOutcome probeSound(const SoundInput& input)
{
    const OpenOutcome opened = openSound(input);
    if (opened.refusal) {
        return {std::nullopt, opened.refusal};
    }
    return {opened.sound->info(), std::nullopt};
}

MonoRead readMono(const SoundInput& input, std::int64_t maxSeconds)
{
    MonoRead out;
    const OpenOutcome opened = openSound(input);
    if (opened.refusal) {
        out.refusal = opened.refusal;
        return out;
    }
    const OpenedSound& sound = *opened.sound;
    out.info = sound.info();
    const std::int64_t maxFrames = maxSeconds * out.info.rate;
    const auto tooLong = [&] {
        Refusal refusal = refusalOver(RefusalKind::TooLong, maxSeconds);
        refusal.seconds = out.info.seconds;
        return refusal;
    };
    // A file that declares too many frames is refused before a sample is read, with the length
    // it declares.
    if (out.info.frames != kUnknownFrames && out.info.frames > maxFrames) {
        out.refusal = tooLong();
        return out;
    }
    const auto channels = static_cast<std::size_t>(out.info.channels);
    // Otherwise the header's count is only a hint: the frames are counted as they come.
    if (out.info.frames != kUnknownFrames) {
        out.samples.reserve(static_cast<std::size_t>(out.info.frames));
    }
    std::vector<double> block(static_cast<std::size_t>(kBlockFrames) * channels);
    std::int64_t frames = 0;
    bool longer = false;
    for (;;) {
        const sf_count_t got = sf_readf_double(sound.file(), block.data(), kBlockFrames);
        if (got <= 0) {
            break;
        }
        frames += got;
        if (frames > maxFrames) {
            // Counted to the end, so that the refusal can give the length.
            longer = true;
            continue;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            const double* frame = block.data() + static_cast<std::size_t>(f) * channels;
            double sum = 0;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += std::isfinite(frame[c]) ? frame[c] : 0.0;
            }
            out.samples.push_back(channels == 1 ? sum : sum / static_cast<double>(channels));
        }
    }
    out.info.frames = frames;
    out.info.seconds = static_cast<double>(frames) / out.info.rate;
    // A file that can't be read to its end is refused for that, however long it is.
    if (sf_error(sound.file()) != SF_ERR_NO_ERROR) {
        out.refusal = refusalOf(RefusalKind::Unreadable, sf_strerror(sound.file()));
    } else if (longer) {
        out.refusal = tooLong();
    }
    if (out.refusal) {
        out.samples = {};
    }
    return out;
}

namespace {

/// One pass over the frames of `sound` from `start`: at most `limit` of them (none: to the end),
/// each block handed to `take` (interleaved frames, their count). Skips the frames before
/// `start` by seeking where the file allows it, else by reading them.
struct PassOutcome
{
    std::int64_t frames = 0;  ///< read from `start`, whether taken or not
    std::int64_t skipped = 0; ///< before `start`, passed over
    bool startReached = true;
    bool cancelled = false;
};

PassOutcome readPass(const OpenedSound& sound, std::int64_t start,
                     std::optional<std::int64_t> limit, const ReadProgress& progress,
                     const std::function<void(const double*, sf_count_t)>& take)
{
    const SoundFileInfo& info = sound.info();
    const auto channels = static_cast<std::size_t>(info.channels);
    PassOutcome out;
    std::int64_t skipped = 0;
    if (start > 0 && sound.seekable() && info.frames != kUnknownFrames && start < info.frames &&
        sf_seek(sound.file(), start, SEEK_SET) == start) {
        skipped = start;
    }
    // The whole read's frames when they are known, for the progress.
    const std::int64_t whole =
        limit ? start + *limit : (info.frames != kUnknownFrames ? info.frames : 0);
    std::vector<double> block(static_cast<std::size_t>(kBlockFrames) * channels);
    for (;;) {
        sf_count_t want = kBlockFrames;
        if (limit && skipped >= start) {
            want = static_cast<sf_count_t>(std::min<std::int64_t>(want, *limit - out.frames));
            if (want <= 0) {
                break;
            }
        }
        const sf_count_t got = sf_readf_double(sound.file(), block.data(), want);
        if (got <= 0) {
            break;
        }
        sf_count_t from = 0;
        if (skipped < start) {
            from = static_cast<sf_count_t>(std::min<std::int64_t>(start - skipped, got));
            skipped += from;
        }
        if (from < got) {
            std::int64_t n = got - from;
            if (limit) {
                n = std::min(n, *limit - out.frames);
            }
            take(block.data() + static_cast<std::size_t>(from) * channels,
                 static_cast<sf_count_t>(n));
            out.frames += n;
        }
        if (progress) {
            const double done =
                whole > 0 ? static_cast<double>(skipped + out.frames) / static_cast<double>(whole)
                          : sound.bytesRead();
            if (!progress(std::min(done, 1.0))) {
                out.cancelled = true;
                break;
            }
        }
    }
    out.skipped = skipped;
    out.startReached = skipped >= start && (start == 0 || out.frames > 0);
    return out;
}

} // namespace

MonoRead readMono(const SoundInput& input, std::int64_t maxSeconds, const MonoReadOptions& options,
                  ChannelEnergy* energy)
{
    MonoRead out;
    OpenOutcome opened = openSound(input);
    if (opened.refusal) {
        out.refusal = opened.refusal;
        return out;
    }
    out.info = opened.sound->info();
    const std::int64_t maxFrames = maxSeconds * out.info.rate;
    const std::int64_t start = std::max<std::int64_t>(options.startFrame, 0);
    const auto tooLong = [&] {
        Refusal refusal = refusalOver(RefusalKind::TooLong, maxSeconds);
        refusal.seconds = out.info.seconds;
        return refusal;
    };
    const auto fail = [&](Refusal refusal) {
        out.refusal = std::move(refusal);
        out.samples = {};
        return out;
    };
    // Without a length, a file that declares too many frames after the start is refused before
    // a sample is read, with the length it declares.
    if (!options.frames && out.info.frames != kUnknownFrames &&
        out.info.frames - start > maxFrames) {
        return fail(tooLong());
    }
    const auto channels = static_cast<std::size_t>(out.info.channels);
    std::size_t channel = 0;
    ChannelEnergy found;
    if (options.channels == ChannelChoice::Loudest && channels > 1) {
        // A first pass finds the loudest channel over the same frames.
        std::vector<double> sums(channels, 0.0);
        const PassOutcome pass = readPass(
            *opened.sound, start, options.frames, {}, [&](const double* frames, sf_count_t got) {
                for (sf_count_t f = 0; f < got; ++f) {
                    for (std::size_t c = 0; c < channels; ++c) {
                        const double x = frames[static_cast<std::size_t>(f) * channels + c];
                        sums[c] += std::isfinite(x) ? x * x : 0.0;
                    }
                }
            });
        (void)pass;
        channel =
            static_cast<std::size_t>(std::max_element(sums.begin(), sums.end()) - sums.begin());
        opened = openSound(input);
        if (opened.refusal) {
            return fail(*opened.refusal);
        }
    } else if (options.channels == ChannelChoice::Right && channels > 1) {
        channel = 1;
    }
    if (options.channels != ChannelChoice::Mean) {
        found.channelTaken = static_cast<int>(channel);
    }
    // Room for the frames asked for, else for those the header declares after the start (a hint
    // only: the frames are counted as they come), so that the samples are not copied as they
    // grow.
    const std::int64_t expected =
        options.frames ? *options.frames
                       : (out.info.frames != kUnknownFrames ? out.info.frames - start : 0);
    out.samples.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(expected, 0, maxFrames)));
    std::vector<double> energies(channels, 0.0);
    double meanEnergy = 0;
    bool longer = false;
    const bool mean = options.channels == ChannelChoice::Mean;
    const PassOutcome pass = readPass(
        *opened.sound, start, options.frames, options.progress,
        [&](const double* frames, sf_count_t got) {
            if (longer || static_cast<std::int64_t>(out.samples.size()) + got > maxFrames) {
                // Counted to the end, so that the refusal can give the length.
                longer = true;
                return;
            }
            for (sf_count_t f = 0; f < got; ++f) {
                const double* frame = frames + static_cast<std::size_t>(f) * channels;
                if (!mean) {
                    const double x = frame[channel];
                    out.samples.push_back(std::isfinite(x) ? x : 0.0);
                    continue;
                }
                double sum = 0;
                for (std::size_t c = 0; c < channels; ++c) {
                    const double x = std::isfinite(frame[c]) ? frame[c] : 0.0;
                    sum += x;
                    energies[c] += x * x;
                }
                const double m = channels == 1 ? sum : sum / static_cast<double>(channels);
                meanEnergy += m * m;
                out.samples.push_back(m);
            }
        });
    if (mean && channels > 1) {
        double total = 0;
        for (const double e : energies) {
            total += e;
        }
        total /= static_cast<double>(channels);
        found.meanKept = total > 0 ? meanEnergy / total : 1.0;
    }
    if (energy != nullptr) {
        *energy = found;
    }
    if (!options.frames) {
        out.info.frames = pass.skipped + pass.frames;
        out.info.seconds = static_cast<double>(out.info.frames) / out.info.rate;
    }
    SNDFILE* file = opened.sound->file();
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        return fail(refusalOf(RefusalKind::Unreadable, sf_strerror(file)));
    }
    if (pass.cancelled) {
        return fail(refusalOf(RefusalKind::Cancelled));
    }
    if (longer) {
        return fail(tooLong());
    }
    if (start > 0 && !pass.startReached) {
        Refusal refusal = refusalOf(RefusalKind::StartPastEnd);
        const std::int64_t length =
            out.info.frames != kUnknownFrames ? out.info.frames : pass.skipped;
        refusal.seconds = static_cast<double>(length) / out.info.rate;
        return fail(refusal);
    }
    return out;
}

FrameCount countFrames(const SoundInput& input, const ReadProgress& progress)
{
    FrameCount out;
    const OpenOutcome opened = openSound(input);
    if (opened.refusal) {
        out.refusal = opened.refusal;
        return out;
    }
    const PassOutcome pass =
        readPass(*opened.sound, 0, std::nullopt, progress, [](const double*, sf_count_t) {});
    out.frames = pass.frames;
    if (sf_error(opened.sound->file()) != SF_ERR_NO_ERROR) {
        out.refusal = refusalOf(RefusalKind::Unreadable, sf_strerror(opened.sound->file()));
    } else if (pass.cancelled) {
        out.refusal = refusalOf(RefusalKind::Cancelled);
    }
    return out;
}

std::string withExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    // Keeps dots of folder names out: in "/a.b/song" the last dot is at 2 and the name starts at
    // 5, so the extension is added.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // Strictly greater, so that the dot of "/a/.wav" stays part of the name. "take.1.aiff" loses
    // only its last part and becomes "take.1.wav".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

std::vector<std::string> readableExtensions()
{
    // Stays 0 if the command fails, which leaves the list empty.
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    // Formats can share an extension; the set keeps one of each, in alphabetical order.
    std::set<std::string> extensions;
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        // Goes in as an index into the list of major formats; the command fills in the entry's
        // extension.
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) == 0 &&
            info.extension != nullptr) {
            extensions.insert(info.extension);
        }
    }
    // The names files of these formats commonly have beside libsndfile's one for each.
    if (extensions.count("oga") != 0) {
        extensions.insert({"ogg", "opus"});
    }
    if (extensions.count("aiff") != 0) {
        extensions.insert("aif");
    }
    return {extensions.begin(), extensions.end()};
}

} // namespace purmok
