// The WAV file writer and reader.
#include "storage/WavFile.h"

#include "base/Errors.h"
#include "base/MessageText.h"
#include "base/Numeric.h"
#include "storage/AtomicFile.h"
#include "storage/Texts.h"
#include "storage/WriteAll.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace purmok {

namespace {

using FourCC = std::array<std::uint8_t, 4>;

constexpr FourCC kRiff{'R', 'I', 'F', 'F'};
constexpr FourCC kWave{'W', 'A', 'V', 'E'};
constexpr FourCC kFmt{'f', 'm', 't', ' '};
constexpr FourCC kData{'d', 'a', 't', 'a'};

/// Bytes of the format record read from a file: wFormatTag .. wBitsPerSample, not cbSize.
constexpr std::size_t kFormatBytesRead = 16;
/// Chunks walked before the data chunk at the most: real files hold a handful, and a file that is
/// a header followed by gigabytes of zeros (empty chunks, 8 bytes each) would take minutes.
constexpr int kMostChunks = 4096;

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// Closes a file descriptor that is still owned when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

void putU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t getU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t getU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

[[noreturn]] void throwWriteError(const std::string& path, int err)
{
    throw IoError::writeFailed(path, std::strerror(err));
}

/// Where the reader takes its bytes from: a file or memory.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    /// Reads exactly n bytes; false when fewer are left.
    virtual bool read(std::uint8_t* dst, std::size_t n) = 0;
    /// Skips n bytes; false when fewer are left.
    virtual bool skip(std::uint64_t n) = 0;
    /// The bytes left, or `limit` when at least that many are left.
    virtual std::uint64_t heldUpTo(std::uint64_t limit) = 0;
};

class MemorySource : public ByteSource
{
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool read(std::uint8_t* dst, std::size_t n) override
    {
        if (n > remaining()) {
            return false;
        }
        if (n > 0) {
            std::memcpy(dst, m_bytes.data() + m_pos, n);
        }
        m_pos += n;
        return true;
    }
    bool skip(std::uint64_t n) override
    {
        if (n > remaining()) {
            return false;
        }
        m_pos += static_cast<std::size_t>(n);
        return true;
    }
    std::uint64_t heldUpTo(std::uint64_t limit) override { return std::min(limit, remaining()); }
    std::uint64_t remaining() const { return m_bytes.size() - m_pos; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

class FileSource : public ByteSource
{
public:
    FileSource(std::FILE* file, std::uint64_t size) : m_file(file), m_size(size) {}
    bool read(std::uint8_t* dst, std::size_t n) override
    {
        if (n > remaining()) {
            return false;
        }
        const std::size_t got = n == 0 ? 0 : std::fread(dst, 1, n, m_file);
        m_pos += got;
        return got == n;
    }
    bool skip(std::uint64_t n) override
    {
        if (n > remaining()) {
            return false;
        }
        m_pos += n;
        return fseeko(m_file, static_cast<off_t>(m_pos), SEEK_SET) == 0;
    }
    std::uint64_t heldUpTo(std::uint64_t limit) override { return std::min(limit, remaining()); }
    std::uint64_t remaining() const { return m_size - m_pos; }

private:
    std::FILE* m_file;
    std::uint64_t m_size;
    std::uint64_t m_pos = 0;
};

/// A stream read once from its start (standard input), never further than the reader asks. It
/// can't tell what is left without reading it, so it reads ahead, keeping what it read for the
/// next reads, but never more than kMostReadAhead bytes: past that it takes a stream to hold what
/// is asked. Skipping reads and drops the bytes; more than kMostSkipped in all is refused.
class StreamSource : public ByteSource
{
public:
    /// Bytes read ahead at the most: one more than a sound holds, so that whether a stream holds
    /// more than the sound kept is always known.
    static constexpr std::uint64_t kMostReadAhead = kMaxSoundBytes + 1;
    /// Bytes skipped at the most (the chunks before the data chunk), which a file seeks over
    /// but a stream must read: real files hold a few kilobytes there.
    static constexpr std::uint64_t kMostSkipped = kMaxSoundBytes;

    StreamSource(int fd, const std::string& name) : m_fd(fd), m_name(name) {}

    bool read(std::uint8_t* dst, std::size_t n) override
    {
        const std::size_t fromAhead = std::min(n, m_ahead.size() - m_aheadPos);
        if (fromAhead > 0) {
            std::memcpy(dst, m_ahead.data() + m_aheadPos, fromAhead);
            m_aheadPos += fromAhead;
        }
        if (m_aheadPos == m_ahead.size()) {
            m_ahead.clear();
            m_aheadPos = 0;
        }
        return readDirect(dst + fromAhead, n - fromAhead) == n - fromAhead;
    }
    bool skip(std::uint64_t n) override
    {
        if (n > kMostSkipped - m_skipped) {
            return false;
        }
        m_skipped += n;
        std::array<std::uint8_t, 1 << 16> drop{};
        while (n > 0) {
            const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(n, drop.size()));
            if (!read(drop.data(), part)) {
                return false;
            }
            n -= part;
        }
        return true;
    }
    std::uint64_t heldUpTo(std::uint64_t limit) override
    {
        const std::uint64_t wanted = std::min(limit, kMostReadAhead);
        const std::size_t held = m_ahead.size() - m_aheadPos;
        if (held < wanted) {
            const auto more = static_cast<std::size_t>(wanted - held);
            const std::size_t end = m_ahead.size();
            m_ahead.resize(end + more);
            m_ahead.resize(end + readDirect(m_ahead.data() + end, more));
        }
        const std::size_t have = m_ahead.size() - m_aheadPos;
        return have < wanted ? have : limit;
    }

private:
    /// Reads up to n bytes from the stream itself; fewer only at its end. Throws IoError naming
    /// the stream when it can't be read.
    std::size_t readDirect(std::uint8_t* dst, std::size_t n)
    {
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(m_fd, dst + got, n - got);
            if (r < 0 && errno == EINTR) {
                continue;
            }
            if (r < 0) {
                const std::string reason = std::strerror(errno);
                throw IoError(m_name, reason, m_name + ": " + reason);
            }
            if (r == 0) {
                break;
            }
            got += static_cast<std::size_t>(r);
        }
        return got;
    }

    int m_fd;
    std::string m_name;
    std::vector<std::uint8_t> m_ahead; ///< read ahead and not yet taken from m_aheadPos on
    std::size_t m_aheadPos = 0;
    std::uint64_t m_skipped = 0;
};

WavReadOutcome failed(WavReadOutcome outcome, RefusalKind kind)
{
    outcome.refusal = refusalOf(kind);
    return outcome;
}

/// Walks the RIFF chunks: the first "fmt " chunk gives the format, every other chunk before the
/// "data" chunk is skipped (with its pad byte when its size is odd; more than kMostChunks of them
/// are an open failure), and "data" gives the samples:
/// into a new buffer, or into `samples` when it is given. `name` is the file's path for the
/// message of a sound too large to hold, or empty.
WavReadOutcome readWav(ByteSource& src, const WAVEFORMATEX& startFormat, SampleBuffer* samples,
                       const std::string& name)
{
    WavReadOutcome out;
    out.sound.Format = startFormat;

    // All three header words are read before any is compared: a file shorter than 12 bytes is
    // an open failure, not a file of the wrong kind.
    std::array<std::uint8_t, 12> header{};
    if (!src.read(header.data(), header.size())) {
        return failed(std::move(out), RefusalKind::BrokenWave);
    }
    if (std::memcmp(header.data(), kRiff.data(), 4) != 0 ||
        std::memcmp(header.data() + 8, kWave.data(), 4) != 0) {
        return failed(std::move(out), RefusalKind::NotWave);
    }

    for (int chunks = 0;; ++chunks) {
        std::array<std::uint8_t, 8> chunk{};
        if (chunks == kMostChunks || !src.read(chunk.data(), chunk.size())) {
            return failed(std::move(out), RefusalKind::BrokenWave);
        }
        const std::uint32_t size = getU32(chunk.data() + 4);
        const bool isFmt = std::memcmp(chunk.data(), kFmt.data(), 4) == 0;
        const bool isData = std::memcmp(chunk.data(), kData.data(), 4) == 0;

        if (isFmt && !out.formatAccepted) {
            std::array<std::uint8_t, kFormatBytesRead> fmt{};
            if (size < kFormatBytesRead || !src.read(fmt.data(), fmt.size())) {
                return failed(std::move(out), RefusalKind::BrokenWave);
            }
            WAVEFORMATEX& f = out.sound.Format;
            f.wFormatTag = getU16(fmt.data());
            f.nChannels = getU16(fmt.data() + 2);
            f.nSamplesPerSec = getU32(fmt.data() + 4);
            f.nAvgBytesPerSec = getU32(fmt.data() + 8);
            f.nBlockAlign = getU16(fmt.data() + 12);
            f.wBitsPerSample = getU16(fmt.data() + 14);
            if (f.wFormatTag != kFormatPcm || f.nChannels != 1) {
                out.sound.Format = startFormat;
                return failed(std::move(out), RefusalKind::UnsupportedWave);
            }
            out.formatAccepted = true;
            if (!src.skip(std::uint64_t{size} - kFormatBytesRead + (size & 1U))) {
                return failed(std::move(out), RefusalKind::BrokenWave);
            }
            continue;
        }
        if (!isData) {
            if (!src.skip(std::uint64_t{size} + (size & 1U))) {
                return failed(std::move(out), RefusalKind::BrokenWave);
            }
            continue;
        }
        if (!out.formatAccepted) {
            return failed(std::move(out), RefusalKind::UnsupportedWave);
        }

        const WAVEFORMATEX& f = out.sound.Format;
        // The ten-second cap is 10 × the byte rate in unsigned 32-bit arithmetic, wrapping modulo
        // 2^32 (a byte rate of 429496730 caps at 4 bytes); it comes before the size check.
        const std::uint32_t cap = kMaxSecondsKept * f.nAvgBytesPerSec;
        const std::uint32_t kept = size > cap ? cap : size;
        // A header can claim 4 GiB: compare with what the file holds before allocating.
        if (f.nBlockAlign == 0 || f.nSamplesPerSec == 0 || kept > src.heldUpTo(kept)) {
            return failed(std::move(out), RefusalKind::BrokenWave);
        }
        if (kept > kMaxSoundBytes) {
            throw SizeError(texts::kFileTooLarge, name);
        }
        // Cut only when a whole sample beyond those kept was dropped; the length is counted in
        // samples at the rate, which a byte rate of 0 (nothing kept) can't give.
        if (kept < size) {
            const std::uint64_t held = src.heldUpTo(size);
            if (held / f.nBlockAlign > kept / f.nBlockAlign) {
                out.cut = WavCut{
                    held, static_cast<double>(Extended(held / f.nBlockAlign) / f.nSamplesPerSec)};
            }
        }
        const auto byteCount = static_cast<std::int32_t>(kept);
        std::uint8_t* destination = nullptr;
        if (samples != nullptr) {
            samples->resize(kept);
            destination = samples->data();
        } else {
            out.sound.Data = allocateBuffer(byteCount);
            destination = out.sound.Data ? out.sound.Data->data() : nullptr;
        }
        if (byteCount > 0 && !src.read(destination, kept)) {
            out.sound.Data.reset();
            return failed(std::move(out), RefusalKind::BrokenWave);
        }
        copyLength(out.sound, slotOfLength(f, byteCount / f.nBlockAlign));
        // A trailing part-sample is kept: the byte count is the data chunk's.
        out.sound.ByteCount = byteCount;
        return out;
    }
}

} // namespace

namespace {

/// The writer's header before `count` bytes of samples in `format`.
std::array<std::uint8_t, kWavHeaderBytes> wavHeader(const WAVEFORMATEX& format, std::uint32_t count)
{
    std::array<std::uint8_t, kWavHeaderBytes> header{};
    std::memcpy(header.data(), kRiff.data(), 4);
    putU32(header.data() + 4, count + 38);
    std::memcpy(header.data() + 8, kWave.data(), 4);
    std::memcpy(header.data() + 12, kFmt.data(), 4);
    putU32(header.data() + 16, sizeof(WAVEFORMATEX));
    std::memcpy(header.data() + 20, &format, sizeof(WAVEFORMATEX));
    std::memcpy(header.data() + 38, kData.data(), 4);
    putU32(header.data() + 42, count);
    return header;
}

} // namespace

void writeWavFile(const std::string& path, const WAVEFORMATEX& format, const std::uint8_t* data,
                  std::int32_t byteCount)
{
    const auto count = static_cast<std::uint32_t>(byteCount < 0 ? 0 : byteCount);
    const std::array<std::uint8_t, kWavHeaderBytes> header = wavHeader(format, count);

    // The file is rewritten in place and then cut to its new length, not emptied first: ext4
    // writes a file that was truncated to nothing and filled again to disk when it is closed,
    // which made every scratch write wait milliseconds for the disk.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        throwWriteError(path, errno);
    }
    const auto total = static_cast<off_t>(kWavHeaderBytes) + static_cast<off_t>(count);
    // Only a longer file is cut: the writes leave any other at the new length already, and a cut
    // costs a change of the inode, which the workers of a batch wait on one another for.
    struct stat before
    {
    };
    const bool longer = ::fstat(file.get(), &before) != 0 || before.st_size > total;
    if (!writeAll(file.get(), header.data(), header.size()) ||
        (count > 0 && !writeAll(file.get(), data, count)) ||
        (longer && ::ftruncate(file.get(), total) != 0)) {
        const int err = errno;
        // Nothing of the old sound may stay behind the new header for a reader to take.
        [[maybe_unused]] const int ignored = ::ftruncate(file.get(), 0);
        throwWriteError(path, err);
    }
    if (::close(file.release()) != 0) {
        throwWriteError(path, errno);
    }
}

void writeWavFile(const std::string& path, const WaveSlot& sound)
{
    writeWavFile(path, sound.Format, sound.Data ? sound.Data->data() : nullptr,
                 sound.Data ? sound.ByteCount : 0);
}

void writeWavFile(AtomicFile& file, const WaveSlot& sound)
{
    const auto count = static_cast<std::uint32_t>(sound.Data ? std::max(sound.ByteCount, 0) : 0);
    file.writeBytes(wavHeader(sound.Format, count));
    if (count > 0) {
        file.writeBytes({sound.Data->data(), count});
    }
}

namespace {

WavReadOutcome readWavPath(const std::string& path, const WAVEFORMATEX& startFormat,
                           SampleBuffer* samples)
{
    WavReadOutcome out;
    out.sound.Format = startFormat;
    // Opened without waiting: a pipe with no writer would block a plain open for ever. The type
    // is checked before anything is read.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info
    {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return failed(std::move(out), RefusalKind::OpenFailed);
    }
    FileHandle file(::fdopen(fd.get(), "rb"));
    if (!file) {
        return failed(std::move(out), RefusalKind::OpenFailed);
    }
    fd.release();
    FileSource src(file.get(), static_cast<std::uint64_t>(info.st_size));
    return readWav(src, startFormat, samples, path);
}

} // namespace

WavReadOutcome readWavFile(const std::string& path, const WAVEFORMATEX& startFormat)
{
    return readWavPath(path, startFormat, nullptr);
}

WavReadOutcome readWavFile(const std::string& path, const WAVEFORMATEX& startFormat,
                           SampleBuffer& samples)
{
    return readWavPath(path, startFormat, &samples);
}

WavReadOutcome readWavBytes(std::span<const std::uint8_t> bytes, const WAVEFORMATEX& startFormat)
{
    MemorySource src(bytes);
    return readWav(src, startFormat, nullptr, {});
}

WavReadOutcome readWavStream(int fd, const std::string& name, const WAVEFORMATEX& startFormat)
{
    StreamSource src(fd, name);
    return readWav(src, startFormat, nullptr, name);
}

std::string refusalMessage(const Refusal& refusal, const std::string& path, Language language)
{
    switch (refusal.kind) {
    case RefusalKind::NotWave:
        return translated(texts::kNotWaveFile, language);
    case RefusalKind::UnsupportedWave:
        return translated(texts::kUnsupportedFormat, language);
    case RefusalKind::OpenFailed:
    case RefusalKind::BrokenWave: {
        const std::string failed = translated(texts::kOpenFailed, language);
        return aboutFile(path,
                         refusal.detail.empty() ? failed : failed + " (" + refusal.detail + ")");
    }
    default:
        break;
    }
    return {};
}

} // namespace purmok
