// The message boxes and the beep of the window.
#include "ui/QtMessages.h"

#include "base/MessageText.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace purmok {

namespace {

/// What a title bar takes beside its title, in pixels: the frame, the window menu's icon and the
/// close button, with the gaps between them.
constexpr int kTitleBarRoom = 96;
/// The title's font is the window manager's; it is taken as the window's at this size, bold,
/// which is as large as common title bars draw it.
constexpr int kTitlePixels = 15;

/// The width a box needs for its whole `title` in its title bar.
int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

/// A message text for display: UTF-8, each of its line breaks a new line.
QString boxText(const std::string& text)
{
    return QString::fromStdString(withNewlines(text));
}

/// A box with its title, icon, text as plain text and standard buttons.
void setUp(QMessageBox& box, const char* title, QMessageBox::Icon icon, const std::string& text,
           QMessageBox::StandardButtons buttons)
{
    // A close button only: a box is neither minimized nor maximized.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.setWindowTitle(tx(title));
    box.setIcon(icon);
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(text));
    box.setStandardButtons(buttons);
    // Window managers elide a title wider than its bar ("ぷる… く"): a box with a short text
    // is made wide enough for its whole title. A spacer across the box's grid is what the box's
    // own sizing honours.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

void setCaption(QMessageBox& box, QMessageBox::StandardButton which, const char* caption)
{
    box.button(which)->setText(tx(caption));
}

} // namespace

void QtMessages::beep()
{
    QApplication::beep();
}

void QtMessages::messageBox(const std::string& text)
{
    QMessageBox box(m_parent);
    setUp(box, texts::kAppTitle, QMessageBox::NoIcon, text, QMessageBox::Ok);
    box.exec();
}

ConfirmAnswer QtMessages::confirmBox(const std::string& text)
{
    QMessageBox box(m_parent);
    setUp(box, texts::kConfirmTitle, QMessageBox::Question, text,
          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    setCaption(box, QMessageBox::Yes, PURMOK_TEXT("ui", "はい(&Y)"));
    setCaption(box, QMessageBox::No, PURMOK_TEXT("ui", "いいえ(&N)"));
    setCaption(box, QMessageBox::Cancel, PURMOK_TEXT("ui", "キャンセル"));
    box.setDefaultButton(QMessageBox::Yes);
    // Esc and the close box answer Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ConfirmAnswer::Yes;
    case QMessageBox::No:
        return ConfirmAnswer::No;
    default:
        return ConfirmAnswer::Cancel;
    }
}

bool QtMessages::warningBox(const std::string& text)
{
    QMessageBox box(m_parent);
    setUp(box, texts::kWarningTitle, QMessageBox::Warning, text,
          QMessageBox::Yes | QMessageBox::No);
    setCaption(box, QMessageBox::Yes, PURMOK_TEXT("ui", "はい(&Y)"));
    setCaption(box, QMessageBox::No, PURMOK_TEXT("ui", "いいえ(&N)"));
    box.setDefaultButton(QMessageBox::Yes);
    // Esc and the close box answer No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtMessages::showError(const std::string& text)
{
    QMessageBox box(m_parent);
    setUp(box, texts::kAppTitle, QMessageBox::Critical, text, QMessageBox::Ok);
    box.exec();
}

} // namespace purmok
