// The overview painter and its status texts.
#include "display/Overview.h"

#include "base/Numeric.h"
#include "display/Texts.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace purmok {

namespace {

/// Trunc(v ÷ maxValue × (H − 1)): the part of the row formula that grows with v.
std::int32_t rowRise(std::int32_t v, std::int32_t maxValue, std::int32_t H)
{
    return truncToInt32(static_cast<Extended>(v) / static_cast<Extended>(maxValue) *
                        static_cast<Extended>(H - 1));
}

} // namespace

void setUpOverviewSection(TBitmapSection& Section, std::int32_t width, std::int32_t height)
{
    for (int i = 0; i < 16; ++i) {
        const auto level = static_cast<std::uint8_t>(128 + 8 * i);
        Section.SetColor(static_cast<std::uint8_t>(16 + i), level, level, 0);
    }
    for (int i = 0; i < 16; ++i) {
        Section.SetColor(static_cast<std::uint8_t>(32 + i), 255, 255,
                         static_cast<std::uint8_t>(16 * i));
    }
    Section.SetWidth(width);
    Section.SetHeight(height);
}

std::int32_t overviewColumnEnd(std::int32_t x, std::int32_t W, std::int32_t N)
{
    return truncToInt32(static_cast<Extended>(x) / static_cast<Extended>(W - 1) *
                        static_cast<Extended>(N - 1)) +
           1;
}

std::int32_t sampleRow8(std::int32_t v, std::int32_t H)
{
    return (H - 1) - rowRise(v, 255, H);
}

std::int32_t sampleRow16(std::int32_t v, std::int32_t H)
{
    return (H - 1) - rowRise(v, 65535, H);
}

void HakeiHyouji(const WaveSlot& CurrentWave, TBitmapSection& Section, Canvas& Image1)
{
    if (!(CurrentWave.Seconds > 0.0f)) {
        return;
    }
    const std::int32_t W = Image1.width();
    const std::int32_t H = Image1.height();
    assert(Section.pixelWidth() == W && Section.pixelHeight() == H);
    if (W < 2 || H < 1 || H > kMaxOverviewHeight || Section.pixelWidth() != W ||
        Section.pixelHeight() != H) {
        return;
    }

    // A slot whose buffer holds fewer samples than it counts is read only as far as it goes.
    const std::uint16_t blockAlign = CurrentWave.Format.nBlockAlign;
    std::int32_t N = CurrentWave.SampleCount;
    const bool readsSamples = blockAlign == 1 || blockAlign == 2;
    if (readsSamples) {
        const std::size_t held = CurrentWave.Data ? CurrentWave.Data->size() / blockAlign : 0;
        N = static_cast<std::int32_t>(
            std::min<std::size_t>(static_cast<std::size_t>(std::max(N, 0)), held));
    }
    const std::uint8_t* data = CurrentWave.Data ? CurrentWave.Data->data() : nullptr;

    bool rising = true;
    std::int32_t prevY = 128;
    std::int32_t columnStart = 1;

    const std::span<std::uint8_t> bits = Section.Bits();
    std::memset(bits.data(), kBackgroundIndex, bits.size());

    Image1.setPenColor(kClTeal);
    Image1.moveTo(0, H / 2 + 1);
    Image1.lineTo(W, H / 2 + 1);

    const std::int32_t centreRow = Section.pixelHeight() / 2;
    const std::int32_t rowStep = Section.RowStep();

    // rowOf(s): the bitmap row of sample s (1-based).
    const auto paintColumns = [&](auto rowOf) {
        for (std::int32_t x = 0; x < W; ++x) {
            bits[static_cast<std::size_t>(Section.pixelIndex(x, centreRow))] = kCentreDotIndex;
            // Without a whole sample there is nothing to show but the centre dots.
            if (N < 1) {
                continue;
            }
            std::int32_t top = H - 1;
            std::int32_t bottom = 0;
            const std::int32_t columnEnd = overviewColumnEnd(x, W, N);
            std::int32_t turns = 0;
            // 64-bit: the last column ends at N, which may be the largest 32-bit number.
            for (std::int64_t s = columnStart; s <= columnEnd; ++s) {
                const std::int32_t y = rowOf(s);
                // A turn: the row moves, and in the other direction than the last move; after
                // any move the flag holds that move's direction.
                const bool moved = y != prevY;
                const bool rises = y > prevY;
                turns += static_cast<std::int32_t>(moved & (rises != rising));
                rising = moved ? rises : rising;
                bottom = std::max(bottom, y);
                top = std::min(top, y);
                prevY = y;
            }
            const Extended count = static_cast<Extended>(columnEnd - columnStart + 1);
            const std::int32_t index =
                std::clamp(truncToInt32(static_cast<Extended>(turns) / count * 32 + 16),
                           std::int32_t{kFirstTurnIndex}, std::int32_t{kLastTurnIndex});
            std::ptrdiff_t at = Section.pixelIndex(x, top);
            for (std::int32_t r = top; r <= bottom; ++r) {
                bits[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(index);
                at += rowStep;
            }
            // The boundary sample belongs to both columns; read again, it counts no turn.
            columnStart = columnEnd;
        }
    };
    if (blockAlign == 1) {
        const SampleRows<255> rows(H);
        paintColumns([&](std::int64_t s) { return rows.row(data[s - 1]); });
    } else if (blockAlign == 2) {
        const SampleRows<65535> rows(H);
        paintColumns([&](std::int64_t s) {
            // value + 32768 is the sample's bit pattern with the sign bit inverted.
            if constexpr (std::endian::native == std::endian::little) {
                std::uint16_t bits16 = 0;
                std::memcpy(&bits16, data + 2 * static_cast<std::ptrdiff_t>(s - 1), 2);
                return rows.row(bits16 ^ 0x8000);
            } else {
                return rows.row(readSample16(data, s - 1) + 32768);
            }
        });
    } else {
        paintColumns([](std::int64_t) { return 0; });
    }

    Image1.draw(-1, -1, Section);
}

OverviewTexts overviewTexts(const WaveSlot& CurrentWave, Language language)
{
    const WAVEFORMATEX& f = CurrentWave.Format;
    return OverviewTexts{
        std::to_string(f.nSamplesPerSec / 1000) + translated(texts::kKiloHertzUnit, language),
        std::to_string(f.wBitsPerSample) + translated(texts::kBitUnit, language),
        secondsCaption(CurrentWave.Seconds, language),
        std::to_string(CurrentWave.ByteCount) + translated(texts::kByteUnit, language),
    };
}

std::string secondsCaption(float Seconds, Language language)
{
    const std::int32_t k = roundHalfEven(static_cast<Extended>(Seconds) * 100);
    std::uint64_t hundredths = static_cast<std::uint64_t>(std::llabs(std::int64_t{k}));
    // From 10 s on, k has more than three significant digits. to_chars rounds the extended value
    // exactly, halves to even, and writes "d.dde+XX" whatever the locale; X is 1 or more here.
    if (hundredths >= 1000) {
        char text[32];
        const Extended value = static_cast<Extended>(hundredths) / 100;
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 2);
        assert(written.ec == std::errc() && text[4] == 'e' && text[5] == '+');
        int exponent = 0;
        std::from_chars(text + 6, written.ptr, exponent);
        hundredths = static_cast<std::uint64_t>((text[0] - '0') * 100 + (text[2] - '0') * 10 +
                                                (text[3] - '0'));
        for (int i = 0; i < exponent; ++i) {
            hundredths *= 10;
        }
    }
    const std::uint64_t cents = hundredths % 100;
    return std::string(k < 0 ? "-" : "") + std::to_string(hundredths / 100) + "." +
           static_cast<char>('0' + cents / 10) + static_cast<char>('0' + cents % 10) +
           translated(texts::kSecondUnit, language);
}

} // namespace purmok
