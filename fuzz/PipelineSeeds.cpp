// Writes the seed corpus of the pipeline fuzz target: every operation with a few settings over
// small sounds built here (tiny ones included) and over the WAV files named on the command line.
//   purmok_fuzz_pipeline_seeds OUTDIR [FILE.wav...]
#include "fuzz/PipelineInput.h"
#include "storage/WavFile.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace purmok;
using namespace purmok::fuzz;

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A WAV file as the editor writes it, through a file in `dir`.
Bytes wavBytes(const std::filesystem::path& dir, std::uint32_t rate, std::uint16_t blockAlign,
               const Bytes& data)
{
    const std::string path = (dir / "seed-sound.wav").string();
    writeWavFile(path, pcmFormat(rate, blockAlign), data.data(),
                 static_cast<std::int32_t>(data.size()));
    Bytes bytes = readBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

/// A header alone, 8-bit at 11025 Hz with byte rate `byteRate`, whose data chunk claims
/// `claimed` bytes: with the sparse flag the harness backs the claim with a sparse file.
Bytes headerOnly(const std::filesystem::path& dir, std::uint32_t byteRate, std::uint32_t claimed)
{
    Bytes bytes = wavBytes(dir, 11025, 1, {});
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(28 + i)] = static_cast<std::uint8_t>(byteRate >> (8 * i));
        bytes[static_cast<std::size_t>(42 + i)] = static_cast<std::uint8_t>(claimed >> (8 * i));
    }
    return bytes;
}

/// `count` bytes of a tone with a slow swell, so that edits change something.
Bytes tone(std::size_t count)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>(128 + static_cast<int>((i * 7) % 64) - 32);
    }
    return out;
}

/// Settings for operation `op`, varied by `variant` (0..2): the whole sound, crossed markers,
/// a part chosen by sample numbers; the last two paint the views afterwards.
PipelineSettings settingsFor(int op, int variant)
{
    PipelineSettings s;
    s.operation = static_cast<std::uint8_t>(op | (variant != 0 ? kPaintAfterwards : 0));
    s.lengthOrFormat = static_cast<std::uint8_t>(variant == 0 ? 4 : 13 + variant);
    s.selectionKind = static_cast<std::uint8_t>(variant);
    s.a = static_cast<std::uint16_t>(variant == 1 ? 300 : 40);
    s.b = static_cast<std::uint16_t>(variant == 1 ? 100 : 200);
    s.pointCount = static_cast<std::uint8_t>(variant == 2 ? 38 : 0);
    s.levels = {50, 70, 90, 99, 50, 30, 10, 0};
    s.periodKind = static_cast<std::uint8_t>(1 + variant);
    s.period = 999;
    s.amplitude = 100;
    s.mixKind = static_cast<std::uint8_t>(2 + 4 * variant + (variant == 2 ? 0x20 : 0));
    s.mixBytes = 600;
    s.mixSeed = 7;
    return s;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::cerr << "usage: purmok_fuzz_pipeline_seeds OUTDIR [FILE.wav...]\n";
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    std::vector<std::pair<std::string, Bytes>> sounds{
        {"u8-11025-500", wavBytes(dir, 11025, 1, tone(500))},
        {"s16-22050-400", wavBytes(dir, 22050, 2, tone(800))},
        {"s16-44100-odd", wavBytes(dir, 44100, 2, tone(301))},
        {"u8-empty", wavBytes(dir, 11025, 1, {})},
        {"s16-one-byte", wavBytes(dir, 11025, 2, {0x40})},
        {"u8-one-sample", wavBytes(dir, 11025, 1, {200})},
    };
    for (int i = 2; i < argc; ++i) {
        sounds.emplace_back(std::filesystem::path(argv[i]).stem().string(), readBytes(argv[i]));
    }

    // Sparse sounds: one byte more than the document holds and a header that claims 2 GiB at a
    // byte rate that keeps all of it, each operation once (refused at once); the largest sound
    // the document holds (16 MiB), through the selection loop, the pitch edit and the overview
    // only, for each of those takes a second under the sanitizers.
    const std::vector<std::pair<std::string, Bytes>> sparseSounds{
        {"sparse-16MiB-and-1", headerOnly(dir, 2000000, (16U << 20) + 1)},
        {"sparse-2GiB", headerOnly(dir, 214748364, 2147483640U)},
    };
    const std::vector<std::pair<std::string, Bytes>> largestSound{
        {"sparse-16MiB", headerOnly(dir, 2000000, 16U << 20)},
    };

    int written = 0;
    const auto writeSeeds = [&](const std::vector<std::pair<std::string, Bytes>>& list,
                                int variants, bool sparse, std::vector<Operation> ops = {}) {
        if (ops.empty()) {
            for (int op = 0; op < kOperationCount; ++op) {
                ops.push_back(static_cast<Operation>(op));
            }
        }
        for (const auto& [name, wav] : list) {
            for (const Operation operation : ops) {
                const int op = static_cast<int>(operation);
                for (int variant = 0; variant < variants; ++variant) {
                    PipelineSettings settings = settingsFor(op, variant);
                    settings.sparse = sparse ? 1 : 0;
                    const auto block = settings.encode();
                    std::ofstream out(dir / ("op" + std::to_string(op) + "-v" +
                                             std::to_string(variant) + "-" + name),
                                      std::ios::binary | std::ios::trunc);
                    out.write(reinterpret_cast<const char*>(block.data()),
                              static_cast<std::streamsize>(block.size()));
                    out.write(reinterpret_cast<const char*>(wav.data()),
                              static_cast<std::streamsize>(wav.size()));
                    if (!out) {
                        return false;
                    }
                    ++written;
                }
            }
        }
        return true;
    };
    if (!writeSeeds(sounds, 3, false) || !writeSeeds(sparseSounds, 1, true) ||
        !writeSeeds(largestSound, 1, true,
                    {Operation::Waveform, Operation::Pitch, Operation::Overview})) {
        std::cerr << "could not write a seed in " << dir << '\n';
        return 1;
    }
    std::cout << written << " seeds in " << dir.string() << '\n';
    return 0;
}
