// Stub until the real boxes land.
#include "ui/QtMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace purmok {

namespace {
QString boxText(const std::string& text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
} // namespace

QtMessages::QtMessages() = default;

void QtMessages::setParent(QWidget* parent)
{
    m_parent = parent;
}

void QtMessages::beep()
{
    QApplication::beep();
}

void QtMessages::showMessage(const std::string& text)
{
    QMessageBox::information(m_parent, QString::fromUtf8("ぷるもっく"), boxText(text));
}

ConfirmAnswer QtMessages::confirm(const std::string& text)
{
    const auto answer = QMessageBox::question(
        m_parent, QString::fromUtf8("確認"), boxText(text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return answer == QMessageBox::Yes  ? ConfirmAnswer::Yes
           : answer == QMessageBox::No ? ConfirmAnswer::No
                                       : ConfirmAnswer::Cancel;
}

bool QtMessages::warn(const std::string& text)
{
    return QMessageBox::warning(m_parent, QString::fromUtf8("警告"), boxText(text),
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}

void QtMessages::showError(const std::string& text)
{
    QMessageBox::critical(m_parent, QString::fromUtf8("ぷるもっく"), boxText(text));
}

} // namespace purmok
