// Numbers typed through a Japanese input method: its full-width digits and signs ("１２０ms",
// "１／８＠１２０bpm") read as the ASCII the number boxes parse.
#pragma once

#include <QSpinBox>
#include <QString>
#include <QValidator>

namespace purmok {

/// `text` with each full-width form (U+FF01..U+FF5E: digits, Latin letters and signs) as its
/// ASCII form and the ideographic space as a space; everything else, and the length, as it was.
QString asciiForms(QString text);

/// A line edit's validator that takes any text and turns its full-width forms into ASCII as they
/// are typed (the edit then shows the ASCII).
class AsciiFormsValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

/// A spin box that takes full-width digits as its own.
class AsciiSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    QValidator::State validate(QString& input, int& pos) const override;
};

} // namespace purmok
