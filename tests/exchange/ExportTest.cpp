// Export: a sound written as WAV, FLAC or Ogg Vorbis and imported again comes back, exactly
// where the format is lossless at the sound's own rate; failures name the file.
#include "exchange/Export.h"

#include "base/Errors.h"
#include "exchange/Import.h"
#include "exchange/Resample.h"
#include "storage/WavFile.h"
#include "tests/exchange/SoundFixtures.h"
#include "tests/support/TempDir.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace purmok {
namespace {

using test::TempDir;

/// A sound of `count` samples in `format`: a 300 Hz sine at half scale with a little of a
/// 5 kHz one, so that rounding and filtering both show.
WaveSlot sineSound(const WAVEFORMATEX& format, std::int32_t count)
{
    // slotOfLength gives the counts for the format; the buffer is made below from ByteCount, so
    // the size in bytes and the Data written through stay in step.
    WaveSlot s = slotOfLength(format, count);
    s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount));
    for (std::int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / format.nSamplesPerSec;
        // The two sines together stay within 0.55 of full scale, so no width clips and a round
        // trip that differs can't be blamed on limiting.
        const double x = 0.5 * std::sin(2 * std::numbers::pi * 300 * t) +
                         0.05 * std::sin(2 * std::numbers::pi * 5000 * t);
        // The index is widened before the multiplication, so the byte offset is worked out in
        // pointer width rather than in 32 bits.
        std::uint8_t* p = s.Data->data() + static_cast<std::ptrdiff_t>(i) * format.nBlockAlign;
        // Each sample is first made as a 24-bit integer, and the narrower widths drop its low bits
        // by shifting. A value of 0.5 gives 4194304, which is 16384 after the shift by 8 and 64
        // after the shift by 16.
        const auto v = static_cast<std::int32_t>(std::lround(x * 8388608)); // 24-bit
        switch (format.nBlockAlign) {
        case 1:
            // Eight-bit PCM is unsigned with silence at 128, so the signed value is moved up: 64
            // is stored as 192, and −64 as 64.
            p[0] = static_cast<std::uint8_t>((v >> 16) + 128);
            break;
        case 2:
            // writeSample16 takes the buffer's start and a sample index, so p, which already
            // points at the sample, isn't used here.
            writeSample16(s.Data->data(), i, v >> 8);
            break;
        case 3:
            // The three bytes go lowest first, as WAV data holds them: 4194304 (0x400000) is
            // stored as 00 00 40. sampleOf puts them together again in the same order.
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
            break;
        }
    }
    // Only block sizes of 1, 2 and 3 bytes have a case above. For another size the buffer keeps
    // the contents it was made with, so callers must keep to these three.
    return s;
}

/// Sample i full scale, for the widths sineSound makes.
double sampleOf(const WaveSlot& s, std::int32_t i)
{
    // p is used by the 8-bit and 24-bit cases; the 16-bit one goes through readSample16 with the
    // index, the counterpart of the write in sineSound.
    const std::uint8_t* p = s.Data->data() + static_cast<std::ptrdiff_t>(i) * s.Format.nBlockAlign;
    switch (s.Format.nBlockAlign) {
    case 1:
        // This undoes the offset of 128: a stored 192 reads as 64 / 128 = 0.5, and a stored 0 as
        // −1.
        return (p[0] - 128) / 128.0;
    case 2:
        return readSample16(s.Data->data(), i) / 32768.0;
    default:
        // The three bytes are placed in the top 24 bits so that the sample's sign bit becomes the
        // integer's. The bytes 00 00 C0 make 0xC0000000, which is −1073741824 as a signed value
        // and −0.5 after the division. Any block size but 1 and 2 is read this way.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                         static_cast<std::uint32_t>(p[2]) << 24) /
               2147483648.0;
    }
}

// Exports every sound in every format at the sound's own rate, decodes the file with libsndfile
// and compares the two sample by sample. The allowance is nothing, half a 16-bit step or a wide
// margin for Vorbis, depending on what the format can hold.
TEST(ExportTest, EachFormatComesBack)
{
    // The bits are kept beside the format because they decide below whether a 16-bit file can hold
    // the sound exactly.
    struct SoundCase
    {
        const char* name;
        WAVEFORMATEX format;
        int bits;
    };
    const SoundCase sounds[] = {
        {"8-bit 11025 Hz", pcmFormat(11025, 1), 8},
        {"16-bit 22050 Hz", pcmFormat(22050, 2), 16},
        {"16-bit 44100 Hz", pcmFormat(44100, 2), 16},
        {"24-bit 48000 Hz", pcmFormat(48000, 3), 24},
    };
    // major is libsndfile's container type, compared after the rest of the format word is masked
    // off; lossless chooses the tolerance.
    struct FormatCase
    {
        ExportFormat format;
        int major;
        bool lossless;
    };
    const FormatCase formats[] = {
        {ExportFormat::Wav16, SF_FORMAT_WAV, true},
        {ExportFormat::Wav24, SF_FORMAT_WAV, true},
        {ExportFormat::Flac, SF_FORMAT_FLAC, true},
        {ExportFormat::OggVorbis, SF_FORMAT_OGG, false},
    };
    TempDir dir;
    for (const SoundCase& sc : sounds) {
        // Half a second of sound, by whole-number division: 11025 Hz gives 5512 samples.
        const WaveSlot sound =
            sineSound(sc.format, static_cast<std::int32_t>(sc.format.nSamplesPerSec / 2));
        for (const FormatCase& fc : formats) {
            const ExportFormatName& name = exportFormatName(fc.format);
            SCOPED_TRACE(std::string(sc.name) + " as " + name.label);
            const std::string path = dir.file(std::string("out.") + name.extension);
            exportSound(sound, ExportChoice{fc.format, sc.format.nSamplesPerSec}, path);

            const test::SoundFileSamples back = test::readSoundFile(path);
            const SF_INFO& info = back.info;
            EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, fc.major);
            EXPECT_EQ(info.channels, 1);
            EXPECT_EQ(info.samplerate, static_cast<int>(sc.format.nSamplesPerSec));
            // The loop below reads as many decoded samples as the sound has, so a differing length
            // has to end the test here.
            ASSERT_EQ(info.frames, sound.SampleCount);
            // Lossless where the file is at least as wide as the sound: the same values.
            const bool exact = fc.lossless && (fc.format != ExportFormat::Wav16 || sc.bits <= 16);
            // The largest difference is kept and checked once after the loop, so a bad file gives
            // one failure and not thousands.
            double worst = 0;
            for (std::int32_t i = 0; i < sound.SampleCount; ++i) {
                // libsndfile returns integers scaled to 32 bits whatever the file's width, so
                // dividing by 2^31 gives the same full scale as sampleOf.
                const double read = back.samples[static_cast<std::size_t>(i)] / 2147483648.0;
                worst = std::max(worst, std::abs(read - sampleOf(sound, i)));
            }
            if (exact) {
                // Comparing with exactly 0 is sound here: both sides are integers divided by
                // powers of two, which a double holds without rounding.
                EXPECT_EQ(worst, 0.0);
            } else {
                // The lossless case that gets here is the 24-bit sound in a 16-bit WAV. Rounding
                // to the nearest 16-bit value is off by at most half a step, 0.5 / 32768. Vorbis
                // is allowed 0.05 of full scale.
                EXPECT_LE(worst, fc.lossless ? 0.5 / 32768 : 0.05);
            }
        }
    }
}

// Sends a sound out and back through the program's own import, asking for the sound's rate and
// width, and compares the raw bytes. An 8-bit sound is widened in the WAV files and must come back
// to the very same 8-bit values.
TEST(ExportTest, LosslessExportImportsToTheSameBytes)
{
    TempDir dir;
    for (const WAVEFORMATEX& format : {pcmFormat(11025, 1), pcmFormat(44100, 2)}) {
        const WaveSlot sound = sineSound(format, 7000);
        for (const ExportFormat f :
             {ExportFormat::Wav16, ExportFormat::Wav24, ExportFormat::Flac}) {
            SCOPED_TRACE(std::string(exportFormatName(f).label) + " of " +
                         std::to_string(format.wBitsPerSample) + " bits");
            // The name carries no known extension, so nothing in it tells the import which format
            // it is reading. Each export writes over the one before.
            const std::string path = dir.file("round.trip");
            exportSound(sound, ExportChoice{f, format.nSamplesPerSec}, path);
            const ImportOutcome back = importSound(
                SoundInput::file(path), ImportChoice{format.nSamplesPerSec, format.wBitsPerSample});
            // The outcome must be good before its sound is looked at, and the refusal is only read
            // when there is one.
            ASSERT_TRUE(back.ok()) << importRefusalMessage(*back.refusal, path);
            EXPECT_EQ(back.sound.Format, format);
            // The buffers themselves are compared, not the pointers to them, so length and every
            // byte have to agree.
            EXPECT_EQ(*back.sound.Data, *sound.Data);
        }
    }
}

/// FNV-1a, 64 bits, of `bytes`: a short fingerprint of a file for a table.
std::uint64_t fingerprint(const std::vector<std::uint8_t>& bytes)
{
    // The hash starts from FNV's 64-bit offset basis, so an empty file's fingerprint is that
    // constant.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::uint8_t b : bytes) {
        // The byte is mixed in before the multiplication, which is what makes this the 1a variant.
        // The product wraps modulo 2^64, as unsigned arithmetic does; swapping the two steps would
        // change every value in the table below.
        h = (h ^ b) * 0x100000001b3ULL;
    }
    return h;
}

std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
    // vector rather than an error, which then shows up as a mismatch in the comparison.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The decoded samples' fingerprint: each sample libsndfile reads as an integer, its four bytes
/// from the lowest.
std::uint64_t decodedFingerprint(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    // Reading through libsndfile leaves the container out of it, so files of different widths or
    // formats share a fingerprint when they hold the same samples.
    for (const int v : test::readSoundFile(path).samples) {
        for (int k = 0; k < 4; ++k) {
            // The bytes are taken by shifting, so the result doesn't depend on the machine's byte
            // order. The cast to unsigned keeps a negative sample's bit pattern: −65536 gives 00
            // 00 FF FF.
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        }
    }
    return fingerprint(bytes);
}

// With every option off an export is the file it was before the options came: the table holds
// the size and fingerprint of each file as the export wrote it then (Ogg's stream serial number
// is drawn anew for every file, so an Ogg file is held to its decoded samples).
TEST(ExportTest, WithEveryOptionOffTheFileIsTheSameAsBefore)
{
    // One row for each export: the sound's width in bytes and its rate, the file's format and
    // rate, then the file's expected size, the fingerprint of its bytes and that of its decoded
    // samples.
    struct Case
    {
        std::uint16_t blockAlign;
        std::uint32_t rate;
        ExportFormat format;
        std::uint32_t fileRate;
        std::size_t size;
        std::uint64_t bytes;
        std::uint64_t decoded;
    };
    // The sizes can be worked out for WAV: 3000 samples of 2 bytes and a 44-byte header make 6044.
    // From 11025 to 48000 Hz there are 13061 samples, which at 3 bytes are 39183, plus the header
    // and one padding byte: 39228. The lossless rows at the sound's own rate share one decoded
    // fingerprint for each width, as they hold the same samples.
    const Case cases[] = {
        {1, 11025, ExportFormat::Wav16, 11025, 6044, 0x1065e0188a6de890, 0x9ef18803b8525d7f},
        {1, 11025, ExportFormat::Wav16, 48000, 26166, 0xe0db680438be71ba, 0x1c3615c906a084ac},
        {1, 11025, ExportFormat::Wav24, 11025, 9044, 0x14d8fcce9a14167f, 0x9ef18803b8525d7f},
        {1, 11025, ExportFormat::Wav24, 48000, 39228, 0x568feb5eba1102de, 0x74080743bec34d1a},
        {1, 11025, ExportFormat::Flac, 11025, 1316, 0x86d8507fe493d5a5, 0x9ef18803b8525d7f},
        {1, 11025, ExportFormat::Flac, 48000, 3110, 0xdabc1cffbf6fb227, 0x82f4ca3a1a45cf82},
        {1, 11025, ExportFormat::OggVorbis, 11025, 3898, 0x0ae2c9605ab4a714, 0x8385ac96b30efc28},
        {1, 11025, ExportFormat::OggVorbis, 48000, 5834, 0x4e463059daa278d8, 0x2460ac30e98b417f},
        {1, 22050, ExportFormat::Wav16, 22050, 6044, 0x0db727b4fe0c5458, 0x9ef18803b8525d7f},
        {1, 22050, ExportFormat::Wav16, 48000, 13106, 0x85e16110108246a4, 0x6e4f8b7f60ed3ac2},
        {1, 22050, ExportFormat::Wav24, 22050, 9044, 0x5b278414a1c5a23e, 0x9ef18803b8525d7f},
        {1, 22050, ExportFormat::Wav24, 48000, 19638, 0xfeb9631012c9bf6f, 0x88eb4ef7c2b63c17},
        {1, 22050, ExportFormat::Flac, 22050, 1314, 0x1170025bb1d9d40e, 0x9ef18803b8525d7f},
        {1, 22050, ExportFormat::Flac, 48000, 2359, 0xdc52e0b2de9c3f58, 0xf52f1b8ff39ad47e},
        {1, 22050, ExportFormat::OggVorbis, 22050, 4799, 0x560779180c3d3879, 0x4356e61682dab49d},
        {1, 22050, ExportFormat::OggVorbis, 48000, 5404, 0x3e954cdd26142588, 0x48c14e701a126eff},
        {2, 11025, ExportFormat::Wav16, 11025, 6044, 0x4312ddf004d87853, 0x655fc570f5a58b7c},
        {2, 11025, ExportFormat::Wav16, 48000, 26166, 0x0ad2f4283a868408, 0xfd89c613be294946},
        {2, 11025, ExportFormat::Wav24, 11025, 9044, 0x74b41e2b0606d65c, 0x655fc570f5a58b7c},
        {2, 11025, ExportFormat::Wav24, 48000, 39228, 0x859878c2fbef99ec, 0x625bd273de7c4e1c},
        {2, 11025, ExportFormat::Flac, 11025, 2519, 0xc360f41966b4a054, 0x655fc570f5a58b7c},
        {2, 11025, ExportFormat::Flac, 48000, 5328, 0x686da9e312876552, 0xfd89c613be294946},
        {2, 11025, ExportFormat::OggVorbis, 11025, 3231, 0x5b7f82cc22bc48a6, 0x0f277d1cd679e2e3},
        {2, 11025, ExportFormat::OggVorbis, 48000, 5100, 0xab4b8cf49655f008, 0x69139e960368bda4},
        {2, 22050, ExportFormat::Wav16, 22050, 6044, 0xdf3bc47badadb99b, 0x655fc570f5a58b7c},
        {2, 22050, ExportFormat::Wav16, 48000, 13106, 0xbff045d0cb789e0f, 0xc72af14f47e6d091},
        {2, 22050, ExportFormat::Wav24, 22050, 9044, 0xe602ed227acef19d, 0x655fc570f5a58b7c},
        {2, 22050, ExportFormat::Wav24, 48000, 19638, 0x9510990bcd153144, 0xa5663609e81fae62},
        {2, 22050, ExportFormat::Flac, 22050, 2517, 0xad6c8f7e22a260a2, 0x655fc570f5a58b7c},
        {2, 22050, ExportFormat::Flac, 48000, 4186, 0x07d400cd3d02dbb7, 0xc72af14f47e6d091},
        {2, 22050, ExportFormat::OggVorbis, 22050, 4254, 0x4f8b1fddf3f4d737, 0xe2e3f1e402f3d7b3},
        {2, 22050, ExportFormat::OggVorbis, 48000, 4731, 0xdf16b7849bbaf3a1, 0x641c1a0197b2e283},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blockAlign * 8) + " bits at " + std::to_string(c.rate) +
                     " Hz as " + exportFormatName(c.format).option + " at " +
                     std::to_string(c.fileRate) + " Hz");
        WaveSlot s = slotOfLength(pcmFormat(c.rate, c.blockAlign), 3000);
        s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount));
        // The sines run on the sample index and not on time, so the sound has the same samples at
        // 11025 and 22050 Hz. The table depends on these exact formulas: changing a factor here
        // changes the fingerprints.
        for (std::int32_t i = 0; i < 3000; ++i) {
            const double x = 0.6 * std::sin(i * 0.05) + 0.1 * std::sin(i * 0.9);
            // The sum stays within 0.7, so the 8-bit values lie between 44 and 212 and the 16-bit
            // ones within 21000 of zero; neither can wrap in its type.
            if (c.blockAlign == 1) {
                (*s.Data)[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(128 + std::lround(x * 120));
            } else {
                writeSample16(s.Data->data(), i, static_cast<std::int32_t>(std::lround(x * 30000)));
            }
        }
        const std::string path = dir.file("out");
        exportSound(s, ExportChoice{c.format, c.fileRate}, path);
        const std::vector<std::uint8_t> bytes = fileBytes(path);
        // The decoded samples are checked for every format, and for Vorbis this is the whole
        // check. For the others it also tells a change in the samples from a change in the
        // container alone.
        EXPECT_EQ(decodedFingerprint(path), c.decoded);
        if (c.format != ExportFormat::OggVorbis) {
            EXPECT_EQ(bytes.size(), c.size);
            EXPECT_EQ(fingerprint(bytes), c.bytes);
        }
    }
}

/// The loop of a WAV file's smpl chunk, read from its bytes: the first loop's start and end
/// (dwStart, dwEnd: its first and last sample). None without the chunk.
std::optional<SampleSpan> smplLoop(const std::vector<std::uint8_t>& b)
{
    // Reads four bytes, lowest first. Each is widened to unsigned before its shift, so a high top
    // byte doesn't land in a sign bit. The caller must make sure that all four lie inside the
    // file.
    const auto le32 = [&b](std::size_t at) {
        return static_cast<std::int64_t>(std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 |
                                         std::uint32_t{b[at + 2]} << 16 |
                                         std::uint32_t{b[at + 3]} << 24);
    };
    // The chunks start at byte 12, after RIFF, the size and WAVE. Each has an 8-byte header, its
    // id and then its size, and the walk ends when no whole header is left.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const auto size = static_cast<std::size_t>(le32(at + 4));
        // A chunk counts only if it has room for its 36 fixed bytes and one 24-byte loop, and says
        // it holds at least one. That number of loops is at byte 28 of the chunk's data, so 36
        // from its header.
        if (std::memcmp(b.data() + at, "smpl", 4) == 0 && size >= 36 + 24 && le32(at + 36) >= 1) {
            // 36 bytes of the chunk's own fields, then each loop: cue id, type, start, end...
            return SampleSpan{le32(at + 8 + 36 + 8), le32(at + 8 + 36 + 12)};
        }
        // The size leaves out the 8-byte header and the padding byte that follows a chunk of odd
        // length. A data chunk of 39183 bytes therefore moves the walk on by 39192; without the
        // last byte the next header would be read one byte off.
        at += 8 + size + (size & 1);
    }
    // Reaching the end without a usable smpl chunk means no loop, which is kept apart from a loop
    // that starts at sample 0.
    return std::nullopt;
}

/// The "NAME=value" comments found in a FLAC, Vorbis or Opus file's bytes after `magic` (the
/// comment block's or packet's start, which lies whole on one page in these small files).
std::vector<std::string> commentsAfter(const std::vector<std::uint8_t>& b, const std::string& magic)
{
    // The same reading as in smplLoop, but giving a size, since the lengths read here are added to
    // positions.
    const auto le32 = [&b](std::size_t at) {
        return std::size_t{b[at]} | std::size_t{b[at + 1]} << 8 | std::size_t{b[at + 2]} << 16 |
               std::size_t{b[at + 3]} << 24;
    };
    const auto at = std::search(b.begin(), b.end(), magic.begin(), magic.end());
    // Without the magic there are no comments to read, and commentLoop then reports no loop.
    if (at == b.end()) {
        return {};
    }
    std::size_t pos = static_cast<std::size_t>(at - b.begin()) + magic.size();
    // The vendor string comes first, as a length and then its text, and is stepped over whole.
    // With a length of 32, say, the number of comments is 36 bytes further on.
    pos += 4 + le32(pos);
    const std::size_t count = le32(pos);
    pos += 4;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        // Each comment is a length and then that many bytes with no terminator, so the text is cut
        // by its length and the position moves on by 4 + n.
        const std::size_t n = le32(pos);
        out.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                         b.begin() + static_cast<std::ptrdiff_t>(pos + 4 + n));
        pos += 4 + n;
    }
    return out;
}

/// The loop a FLAC or Ogg file's LOOPSTART and LOOPLENGTH comments give.
std::optional<SampleSpan> commentLoop(const std::vector<std::string>& comments)
{
    // Each value is optional so that a missing comment differs from one that says 0, which is a
    // valid start.
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> length;
    for (const std::string& c : comments) {
        // Searching backwards from position 0 can match only at the front, so this tests for a
        // prefix. The prefix has 10 characters and the one below 11, which are the counts cut off
        // before the number is read.
        if (c.rfind("LOOPSTART=", 0) == 0) {
            start = std::stoll(c.substr(10));
        } else if (c.rfind("LOOPLENGTH=", 0) == 0) {
            length = std::stoll(c.substr(11));
        }
    }
    // One value without the other doesn't make a loop, so both must be there.
    if (!start || !length) {
        return std::nullopt;
    }
    // The length counts samples while a span names its last one, hence the 1 taken off: a start of
    // 2000 and a length of 7999 end at 9998.
    return SampleSpan{*start, *start + *length - 1};
}

// The loop lands on exactly the samples expected, read back by libsndfile (WAV's instrument
// data) and by the parsers above, at the sound's rate and at others; the file's samples are the
// same as without it.
TEST(ExportTest, TheLoopIsWrittenAtItsSamplesAtEveryRate)
{
    // loop is in the sound's samples and expected in the file's, so each row also checks the
    // mapping between the two rates.
    struct Case
    {
        ExportFormat format;
        std::uint32_t soundRate;
        std::uint32_t fileRate;
        std::optional<SampleSpan> loop; ///< none for the whole sound
        SampleSpan expected;
    };
    // Each end is mapped by its own place and rounded, halves to even. From 44100 to 22050 Hz,
    // 1001 falls at 500.5 and becomes 500, while 5003 falls at 2501.5 and becomes 2502. From 22050
    // to 48000 Hz, 1000 falls at 2176.87 and becomes 2177. Doubling the rate takes the last sample
    // 4999 to 9998, not 9999.
    const Case cases[] = {
        {ExportFormat::Wav16, 22050, 22050, SampleSpan{1000, 4999}, {1000, 4999}},
        {ExportFormat::Wav16, 22050, 44100, SampleSpan{1000, 4999}, {2000, 9998}},
        {ExportFormat::Wav24, 44100, 22050, SampleSpan{1001, 5003}, {500, 2502}}, // halves
        {ExportFormat::Wav16, 44100, 22050, SampleSpan{1003, 5005}, {502, 2502}},
        {ExportFormat::Wav16, 11025, 48000, SampleSpan{11, 3000}, {48, 13061}},
        {ExportFormat::Wav16, 22050, 22050, std::nullopt, {0, 5999}},
        {ExportFormat::Flac16, 22050, 48000, SampleSpan{1000, 4999}, {2177, 10882}},
        {ExportFormat::Flac, 44100, 44100, std::nullopt, {0, 5999}},
        {ExportFormat::OggVorbis, 22050, 44100, SampleSpan{1000, 4999}, {2000, 9998}},
        {ExportFormat::OggOpus, 22050, 48000, SampleSpan{1000, 4999}, {2177, 10882}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const ExportFormatName& name = exportFormatName(c.format);
        SCOPED_TRACE(std::string(name.option) + " " + std::to_string(c.soundRate) + " to " +
                     std::to_string(c.fileRate));
        // With 6000 samples, a loop of the whole sound runs from 0 to 5999, as the rows without a
        // span expect.
        const WaveSlot sound = sineSound(pcmFormat(c.soundRate, 2), 6000);
        const std::string plain = dir.file(std::string("plain.") + name.extension);
        const std::string looped = dir.file(std::string("looped.") + name.extension);
        exportSound(sound, ExportChoice{c.format, c.fileRate}, plain);
        ExportChoice choice{c.format, c.fileRate};
        // Setting a LoopChoice is what asks for a loop. One with no span inside means the whole
        // sound, whereas the plain export above leaves choice.loop unset.
        choice.loop = LoopChoice{c.loop};
        const ExportReport report = exportSound(sound, choice, looped);
        ASSERT_TRUE(report.loop);
        EXPECT_EQ(*report.loop, c.expected);

        const std::vector<std::uint8_t> bytes = fileBytes(looped);
        const test::SoundFileSamples back = test::readSoundFile(looped);
        // Both files come from the same sound and differ in the loop alone, so equal decoded
        // samples show that writing it left the audio as it was, in the lossy formats too.
        EXPECT_EQ(back.samples, test::readSoundFile(plain).samples);
        if (c.format == ExportFormat::Wav16 || c.format == ExportFormat::Wav24) {
            EXPECT_EQ(smplLoop(bytes), c.expected);
            // libsndfile wants the format field to be zero when a file is opened for reading,
            // which the empty braces provide.
            SF_INFO info{};
            SNDFILE* file = sf_open(looped.c_str(), SFM_READ, &info);
            ASSERT_NE(file, nullptr);
            SF_INSTRUMENT instrument{};
            // The command fills the structure and answers SF_TRUE only when the file has
            // instrument data, so the loop's fields mean something only after this check.
            ASSERT_EQ(sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument),
                      SF_TRUE);
            // The instrument data has been copied out by now, so the file can be closed before the
            // checks below.
            sf_close(file);
            // The checks that follow look at the first loop, so there must be one.
            ASSERT_EQ(instrument.loop_count, 1);
            EXPECT_EQ(instrument.loops[0].mode, SF_LOOP_FORWARD);
            // libsndfile's end is one past the last sample.
            EXPECT_EQ(instrument.loops[0].start, c.expected.first);
            // A loop whose last sample is 4999 is therefore reported with an end of 5000.
            EXPECT_EQ(instrument.loops[0].end, c.expected.last + 1);
        } else {
            // The Vorbis comment packet begins with a byte of 3 and then the codec's name, and the
            // Opus one with OpusTags. The hex escape ends before the v, since that isn't a
            // hexadecimal digit.
            const char* magic = c.format == ExportFormat::OggOpus     ? "OpusTags"
                                : c.format == ExportFormat::OggVorbis ? "\x03vorbis"
                                                                      : "fLaC";
            // In the FLAC files the comment block is taken to be the second one. Its fields start
            // at byte 46: 4 for the fLaC marker, 4 for the first block's header, 34 for the stream
            // information and 4 for the comment block's own header. Putting another block between
            // them would break this reading.
            const std::vector<std::string> comments =
                c.format == ExportFormat::OggOpus || c.format == ExportFormat::OggVorbis
                    ? commentsAfter(bytes, magic)
                    : commentsAfter(std::vector<std::uint8_t>(bytes.begin() + 46, bytes.end()), "");
            EXPECT_EQ(commentLoop(comments), c.expected);
        }
    }
}

/// The integrated loudness (LUFS) and true peak (dBTP) libebur128 measures in a file as
/// libsndfile decodes it.
std::pair<double, double> measuredFile(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // A file that can't be opened gives 0 for both values, which is far from every target and
    // ceiling in the table, so the test fails rather than passing unnoticed.
    if (file == nullptr) {
        return {0, 0};
    }
    // One value for each frame is enough only for a mono file, which is what export writes; more
    // channels would need a larger buffer.
    std::vector<double> samples(static_cast<std::size_t>(info.frames));
    // Doubles are read with full scale at 1, the range libebur128 expects.
    sf_readf_double(file, samples.data(), info.frames);
    sf_close(file);
    // The modes have to be chosen at the start, because the library works out only what was asked
    // for: here the integrated loudness and the true peak.
    ebur128_state* st = ebur128_init(1, static_cast<unsigned>(info.samplerate),
                                     EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_double(st, samples.data(), samples.size());
    double loudness = 0;
    double peak = 0;
    ebur128_loudness_global(st, &loudness);
    // The peak comes as a linear amplitude for channel 0 and is turned into decibels on return:
    // 0.891 is about −1 dBTP.
    ebur128_true_peak(st, 0, &peak);
    ebur128_destroy(&st);
    return {loudness, 20 * std::log10(peak)};
}

// A file normalised to a target measures within 0.5 LU of it, its true peak under the ceiling;
// a sound too short to measure has its peak at the ceiling instead.
TEST(ExportTest, ANormalisedFileMeasuresAtItsTarget)
{
    // rate is the file's; the sound itself is made at 22050 Hz in every row, so some rows are
    // resampled as well as normalised.
    struct Case
    {
        ExportFormat format;
        std::uint32_t rate;
        double target;
        double ceiling;
        std::int32_t samples;
        bool measured;
    };
    // A count of 22050 samples is one second. The last row's 6000 samples are shorter than one 400
    // ms block of the gated measure, so no loudness can be had from it.
    const Case cases[] = {
        {ExportFormat::Wav16, 22050, -16.0, -1.0, 22050, true},
        {ExportFormat::Wav24, 48000, -23.0, -1.0, 22050, true},
        {ExportFormat::Flac16, 44100, -14.0, -2.0, 22050, true},
        {ExportFormat::OggVorbis, 44100, -16.0, -1.0, 22050, true},
        {ExportFormat::Wav16, 22050, -16.0, -1.0, 6000, false}, // 0.27 s
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(exportFormatName(c.format).option) + " to " +
                     std::to_string(c.target));
        const WaveSlot sound = sineSound(pcmFormat(22050, 2), c.samples);
        ExportChoice choice{c.format, c.rate};
        // Giving a target is what turns the normalising on. The ceiling set with it bounds the
        // true peak, and becomes the level aimed at when the sound can't be measured.
        choice.loudnessTarget = c.target;
        choice.truePeakCeiling = c.ceiling;
        const std::string path =
            dir.file(std::string("level.") + exportFormatName(c.format).extension);
        const ExportReport report = exportSound(sound, choice, path);
        ASSERT_TRUE(report.loudness);
        EXPECT_EQ(report.loudness->measured, c.measured);
        // The file is measured afresh through its decoder, so the report's figures are not merely
        // compared with themselves.
        const auto [loudness, peak] = measuredFile(path);
        if (c.measured) {
            // The file may stray further from the target than the report because rounding or lossy
            // coding comes after the gain, so it is given 0.5 and the report 0.01.
            EXPECT_NEAR(loudness, c.target, 0.5);
            EXPECT_NEAR(*report.loudness->loudness, c.target, 0.01);
            // The ceiling is given 0.05 dB of room, as the decoded file's peak can differ slightly
            // from the one worked out before it was written.
            EXPECT_LE(peak, c.ceiling + 0.05);
        } else {
            // A sound too short to measure has no loudness in the report, so the value must not be
            // read there; only its peak is compared.
            EXPECT_FALSE(report.loudness->loudness);
            EXPECT_NEAR(peak, c.ceiling, 0.05);
        }
    }
}

// The trim leaves the file's first and last samples at or above the threshold, and the stretch
// takes the sound's own samples; at the sound's rate both are exact.
TEST(ExportTest, TheTrimAndTheStretchKeepTheSoundsOwnSamples)
{
    WaveSlot sound = sineSound(pcmFormat(22050, 2), 8000);
    // Samples before 1500 and from 7000 on are overwritten with 0 or 20. They lie under the
    // threshold without being pure silence, so a trim that looked for zeros alone would keep too
    // much.
    for (std::int32_t i = 0; i < 8000; ++i) {
        if (i < 1500 || i >= 7000) {
            writeSample16(sound.Data->data(), i, i % 7 == 0 ? 20 : 0); // −64 dBFS at most
        }
    }
    TempDir dir;
    const std::string path = dir.file("cut.wav");
    ExportChoice choice{ExportFormat::Wav16, 22050};
    choice.trimThreshold = -60.0;
    // The report's number of frames is what is left after the trim, and it has to agree with the
    // file.
    const std::int64_t frames = exportSound(sound, choice, path).frames;
    EXPECT_EQ(frames, test::readSoundFile(path).info.frames);
    const std::vector<int> trimmed = test::readSoundFile(path).samples;
    // The threshold in the 32-bit scale libsndfile reads in: −60 dBFS is 0.001 of full scale,
    // about 2147484.
    const double threshold = std::pow(10.0, -60.0 / 20) * 2147483648.0;
    // The first and last samples are looked at next, which needs at least one to be there.
    ASSERT_FALSE(trimmed.empty());
    EXPECT_GE(std::abs(static_cast<double>(trimmed.front())), threshold);
    EXPECT_GE(std::abs(static_cast<double>(trimmed.back())), threshold);
    // The sine starts at 1500 with 0 and ends before 7000: its first loud sample onwards.
    std::int32_t first = 1500;
    // In 16 bits the threshold is 32.768, so 33 is the smallest size that reaches it. Everything
    // before 1500 is at most 20, so the search can begin there.
    while (std::abs(readSample16(sound.Data->data(), first)) < 33) {
        ++first;
    }
    // A 16-bit sample read as a 32-bit integer sits in the upper half, hence the factor of 65536:
    // 33 becomes 2162688.
    EXPECT_EQ(trimmed.front(), readSample16(sound.Data->data(), first) * 65536);

    // A loop moves with the samples the trim leaves out, and keeps to those it keeps.
    choice.loop = LoopChoice{SampleSpan{3000, 7500}};
    const ExportReport looped = exportSound(sound, choice, path);
    // The loop's start moves back by the samples cut from the front. Its end, 7500, lies in the
    // quiet tail that was cut, so it becomes the last frame kept.
    EXPECT_EQ(looped.loop, (SampleSpan{3000 - first, looped.frames - 1}));
    // The file's own smpl chunk has to say the same as the report.
    EXPECT_EQ(smplLoop(fileBytes(path)), looped.loop);

    // A fresh choice also clears the trim and the loop, so the stretch is tried alone.
    choice = ExportChoice{ExportFormat::Wav24, 22050};
    // Both ends belong to the span, so 2000 to 2999 is 1000 samples.
    choice.stretch = SampleSpan{2000, 2999};
    exportSound(sound, choice, path);
    const std::vector<int> stretch = test::readSoundFile(path).samples;
    ASSERT_EQ(stretch.size(), 1000U);
    for (std::int32_t i = 0; i < 1000; ++i) {
        // Going from 16 to 24 bits loses nothing, so the samples must be equal and not merely
        // near.
        ASSERT_EQ(stretch[static_cast<std::size_t>(i)],
                  readSample16(sound.Data->data(), 2000 + i) * 65536)
            << i;
    }
}

// The width is the format's: FLAC 16 and 24 of an 8-bit sound; Opus is at 48 kHz whatever
// rate is asked, and its quality and Vorbis's change the file.
TEST(ExportTest, TheFormatSetsTheWidthAndOpusItsRate)
{
    TempDir dir;
    // An 8-bit sound shows the difference between the FLAC formats best: two of them widen it, and
    // plain Flac keeps its 8 bits.
    const WaveSlot eight = sineSound(pcmFormat(11025, 1), 5000);
    for (const auto& [format, sfFormat] :
         {std::pair{ExportFormat::Flac16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
          std::pair{ExportFormat::Flac24, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
          std::pair{ExportFormat::Flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8}}) {
        const std::string path = dir.file("w.flac");
        exportSound(eight, ExportChoice{format, 11025}, path);
        const test::SoundFileSamples back = test::readSoundFile(path);
        // The whole format word is compared, so the sample width has to match as well as the
        // container.
        EXPECT_EQ(back.info.format, sfFormat);
        for (std::int32_t i = 0; i < 5000; ++i) {
            // Widening an 8-bit value only adds zero bits below it, so the comparison can be exact
            // in all three files.
            ASSERT_EQ(back.samples[static_cast<std::size_t>(i)] / 2147483648.0, sampleOf(eight, i));
        }
    }

    const WaveSlot sound = sineSound(pcmFormat(22050, 2), 11025);
    const std::string opus = dir.file("out.opus");
    // The choice asks for 22050 Hz, and the checks below expect 48000 all the same.
    exportSound(sound, ExportChoice{ExportFormat::OggOpus, 22050}, opus);
    const test::SoundFileSamples back = test::readSoundFile(opus);
    EXPECT_EQ(back.info.format, SF_FORMAT_OGG | SF_FORMAT_OPUS);
    EXPECT_EQ(back.info.samplerate, 48000);
    // The 11025 samples last half a second, which is 24000 at 48 kHz. The length may be off by 480
    // samples, or 10 ms.
    EXPECT_NEAR(static_cast<double>(back.info.frames), 24000, 480);

    // MP3 is tried only where exportable reports that it can be written, so the test also passes
    // where it can't.
    if (exportable(ExportFormat::Mp3)) {
        const std::string mp3 = dir.file("out.mp3");
        exportSound(sound, ExportChoice{ExportFormat::Mp3, 44100}, mp3);
        const test::SoundFileSamples decoded = test::readSoundFile(mp3);
        EXPECT_EQ(decoded.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
        EXPECT_EQ(decoded.info.samplerate, 44100);
        // Half a second at 44100 Hz is 22050 samples. MP3 works in frames of 1152, and the length
        // may be off by two of them.
        EXPECT_NEAR(static_cast<double>(decoded.info.frames), 22050, 2 * 1152);
    }

    for (const ExportFormat format : {ExportFormat::OggVorbis, ExportFormat::OggOpus}) {
        SCOPED_TRACE(exportFormatName(format).label);
        std::vector<std::size_t> sizes;
        // The lower quality comes first, so sizes[0] belongs to 0.1 and sizes[1] to 0.9, the order
        // the comparison after the loop relies on.
        for (const double quality : {0.1, 0.9}) {
            ExportChoice choice{format, 44100};
            choice.quality = quality;
            const std::string path = dir.file("q.ogg");
            exportSound(sound, choice, path);
            sizes.push_back(fileBytes(path).size());
        }
        EXPECT_LT(sizes[0], sizes[1]);
    }
}

TEST(ExportTest, AChoiceOutsideTheSoundIsRefusedBeforeTheFileIsTouched)
{
    const WaveSlot sound = sineSound(pcmFormat(22050, 2), 1000);
    // Each bad choice starts from the same plain WAV choice at the sound's rate and makes one
    // change, or two that clash, so that the change is what causes the refusal.
    const auto with = [](auto change) {
        ExportChoice c{ExportFormat::Wav16, 22050};
        change(c);
        return c;
    };
    const ExportChoice bad[] = {
        with([](ExportChoice& c) {
            c.stretch = SampleSpan{-1, 10};
        }),
        with([](ExportChoice& c) {
            // The sound's samples run from 0 to 999 and a span includes its last one, so 1000 is
            // one too far.
            c.stretch = SampleSpan{10, 1000};
        }),
        with([](ExportChoice& c) {
            // A last sample before the first would be a stretch of no samples, which is refused
            // rather than written as an empty file.
            c.stretch = SampleSpan{10, 9};
        }),
        with([](ExportChoice& c) {
            c.loop = LoopChoice{SampleSpan{0, 1000}};
        }),
        with([](ExportChoice& c) {
            // Both spans lie inside the sound, but the loop starts at 50, before the stretch that
            // would be written, which starts at 100.
            c.stretch = SampleSpan{100, 200};
            c.loop = LoopChoice{SampleSpan{50, 150}};
        }),
        with([](ExportChoice& c) {
            // A loop asked for in an MP3 is refused. The loop is left without a span so that its
            // ends can't be the reason.
            c.format = ExportFormat::Mp3;
            c.loop = LoopChoice{};
        }),
        with([](ExportChoice& c) { c.fadeInMs = -1; }),
        with([](ExportChoice& c) { c.quality = 1.5; }),
    };
    TempDir dir;
    for (const ExportChoice& c : bad) {
        // choiceProblem gives the reason as text, empty when the choice is good. It has to agree
        // with exportSound, which throws for the same choices.
        EXPECT_FALSE(choiceProblem(sound, c).empty());
        EXPECT_THROW(exportSound(sound, c, dir.file("bad.wav")), std::invalid_argument);
        // No case may leave the file behind, so finding none also shows that the choice was
        // checked before the file was opened.
        EXPECT_FALSE(std::filesystem::exists(dir.file("bad.wav")));
    }
}

TEST(ExportTest, AnotherRateIsResampled)
{
    TempDir dir;
    // Half a second at 44100 Hz, which is exactly 24000 samples at 48 kHz, so the expected length
    // needs no rounding.
    const WaveSlot sound = sineSound(pcmFormat(44100, 2), 22050);
    const std::string path = dir.file("out.wav");
    exportSound(sound, ExportChoice{ExportFormat::Wav16, 48000}, path);
    const SF_INFO info = test::readSoundFile(path).info;
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.frames, 24000);

    // Back to 44100 Hz: the sound again, but for the filter's ends and two roundings.
    const ImportOutcome back = importSound(SoundInput::file(path), ImportChoice{44100, 16});
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.sound.SampleCount, sound.SampleCount);
    // The first and last 200 samples are left out, because there the filter reaches past the
    // sound's ends. The others may differ by 2 steps of 16 bits.
    for (std::int32_t i = 200; i < sound.SampleCount - 200; ++i) {
        ASSERT_NEAR(readSample16(back.sound.Data->data(), i), readSample16(sound.Data->data(), i),
                    2)
            << i;
    }
}

TEST(ExportTest, TheWavFileOpensInTheEditorsOwnReader)
{
    TempDir dir;
    const WaveSlot sound = sineSound(pcmFormat(22050, 2), 3000);
    const std::string path = dir.file("out.wav");
    exportSound(sound, ExportChoice{ExportFormat::Wav16, 22050}, path);
    const WavReadOutcome read = readWavFile(path, WAVEFORMATEX{});
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.sound.Format, pcmFormat(22050, 2));
    // Here the file passes through readWavFile and neither the import nor libsndfile, so a header
    // this reader couldn't follow would show up in this test alone.
    EXPECT_EQ(*read.sound.Data, *sound.Data);
}

TEST(ExportTest, AnEmptySoundWritesAFileOfNoSamples)
{
    TempDir dir;
    WaveSlot empty = slotOfLength(pcmFormat(11025, 1), 0);
    // The list of formats itself is walked, so a format added to it is tried here too and must
    // either write an empty file or join the exceptions below.
    for (const ExportFormatName& f : kExportFormats) {
        SCOPED_TRACE(f.label);
        const std::string path = dir.file(std::string("empty.") + f.extension);
        if (f.format == ExportFormat::OggOpus || f.format == ExportFormat::Mp3) {
            // libsndfile can't write these without a sample: refused, the file not made.
            EXPECT_THROW(exportSound(empty, ExportChoice{f.format, 48000}, path), IoError);
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        // The file's rate differs from the sound's 11025 Hz, so the change of rate also has to
        // cope with no samples.
        exportSound(empty, ExportChoice{f.format, 48000}, path);
        const ImportOutcome back = importSound(SoundInput::file(path), ImportChoice{44100, 16});
        ASSERT_TRUE(back.ok()) << importRefusalMessage(*back.refusal, path);
        EXPECT_EQ(back.sound.SampleCount, 0);
        // An empty sound comes back with no buffer at all, not with a buffer of length 0.
        EXPECT_FALSE(back.sound.Data);
    }
}

/// `sound` written as `format` at `rate` the way export once wrote every file: the whole sound
/// resampled in one call, rounded, and handed to libsndfile in one write on its own file.
std::vector<std::uint8_t> writtenWhole(const WaveSlot& sound, int format, int bits,
                                       std::uint32_t rate, const std::string& path)
{
    std::vector<double> samples(static_cast<std::size_t>(sound.SampleCount));
    for (std::int32_t i = 0; i < sound.SampleCount; ++i) {
        samples[static_cast<std::size_t>(i)] = sampleOf(sound, i);
    }
    // The whole sound goes through the resampler in one call, which is the reference the
    // block-by-block export is held to.
    samples = resampleMono(std::move(samples), sound.Format.nSamplesPerSec, rate);
    // Full scale for the width: 32768 for 16 bits and 8388608 for 24.
    const double scale = std::ldexp(1.0, bits - 1);
    std::vector<int> integers;
    for (const double x : samples) {
        // Halves are rounded to even under the default rounding mode. The positive side ends one
        // step short of full scale, so in 16 bits a value of 1.0 would be 32768 and is held at
        // 32767.
        const double v = std::clamp(std::nearbyint(x * scale), -scale, scale - 1);
        // libsndfile takes the top bits of each 32-bit integer, so a 16-bit value is moved up by
        // 16: 32767 becomes 2147418112. The shift is done unsigned, which keeps a negative value's
        // bits well defined.
        integers.push_back(static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
                                            << (32 - bits)));
    }
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr);
    // The file has one channel, so the number of frames is the number of integers. The count
    // returned shows whether all of them were taken.
    EXPECT_EQ(sf_writef_int(file, integers.data(), static_cast<sf_count_t>(integers.size())),
              static_cast<sf_count_t>(integers.size()));
    // Closing completes the header and writes out what is still held back, so it has to come
    // before the bytes are read.
    sf_close(file);
    return fileBytes(path);
}

// PCM goes to the file a block at a time, through writes gathered into large pieces: the file
// is, byte for byte, the one that the whole sound resampled at once and written in one call
// makes, for sounds of several blocks at every width and at rates up, down and the same.
TEST(ExportTest, APcmFileWrittenABlockAtATimeIsTheFileOfTheWholeAtOnce)
{
    // The export format and libsndfile's format word with its width have to describe the same
    // file, since the one drives the export and the other the reference.
    struct Case
    {
        ExportFormat format;
        int sfFormat;
        int bits;
    };
    const Case cases[] = {
        {ExportFormat::Wav16, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
        {ExportFormat::Wav24, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},
        {ExportFormat::Flac16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16},
        {ExportFormat::Flac24, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
    };
    TempDir dir;
    for (const std::uint16_t blockAlign : {std::uint16_t{1}, std::uint16_t{2}}) {
        // The 60000 samples become about 130612 at 48000 Hz and 21769 at 8000 Hz.
        const WaveSlot sound = sineSound(pcmFormat(22050, blockAlign), 60000);
        for (const Case& c : cases) {
            for (const std::uint32_t rate : {22050U, 48000U, 8000U}) {
                SCOPED_TRACE(std::string(exportFormatName(c.format).option) + " of " +
                             std::to_string(8 * blockAlign) + " bits at " + std::to_string(rate));
                const std::string path = dir.file("out");
                exportSound(sound, ExportChoice{c.format, rate}, path);
                const std::vector<std::uint8_t> exported = fileBytes(path);
                // The vectors are compared inside EXPECT_TRUE, so a failure doesn't print two
                // whole files; the trace above names the case.
                EXPECT_TRUE(exported ==
                            writtenWhole(sound, c.sfFormat, c.bits, rate, dir.file("whole")));
            }
        }
    }
}

// A write the file system refuses in the middle of the file (here past a size limit, as on a
// full disk) fails the export with the system's reason, however the samples went to the file.
TEST(ExportTest, AWriteTheFileSystemRefusesIsToldWithItsReason)
{
    TempDir dir;
    // Ten seconds of sound, 480000 samples at the file's 48 kHz. As 16-bit WAV that is 960000
    // bytes, far past the limit set below.
    const WaveSlot sound = sineSound(pcmFormat(44100, 2), 441000);
    for (const ExportFormat format :
         {ExportFormat::Wav24, ExportFormat::Flac, ExportFormat::Wav16, ExportFormat::OggVorbis}) {
        SCOPED_TRACE(exportFormatName(format).option);
        const std::string path = dir.file("out");
        // In a child process, so that the limit and the ignored signal stay there.
        const pid_t pid = ::fork();
        // The child leaves through _exit on each path written here, so it doesn't carry on with
        // the test run, and destructors of objects it shares a copy of, such as dir, don't run in
        // it.
        if (pid == 0) {
            // By default this signal ends the process when a file grows past the limit. Ignored,
            // it lets the write fail with an error that the export can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is 8192 bytes, both the soft and the hard one. The file can thus be opened
            // and begun, and the refusal comes during the writing.
            const rlimit limit{8192, 8192};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                exportSound(sound, ExportChoice{format, 48000}, path);
            } catch (const IoError& e) {
                ::_exit(e.reason() == "System error : File too large." ? 0 : 2);
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code, so this is checked apart from the code
        // itself.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: another reason";
    }
}

TEST(ExportTest, AFileThatCantBeWrittenNamesItself)
{
    TempDir dir;
    // The folders in this path don't exist, so the file can't even be opened, unlike the test
    // above, where the writing fails later.
    const std::string path = dir.file("no/such/folder/out.flac");
    const WaveSlot sound = sineSound(pcmFormat(11025, 1), 100);
    try {
        exportSound(sound, ExportChoice{ExportFormat::Flac, 11025}, path);
        // Reaching this line means that the export returned as if it had written the file.
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), path);
        // The whole text is held fixed: the path, two carriage returns, the message and the
        // system's reason in brackets. Changing the wording or the line breaks will fail here.
        EXPECT_EQ(std::string(e.what()),
                  path + "\r\rファイルの書き込みに失敗しました。 (No such file or directory)");
    }
}

TEST(ExportTest, AFileTooLongToWriteIsRefusedBeforeItIsTouched)
{
    TempDir dir;
    // A WAV file can say 1000 Hz while holding 400 KB of samples: 19.2 million at 48 kHz.
    const WaveSlot sound = sineSound(pcmFormat(1000, 1), 400000);
    const std::string path = dir.file("long.wav");
    // The size is refused with its own exception, SizeError, and not with the IoError that a
    // failed write gives.
    EXPECT_THROW(exportSound(sound, ExportChoice{ExportFormat::Wav16, 48000}, path), SizeError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ExportTest, OnlyMonoPcmOfOneToFourBytesCanBeExported)
{
    struct Case
    {
        const char* name;
        WAVEFORMATEX format;
        bool expected;
    };
    // Both odd formats start from one that can be exported and change a single field, so that
    // field is the reason for the refusal.
    WAVEFORMATEX stereo = pcmFormat(11025, 2);
    stereo.nChannels = 2;
    WAVEFORMATEX compressed = pcmFormat(11025, 1);
    compressed.wFormatTag = 7;
    const Case cases[] = {
        {"8-bit", pcmFormat(11025, 1), true},   {"16-bit", pcmFormat(44100, 2), true},
        {"24-bit", pcmFormat(8000, 3), true},   {"32-bit", pcmFormat(96000, 4), true},
        {"40-bit", pcmFormat(11025, 5), false}, {"no block align", pcmFormat(11025, 0), false},
        {"rate 0", pcmFormat(0, 2), false},     {"rate 999", pcmFormat(999, 2), false},
        {"two channels", stereo, false},        {"not PCM", compressed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot is made from a plain format and then given the case's own, with its byte count
        // and buffer redone to match 10 samples. A refusal then comes from the format and not from
        // a buffer of the wrong size; a block size of 0 gives an empty one.
        WaveSlot s = slotOfLength(pcmFormat(11025, 1), 10);
        s.Format = c.format;
        s.ByteCount = 10 * c.format.nBlockAlign;
        s.Data = SampleBuffer(static_cast<std::size_t>(s.ByteCount));
        EXPECT_EQ(canExport(s), c.expected);
    }
}

} // namespace
} // namespace purmok
