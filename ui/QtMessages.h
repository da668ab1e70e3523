// Stub until the real boxes land: the beep and the message boxes on Qt.
#pragma once

#include "document/Messages.h"

class QWidget;

namespace purmok {

class QtMessages : public Messages
{
public:
    QtMessages();
    void setParent(QWidget* parent);
    void beep() override;
    void showMessage(const std::string& text) override;
    ConfirmAnswer confirm(const std::string& text) override;
    bool warn(const std::string& text) override;
    void showError(const std::string& text) override;

private:
    QWidget* m_parent = nullptr;
};

} // namespace purmok
