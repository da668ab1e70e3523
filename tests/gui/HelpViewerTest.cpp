// The help viewer: where it finds the file, the window it opens at the contents or a context,
// following links and going back, and what it tells when the file or a page is missing.
#include "ui/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace purmok;

namespace {

const QString kShipped = QStringLiteral(PURMOK_HELP_FILE);

// Looks the page up by object name below the window. window() is null until the viewer has been
// asked to show something, so call this and the two helpers below only after showContents() or
// showContext().
QTextBrowser* pageOf(const HelpViewer& viewer)
{
    return viewer.window()->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
}

QListWidget* topicsOf(const HelpViewer& viewer)
{
    return viewer.window()->findChild<QListWidget*>(QStringLiteral("HelpTopics"));
}

QPushButton* buttonOf(const HelpViewer& viewer, const char* name)
{
    return viewer.window()->findChild<QPushButton*>(QString::fromLatin1(name));
}

/// The first line of the page shown: a page's title, or the first line of a message.
QString shownHeading(const HelpViewer& viewer)
{
    return pageOf(viewer)->toPlainText().section(u'\n', 0, 0);
}

// Gives an empty string when no topic is selected, as for an unknown context, so a test can
// compare with QString().
QString selectedTopic(const HelpViewer& viewer)
{
    const QListWidgetItem* item = topicsOf(viewer)->currentItem();
    return item == nullptr ? QString() : item->text();
}

// Hidden top-level windows count too, so a second help window is noticed even when it isn't
// visible.
int helpWindowCount()
{
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        count += w->objectName() == QStringLiteral("HelpWindow") ? 1 : 0;
    }
    return count;
}

// True only when every byte was taken. The QFile closes as the function returns, so the viewer
// then reads the complete file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class HelpViewerTest : public QObject
{
    Q_OBJECT

private slots:
    void opensAtContentsAndContextsInOneWindow();
    void followsLinksAndTopicsAndGoesBack();
    void unknownContextIsToldWithAWayToTheContents();
    void missingFileIsToldAndFoundOnALaterRequest();
    void fileWithoutContentsOpensAtItsFirstPage();
    void bareNameIsSearchedInItsFolders();
    void bareNameFoundInTheCurrentFolder();
    void windowGoesWithItsParentOrViewer();
};

void HelpViewerTest::opensAtContentsAndContextsInOneWindow()
{
    HelpViewer viewer(nullptr, kShipped);
    // The window is made at the first request and not together with the viewer.
    QVERIFY(viewer.window() == nullptr);

    viewer.showContents();
    QWidget* window = viewer.window();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    // The program has to stay usable while its help is open.
    QVERIFY(!window->isModal());
    QCOMPARE(shownHeading(viewer), QStringLiteral("目次"));
    QCOMPARE(selectedTopic(viewer), QStringLiteral("目次"));
    // The same number as the contexts in HelpFileTest's expected set. A page added to the file
    // changes that set, this count and the one in missingFileIsToldAndFoundOnALaterRequest().
    QCOMPARE(topicsOf(viewer)->count(), 41); // the pages of the shipped file

    struct Case
    {
        int context;
        const char* title;
    };
    // Goes back and forth through the numbers, with 0 in the middle, so that showContext(0) is
    // seen to lead to the contents as showContents() does.
    const Case cases[] = {{34, "テスト"}, {13, "ﾐｷｼﾝｸﾞ"}, {20, "開く"}, {0, "目次"}, {38, "反転"}};
    for (const Case& c : cases) {
        viewer.showContext(c.context);
        const QString title = QString::fromUtf8(c.title);
        QCOMPARE(shownHeading(viewer), title);
        QCOMPARE(selectedTopic(viewer), title);
        QVERIFY(window->windowTitle().endsWith(title));
    }
    QCOMPARE(viewer.window(), window);
    QCOMPARE(helpWindowCount(), 1);

    // Closed by the user, it comes back as the same window.
    window->close();
    // Closing must only hide the window: `window` is used again below and would dangle if closing
    // deleted it.
    QVERIFY(!window->isVisible());
    viewer.showContext(3);
    QCOMPARE(viewer.window(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(shownHeading(viewer), QStringLiteral("波形編集"));
}

void HelpViewerTest::followsLinksAndTopicsAndGoesBack()
{
    HelpViewer viewer(nullptr, kShipped);
    viewer.showContents();
    QPushButton* back = buttonOf(viewer, "HelpBackButton");
    QVERIFY(!back->isEnabled());

    // Emitting the signal stands in for a click, which would need the link's position on the
    // laid-out page.
    emit pageOf(viewer)->anchorClicked(QUrl(QStringLiteral("help:3")));
    QCOMPARE(shownHeading(viewer), QStringLiteral("波形編集"));
    QCOMPARE(selectedTopic(viewer), QStringLiteral("波形編集"));
    QVERIFY(back->isEnabled());

    topicsOf(viewer)->setCurrentRow(1); // the user picks the second topic
    // Read from the list, so the test doesn't depend on which page comes second in the file.
    const QString second = topicsOf(viewer)->item(1)->text();
    QCOMPARE(shownHeading(viewer), second);

    emit pageOf(viewer)->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    QCOMPARE(shownHeading(viewer), second); // not a help link: nothing happens

    // The pages so far are the contents, page 3 and the second topic. The ignored web link added
    // no step, so two steps back reach the contents and the button is disabled again.
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownHeading(viewer), QStringLiteral("波形編集"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownHeading(viewer), QStringLiteral("目次"));
    QVERIFY(!back->isEnabled());

    // The same page asked for again is one step back, not two.
    viewer.showContext(27);
    // The steps are now the contents, 27, and the contents once more through the button. Going
    // back gives 27, then the contents; had the repeat been recorded, the second step back would
    // still show 27.
    viewer.showContext(27);
    QTest::mouseClick(buttonOf(viewer, "HelpContentsButton"), Qt::LeftButton);
    QCOMPARE(shownHeading(viewer), QStringLiteral("目次"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownHeading(viewer), QStringLiteral("周期"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownHeading(viewer), QStringLiteral("目次"));
}

void HelpViewerTest::unknownContextIsToldWithAWayToTheContents()
{
    HelpViewer viewer(nullptr, kShipped);
    viewer.showContext(99);
    QVERIFY(viewer.window()->isVisible());
    QVERIFY(pageOf(viewer)->toPlainText().contains(QStringLiteral("99")));
    // No page matches, so the list must not keep a topic marked.
    QCOMPARE(selectedTopic(viewer), QString());
    // The link's address is not part of the plain text, so the HTML is searched.
    QVERIFY(pageOf(viewer)->toHtml().contains(QStringLiteral("help:0")));

    emit pageOf(viewer)->anchorClicked(QUrl(QStringLiteral("help:0")));
    QCOMPARE(shownHeading(viewer), QStringLiteral("目次"));
}

void HelpViewerTest::missingFileIsToldAndFoundOnALaterRequest()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Purmok.hlp"));
    HelpViewer viewer(nullptr, path);

    viewer.showContents();
    QVERIFY(viewer.window()->isVisible());
    QVERIFY(shownHeading(viewer).contains(QStringLiteral("見つかりません")));
    // The message shows the path with the platform's own separators, so the expected one is
    // converted as well.
    QVERIFY(shownHeading(viewer).contains(QDir::toNativeSeparators(path)));
    QCOMPARE(topicsOf(viewer)->count(), 0);
    // The list of searched places belongs to a bare file name. This path names its folder, so
    // there is only one place to tell.
    QVERIFY(!pageOf(viewer)->toPlainText().contains(QStringLiteral("次の場所を探しました")));
    // A request for a page gets the same message as one for the contents.
    viewer.showContext(3);
    QVERIFY(shownHeading(viewer).contains(QStringLiteral("見つかりません")));

    // A file without pages is told as well.
    QVERIFY(writeFile(path, "# nothing here\n"));
    viewer.showContents();
    QVERIFY(shownHeading(viewer).contains(QStringLiteral("ページがありません")));

    // Once the file is in place the next request reads it.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(kShipped, path));
    viewer.showContext(6);
    QCOMPARE(shownHeading(viewer), QStringLiteral("PLAY"));
    // The list was empty before, so it is filled again by the request that finds the file.
    QCOMPARE(topicsOf(viewer)->count(), 41);
}

void HelpViewerTest::fileWithoutContentsOpensAtItsFirstPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Other.hlp"));
    QVERIFY(writeFile(path, "@5 First\na\n@6 Second\nb\n"));
    HelpViewer viewer(nullptr, path);
    viewer.showContents();
    QCOMPARE(shownHeading(viewer), QStringLiteral("First"));
    // Context 0 falls back to the first page when the file has none for it, while another unknown
    // number, such as 99 above, gets a message.
    viewer.showContext(0);
    QCOMPARE(shownHeading(viewer), QStringLiteral("First"));
    viewer.showContext(6);
    QCOMPARE(shownHeading(viewer), QStringLiteral("Second"));
}

void HelpViewerTest::bareNameIsSearchedInItsFolders()
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QStringList dirs = {first.path(), second.path()};
    const QString name = QStringLiteral("Purmok.hlp");

    QCOMPARE(findHelpFile(name, dirs), QString());
    QVERIFY(writeFile(second.filePath(name), "@0 T\na\n"));
    QCOMPARE(findHelpFile(name, dirs), second.filePath(name));
    QVERIFY(QDir(first.path()).mkdir(name)); // a folder of that name is no help file
    QCOMPARE(findHelpFile(name, dirs), second.filePath(name));
    QVERIFY(QDir(first.path()).rmdir(name));
    QVERIFY(writeFile(first.filePath(name), "@0 T\na\n"));
    QCOMPARE(findHelpFile(name, dirs), first.filePath(name)); // the first folder wins

    // A name with a folder of its own is taken as it stands.
    QCOMPARE(findHelpFile(second.filePath(name), {first.path()}), second.filePath(name));
    // A missing file named with its folder is not looked for by its bare name in `dirs`, though
    // "Purmok.hlp" lies there.
    QCOMPARE(findHelpFile(second.filePath(QStringLiteral("x.hlp")), dirs), QString());

    // The folders: the program's, ../share/purmok beside it, then the current one, each once.
    const QString programDir = QCoreApplication::applicationDirPath();
    // cleanPath() works on the text alone: "/a/bin/../share/purmok" becomes "/a/share/purmok",
    // whether or not the folder exists.
    const QString installed = QDir::cleanPath(programDir + "/../share/purmok");
    // The current folder belongs to the whole process. Both lists are taken first and compared
    // only after it is restored, because a failed QCOMPARE leaves the function at once and later
    // tests would run in the wrong folder.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(first.path()));
    const QStringList elsewhere = helpSearchDirs();
    QVERIFY(QDir::setCurrent(programDir));
    const QStringList fromProgramDir = helpSearchDirs();
    QVERIFY(QDir::setCurrent(before));
    // The temporary path may lead through a symbolic link while the current folder reads back
    // resolved, hence canonicalPath().
    QCOMPARE(elsewhere, QStringList({programDir, installed, QDir(first.path()).canonicalPath()}));
    // With the program's folder as the current one, the third entry would repeat the first, so two
    // remain.
    QCOMPARE(fromProgramDir, QStringList({programDir, installed}));

    // Not found anywhere: the viewer says where it looked.
    HelpViewer viewer(nullptr, QStringLiteral("NoSuchHelpFile.hlp"));
    viewer.showContents();
    const QString told = pageOf(viewer)->toPlainText();
    QVERIFY(told.contains(QStringLiteral("NoSuchHelpFile.hlp")));
    QVERIFY(told.contains(QDir::toNativeSeparators(programDir)));
}

void HelpViewerTest::bareNameFoundInTheCurrentFolder()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kShipped, dir.filePath(QStringLiteral("Purmok.hlp"))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // Made without a file name, so the viewer looks for its default one, found here in the current
    // folder.
    HelpViewer viewer(nullptr);
    viewer.showContext(35);
    // Restored before the check, so that a failure doesn't leave the process in a folder about to
    // be deleted.
    QDir::setCurrent(before);
    QCOMPARE(shownHeading(viewer), QStringLiteral("適用"));
}

void HelpViewerTest::windowGoesWithItsParentOrViewer()
{
    // On the heap, because it is deleted halfway while the viewer lives on.
    auto* parent = new QWidget;
    HelpViewer viewer(parent, kShipped);
    viewer.showContents();
    QVERIFY(viewer.window() != nullptr);
    QVERIFY(viewer.window()->isWindow()); // a window of its own, not drawn inside the parent
    delete parent;
    // Qt deletes a parent's children with it, so the window is gone and the viewer has to notice
    // rather than keep a dangling pointer.
    QVERIFY(viewer.window() == nullptr);
    viewer.showContext(4); // the viewer goes on with a window without parent
    QCOMPARE(shownHeading(viewer), QStringLiteral("長さ編集"));

    QWidget owner;
    // A QPointer turns null when its object is destroyed. `owner` outlives the inner block, so the
    // window's end there can only come from the viewer.
    QPointer<QWidget> window;
    {
        HelpViewer shortLived(&owner, kShipped);
        shortLived.showContents();
        window = shortLived.window();
        QVERIFY(!window.isNull());
    }
    QVERIFY(window.isNull());
}

// Widgets need a QApplication, which this macro creates; the parser's test does without one.
QTEST_MAIN(HelpViewerTest)
#include "HelpViewerTest.moc"
