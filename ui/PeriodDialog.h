// The period entry: a small dialog that gives the period from a value and its unit, from a note
// value at a tempo, or as whole cycles over the selection.
#pragma once

#include "document/Messages.h"
#include "document/PeriodText.h"

#include "ui/HelpViewer.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace purmok {

/// "周期を入力". Each control carries an objectName for tests: the choices PeriodByValue,
/// PeriodByNote and PeriodByCycles; the value PeriodValue with its unit PeriodUnit; the note
/// PeriodNote, its kind PeriodNoteKind and the tempo PeriodBpm; the cycles PeriodCycles; the
/// result or the reason PeriodResult; the buttons PeriodOk and PeriodCancel. The value field
/// takes every text form of a period: a text that names its unit ("120ms", "1/8@120bpm") is
/// read as it stands, a bare number in the unit chosen beside it. OK on an entry that can't be
/// taken beeps and shows the reason, and the dialog stays open. Kept by the window from one use
/// to the next, so it shows the last entry again.
class PeriodDialog : public QDialog
{
    Q_OBJECT
public:
    PeriodDialog(QWidget* parent, Messages& messages);

    /// Runs the dialog for a sound of `rate` samples a second whose selection is
    /// SelStart..SelEnd; the value field starts with `period` in seconds the first time. The
    /// period entered, rounded once, or none when cancelled.
    std::optional<float> ask(float period, std::uint32_t rate, std::int32_t selStart,
                             std::int32_t selEnd);

    /// The entry as the controls stand, checked against the sound given to ask().
    EnteredPeriod entry() const;

    /// The period text the value or note controls stand for, as the command line takes it.
    QString periodText() const;

protected:
    void done(int result) override;
    /// F1 opens the period entry's help page.
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The entry and its text as the controls stand, worked out once for each state of them:
    /// the several signals of one change read the same result.
    struct Entry
    {
        EnteredPeriod entered;
        QString text; ///< periodText()
    };
    const Entry& current() const;
    void showResult();

    Messages& m_messages;
    HelpViewer m_help;
    /// What current() last worked out, and the state of the controls it came from.
    mutable Entry m_entry;
    mutable QStringList m_entryFrom;
    std::uint32_t m_rate = 0;
    std::int32_t m_selStart = 1;
    std::int32_t m_selEnd = 0;
    bool m_valueSet = false; ///< the value field was filled from the period once

    QRadioButton* m_byValue = nullptr;
    QLineEdit* m_value = nullptr;
    QComboBox* m_unit = nullptr;
    QRadioButton* m_byNote = nullptr;
    QComboBox* m_note = nullptr;
    QComboBox* m_noteKind = nullptr;
    QLineEdit* m_bpm = nullptr;
    QRadioButton* m_byCycles = nullptr;
    QSpinBox* m_cycles = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace purmok
