// The import dialog.
#include "ui/ImportDialog.h"

#include "storage/WavFile.h"
#include "ui/DialogHelp.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace purmok {

namespace {

/// A label of `text` named `name`, its text selectable so that a user can copy the format.
QLabel* value(const char* name, const QString& text)
{
    // The label has no parent yet; it gets one when the caller adds it to a form that already sits
    // on a group box.
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    // Plain text, because the format string comes from the file: with the automatic setting,
    // characters such as < and > in it could be taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString bitsText(const SoundFileInfo& info)
{
    // The stated width is used for integer and float samples only; a compressed file gets a fixed
    // text whatever info.bits holds.
    switch (info.kind) {
    case SampleKind::Integer:
        return QString::number(info.bits);
    case SampleKind::Float:
        return tx(texts::kFloatBits).arg(info.bits);
    case SampleKind::Compressed:
        break;
    }
    return tx(texts::kCompressedBits);
}

QString lengthText(const SoundFileInfo& info)
{
    // While the frame count is unknown, info.seconds is not looked at. A known length is shown
    // with three decimals, as in the spin boxes: 2.267573 s reads 2.268.
    if (info.frames == kUnknownFrames) {
        return tx(texts::kUnknownLength);
    }
    return tx(texts::kSecondsText).arg(info.seconds, 0, 'f', 3);
}

/// A spin box of seconds named `name`, to the millisecond.
QDoubleSpinBox* secondsBox(const char* name, double max)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    // Set before the range and any value: a QDoubleSpinBox rounds both to the decimals it has at
    // that moment, and its default of two would turn a maximum of 2.268 into 2.27.
    box->setDecimals(3);
    box->setSingleStep(0.1);
    box->setRange(0, max);
    box->setSuffix(tx(texts::kSecondsSuffix));
    box->setProperty("helpContext", kImportStretchHelpContext);
    return box;
}

} // namespace

// The controls are built from m_info, the dialog's own copy, which countFinished() later
// completes. When the file states its length the constructor ends early and m_count stays null,
// which counting() allows for. Otherwise a BackgroundTask counts the frames into m_counted.
ImportDialog::ImportDialog(const SoundFileInfo& info, const ImportChoice& initial,
                           const SoundInput& input, ReadHook hook, QWidget* parent,
                           Language language)
    : QDialog(parent), m_help(this, helpFileName(language)), m_info(info)
{
    build(initial);
    addDialogHelp(*this, kImportHelpContext, [this](int context) { m_help.showContext(context); });
    if (info.frames != kUnknownFrames) {
        return;
    }
    // The length is counted while the dialog is open; it stays usable meanwhile.
    m_count = std::make_unique<BackgroundTask>(
        [this, input](const ReadProgress& progress) { m_counted = countFrames(input, progress); },
        std::move(hook), nullptr);
    m_countProgress->setVisible(true);
    m_countCancel->setVisible(true);
    m_lengthLabel->setText(tx(texts::kCountingLength).arg(0));
    // The fraction done drives a bar of 1000 steps and a whole percentage, both cut off rather
    // than rounded: 0.375 gives 375 on the bar and 37 in the text.
    connect(m_count.get(), &BackgroundTask::progressed, this, [this](double done) {
        m_countProgress->setValue(static_cast<int>(done * 1000));
        m_lengthLabel->setText(tx(texts::kCountingLength).arg(static_cast<int>(done * 100)));
    });
    // With the dialog as receiver, Qt runs the slot in the dialog's thread, where widgets may be
    // touched and m_counted is read.
    connect(m_count.get(), &BackgroundTask::finished, this, &ImportDialog::countFinished);
    connect(m_countCancel, &QPushButton::clicked, m_count.get(), &BackgroundTask::cancel);
    // Started only after the connections are made, so that even a very short count can't finish
    // before countFinished() is listening.
    m_count->start();
}

void ImportDialog::build(const ImportChoice& initial)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(tx(texts::kImportTitle));

    auto* source = new QGroupBox(tx(texts::kImportSourceGroup));
    auto* sourceForm = new QFormLayout(source);
    sourceForm->addRow(tx(texts::kFormatLabel),
                       value("sourceFormat", QString::fromStdString(m_info.format)));
    sourceForm->addRow(tx(texts::kRateLabel),
                       value("sourceRate", tx(texts::kHertz).arg(m_info.rate)));
    sourceForm->addRow(tx(texts::kBitsLabel), value("sourceBits", bitsText(m_info)));
    sourceForm->addRow(tx(texts::kChannelsLabel),
                       value("sourceChannels", QString::number(m_info.channels)));
    m_lengthLabel = value("sourceLength", lengthText(m_info));
    sourceForm->addRow(tx(texts::kLengthLabel), m_lengthLabel);
    // The bar and the button are hidden here; the constructor shows them only when a count is
    // started, and countFinished() hides them again.
    m_countProgress = new QProgressBar;
    m_countProgress->setObjectName(QStringLiteral("countProgress"));
    m_countProgress->setRange(0, 1000);
    m_countProgress->setTextVisible(false);
    m_countProgress->setVisible(false);
    m_countCancel = new QPushButton(tx(texts::kStopCounting));
    m_countCancel->setObjectName(QStringLiteral("countCancel"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one and stop the count
    // instead of accepting the dialog.
    m_countCancel->setAutoDefault(false);
    m_countCancel->setVisible(false);
    sourceForm->addRow(m_countProgress);
    sourceForm->addRow(m_countCancel);

    // The stretch: a file longer than a sound may be gives its first ten seconds unless another
    // start is chosen.
    m_start = secondsBox("startChoice", m_info.frames == kUnknownFrames ? 1e7 : m_info.seconds);
    m_start->setValue(static_cast<double>(initial.startFrame) / m_info.rate);
    sourceForm->addRow(tx(texts::kStartLabel), m_start);
    m_length = secondsBox("lengthChoice", kMaxSecondsKept);
    m_length->setMinimum(0.001);
    // The offered length is set first and recorded as "wholeValue"; an initial stretch then
    // changes only the value shown, so choice() can tell the two apart. A negative argument stands
    // for an unknown length.
    setLength(m_info.frames == kUnknownFrames ? -1.0 : m_info.seconds);
    if (initial.frames) {
        m_length->setValue(static_cast<double>(*initial.frames) / m_info.rate);
    }
    sourceForm->addRow(tx(texts::kStretchLengthLabel), m_length);
    m_channels = new QComboBox;
    m_channels->setObjectName(QStringLiteral("channelChoice"));
    m_channels->setProperty("helpContext", kImportStretchHelpContext);
    m_channels->addItem(tx(texts::kChannelMean), static_cast<int>(ChannelChoice::Mean));
    m_channels->addItem(tx(texts::kChannelLeft), static_cast<int>(ChannelChoice::Left));
    m_channels->addItem(tx(texts::kChannelRight), static_cast<int>(ChannelChoice::Right));
    m_channels->addItem(tx(texts::kChannelLoudest), static_cast<int>(ChannelChoice::Loudest));
    // Each item carries its ChannelChoice as data, and both this lookup and choice() go by that
    // data. The item's position matters too: showChannels takes index 0 for the mean, so that item
    // has to stay first.
    m_channels->setCurrentIndex(m_channels->findData(static_cast<int>(initial.channels)));
    // With a single channel there is nothing to choose, yet choice() still reads the selected item
    // of the disabled box.
    m_channels->setEnabled(m_info.channels > 1);
    sourceForm->addRow(tx(texts::kChannelChoiceLabel), m_channels);

    auto* target = new QGroupBox(tx(texts::kImportTargetGroup));
    auto* targetForm = new QFormLayout(target);
    QLabel* targetChannels = value("targetChannels", tx(texts::kMeanOfChannels));
    targetForm->addRow(tx(texts::kChannelsLabel), targetChannels);
    const auto showChannels = [this, targetChannels] {
        targetChannels->setText(m_channels->currentIndex() == 0
                                    ? tx(texts::kMeanOfChannels)
                                    : tx(texts::kOneChannelOf).arg(m_channels->currentText()));
    };
    connect(m_channels, &QComboBox::currentIndexChanged, this, showChannels);
    // The initial selection was made before the connection, so the text is brought in line by hand
    // once.
    showChannels();
    m_rate = new QComboBox;
    m_rate->setObjectName(QStringLiteral("rateChoice"));
    for (const std::uint32_t rate : kEditorRates) {
        m_rate->addItem(tx(texts::kHertz).arg(rate), rate);
    }
    // initial.rate has to be one of kEditorRates: findData() gives -1 for another value, which
    // leaves the box without a selection and choice() with a rate of 0. The same holds for the
    // width and its two items, 8 and 16.
    m_rate->setCurrentIndex(m_rate->findData(initial.rate));
    targetForm->addRow(tx(texts::kRateLabel), m_rate);
    m_bits = new QComboBox;
    m_bits->setObjectName(QStringLiteral("bitsChoice"));
    m_bits->addItem(QStringLiteral("8"), 8);
    m_bits->addItem(QStringLiteral("16"), 16);
    m_bits->setCurrentIndex(m_bits->findData(initial.bits));
    targetForm->addRow(tx(texts::kBitsLabel), m_bits);
    targetForm->addRow(value("ditherNote", tx(texts::kDitherNote)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(target);
    layout->addWidget(buttons);
    // The dialog follows its layout's size hint, so it grows and shrinks as the progress bar and
    // the stop button appear and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ImportDialog::setLength(double seconds)
{
    // The whole file when it fits a sound (or its length is unknown), else the most a sound
    // holds. The value shown then stands for "to the end" until it is changed.
    m_length->setValue(seconds < 0 ? kMaxSecondsKept : std::min<double>(seconds, kMaxSecondsKept));
    // Read back from the box rather than taken from `seconds`, because the box rounds to
    // milliseconds and applies its range. The later comparisons with == work only because both
    // sides went through the same rounding.
    m_length->setProperty("wholeValue", m_length->value());
    if (seconds >= 0) {
        m_start->setMaximum(seconds);
    }
}

void ImportDialog::countFinished()
{
    m_countProgress->setVisible(false);
    m_countCancel->setVisible(false);
    // After a refusal m_info.frames stays kUnknownFrames, so the limits stay as they were and
    // choice() keeps giving an explicit number of frames.
    if (m_counted.refusal) {
        m_lengthLabel->setText(tx(texts::kUnknownLength));
        return;
    }
    m_info.frames = m_counted.frames;
    m_info.seconds = static_cast<double>(m_counted.frames) / m_info.rate;
    m_lengthLabel->setText(lengthText(m_info));
    // Both values are taken before setLength(), which overwrites the box and its "wholeValue". A
    // length the user changed during the count is then put back, within the box's range; an
    // untouched one becomes the newly offered length.
    const bool untouched = m_length->value() == m_length->property("wholeValue").toDouble();
    const double chosen = m_length->value();
    setLength(m_info.seconds);
    if (!untouched) {
        m_length->setValue(chosen);
    }
}

bool ImportDialog::counting() const
{
    return m_count != nullptr && m_count->running();
}

ImportChoice ImportDialog::choice() const
{
    ImportChoice choice{m_rate->currentData().toUInt(),
                        static_cast<std::uint16_t>(m_bits->currentData().toUInt())};
    choice.channels = static_cast<ChannelChoice>(m_channels->currentData().toInt());
    // Seconds become frames at the source file's rate, not at the rate chosen for the result:
    // 0.001 s at 44100 Hz is 44.1, so 44 frames.
    const auto frames = [this](double seconds) {
        return static_cast<std::int64_t>(std::nearbyint(seconds * m_info.rate));
    };
    choice.startFrame = frames(m_start->value());
    // A length left as it was offered takes the file to its end (all of a file that fits a
    // sound, to the frame); one chosen is rounded to the nearest frame.
    const bool whole = m_length->value() == m_length->property("wholeValue").toDouble();
    // An unknown length never counts as fitting, so a count still running or refused leads to an
    // explicit number of frames below.
    const bool fits = m_info.frames != kUnknownFrames &&
                      m_info.frames - choice.startFrame <= maxImportFrames(m_info.rate);
    // choice.frames stays unset only for an untouched length, a start of 0 and a file that fits.
    // Going by the box would miss the exact end: 100000 frames at 44100 Hz show as 2.268 s, which
    // converts back to 100019 frames.
    if (!whole || !fits || choice.startFrame > 0) {
        choice.frames = std::min(frames(m_length->value()), maxImportFrames(m_info.rate));
    }
    return choice;
}

} // namespace purmok
