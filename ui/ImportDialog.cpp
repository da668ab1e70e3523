// The import dialog.
#include "ui/ImportDialog.h"

#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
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
        return tx(texts::kFloatBits).arg(info.bits);
    case SampleKind::Compressed:
        break;
    }
    return tx(texts::kCompressedBits);
}

QString lengthText(const SoundFileInfo& info)
{
    if (info.frames == kUnknownFrames) {
        return tx(texts::kUnknownLength);
    }
    return tx(texts::kSecondsText).arg(info.seconds, 0, 'f', 3);
}

} // namespace

ImportDialog::ImportDialog(const SoundFileInfo& info, const ImportChoice& initial, QWidget* parent,
                           Language language)
    : QDialog(parent), m_help(this, helpFileName(language))
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(tx(texts::kImportTitle));

    auto* source = new QGroupBox(tx(texts::kImportSourceGroup));
    auto* sourceForm = new QFormLayout(source);
    sourceForm->addRow(tx(texts::kFormatLabel),
                       value("sourceFormat", QString::fromStdString(info.format)));
    sourceForm->addRow(tx(texts::kRateLabel),
                       value("sourceRate", tx(texts::kHertz).arg(info.rate)));
    sourceForm->addRow(tx(texts::kBitsLabel), value("sourceBits", bitsText(info)));
    sourceForm->addRow(tx(texts::kChannelsLabel),
                       value("sourceChannels", QString::number(info.channels)));
    sourceForm->addRow(tx(texts::kLengthLabel), value("sourceLength", lengthText(info)));

    auto* target = new QGroupBox(tx(texts::kImportTargetGroup));
    auto* targetForm = new QFormLayout(target);
    targetForm->addRow(tx(texts::kChannelsLabel),
                       value("targetChannels", tx(texts::kMeanOfChannels)));
    m_rate = new QComboBox;
    m_rate->setObjectName(QStringLiteral("rateChoice"));
    for (const std::uint32_t rate : kEditorRates) {
        m_rate->addItem(tx(texts::kHertz).arg(rate), rate);
    }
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ImportChoice ImportDialog::choice() const
{
    return ImportChoice{m_rate->currentData().toUInt(),
                        static_cast<std::uint16_t>(m_bits->currentData().toUInt())};
}

void ImportDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        m_help.showContext(kImportHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace purmok
