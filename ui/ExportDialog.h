// The export dialog: the file format, the rate and the options that make a game-ready file.
#pragma once

#include "exchange/Export.h"
#include "sound/WaveFormat.h"
#include "ui/HelpViewer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace purmok {

/// The choices of the export dialog, kept by the window from one export to the next. Every
/// option is off at first.
struct ExportDialogState
{
    std::size_t formatRow = 0;           ///< index of kExportFormats
    std::optional<std::uint32_t> rate{}; ///< none: the sound's own
    bool selectionOnly = false;          ///< the marked stretch alone
    enum class Loop { None, Selection, Whole } loop = Loop::None;
    double crossfadeMs = 0;
    bool normalize = false;
    double loudnessTarget = kDefaultLoudnessTarget;
    double truePeakCeiling = kDefaultTruePeakCeiling;
    bool trim = false;
    double trimThreshold = -60;
    double fadeInMs = 0;
    double fadeOutMs = 0;
    double quality = kVorbisQuality;
};

/// The export's choice of `state` for a sound whose selection is the 1-based samples
/// selStart..selEnd (crossed allowed) of `count`: the stretch and the loop as 0-based samples.
ExportChoice exportChoiceOf(const ExportDialogState& state, std::uint32_t soundRate,
                            std::int32_t selStart, std::int32_t selEnd, std::int32_t count);

/// Offers the formats of kExportFormats that libsndfile writes, the rates (the sound's own,
/// `format`'s, then those of kExportRates it differs from) and the options, starting from
/// `last`. Its controls carry objectNames for tests: formatChoice, rateChoice, loopChoice (combo
/// boxes), selectionOnly, normalizeChoice, trimChoice (check boxes), crossfadeChoice,
/// loudnessTarget, truePeakCeiling, trimThreshold, fadeInChoice, fadeOutChoice, qualityChoice
/// (spin boxes), shortNote (a label) and buttons.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    /// F1 opens the export's help page in `language`, What's This on a control the page of its
    /// option.
    ExportDialog(const WAVEFORMATEX& format, const ExportDialogState& last, QWidget* parent,
                 Language language = Language::Japanese);

    /// The format and rate chosen, every option off.
    ExportChoice choice() const;
    /// Everything chosen.
    ExportDialogState state() const;

private:
    void followFormat();

    HelpViewer m_help;
    WAVEFORMATEX m_sound;
    QComboBox* m_format = nullptr;
    QComboBox* m_rate = nullptr;
    QCheckBox* m_selectionOnly = nullptr;
    QComboBox* m_loop = nullptr;
    QDoubleSpinBox* m_crossfade = nullptr;
    QCheckBox* m_normalize = nullptr;
    QDoubleSpinBox* m_target = nullptr;
    QDoubleSpinBox* m_ceiling = nullptr;
    QCheckBox* m_trim = nullptr;
    QDoubleSpinBox* m_trimThreshold = nullptr;
    QDoubleSpinBox* m_fadeIn = nullptr;
    QDoubleSpinBox* m_fadeOut = nullptr;
    QDoubleSpinBox* m_quality = nullptr;
};

} // namespace purmok
