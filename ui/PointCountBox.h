// The point-count box: a spin edit that takes any text and acts only when it loses the focus.
#pragma once

#include <QAbstractSpinBox>

namespace purmok {

/// "SpinEdit1": at most 3 characters, starting at "40"; typing and stepping change nothing else.
/// exited() reports each loss of the focus to another control of the window, an unchanged text
/// included; window switches and menus are not such a loss.
class PointCountBox : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit PointCountBox(QWidget* parent);

    /// The text as typed, UTF-8.
    std::string typedText() const;
    /// Replaces the box's text, as the exit handler does with a limited number.
    void setTypedText(const QString& text);
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void exited();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace purmok
