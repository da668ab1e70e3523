// The export dialog.
#include "ui/ExportDialog.h"

#include "ui/DialogHelp.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace purmok {

namespace {

QDoubleSpinBox* numberBox(const char* name, double min, double max, int decimals,
                          const char* suffix, int help)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setDecimals(decimals);
    box->setSuffix(tx(suffix));
    box->setProperty("helpContext", help);
    return box;
}

QCheckBox* checkBox(const char* name, const char* text, int help)
{
    auto* box = new QCheckBox(tx(text));
    box->setObjectName(QLatin1String(name));
    box->setProperty("helpContext", help);
    return box;
}

} // namespace

// Turns the dialog's state into an export order for one sound. Options that are off, or that the
// format can't carry, are not copied and stay as ExportChoice makes them. `formatRow` must be a
// row of kExportFormats, as it is used unchecked as an index.
ExportChoice exportChoiceOf(const ExportDialogState& state, std::uint32_t soundRate,
                            std::int32_t selStart, std::int32_t selEnd, std::int32_t count)
{
    ExportChoice choice{kExportFormats[state.formatRow].format, state.rate.value_or(soundRate)};
    // The markers' samples, checked against the sound: a selection can only hold its samples.
    const std::int32_t first = std::clamp(std::min(selStart, selEnd), 1, std::max(count, 1)) - 1;
    // Markers count from 1 and may stand in either order; the results count from 0. With markers 5
    // and 2 in 100 samples, first is 1 and last is 4; with 2 and 10 in 3 samples, they are 1 and
    // 2. An empty sound uses an upper bound of 1, since clamp needs its bounds in order, and
    // `hasSamples` then keeps the resulting 0 and 0 from being used.
    const std::int32_t last = std::clamp(std::max(selStart, selEnd), 1, std::max(count, 1)) - 1;
    const bool hasSamples = count > 0;
    if (state.selectionOnly && hasSamples) {
        choice.stretch = SampleSpan{first, last};
    }
    // The format is asked again because a greyed loop box keeps its choice and state() still
    // reports it.
    if (state.loop != ExportDialogState::Loop::None && carriesLoop(choice.format)) {
        choice.loop = LoopChoice{};
        // For the whole sound the span stays as LoopChoice{} leaves it; a selection in an empty
        // sound ends the same way.
        if (state.loop == ExportDialogState::Loop::Selection && hasSamples) {
            choice.loop->span = SampleSpan{first, last};
        }
        choice.crossfadeMs = state.crossfadeMs;
    }
    if (state.normalize) {
        choice.loudnessTarget = state.loudnessTarget;
        choice.truePeakCeiling = state.truePeakCeiling;
    }
    if (state.trim) {
        choice.trimThreshold = state.trimThreshold;
    }
    choice.fadeInMs = state.fadeInMs;
    choice.fadeOutMs = state.fadeOutMs;
    // A quality equal to kVorbisQuality is left unset, whichever codec is chosen, so a default
    // left alone and the same number typed by hand give the same order. The comparison is exact,
    // and the box rounds to two decimals: a constant with more digits would never match a value
    // from it.
    if (hasQuality(choice.format) && state.quality != kVorbisQuality) {
        choice.quality = state.quality;
    }
    return choice;
}

// Builds the controls from `last`, then connects them, then calls followFormat() once. Connecting
// earlier would let a setCurrentIndex() or setChecked() run followFormat() while some of the
// controls it touches are not made yet.
ExportDialog::ExportDialog(const WAVEFORMATEX& format, const ExportDialogState& last,
                           QWidget* parent, Language language)
    : QDialog(parent), m_help(this, helpFileName(language)), m_sound(format)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tx(texts::kExportTitle));

    m_format = new QComboBox;
    m_format->setObjectName(QStringLiteral("formatChoice"));
    for (std::size_t i = 0; i < kExportFormats.size(); ++i) {
        const ExportFormatName& f = kExportFormats[i];
        if (!exportable(f.format)) {
            continue;
        }
        const QString label = QCoreApplication::translate("exchange", f.label);
        // Each item carries its row in kExportFormats, since skipped formats make the two
        // numberings differ: if row 1 can't be exported, row 2 stands second in the box and still
        // carries 2.
        m_format->addItem(f.format == ExportFormat::OggVorbis
                              ? tx(texts::kVorbisQualityText).arg(label).arg(kVorbisQuality)
                              : label,
                          static_cast<int>(i));
    }
    // findData() gives -1 when the last format is not offered; the first one is chosen then.
    m_format->setCurrentIndex(std::max(0, m_format->findData(static_cast<int>(last.formatRow))));
    m_rate = new QComboBox;
    m_rate->setObjectName(QStringLiteral("rateChoice"));
    // The sound's own rate must stay the first item: state() takes index 0 to mean that no other
    // rate was chosen.
    m_rate->addItem(tx(texts::kOwnRate).arg(format.nSamplesPerSec), format.nSamplesPerSec);
    for (const std::uint32_t rate : kExportRates) {
        if (rate != format.nSamplesPerSec) {
            m_rate->addItem(tx(texts::kHertz).arg(rate), rate);
        }
    }
    // A remembered rate that equals this sound's own finds the first item, and so counts as the
    // own rate from here on. One that is not listed falls back to it too.
    if (last.rate) {
        m_rate->setCurrentIndex(std::max(0, m_rate->findData(*last.rate)));
    }

    auto* form = new QFormLayout;
    form->addRow(tx(texts::kFormatLabel), m_format);
    form->addRow(tx(texts::kRateLabel), m_rate);

    auto* options = new QGroupBox(tx(texts::kExportOptionsGroup));
    auto* optionForm = new QFormLayout(options);
    m_selectionOnly = checkBox("selectionOnly", texts::kSelectionOnly, kExportShapeHelpContext);
    m_selectionOnly->setChecked(last.selectionOnly);
    optionForm->addRow(m_selectionOnly);
    m_loop = new QComboBox;
    m_loop->setObjectName(QStringLiteral("loopChoice"));
    m_loop->setProperty("helpContext", kExportLoopHelpContext);
    // "None" must stay first, as followFormat() takes index 0 for no loop.
    m_loop->addItem(tx(texts::kLoopNone), static_cast<int>(ExportDialogState::Loop::None));
    m_loop->addItem(tx(texts::kLoopSelection),
                    static_cast<int>(ExportDialogState::Loop::Selection));
    m_loop->addItem(tx(texts::kLoopWhole), static_cast<int>(ExportDialogState::Loop::Whole));
    // There is no fallback here: a Loop value without an item would leave the box empty, so a new
    // value needs its item above.
    m_loop->setCurrentIndex(m_loop->findData(static_cast<int>(last.loop)));
    optionForm->addRow(tx(texts::kLoopLabel), m_loop);
    m_crossfade =
        numberBox("crossfadeChoice", 0, 10000, 0, texts::kMsSuffix, kExportLoopHelpContext);
    m_crossfade->setValue(last.crossfadeMs);
    optionForm->addRow(tx(texts::kCrossfadeLabel), m_crossfade);
    m_normalize = checkBox("normalizeChoice", texts::kNormalize, kExportLoudnessHelpContext);
    m_normalize->setChecked(last.normalize);
    m_target =
        numberBox("loudnessTarget", -70, 0, 1, texts::kLufsSuffix, kExportLoudnessHelpContext);
    m_target->setValue(last.loudnessTarget);
    // The check box takes the label's place in the row, beside the number it switches on.
    optionForm->addRow(m_normalize, m_target);
    m_ceiling =
        numberBox("truePeakCeiling", -20, 0, 1, texts::kDbtpSuffix, kExportLoudnessHelpContext);
    m_ceiling->setValue(last.truePeakCeiling);
    optionForm->addRow(tx(texts::kTruePeakLabel), m_ceiling);
    auto* note = new QLabel(tx(texts::kShortLoudnessNote));
    note->setObjectName(QStringLiteral("shortNote"));
    note->setWordWrap(true);
    optionForm->addRow(note);
    m_trim = checkBox("trimChoice", texts::kTrim, kExportShapeHelpContext);
    m_trim->setChecked(last.trim);
    m_trimThreshold =
        numberBox("trimThreshold", -120, 0, 1, texts::kDbfsSuffix, kExportShapeHelpContext);
    m_trimThreshold->setValue(last.trimThreshold);
    optionForm->addRow(m_trim, m_trimThreshold);
    m_fadeIn = numberBox("fadeInChoice", 0, 10000, 0, texts::kMsSuffix, kExportShapeHelpContext);
    m_fadeIn->setValue(last.fadeInMs);
    optionForm->addRow(tx(texts::kFadeInLabel), m_fadeIn);
    m_fadeOut = numberBox("fadeOutChoice", 0, 10000, 0, texts::kMsSuffix, kExportShapeHelpContext);
    m_fadeOut->setValue(last.fadeOutMs);
    optionForm->addRow(tx(texts::kFadeOutLabel), m_fadeOut);
    m_quality = numberBox("qualityChoice", 0, 1, 2, "", kExportShapeHelpContext);
    // The default step of 1 would cross the whole range in one click.
    m_quality->setSingleStep(0.05);
    m_quality->setValue(last.quality);
    optionForm->addRow(tx(texts::kQualityLabel), m_quality);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_format, &QComboBox::currentIndexChanged, this, &ExportDialog::followFormat);
    connect(m_loop, &QComboBox::currentIndexChanged, this, &ExportDialog::followFormat);
    connect(m_normalize, &QCheckBox::toggled, this, &ExportDialog::followFormat);
    connect(m_trim, &QCheckBox::toggled, this, &ExportDialog::followFormat);
    // Nothing was connected while the values were set, so the first enabling is done by hand.
    followFormat();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(options);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because addDialogHelp() puts its filter on the children it finds at that moment,
    // and the controls become the dialog's children when the layouts are set. The format and rate
    // boxes have no help context of their own and show the dialog's.
    addDialogHelp(*this, kExportHelpContext, [this](int context) { m_help.showContext(context); });
}

// Greys what the present choices don't use and changes no value, so going back to an earlier
// format brings its settings back as they were.
void ExportDialog::followFormat()
{
    const ExportFormat format =
        kExportFormats[static_cast<std::size_t>(m_format->currentData().toInt())].format;
    // Opus has one rate; MP3 no place for a loop; only the codecs have a quality.
    const bool opus = format == ExportFormat::OggOpus;
    m_rate->setEnabled(!opus);
    m_loop->setEnabled(carriesLoop(format));
    m_crossfade->setEnabled(carriesLoop(format) && m_loop->currentIndex() != 0);
    m_target->setEnabled(m_normalize->isChecked());
    m_ceiling->setEnabled(m_normalize->isChecked());
    m_trimThreshold->setEnabled(m_trim->isChecked());
    m_quality->setEnabled(hasQuality(format));
}

// Gives the format and rate alone. The other options need the markers and the sample count, which
// the dialog is not given; exportChoiceOf() joins them with state().
ExportChoice ExportDialog::choice() const
{
    const ExportDialogState s = state();
    return ExportChoice{kExportFormats[s.formatRow].format,
                        s.rate.value_or(m_sound.nSamplesPerSec)};
}

// Reads each control whether it is enabled or not, so the result can be given as `last` to the
// next dialog and restores greyed settings too.
ExportDialogState ExportDialog::state() const
{
    ExportDialogState s;
    s.formatRow = static_cast<std::size_t>(m_format->currentData().toInt());
    // The own rate is left unset and not stored as a number, so it follows the sound: kept from a
    // 44100 Hz sound, it opens at 22050 for one of 22050 Hz.
    if (m_rate->currentIndex() != 0) {
        s.rate = m_rate->currentData().toUInt();
    }
    s.selectionOnly = m_selectionOnly->isChecked();
    s.loop = static_cast<ExportDialogState::Loop>(m_loop->currentData().toInt());
    s.crossfadeMs = m_crossfade->value();
    s.normalize = m_normalize->isChecked();
    s.loudnessTarget = m_target->value();
    s.truePeakCeiling = m_ceiling->value();
    s.trim = m_trim->isChecked();
    s.trimThreshold = m_trimThreshold->value();
    s.fadeInMs = m_fadeIn->value();
    s.fadeOutMs = m_fadeOut->value();
    s.quality = m_quality->value();
    return s;
}

} // namespace purmok
