// purmok-cli overview: the overview picture of a sound and its status texts.
#include "cli/Commands.h"
#include "cli/OutputFile.h"
#include "cli/PngWriter.h"
#include "display/Overview.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <stdexcept>

namespace purmok::cli {

namespace {

enum class ImageKind { Png, Pgm };

ImageKind imageKind(const std::string& path)
{
    std::string suffix = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (suffix == ".png") {
        return ImageKind::Png;
    }
    if (suffix == ".pgm") {
        return ImageKind::Pgm;
    }
    throw UsageError("the picture's name must end in .png or .pgm, not '" + path + "'");
}

/// The image as indices of the bitmap's colour table: the turn colours 16..47 first (some
/// default entries repeat them), then the first entry of each other colour; the teal line is
/// default entry 6.
IndexedImage toIndices(const Canvas& image, const TBitmapSection& section)
{
    const std::array<std::uint32_t, 256>& colors = section.sectionColors();
    std::map<std::uint32_t, std::uint8_t> indexOf;
    for (int i = kFirstTurnIndex; i <= kLastTurnIndex; ++i) {
        indexOf.emplace(colors[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i));
    }
    for (int i = 0; i < 256; ++i) {
        indexOf.emplace(colors[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i));
    }
    IndexedImage out;
    out.width = image.width();
    out.height = image.height();
    out.pixels.reserve(image.pixels().size());
    for (const std::uint32_t p : image.pixels()) {
        const auto found = indexOf.find(p);
        if (found == indexOf.end()) {
            throw std::logic_error("a colour of the overview is missing from its colour table");
        }
        out.pixels.push_back(found->second);
    }
    for (const std::uint32_t c : colors) {
        out.palette.push_back(Rgb{static_cast<std::uint8_t>(c >> 16),
                                  static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    }
    return out;
}

int runOverview(std::vector<std::string> argList)
{
    Args args(std::move(argList));
    const std::optional<std::string> markerText = args.take("markers");
    const auto paths = args.positionals(2, "IN.wav OUT.png|OUT.pgm");
    const ImageKind kind = imageKind(paths[1]);
    MarkerPositions markers;
    if (markerText) {
        markers = parseMarkers(*markerText);
    }

    CliDocument cli;
    if (!cli.load(paths[0])) {
        return kExitRefused;
    }
    Document& doc = cli.doc;

    // Before its first redraw the image is black; the redraw covers all but its last column and
    // last row, where only the teal line's last pixel is drawn.
    TBitmapSection section;
    setUpOverviewSection(section, kOverviewWidth, kOverviewHeight);
    Canvas image(kOverviewWidth, kOverviewHeight, kClBlack);
    HakeiHyouji(doc.CurrentWave, section, image);

    const IndexedImage indexed = toIndices(image, section);
    OutputFile out(paths[1]);
    if (kind == ImageKind::Png) {
        const std::vector<std::uint8_t> png = encodePng(indexed);
        out.writeBytes(std::string(png.begin(), png.end()));
    } else {
        out.writeBytes(encodePlainPgm(indexed));
    }
    out.commit();

    const OverviewTexts texts = overviewTexts(doc.CurrentWave);
    std::cout << "Label5=" << texts.Label5 << '\n'
              << "Label7=" << texts.Label7 << '\n'
              << "Label12=" << texts.Label12 << '\n'
              << "Label6=" << texts.Label6 << '\n';
    if (markerText) {
        const Selection sel = markers.selection(doc.CurrentWave.SampleCount);
        std::cout << "SelStart=" << sel.SelStart << '\n' << "SelEnd=" << sel.SelEnd << '\n';
    }
    return kExitOk;
}

} // namespace

const Command kOverviewCommand{
    "overview",
    "  purmok-cli overview IN.wav OUT.png|OUT.pgm [--markers S:E]\n"
    "      The overview of IN.wav as the window shows it, 417 x 105 pixels: the bitmap drawn\n"
    "      one pixel up and left over the teal line, on an image that starts black, so the\n"
    "      last column and row stay black but for the teal line's last pixel (a sound of no\n"
    "      duration leaves the image all black). OUT.png is an 8-bit indexed PNG; OUT.pgm a\n"
    "      plain PGM of the same indices into the bitmap's colour table: 0 black, 2 dark\n"
    "      green (centre dots), 6 teal (the line), 16..47 the turn colours. Prints Label5,\n"
    "      Label7, Label12 and Label6 (rate, bits, seconds, bytes) as NAME=text lines; with\n"
    "      --markers, S the start marker's column and E the end position (0..416 each, as\n"
    "      the window counts them), also SelStart and SelEnd.",
    runOverview};

} // namespace purmok::cli
