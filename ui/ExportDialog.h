// The export dialog: the file format and the rate of an exported sound.
#pragma once

#include "exchange/Export.h"
#include "sound/WaveFormat.h"
#include "ui/HelpViewer.h"

#include <QDialog>

class QComboBox;

namespace purmok {

/// Offers the formats of kExportFormats and the rates: the sound's own (`format`'s), then those
/// of kExportRates it differs from. Its controls carry objectNames for tests: formatChoice,
/// rateChoice (combo boxes) and buttons.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    /// F1 opens the export's help page in `language`.
    ExportDialog(const WAVEFORMATEX& format, QWidget* parent,
                 Language language = Language::Japanese);

    /// The format and rate chosen.
    ExportChoice choice() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpViewer m_help;
    QComboBox* m_format = nullptr;
    QComboBox* m_rate = nullptr;
};

} // namespace purmok
