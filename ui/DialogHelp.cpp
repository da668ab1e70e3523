// Help in the dialogs beyond the design.
#include "ui/DialogHelp.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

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

/// Answers F1 in the dialog with its page, and What's This on its controls with theirs.
class DialogHelpFilter : public QObject
{
public:
    DialogHelpFilter(QDialog& dialog, int context, ShowHelp show)
        : QObject(&dialog), m_context(context), m_show(std::move(show))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            if (const auto* key = static_cast<QKeyEvent*>(event);
                key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                m_show(m_context);
                return true;
            }
            return false;
        case QEvent::QueryWhatsThis:
            event->accept();
            return true;
        case QEvent::WhatsThis:
            m_show(contextOf(static_cast<QWidget*>(watched)));
            return true;
        default:
            return false;
        }
    }

private:
    int m_context;
    ShowHelp m_show;
};

} // namespace

void addDialogHelp(QDialog& dialog, int context, ShowHelp show)
{
    if (!show) {
        return;
    }
    dialog.setProperty("helpContext", context);
    // On every control, not only the dialog: a key the focused control does not take would reach
    // the dialog, but What's This is asked of the control itself.
    auto* filter = new DialogHelpFilter(dialog, context, std::move(show));
    dialog.installEventFilter(filter);
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        child->installEventFilter(filter);
    }
}

} // namespace purmok
