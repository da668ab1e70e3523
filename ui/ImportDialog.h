// The import dialog: what a sound file is, and the rate and width it becomes.
#pragma once

#include "exchange/Import.h"
#include "ui/HelpViewer.h"

#include <QDialog>

class QComboBox;

namespace purmok {

/// Shows `info` (format, rate, bits, channels, length) and offers the rate and the sample width
/// of the imported sound, starting from `initial`. Its controls carry objectNames for tests:
/// sourceFormat, sourceRate, sourceBits, sourceChannels, sourceLength (labels), rateChoice,
/// bitsChoice (combo boxes) and buttons.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    /// F1 opens the import's help page in `language`.
    ImportDialog(const SoundFileInfo& info, const ImportChoice& initial, QWidget* parent,
                 Language language = Language::Japanese);

    /// The rate and width chosen.
    ImportChoice choice() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpViewer m_help;
    QComboBox* m_rate = nullptr;
    QComboBox* m_bits = nullptr;
};

} // namespace purmok
