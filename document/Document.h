// The sound document: the current sound, the candidate, the inputs of the three groups, and the
// commands through which each of them changes.
#pragma once

#include "base/Errors.h"
#include "curve/CurveShape.h"
#include "curve/CurveShapes.h"
#include "curve/EditCurve.h"
#include "document/AudioPlayer.h"
#include "document/Candidates.h"
#include "document/EditSettings.h"
#include "document/History.h"
#include "document/Markers.h"
#include "document/Messages.h"
#include "document/PeriodControl.h"
#include "document/Recipe.h"
#include "sound/WaveSlot.h"
#include "storage/WavFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace purmok {

/// What the scratch file and WorkWave hold ("PreviewState"). A test or apply counts only its own
/// group's value as a valid candidate.
enum class PreviewKind : std::uint8_t {
    psNone = 0,    ///< nothing valid
    psLength = 1,  ///< the length candidate
    psEdit = 2,    ///< the edit candidate
    psFormat = 3,  ///< the format candidate
    psCurrent = 4, ///< the current sound ("PLAY", or the scratch file alone after a save)
};

/// Positions of the length control: tenths of a second, 1..100; 10 at start-up.
constexpr int kMinLengthPosition = 1;
constexpr int kMaxLengthPosition = 100;
constexpr int kStartLengthPosition = 10;
/// Positions of the waveform volume bar SB1: 0..100, 100 at start-up.
constexpr int kMinVolume = 0;
constexpr int kMaxVolume = 100;

/// The one owner of the core state, and its only writer: each input changes through a command,
/// and each command discards the candidate itself when a change of that input does. main()
/// creates it and lends it to the window; tests build the same graph with fakes. The state is
/// read through functions carrying the design's names.
class Document
{
public:
    /// A complete default document in memory (the sound NewFile makes, nothing written yet).
    /// `programDir` is the folder of the scratch file and the default document, ending in the
    /// path separator (prepareScratchDir chooses it). `builders` builds the edit and format
    /// candidates. `scratchName` is the scratch file's name in that folder: "tmp.wav", or the
    /// name a ScratchFile claimed beside another running editor's; empty for a document that
    /// never plays (a recipe's render), which writes no scratch file and keeps its candidates
    /// in memory only.
    Document(AudioPlayer& player, Messages& messages, std::string programDir,
             const CandidateBuilders& builders, std::string scratchName = "tmp.wav");
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The state.
    const WaveSlot& CurrentWave() const { return m_s.CurrentWave; } ///< the committed sound
    const WaveSlot& WorkWave() const { return m_s.WorkWave; } ///< the candidate; Data none if none
    PreviewKind PreviewState() const { return m_s.PreviewState; }
    bool Saved() const { return m_s.Saved; }                 ///< no unsaved change
    const std::string& ExeDir() const { return m_s.ExeDir; } ///< scratch folder, trailing "/"
    const std::string& ScratchFileName() const { return m_s.ScratchFileName; } ///< ExeDir+tmp.wav
    const std::string& MixFileName() const { return m_s.MixFileName; }         ///< empty for none
    const std::string& FileName() const { return m_s.FileName; } ///< the document file name
    /// Whether FileName names the file this document came from or was last saved to. A new
    /// document's "NewFile.wav" and an imported sound's proposed name are not its own: a file of
    /// that name may be another document's.
    bool FileNameIsOwn() const { return m_s.FileNameIsOwn; }
    /// What the reader left out of the file hFileOpen read last; none when it kept all of it.
    const std::optional<WavCut>& ReadCut() const { return m_s.ReadCut; }
    /// What the reader left out of the file FileName names when it was opened: a save over that
    /// file would replace its whole sound with the shorter one. None for a new or imported
    /// document and after a save.
    const std::optional<WavCut>& FileNameCut() const { return m_s.FileNameCut; }
    /// The selection, 1-based samples of CurrentWave; SelEnd is below SelStart when the markers
    /// cross. Worked out from the markers whenever they or the current sound's length change.
    std::int32_t SelStart() const { return m_s.SelStart; }
    std::int32_t SelEnd() const { return m_s.SelEnd; }
    const MarkerPositions& markers() const { return m_s.Markers; }
    const EditCurve& Curve() const { return m_s.Curve; } ///< Points, PointCount
    /// True until the first sine fill of the run; a new document does not reset it.
    bool SinFirstUse() const { return m_s.SinFirstUse; }
    float Period() const { return m_s.Period.Period; } ///< seconds of one cycle of the curve
    std::int32_t PeriodScale() const { return m_s.Period.PeriodScale; }
    const PeriodControl& periodControl() const { return m_s.Period; }
    EditKind EditMode() const { return m_s.EditMode; }
    int volume() const { return m_s.Volume; }                 ///< SB1, 0..100
    int lengthPosition() const { return m_s.LengthPosition; } ///< SBlong, tenths of a second
    FormatChoice formatChoice() const { return m_s.Format; }
    std::uint32_t RandSeed() const { return m_s.RandSeed; } ///< the noise generator's seed
    int sineAmplitude() const { return m_s.SineAmplitude; } ///< UpDown3, 0..99; 0 at start
    /// The edit group's settings as they stand: what its next candidate is built from.
    EditSettings editSettings() const;
    /// Counts the changes of the edit group's inputs: one more after every command that changes
    /// what the edit candidate is built from (a command that leaves it as it was counts nothing).
    /// A change of the current sound (an apply, undo, opening, a new document) is not an input's
    /// change. Whatever must follow a change of the inputs compares revisions.
    std::uint64_t editRevision() const { return m_s.EditRevision; }
    /// The settings the edit candidate was built with, while the candidate held is the edit
    /// group's and a curve shaped it; none for any other candidate and for a mixing edit that had
    /// no mixing sound (no file, or one the reader refused: its candidate is the unchanged sound).
    std::optional<EditSettings> candidateCurve() const;
    /// The seed of the next random steps of the curve menu: 1 at start, one more after each use,
    /// so every run offers the same curves in the same order. A new document keeps it.
    std::uint32_t StepSeed() const { return m_s.StepSeed; }
    /// The recipe that makes the current sound: the source it started from (the new document,
    /// the file opened or imported, or the recipe rendered), then each applied change that undo
    /// has not taken back, with what its candidate was built from, and the export step a
    /// rendered recipe brought. None when no recipe can make it: a sound read from memory, or
    /// one that undo brought back from before a save over a file the recipe reads.
    std::optional<Recipe> recipe() const;
    /// The builders the document was lent.
    const CandidateBuilders& builders() const { return m_builders; }

    // The inputs of the edit group. Each command discards the candidate.
    void setEditMode(EditKind mode);
    /// `position` limited to 0..100.
    void setVolume(int position);
    /// The bar moved to `position` (1..100), by the user or a program step: the decade step at an
    /// end, then Period from the bar. Returns where the pointer goes after a step.
    std::optional<BarEndKind> movePeriodBar(int position);
    /// The fit button: Period becomes the selection's duration and the bar shows the nearest
    /// position it can. Nothing but the discard for a selection without samples. Returns where
    /// the pointer goes after a step.
    std::optional<BarEndKind> fitPeriodToSelection();
    /// Period set directly (a caller without the bar, such as the command line); the bar and
    /// scale keep their values. `seconds` must be above 0 and finite; otherwise nothing changes.
    void setPeriod(float seconds);
    /// A period entered as a value: Period is `seconds` exactly, and the bar and its scale show
    /// the nearest place they can, one the bar takes no decade step from. `seconds` must be above
    /// 0 and finite; otherwise nothing changes.
    void enterPeriod(float seconds);
    /// A press on the edit window: the curve is about to change, so the candidate goes now.
    void startCurveChange();
    /// Point `index` (0..PointCount − 1) of the curve becomes `level` (0..99); anything outside
    /// is ignored.
    void setCurvePoint(int index, int level);
    /// The straight line of the edit window from point `startIndex` at row `startRow` to
    /// `endIndex` at `endRow` (rows 0..99, 0 at the top); see fillCurveLine.
    void fillCurveLine(int startIndex, int startRow, int endIndex, int endRow);
    /// The whole curve replaced (a curve from a file or the command line); its point count is
    /// limited to 2..255 and its levels to 0..99.
    void setCurve(const EditCurve& curve);
    /// One of the curve menu's shapes over the current point count.
    void fillShape(ShapeKind shape);
    /// The curve menu's random steps from StepSeed, which then moves on by one.
    void fillRandomSteps();
    /// The point-count box's number: the curve resampled to `count` points (limited to 2..255).
    void setPointCount(int count);
    void shiftCurveVertically(VerticalStepKind step);
    void shiftCurveHorizontally(HorizontalStepKind step);
    void flipCurveLeftRight();
    void flipCurveUpsideDown();
    /// The "sin" button: the sine fill at sineAmplitude() (which the first use of the run makes
    /// the largest first).
    void applySineButton();
    /// A step of the sine amplitude control: the fill, then sineAmplitude() moves by the step.
    void stepSineAmplitude(VerticalStepKind step);
    /// The drag of a marker to overview column X (limited to the image): the nearer one moves.
    void moveMarkerNearer(std::int32_t X);
    void resetStartMarker(); ///< the start marker back to the sound's start
    void resetEndMarker();   ///< the end marker back to the sound's end
    /// Both markers placed (a caller without a window); positions limited to the image.
    void setMarkers(MarkerPositions markers);
    /// The selection given as samples (a caller without markers, such as the command line),
    /// each end limited to 1..SampleCount; kept until the markers or the sound change.
    void selectSamples(std::int32_t selStart, std::int32_t selEnd);
    /// Reads `path` as the mixing file (the reader's test, which discards the candidate when the
    /// format passes); on success MixFileName becomes `path`. A refusal is reported and changes
    /// nothing else; returns false then.
    bool chooseMixFile(const std::string& path);
    /// The mixing file named without reading it; the edit reads it at every build and reports a
    /// refusal then. Discards the candidate.
    void setMixFileName(const std::string& path);
    /// The noise generator's seed set (a recipe's noise step). The candidate held stays: it was
    /// built from the seed as it stood then.
    void setRandSeed(std::uint32_t seed) { m_s.RandSeed = seed; }

    // The inputs of the length and format groups. Each command discards the candidate.
    /// `position` limited to 1..100.
    void setLengthPosition(int position);
    void setFormatChoice(FormatChoice choice);

    // The candidate cycle.
    /// "discard memory": stops playback and discards the candidate; WorkWave takes the current
    /// format. Its counts are left as they were: they mean something only with a candidate.
    void Dmem();
    /// The candidate of `group` (psLength, psEdit or psFormat) built from the current sound and
    /// the inputs, neither of which changes (the noise seed moves on). May throw SizeError.
    WaveSlot buildCandidate(PreviewKind group);
    /// The test button of `group`: stop; unless the candidate is the group's own, build it,
    /// discard the old one and install the new one; play the scratch file. May throw IoError
    /// (the candidate stays built, PreviewState psNone) and SizeError (nothing changed).
    void Test(PreviewKind group);
    /// The apply button of `group`: build unless the candidate is the group's own, commit (with
    /// the format for the format group), keep the replaced sound for undo, mark unsaved. May
    /// throw as Test; then nothing is committed.
    void Apply(PreviewKind group);
    /// "PLAY": plays the current sound through the scratch file, copying it once. May throw
    /// IoError.
    void Play();
    /// Takes back the last applied change; false, and nothing changed, when there is none. The
    /// document is saved again exactly when that sound is the one last saved or opened.
    bool undo();
    /// Applies again the change undo took back; false, and nothing changed, when there is none.
    bool redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    // Playback controls beside the candidate cycle; they change no state of the document.
    /// Stops whatever plays, at once; the candidate stays built.
    void stopPlaying() { m_player.stop(); }
    /// On: every test and "PLAY" from now on repeats until it is stopped, another sound starts or
    /// the candidate is discarded (each of which stops the player). Off: the copy being heard is
    /// the last.
    void setLooping(bool on) { m_player.setLooping(on); }
    /// What plays now and the sample being heard.
    PlaybackStatus playback() { return m_player.status(); }
    /// Starts the sound output in the background, ready for the current sound's format, so that
    /// the first play is as quick as later ones.
    void preparePlayback() { m_player.prepare(m_s.CurrentWave.Format); }

    // Files.
    /// The default document: the inputs a new document resets (mode, format choice, scale,
    /// curve, mixing file, names), then `lengthPosition()` tenths of a second of 8-bit silence at
    /// 11025 Hz committed through the length apply, which writes the scratch file. Saved. When
    /// the scratch file can't be written the new document is complete all the same (the
    /// candidate stays built), and the failure is returned for the caller to show.
    [[nodiscard]] std::optional<IoError> NewFile();
    /// "file open": reads `path` into WorkWave and sets ReadCut. On a refusal it beeps, shows the
    /// reader's message and returns false; the caller then must not use WorkWave. Throws
    /// SizeError, with nothing changed, for a sound larger than the document holds.
    bool hFileOpen(const std::string& path);
    /// The same over bytes in memory (standard input), named `name` in messages.
    bool hFileOpen(std::span<const std::uint8_t> bytes, const std::string& name);
    /// Opens `path` as the document: hFileOpen, then adoptOpenedFile. On a refusal (the message
    /// already shown) returns false and the document stays as it was.
    bool openFile(const std::string& path);
    /// The same over bytes in memory, the document then named `name`.
    bool openBytes(std::span<const std::uint8_t> bytes, const std::string& name);
    /// The same over a stream read once (standard input) as readWavStream reads it. May also
    /// throw IoError, with nothing changed, when the stream can't be read.
    bool openStream(int fd, const std::string& name);
    /// After a successful hFileOpen: commits the sound read with its format, marks the document
    /// saved and makes `path` its file name. Apart from hFileOpen so that a dropped file can be
    /// read before the save question is asked.
    void adoptOpenedFile(const std::string& path);
    /// Makes `sound` the current sound with its format, as opening a file does (the candidate
    /// and the history go, the selection follows its length), named `fileName`. `saved` tells
    /// whether it is that file as it stands (false for a sound brought in from elsewhere, so that
    /// the user is asked before it is lost, and `fileName` is then only a proposal:
    /// FileNameIsOwn is false). `madeBy` is the recipe that made it (an import's source, a
    /// rendered recipe); by default none can.
    void adoptSound(WaveSlot sound, const std::string& fileName, bool saved, Recipe madeBy = {});
    /// Saves the current sound to `path`, written whole or not at all, and makes it saved; the
    /// scratch file then holds the current sound too (psCurrent), and `path` becomes the document
    /// file name. May throw IoError (a target the user may not write is refused before anything
    /// is written): then the file at `path`, Saved and the file name are as they were. A save
    /// over a file the recipe reads (its source, a mixing file) leaves that file holding the
    /// current sound: the recipe then starts from it, as an open of `path`; so does the save of
    /// a sound no recipe made.
    void saveTo(const std::string& path);
    /// At exit: frees both sounds and stops playback.
    void close();

private:
    /// Everything the commands write, under the design's names.
    struct State
    {
        WaveSlot CurrentWave;
        WaveSlot WorkWave;
        PreviewKind PreviewState = PreviewKind::psNone;
        bool Saved = true;
        std::string ExeDir;
        std::string ScratchFileName;
        std::string MixFileName;
        std::string FileName;
        bool FileNameIsOwn = false;
        std::optional<WavCut> ReadCut;
        std::optional<WavCut> FileNameCut;
        MarkerPositions Markers;
        std::int32_t SelStart = 1;
        std::int32_t SelEnd = 1;
        EditCurve Curve;
        bool SinFirstUse = true;
        PeriodControl Period;
        EditKind EditMode = EditKind::emWaveform;
        int Volume = kMaxVolume;
        int LengthPosition = kStartLengthPosition;
        FormatChoice Format;
        std::uint32_t RandSeed = 0;
        std::uint32_t StepSeed = 1;
        int SineAmplitude = 0;
        std::uint64_t EditRevision = 0;
        /// What candidateCurve gives while PreviewState is psEdit.
        std::optional<EditSettings> CandidateCurve;
        /// The step the candidate held was built as, while there is one.
        std::optional<RecipeStep> CandidateStep;
        /// The recipe of the current sound and of the states redo can reach: its steps from
        /// the source on, of which the first ChainApplied make the current sound. Below 0 after
        /// undo went back past a save that restarted the recipe; above the steps' count after
        /// redo went past it.
        Recipe Chain;
        std::int64_t ChainApplied = 0;
    };

    /// A candidate as built, with the settings its curve followed (see candidateCurve) and the
    /// recipe step it was built as.
    struct BuiltCandidate
    {
        WaveSlot sound;
        std::optional<EditSettings> curve;
        std::optional<RecipeStep> step;
    };

    /// Runs `change`, the work of an edit input's command, and counts it in EditRevision when it
    /// changed what the edit candidate is built from.
    template <typename Change> void changeEditInput(Change&& change);
    /// The inputs and names a new document resets; the sound is left to the caller.
    void resetForNewFile();
    /// "start and end sample computation": the selection from the markers for CurrentWave.
    void SESampKeisan();
    /// The length candidate: the current sound made `lengthPosition()` tenths of a second long.
    WaveSlot LongHenkanWave() const;
    /// Makes the candidate current by exchanging the buffers (no sample is copied), then Dmem;
    /// `withFormat` also takes the candidate's format. The selection follows the new length.
    void CommitWork(bool withFormat);
    /// `group`'s candidate (see buildCandidate) with the settings its curve followed.
    BuiltCandidate build(PreviewKind group);
    /// The mixing edit's second sound read from MixFileName, or none when no file is named or
    /// the reader refused it (its message is then shown). May throw SizeError.
    std::optional<WaveSlot> readMixingSource() const;
    /// Reports a file the WAV reader refused: the beep, then the reader's message for `error`.
    void reportReadRefusal(const Refusal& refusal, const std::string& path) const;
    /// Builds and installs `group`'s candidate unless it is the one held.
    void ensureCandidate(PreviewKind group);
    /// Installs a built candidate as the one of `kind`: WorkWave takes it, the scratch file is
    /// written, and only then PreviewState becomes `kind`. May throw IoError: WorkWave keeps the
    /// candidate and PreviewState stays psNone.
    void installCandidate(PreviewKind kind, WaveSlot candidate);
    /// Writes the scratch file ScratchFileName. May throw IoError.
    void CreateFile(const WaveSlot& sound);
    /// Takes a read outcome into WorkWave as the reader does: discards and takes the format once
    /// the format passed, reports a refusal.
    bool takeRead(WavReadOutcome read, const std::string& name);
    /// The current sound has been saved: Saved, and the state undo and redo come back to.
    void markSaved();
    /// The recipe starts afresh from `madeBy`, which makes the current sound.
    void restartRecipe(Recipe madeBy);
    /// Records `step`, just applied: the steps redo could reach go, as they do from the history.
    void recordStep(RecipeStep step);
    /// After a save to `path`: when that replaced a file the recipe reads, or no recipe made
    /// the sound, the recipe starts from the saved file.
    void restartRecipeAfterSave(const std::string& path);

    AudioPlayer& m_player;
    Messages& m_messages;
    const CandidateBuilders& m_builders;
    std::string m_programDir;
    std::string m_scratchName;
    State m_s;
    /// The sounds each apply replaced; cleared by a new document and by opening a file.
    History m_history;
};

} // namespace purmok
