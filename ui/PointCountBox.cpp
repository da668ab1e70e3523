// The point-count box.
#include "ui/PointCountBox.h"

#include "curve/CurveShape.h"
#include "curve/EditCurve.h"
#include "ui/AsciiForms.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

namespace purmok {

PointCountBox::PointCountBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setMaxLength(3);
    lineEdit()->setText(QStringLiteral("40"));
}

std::string PointCountBox::typedText() const
{
    return text().toStdString();
}

void PointCountBox::setTypedText(const QString& text)
{
    lineEdit()->setText(text);
}

void PointCountBox::stepBy(int steps)
{
    const int n = std::clamp(limitPointCount(typedText()) + steps, kMinPointCount, kMaxPointCount);
    lineEdit()->setText(QString::number(n));
}

QValidator::State PointCountBox::validate(QString& input, int&) const
{
    // Full-width digits from an input method are read as the digits they are.
    input = asciiForms(input);
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled PointCountBox::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void PointCountBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // A window switch, a popup menu and Alt taking the focus to the menu bar leave the box's
    // number pending: none of them is another control of the window.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    emit exited();
}

} // namespace purmok
