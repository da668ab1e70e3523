// The export dialog.
#include "ui/ExportDialog.h"

#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace purmok {

ExportDialog::ExportDialog(const WAVEFORMATEX& format, QWidget* parent, Language language)
    : QDialog(parent), m_help(this, helpFileName(language))
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tx(texts::kExportTitle));

    m_format = new QComboBox;
    m_format->setObjectName(QStringLiteral("formatChoice"));
    for (std::size_t i = 0; i < kExportFormats.size(); ++i) {
        const ExportFormatName& f = kExportFormats[i];
        const QString label = QCoreApplication::translate("exchange", f.label);
        m_format->addItem(f.format == ExportFormat::OggVorbis
                              ? tx(texts::kVorbisQualityText).arg(label).arg(kVorbisQuality)
                              : label,
                          static_cast<int>(i));
    }
    m_rate = new QComboBox;
    m_rate->setObjectName(QStringLiteral("rateChoice"));
    m_rate->addItem(tx(texts::kOwnRate).arg(format.nSamplesPerSec), format.nSamplesPerSec);
    for (const std::uint32_t rate : kExportRates) {
        if (rate != format.nSamplesPerSec) {
            m_rate->addItem(tx(texts::kHertz).arg(rate), rate);
        }
    }

    auto* form = new QFormLayout;
    form->addRow(tx(texts::kFormatLabel), m_format);
    form->addRow(tx(texts::kRateLabel), m_rate);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ExportChoice ExportDialog::choice() const
{
    const auto index = static_cast<std::size_t>(m_format->currentData().toInt());
    return ExportChoice{kExportFormats[index].format, m_rate->currentData().toUInt()};
}

void ExportDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        m_help.showContext(kExportHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace purmok
