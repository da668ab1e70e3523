// The About box: its controls, one line each, and its ways of closing.
#include "ui/Unit3.h"

#include "ui/AppIcon.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace purmok {

namespace {

/// A panel with a raised outer and a raised inner bevel: a raised edge two pixels wide.
class BevelPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), false, 2);
    }
};

/// A label at its place in the box, in the font and colour given. The size given is the least
/// it takes: a text that needs more grows it right and down, as an auto-sized label does.
QLabel* addLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const char* caption, int pixelSize, bool bold, Qt::GlobalColor color)
{
    auto* label = new QLabel(tx(caption), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setGeometry(left, top, width, height);
    label->resize(label->size().expandedTo(label->sizeHint()));
    return label;
}

} // namespace

TForm3::TForm3(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tx(texts::kAboutTitle));
    setFixedSize(314, 97);

    auto* Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 37, 37);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 2, 32, 32);
    Image1->setPixmap(purmokIconPixmap());
    Image1->installEventFilter(this);

    // name, left, top, width, height, caption, pixel size, bold, colour
    addLabel(this, "Label1", 56, 8, 174, 24, texts::kAboutName, 24, true, Qt::red);
    addLabel(this, "Label2", 232, 24, 71, 13, texts::kAboutVersion, 13, false, Qt::red);
    addLabel(this, "Label3", 32, 48, 249, 18, texts::kAboutNotice, 16, false, Qt::black);
    addLabel(this, "Label4", 72, 72, 191, 18, texts::kAboutContact, 16, false, Qt::black);
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        return; // QDialog would reject: the box closes only by the icon or the title bar
    }
    QDialog::keyPressEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && (event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        // The icon holds the mouse from its press, so a release here ends a press on it: a
        // click when it comes back inside.
        if (event->type() == QEvent::MouseButtonRelease &&
            Image1->rect().contains(mouse->position().toPoint())) {
            Image1Click();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::Image1Click()
{
    close();
}

} // namespace purmok
