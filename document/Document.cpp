// The sound document: its commands, the candidate cycle, the length change, new, open and save.
#include "document/Document.h"

#include "base/Errors.h"
#include "base/Numeric.h"
#include "curve/CurveDrawing.h"
#include "document/PeriodText.h"
#include "storage/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

namespace purmok {

namespace {

/// The given sound with a copy of its samples.
WaveSlot copyOf(const WaveSlot& sound)
{
    WaveSlot copy;
    copy.Format = sound.Format;
    copy.Data = allocateBuffer(sound.ByteCount);
    if (copy.Data) {
        std::memcpy(copy.Data->data(), sound.Data->data(), copy.Data->size());
    }
    copyLength(copy, sound);
    return copy;
}

/// The length candidate of `current` at `position` tenths of a second.
WaveSlot lengthened(const WaveSlot& current, int position)
{
    // Rounded to a float on purpose: 1.4 s is stored as 1.39999998 s, so 11025 Hz gives 15434
    // samples, not 15435.
    const float seconds = f32(Extended(position) / 10);
    const std::uint32_t rate = current.Format.nSamplesPerSec;
    const std::int64_t count = truncToInt64(Extended(rate) * Extended(seconds));
    // A file can declare an absurd rate: refused here, before anything is allocated. Seconds is
    // worked out again from the sample count.
    WaveSlot candidate = slotOfLength(current.Format, count);
    candidate.Data = allocateBuffer(candidate.ByteCount);
    if (candidate.Data) {
        SampleBuffer& out = *candidate.Data;
        // A longer sound keeps the whole old sound at its head followed by silence;
        // a shorter one keeps the head and drops the tail.
        const std::int32_t kept = std::min(candidate.ByteCount, current.ByteCount);
        if (kept > 0) {
            std::memcpy(out.data(), current.Data->data(), static_cast<std::size_t>(kept));
        }
        std::fill(out.begin() + kept, out.end(), silenceByte(candidate.Format.nBlockAlign));
    }
    return candidate;
}

/// The empty sound a new document's length change starts from: nothing of it is copied, and it
/// holds a 1-byte block so that it has a buffer.
WaveSlot emptySound()
{
    WaveSlot empty = slotOfLength(pcmFormat(kRate11k, 1), 0);
    empty.Data = SampleBuffer(1);
    return empty;
}

} // namespace

Document::Document(AudioPlayer& player, Messages& messages, std::string programDir,
                   const CandidateBuilders& builders, std::string scratchName)
    : m_player(player), m_messages(messages), m_builders(builders),
      m_programDir(std::move(programDir)), m_scratchName(std::move(scratchName))
{
    // The sound NewFile makes, without its scratch file: the document is whole from the start.
    resetForNewFile();
    m_s.CurrentWave = lengthened(emptySound(), m_s.LengthPosition);
    m_s.WorkWave.Format = m_s.CurrentWave.Format;
    SESampKeisan();
    m_s.Chain.source.kind = RecipeSourceKind::New;
    m_s.Chain.source.lengthPosition = m_s.LengthPosition;
}

EditSettings Document::editSettings() const
{
    EditSettings settings;
    settings.SelStart = m_s.SelStart;
    settings.SelEnd = m_s.SelEnd;
    settings.Curve = m_s.Curve;
    settings.Period = m_s.Period.Period;
    settings.EditMode = m_s.EditMode;
    settings.amplitude = m_s.Volume;
    settings.sineAmplitude = m_s.SineAmplitude;
    settings.MixFileName = m_s.MixFileName;
    return settings;
}

std::optional<Recipe> Document::recipe() const
{
    const Recipe& chain = m_s.Chain;
    if (chain.source.kind == RecipeSourceKind::Unnamed || m_s.ChainApplied < 0 ||
        m_s.ChainApplied > static_cast<std::int64_t>(chain.steps.size())) {
        return std::nullopt;
    }
    Recipe made;
    made.source = chain.source;
    made.steps.assign(chain.steps.begin(), chain.steps.begin() + m_s.ChainApplied);
    made.exportStep = chain.exportStep;
    return made;
}

std::optional<EditSettings> Document::candidateCurve() const
{
    if (m_s.PreviewState != PreviewKind::psEdit) {
        return std::nullopt;
    }
    return m_s.CandidateCurve;
}

template <typename Change> void Document::changeEditInput(Change&& change)
{
    const EditSettings before = editSettings();
    change();
    if (!buildsSameCandidate(before, editSettings())) {
        ++m_s.EditRevision;
    }
}

// The inputs.

void Document::setEditMode(EditKind mode)
{
    changeEditInput([&] {
        m_s.EditMode = mode;
        Dmem();
    });
}

void Document::setVolume(int position)
{
    changeEditInput([&] {
        m_s.Volume = std::clamp(position, kMinVolume, kMaxVolume);
        Dmem();
    });
}

std::optional<BarEndKind> Document::movePeriodBar(int position)
{
    std::optional<BarEndKind> pointer;
    changeEditInput([&] {
        Dmem();
        const PeriodChange change = purmok::movePeriodBar(m_s.Period, position);
        m_s.Period = change.control;
        pointer = change.pointer;
    });
    return pointer;
}

std::optional<BarEndKind> Document::fitPeriodToSelection()
{
    std::optional<BarEndKind> pointer;
    changeEditInput([&] {
        const PeriodChange change = purmok::fitPeriodToSelection(
            m_s.Period, m_s.SelStart, m_s.SelEnd, m_s.CurrentWave.Format.nSamplesPerSec);
        m_s.Period = change.control;
        Dmem();
        pointer = change.pointer;
    });
    return pointer;
}

void Document::setPeriod(float seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        return;
    }
    changeEditInput([&] {
        m_s.Period.Period = seconds;
        Dmem();
    });
}

void Document::enterPeriod(float seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        return;
    }
    changeEditInput([&] {
        const PeriodBarPlace place = nearestPeriodBar(seconds);
        m_s.Period = PeriodControl{place.scale, place.position, seconds};
        Dmem();
    });
}

void Document::startCurveChange()
{
    Dmem();
}

void Document::setCurvePoint(int index, int level)
{
    if (index < 0 || index >= m_s.Curve.PointCount || level < 0 || level > kMaxLevel) {
        return;
    }
    changeEditInput([&] {
        m_s.Curve.Points[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(level);
        Dmem();
    });
}

void Document::fillCurveLine(int startIndex, int startRow, int endIndex, int endRow)
{
    changeEditInput([&] {
        purmok::fillCurveLine(m_s.Curve, startIndex, startRow, endIndex, endRow);
        Dmem();
    });
}

void Document::setCurve(const EditCurve& curve)
{
    changeEditInput([&] {
        m_s.Curve = curve;
        m_s.Curve.PointCount = static_cast<std::uint8_t>(
            std::clamp<int>(curve.PointCount, kMinPointCount, kMaxPointCount));
        for (std::uint8_t& level : m_s.Curve.Points) {
            level = std::min<std::uint8_t>(level, kMaxLevel);
        }
        Dmem();
    });
}

void Document::fillShape(ShapeKind shape)
{
    changeEditInput([&] {
        purmok::fillShape(m_s.Curve, shape);
        Dmem();
    });
}

void Document::fillRandomSteps()
{
    changeEditInput([&] {
        purmok::fillRandomSteps(m_s.Curve, m_s.StepSeed);
        ++m_s.StepSeed;
        Dmem();
    });
}

void Document::setPointCount(int count)
{
    changeEditInput([&] {
        resampleCurve(m_s.Curve, count);
        Dmem();
    });
}

void Document::shiftCurveVertically(VerticalStepKind step)
{
    changeEditInput([&] {
        purmok::shiftCurveVertically(m_s.Curve, step);
        Dmem();
    });
}

void Document::shiftCurveHorizontally(HorizontalStepKind step)
{
    changeEditInput([&] {
        purmok::shiftCurveHorizontally(m_s.Curve, step);
        Dmem();
    });
}

void Document::flipCurveLeftRight()
{
    changeEditInput([&] {
        purmok::flipCurveLeftRight(m_s.Curve);
        Dmem();
    });
}

void Document::flipCurveUpsideDown()
{
    changeEditInput([&] {
        purmok::flipCurveUpsideDown(m_s.Curve);
        Dmem();
    });
}

void Document::applySineButton()
{
    changeEditInput([&] {
        m_s.SineAmplitude = purmok::applySineButton(m_s.Curve, m_s.SinFirstUse, m_s.SineAmplitude);
        Dmem();
    });
}

void Document::stepSineAmplitude(VerticalStepKind step)
{
    changeEditInput([&] {
        m_s.SineAmplitude =
            purmok::stepSineAmplitude(m_s.Curve, m_s.SinFirstUse, m_s.SineAmplitude, step);
        Dmem();
    });
}

void Document::moveMarkerNearer(std::int32_t X)
{
    changeEditInput([&] {
        m_s.Markers.moveNearer(X);
        SESampKeisan();
        Dmem();
    });
}

void Document::resetStartMarker()
{
    changeEditInput([&] {
        m_s.Markers.resetStart();
        SESampKeisan();
        Dmem();
    });
}

void Document::resetEndMarker()
{
    changeEditInput([&] {
        m_s.Markers.resetEnd();
        SESampKeisan();
        Dmem();
    });
}

void Document::setMarkers(MarkerPositions markers)
{
    changeEditInput([&] {
        const std::int32_t last = kOverviewWidth - 1;
        m_s.Markers.Bevel1Left = std::clamp(markers.Bevel1Left, 0, last);
        m_s.Markers.Bevel2Left = std::clamp(markers.Bevel2Left, -1, last - 1);
        SESampKeisan();
        Dmem();
    });
}

void Document::selectSamples(std::int32_t selStart, std::int32_t selEnd)
{
    changeEditInput([&] {
        const std::int32_t last = std::max(m_s.CurrentWave.SampleCount, 1);
        m_s.SelStart = std::clamp(selStart, 1, last);
        m_s.SelEnd = std::clamp(selEnd, 1, last);
        Dmem();
    });
}

bool Document::chooseMixFile(const std::string& path)
{
    bool read = false;
    changeEditInput([&] {
        read = hFileOpen(path);
        if (read) {
            m_s.MixFileName = path;
        }
    });
    return read;
}

void Document::setMixFileName(const std::string& path)
{
    changeEditInput([&] {
        m_s.MixFileName = path;
        Dmem();
    });
}

void Document::setLengthPosition(int position)
{
    m_s.LengthPosition = std::clamp(position, kMinLengthPosition, kMaxLengthPosition);
    Dmem();
}

void Document::setFormatChoice(FormatChoice choice)
{
    m_s.Format = choice;
    Dmem();
}

// The candidate cycle.

void Document::Dmem()
{
    m_player.stop();
    m_s.WorkWave.Data.reset();
    m_s.PreviewState = PreviewKind::psNone;
    m_s.CandidateCurve.reset();
    m_s.CandidateStep.reset();
    m_s.WorkWave.Format = m_s.CurrentWave.Format;
}

void Document::CommitWork(bool withFormat)
{
    std::swap(m_s.CurrentWave.Data, m_s.WorkWave.Data);
    if (withFormat) {
        m_s.CurrentWave.Format = m_s.WorkWave.Format;
    }
    copyLength(m_s.CurrentWave, m_s.WorkWave);
    Dmem();
    SESampKeisan();
}

WaveSlot Document::LongHenkanWave() const
{
    return lengthened(m_s.CurrentWave, m_s.LengthPosition);
}

WaveSlot Document::buildCandidate(PreviewKind group)
{
    return build(group).sound;
}

Document::BuiltCandidate Document::build(PreviewKind group)
{
    RecipeStep step;
    switch (group) {
    case PreviewKind::psLength:
        step.kind = RecipeStepKind::Length;
        step.lengthPosition = m_s.LengthPosition;
        return {LongHenkanWave(), std::nullopt, step};
    case PreviewKind::psEdit: {
        const EditSettings settings = editSettings();
        std::optional<WaveSlot> mixSource;
        if (settings.EditMode == EditKind::emMixing) {
            mixSource = readMixingSource();
        }
        const std::uint32_t seedBefore = m_s.RandSeed;
        WaveSlot built = m_builders.CreateWave(m_s.CurrentWave, settings, m_s.RandSeed,
                                               mixSource ? &*mixSource : nullptr);
        // Without its second sound the mixing edit gives the sound back unchanged.
        const bool curveShaped = settings.EditMode != EditKind::emMixing || mixSource;
        step.kind = RecipeStepKind::Edit;
        step.edit = settings;
        // The step records what the build read: a mixing file the reader refused gave the
        // unchanged sound, which the step without a file gives too.
        if (!curveShaped) {
            step.edit.MixFileName.clear();
        }
        if (settings.EditMode == EditKind::emNoise) {
            step.seed = seedBefore;
        }
        return {std::move(built), curveShaped ? std::optional(settings) : std::nullopt, step};
    }
    case PreviewKind::psFormat:
        step.kind = RecipeStepKind::Convert;
        step.format = m_s.Format;
        return {m_builders.HenkanWave(m_s.CurrentWave, m_s.Format), std::nullopt, step};
    case PreviewKind::psNone:
    case PreviewKind::psCurrent:
        break;
    }
    return {copyOf(m_s.CurrentWave), std::nullopt, std::nullopt};
}

std::optional<WaveSlot> Document::readMixingSource() const
{
    if (m_s.MixFileName.empty()) {
        return std::nullopt;
    }
    WavReadOutcome read = readWavFile(m_s.MixFileName, m_s.CurrentWave.Format);
    if (read.refusal) {
        reportReadRefusal(*read.refusal, m_s.MixFileName);
        return std::nullopt;
    }
    return std::move(read.sound);
}

void Document::ensureCandidate(PreviewKind group)
{
    if (m_s.PreviewState == group) {
        return;
    }
    // Built before the old candidate goes: a build that can't be done leaves everything as it
    // was.
    BuiltCandidate built = build(group);
    Dmem();
    m_s.CandidateCurve = std::move(built.curve);
    m_s.CandidateStep = std::move(built.step);
    installCandidate(group, std::move(built.sound));
}

void Document::Test(PreviewKind group)
{
    m_player.stop();
    ensureCandidate(group);
    m_player.playFile(m_s.ScratchFileName);
}

void Document::Apply(PreviewKind group)
{
    ensureCandidate(group);
    // Taken before the commit's discard forgets it.
    std::optional<RecipeStep> step = std::move(m_s.CandidateStep);
    // The replaced sound keeps its buffer for undo: taken out before the commit, whose discard
    // would free it.
    WaveSlot replaced;
    replaced.Data = std::exchange(m_s.CurrentWave.Data, std::nullopt);
    replaced.Format = m_s.CurrentWave.Format;
    copyLength(replaced, m_s.CurrentWave);
    CommitWork(group == PreviewKind::psFormat);
    m_history.push(std::move(replaced));
    m_s.Saved = false;
    if (step) {
        recordStep(std::move(*step));
    }
}

void Document::recordStep(RecipeStep step)
{
    if (m_s.ChainApplied < 0) {
        // A change of a sound from before the recipe's start: nothing the recipe holds makes it,
        // nor any state undo and redo reach from now on.
        restartRecipe({});
        return;
    }
    m_s.Chain.steps.resize(
        std::min(m_s.Chain.steps.size(), static_cast<std::size_t>(m_s.ChainApplied)));
    m_s.Chain.steps.push_back(std::move(step));
    ++m_s.ChainApplied;
}

void Document::restartRecipe(Recipe madeBy)
{
    m_s.ChainApplied = static_cast<std::int64_t>(madeBy.steps.size());
    m_s.Chain = std::move(madeBy);
}

void Document::Play()
{
    m_player.stop();
    if (m_s.PreviewState != PreviewKind::psCurrent) {
        Dmem();
        installCandidate(PreviewKind::psCurrent, copyOf(m_s.CurrentWave));
    }
    m_player.playFile(m_s.ScratchFileName);
}

bool Document::undo()
{
    if (!m_history.canUndo()) {
        return false;
    }
    Dmem();
    m_history.undo(m_s.CurrentWave);
    m_s.WorkWave.Format = m_s.CurrentWave.Format;
    m_s.Saved = m_history.atSavedState();
    SESampKeisan();
    --m_s.ChainApplied;
    return true;
}

bool Document::redo()
{
    if (!m_history.canRedo()) {
        return false;
    }
    Dmem();
    m_history.redo(m_s.CurrentWave);
    m_s.WorkWave.Format = m_s.CurrentWave.Format;
    m_s.Saved = m_history.atSavedState();
    SESampKeisan();
    ++m_s.ChainApplied;
    return true;
}

void Document::installCandidate(PreviewKind kind, WaveSlot candidate)
{
    m_s.PreviewState = PreviewKind::psNone;
    m_s.WorkWave = std::move(candidate);
    CreateFile(m_s.WorkWave);
    m_s.PreviewState = kind;
}

void Document::CreateFile(const WaveSlot& sound)
{
    if (m_scratchName.empty()) {
        return; // a document without a scratch file keeps its candidates in memory only
    }
    writeWavFile(m_s.ScratchFileName, sound);
}

void Document::SESampKeisan()
{
    const Selection selection = m_s.Markers.selection(m_s.CurrentWave.SampleCount);
    m_s.SelStart = selection.SelStart;
    m_s.SelEnd = selection.SelEnd;
}

// Files.

void Document::resetForNewFile()
{
    m_s.EditMode = EditKind::emWaveform;
    m_s.Format = FormatChoice{};
    m_s.ExeDir = m_programDir;
    m_s.ScratchFileName = m_s.ExeDir + m_scratchName;
    m_s.FileName = m_s.ExeDir + "NewFile.wav";
    m_s.FileNameIsOwn = false;
    m_s.FileNameCut.reset();
    m_s.MixFileName.clear();
    m_s.Period = resetPeriodScale(m_s.Period);
    m_s.PreviewState = PreviewKind::psNone;
    resetCurve(m_s.Curve);
}

std::optional<IoError> Document::NewFile()
{
    m_s.CurrentWave.Data.reset();
    Dmem();
    resetForNewFile();
    m_s.CurrentWave = emptySound();
    m_s.WorkWave.Format = m_s.CurrentWave.Format;
    // With no folder to write the scratch file in, the document is made all the same: the
    // candidate is built and committed without its file.
    std::optional<IoError> unwritten;
    try {
        Apply(PreviewKind::psLength);
    } catch (const IoError& e) {
        unwritten = e;
        CommitWork(false);
    }
    m_history.clear();
    m_s.Saved = true;
    Recipe made;
    made.source.kind = RecipeSourceKind::New;
    made.source.lengthPosition = m_s.LengthPosition;
    restartRecipe(std::move(made));
    return unwritten;
}

bool Document::takeRead(WavReadOutcome read, const std::string& name)
{
    m_s.ReadCut.reset();
    if (read.formatAccepted) {
        Dmem();
        m_s.WorkWave.Format = read.sound.Format;
    }
    if (read.refusal) {
        reportReadRefusal(*read.refusal, name);
        return false;
    }
    m_s.WorkWave.Data = std::move(read.sound.Data);
    copyLength(m_s.WorkWave, read.sound);
    m_s.ReadCut = read.cut;
    return true;
}

bool Document::hFileOpen(const std::string& path)
{
    return takeRead(readWavFile(path, m_s.WorkWave.Format), path);
}

bool Document::hFileOpen(std::span<const std::uint8_t> bytes, const std::string& name)
{
    return takeRead(readWavBytes(bytes, m_s.WorkWave.Format), name);
}

bool Document::openFile(const std::string& path)
{
    if (!hFileOpen(path)) {
        return false;
    }
    adoptOpenedFile(path);
    return true;
}

bool Document::openBytes(std::span<const std::uint8_t> bytes, const std::string& name)
{
    if (!hFileOpen(bytes, name)) {
        return false;
    }
    adoptOpenedFile(name);
    restartRecipe({}); // no file holds the sound
    return true;
}

bool Document::openStream(int fd, const std::string& name)
{
    if (!takeRead(readWavStream(fd, name, m_s.WorkWave.Format), name)) {
        return false;
    }
    adoptOpenedFile(name);
    return true;
}

void Document::adoptOpenedFile(const std::string& path)
{
    CommitWork(true);
    m_history.clear();
    m_s.Saved = true;
    m_s.FileName = path;
    m_s.FileNameIsOwn = true;
    m_s.FileNameCut = m_s.ReadCut;
    Recipe made;
    made.source.kind = RecipeSourceKind::Open;
    made.source.path = path;
    restartRecipe(std::move(made));
}

void Document::adoptSound(WaveSlot sound, const std::string& fileName, bool saved, Recipe madeBy)
{
    Dmem();
    m_s.WorkWave = std::move(sound);
    CommitWork(true);
    m_history.clear(saved);
    m_s.Saved = saved;
    m_s.FileName = fileName;
    m_s.FileNameIsOwn = saved;
    m_s.FileNameCut.reset();
    restartRecipe(std::move(madeBy));
}

void Document::reportReadRefusal(const Refusal& refusal, const std::string& path) const
{
    m_messages.showMessage(refusalMessage(refusal, path, m_messages.language()));
}

void Document::saveTo(const std::string& path)
{
    // A target the user may not write is refused before anything is written.
    AtomicFile file(path);
    const WaveSlot& current = m_s.CurrentWave;
    // A write that fails part way leaves the scratch file holding no candidate: the next test
    // or "PLAY" must build and write again rather than play what is left of it.
    m_s.PreviewState = PreviewKind::psNone;
    CreateFile(current);
    m_s.PreviewState = PreviewKind::psCurrent; // the scratch file holds the current sound
    // The saved file holds the scratch file's bytes, written by the same writer.
    writeWavFile(file, current);
    file.commit();
    m_s.FileName = path;
    m_s.FileNameIsOwn = true;
    markSaved();
    restartRecipeAfterSave(path);
}

void Document::restartRecipeAfterSave(const std::string& path)
{
    Recipe restarted;
    restarted.source.kind = RecipeSourceKind::Open;
    restarted.source.path = path;
    const std::optional<Recipe> made = recipe();
    if (!made) {
        // No recipe made the sound; the file now holds it.
        restartRecipe(std::move(restarted));
        return;
    }
    // The files the recipe reads, each compared as the file it names now: a link to the saved
    // file, or the saved path itself, now holds the current sound.
    std::vector<std::string> read;
    if (!made->source.path.empty()) {
        read.push_back(made->source.path);
    }
    for (const RecipeStep& step : made->steps) {
        if (step.kind == RecipeStepKind::Edit && !step.edit.MixFileName.empty()) {
            read.push_back(step.edit.MixFileName);
        }
    }
    const bool overwritten = std::any_of(read.begin(), read.end(), [&](const std::string& file) {
        std::error_code error;
        return std::filesystem::equivalent(file, path, error);
    });
    if (overwritten) {
        restarted.exportStep = made->exportStep;
        restartRecipe(std::move(restarted));
    }
}

void Document::markSaved()
{
    m_history.markSaved();
    m_s.Saved = true;
    m_s.FileNameCut.reset();
}

void Document::close()
{
    m_s.CurrentWave.Data.reset();
    Dmem();
}

} // namespace purmok
