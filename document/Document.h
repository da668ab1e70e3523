// The sound document: the current sound, the candidate, and the state every core operation uses.
#pragma once

#include "curve/EditCurve.h"
#include "document/AudioPlayer.h"
#include "document/History.h"
#include "document/Messages.h"
#include "document/WavFile.h"
#include "document/WaveSlot.h"

#include <cstdint>
#include <functional>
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

/// The curve-driven edit chosen with the radio buttons H1..H6 ("EditMode").
enum class EditKind : std::uint8_t {
    emWaveform, ///< "波形": add the curve as a waveform
    emVolume,   ///< "音量": scale the volume
    emPitch,    ///< "高さ": bend the pitch
    emNoise,    ///< "雑音": blend in noise
    emDelete,   ///< "削除": delete the stretch
    emMixing,   ///< "ﾐｷｼﾝｸﾞ": mix in a second WAV file
};

/// Rates of the sounds the editor builds, samples per second.
constexpr std::uint32_t kRate11k = 11025;
/// Positions of the length control: tenths of a second, 1..100.
constexpr int kMinLengthPosition = 1;
constexpr int kMaxLengthPosition = 100;

/// The one owner of the core state. main() creates it and lends it to the window; tests build the
/// same graph with fakes. The public fields carry the design's names.
class Document
{
public:
    /// `programDir` is the folder of the scratch file and the default document, ending in the
    /// path separator: the executable's own when it can be written (prepareScratchDir chooses
    /// it). NewFile makes it ExeDir. `scratchName` is the scratch file's name in it: "tmp.wav",
    /// or the name a ScratchFile claimed beside another running editor's.
    Document(AudioPlayer& player, Messages& messages, std::string programDir,
             std::string scratchName = "tmp.wav");

    WaveSlot CurrentWave; ///< the committed sound
    WaveSlot WorkWave;    ///< the candidate; Data none when there is none
    PreviewKind PreviewState = PreviewKind::psNone;
    bool Saved = true;           ///< no unsaved change
    std::string ExeDir;          ///< the program's directory (or cache), trailing separator
    std::string ScratchFileName; ///< ExeDir + "tmp.wav"
    std::string MixFileName;     ///< the file chosen for mixing; empty for none
    std::string FileName;        ///< the document file name (the save dialog's)
    std::int32_t SelStart = 1;   ///< selection, 1-based samples of CurrentWave
    std::int32_t SelEnd = 1;     ///< below SelStart when the markers cross
    EditCurve Curve;             ///< Points, PointCount
    /// True until the first sine fill of the run. Kept here, not in the curve, so that replacing
    /// the curve or making a new document never resets it.
    bool SinFirstUse = true;
    float Period = 0.001f;         ///< seconds of one cycle of the curve
    std::int32_t PeriodScale = 10; ///< decade multiplier of the period control
    EditKind EditMode = EditKind::emWaveform;
    std::uint32_t RandSeed = 0; ///< the noise generator's seed; never reseeded
    /// What the reader left out of the file hFileOpen read last; none when it kept all of it.
    std::optional<WavCut> ReadCut;
    /// What the reader left out of the file FileName names when it was opened: a save over that
    /// file would replace its whole sound with the shorter one. None for a new document and
    /// after a save.
    std::optional<WavCut> FileNameCut;

    /// "discard memory": stops playback and discards the candidate; WorkWave takes the current
    /// format. Its counts are left as they were: they mean something only with a candidate.
    void Dmem();

    /// Makes the candidate current by exchanging the buffers (no sample is copied), then Dmem.
    /// `withFormat` also takes the candidate's format (format apply and opening a file).
    void CommitWork(bool withFormat);

    /// "length conversion": builds a copy of the current sound `position` tenths of a second long
    /// (1..100, the length control) and writes it to the scratch file. May throw IoError (the
    /// candidate stays built, PreviewState psNone) and SizeError (nothing changed).
    void LongHenkanWave(int position);

    /// The window-less steps of a new document: one `lengthPosition` tenths of a second of 8-bit
    /// silence at 11025 Hz, the default curve and period, committed, Saved. `periodPosition` is
    /// the period control's position. May throw IoError when the scratch file can't be
    /// written: the new document is then complete all the same.
    void NewFile(int lengthPosition, int periodPosition);

    /// Writes the scratch file ScratchFileName. May throw IoError.
    void CreateFile(const WAVEFORMATEX& format, const std::optional<SampleBuffer>& data,
                    std::int32_t byteCount);

    /// "file open": reads `path` into WorkWave and sets ReadCut. On a refusal it beeps, shows the
    /// reader's message and returns false; the caller then must not use WorkWave. Throws
    /// SizeError, with nothing changed, for a sound larger than a sound can be.
    bool hFileOpen(const std::string& path);

    /// Opens `path` as the document: hFileOpen, then adoptOpenedFile. On a refusal (the message
    /// already shown) returns false and the current sound, Saved and FileName stay as they were.
    bool openFile(const std::string& path);

    /// After a successful hFileOpen of `path`: commits the sound read with its format, marks the
    /// document saved and makes `path` its file name. Apart from hFileOpen so that a dropped file
    /// can be read before the save question is asked.
    void adoptOpenedFile(const std::string& path);

    /// Reports a file the WAV reader refused: the beep, then the reader's message for `error`.
    void reportReadRefusal(WavReadError error, const std::string& path);

    /// The test button of a group: stop, build unless the candidate is the group's own, play.
    /// May throw what `build` throws.
    void Test(PreviewKind own, const std::function<void()>& build);

    /// The apply button of a group: build unless the candidate is the group's own, commit (with
    /// the format for the format group), keep the replaced sound for undo, mark unsaved. The
    /// caller redraws. May throw what `build` throws; then nothing is committed.
    void Apply(PreviewKind own, const std::function<void()>& build);

    /// "PLAY": plays the current sound through the scratch file, copying it once. May throw
    /// IoError.
    void Play();

    /// Takes back the last applied change (length, edit or format): the sound before it becomes
    /// current again, with its format and counts. Discards the candidate first. The document is
    /// saved again exactly when that sound is the one last saved or opened. False, and nothing
    /// changed, when there is nothing to undo.
    bool undo();
    /// Applies again the change undo took back; false, and nothing changed, when there is none.
    bool redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    /// The current sound has been saved to FileName: Saved, and the state undo and redo come
    /// back to; the file now holds the whole sound.
    void markSaved();

    /// Installs a built candidate as the one of group `kind` (psLength, psEdit, psFormat or
    /// psCurrent): WorkWave takes its buffer, counts and format, the scratch file is written, and
    /// only then PreviewState becomes `kind`. Every builder and "PLAY" ends here, after its Dmem.
    /// May throw IoError: WorkWave keeps the candidate and PreviewState stays psNone, so the next
    /// test, apply or "PLAY" builds and writes again.
    void installCandidate(PreviewKind kind, WaveSlot candidate);

private:
    AudioPlayer& m_player;
    Messages& m_messages;
    std::string m_programDir;
    std::string m_scratchName;
    /// The sounds each apply replaced; cleared by a new document and by opening a file.
    History m_history;
};

} // namespace purmok
