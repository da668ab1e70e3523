// The period entry dialog.
#include "ui/PeriodDialog.h"

#include "base/MessageText.h"
#include "display/PanelTexts.h"
#include "ui/AsciiForms.h"
#include "ui/QtStrings.h"
#include "ui/RefusalTexts.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <charconv>

namespace purmok {

namespace {

/// A text of the program for a label, each of its line breaks a new line.
QString labelText(const std::string& text)
{
    return QString::fromStdString(withNewlines(text));
}

// Hands the widget back with its own type, so creating, naming and storing it fit in one
// expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

/// The shortest decimal that reads back as `period`: the value field's start.
QString secondsText(float period)
{
    char buffer[32];
    // Without a precision, to_chars gives the fewest digits that read back to the same float: 0.1f
    // becomes "0.1", not "0.100000001". It ignores the locale, and 32 characters hold any float.
    // No terminating zero is written, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, period);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

} // namespace

PeriodDialog::PeriodDialog(QWidget* parent, Messages& messages)
    : QDialog(parent), m_messages(messages), m_help(this, helpFileName(messages.language()))
{
    setObjectName(QStringLiteral("PeriodDialog"));
    setWindowTitle(tx(texts::kPeriodTitle));

    m_byValue = named(new QRadioButton(tx(texts::kPeriodByValue), this), "PeriodByValue");
    m_value = named(new QLineEdit(this), "PeriodValue");
    // Full-width digits and signs from an input method are read as their ASCII forms.
    m_value->setValidator(new AsciiFormsValidator(m_value));
    m_unit = named(new QComboBox(this), "PeriodUnit");
    // Each unit is the suffix that makes a bare number in the value field a period text.
    m_unit->addItem(tx(texts::kPeriodSeconds), QStringLiteral("s"));
    m_unit->addItem(QStringLiteral("ms"), QStringLiteral("ms"));
    m_unit->addItem(QStringLiteral("Hz"), QStringLiteral("Hz"));
    for (const int fps : {24, 30, 60}) {
        // The data is appended to the number as it stands: "2" with the 24 frames unit becomes
        // "2f@24".
        m_unit->addItem(tx(texts::kPeriodFrames).arg(fps), QStringLiteral("f@%1").arg(fps));
    }

    m_byNote = named(new QRadioButton(tx(texts::kPeriodByNote), this), "PeriodByNote");
    m_note = named(new QComboBox(this), "PeriodNote");
    for (const int d : {1, 2, 4, 8, 16, 32}) {
        m_note->addItem(QStringLiteral("1/%1").arg(d));
    }
    m_note->setCurrentIndex(3); // 1/8
    m_noteKind = named(new QComboBox(this), "PeriodNoteKind");
    // The data of a kind is what current() puts between the note and the "@"; a straight note adds
    // nothing.
    m_noteKind->addItem(tx(texts::kPeriodNoteStraight), QString());
    m_noteKind->addItem(tx(texts::kPeriodNoteDotted), QStringLiteral("."));
    m_noteKind->addItem(tx(texts::kPeriodNoteTriplet), QStringLiteral("t"));
    m_bpm = named(new QLineEdit(QStringLiteral("120"), this), "PeriodBpm");
    m_bpm->setValidator(new AsciiFormsValidator(m_bpm));

    m_byCycles = named(new QRadioButton(tx(texts::kPeriodByCycles), this), "PeriodByCycles");
    m_cycles = named(new AsciiSpinBox(this), "PeriodCycles");
    // Set before valueChanged is connected: if the range moves the box's starting value, that must
    // not choose the cycles.
    m_cycles->setRange(kMinCycles, kMaxCycles);

    m_result = named(new QLabel(this), "PeriodResult");
    // The result can repeat what was typed in the value field, which must not be read as markup.
    m_result->setTextFormat(Qt::PlainText);
    // Three lines are kept for it, and a long reason wraps, so the dialog keeps its size.
    m_result->setWordWrap(true);
    m_result->setMinimumHeight(3 * m_result->fontMetrics().lineSpacing());

    auto* buttons = new QDialogButtonBox(this);
    m_ok =
        named(buttons->addButton(tx(texts::kPeriodOk), QDialogButtonBox::AcceptRole), "PeriodOk");
    named(buttons->addButton(tx(texts::kPeriodCancel), QDialogButtonBox::RejectRole),
          "PeriodCancel");
    m_ok->setDefault(true);
    // accept() ends in the virtual done(), so the override there can still refuse the entry and
    // keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_byValue, 0, 0);
    grid->addWidget(m_value, 0, 1);
    grid->addWidget(m_unit, 0, 2, 1, 2);
    grid->addWidget(m_byNote, 1, 0);
    auto* note = new QHBoxLayout;
    note->addWidget(m_note);
    note->addWidget(m_noteKind);
    note->addWidget(new QLabel(QStringLiteral("@"), this));
    grid->addLayout(note, 1, 1);
    grid->addWidget(m_bpm, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("BPM"), this), 1, 3);
    grid->addWidget(m_byCycles, 2, 0);
    grid->addWidget(m_cycles, 2, 1);
    grid->addWidget(new QLabel(tx(texts::kPeriodCyclesAfter), this), 2, 2, 1, 2);
    grid->addWidget(m_result, 3, 0, 1, 4);
    grid->addWidget(buttons, 4, 0, 1, 4);
    // Checked while nothing is connected yet, so no result is worked out from the initial rate of
    // 0; ask() shows the first one.
    m_byValue->setChecked(true);

    // Working a control of a choice chooses it; every change shows the result again.
    const auto choose = [this](QRadioButton* choice) {
        choice->setChecked(true);
        // Needed although toggled also shows the result: setChecked() on a choice that is already
        // checked emits nothing.
        showResult();
    };
    // textEdited and activated come from the user only, so the setText() and setCurrentIndex()
    // calls in ask() don't switch the choice.
    connect(m_value, &QLineEdit::textEdited, this, [this, choose] { choose(m_byValue); });
    connect(m_unit, &QComboBox::activated, this, [this, choose] { choose(m_byValue); });
    connect(m_note, &QComboBox::activated, this, [this, choose] { choose(m_byNote); });
    connect(m_noteKind, &QComboBox::activated, this, [this, choose] { choose(m_byNote); });
    connect(m_bpm, &QLineEdit::textEdited, this, [this, choose] { choose(m_byNote); });
    // Unlike the signals above, valueChanged also follows a setValue() from code, which would
    // choose the cycles too.
    connect(m_cycles, &QSpinBox::valueChanged, this, [this, choose] { choose(m_byCycles); });
    for (QRadioButton* choice : {m_byValue, m_byNote, m_byCycles}) {
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // One switch toggles two buttons, the one going off and the one going on; the result
            // is shown for the latter.
            if (on) {
                showResult();
            }
        });
    }
    // These also catch changes made by code, which the connections above miss. One edit by the
    // user may therefore run showResult() several times; current() answers the repeats from its
    // kept entry.
    connect(m_value, &QLineEdit::textChanged, this, &PeriodDialog::showResult);
    connect(m_bpm, &QLineEdit::textChanged, this, &PeriodDialog::showResult);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &PeriodDialog::showResult);
    connect(m_note, &QComboBox::currentIndexChanged, this, &PeriodDialog::showResult);
    connect(m_noteKind, &QComboBox::currentIndexChanged, this, &PeriodDialog::showResult);
}

std::optional<float> PeriodDialog::ask(float period, std::uint32_t rate, std::int32_t selStart,
                                       std::int32_t selEnd)
{
    // Stored before any control is touched: filling the value field below runs showResult() at
    // once through textChanged, and that reads these three.
    m_rate = rate;
    m_selStart = selStart;
    m_selEnd = selEnd;
    // Only the first call fills the field. Later calls ignore `period` and keep the last entry,
    // which is checked against the new rate and selection.
    if (!m_valueSet) {
        m_valueSet = true;
        m_value->setText(secondsText(period));
        m_unit->setCurrentIndex(0);
    }
    // On a later call no control has changed and no signal comes, yet the rate or the selection
    // may differ.
    showResult();
    if (m_byValue->isChecked()) {
        m_value->setFocus();
        m_value->selectAll();
    } else if (m_byNote->isChecked()) {
        m_bpm->setFocus();
    } else {
        m_cycles->setFocus();
    }
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // done() lets Accepted through only when the entry has no refusal, so the period is valid
    // here.
    return entry().period;
}

// The reference is to m_entry, which the next call overwrites if the state has changed; copy what
// must last longer.
const PeriodDialog::Entry& PeriodDialog::current() const
{
    const QString value = m_value->text().trimmed();
    const QString bpm = m_bpm->text().trimmed();
    const QString choice = m_byNote->isChecked()     ? QStringLiteral("note")
                           : m_byCycles->isChecked() ? QStringLiteral("cycles")
                                                     : QStringLiteral("value");
    // Everything the entry depends on must be listed here. An input left out would let an outdated
    // entry be returned after it changes.
    const QStringList state{choice,
                            value,
                            m_unit->currentData().toString(),
                            m_note->currentText(),
                            m_noteKind->currentData().toString(),
                            bpm,
                            QString::number(m_cycles->value()),
                            QString::number(m_rate),
                            QString::number(m_selStart),
                            QString::number(m_selEnd)};
    // m_entryFrom starts as an empty list, which never equals these ten strings, so the first call
    // always works the entry out.
    if (state == m_entryFrom) {
        return m_entry;
    }
    m_entryFrom = state;
    if (m_byNote->isChecked()) {
        // 1/8, dotted, at 120 gives "1/8.@120bpm". An empty tempo gives an empty text instead of
        // "1/8.@bpm".
        m_entry.text = bpm.isEmpty()
                           ? QString()
                           : m_note->currentText() + m_noteKind->currentData().toString() +
                                 QLatin1Char('@') + bpm + QStringLiteral("bpm");
        m_entry.entered = enterPeriodText(m_entry.text.toStdString(), m_rate);
    } else {
        // A value that names no unit is read in the one chosen beside it.
        const QString unit = m_unit->currentData().toString();
        const PeriodTextOutcome parsed = parsePeriodText(value.toStdString(), unit.toStdString());
        // With ms chosen, "0.5" becomes "0.5ms", while "2s" names its unit and stays. An empty
        // field stays empty rather than becoming a bare unit. With the cycles chosen, the text is
        // still that of the value field.
        m_entry.text = value.isEmpty() || parsed.hasUnit ? value : value + unit;
        m_entry.entered = m_byCycles->isChecked()
                              ? enterCycles(m_selStart, m_selEnd, m_rate, m_cycles->value())
                              : enterParsedPeriod(parsed, m_rate);
    }
    return m_entry;
}

QString PeriodDialog::periodText() const
{
    return current().text;
}

EnteredPeriod PeriodDialog::entry() const
{
    return current().entered;
}

void PeriodDialog::showResult()
{
    const Entry& now = current();
    const EnteredPeriod entered = now.entered;
    if (entered.refusal) {
        m_result->setText(labelText(refusalText(*entered.refusal)));
        return;
    }
    // Both ends of the selection count: 101..200 is 100 samples, and the initial 1..0 is 0.
    // Widening to 64 bits first keeps the subtraction from overflowing.
    const QString source = m_byCycles->isChecked()
                               ? tx(texts::kPeriodCyclesSource)
                                     .arg(std::int64_t{m_selEnd} - m_selStart + 1)
                                     .arg(m_cycles->value())
                               : now.text;
    // Both texts go into one arg() call, so a "%1" typed in the value field is not taken for a
    // place marker.
    m_result->setText(
        tx(texts::kPeriodResult)
            .arg(QString::fromStdString(periodCaption(entered.period, m_messages.language())),
                 source));
}

void PeriodDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        m_help.showContext(kPeriodHelpContext);
        return;
    }
    // QDialog needs the other keys: it handles Enter and Esc.
    QDialog::keyPressEvent(event);
}

// OK and Cancel both end here. Only an acceptance is checked, so a refused entry never prevents
// cancelling.
void PeriodDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        const EnteredPeriod entered = entry();
        if (entered.refusal) {
            // Refused here, with the reason, and nothing changes: the dialog stays open.
            m_messages.beep();
            m_result->setText(labelText(refusalText(*entered.refusal)));
            // Without QDialog::done() the exec() in ask() keeps running.
            return;
        }
    }
    QDialog::done(result);
}

} // namespace purmok
