// The recent-files list of the ファイル menu through the window: what it keeps, across a restart,
// and how its items open their files.
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "tests/support/WavBuilder.h"

#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace purmok;
using namespace purmok::test;

Q_DECLARE_METATYPE(purmok::ConfirmAnswer)

namespace {

/// A short sound of `count` 8-bit samples at 22050 Hz, so each file is told by its length.
std::string writeSound(const TempDir& dir, const std::string& name, std::size_t count = 300)
{
    const std::string path = dir.file(name);
    WavBuilder::pcm(22050, 1, std::vector<std::uint8_t>(count, 128)).writeTo(path);
    return path;
}

QString qpath(const std::string& path)
{
    return QString::fromStdString(path);
}

/// Opens `path` by 開く, its dialog answered.
void open(Window& w, const std::string& path)
{
    w.files.openAnswers = {qpath(path)};
    w.action("Open1")->trigger();
    QCOMPARE(w.doc.FileName(), path);
}

/// The file menu's items by name, as the menu shows them once opened.
QStringList fileMenu(const Window& w)
{
    auto* menu = w.child<QMenu>("File1");
    emit menu->aboutToShow();
    QStringList names;
    for (const QAction* item : menu->actions()) {
        names << item->objectName();
    }
    return names;
}

/// The recent files the menu lists, newest first.
QStringList listed(const Window& w)
{
    QStringList paths;
    for (const QString& name : fileMenu(w)) {
        if (name.startsWith(QStringLiteral("Recent")) && name != QStringLiteral("RecentN")) {
            paths << w.action(name.toLatin1().constData())->data().toString();
        }
    }
    return paths;
}

void chooseRecent(Window& w, const char* item)
{
    w.showActive();
    MouseThroughWindow::chooseFromMenu(w.form->menuBar(), w.child<QMenu>("File1"), w.action(item));
}

} // namespace

class RecentFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(!QApplication::activeModalWidget(), "a dialog was left open"); }

    // Opened and saved files, newest first, each once, the last eight; a second run of the
    // program over the same settings lists them too.
    void keepsTheLastEightAcrossARestart()
    {
        TempDir sounds;
        auto settings = std::make_shared<const SettingsFolder>();
        QStringList expected;
        {
            Window w(settings);
            QCOMPARE(fileMenu(w),
                     (QStringList{"New1", "Open1", "Import1", "K1", "SaveAs1", "Export1",
                                  "RecipeN1", "SaveRecipe1", "OpenRecipe1", "N1", "Exit1"}));
            for (int i = 1; i <= 9; ++i) {
                open(w, writeSound(sounds, "take" + std::to_string(i) + ".wav"));
            }
            open(w, sounds.file("take4.wav")); // again: moves to the top
            w.files.saveAnswers = {qpath(sounds.file("saved.wav"))};
            w.action("SaveAs1")->trigger();
            expected = QStringList{"saved.wav", "take4.wav", "take9.wav", "take8.wav",
                                   "take7.wav", "take6.wav", "take5.wav", "take3.wav"};
            for (QString& name : expected) {
                name = qpath(sounds.file(name.toStdString()));
            }
            QCOMPARE(listed(w), expected);
            QCOMPARE(fileMenu(w),
                     (QStringList{"New1",    "Open1",    "Import1",     "K1",          "SaveAs1",
                                  "Export1", "RecipeN1", "SaveRecipe1", "OpenRecipe1", "N1",
                                  "Recent1", "Recent2",  "Recent3",     "Recent4",     "Recent5",
                                  "Recent6", "Recent7",  "Recent8",     "RecentN",     "Exit1"}));
            QCOMPARE(w.action("Recent2")->text(), QStringLiteral("&2 ") + expected[1]);
            QCOMPARE(w.action("Recent2")->toolTip(), expected[1]);
        }
        Window again(settings);
        QCOMPARE(listed(again), expected);
        // Chosen from the menu after the restart, the file opens.
        chooseRecent(again, "Recent3");
        QTRY_COMPARE(qpath(again.doc.FileName()), expected[2]);
        QCOMPARE(listed(again).first(), expected[2]);
    }

    void anItemAsksTheSaveQuestionFirst_data()
    {
        QTest::addColumn<ConfirmAnswer>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("いいえ: opened") << ConfirmAnswer::No << true;
        QTest::newRow("キャンセル: nothing") << ConfirmAnswer::Cancel << false;
    }

    // The same path as 開く: the question about the unsaved sound, then the file opened and
    // shown with its name in the title.
    void anItemAsksTheSaveQuestionFirst()
    {
        QFETCH(ConfirmAnswer, answer);
        QFETCH(bool, opened);
        TempDir sounds;
        Window w;
        const std::string path = writeSound(sounds, "boom.wav", 500);
        open(w, path);
        w.action("New1")->trigger();
        w.child<QRadioButton>("s2")->click();
        w.child<QPushButton>("Button2")->click();
        QVERIFY(!w.doc.Saved());
        const std::string newName = w.doc.FileName();
        w.messages.confirmAnswers = {answer};

        chooseRecent(w, "Recent1");

        QTRY_COMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Confirm);
        QCOMPARE(w.messages.boxes[0].text,
                 newName + "\r\rこのファイルは保存されていません。\r保存しますか？");
        QCOMPARE(w.doc.FileName(), opened ? path : newName);
        QCOMPARE(w.doc.CurrentWave().SampleCount, opened ? 500 : 22050);
        QCOMPARE(w.form->windowTitle(), opened ? u8("ぷるもっく ") + qpath(path) : qpath(newName));
    }

    // The reader says why it can't open a file that is gone, and the file leaves the list; one
    // that is still there but refused stays.
    void aFileThatIsGoneLeavesTheList()
    {
        TempDir sounds;
        Window w;
        const std::string kept = writeSound(sounds, "kept.wav");
        const std::string gone = writeSound(sounds, "gone.wav");
        open(w, kept);
        open(w, gone);
        std::filesystem::remove(gone);
        std::ofstream(kept, std::ios::trunc) << "no sound";

        chooseRecent(w, "Recent1");
        QTRY_COMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Message);
        QCOMPARE(listed(w), QStringList{qpath(kept)});
        chooseRecent(w, "Recent1");
        QTRY_COMPARE(w.messages.boxes.size(), std::size_t{2});
        QCOMPARE(listed(w), QStringList{qpath(kept)});
        QCOMPARE(w.doc.FileName(), gone); // the last file that opened is still the document
    }

    // Another editor running beside this one: a file it opened is in this one's menu the next
    // time the menu opens.
    void anotherEditorsFilesShowWhenTheMenuOpens()
    {
        TempDir sounds;
        auto settings = std::make_shared<const SettingsFolder>();
        Window here(settings);
        Window beside(settings);
        open(beside, writeSound(sounds, "beside.wav"));
        QCOMPARE(listed(here), QStringList{qpath(sounds.file("beside.wav"))});
    }

    // An "&" in a name is shown as itself, not taken as the item's mnemonic.
    void aNameIsShownAsItIs()
    {
        TempDir sounds;
        Window w;
        const std::string path = writeSound(sounds, "R&B.wav");
        open(w, path);
        QString shown = qpath(path);
        shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
        QCOMPARE(w.action("Recent1")->text(), QStringLiteral("&1 ") + shown);
    }
};

PURMOK_GUI_TEST_MAIN(RecentFilesTest)
#include "RecentFilesTest.moc"
