// libFuzzer target over the whole pipeline: opens the input's WAV file as the current sound the
// way purmok-cli does, runs one operation chosen by the settings block before it (a length
// change, one of the six edits, a format change, "PLAY" or only the overview), writes the
// candidate to the scratch file through the document and reads it back, applies it, and paints
// the overview and the edit window with markers (always for the overview operation, after the
// others when the input asks). No input may crash, overrun or leave a sound whose fields
// disagree with its bytes. An input may ask for its file to be as long as its data chunk claims
// (a sparse file), so that the largest sounds and the document's size limit are reached.
#include "base/Errors.h"
#include "base/Numeric.h"
#include "display/EditWindow.h"
#include "display/Overview.h"
#include "document/Document.h"
#include "fuzz/PipelineInput.h"
#include "processing/Builders.h"
#include "storage/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace purmok;
using namespace purmok::fuzz;

/// A broken invariant: prints what broke and stops with a trap, which libFuzzer reports with the
/// stack and saves the input.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "pipeline check failed: %s\n", what);
    __builtin_trap();
}

void check(bool ok, const char* what)
{
    if (!ok) {
        fail(what);
    }
}

class QuietPlayer : public AudioPlayer
{
public:
    void stop() override {}
    void playFile(const std::string&) override {}
};

/// Counts the messages instead of showing them; answers no.
class QuietMessages : public Messages
{
public:
    int shown = 0;
    void beep() override {}
    void showError(const std::string&) override { ++shown; }

protected:
    void messageBox(const std::string&) override { ++shown; }
    ConfirmAnswer confirmBox(const std::string&) override
    {
        ++shown;
        return ConfirmAnswer::No;
    }
    bool warningBox(const std::string&) override
    {
        ++shown;
        return false;
    }
};

/// The files of one fuzzing process, in a directory of its own made at start-up.
struct Files
{
    std::string dir;     ///< with a trailing separator
    std::string input;   ///< the WAV file of the input
    std::string mix;     ///< a built mixing source
    std::string missing; ///< a mixing source that does not exist
    std::string scratch; ///< the scratch file the candidate is written to
};

/// Set once by LLVMFuzzerInitialize, read by every run.
Files g_files;

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(static_cast<bool>(out), "the harness could not write its temporary file");
}

/// Makes the file at `path` as long as the first "data" chunk in `wav` claims, when that is
/// longer than the file: the rest is a hole of a sparse file, zeros that take no room. A header
/// alone then stands for a sound of any size up to what the reader keeps (and the document's
/// limit refuses), at no cost to the disk or to the fuzzer's input length.
void extendToClaimedData(const std::string& path, std::span<const std::uint8_t> wav)
{
    static constexpr std::uint8_t kData[] = {'d', 'a', 't', 'a'};
    const std::span<const std::uint8_t> chunks = wav.subspan(std::min<std::size_t>(12, wav.size()));
    const auto found =
        std::search(chunks.begin(), chunks.end(), std::begin(kData), std::end(kData));
    const std::size_t at =
        wav.size() - chunks.size() + static_cast<std::size_t>(found - chunks.begin());
    if (found == chunks.end() || at + 8 > wav.size()) {
        return;
    }
    const std::uint32_t claimed = static_cast<std::uint32_t>(wav[at + 4]) |
                                  static_cast<std::uint32_t>(wav[at + 5]) << 8 |
                                  static_cast<std::uint32_t>(wav[at + 6]) << 16 |
                                  static_cast<std::uint32_t>(wav[at + 7]) << 24;
    const std::uint64_t end = at + 8 + std::uint64_t{claimed};
    if (end > wav.size()) {
        std::filesystem::resize_file(path, end);
    }
}

/// A slot's fields agree with each other and with its buffer.
void checkSlot(const WaveSlot& w, const char* what)
{
    check(w.ByteCount >= 0 && w.SampleCount >= 0, what);
    check(w.ByteCount <= (w.Data ? static_cast<std::int64_t>(w.Data->size()) : 0), what);
    check(std::int64_t{w.SampleCount} * w.Format.nBlockAlign <= w.ByteCount, what);
    if (w.Format.nSamplesPerSec != 0) {
        check(w.Seconds == f32(Extended(w.SampleCount) / Extended(w.Format.nSamplesPerSec)), what);
    }
}

/// Bytes from..to − 1 of two slots' sounds are the same (both hold them). The loops of this
/// file compare whole ranges at once: a byte loop here is traced compare by compare and would
/// cost more than the operation under test.
bool sameBytes(const WaveSlot& x, const WaveSlot& y, std::int64_t from, std::int64_t to)
{
    return to <= from || std::memcmp(x.Data->data() + from, y.Data->data() + from,
                                     static_cast<std::size_t>(to - from)) == 0;
}

/// The same sound: format, length fields and the ByteCount bytes.
bool sameSound(const WaveSlot& x, const WaveSlot& y)
{
    if (!(x.Format == y.Format) || x.SampleCount != y.SampleCount || x.ByteCount != y.ByteCount ||
        x.Seconds != y.Seconds) {
        return false;
    }
    return sameBytes(x, y, 0, x.ByteCount);
}

/// The scratch file read back: the slot's format and bytes, cut at ten seconds of the format's
/// declared byte rate as the reader cuts every file (32-bit arithmetic, wrapping).
void checkScratch(const WaveSlot& written)
{
    const WavReadOutcome back = readWavFile(g_files.scratch, written.Format);
    check(back.ok(), "the scratch file is refused by the reader");
    check(back.sound.Format == written.Format, "the scratch file reads back another format");
    const std::uint32_t cap = 10u * written.Format.nAvgBytesPerSec;
    const std::int64_t kept = std::min<std::int64_t>(written.ByteCount, cap);
    check(back.sound.ByteCount == kept, "the scratch file reads back another length");
    check(sameBytes(back.sound, written, 0, kept), "the scratch file reads back other bytes");
}

/// The selection the settings choose for a sound of N samples.
void chooseSelection(Document& doc, const PipelineSettings& s)
{
    const std::int32_t n = doc.CurrentWave().SampleCount;
    switch (static_cast<SelectionKind>(s.selectionKind % kSelectionKindCount)) {
    case SelectionKind::Whole:
        doc.resetStartMarker();
        doc.resetEndMarker();
        break;
    case SelectionKind::Markers:
        doc.setMarkers(MarkerPositions::atPositions(s.a % kOverviewWidth, s.b % kOverviewWidth));
        break;
    case SelectionKind::Within:
        doc.selectSamples(n < 1 ? 1 : 1 + s.a % n, n < 1 ? n : 1 + s.b % n);
        break;
    case SelectionKind::Raw:
        // The document limits samples from outside to the sound.
        doc.selectSamples(static_cast<std::int16_t>(s.a), static_cast<std::int16_t>(s.b));
        break;
    }
}

float choosePeriod(const PipelineSettings& s)
{
    if (s.periodKind == 0) {
        float raw = 0;
        std::memcpy(&raw, &s.period, sizeof raw);
        return std::isfinite(raw) && raw > 0 ? raw : 0.001f;
    }
    Extended scale = 1;
    for (int i = 0; i < s.periodKind % 4; ++i) {
        scale *= 10;
    }
    return f32(Extended(s.period % 10000 + 1) / 100000 * scale);
}

/// Writes the mixing source the settings describe, or names none or a missing file.
std::string chooseMixFile(const PipelineSettings& s)
{
    switch (s.mixKind & 3) {
    case 0:
        return "";
    case 1:
        return g_files.missing;
    default:
        break;
    }
    const std::uint32_t rate =
        kMixRates[static_cast<std::size_t>((s.mixKind >> 2) & 7) % kMixRates.size()];
    const std::uint16_t blockAlign = (s.mixKind & 0x20) != 0 ? 2 : 1;
    std::vector<std::uint8_t> data(s.mixBytes % 4096);
    std::uint32_t seed = s.mixSeed;
    for (std::uint8_t& byte : data) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    writeWavFile(g_files.mix, pcmFormat(rate, blockAlign), data.data(),
                 static_cast<std::int32_t>(data.size()));
    return g_files.mix;
}

/// Properties of an edit's candidate. The builders take a selection from outside as it comes
/// and limit each end to 1..N. Without a whole sample every edit but delete gives the sound back
/// unchanged, and delete gives one sample of silence. Otherwise the four selection edits change
/// only the selected samples (none when the markers cross), and delete keeps the samples before
/// SelStart and after SelEnd, or one sample of silence when none remain.
void checkEdit(const Document& doc, EditKind mode, bool hasMixSource)
{
    const WaveSlot& in = doc.CurrentWave();
    const WaveSlot& out = doc.WorkWave();
    const std::int32_t n = in.SampleCount;
    const std::int64_t b = in.Format.nBlockAlign;
    check(out.Format == in.Format, "an edit changed the format");
    if (n < 1) {
        if (mode == EditKind::emDelete) {
            check(out.SampleCount == 1 && out.ByteCount == b &&
                      std::all_of(
                          out.Data->begin(), out.Data->begin() + b,
                          [&](std::uint8_t v) { return v == silenceByte(in.Format.nBlockAlign); }),
                  "delete without a whole sample gave other than one sample of silence");
        } else {
            check(sameSound(out, in), "an edit without a whole sample changed the sound");
        }
        return;
    }
    const std::int64_t first = (std::clamp(doc.SelStart(), 1, n) - 1) * b; // first selected byte
    const std::int64_t end = std::clamp(doc.SelEnd(), 1, n) * b;
    switch (mode) {
    case EditKind::emWaveform:
    case EditKind::emVolume:
    case EditKind::emNoise:
    case EditKind::emMixing: {
        check(out.ByteCount == in.ByteCount && out.SampleCount == n,
              "a selection edit changed the length");
        if ((mode == EditKind::emMixing && !hasMixSource) || first >= end) {
            check(sameBytes(out, in, 0, in.ByteCount), "an edit without a selection changed it");
        } else {
            check(sameBytes(out, in, 0, first) && sameBytes(out, in, end, in.ByteCount),
                  "an edit changed an unselected byte");
        }
        break;
    }
    case EditKind::emDelete: {
        std::vector<std::uint8_t> expected(in.Data->begin(), in.Data->begin() + first);
        expected.insert(expected.end(), in.Data->begin() + end, in.Data->begin() + n * b);
        if (expected.empty()) {
            expected.assign(static_cast<std::size_t>(b), silenceByte(in.Format.nBlockAlign));
        }
        check(out.ByteCount == static_cast<std::int64_t>(expected.size()),
              "delete gave another length");
        check(std::memcmp(expected.data(), out.Data->data(), expected.size()) == 0,
              "delete gave other bytes");
        break;
    }
    case EditKind::emPitch:
        break;
    }
}

/// Test and then apply of one group, as the window runs them: the candidate is checked, read
/// back from the scratch file, and becomes the current sound.
void testAndApply(Document& doc, PreviewKind own, auto&& checkCandidate)
{
    doc.Test(own);
    check(doc.PreviewState() == own, "a test left another candidate state");
    checkSlot(doc.WorkWave(), "the candidate's fields disagree");
    checkCandidate();
    checkScratch(doc.WorkWave());
    const WaveSlot candidate = doc.WorkWave();
    doc.Apply(own);
    check(doc.PreviewState() == PreviewKind::psNone && !doc.Saved(), "apply left a candidate");
    check(sameSound(doc.CurrentWave(), candidate), "apply committed another sound");
}

/// The overview of the current sound and the edit window over it with the markers at A and B:
/// every pixel of the overview is a colour of the bitmap's table, and the edit window's
/// selection is the markers' own, within the sound when it has samples.
void paintViews(const Document& doc, const PipelineSettings& s)
{
    TBitmapSection section;
    setUpOverviewSection(section, kOverviewWidth, kOverviewHeight);
    Canvas image(kOverviewWidth, kOverviewHeight, kClBlack);
    HakeiHyouji(doc.CurrentWave(), section, image);
    const auto& colors = section.sectionColors();
    std::uint32_t known = colors[0]; // neighbouring pixels mostly repeat a colour
    for (const std::uint32_t p : image.pixels()) {
        if (p != known) {
            check(std::find(colors.begin(), colors.end(), p) != colors.end(),
                  "the overview has a colour outside its table");
            known = p;
        }
    }
    const OverviewTexts texts = overviewTexts(doc.CurrentWave());
    check(!texts.Label12.empty() && !texts.Label6.empty(), "an overview text is empty");

    const auto markers = MarkerPositions::atPositions(s.a % kOverviewWidth, s.b % kOverviewWidth);
    const std::int32_t n = doc.CurrentWave().SampleCount;
    const Selection sel = markers.selection(n);
    if (n >= 1) {
        check(sel.SelStart >= 1 && sel.SelStart <= n && sel.SelEnd >= 1 && sel.SelEnd <= n,
              "the markers select outside the sound");
    }
    Canvas edit(kEditWidth, kEditHeight);
    HensyuuHyouji(edit, doc.Curve(), doc.Period(), true,
                  OverlaySource{image, markers, sel, doc.CurrentWave().Format.nSamplesPerSec});
}

void runOperation(Document& doc, QuietMessages& messages, const PipelineSettings& s)
{
    const WaveSlot& cur = doc.CurrentWave();
    const Operation op = s.op();
    switch (op) {
    case Operation::Length: {
        const int position = 1 + s.lengthOrFormat % kMaxLengthPosition;
        doc.setLengthPosition(position);
        testAndApply(doc, PreviewKind::psLength, [&] {
            // The head of the old sound, then silence.
            const WaveSlot& w = doc.WorkWave();
            check(w.Format == cur.Format, "the length change changed the format");
            const std::int64_t kept = std::min(w.ByteCount, cur.ByteCount);
            check(sameBytes(w, cur, 0, kept), "the length change lost the old sound");
            const std::vector<std::uint8_t> silence(static_cast<std::size_t>(w.ByteCount - kept),
                                                    silenceByte(w.Format.nBlockAlign));
            check(silence.empty() ||
                      std::memcmp(w.Data->data() + kept, silence.data(), silence.size()) == 0,
                  "the length change padded with other than silence");
        });
        break;
    }
    case Operation::Waveform:
    case Operation::Volume:
    case Operation::Pitch:
    case Operation::Noise:
    case Operation::Delete:
    case Operation::Mixing: {
        const auto mode =
            static_cast<EditKind>(static_cast<int>(op) - static_cast<int>(Operation::Waveform));
        chooseSelection(doc, s);
        EditCurve curve;
        curve.PointCount = static_cast<std::uint8_t>(2 + s.pointCount % 254);
        for (int i = 0; i < curve.PointCount; ++i) {
            curve.Points[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(s.levels[static_cast<std::size_t>(i % 8)] % 100);
        }
        doc.setCurve(curve);
        doc.setPeriod(choosePeriod(s));
        doc.setEditMode(mode);
        doc.setMixFileName(mode == EditKind::emMixing ? chooseMixFile(s) : "");
        doc.setVolume(s.amplitude % 101);
        const int shownBefore = messages.shown;
        testAndApply(doc, PreviewKind::psEdit, [&] {
            const bool refused = messages.shown > shownBefore;
            check(refused == (doc.MixFileName() == g_files.missing),
                  "a mixing file's refusal is not reported exactly once");
            checkEdit(doc, mode, !doc.MixFileName().empty() && !refused);
        });
        break;
    }
    case Operation::Format: {
        static constexpr std::uint32_t kRates[] = {11025, 22050, 44100};
        const FormatChoice choice{kRates[(s.lengthOrFormat & 3) % 3], (s.lengthOrFormat & 4) != 0};
        const std::uint16_t blockAlign = choice.sixteenBit ? 2 : 1;
        doc.setFormatChoice(choice);
        testAndApply(doc, PreviewKind::psFormat, [&] {
            check(doc.WorkWave().Format == pcmFormat(choice.rate, blockAlign),
                  "the format change built another format");
        });
        break;
    }
    case Operation::Play:
        doc.Play();
        check(doc.PreviewState() == PreviewKind::psCurrent, "PLAY left another candidate state");
        checkScratch(doc.CurrentWave());
        break;
    case Operation::Overview:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every run writes and reads three files: in memory when the system offers it.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "purmok-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        fail("the harness could not make its temporary directory");
    }
    g_files.dir = pattern + "/";
    g_files.input = g_files.dir + "in.wav";
    g_files.mix = g_files.dir + "mix.wav";
    g_files.missing = g_files.dir + "missing.wav";
    g_files.scratch = g_files.dir + "tmp.wav";
    std::atexit([] { std::filesystem::remove_all(g_files.dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < PipelineSettings::kBytes) {
        return 0;
    }
    const PipelineSettings settings = PipelineSettings::decode({data, size});
    const std::span<const std::uint8_t> wav(data + PipelineSettings::kBytes,
                                            size - PipelineSettings::kBytes);
    writeBytes(g_files.input, wav.data(), wav.size());
    if (settings.sparseData()) {
        extendToClaimedData(g_files.input, wav);
    }

    QuietPlayer player;
    QuietMessages messages;
    const ProcessingBuilders builders;
    Document doc(player, messages, g_files.dir, builders);
    // Opening a file as purmok-cli does: the sound becomes current with its format, the markers
    // at the ends select all of it, and the scratch file is ours. A sound larger than the
    // document holds is refused before anything changes.
    const WAVEFORMATEX formatBefore = doc.WorkWave().Format;
    try {
        if (!doc.hFileOpen(g_files.input)) {
            return 0;
        }
    } catch (const SizeError&) {
        check(!doc.WorkWave().Data && doc.PreviewState() == PreviewKind::psNone &&
                  doc.WorkWave().Format == formatBefore,
              "a refused sound changed the work slot");
        return 0;
    }
    check(doc.WorkWave().ByteCount <= kMaxSoundBytes, "the reader kept more than a sound holds");
    if (doc.ReadCut()) {
        // Cut at ten seconds of the declared byte rate, from a longer chunk.
        check(static_cast<std::uint32_t>(doc.WorkWave().ByteCount) ==
                      kMaxSecondsKept * doc.WorkWave().Format.nAvgBytesPerSec &&
                  doc.ReadCut()->fileBytes > static_cast<std::uint64_t>(doc.WorkWave().ByteCount),
              "a cut sound is not the head of a longer chunk");
    }
    doc.adoptOpenedFile(g_files.input);
    checkSlot(doc.CurrentWave(), "the opened sound's fields disagree");

    try {
        runOperation(doc, messages, settings);
    } catch (const SizeError&) {
        // A sound too large to hold is refused before anything changes.
    }
    checkSlot(doc.CurrentWave(), "the current sound's fields disagree");
    if (settings.paintAfterwards()) {
        paintViews(doc, settings);
    }
    return 0;
}
