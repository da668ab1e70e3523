// Stub until the real help viewer lands.
#include "ui/HelpViewer.h"

namespace purmok {

HelpViewer::HelpViewer(QWidget* parent, QString fileName)
    : m_parent(parent), m_fileName(std::move(fileName))
{
}
void HelpViewer::showContents() {}
void HelpViewer::showContext(int) {}

} // namespace purmok
