// The sound document: candidate cycle, length change and the default document.
#include "document/Document.h"

#include "base/Numeric.h"
#include "curve/CurveShape.h"
#include "document/Errors.h"
#include "document/PeriodControl.h"
#include "document/WavFile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace purmok {

Document::Document(AudioPlayer& player, Messages& messages, std::string programDir,
                   std::string scratchName)
    : m_player(player), m_messages(messages), m_programDir(std::move(programDir)),
      m_scratchName(std::move(scratchName))
{
}

void Document::Dmem()
{
    m_player.stop();
    WorkWave.Data.reset();
    PreviewState = PreviewKind::psNone;
    WorkWave.Format = CurrentWave.Format;
}

void Document::CommitWork(bool withFormat)
{
    std::swap(CurrentWave.Data, WorkWave.Data);
    if (withFormat) {
        CurrentWave.Format = WorkWave.Format;
    }
    copyLength(CurrentWave, WorkWave);
    Dmem();
}

void Document::LongHenkanWave(int position)
{
    // Rounded to a float on purpose: 1.4 s is stored as 1.39999998 s, so 11025 Hz gives 15434
    // samples, not 15435.
    const float seconds = f32(Extended(position) / 10);
    const std::uint32_t rate = CurrentWave.Format.nSamplesPerSec;
    const std::int64_t count = truncToInt64(Extended(rate) * Extended(seconds));
    // A file can declare an absurd rate: refused here, before anything is discarded. Seconds is
    // worked out again from the sample count.
    WaveSlot candidate = slotOfLength(CurrentWave.Format, count);

    Dmem();
    candidate.Data = allocateBuffer(candidate.ByteCount);
    if (candidate.Data) {
        SampleBuffer& out = *candidate.Data;
        // A longer sound keeps the whole old sound at its head followed by silence;
        // a shorter one keeps the head and drops the tail.
        const std::int32_t kept = std::min(candidate.ByteCount, CurrentWave.ByteCount);
        if (kept > 0) {
            std::memcpy(out.data(), CurrentWave.Data->data(), static_cast<std::size_t>(kept));
        }
        std::fill(out.begin() + kept, out.end(), silenceByte(candidate.Format.nBlockAlign));
    }
    installCandidate(PreviewKind::psLength, std::move(candidate));
}

void Document::NewFile(int lengthPosition, int periodPosition)
{
    CurrentWave.Data.reset();
    Dmem();
    CurrentWave.Format = pcmFormat(kRate11k, 1);
    WorkWave.Format = CurrentWave.Format;
    EditMode = EditKind::emWaveform;
    ExeDir = m_programDir;
    ScratchFileName = ExeDir + m_scratchName;
    FileName = ExeDir + "NewFile.wav";
    FileNameCut.reset();
    MixFileName.clear();
    PeriodScale = 10;
    PreviewState = PreviewKind::psNone;
    resetCurve(Curve);
    Period = periodAt(periodPosition, PeriodScale);

    // The empty sound the length change starts from: nothing of it is copied.
    CurrentWave.Data = SampleBuffer(1);
    copyLength(CurrentWave, slotOfLength(CurrentWave.Format, 0));
    // With no folder to write the scratch file in, the document is made all the same (the
    // candidate stays built) and the failure reported once it is whole.
    std::optional<IoError> unwritten;
    try {
        Apply(PreviewKind::psLength, [&] { LongHenkanWave(lengthPosition); });
    } catch (const IoError& e) {
        unwritten = e;
        CommitWork(false);
    }

    SelStart = 1;
    SelEnd = CurrentWave.SampleCount;
    m_history.clear();
    Saved = true;
    if (unwritten) {
        throw *unwritten;
    }
}

void Document::CreateFile(const WAVEFORMATEX& format, const std::optional<SampleBuffer>& data,
                          std::int32_t byteCount)
{
    writeWavFile(ScratchFileName, format, data ? data->data() : nullptr, data ? byteCount : 0);
}

bool Document::hFileOpen(const std::string& path)
{
    ReadCut.reset();
    WavReadOutcome read = readWavFile(path, WorkWave.Format);
    if (read.formatAccepted) {
        Dmem();
        WorkWave.Format = read.sound.Format;
    }
    if (read.error != WavReadError::None) {
        reportReadRefusal(read.error, path);
        return false;
    }
    WorkWave.Data = std::move(read.sound.Data);
    copyLength(WorkWave, read.sound);
    ReadCut = read.cut;
    return true;
}

bool Document::openFile(const std::string& path)
{
    if (!hFileOpen(path)) {
        return false;
    }
    adoptOpenedFile(path);
    return true;
}

void Document::adoptOpenedFile(const std::string& path)
{
    CommitWork(true);
    m_history.clear();
    Saved = true;
    FileName = path;
    FileNameCut = ReadCut;
}

void Document::reportReadRefusal(WavReadError error, const std::string& path)
{
    m_messages.beep();
    m_messages.showMessage(wavReadMessage(error, path));
}

void Document::Test(PreviewKind own, const std::function<void()>& build)
{
    m_player.stop();
    if (PreviewState != own) {
        build();
    }
    m_player.playFile(ScratchFileName);
}

void Document::Apply(PreviewKind own, const std::function<void()>& build)
{
    if (PreviewState != own) {
        build();
    }
    // The replaced sound keeps its buffer for undo: taken out before the commit, whose discard
    // would free it.
    WaveSlot replaced;
    replaced.Data = std::exchange(CurrentWave.Data, std::nullopt);
    replaced.Format = CurrentWave.Format;
    copyLength(replaced, CurrentWave);
    CommitWork(own == PreviewKind::psFormat);
    m_history.push(std::move(replaced));
    Saved = false;
}

bool Document::undo()
{
    if (!m_history.canUndo()) {
        return false;
    }
    Dmem();
    m_history.undo(CurrentWave);
    WorkWave.Format = CurrentWave.Format;
    Saved = m_history.atSavedState();
    return true;
}

bool Document::redo()
{
    if (!m_history.canRedo()) {
        return false;
    }
    Dmem();
    m_history.redo(CurrentWave);
    WorkWave.Format = CurrentWave.Format;
    Saved = m_history.atSavedState();
    return true;
}

void Document::markSaved()
{
    m_history.markSaved();
    Saved = true;
    FileNameCut.reset();
}

void Document::Play()
{
    m_player.stop();
    if (PreviewState != PreviewKind::psCurrent) {
        Dmem();
        WaveSlot copy;
        copy.Format = CurrentWave.Format;
        copy.Data = allocateBuffer(CurrentWave.ByteCount);
        if (copy.Data) {
            std::memcpy(copy.Data->data(), CurrentWave.Data->data(), copy.Data->size());
        }
        copyLength(copy, CurrentWave);
        installCandidate(PreviewKind::psCurrent, std::move(copy));
    }
    m_player.playFile(ScratchFileName);
}

void Document::installCandidate(PreviewKind kind, WaveSlot candidate)
{
    PreviewState = PreviewKind::psNone;
    WorkWave = std::move(candidate);
    CreateFile(WorkWave.Format, WorkWave.Data, WorkWave.ByteCount);
    PreviewState = kind;
}

} // namespace purmok
