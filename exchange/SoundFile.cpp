// Sound files of every format libsndfile reads.
#include "exchange/SoundFile.h"

#include "exchange/SndfileHandle.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok {

namespace {

/// Frames read at a time.
constexpr sf_count_t kBlockFrames = 4096;

/// libsndfile's virtual I/O over bytes in memory, read only.
struct MemoryFile
{
    const std::vector<std::uint8_t>* bytes;
    sf_count_t pos = 0;

    static MemoryFile& of(void* user) { return *static_cast<MemoryFile*>(user); }
    sf_count_t size() const { return static_cast<sf_count_t>(bytes->size()); }

    static sf_count_t length(void* user) { return of(user).size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user)
    {
        MemoryFile& m = of(user);
        const sf_count_t base = whence == SEEK_CUR ? m.pos : whence == SEEK_END ? m.size() : 0;
        const sf_count_t to = base + offset;
        if (to < 0) {
            return -1;
        }
        m.pos = to;
        return m.pos;
    }
    static sf_count_t read(void* dst, sf_count_t count, void* user)
    {
        MemoryFile& m = of(user);
        const sf_count_t n =
            std::clamp<sf_count_t>(m.size() - m.pos, 0, std::max<sf_count_t>(count, 0));
        if (n > 0) {
            std::memcpy(dst, m.bytes->data() + m.pos, static_cast<std::size_t>(n));
        }
        m.pos += n;
        return n;
    }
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

private:
    OpenedSound() = default;
    friend struct OpenOutcome openSound(const SoundInput& input);

    /// Read by libsndfile through its address: the object never moves.
    MemoryFile m_memory{nullptr};
    SndfileHandle m_file;
    SoundFileInfo m_info;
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

std::string withExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

std::vector<std::string> readableExtensions()
{
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    std::set<std::string> extensions;
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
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
