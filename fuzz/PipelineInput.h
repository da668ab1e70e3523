// The layout of a pipeline fuzz input: a fixed block of settings, then the WAV file. Shared by
// the fuzz target, which decodes it, and the seed writer, which encodes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace purmok::fuzz {

/// What one input does to the opened sound.
enum class Operation : std::uint8_t {
    Length,   ///< the length change, then apply
    Waveform, ///< the six edits of the edit group, then apply
    Volume,
    Pitch,
    Noise,
    Delete,
    Mixing,
    Format,   ///< the format change, then apply
    Overview, ///< the overview and the edit window with markers, no candidate
    Play,     ///< "PLAY": the current sound through the scratch file
};
constexpr int kOperationCount = 10;
/// A bit of the operation byte: paint the overview and the edit window of the sound the
/// operation leaves, as the window does after an apply. Painting costs more than most
/// operations, so only some inputs do it.
constexpr std::uint8_t kPaintAfterwards = 0x80;

/// Where the edit's selection comes from.
enum class SelectionKind : std::uint8_t {
    Whole,   ///< 1..N, as opening a file leaves it
    Markers, ///< the marker formula of start and end positions A and B (mod W)
    Within,  ///< SelStart A and SelEnd B, each taken into 1..N (crossed allowed)
    Raw,     ///< A and B as signed 16-bit numbers, anywhere: the builders must check them
};
constexpr int kSelectionKindCount = 4;

/// Rates a built mixing source may have: the editor's own and a few it only reads.
constexpr std::array<std::uint32_t, 6> kMixRates{11025, 22050, 44100, 8000, 1, 96000};

/// The settings block. Every byte value means something, so any input decodes.
struct PipelineSettings
{
    std::uint8_t operation = 0; ///< bits 0..6: Operation, mod kOperationCount; kPaintAfterwards
    std::uint8_t lengthOrFormat = 0; ///< length position − 1 (mod 100); format: rate in bits 0..1
                                     ///< (mod 3: 11025, 22050, 44100), 16-bit in bit 2
    std::uint8_t selectionKind = 0;  ///< SelectionKind, mod kSelectionKindCount
    std::uint16_t a = 0;             ///< start: marker position or sample number
    std::uint16_t b = 0;             ///< end: marker position or sample number
    std::uint8_t pointCount = 0;     ///< 2 + value mod 254
    std::array<std::uint8_t, 8> levels{}; ///< repeated along the curve, each mod 100
    std::uint8_t periodKind = 0; ///< 0: the float bits of `period`, taken as seconds when finite
                                 ///< and above 0; else (period mod 10000 + 1) ÷ 100000 × 10^(kind
                                 ///< mod 4), as the period control and its scale give
    std::uint32_t period = 0;
    std::uint8_t amplitude = 0; ///< the volume bar SB1, mod 101
    std::uint8_t mixKind = 0;   ///< bits 0..1: 0 no file, 1 a missing file, else a built file;
                                ///< bits 2..4 its rate (kMixRates, mod 6); bit 5 16-bit
    std::uint16_t mixBytes = 0; ///< the built file's data bytes, mod 4096 (may be odd or 0)
    std::uint8_t mixSeed = 0;   ///< the built file's sample pattern
    /// Bit 0: the file is made as long as its data chunk claims, the missing part a hole of a
    /// sparse file (zeros that take no room), so that a header alone reaches the largest sounds.
    std::uint8_t sparse = 0;

    bool sparseData() const { return (sparse & 1) != 0; }

    Operation op() const
    {
        return static_cast<Operation>((operation & ~kPaintAfterwards) % kOperationCount);
    }
    bool paintAfterwards() const
    {
        return op() == Operation::Overview || (operation & kPaintAfterwards) != 0;
    }

    /// Bytes of the encoded block.
    static constexpr std::size_t kBytes = 27;

    /// Decodes the block at the start of `in`, which holds at least kBytes.
    static PipelineSettings decode(std::span<const std::uint8_t> in)
    {
        PipelineSettings s;
        std::size_t at = 0;
        auto u8 = [&] { return in[at++]; };
        auto u16 = [&] {
            const auto lo = in[at++];
            return static_cast<std::uint16_t>(lo | (in[at++] << 8));
        };
        s.operation = u8();
        s.lengthOrFormat = u8();
        s.selectionKind = u8();
        s.a = u16();
        s.b = u16();
        s.pointCount = u8();
        for (std::uint8_t& level : s.levels) {
            level = u8();
        }
        s.periodKind = u8();
        s.period = static_cast<std::uint32_t>(u16()) | (static_cast<std::uint32_t>(u16()) << 16);
        s.amplitude = u8();
        s.mixKind = u8();
        s.mixBytes = u16();
        s.mixSeed = u8();
        s.sparse = u8();
        return s;
    }

    /// The block as bytes, the inverse of decode.
    std::array<std::uint8_t, kBytes> encode() const
    {
        std::array<std::uint8_t, kBytes> out{};
        std::size_t at = 0;
        auto u8 = [&](std::uint8_t v) { out[at++] = v; };
        auto u16 = [&](std::uint16_t v) {
            out[at++] = static_cast<std::uint8_t>(v & 0xFF);
            out[at++] = static_cast<std::uint8_t>(v >> 8);
        };
        u8(operation);
        u8(lengthOrFormat);
        u8(selectionKind);
        u16(a);
        u16(b);
        u8(pointCount);
        for (const std::uint8_t level : levels) {
            u8(level);
        }
        u8(periodKind);
        u16(static_cast<std::uint16_t>(period & 0xFFFF));
        u16(static_cast<std::uint16_t>(period >> 16));
        u8(amplitude);
        u8(mixKind);
        u16(mixBytes);
        u8(mixSeed);
        u8(sparse);
        return out;
    }
};

} // namespace purmok::fuzz
