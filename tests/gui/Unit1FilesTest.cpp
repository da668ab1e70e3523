// The file commands with their questions and dialogs answered by the test, start-up with a file,
// drops and the mixing file.
#include "WindowFixture.h"

#include "storage/WavFile.h"
#include "tests/support/WavBuilder.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QUrl>

#include <filesystem>

using namespace purmok;
using namespace purmok::test;

// Drives the window as a user would: a test sets up the document, queues the answers that the
// recording messages and file dialogs will give, triggers an action or sends a drop, then compares
// the document, the title, the recorded boxes and the files on disk. Answers have to be queued
// before the trigger, because the questions come up while the command runs. State is shared only
// through the window of the current test, which is rebuilt between tests. ConfirmAnswer is
// declared as a metatype because it serves as a column type in the data tables, and that must
// precede its use there.
Q_DECLARE_METATYPE(purmok::ConfirmAnswer)

namespace {

/// A short 8-bit sound at 22050 Hz whose samples rise from 0: easy to tell from the default.
WavBuilder rampSound()
{
    std::vector<std::uint8_t> samples(300);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast wraps past 255: sample 256 is 0 again and the last one, 299, is 43. The count
        // of 300 differs from the default sound's 11025, so tests can tell by SampleCount alone
        // which sound is loaded.
        samples[i] = static_cast<std::uint8_t>(i);
    }
    WavBuilder wav = WavBuilder::pcm(22050, 1, samples);
    return wav;
}

/// Makes the document unsaved with a change that a new document undoes: the format goes to
/// 22050 Hz.
void changeFormat(Window& w)
{
    // The radio button makes the choice and Button2 applies it, so the order matters. The default
    // sound goes from 11025 to 22050 samples because it still lasts one second.
    w.child<QRadioButton>("s2")->click();
    w.child<QPushButton>("Button2")->click();
    // A failure here marks the test as failed but returns from this helper only; the calling test
    // runs on.
    QVERIFY(!w.doc.Saved());
}

// Reads the document's present name, so call it before the command under test: a command that
// renames the document would change the expected text.
std::string saveQuestion(const Window& w)
{
    return w.doc.FileName() + "\r\rこのファイルは保存されていません。\r保存しますか？";
}

void drop(QWidget* target, const QList<QUrl>& urls, Qt::DropAction& acceptedAs)
{
    // Both events keep a pointer to this object, so it has to outlive them and the deferred
    // handling at the end of the function.
    QMimeData mime;
    mime.setUrls(urls);
    // A copy or a move offered, the move proposed (Shift held), as a file manager's drag can
    // offer it. The enter makes the window the drag's target; Qt hands the drop only to that.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(100, 100), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(100, 100), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    // Shows that the drag really proposes a move. Without this, a copy reported afterwards could
    // be just the default and would prove nothing about the window's choice.
    QVERIFY(event.proposedAction() == Qt::MoveAction);
    QCoreApplication::sendEvent(target, &event);
    // Read after delivery, since the handler may replace the proposed action. If the check above
    // fails, the caller's variable keeps its initial value.
    acceptedAs = event.dropAction();
    // The drop is handled once the drop event has returned.
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data. init and cleanup run around each data row too, so a row does not inherit the document or
// the recorded boxes of the row before it.
class Unit1FilesTest : public QObject
{
    Q_OBJECT

    /// Each test function's own window, made before it and gone after it.
    std::optional<Window> m_fixture;

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup()
    {
        // The window goes first, so the check below sees a dialog that outlived it.
        m_fixture.reset();
        QVERIFY2(!QApplication::activeModalWidget(), "a dialog was left open");
    }

    // An empty savedAs stands for a cancelled save dialog; in the rows that show no dialog it is
    // simply not used. "renewed" covers two results at once: the document is back at the default
    // format and counts as saved.
    void newAsksFirstWhenUnsaved_data()
    {
        QTest::addColumn<ConfirmAnswer>("answer");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<bool>("saveDialogShown");
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("はい, saved") << ConfirmAnswer::Yes << true << true << "take.wav";
        // A cancelled save dialog saved nothing: the new document would lose the sound.
        QTest::newRow("はい, dialog cancelled") << ConfirmAnswer::Yes << false << true << "";
        // No discards the change without a save dialog. The document still ends up saved, because
        // it is then a fresh one.
        QTest::newRow("いいえ") << ConfirmAnswer::No << true << false << "";
        QTest::newRow("キャンセル") << ConfirmAnswer::Cancel << false << false << "";
    }

    void newAsksFirstWhenUnsaved()
    {
        QFETCH(ConfirmAnswer, answer);
        QFETCH(bool, renewed);
        QFETCH(bool, saveDialogShown);
        QFETCH(QString, savedAs);
        Window& w = *m_fixture;
        changeFormat(w);
        // Taken before the command, while the document still has the name that the question will
        // quote.
        const std::string question = saveQuestion(w);
        w.messages.confirmAnswers = {answer};
        const std::string target = w.dir.file(savedAs.toStdString());
        // A null QString answers the dialog as Cancel does.
        w.files.saveAnswers = {savedAs.isEmpty() ? QString() : QString::fromStdString(target)};
        // The count is compared as a difference, so beeps from the set-up do not matter.
        const int beepsBefore = w.messages.beeps;

        w.action("New1")->trigger();

        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Confirm);
        QCOMPARE(w.messages.boxes[0].text, question);
        QCOMPARE(w.messages.beeps, beepsBefore + 1);
        QCOMPARE(w.files.saveTitles.size(), std::size_t(saveDialogShown ? 1 : 0));
        // 11025 Hz is the new document's rate and 22050 Hz the changed one's, so the rate tells
        // which of the two is present.
        QCOMPARE(w.doc.CurrentWave().Format.nSamplesPerSec, renewed ? 11025U : 22050U);
        QCOMPARE(w.doc.Saved(), renewed);
        if (!savedAs.isEmpty()) {
            // Read back from disk to show that the save took the changed sound before the new
            // document replaced it: the file has 22050 Hz while the document is at 11025 Hz again.
            const WavReadOutcome saved = readWavFile(target, WAVEFORMATEX{});
            QCOMPARE(saved.sound.Format.nSamplesPerSec, 22050U);
        }
    }

    // The document counts as saved right after start, so there is nothing to ask about, and
    // neither start-up nor the command beeps.
    void newWithASavedDocumentAsksNothing()
    {
        Window& w = *m_fixture;
        w.action("New1")->trigger();
        QVERIFY(w.messages.boxes.empty());
        QCOMPARE(w.messages.beeps, 0);
    }

    // No at the question merely lets the command go on to the open dialog. No file is queued for
    // that dialog, so it yields none, and the unsaved sound must survive: it may be dropped only
    // once another has been read.
    void openCancelledAfterNoKeepsTheUnsavedDocument()
    {
        Window& w = *m_fixture;
        changeFormat(w);
        const QString title = w.form->windowTitle();
        w.messages.confirmAnswers = {ConfirmAnswer::No};
        w.action("Open1")->trigger();
        QCOMPARE(w.files.openTitles, std::vector<QString>{u8("開く")});
        QCOMPARE(w.doc.CurrentWave().Format.nSamplesPerSec, 22050U);
        QVERIFY(!w.doc.Saved());
        QCOMPARE(w.form->windowTitle(), title);
    }

    void openMakesTheFileTheDocument()
    {
        Window& w = *m_fixture;
        const std::string path = w.dir.file("ramp.wav");
        rampSound().writeTo(path);
        w.files.openAnswers = {QString::fromStdString(path)};
        w.action("Open1")->trigger();
        QCOMPARE(w.doc.CurrentWave().SampleCount, 300);
        QCOMPARE(w.doc.CurrentWave().Format.nSamplesPerSec, 22050U);
        QVERIFY(w.doc.Saved());
        QCOMPARE(w.doc.FileName(), path);
        QCOMPARE(w.form->windowTitle(), u8("ぷるもっく ") + QString::fromStdString(path));
        // 300 samples of one byte each, in one channel, give 300 bytes.
        QCOMPARE(w.child<QLabel>("Label6")->text(), u8("300Byte"));
    }

    void saveAsChangesTheTitleAndTheNextSaveTarget()
    {
        Window& w = *m_fixture;
        const std::string target = w.dir.file("take1.wav");
        w.files.saveAnswers = {QString::fromStdString(target)};
        w.action("SaveAs1")->trigger();
        QCOMPARE(w.files.saveTitles, std::vector<QString>{u8("名前を付けて保存")});
        // The dialog starts from the document's present name, here the default one in the test's
        // folder.
        QCOMPARE(w.files.saveStartNames[0].toStdString(), w.dir.file("NewFile.wav"));
        QCOMPARE(w.form->windowTitle(), u8("ぷるもっく ") + QString::fromStdString(target));

        changeFormat(w);
        // Saves without a dialog. The new name must have become the target, which the absence of
        // NewFile.wav confirms.
        w.action("K1")->trigger();
        QVERIFY(w.doc.Saved());
        QVERIFY(!std::filesystem::exists(w.dir.file("NewFile.wav")));
        // The saved file opens as the same sound.
        const WavReadOutcome read = readWavFile(target, WAVEFORMATEX{});
        // Comes before the comparisons, because Data is an optional that is dereferenced below.
        QVERIFY(read.ok());
        QCOMPARE(read.sound.Format, w.doc.CurrentWave().Format);
        QCOMPARE(*read.sound.Data, *w.doc.CurrentWave().Data);
        QCOMPARE(w.form->windowTitle(), u8("ぷるもっく ") + QString::fromStdString(target));
    }

    // The second new document's save would replace the first one's NewFile.wav: a file of the
    // default name that this document did not write goes through the save dialog. The document's
    // own file is then replaced without a question, as any save does.
    void aNewDocumentsSaveDoesNotReplaceAnotherDocumentsFile()
    {
        Window& w = *m_fixture;
        const std::string newFile = w.dir.file("NewFile.wav");
        // No file of the default name exists yet, so this save goes straight through without a
        // dialog.
        w.action("K1")->trigger(); // the first new document's file
        QVERIFY(w.files.saveTitles.empty());
        const std::vector<std::uint8_t> first = fileBytes(newFile);
        // The document was just saved, so this asks nothing. The second New below follows a change
        // and therefore needs the queued No.
        w.action("New1")->trigger();
        changeFormat(w);
        w.messages.confirmAnswers = {ConfirmAnswer::No};
        w.action("New1")->trigger();

        w.files.saveAnswers = {QString()}; // cancelled
        w.action("K1")->trigger();
        QCOMPARE(w.files.saveTitles, std::vector<QString>{u8("名前を付けて保存")});
        QCOMPARE(w.files.saveStartNames[0].toStdString(), newFile);
        // The dialog was cancelled, so the first document's file must be the same byte for byte.
        QCOMPARE(fileBytes(newFile), first);

        // Chosen in the dialog, it is this document's own file from then on.
        changeFormat(w);
        // The format change just before also makes the bytes differ. The unchanged default sound
        // would write the same file again, and the comparison with the first bytes could not show
        // that a write took place.
        w.files.saveAnswers = {QString::fromStdString(newFile)};
        w.action("K1")->trigger();
        QVERIFY(w.doc.Saved());
        QVERIFY(fileBytes(newFile) != first);
        // The sound is at 22050 Hz already, but applying the same format still marks the document
        // unsaved, so there is something to save.
        changeFormat(w);
        w.action("K1")->trigger();
        // The two dialogs are the cancelled one and the one answered with the name; the last save
        // opened none.
        QCOMPARE(w.files.saveTitles.size(), std::size_t{2});
        QVERIFY(w.doc.Saved());
    }

    void saveRightAfterStartWritesNewFileAndKeepsTheTitle()
    {
        Window& w = *m_fixture;
        const QString title = w.form->windowTitle();
        w.action("K1")->trigger();
        QVERIFY(std::filesystem::exists(w.dir.file("NewFile.wav")));
        // Save as puts the program's name before the path in the title, while a plain save under
        // the default name leaves the title alone.
        QCOMPARE(w.form->windowTitle(), title);
        // The save itself sets this state, so a candidate from an earlier test is not replayed
        // after it.
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psCurrent);
    }

    // The two rows fail at different points: one has no folder to write into, the other has a good
    // folder and an existing file but cannot create the temporary file beside it.
    void failedSaveIsReportedAndChangesNothing_data()
    {
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("missing folder") << true;
        QTest::newRow("temporary file blocked") << false;
    }

    // A save whose copy fails must say so, keep Saved and the title, and leave the old file.
    void failedSaveIsReportedAndChangesNothing()
    {
        QFETCH(bool, missingFolder);
        Window& w = *m_fixture;
        const std::string target =
            missingFolder ? w.dir.file("missing/take.wav") : w.dir.file("take.wav");
        const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
        if (!missingFolder) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the save looks at the file.
            std::ofstream(target, std::ios::binary).write("old", 3);
            // A folder where the save writes its temporary file.
            std::filesystem::create_directory(w.dir.file(".take.wav.purmok-save"));
        }
        // Gives the document the failing path directly, without a dialog. The sound is passed as a
        // copy, because the call replaces the very slot it is read from.
        w.doc.adoptSound(WaveSlot(w.doc.CurrentWave()), target, true);
        changeFormat(w);
        const QString title = w.form->windowTitle();

        w.action("K1")->trigger();

        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Error);
        QVERIFY(w.messages.boxes[0].text.starts_with(target));
        // The format change made the document unsaved, so a save that wrongly reported success
        // would show here.
        QVERIFY(!w.doc.Saved());
        QCOMPARE(w.form->windowTitle(), title);
        if (!missingFolder) {
            // The old content must survive, which it does because the save writes to the temporary
            // name first.
            QCOMPARE(fileBytes(target), old);
        }

        // Save as to the same place fails the same way and keeps the name and title.
        w.files.saveAnswers = {QString::fromStdString(target)};
        // Renames the document away from the target. If Save as took over the chosen name in spite
        // of the failure, the name check below would notice.
        w.doc.adoptSound(WaveSlot(w.doc.CurrentWave()), w.dir.file("NewFile.wav"), false);
        w.action("SaveAs1")->trigger();
        QVERIFY(!w.doc.Saved());
        QCOMPARE(w.doc.FileName(), w.dir.file("NewFile.wav"));
        QCOMPARE(w.form->windowTitle(), title);
    }

    // A save whose scratch write fails has spoilt the candidate's file: the next test builds
    // and writes again instead of replaying it.
    void failedScratchWriteInASaveMakesTheNextTestBuild()
    {
        Window& w = *m_fixture;
        w.child<QPushButton>("Button4")->click();
        std::filesystem::remove(w.doc.ScratchFileName());
        // A folder in place of the scratch file makes writing to that path fail, whatever the
        // user's permissions are.
        std::filesystem::create_directory(w.doc.ScratchFileName());
        w.action("K1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Error);
        // Playing a candidate does not change the document, so it was saved before the command,
        // and the failed save leaves that as it was.
        QVERIFY(w.doc.Saved());
        // Removes the empty folder, so that the next test can write its scratch file again.
        std::filesystem::remove(w.doc.ScratchFileName());
        w.child<QPushButton>("Button4")->click();
        // Index 1 is the second playback, and at() throws if there was none. 11025 samples are the
        // whole default second.
        QCOMPARE(samplesOf(w.player.playedBytes.at(1)).size(), std::size_t{11025});
    }

    // Yes at the save question with a failed save: the new document must not discard the sound.
    void failedSaveInTheQuestionStopsTheCommand()
    {
        Window& w = *m_fixture;
        changeFormat(w);
        w.messages.confirmAnswers = {ConfirmAnswer::Yes};
        w.files.saveAnswers = {QString::fromStdString(w.dir.file("missing/take.wav"))};
        w.action("New1")->trigger();
        QCOMPARE(w.doc.CurrentWave().Format.nSamplesPerSec, 22050U);
        QVERIFY(!w.doc.Saved());
        // The question is the first box and the error follows it, so the last one is checked.
        QCOMPARE(w.messages.boxes.back().kind, RecordingMessages::Kind::Error);
    }

    void startsWithAValidFileAsTyped()
    {
        TempDir folder;
        rampSound().writeTo(folder.file("ramp.wav"));
        const QString before = QDir::currentPath();
        // The relative name has to resolve while the window is being built, so the current folder
        // is changed just around the constructor. It is put back at once, because it belongs to
        // the whole process and this folder is deleted at the end of the test.
        QDir::setCurrent(QString::fromStdString(folder.path()));
        Window w(QStringLiteral("ramp.wav")); // relative, as typed
        QDir::setCurrent(before);
        QCOMPARE(w.form->windowTitle(), u8("ぷるもっく ramp.wav"));
        // The name stays relative, as given, and is not expanded to a full path.
        QCOMPARE(w.doc.FileName(), std::string("ramp.wav"));
        QVERIFY(w.doc.Saved());
        QCOMPARE(w.doc.CurrentWave().SampleCount, 300);
        QVERIFY(w.messages.boxes.empty());
        // "PLAY" plays the file's samples unchanged.
        w.child<QPushButton>("Button3")->click();
        QCOMPARE(samplesOf(w.player.playedBytes.at(0)), rampSound().samples);
    }

    // One row fails when the file is opened, the other when its content is examined, and they
    // expect different refusal texts.
    void startsWithTheDefaultDocumentAfterARefusedFile_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing path") << true;
        QTest::newRow("text file") << false;
    }

    void startsWithTheDefaultDocumentAfterARefusedFile()
    {
        QFETCH(bool, missing);
        TempDir folder;
        const std::string path = folder.file(missing ? "nothing.wav" : "notes.txt");
        if (!missing) {
            std::ofstream(path) << "not a sound at all, just some words\n";
        }
        // A second window beside the fixture's own, because the path has to be passed at
        // construction. Its messages and folder are separate, so the checks below go through this
        // one.
        Window w(QString::fromStdString(path));
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Message);
        QCOMPARE(w.messages.boxes[0].text,
                 missing ? refusalMessage(refusalOf(RefusalKind::OpenFailed), path)
                         : refusalMessage(refusalOf(RefusalKind::NotWave), path));
        // The start title is the bare default path without the program's name in front, so a
        // refused file must not leave its own title behind.
        QCOMPARE(w.form->windowTitle(), QString::fromStdString(w.dir.file("NewFile.wav")));
        QCOMPARE(w.doc.CurrentWave().SampleCount, 11025);
    }

    // The three files hold 300, 50 and 60 samples, so the sample count shows which one was opened.
    void dropOpensOnlyTheFirstFileAsACopy()
    {
        Window& w = *m_fixture;
        const std::string first = w.dir.file("first.wav");
        rampSound().writeTo(first);
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(50, 7)).writeTo(w.dir.file("b.wav"));
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(60, 7)).writeTo(w.dir.file("c.wav"));
        // Starts as a value the test does not expect, so a drop that was not delivered cannot pass
        // for an accepted copy.
        Qt::DropAction acceptedAs = Qt::IgnoreAction;
        drop(w.form.get(),
             {QUrl::fromLocalFile(QString::fromStdString(first)),
              QUrl::fromLocalFile(QString::fromStdString(w.dir.file("b.wav"))),
              QUrl::fromLocalFile(QString::fromStdString(w.dir.file("c.wav")))},
             acceptedAs);
        QCOMPARE(acceptedAs, Qt::CopyAction); // never a move: the source would be deleted
        QCOMPARE(w.doc.CurrentWave().SampleCount, 300);
        QCOMPARE(w.doc.FileName(), first);
        QCOMPARE(w.form->windowTitle(), u8("ぷるもっく ") + QString::fromStdString(first));
        QVERIFY(std::filesystem::exists(first));
    }

    // A path longer than 254 characters is taken whole, not cut.
    void dropTakesALongPathWhole()
    {
        Window& w = *m_fixture;
        // Split into two folders because common file systems limit a single name to 255 bytes,
        // while the path as a whole may be longer.
        const std::string folder = w.dir.file(std::string(150, 'a')) + "/" + std::string(150, 'b');
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/ramp.wav";
        // The two folder names, the slash between them and "/ramp.wav" come to 150 + 1 + 150 + 9 =
        // 310 characters before the test's own folder is counted.
        QVERIFY(path.size() > 300);
        rampSound().writeTo(path);
        Qt::DropAction acceptedAs = Qt::IgnoreAction;
        drop(w.form.get(), {QUrl::fromLocalFile(QString::fromStdString(path))}, acceptedAs);
        QVERIFY(w.messages.boxes.empty());
        QCOMPARE(w.doc.FileName(), path);
        QCOMPARE(w.doc.CurrentWave().SampleCount, 300);
    }

    // The document is unsaved, so a question would normally come up. The refusal has to come
    // first: there is no point in asking about the old sound when nothing can replace it.
    void droppedTextFileAsksNothing()
    {
        Window& w = *m_fixture;
        changeFormat(w);
        const std::string path = w.dir.file("notes.txt");
        std::ofstream(path) << "just words, no sound at all in here\n";
        Qt::DropAction acceptedAs = Qt::IgnoreAction;
        drop(w.form.get(), {QUrl::fromLocalFile(QString::fromStdString(path))}, acceptedAs);
        // Exactly one box, and it is the refusal; a save question would have made it two or put a
        // Confirm first.
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Message);
        QCOMPARE(w.doc.CurrentWave().Format.nSamplesPerSec, 22050U);
        QVERIFY(!w.doc.Saved());
    }

    // Yes with no file name from the save dialog counts as not saved, so it protects the document
    // just as Cancel does. No is the one answer here that lets the dropped file in.
    void dropOnAnUnsavedDocumentAsksFirst_data()
    {
        QTest::addColumn<ConfirmAnswer>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("はい, dialog cancelled") << ConfirmAnswer::Yes << false;
        QTest::newRow("いいえ") << ConfirmAnswer::No << true;
        QTest::newRow("キャンセル") << ConfirmAnswer::Cancel << false;
    }

    // The file is read before the question and waits while a save runs.
    void dropOnAnUnsavedDocumentAsksFirst()
    {
        QFETCH(ConfirmAnswer, answer);
        QFETCH(bool, replaced);
        Window& w = *m_fixture;
        changeFormat(w);
        const QString title = w.form->windowTitle();
        const std::string path = w.dir.file("ramp.wav");
        rampSound().writeTo(path);
        w.messages.confirmAnswers = {answer};
        Qt::DropAction acceptedAs = Qt::IgnoreAction;
        drop(w.form.get(), {QUrl::fromLocalFile(QString::fromStdString(path))}, acceptedAs);
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Confirm);
        // 300 is the dropped ramp; 22050 is the default second after the change to 22050 Hz.
        QCOMPARE(w.doc.CurrentWave().SampleCount, replaced ? 300 : 22050);
        QCOMPARE(w.doc.Saved(), replaced);
        QCOMPARE(w.form->windowTitle(),
                 replaced ? u8("ぷるもっく ") + QString::fromStdString(path) : title);
    }

    void stereoMixingFileKeepsThePreviousOne()
    {
        Window& w = *m_fixture;
        // Chooses the mixing mode, in which the panel that is clicked below is shown.
        w.child<QRadioButton>("H6")->click();
        auto* panel = w.child<QLabel>("Panel3");
        const std::string mono = w.dir.file("mix.wav");
        rampSound().writeTo(mono);
        // The answers are used in order: the first click gets the mono file, the second the stereo
        // one.
        w.files.openAnswers = {QString::fromStdString(mono),
                               QStringLiteral(PURMOK_TEST_DATA_DIR "/sox-44100hz-s16-stereo.wav")};
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(w.files.openTitles, std::vector<QString>{u8("ミキシングするファイル")});
        QCOMPARE(w.doc.MixFileName(), mono);
        QCOMPARE(panel->text(), QStringLiteral("mix.wav"));
        // The narrow panel cuts a long name: the whole path is in its tool tip.
        QCOMPARE(panel->toolTip(), u8("ﾐｷｼﾝｸﾞするﾌｧｲﾙ\n") + QString::fromStdString(mono));

        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QVERIFY(w.messages.boxes[0].text.find("対応しておりません") != std::string::npos);
        // The refused file must leave both the document's mixing name and the panel's text at the
        // earlier choice.
        QCOMPARE(w.doc.MixFileName(), mono);
        QCOMPARE(panel->text(), QStringLiteral("mix.wav"));
        w.action("New1")->trigger();
        // A new document forgets the mixing file: the panel is emptied and the tool tip goes back
        // to its caption without a path.
        QCOMPARE(panel->text(), QString());
        QCOMPARE(panel->toolTip(), u8("ﾐｷｼﾝｸﾞするﾌｧｲﾙ"));
    }

    void closingUnsavedAsksAndNoKeepsTheWindow()
    {
        Window& w = *m_fixture;
        // The window has to be visible first, or the visibility checks after closing would say
        // nothing.
        w.form->show();
        changeFormat(w);
        // The first close is refused and the second allowed, which also shows that a refusal does
        // not block a later attempt.
        w.messages.warningAnswers = {false, true};
        QVERIFY(!w.form->close());
        // Counted before the second close, which asks again.
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Warning);
        // Unlike New and Open, closing offers no save: it just asks whether to quit as things are,
        // hence a Warning with a yes or no answer.
        QCOMPARE(w.messages.boxes[0].text,
                 w.doc.FileName() + "\r\rまだ保存されていません。\rこのまま終了しますか？");
        QVERIFY(w.form->isVisible());
        QVERIFY(w.form->close());
        QVERIFY(!w.form->isVisible());
    }
};

// The Q_OBJECT class is defined in a source file and not in a header, so its generated moc code
// has to be included after it.
PURMOK_GUI_TEST_MAIN(Unit1FilesTest)
#include "Unit1FilesTest.moc"
