// The message boxes and the beep of the window, on QMessageBox.
#pragma once

#include "document/Messages.h"

#include <QPointer>
#include <QWidget>

namespace purmok {

/// The boxes of the program: each is modal over the parent window, shows its text as plain text
/// (a file name is never read as markup), and breaks lines at "\r".
class QtMessages : public Messages
{
public:
    /// Boxes in `language`: their titles and buttons come from the translator installed for
    /// it, and the core's messages are composed in it.
    explicit QtMessages(Language language = Language::Japanese) : Messages(language) {}
    /// The window the boxes are centred over; none (the default) centres them on the screen.
    void setParent(QWidget* parent) { m_parent = parent; }

    void beep() override;
    void showError(const std::string& text) override;

protected:
    void messageBox(const std::string& text) override;
    ConfirmAnswer confirmBox(const std::string& text) override;
    bool warningBox(const std::string& text) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace purmok
