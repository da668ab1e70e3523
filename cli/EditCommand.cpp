// purmok-cli edit: the candidate the edit group builds, one curve-driven edit of IN.wav.
#include "cli/Batch.h"
#include "cli/Commands.h"
#include "cli/CurveOptions.h"

#include "curve/EditCurve.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

namespace purmok::cli {

namespace {

/// "2 to 255 levels": how many levels a curve has.
std::string levelCount()
{
    // Built from the same constants parsePoints checks against, so the option text, the command
    // help and the error message follow a change of the limits.
    return std::to_string(kMinPointCount) + " to " + std::to_string(kMaxPointCount) + " levels";
}

/// "0..99": the range of one level.
std::string levelRange()
{
    // The upper end is the kMaxLevel that parsePoints gives parseInt; the 0 is written out here
    // and there alike.
    return "0.." + std::to_string(kMaxLevel);
}

/// The modes in the order of the radio buttons H1..H6.
struct ModeName
{
    const char* name;
    EditKind mode;
};
// parseMode takes its answer from this table, but its error text and the type name of --mode list
// the six names by hand, so a new entry needs those two changed as well.
constexpr ModeName kModes[] = {
    {"waveform", EditKind::emWaveform}, {"volume", EditKind::emVolume},
    {"pitch", EditKind::emPitch},       {"noise", EditKind::emNoise},
    {"delete", EditKind::emDelete},     {"mixing", EditKind::emMixing},
};

// The comparison is of the whole text and its case: "Pitch" or "vol" matches no entry and ends in
// the UsageError.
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
    // getline yields no item after a final comma and none at all for an empty text, while a gap in
    // the middle, as in "10,,20", yields an empty item that goes to parseInt.
    while (std::getline(items, item, ',')) {
        // Tested before the store, so one level too many is refused without being written past the
        // last allowed index.
        if (count == kMaxPointCount) {
            throw UsageError("--points takes at most " + std::to_string(kMaxPointCount) +
                             " levels");
        }
        // parseInt is given the bounds 0 and kMaxLevel, so the narrowing to eight bits loses
        // nothing.
        curve.Points[static_cast<std::size_t>(count++)] =
            static_cast<std::uint8_t>(parseInt(item, "each level of --points", 0, kMaxLevel));
    }
    // The count is tested first, so back() is never called on an empty text, whose count is 0. The
    // comma test is needed because "10,20," splits into just two items and would otherwise pass as
    // a curve of two levels.
    if (count < kMinPointCount || text.back() == ',') {
        throw UsageError("--points takes " + levelCount() + " separated by commas, not '" + text +
                         "'");
    }
    curve.PointCount = static_cast<std::uint8_t>(count);
    return curve;
}

/// Sets SelStart and SelEnd from `--select START:END` (1-based, crossed allowed) or from the
/// marker positions of `--markers S:E` as the window computes them, or leaves the whole sound
/// selected.
void applySelection(Document& doc, const std::optional<std::string>& select,
                    const std::optional<std::string>& markers)
{
    // CLI11 already refuses the pair through excludes in defineEdit; this keeps the rule inside
    // the function, where the markers would otherwise silently win.
    if (select && markers) {
        throw UsageError("--select and --markers both choose the selection; give one");
    }
    if (markers) {
        doc.setMarkers(parseMarkers(*markers));
        return;
    }
    if (!select) {
        return;
    }
    // The bounds come from the wave in the document, so the sound must be loaded before this
    // function is called.
    const std::int32_t count = doc.CurrentWave().SampleCount;
    // With no samples the range 1..count would be empty and every number would fail with a
    // misleading message.
    if (count < 1) {
        throw UsageError("--select needs a sound with samples; IN.wav has none");
    }
    // The split is at the first colon; in "1:2:3" the second half is "2:3", which goes whole to
    // parseInt.
    const std::size_t colon = select->find(':');
    if (colon == std::string::npos) {
        throw UsageError("--select must be START:END, not '" + *select + "'");
    }
    const std::string what = "--select START and END";
    // Parsed in a statement of its own because the order in which call arguments are evaluated is
    // unspecified; this way a wrong START is reported before a wrong END.
    const std::int32_t selStart = parseInt(select->substr(0, colon), what, 1, count);
    // The two numbers are passed on in the order typed: "500:100" gives 500 and then 100, so a
    // crossed selection stays crossed, unlike in parseSampleSpan, which sorts them.
    doc.selectSamples(selStart, parseInt(select->substr(colon + 1), what, 1, count));
}

// Only declares the options and returns the function that does the work. CLI11 fills the options
// in between, so no value may be looked at in the body here, only inside the returned lambda.
CommandRun defineEdit(CLI::App& app)
{
    // An empty optional means the option was not given, which the checks of the lambda rely on;
    // amplitude has a plain default because it is handed to the document in every mode.
    struct Options
    {
        std::string mode;
        std::optional<std::string> points;
        std::optional<std::string> curve;
        std::optional<std::string> period;
        std::optional<int> cycles;
        std::optional<std::string> select;
        std::optional<std::string> markers;
        int amplitude = 100;
        std::optional<std::string> mix;
        std::optional<std::uint32_t> seed;
        BatchOptions batch;
        std::vector<std::string> files;
    };
    // CLI11 keeps references to these fields and writes to them after defineEdit has returned, so
    // they live on the heap and the lambda shares their ownership.
    const auto o = std::make_shared<Options>();
    app.add_option("--mode", o->mode, "The edit, as the radio buttons of the edit group")
        ->type_name("waveform|volume|pitch|noise|delete|mixing")
        ->required();
    // The option is kept in a variable so that --curve can exclude it; periodOption and select are
    // kept for the same reason.
    CLI::Option* points =
        app.add_option("--points", o->points,
                       "The curve: " + levelCount() + " of " + levelRange() + ", 50 the middle");
    points->type_name("L0,L1,...");
    app.add_option("--curve", o->curve,
                   "The curve from a curve file (purmok-curve 1); - reads standard input")
        ->type_name("FILE")
        ->excludes(points);
    CLI::Option* periodOption = app.add_option(
        "--period", o->period,
        "One repeat of the curve: seconds (0.25, 0.25s), 120ms, 8Hz, frames (4f@60) or a note "
        "value (1/8@120bpm; 1/8. dotted, 1/8t triplet)");
    periodOption->type_name("PERIOD");
    app.add_option("--cycles", o->cycles, "N whole repeats of the curve over the selection")
        ->type_name("N")
        ->check(CLI::Range(kMinCycles, kMaxCycles))
        ->excludes(periodOption);
    CLI::Option* select = app.add_option(
        "--select", o->select, "The selected samples, 1-based; END before START when crossed");
    select->type_name("START:END");
    app.add_option("--markers", o->markers,
                   "The selection as the window makes it from its markers: S the start "
                   "marker's column, E the end position, " +
                       markerColumns() + " each")
        ->type_name("S:E")
        ->excludes(select);
    app.add_option("--amplitude", o->amplitude, "The volume bar of the waveform edit, 0..100")
        ->type_name("A")
        ->check(CLI::Range(0, 100));
    app.add_option("--mix", o->mix, "The sound the mixing edit adds")->type_name("FILE.wav");
    app.add_option("--seed", o->seed,
                   "The noise generator's seed the noise edit starts from, 0..4294967295 (0 "
                   "without it)")
        ->type_name("N");
    addBatchOptions(app, o->batch, o->files, "IN.wav OUT.wav, or the inputs with --out-dir");
    // The sound read and the one built, of the same size (a mixing file's buffers fault in as
    // they come); the margin is the few small blocks the run takes meanwhile.
    o->batch.heap = {2, 128U << 10};

    // The checks run from the cheapest to those that need files: option combinations first, then
    // the job plan, then the curve, and only then each sound.
    return [o](Language language) {
        const EditKind mode = parseMode(o->mode);
        // Together with the excludes above this leaves exactly one curve source set, and the next
        // check does the same for the period; the dereferences of points and cycles below depend
        // on it.
        if (!o->points && !o->curve) {
            throw UsageError("give the curve with --points or --curve");
        }
        if (!o->period && !o->cycles) {
            throw UsageError("give the period with --period or --cycles");
        }
        // A text that is no period, or longer than any, is refused before a file is read; the
        // rest of the check needs each sound's rate.
        if (o->period) {
            // Called only for its exception. The value is dropped, and enteredPeriodOption reads
            // the text again for each job with that sound's rate.
            parsePeriodOption(*o->period);
        }
        if (o->mix && mode != EditKind::emMixing) {
            throw UsageError("--mix is only for --mode mixing");
        }
        if (o->seed && mode != EditKind::emNoise) {
            throw UsageError("--seed is only for --mode noise");
        }
        const std::vector<Job> jobs = planJobs(o->files, o->batch, keepName, "IN.wav OUT.wav");
        // An empty optional compares unequal to any text, so with --points the jobs are not
        // searched.
        if (o->curve == kStdStream && std::any_of(jobs.begin(), jobs.end(), [](const Job& job) {
                return job.in == kStdStream;
            })) {
            throw UsageError("--curve - and IN.wav - both read standard input; give one a file");
        }
        // Read once, ahead of the jobs, and shared by them all: standard input could not be read a
        // second time for the next file.
        const EditCurve curve =
            o->curve ? readCurveOption(*o->curve, std::cin) : parsePoints(*o->points);
        return runJobs(
            "edit", jobs, o->batch, language, [&](const Job& job, CliDocument& cli, std::string&) {
                if (!cli.load(job.in)) {
                    return kExitRefused;
                }
                Document& doc = cli.doc;
                // The selection must be set before the period, because cyclesOption works from
                // SelStart and SelEnd. Both need the loaded wave, for its sample count and its
                // rate.
                applySelection(doc, o->select, o->markers);
                doc.setCurve(curve);
                const std::uint32_t rate = doc.CurrentWave().Format.nSamplesPerSec;
                doc.setPeriod(o->period
                                  ? enteredPeriodOption(*o->period, rate)
                                  : cyclesOption(doc.SelStart(), doc.SelEnd(), rate, *o->cycles));
                doc.setEditMode(mode);
                doc.setVolume(o->amplitude);
                // Set in every mode; the check above lets --mix through only for mixing, so the
                // other modes pass the empty default.
                doc.setMixFileName(o->mix.value_or(""));
                // Without --seed the document keeps the seed it already has.
                if (o->seed) {
                    doc.setRandSeed(*o->seed);
                }
                // Comes after all the setters, since the candidate is built from the curve,
                // period, mode and other values they put in the document.
                cli.writeCandidate(job.out, PreviewKind::psEdit);
                // A refused mixing file leaves OUT the unchanged sound, as the preview is then.
                return cli.messages.shown ? kExitRefused : kExitOk;
            });
    };
}

} // namespace

// The level limits and marker columns come from functions, but "1..1000" and "10 s" are typed into
// the text and must be kept in step with kMinCycles, kMaxCycles and kMaxEnteredPeriod by hand.
const Command kEditCommand{
    "edit", "Apply one curve-driven edit of the edit group",
    "The edit of the edit group on IN.wav: the curve of " + levelCount() + " (" + levelRange() +
        ", 50 the middle)\n"
        "repeats every PERIOD over the selected samples START..END (1-based; END before START for\n"
        "crossed markers; the whole sound without --select). The curve comes from --points or "
        "from\n"
        "a curve file of the editor's curve library (--curve FILE; - reads standard input, and IN\n"
        "is then a file). PERIOD is seconds (0.25 or 0.25s), milliseconds (120ms), hertz (8Hz),\n"
        "frames at a frame rate (4f@60: 4/60 s) or a note value at a tempo whose beat is a "
        "quarter\n"
        "note (1/8@120bpm: 0.25 s; 1/8.@120bpm dotted, x 3/2; 1/8t@120bpm triplet, x 2/3), worked\n"
        "out exactly and rounded once; --cycles N instead fits N whole repeats (1..1000) into the\n"
        "selection. A period longer than 10 s or shorter than one sample is refused (status 1).\n"
        "--markers gives the selection as the window does from its markers: S the "
        "start\n"
        "marker's column, E the end position, " +
        markerColumns() +
        " each as `overview` counts them. A is the volume\n"
        "bar of the waveform edit, 0..100 (100 without --amplitude). Mixing adds FILE.wav; "
        "without\n"
        "it, or when FILE.wav is refused (status 2), OUT.wav is IN.wav unchanged. Each file "
        "starts\n"
        "the noise generator afresh, from seed 0 or the --seed N a recipe's noise step records.",
    defineEdit};

} // namespace purmok::cli
