// Comments added to a FLAC or Ogg file that libsndfile has written.
#include "exchange/VorbisComments.h"

#include "base/Errors.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace purmok {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Adds comments to a finished FLAC or Ogg file by rebuilding it in memory and writing it back to
// the same path. addVorbisComments reads the file and hands it to flacWithComments or
// oggWithComments; both split the container into its parts, let withComments extend the comment
// list, and put the parts together again around it. The encoded audio is copied as it stands.
// These helpers report a layout they don't accept by returning false, and addVorbisComments turns
// that, like a failure to open or write, into an exception through fail.
[[noreturn]] void fail(const std::string& path, const std::string& reason)
{
    throw IoError::writeFailed(path, reason);
}

// Needs four bytes from `at`; callers check the size first. Bytes 06 00 00 00 give 6. Each byte is
// widened before its shift, so the top one can't run into the sign bit of an int.
std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

void putLe32(Bytes& b, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
}

/// A Vorbis comment list from `at` in `packet` (vendor, count, entries) with `comments` added;
/// the bytes after the list (a Vorbis header's framing bit, Opus's binary data) are kept.
/// False when the list runs past the packet.
bool withComments(const Bytes& packet, std::size_t at, const std::vector<std::string>& comments,
                  Bytes& out)
{
    // Whatever precedes the list, such as a packet's magic, goes out first. `out` must not be
    // `packet` itself, and it holds a partial result when false is returned.
    out.assign(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(at));
    if (packet.size() < at + 4) {
        return false;
    }
    // Steps over the vendor length and text to the entry count. With `at` 0 and a vendor of 6
    // bytes, pos is 10 and the entries start at 14.
    std::size_t pos = at + 4 + le32(packet, at);
    if (pos + 4 > packet.size()) {
        return false;
    }
    const std::uint32_t count = le32(packet, pos);
    out.insert(out.end(), packet.begin() + static_cast<std::ptrdiff_t>(at),
               packet.begin() + static_cast<std::ptrdiff_t>(pos));
    // The old count is replaced, not copied: 2 entries with 3 added are written as 5. Old entries
    // stay even when a new one has the same text.
    putLe32(out, count + static_cast<std::uint32_t>(comments.size()));
    const std::size_t entries = pos + 4;
    pos = entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The first test guarantees that the four length bytes are there, so the unsigned
        // subtraction in the second can't wrap. The order of the two matters.
        if (pos + 4 > packet.size() || packet.size() - pos - 4 < le32(packet, pos)) {
            return false;
        }
        pos += 4 + le32(packet, pos);
    }
    out.insert(out.end(), packet.begin() + static_cast<std::ptrdiff_t>(entries),
               packet.begin() + static_cast<std::ptrdiff_t>(pos));
    for (const std::string& c : comments) {
        putLe32(out, static_cast<std::uint32_t>(c.size()));
        out.insert(out.end(), c.begin(), c.end());
    }
    // pos now stands just past the last old entry, so this carries over whatever follows the list.
    out.insert(out.end(), packet.begin() + static_cast<std::ptrdiff_t>(pos), packet.end());
    return true;
}

/// FLAC: the comments go into the VORBIS_COMMENT block, or a new one after STREAMINFO.
bool flacWithComments(const Bytes& file, const std::vector<std::string>& comments, Bytes& out)
{
    constexpr std::uint8_t kCommentBlock = 4;
    // Eight bytes are the marker and one block header, the least that the loop below can start on.
    if (file.size() < 8 || std::memcmp(file.data(), "fLaC", 4) != 0) {
        return false;
    }
    struct Block
    {
        std::uint8_t type;
        std::size_t start; ///< of its body
        std::size_t length;
    };
    std::vector<Block> blocks;
    std::size_t pos = 4;
    for (bool last = false; !last;) {
        if (pos + 4 > file.size()) {
            return false;
        }
        last = (file[pos] & 0x80) != 0;
        // Block lengths are 24 bits, high byte first, unlike the little-endian numbers inside the
        // comment list: 00 01 02 is 258.
        const std::size_t length =
            std::size_t{file[pos + 1]} << 16 | std::size_t{file[pos + 2]} << 8 | file[pos + 3];
        if (pos + 4 + length > file.size()) {
            return false;
        }
        // The top bit only marks the last block, so it is masked off here and set afresh when the
        // blocks are written.
        blocks.push_back({static_cast<std::uint8_t>(file[pos] & 0x7F), pos + 4, length});
        pos += 4 + length;
    }
    // Everything from here on is audio and is copied unchanged. Seek table offsets count from the
    // first frame, so they still hold when the metadata before it grows.
    const std::size_t frames = pos;
    bool added = false;
    std::vector<std::pair<std::uint8_t, Bytes>> bodies;
    for (const Block& b : blocks) {
        Bytes body(file.begin() + static_cast<std::ptrdiff_t>(b.start),
                   file.begin() + static_cast<std::ptrdiff_t>(b.start + b.length));
        // Only the first comment block is extended; a further one would be copied as it is.
        if (b.type == kCommentBlock && !added) {
            Bytes changed;
            if (!withComments(body, 0, comments, changed)) {
                return false;
            }
            body = std::move(changed);
            added = true;
        }
        bodies.emplace_back(b.type, std::move(body));
    }
    // With no block to extend, an empty list is built (vendor, then a count of 0) and passed
    // through withComments, so that both cases share one way of adding entries. That list is
    // complete, so the call can't fail.
    if (!added) {
        Bytes body;
        const std::string vendor = "purmok";
        putLe32(body, static_cast<std::uint32_t>(vendor.size()));
        body.insert(body.end(), vendor.begin(), vendor.end());
        putLe32(body, 0);
        Bytes changed;
        withComments(body, 0, comments, changed);
        // The block loop runs at least once, so there is a first body to insert after. STREAMINFO
        // has to remain the first block.
        bodies.insert(bodies.begin() + 1, {kCommentBlock, std::move(changed)});
    }
    out.assign(file.begin(), file.begin() + 4);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Bytes& body = bodies[i].second;
        // A longer body would not fit the 24-bit length field and would be cut off silently.
        if (body.size() >= (std::size_t{1} << 24)) {
            return false;
        }
        // Worked out from the final order, because the inserted block may now be the last one.
        const bool last = i + 1 == bodies.size();
        out.push_back(static_cast<std::uint8_t>(bodies[i].first | (last ? 0x80 : 0)));
        out.push_back(static_cast<std::uint8_t>(body.size() >> 16));
        out.push_back(static_cast<std::uint8_t>(body.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(frames), file.end());
    return true;
}

/// The CRC of an Ogg page: polynomial 0x04C11DB7, no reflection, starting from 0.
std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size)
{
    // Entry i is what byte i leaves after eight shifts through the polynomial, so the loop below
    // handles a byte per step. The table is built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) {
                r = (r & 0x80000000U) != 0 ? (r << 1) ^ 0x04C11DB7U : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    }
    return crc;
}

struct OggPage
{
    Bytes header; ///< the 27 fixed bytes
    // One length per segment of `body`, 255 at most of them since their count is stored in one
    // byte; their sum is the size of `body`.
    Bytes lacing;
    Bytes body;
};

/// Sets the page's sequence number and its checksum.
Bytes pageBytes(OggPage page, std::uint32_t sequence)
{
    // The checksum covers the whole page with its own field as zero, so the field is cleared
    // before oggCrc runs and filled in afterwards. Both numbers are stored low byte first.
    for (std::size_t k = 0; k < 4; ++k) {
        page.header[18 + k] = static_cast<std::uint8_t>(sequence >> (8 * k));
        page.header[22 + k] = 0;
    }
    page.header[26] = static_cast<std::uint8_t>(page.lacing.size());
    Bytes out = page.header;
    out.insert(out.end(), page.lacing.begin(), page.lacing.end());
    out.insert(out.end(), page.body.begin(), page.body.end());
    const std::uint32_t crc = oggCrc(out.data(), out.size());
    for (std::size_t k = 0; k < 4; ++k) {
        out[22 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
    }
    return out;
}

/// Ogg: the header packets after the first are packed again, the comments packet with the
/// comments added, on pages of their own; the pages after them are renumbered.
bool oggWithComments(const Bytes& file, std::size_t headerPackets, const char* magic,
                     const std::vector<std::string>& comments, Bytes& out)
{
    std::vector<OggPage> pages;
    // The pages must follow one another without a gap to the end of the file; stray or missing
    // bytes make the whole call fail.
    for (std::size_t pos = 0; pos < file.size();) {
        if (file.size() - pos < 27 || std::memcmp(file.data() + pos, "OggS", 4) != 0) {
            return false;
        }
        OggPage page;
        page.header.assign(file.begin() + static_cast<std::ptrdiff_t>(pos),
                           file.begin() + static_cast<std::ptrdiff_t>(pos + 27));
        const std::size_t segments = file[pos + 26];
        if (file.size() - pos - 27 < segments) {
            return false;
        }
        page.lacing.assign(file.begin() + static_cast<std::ptrdiff_t>(pos + 27),
                           file.begin() + static_cast<std::ptrdiff_t>(pos + 27 + segments));
        std::size_t length = 0;
        for (const std::uint8_t l : page.lacing) {
            length += l;
        }
        const std::size_t body = pos + 27 + segments;
        if (file.size() - body < length) {
            return false;
        }
        page.body.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                         file.begin() + static_cast<std::ptrdiff_t>(body + length));
        pages.push_back(std::move(page));
        pos = body + length;
    }
    // The first page holds the identification header alone; the next pages hold the other
    // header packets, the last of them ending its page.
    std::vector<Bytes> packets(1);
    std::size_t page = 1;
    // `packets` holds the finished packets and one still open, so reaching headerPackets means
    // that all after the identification header are complete. For 3 header packets that is two
    // finished and one empty. `page` is then the first audio page.
    for (; page < pages.size() && packets.size() < headerPackets; ++page) {
        std::size_t at = 0;
        for (const std::uint8_t l : pages[page].lacing) {
            if (packets.size() == headerPackets) {
                return false; // audio on a header page: not a file libsndfile wrote
            }
            Bytes& p = packets.back();
            p.insert(p.end(), pages[page].body.begin() + static_cast<std::ptrdiff_t>(at),
                     pages[page].body.begin() + static_cast<std::ptrdiff_t>(at + l));
            at += l;
            // A value below 255 ends a packet; 255 means that it goes on in the next segment,
            // perhaps on the next page.
            if (l < 255) {
                packets.emplace_back();
            }
        }
    }
    // Drops the packet still open. If the pages ran out early, the count checked next comes out
    // too small.
    packets.pop_back();
    if (pages.empty() || packets.size() != headerPackets - 1 ||
        packets[0].size() < std::strlen(magic) ||
        std::memcmp(packets[0].data(), magic, std::strlen(magic)) != 0) {
        return false;
    }
    Bytes changed;
    if (!withComments(packets[0], std::strlen(magic), comments, changed)) {
        return false;
    }
    packets[0] = std::move(changed);

    // The header packets as lacing values, then on pages of at most 255 segments.
    Bytes lacing;
    Bytes data;
    for (const Bytes& p : packets) {
        // A packet of 600 bytes gives 255, 255, 90. One of 510 gives 255, 255, 0: the closing 0 is
        // needed, or the packet would run on into the next.
        for (std::size_t left = p.size();; left -= 255) {
            lacing.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(left, 255)));
            if (left < 255) {
                break;
            }
        }
        data.insert(data.end(), p.begin(), p.end());
    }
    out = pageBytes(pages[0], 0);
    std::uint32_t sequence = 1;
    bool continued = false;
    std::size_t dataAt = 0;
    for (std::size_t at = 0; at < lacing.size(); at += 255) {
        OggPage header;
        // Taken from the old second page so that the stream's serial number is kept; flags,
        // position, sequence, checksum and segment count are set anew. The packet check above
        // ensures that this page exists.
        header.header = pages[1].header;
        header.header[5] = continued ? 0x01 : 0x00;
        for (std::size_t k = 6; k < 14; ++k) {
            header.header[k] = 0; // granule position 0 for headers
        }
        const std::size_t end = std::min(at + 255, lacing.size());
        header.lacing.assign(lacing.begin() + static_cast<std::ptrdiff_t>(at),
                             lacing.begin() + static_cast<std::ptrdiff_t>(end));
        std::size_t length = 0;
        for (const std::uint8_t l : header.lacing) {
            length += l;
        }
        header.body.assign(data.begin() + static_cast<std::ptrdiff_t>(dataAt),
                           data.begin() + static_cast<std::ptrdiff_t>(dataAt + length));
        dataAt += length;
        // A page ending in 255 leaves its packet unfinished, so the next page has to carry the
        // continuation flag.
        continued = header.lacing.back() == 255;
        const Bytes bytes = pageBytes(std::move(header), sequence++);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    // The header pages may now be more or fewer than before, so each audio page gets the next
    // number and, as the checksum covers it, a new checksum. Its other header fields and body
    // stay.
    for (; page < pages.size(); ++page) {
        const Bytes bytes = pageBytes(std::move(pages[page]), sequence++);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return true;
}

} // namespace

void addVorbisComments(const std::string& path, CommentedFile kind,
                       const std::vector<std::string>& comments)
{
    Bytes file;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            fail(path, std::strerror(errno));
        }
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    Bytes out;
    // Vorbis has three header packets and Opus two; in both, the comments are in the second,
    // recognised by its magic.
    const bool done =
        kind == CommentedFile::Flac
            ? flacWithComments(file, comments, out)
            : oggWithComments(file, kind == CommentedFile::OggVorbis ? 3 : 2,
                              kind == CommentedFile::OggVorbis ? "\x03vorbis" : "OpusTags",
                              comments, out);
    if (!done) {
        fail(path, "the comments could not be added to the file libsndfile wrote");
    }
    // Opening truncates the file, so it waits until `out` is complete: a layout that was refused
    // leaves the file as it was. The reader above is closed by then.
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes what is still buffered, so the test after it also catches an error that
    // shows up only then.
    o.close();
    if (!o) {
        fail(path, std::strerror(errno));
    }
}

} // namespace purmok
