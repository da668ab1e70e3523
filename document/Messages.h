// The message boxes and the beep the core reports through.
#pragma once

#include <string>

namespace purmok {

/// The answer of the confirmation box ("はい(&Y)", "いいえ(&N)", "キャンセル").
enum class ConfirmAnswer { Yes, No, Cancel };

/// What the user is told. Texts are UTF-8; a "\r" in a text breaks the line. Every message is
/// preceded by a beep, which the caller asks for with beep().
class Messages
{
public:
    virtual ~Messages() = default;
    /// The system's default beep.
    virtual void beep() = 0;
    /// The plain message box: the application title, no icon, one button "OK".
    virtual void showMessage(const std::string& text) = 0;
    /// The confirmation box "確認": yes, no or cancel.
    virtual ConfirmAnswer confirm(const std::string& text) = 0;
    /// The warning box "警告": true for "はい(&Y)".
    virtual bool warn(const std::string& text) = 0;
    /// The general error box, for a failure that ended the user's action.
    virtual void showError(const std::string& text) = 0;
};

} // namespace purmok
