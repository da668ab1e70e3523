// purmok-cli edit: the candidate the edit group builds, one curve-driven edit of IN.wav.
#include "cli/Batch.h"
#include "cli/Commands.h"

#include "curve/EditCurve.h"
#include "processing/CreateWave.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace purmok::cli {

namespace {

/// The modes in the order of the radio buttons H1..H6.
struct ModeName
{
    const char* name;
    EditKind mode;
};
constexpr ModeName kModes[] = {
    {"waveform", EditKind::emWaveform}, {"volume", EditKind::emVolume},
    {"pitch", EditKind::emPitch},       {"noise", EditKind::emNoise},
    {"delete", EditKind::emDelete},     {"mixing", EditKind::emMixing},
};

EditKind parseMode(const std::string& text)
{
    for (const ModeName& m : kModes) {
        if (text == m.name) {
            return m.mode;
        }
    }
    throw UsageError("--mode must be waveform, volume, pitch, noise, delete or mixing, not '" +
                     text + "'");
}

/// "L0,L1,...": 2..255 levels of 0..99.
EditCurve parsePoints(const std::string& text)
{
    EditCurve curve;
    int count = 0;
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        if (count == kMaxPointCount) {
            throw UsageError("--points takes at most 255 levels");
        }
        curve.Points[static_cast<std::size_t>(count++)] =
            static_cast<std::uint8_t>(parseInt(item, "each level of --points", 0, kMaxLevel));
    }
    if (count < kMinPointCount || text.back() == ',') {
        throw UsageError("--points takes 2 to 255 levels separated by commas, not '" + text + "'");
    }
    curve.PointCount = static_cast<std::uint8_t>(count);
    return curve;
}

/// Seconds as a decimal, rounded to a float as the period control holds it; above 0.
float parsePeriod(const std::string& text)
{
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0) {
        throw UsageError("--period must be a number of seconds above 0, not '" + text + "'");
    }
    return value;
}

/// Sets SelStart and SelEnd from `--select START:END` (1-based, crossed allowed) or from the
/// marker positions of `--markers S:E` as the window computes them, or leaves the whole sound
/// selected.
void applySelection(Document& doc, const std::optional<std::string>& select,
                    const std::optional<std::string>& markers)
{
    if (select && markers) {
        throw UsageError("--select and --markers both choose the selection; give one");
    }
    if (markers) {
        const Selection sel = parseMarkers(*markers).selection(doc.CurrentWave.SampleCount);
        doc.SelStart = sel.SelStart;
        doc.SelEnd = sel.SelEnd;
        return;
    }
    if (!select) {
        return;
    }
    const std::int32_t count = doc.CurrentWave.SampleCount;
    if (count < 1) {
        throw UsageError("--select needs a sound with samples; IN.wav has none");
    }
    const std::size_t colon = select->find(':');
    if (colon == std::string::npos) {
        throw UsageError("--select must be START:END, not '" + *select + "'");
    }
    const std::string what = "--select START and END";
    doc.SelStart = parseInt(select->substr(0, colon), what, 1, count);
    doc.SelEnd = parseInt(select->substr(colon + 1), what, 1, count);
}

int runEdit(std::vector<std::string> argList)
{
    Args args(std::move(argList));
    const EditKind mode =
        parseMode(args.require("mode", "waveform|volume|pitch|noise|delete|mixing"));
    const EditCurve curve = parsePoints(args.require("points", "L0,L1,..."));
    const float period = parsePeriod(args.require("period", "SECONDS"));
    const std::optional<std::string> select = args.take("select");
    const std::optional<std::string> markers = args.take("markers");
    const int amplitude = parseInt(args.take("amplitude").value_or("100"), "--amplitude", 0, 100);
    const std::optional<std::string> mix = args.take("mix");
    if (mix && mode != EditKind::emMixing) {
        throw UsageError("--mix is only for --mode mixing");
    }
    const BatchOptions batch = takeBatchOptions(args);
    const std::vector<Job> jobs = planJobs(args.positionals(), batch, keepName, "IN.wav OUT.wav");

    return runJobs("edit", jobs, batch, [&](const Job& job, CliDocument& cli, std::string&) {
        if (!cli.load(job.in)) {
            return kExitRefused;
        }
        Document& doc = cli.doc;
        applySelection(doc, select, markers);
        doc.Curve = curve;
        doc.Period = period;
        doc.EditMode = mode;
        doc.MixFileName = mix.value_or("");
        cli.buildInto(job.out, [&] { CreateWave(doc, amplitude); });
        // A refused mixing file leaves OUT the unchanged sound, as the preview is then.
        return cli.messages.shown ? kExitRefused : kExitOk;
    });
}

} // namespace

const Command kEditCommand{
    "edit",
    "  purmok-cli edit --mode waveform|volume|pitch|noise|delete|mixing --points L0,L1,...\n"
    "                  --period SECONDS [--select START:END | --markers S:E] [--amplitude A]\n"
    "                  [--mix FILE.wav] IN.wav OUT.wav | --out-dir DIR [BATCH] IN.wav...\n"
    "      The edit of the edit group on IN.wav: the curve of 2 to 255 levels (0..99, 50 the\n"
    "      middle) repeats every SECONDS over the selected samples START..END (1-based; END\n"
    "      before START for crossed markers; the whole sound without --select). --markers\n"
    "      gives the selection as the window does from its markers: S the start marker's\n"
    "      column, E the end position, 0..416 each as `overview` counts them. A is the\n"
    "      volume bar of the waveform edit, 0..100 (100 without --amplitude). Mixing adds\n"
    "      FILE.wav; without it, or when FILE.wav is refused (status 2), OUT.wav is IN.wav\n"
    "      unchanged. Each run starts the noise generator afresh.",
    runEdit};

} // namespace purmok::cli
