// The import dialog: what a sound file is, the stretch and the channels taken, and the rate and
// width it becomes.
#pragma once

#include "exchange/Import.h"
#include "ui/BackgroundTask.h"
#include "ui/HelpViewer.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace purmok {

/// Shows `info` (format, rate, bits, channels, length) and offers the stretch (start and length,
/// seconds of the file; at most what a sound holds), the channels, the rate and the sample width
/// of the imported sound, starting from `initial`. A length the file does not state is counted
/// from `input` in the background while the dialog is open, with its progress and a button to
/// stop counting (the dialog stays usable meanwhile; `hook` as BackgroundTask's). Its controls
/// carry objectNames for tests: sourceFormat, sourceRate, sourceBits, sourceChannels,
/// sourceLength (labels), countProgress (a progress bar), countCancel (a button), startChoice,
/// lengthChoice (spin boxes), channelChoice, rateChoice, bitsChoice (combo boxes) and buttons.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    /// F1 opens the import's help page in `language`, What's This on a control the page of its
    /// choice.
    ImportDialog(const SoundFileInfo& info, const ImportChoice& initial, const SoundInput& input,
                 ReadHook hook, QWidget* parent, Language language = Language::Japanese);

    /// The stretch, channels, rate and width chosen.
    ImportChoice choice() const;
    /// Whether a count of the length runs.
    bool counting() const;

private:
    void build(const ImportChoice& initial);
    void countFinished();
    void setLength(double seconds);

    HelpViewer m_help;
    SoundFileInfo m_info;
    QComboBox* m_rate = nullptr;
    QComboBox* m_bits = nullptr;
    QComboBox* m_channels = nullptr;
    QDoubleSpinBox* m_start = nullptr;
    QDoubleSpinBox* m_length = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QProgressBar* m_countProgress = nullptr;
    QPushButton* m_countCancel = nullptr;
    FrameCount m_counted; ///< written by the count's thread, read once it has finished
    /// Declared after what its thread writes: destroyed first, it stops the count and waits.
    std::unique_ptr<BackgroundTask> m_count;
};

} // namespace purmok
