// Numbers typed through a Japanese input method.
#include "ui/AsciiForms.h"

namespace purmok {

namespace {

/// The full-width forms of ASCII's printable characters, and how far above them they stand.
constexpr char16_t kFullWidthFirst = 0xFF01; // "！"
constexpr char16_t kFullWidthLast = 0xFF5E;  // "～"
constexpr char16_t kFullWidthOffset = 0xFF01 - u'!';
constexpr char16_t kIdeographicSpace = 0x3000;

} // namespace

QString asciiForms(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= kFullWidthFirst && u <= kFullWidthLast) {
            c = QChar(static_cast<char16_t>(u - kFullWidthOffset));
        } else if (u == kIdeographicSpace) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

QValidator::State AsciiFormsValidator::validate(QString& input, int&) const
{
    input = asciiForms(input);
    return Acceptable;
}

QValidator::State AsciiSpinBox::validate(QString& input, int& pos) const
{
    input = asciiForms(input);
    return QSpinBox::validate(input, pos);
}

} // namespace purmok
