// Help and About from the window: "目次" and F1, F1 on a highlighted menu item, What's This on a
// control, which takes the control's help context or its nearest parent's, and the About box.
#include "ModalDialogs.h"
#include "WindowFixture.h"

#include "tests/exchange/SoundFixtures.h"
#include "tests/support/WavBuilder.h"
#include "ui/HelpFile.h"

#include <QHelpEvent>

using namespace purmok;
using namespace purmok::test;

namespace {

// The macro must expand to a string literal, since QStringLiteral takes nothing else.
const QString kHelpFile = QStringLiteral(PURMOK_HELP_FILE);

/// The title of the shipped help file's page for `context`.
QString pageTitle(int context)
{
    // A file that cannot be opened and a context without a page both give an empty title. The
    // title is returned by value, so nothing refers to the local `help` afterwards.
    QFile file(kHelpFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const HelpFile help = parseHelpText(QString::fromUtf8(file.readAll()));
    const HelpPage* page = help.find(context);
    return page ? page->title : QString();
}

/// The title of the help window, empty when none is open.
QString helpWindowTitle()
{
    // Searches the whole application, so a viewer owned by a dialog is found as well as one opened
    // from the main window. A hidden viewer counts as none.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("HelpWindow") && w->isVisible()) {
            return w->windowTitle();
        }
    }
    return {};
}

} // namespace

// Each test builds its own Window; the current folder set in initTestCase() is shared by them all.
class Unit1HelpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The window asks for the bare name "Purmok.hlp"; the viewer finds it in the current
        // folder.
        QVERIFY(QDir::setCurrent(QFileInfo(kHelpFile).absolutePath()));
        // An empty expected title would match the end of any window title, so the run stops here
        // if the file cannot be read or has no page 20.
        QVERIFY(!pageTitle(20).isEmpty());
    }

    void contentsOpensAtTheContents()
    {
        Window w;
        w.action("Contents1")->trigger();
        QVERIFY(helpWindowTitle().endsWith(pageTitle(0)));
    }

    void f1OnAHighlightedMenuItemOpensItsPage()
    {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        auto* menu = w.child<QMenu>("File1");
        // popup() returns at once, where exec() would block until the menu closed.
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // F1 is also the shortcut of "Contents1", which leads to page 0. With "Open1" highlighted
        // the key must close the menu and open page 20 instead.
        menu->setActiveAction(w.action("Open1"));
        QTest::keyClick(menu, Qt::Key_F1);
        QVERIFY(!menu->isVisible());
        QVERIFY2(helpWindowTitle().endsWith(pageTitle(20)), qPrintable(helpWindowTitle()));
    }

    void whatsThisTakesTheControlsNumberOrItsParents_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        QTest::newRow("own number") << QStringLiteral("s2") << 5;
        // Tells a control's own number from its parent's: Button4 has 34 while GroupBox1 around it
        // has 3. The labels below have 0, so the search goes up to GroupBox1 (3) and Panel1 (32).
        QTest::newRow("own number in a group") << QStringLiteral("Button4") << 34;
        QTest::newRow("label: the group's") << QStringLiteral("Label4") << 3;
        QTest::newRow("status label: the panel's") << QStringLiteral("Label6") << 32;
    }

    void whatsThisTakesTheControlsNumberOrItsParents()
    {
        QFETCH(QString, control);
        QFETCH(int, context);
        Window w;
        auto* widget = w.child<QWidget>(control.toLatin1().constData());
        QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
        // The query must be accepted, which shows that the control offers help, before the second
        // event asks for the page.
        QVERIFY(QCoreApplication::sendEvent(widget, &query));
        QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::sendEvent(widget, &event);
        QVERIFY2(helpWindowTitle().endsWith(pageTitle(context)), qPrintable(helpWindowTitle()));
    }

    void f1InADialogOpensItsPage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("context");
        QTest::newRow("period entry") << QStringLiteral("EnterPeriod1") << 61;
        QTest::newRow("import") << QStringLiteral("Import1") << 50;
        QTest::newRow("export") << QStringLiteral("Export1") << 51;
    }

    // F1 in a dialog beyond the design's window opens the dialog's page, in a viewer the dialog
    // owns, so that it can be read while the dialog waits.
    void f1InADialogOpensItsPage()
    {
        QFETCH(QString, item);
        QFETCH(int, context);
        Window w;
        w.showActive();
        const std::string sound = w.dir.path() + "/tone.wav";
        // 4410 bytes of 128, the silent level of unsigned 8-bit samples: 0.4 s at 11025 Hz.
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(4410, 128)).writeTo(sound);
        w.files.importAnswers = {QString::fromStdString(sound)};
        QString title;
        bool ownedByTheDialog = false;
        // Set up before the trigger below, which does not return until the modal dialog closes.
        // Title and owner are read inside the callback because a viewer that is the dialog's child
        // is destroyed with it.
        whenModalShown<QDialog>([&](QDialog* dialog) {
            // With no focused child, the key goes to the dialog itself.
            QWidget* focused = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(focused, Qt::Key_F1);
            title = helpWindowTitle();
            ownedByTheDialog = dialog->findChild<QWidget*>(QStringLiteral("HelpWindow")) != nullptr;
            // Ends the modal loop, so that trigger() returns and the checks can run.
            dialog->reject();
        });
        w.action(item.toLatin1().constData())->trigger();
        QVERIFY2(title.endsWith(pageTitle(context)), qPrintable(title));
        QVERIFY(ownedByTheDialog);
    }

    // The import and export dialogs' controls open their pages as the window's do.
    void whatsThisInTheExchangeDialogsOpensTheOptionsPages()
    {
        Window w;
        const std::string path = w.dir.file("in.wav");
        // 2205 frames at 22050 Hz last 0.1 s. The generator ignores its second argument, so both
        // channels carry the same sine.
        writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 2205,
                       [](std::int64_t i, int) { return sineAt(i, 22050, 300, 0.5); });
        const auto whatsThis = [](QDialog* d, const char* name) {
            auto* widget = d->findChild<QWidget*>(QLatin1String(name));
            QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1),
                             widget->mapToGlobal(QPoint(1, 1)));
            QCoreApplication::sendEvent(widget, &query);
            QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
            QCoreApplication::sendEvent(widget, &event);
            // Read at once, before the next control's query changes the page.
            return helpWindowTitle();
        };
        QStringList titles;
        w.files.importAnswers = {QString::fromStdString(path)};
        whenModalShown<QDialog>([&](QDialog* d) {
            // Chained << operands are evaluated left to right, so the titles are stored in the
            // order the controls are asked.
            titles << whatsThis(d, "startChoice") << whatsThis(d, "channelChoice")
                   << whatsThis(d, "rateChoice");
            d->reject();
        });
        w.action("Import1")->trigger();
        whenModalShown<QDialog>([&](QDialog* d) {
            titles << whatsThis(d, "loopChoice") << whatsThis(d, "loudnessTarget")
                   << whatsThis(d, "fadeInChoice") << whatsThis(d, "formatChoice");
            d->reject();
        });
        w.action("Export1")->trigger();
        // Three import controls, then four export controls. rateChoice and formatChoice share
        // their page with F1 in their dialog, 50 and 51.
        const QList<int> contexts{67, 67, 50, 68, 69, 70, 51};
        // If a dialog never appeared there would be fewer titles, and the loop below would index
        // past the end.
        QCOMPARE(titles.size(), contexts.size());
        for (int i = 0; i < contexts.size(); ++i) {
            QVERIFY2(titles[i].endsWith(pageTitle(contexts[i])), qPrintable(titles[i]));
        }
    }

    // The About box is modal, owned by the main window, and gone once closed.
    void aboutShowsItsBoxOwnedByTheWindow()
    {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QString title;
        QWidget* owner = nullptr;
        // The title and parent are copied out while the box exists; only the parent pointer, the
        // main window, is used after it closes.
        whenModalShown<QWidget>([&](QWidget* box) {
            title = box->windowTitle();
            owner = box->parentWidget();
            box->close();
        });
        w.action("About1")->trigger();
        QCOMPARE(title, u8("ﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(owner, w.form.get());
        // Looks for the object itself, so a box that was merely hidden would fail here.
        QVERIFY(w.form->findChildren<QDialog*>().isEmpty());
    }
};

PURMOK_GUI_TEST_MAIN(Unit1HelpTest)
#include "Unit1HelpTest.moc"
