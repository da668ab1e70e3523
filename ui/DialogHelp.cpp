// Help in the dialogs beyond the design.
#include "ui/DialogHelp.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHelpEvent>
#include <QShortcut>

namespace purmok {

namespace {

int contextOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const int context = widget->property("helpContext").toInt()) {
            return context;
        }
    }
    return 0;
}

/// Answers What's This on the dialog's controls with their page.
class WhatsThisHelp : public QObject
{
public:
    WhatsThisHelp(QDialog& dialog, ShowHelp show) : QObject(&dialog), m_show(std::move(show)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) {
            return false;
        }
        if (event->type() == QEvent::QueryWhatsThis) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::WhatsThis) {
            m_show(contextOf(static_cast<QWidget*>(watched)));
            return true;
        }
        return false;
    }

private:
    ShowHelp m_show;
};

} // namespace

void addDialogHelp(QDialog& dialog, int context, ShowHelp show)
{
    if (!show) {
        return;
    }
    dialog.setProperty("helpContext", context);
    auto* filter = new WhatsThisHelp(dialog, show);
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        child->installEventFilter(filter);
    }
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, &dialog, [&dialog, show] {
        const QWidget* focus = QApplication::focusWidget();
        show(contextOf(focus && dialog.isAncestorOf(focus) ? focus : &dialog));
    });
}

} // namespace purmok
