// The window in English: no Japanese character in anything it shows (its controls, menus, hints,
// dialogs, boxes and the core's messages), and every caption measured in its font against its
// control. Runs with the English catalogue installed, as main() installs it.
#include "ModalDialogs.h"
#include "MouseThroughWindow.h"
#include "WindowFixture.h"
#include "tests/support/WavBuilder.h"
#include "ui/HelpViewer.h"
#include "ui/ImportDialog.h"
#include "ui/PeriodDialog.h"
#include "ui/QtMessages.h"
#include "ui/Texts.h"
#include "ui/Unit3.h"

#include <QFormLayout>

using namespace purmok;
using namespace purmok::test;

namespace {

/// Whether `c` is of a Japanese script: kana (full and half width), kanji, the CJK punctuation
/// and the full-width forms.
bool isJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF01 && u <= 0xFF9F);
}

/// Each text of `texts` that holds a Japanese character, with where it was found. The language
/// item and its choice 日本語 are left out: they name each language in its own script, so that
/// a user who reads only one of them finds them.
QStringList japaneseIn(const QList<std::pair<QString, QString>>& texts)
{
    const QStringList bilingual{u8(texts::kLanguageMenu), u8(texts::kLanguageJapanese)};
    QStringList found;
    for (const auto& [where, text] : texts) {
        if (!bilingual.contains(text) && std::any_of(text.begin(), text.end(), isJapanese)) {
            found << where + QStringLiteral(": ") + text;
        }
    }
    return found;
}

/// Every text `menu` shows: its title and each item's text and tool tip, submenus included.
void collectMenu(const QMenu* menu, QList<std::pair<QString, QString>>& texts)
{
    texts.append({menu->objectName(), menu->title()});
    for (const QAction* action : menu->actions()) {
        texts.append({action->objectName(), action->text()});
        if (action->menu()) {
            collectMenu(action->menu(), texts);
        }
    }
}

/// Every text the widget `top` and the widgets inside it show: titles, captions, labels, items,
/// tool tips and the kept hints.
QList<std::pair<QString, QString>> textsOf(const QWidget* top)
{
    QList<std::pair<QString, QString>> texts;
    QList<const QWidget*> widgets{top};
    for (const QWidget* w : top->findChildren<QWidget*>()) {
        widgets << w;
    }
    for (const QWidget* w : widgets) {
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        texts.append({name, w->windowTitle()});
        texts.append({name, w->toolTip()});
        texts.append({name, w->property("hint").toString()});
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            texts.append({name, b->text()});
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            texts.append({name, l->text()});
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            texts.append({name, g->title()});
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) {
                texts.append({name, c->itemText(i)});
            }
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            texts.append({name, e->text()});
        } else if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
            texts.append({name, t->toPlainText()});
        } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                texts.append({name, list->item(i)->text()});
            }
        } else if (const auto* m = qobject_cast<const QMenu*>(w)) {
            collectMenu(m, texts);
        }
    }
    return texts;
}

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

/// The pixels kept clear after a radio button's or check box's caption, before the control to
/// its right (whose own indicator starts inside its edge).
constexpr int kClearance = 1;

/// The width a caption takes in `metrics`: its advance, or its ink where a glyph reaches beyond.
int widthOf(const QFontMetrics& metrics, const QString& text)
{
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
}

/// Horizontal room of a button's caption: the width less the style's frame and margins.
int captionRoom(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

} // namespace

class EnglishWindowTest : public QObject
{
    Q_OBJECT

    /// The window in English, created afresh for each test.
    std::optional<Window> m_window;
    TempDir m_config;

private slots:
    void initTestCase()
    {
        // The user's settings of these tests, away from the machine's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString(m_config.path())));
    }

    void init() { m_window.emplace(Language::English); }
    void cleanup() { m_window.reset(); }

    void noJapaneseInTheWindowItsMenusAndHints_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char* mode : {"H1", "H2", "H3", "H4", "H5", "H6"}) {
            QTest::newRow(mode) << QString::fromLatin1(mode);
        }
    }

    // Every mode shows its own labels (the scale texts, the mixing file's panel).
    void noJapaneseInTheWindowItsMenusAndHints()
    {
        QFETCH(QString, mode);
        Window& w = *m_window;
        w.showActive();
        w.child<QRadioButton>(mode.toLatin1().constData())->click();
        QList<std::pair<QString, QString>> texts = textsOf(w.form.get());
        for (const QMenu* menu : w.form->findChildren<QMenu*>()) {
            collectMenu(menu, texts);
        }
        const QStringList japanese = japaneseIn(texts);
        QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(u'\n')));
        // The texts checked are the window's own: the catalogue gave them.
        QCOMPARE(w.child<QPushButton>("Button4")->text(), QStringLiteral("Test"));
        QCOMPARE(w.action("K1")->text(), QStringLiteral("&Save"));
        QCOMPARE(w.child<QLabel>("Label12")->text(), QStringLiteral("1.00 s"));
    }

    // The dialogs beyond the design's window, the About box and the help viewer.
    void noJapaneseInTheDialogs()
    {
        Window& w = *m_window;
        w.showActive();
        QStringList found;
        whenModalShown<PeriodDialog>([&](PeriodDialog* d) {
            found << japaneseIn(textsOf(d));
            d->reject();
        });
        w.action("EnterPeriod1")->trigger();

        const std::string sound = w.dir.path() + "/tone.wav";
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(4410, 128)).writeTo(sound);
        w.files.importAnswers = {QString::fromStdString(sound)};
        whenModalShown<ImportDialog>([&](ImportDialog* d) {
            found << japaneseIn(textsOf(d));
            d->reject();
        });
        w.action("Import1")->trigger();

        whenModalShown<QDialog>([&](QDialog* d) {
            found << japaneseIn(textsOf(d));
            d->reject();
        });
        w.action("Export1")->trigger();

        whenModalShown<QDialog>([&](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("Form3"));
            found << japaneseIn(textsOf(d));
            // Each text translated within the width the box's layout gives its label (the
            // version and the address read the same in both languages).
            const std::pair<const char*, int> widths[] = {{"Label1", 174}, {"Label3", 249}};
            for (const auto& [name, width] : widths) {
                const auto* label = d->findChild<QLabel*>(QLatin1String(name));
                QVERIFY(label);
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= width,
                         qPrintable(label->text()));
            }
            d->done(0);
        });
        w.action("About1")->trigger();

        w.action("Contents1")->trigger();
        QWidget* help = w.form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        found << japaneseIn(textsOf(help));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        QVERIFY(help->windowTitle().startsWith(QStringLiteral("Purmok Help")));
    }

    // A box's title and buttons, and a refusal the core composed (the reader's), in English.
    void noJapaneseInTheBoxesAndTheCoreMessages()
    {
        Window& w = *m_window;
        w.showActive();
        const std::string notWave = w.dir.path() + "/notes.wav";
        std::ofstream(notWave) << std::string(100, 'x'); // no RIFF tag
        w.files.openAnswers = {QString::fromStdString(notWave)};
        w.action("Open1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(w.messages.boxes[0].text),
                 QStringLiteral("This file is\rnot a WAVE file"));

        QtMessages boxes(Language::English);
        QStringList found;
        whenModalShown<QMessageBox>([&](QMessageBox* box) {
            found << japaneseIn(textsOf(box));
            QCOMPARE(box->windowTitle(), QStringLiteral("Confirm"));
            QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(boxes.confirm("x"), ConfirmAnswer::Cancel);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void everyCaptionFitsItsControl_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char* mode : {"H1", "H6"}) {
            QTest::newRow(mode) << QString::fromLatin1(mode);
        }
    }

    // Each caption measured in its control's font: a push button's ink inside its contents
    // (clear of the bevel); a radio button's or check box's beside its indicator within the
    // control and a pixel clear of the control to its right; a group box's title within the
    // box; a label before what stands to its right; the menu bar's titles on one row within the
    // window; and no control widened to its caption over its neighbour.
    void everyCaptionFitsItsControl()
    {
        QFETCH(QString, mode);
        Window& w = *m_window;
        w.showActive();
        w.child<QRadioButton>(mode.toLatin1().constData())->click();
        QStringList cut;
        for (QPushButton* b : w.form->centralWidget()->findChildren<QPushButton*>()) {
            const int need = widthOf(b->fontMetrics(), withoutMnemonic(b->text()));
            if (!b->text().isEmpty() && need > captionRoom(b)) {
                cut << QStringLiteral("%1 (%2 > %3)")
                           .arg(b->objectName())
                           .arg(need)
                           .arg(captionRoom(b));
            }
        }
        for (QAbstractButton* b : w.form->centralWidget()->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) {
                continue;
            }
            const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
            const int need = b->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                           : QStyle::PM_IndicatorWidth) +
                             b->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                                           : QStyle::PM_CheckBoxLabelSpacing) +
                             b->fontMetrics().horizontalAdvance(withoutMnemonic(b->text()));
            // The caption ends within the control, and clear of what stands to its right in
            // the same rows (or of the parent's edge).
            int room = b->parentWidget()->width();
            for (QWidget* other :
                 b->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect r = other->geometry();
                const int sharedRows =
                    std::min(r.bottom(), b->geometry().bottom()) - std::max(r.top(), b->y()) + 1;
                if (other != b && other->isVisible() && r.left() > b->x() && sharedRows > 1) {
                    room = std::min(room, r.left());
                }
            }
            if (need > b->width() || b->x() + need + kClearance > room) {
                cut << QStringLiteral("%1 (%2 > %3)")
                           .arg(b->objectName())
                           .arg(b->x() + need + kClearance)
                           .arg(std::min(room, b->x() + b->width() + kClearance));
            }
        }
        for (QGroupBox* g : w.form->centralWidget()->findChildren<QGroupBox*>()) {
            const int need = g->fontMetrics().horizontalAdvance(g->title()) + 16;
            if (need > g->width()) {
                cut << g->objectName();
            }
        }
        // Labels are as wide as their texts: each ends before the control to its right.
        for (QLabel* l : w.form->centralWidget()->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->objectName().isEmpty()) {
                continue;
            }
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            if (l->x() + need > l->parentWidget()->width()) {
                cut << l->objectName();
            }
            for (QWidget* other :
                 l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect room = other->geometry();
                if (other != l && other->isVisible() && room.left() > l->x() &&
                    room.top() < l->geometry().bottom() && room.bottom() > l->y() &&
                    l->x() + need > room.left()) {
                    cut << l->objectName() + QStringLiteral(" before ") + other->objectName();
                }
            }
        }
        // A control widened to its caption still ends where its neighbour begins (they may
        // share their edge).
        for (QWidget* parent : w.form->centralWidget()->findChildren<QWidget*>()) {
            QList<QWidget*> shown;
            for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (c->isVisible() && !c->objectName().isEmpty() && !c->size().isEmpty()) {
                    shown << c;
                }
            }
            for (int i = 0; i < shown.size(); ++i) {
                for (int j = i + 1; j < shown.size(); ++j) {
                    const QRect shared = shown[i]->geometry().intersected(shown[j]->geometry());
                    if (shared.width() > 1 && shared.height() > 1 &&
                        parent->objectName() != QStringLiteral("Panel2")) {
                        cut << shown[i]->objectName() + QStringLiteral(" over ") +
                                   shown[j]->objectName();
                    }
                }
            }
        }
        QMenuBar* bar = w.form->menuBar();
        const QList<QAction*> titles = bar->actions();
        for (QAction* title : titles) {
            const QRect at = bar->actionGeometry(title);
            if (at.right() >= bar->width() ||
                at.top() != bar->actionGeometry(titles.front()).top()) {
                cut << title->text();
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The status bar's widest numbers, in English, fit their fields at the window's width.
    void theStatusBarsWidestNumbersFit()
    {
        Window w(Language::English);
        w.showActive();
        MouseThroughWindow mouse(w.form.get());
        MouseThroughWindow::chooseFromMenu(w.form->menuBar(), w.child<QMenu>("Show1"),
                                           w.action("StatusBar1"));
        QTRY_VERIFY(w.form->statusBar()->isVisible());
        const std::string path = w.dir.file("ten-seconds.wav");
        WavBuilder::pcm16(44100, std::vector<std::int16_t>(441000, 0)).writeTo(path);
        w.files.openAnswers = {QString::fromStdString(path)};
        w.action("Open1")->trigger();
        auto* image1 = w.child<QWidget>("Image1");
        mouse.press(Qt::LeftButton, image1, {50, 40});
        mouse.move(image1, {1, 50});
        mouse.release(Qt::LeftButton, image1, {1, 50});
        mouse.move(image1, {416, 50});
        for (const char* name : {"StatusSelection", "StatusPointer"}) {
            const auto* field = w.child<QLabel>(name);
            QTRY_VERIFY(field->isVisible());
            QVERIFY2(japaneseIn({{QString::fromLatin1(name), field->text()}}).isEmpty(),
                     qPrintable(field->text()));
            const int need = field->fontMetrics().horizontalAdvance(field->text());
            QVERIFY2(need <= field->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 needs %2 pixels, has %3")
                                    .arg(QString::fromLatin1(name))
                                    .arg(need)
                                    .arg(field->contentsRect().width())));
        }
        QCOMPARE(w.form->width(), 464);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    purmok::applyLook(app);
    if (purmok::installTranslators(app, purmok::Language::English,
                                   {QStringLiteral(PURMOK_CATALOGUE_DIR)}) !=
        purmok::Language::English) {
        qFatal("the English catalogue is not in %s", PURMOK_CATALOGUE_DIR);
    }
    EnglishWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EnglishWindowTest.moc"
