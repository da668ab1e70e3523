// purmok-cli overview as a black box: the picture files, the printed texts and the exit statuses.
#include "tests/support/RunCli.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace purmok {
namespace {

using test::shellQuoted;

// Runs the overview command, mostly on one second of silence, and checks the picture it draws, the
// lines it prints and its exit status. The PGM output is text, so pgmIndices() parses it and the
// first test compares it pixel by pixel with the expected picture. The PNG test unpacks its file
// chunk by chunk and takes the PGM output for the same sound as its reference, which holds both
// formats to one set of colour indices. run() waits for the program to end, so the files can be
// read as soon as it returns.
constexpr int kWidth = 417;
constexpr int kHeight = 105;

struct CliRun
{
    int status = -1;
    std::string out;
};

std::string readAll(const std::string& path)
{
    // Binary mode and the stream buffer iterators keep white space and zero bytes; a file that
    // cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class OverviewCommandTest : public testing::Test
{
protected:
    OverviewCommandTest() : in(dir.file("in.wav"))
    {
        // One second of 8-bit silence at 11025 Hz: a flat line on the centre row.
        test::WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(11025, 128)).writeTo(in);
    }

    /// Runs purmok-cli with `args` (quoted where needed); stdout is captured.
    CliRun run(const std::string& args) const
    {
        const std::string stdoutFile = dir.file("stdout.txt");
        const std::string command =
            shellQuoted(PURMOK_CLI) + " " + args + " >" + shellQuoted(stdoutFile) + " 2>/dev/null";
        const int status = std::system(command.c_str());
        return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(stdoutFile)};
    }

    /// The indices of a plain PGM written by the command.
    std::vector<int> pgmIndices(const std::string& path) const
    {
        std::istringstream text(readAll(path));
        std::string magic;
        int width = 0;
        int height = 0;
        int maxval = 0;
        text >> magic >> width >> height >> maxval;
        EXPECT_EQ(magic, "P2");
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        EXPECT_EQ(maxval, 255);
        std::vector<int> values;
        int v = 0;
        // Values come row by row, and reading stops at the first thing that is not a number, so
        // callers check the count before they index.
        while (text >> v) {
            values.push_back(v);
        }
        return values;
    }

    // Declared before in, whose initialiser calls dir.file().
    test::TempDir dir;
    std::string in;
};

std::uint32_t bigEndian32(const std::string& s, std::size_t at)
{
    // The bytes go through uint8_t first, since 0x80 or more in a signed char would spread its
    // sign over the upper bits. The bytes 00 00 01 A1 give 256 + 161 = 417. The caller makes sure
    // that four bytes can be read from at.
    return (std::uint32_t{static_cast<std::uint8_t>(s[at])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(s[at + 1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(s[at + 2])} << 8) |
           std::uint32_t{static_cast<std::uint8_t>(s[at + 3])};
}

TEST_F(OverviewCommandTest, PgmHoldsTheWindowsPictureAsColourIndices)
{
    const std::string pgm = dir.file("out.pgm");
    const CliRun r = run("overview " + shellQuoted(in) + " " + shellQuoted(pgm));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Label5=11kHz\nLabel7=8Bit\nLabel12=1.00秒\nLabel6=11025Byte\n");

    const std::vector<int> values = pgmIndices(pgm);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Bitmap row 52 (the samples' row) shows on image row 51; the teal line on row 53
            // is covered but for its last pixel; the last column and row stay black.
            int expected = 0;
            if (y == 51 && x < kWidth - 1) {
                expected = 16;
            } else if (y == 53 && x == kWidth - 1) {
                expected = 6;
            }
            // ASSERT stops at the first wrong pixel instead of reporting up to 43785 of them.
            ASSERT_EQ(values[static_cast<std::size_t>(y * kWidth + x)], expected) << x << "," << y;
        }
    }
}

TEST_F(OverviewCommandTest, PngIsIndexedWithTheSameIndicesAndColours)
{
    const std::string png = dir.file("out.png");
    const std::string pgm = dir.file("out.pgm");
    ASSERT_EQ(run("overview " + shellQuoted(in) + " " + shellQuoted(png)).status, 0);
    ASSERT_EQ(run("overview " + shellQuoted(in) + " " + shellQuoted(pgm)).status, 0);
    const std::string file = readAll(png);
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    std::string header;
    std::string palette;
    std::string packed;
    std::vector<std::string> types;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so at moves on by 12 +
    // length: the 13 bytes of IHDR take it from 8 to 33.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = bigEndian32(file, at);
        // Checked before the data and the CRC are read, because a wrong length would lead past the
        // end of the file.
        ASSERT_LE(at + 12 + length, file.size());
        const std::string type = file.substr(at + 4, 4);
        const std::string data = file.substr(at + 8, length);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the size length + 4.
        const uLong crc =
            crc32(0L, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4);
        EXPECT_EQ(bigEndian32(file, at + 8 + length), crc) << type;
        types.push_back(type);
        if (type == "IHDR") {
            header = data;
        } else if (type == "PLTE") {
            palette = data;
        } else if (type == "IDAT") {
            packed += data;
        }
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(bigEndian32(header, 0), static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(bigEndian32(header, 4), static_cast<std::uint32_t>(kHeight));
    // Eight bits per pixel and colour type 3, a palette image. The explicit size keeps the zero
    // bytes, at which the plain literal would end.
    EXPECT_EQ(header.substr(8), std::string("\x08\x03\x00\x00\x00", 5));
    ASSERT_EQ(palette.size(), 768u);
    const auto colour = [&palette](int i) {
        return palette.substr(static_cast<std::size_t>(3 * i), 3);
    };
    EXPECT_EQ(colour(0), std::string("\x00\x00\x00", 3));
    EXPECT_EQ(colour(6), std::string("\x00\x80\x80", 3));
    EXPECT_EQ(colour(16), std::string("\x80\x80\x00", 3));
    EXPECT_EQ(colour(47), std::string("\xff\xff\xf0", 3));

    // A row starts with a filter byte, so there are 418 × 105 = 43890 bytes. Longer data makes
    // uncompress() fail for want of room, and shorter data shows in rawSize.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>((kWidth + 1) * kHeight));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    const std::vector<int> indices = pgmIndices(pgm);
    for (int y = 0; y < kHeight; ++y) {
        // Filter 0 leaves the row as it is, so the bytes after it can be compared with the indices
        // directly.
        ASSERT_EQ(raw[static_cast<std::size_t>(y * (kWidth + 1))], 0) << "filter of row " << y;
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(raw[static_cast<std::size_t>(y * (kWidth + 1) + 1 + x)],
                      indices[static_cast<std::size_t>(y * kWidth + x)])
                << x << "," << y;
        }
    }
}

TEST_F(OverviewCommandTest, MarkersPrintTheSelection)
{
    // A marker m gives m × 11024 ÷ 416 + 1, so 300 gives 7950 + 1. Dividing first in whole numbers
    // would turn 34 into 34 × 26 = 884. The last case shows that markers in reverse order are
    // printed as given, not swapped.
    const struct
    {
        const char* markers;
        const char* lines;
    } cases[] = {
        {"0:416", "SelStart=1\nSelEnd=11025\n"},
        // The markers multiply first: 34 × 11024 ÷ 416 is exactly 901.
        {"34:34", "SelStart=902\nSelEnd=902\n"},
        {"300:100", "SelStart=7951\nSelEnd=2651\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markers);
        const CliRun r = run("overview --markers " + std::string(c.markers) + " " +
                             shellQuoted(in) + " " + shellQuoted(dir.file("m.png")));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string("Label5=11kHz\nLabel7=8Bit\nLabel12=1.00秒\n"
                                     "Label6=11025Byte\n") +
                             c.lines);
    }
}

TEST_F(OverviewCommandTest, ExitStatuses)
{
    const std::string notWave = dir.file("not.wav");
    std::ofstream(notWave) << "not a sound";
    // Status 1 stands for a bad command line, 2 for a refused input and 3 for an output that
    // cannot be written. Marker 417 is one past the last column, 416.
    const struct
    {
        const char* name;
        std::string args;
        int status;
    } cases[] = {
        {"no output", "overview " + shellQuoted(in), 1},
        {"unknown picture type",
         "overview " + shellQuoted(in) + " " + shellQuoted(dir.file("o.bmp")), 1},
        {"markers without colon",
         "overview --markers 12 " + shellQuoted(in) + " " + shellQuoted(dir.file("o.png")), 1},
        {"marker beyond the image",
         "overview --markers 0:417 " + shellQuoted(in) + " " + shellQuoted(dir.file("o.png")), 1},
        {"input refused", "overview " + shellQuoted(notWave) + " " + shellQuoted(dir.file("o.png")),
         2},
        {"output not writable",
         "overview " + shellQuoted(in) + " " + shellQuoted(dir.file("missing/o.png")), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.args).status, c.status);
    }
}

} // namespace
} // namespace purmok
