// The message boxes and the beep of the window, on QMessageBox.
#pragma once

#include "document/Messages.h"

#include <QPointer>
#include <QWidget>

namespace purmok {

/// The boxes of the program: each is modal over the parent window, shows its text as plain text
/// (a file name is never read as markup), and breaks lines at "\r". The callers beep first.
class QtMessages : public Messages
{
public:
    QtMessages() = default;
    /// The window the boxes are centred over; none (the default) centres them on the screen.
    void setParent(QWidget* parent) { m_parent = parent; }

    void beep() override;
    void showMessage(const std::string& text) override;
    ConfirmAnswer confirm(const std::string& text) override;
    bool warn(const std::string& text) override;
    void showError(const std::string& text) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace purmok
