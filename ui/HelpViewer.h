// Stub until the real help viewer lands.
#pragma once

#include <QString>

class QWidget;

namespace purmok {

class HelpViewer
{
public:
    explicit HelpViewer(QWidget* parent, QString fileName = QStringLiteral("Purmok.hlp"));
    void showContents();
    void showContext(int context);

private:
    QWidget* m_parent;
    QString m_fileName;
};

} // namespace purmok
