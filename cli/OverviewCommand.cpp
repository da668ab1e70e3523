// purmok-cli overview: the overview picture of a sound and its status texts.
#include "cli/Batch.h"
#include "cli/Commands.h"
#include "cli/PngWriter.h"
#include "display/Overview.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace purmok::cli {

namespace {

// The two encodings of one indexed picture; the choice changes the ending and the encoder, not the
// drawing.
enum class ImageKind { Png, Pgm };

ImageKind imageKind(const std::string& path)
{
    // The size test keeps the subtraction from wrapping below zero. A shorter name gets an empty
    // suffix and matches neither ending.
    std::string suffix = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    // "A.PNG" is taken like "a.png". The parameter is unsigned char because tolower() is undefined
    // for negative values other than EOF.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (suffix == ".png") {
        return ImageKind::Png;
    }
    if (suffix == ".pgm") {
        return ImageKind::Pgm;
    }
    // There is no default kind: a name without one of the two endings, such as "-", is refused
    // here too.
    throw UsageError("the picture's name must end in .png or .pgm, not '" + path + "'");
}

/// The image as indices of the bitmap's colour table: the turn colours 16..47 first (some
/// default entries repeat them), then the first entry of each other colour; the teal line is
/// default entry 6.
IndexedImage toIndices(const Canvas& image, const TBitmapSection& section)
{
    const std::array<std::uint32_t, 256>& colors = section.sectionColors();
    std::map<std::uint32_t, std::uint8_t> indexOf;
    // emplace() keeps the entry that is already there, so the order of the two loops decides the
    // index. If entries 2 and 20 hold the same colour, its pixels become 20, because the turn
    // colours go in first.
    for (int i = kFirstTurnIndex; i <= kLastTurnIndex; ++i) {
        indexOf.emplace(colors[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i));
    }
    // This pass goes over the turn colours again without effect and adds only colours not yet
    // known, each at its lowest index.
    for (int i = 0; i < 256; ++i) {
        indexOf.emplace(colors[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i));
    }
    IndexedImage out;
    out.width = image.width();
    out.height = image.height();
    out.pixels.reserve(image.pixels().size());
    for (const std::uint32_t p : image.pixels()) {
        // The match is on the whole 32-bit value, so a canvas pixel must equal a table entry in
        // its top byte as well.
        const auto found = indexOf.find(p);
        if (found == indexOf.end()) {
            // A program error and not bad input: whatever is drawn on the canvas must use colours
            // of the section's table.
            throw std::logic_error("a colour of the overview is missing from its colour table");
        }
        out.pixels.push_back(found->second);
    }
    // The palette keeps the full table in its order, repeated colours included, so the indices
    // chosen above stay valid. The bytes are split as red, green, blue from bit 16 down: 0x008080
    // gives 0, 128, 128.
    for (const std::uint32_t c : colors) {
        out.palette.push_back(Rgb{static_cast<std::uint8_t>(c >> 16),
                                  static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    }
    return out;
}

/// The output name of an input's picture: its name with .wav (any case) replaced, or the
/// ending added.
std::string pictureName(const std::string& fileName, ImageKind kind)
{
    std::string stem = fileName;
    // More than four characters are asked for, so the stem is never emptied: "Kick.WAV" becomes
    // "Kick.png", but ".wav" becomes ".wav.png". Another ending stays, as in "kick.aif.png".
    if (stem.size() > 4) {
        std::string suffix = stem.substr(stem.size() - 4);
        std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (suffix == ".wav") {
            stem.resize(stem.size() - 4);
        }
    }
    return stem + (kind == ImageKind::Png ? ".png" : ".pgm");
}

/// Draws the overview of the current sound and writes it to `outPath`. Throws IoError.
void writeOverview(const Document& doc, const std::string& outPath, ImageKind kind)
{
    // Before its first redraw the image is black; the redraw covers all but its last column and
    // last row, where only the teal line's last pixel is drawn.
    TBitmapSection section;
    // The section is set up before the drawing, and toIndices() reads its colour table afterwards,
    // so the order of these steps matters.
    setUpOverviewSection(section, kOverviewWidth, kOverviewHeight);
    Canvas image(kOverviewWidth, kOverviewHeight, kClBlack);
    HakeiHyouji(doc.CurrentWave(), section, image);

    const IndexedImage indexed = toIndices(image, section);
    // The output is opened only once the picture is drawn and indexed, so an error up to there
    // touches no file.
    AtomicFile out = outputFile(outPath);
    if (kind == ImageKind::Png) {
        out.writeBytes(encodePng(indexed));
    } else {
        const std::string pgm = encodePlainPgm(indexed);
        // The text is handed over as raw bytes by pointer and size; `pgm` is a named variable so
        // that they stay alive during the call.
        out.writeBytes({reinterpret_cast<const std::uint8_t*>(pgm.data()), pgm.size()});
    }
    out.commit();
}

/// The status texts as NAME=text lines, and the selection of `markers` when given.
std::string overviewLines(const Document& doc, const MarkerPositions* markers)
{
    const OverviewTexts texts = overviewTexts(doc.CurrentWave());
    std::ostringstream lines;
    lines << "Label5=" << texts.Label5 << '\n'
          << "Label7=" << texts.Label7 << '\n'
          << "Label12=" << texts.Label12 << '\n'
          << "Label6=" << texts.Label6 << '\n';
    // Marker positions become samples only against a sound's length, so the same markers can give
    // other numbers for each input.
    if (markers != nullptr) {
        const Selection sel = markers->selection(doc.CurrentWave().SampleCount);
        lines << "SelStart=" << sel.SelStart << '\n' << "SelEnd=" << sel.SelEnd << '\n';
    }
    return lines.str();
}

CommandRun defineOverview(CLI::App& app)
{
    struct Options
    {
        std::optional<std::string> markers;
        bool pgm = false;
        BatchOptions batch;
        std::vector<std::string> files;
    };
    // Held by shared pointer, since the parser fills the options after this function returns and
    // the lambda reads them at the run.
    const auto o = std::make_shared<Options>();
    app.add_option("--markers", o->markers,
                   "Also print SelStart and SelEnd of the markers: S the start marker's column, "
                   "E the end position, " +
                       markerColumns() + " each")
        ->type_name("S:E");
    app.add_flag("--pgm", o->pgm, "With --out-dir: write plain PGM pictures instead of PNG");
    addBatchOptions(app, o->batch, o->files,
                    "IN.wav OUT.png|OUT.pgm, or the inputs with --out-dir");

    return [o](Language language) {
        // Refused instead of ignored, so --pgm cannot contradict the ending of a single OUT.
        if (o->pgm && !o->batch.outDir) {
            throw UsageError(
                "--pgm chooses the pictures of --out-dir; without it OUT's ending does");
        }
        // Needed before the jobs are planned, because the output names made for --out-dir carry
        // its ending.
        const ImageKind batchKind = o->pgm ? ImageKind::Pgm : ImageKind::Png;
        const std::vector<Job> jobs = planJobs(
            o->files, o->batch,
            [&](const std::string& name) { return pictureName(name, batchKind); },
            "IN.wav OUT.png|OUT.pgm");
        // With --out-dir one kind holds for all pictures; otherwise the ending of the first job's
        // OUT decides, and a wrong one throws before a sound is loaded.
        const ImageKind kind = o->batch.outDir ? batchKind : imageKind(jobs[0].out);
        MarkerPositions markers;
        // Parsed once for the whole run, so a malformed value is refused before the first picture
        // is written.
        if (o->markers) {
            markers = parseMarkers(*o->markers);
        }
        return runJobs("overview", jobs, o->batch, language,
                       [&](const Job& job, CliDocument& cli, std::string& printed) {
                           if (!cli.load(job.in)) {
                               return kExitRefused;
                           }
                           writeOverview(cli.doc, job.out, kind);
                           // The texts are set after the picture is written, so a write that
                           // throws leaves none for that job. A null pointer leaves out the
                           // selection lines.
                           printed = overviewLines(cli.doc, o->markers ? &markers : nullptr);
                           return kExitOk;
                       });
    };
}

} // namespace

// The help text takes the picture's size from the constants that writeOverview() draws with, so
// the two stay in step.
const Command kOverviewCommand{
    "overview", "Draw the overview picture of a sound and print its status texts",
    "The overview of IN.wav as the window shows it, " + std::to_string(kOverviewWidth) + " x " +
        std::to_string(kOverviewHeight) +
        " pixels: the bitmap drawn one pixel\n"
        "up and left over the teal line, on an image that starts black, so the last column and "
        "row\n"
        "stay black but for the teal line's last pixel (a sound of no duration leaves the image "
        "all\n"
        "black). OUT.png is an 8-bit indexed PNG; OUT.pgm a plain PGM of the same indices into "
        "the\n"
        "bitmap's colour table: 0 black, 2 dark green (centre dots), 6 teal (the line), 16..47 "
        "the\n"
        "turn colours. Prints Label5, Label7, Label12 and Label6 (rate, bits, seconds, bytes) as\n"
        "NAME=text lines; with --markers also SelStart and SelEnd. With --out-dir the pictures "
        "are\n"
        "PNG, or plain PGM with --pgm, and each printed line starts with IN.wav's path.",
    defineOverview};

} // namespace purmok::cli
