// Writes the seed corpora of the import, curve text and period text fuzz targets:
//   purmok_fuzz_seeds import OUTDIR [FILE...]   sound files of many formats made here with
//                                               libsndfile, and the files named, each after the
//                                               byte that picks the import's rate and width
//   purmok_fuzz_seeds curve OUTDIR              curve texts in each form the reader takes
//   purmok_fuzz_seeds period OUTDIR             period texts in each form the reader takes
#include "curve/CurveFile.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeSeed(const std::filesystem::path& dir, int& n, const Bytes& bytes)
{
    std::ofstream out(dir / ("seed-" + std::to_string(n++)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void writeSeed(const std::filesystem::path& dir, int& n, const std::string& text)
{
    writeSeed(dir, n, Bytes(text.begin(), text.end()));
}

/// A short file of `format` written by libsndfile: `frames` frames of a tone whose channels
/// differ, each value times `gain`. Empty when this libsndfile can't write it.
Bytes soundFile(const std::filesystem::path& dir, int format, int rate, int channels, int frames,
                double gain)
{
    const std::string path = (dir / "seed-sound.tmp").string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (sf_format_check(&info) != SF_TRUE) {
        return {};
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return {};
    }
    std::vector<double> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            samples[static_cast<std::size_t>(i * channels + c)] =
                gain * std::sin(0.05 * (c + 1) * i) * 0.9;
        }
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    sf_writef_double(file, samples.data(), frames);
    sf_close(file);
    Bytes bytes = readBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

void importSeeds(const std::filesystem::path& dir, int argc, char* argv[])
{
    struct Form
    {
        int format;
        int rate;
        int channels;
        double gain;
    };
    const Form forms[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 1},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 1},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 3, 1},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, 1.5},
        // Samples near the largest double, which resampling once turned into NaN.
        {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 48000, 1, 1.7e308},
        {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 22050, 2, 1},
        {SF_FORMAT_WAV | SF_FORMAT_ULAW, 11025, 1, 1},
        {SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 1},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 32000, 1, 1},
        {SF_FORMAT_AU | SF_FORMAT_PCM_16, 16000, 1, 1},
        {SF_FORMAT_W64 | SF_FORMAT_PCM_16, 44100, 1, 1},
        {SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 44100, 1, 1},
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 1},
        {SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, 1},
        {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, 1},
    };
    int n = 0;
    for (const Form& f : forms) {
        Bytes bytes = soundFile(dir, f.format, f.rate, f.channels, 600, f.gain);
        if (bytes.empty()) {
            continue;
        }
        // Each file at two of the choices: 16-bit at 11025 Hz, and 8-bit at 44100 Hz.
        for (const std::uint8_t choice : {std::uint8_t{0x00}, std::uint8_t{0x12}}) {
            Bytes seed{choice};
            seed.insert(seed.end(), bytes.begin(), bytes.end());
            writeSeed(dir, n, seed);
        }
    }
    for (int i = 0; i < argc; ++i) {
        Bytes seed{0x01};
        const Bytes file = readBytes(argv[i]);
        seed.insert(seed.end(), file.begin(), file.end());
        writeSeed(dir, n, seed);
    }
}

void curveSeeds(const std::filesystem::path& dir)
{
    int n = 0;
    purmok::EditCurve curve;
    for (const int count : {2, 8, 255}) {
        curve.PointCount = static_cast<std::uint8_t>(count);
        for (int i = 0; i < count; ++i) {
            curve.Points[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37) % 100);
        }
        writeSeed(dir, n, purmok::formatCurveText(curve));
    }
    writeSeed(dir, n,
              "\xEF\xBB\xBF# a comment\r\npurmok-curve 1\r\n\t3 # count\r\n0 50 99\r\n\n#\n");
    writeSeed(dir, n, "purmok-curve 2\n2\n0 1\n");
    writeSeed(dir, n, "purmok-curve 1\n3\n0 1\n");
    writeSeed(dir, n, "purmok-curve 1\n2\n0 100\n");
}

void periodSeeds(const std::filesystem::path& dir)
{
    int n = 0;
    for (const char* text : {"0.25", "0.25s", " 120 ms ", "8Hz", "4f@60", "4f@60fps", "1/8@120bpm",
                             "1/8.@120bpm", "1/8t@120", "1e-3", "2.5E+0S", "10", "1e-18", "1e18",
                             "123456789012345678", "0", "-1", "1/3@7bpm", "0.000015"}) {
        writeSeed(dir, n, std::string(text));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::cerr << "usage: purmok_fuzz_seeds import|curve|period OUTDIR [FILE...]\n";
        return 1;
    }
    const std::string kind = argv[1];
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    if (kind == "import") {
        importSeeds(dir, argc - 3, argv + 3);
    } else if (kind == "curve") {
        curveSeeds(dir);
    } else if (kind == "period") {
        periodSeeds(dir);
    } else {
        std::cerr << "purmok_fuzz_seeds: no seeds of kind " << kind << '\n';
        return 1;
    }
    return 0;
}
