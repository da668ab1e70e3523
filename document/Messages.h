// The message boxes and the beep the core reports through.
#pragma once

#include "base/Language.h"

#include <string>

namespace purmok {

/// The answer of the confirmation box ("はい(&Y)", "いいえ(&N)", "キャンセル").
enum class ConfirmAnswer { Yes, No, Cancel };

/// What the user is told. Texts are UTF-8; a "\r" in a text breaks the line. Every box but the
/// general error box is preceded by the system's default beep: the box's call beeps, so no caller
/// can forget it.
class Messages
{
public:
    /// Boxes whose user reads `language`: whoever composes a message for them writes it in this
    /// language (language()).
    explicit Messages(Language language = Language::Japanese) : m_language(language) {}
    virtual ~Messages() = default;
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    /// The language of the user the boxes speak to.
    Language language() const { return m_language; }

    /// The system's default beep alone: a refusal a dialog shows in a line of its own.
    virtual void beep() = 0;
    /// The beep, then the plain message box: the application title, no icon, one button "OK".
    void showMessage(const std::string& text)
    {
        beep();
        messageBox(text);
    }
    /// The beep, then the confirmation box "確認": yes, no or cancel.
    ConfirmAnswer confirm(const std::string& text)
    {
        beep();
        return confirmBox(text);
    }
    /// The beep, then the warning box "警告": true for "はい(&Y)".
    bool warn(const std::string& text)
    {
        beep();
        return warningBox(text);
    }
    /// The general error box, for a failure that ended the user's action.
    virtual void showError(const std::string& text) = 0;

protected:
    virtual void messageBox(const std::string& text) = 0;
    virtual ConfirmAnswer confirmBox(const std::string& text) = 0;
    virtual bool warningBox(const std::string& text) = 0;

private:
    Language m_language;
};

} // namespace purmok
