// The import dialog.
#include "ui/ImportDialog.h"

#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace purmok {

namespace {

/// A label of `text` named `name`, its text selectable so that a user can copy the format.
QLabel* value(const char* name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString bitsText(const SoundFileInfo& info)
{
    switch (info.kind) {
    case SampleKind::Integer:
        return QString::number(info.bits);
    case SampleKind::Float:
        return u8(texts::kFloatBits).arg(info.bits);
    case SampleKind::Compressed:
        break;
    }
    return u8(texts::kCompressedBits);
}

QString lengthText(const SoundFileInfo& info)
{
    if (info.frames == kUnknownFrames) {
        return u8(texts::kUnknownLength);
    }
    return u8(texts::kSecondsText).arg(info.seconds, 0, 'f', 3);
}

} // namespace

ImportDialog::ImportDialog(const SoundFileInfo& info, const ImportChoice& initial, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(u8(texts::kImportTitle));

    auto* source = new QGroupBox(u8(texts::kImportSourceGroup));
    auto* sourceForm = new QFormLayout(source);
    sourceForm->addRow(u8(texts::kFormatLabel),
                       value("sourceFormat", QString::fromStdString(info.format)));
    sourceForm->addRow(u8(texts::kRateLabel),
                       value("sourceRate", u8(texts::kHertz).arg(info.rate)));
    sourceForm->addRow(u8(texts::kBitsLabel), value("sourceBits", bitsText(info)));
    sourceForm->addRow(u8(texts::kChannelsLabel),
                       value("sourceChannels", QString::number(info.channels)));
    sourceForm->addRow(u8(texts::kLengthLabel), value("sourceLength", lengthText(info)));

    auto* target = new QGroupBox(u8(texts::kImportTargetGroup));
    auto* targetForm = new QFormLayout(target);
    targetForm->addRow(u8(texts::kChannelsLabel),
                       value("targetChannels", u8(texts::kMeanOfChannels)));
    m_rate = new QComboBox;
    m_rate->setObjectName(QStringLiteral("rateChoice"));
    for (const std::uint32_t rate : kEditorRates) {
        m_rate->addItem(u8(texts::kHertz).arg(rate), rate);
    }
    m_rate->setCurrentIndex(m_rate->findData(initial.rate));
    targetForm->addRow(u8(texts::kRateLabel), m_rate);
    m_bits = new QComboBox;
    m_bits->setObjectName(QStringLiteral("bitsChoice"));
    m_bits->addItem(QStringLiteral("8"), 8);
    m_bits->addItem(QStringLiteral("16"), 16);
    m_bits->setCurrentIndex(m_bits->findData(initial.bits));
    targetForm->addRow(u8(texts::kBitsLabel), m_bits);
    targetForm->addRow(value("ditherNote", u8(texts::kDitherNote)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(target);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ImportChoice ImportDialog::choice() const
{
    return ImportChoice{m_rate->currentData().toUInt(),
                        static_cast<std::uint16_t>(m_bits->currentData().toUInt())};
}

} // namespace purmok
