// The window under faults: its save through the writer (permissions, links, a protected file,
// what a killed save left), a file the reader cut (the notice and the question before a save
// over it), no folder for the scratch file, two editors in one folder, and the box that says
// once why there is no sound.
#include "WindowFixture.h"

#include "storage/AtomicFile.h"
#include "storage/ScratchFile.h"
#include "storage/WavFile.h"
#include "tests/support/WavBuilder.h"
#include "ui/PlayFailureReport.h"
#include "ui/SdlPlayer.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QUrl>

#include <filesystem>
#include <set>
#include <unistd.h>

using namespace purmok;
using namespace purmok::test;

namespace {

namespace fs = std::filesystem;

/// Sixty seconds of an 8-bit sound at 11025 Hz: the reader keeps the first ten.
void writeLongSound(const std::string& path)
{
    // One byte is one sample here, so 60 * 11025 bytes are sixty seconds.
    std::vector<std::uint8_t> samples(60 * 11025);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The whole-number division gives the second, so each second has a level of its own: 0,
        // 20, 40 and so on up to 180 in the tenth. The cast wraps from the fourteenth on (13 * 20
        // = 260 becomes 4), well past the part that is kept.
        samples[i] = static_cast<std::uint8_t>(i / 11025 * 20);
    }
    // The second argument is the bytes per sample, as the 24-bit file further down, made with 3,
    // shows.
    WavBuilder::pcm(11025, 1, samples).writeTo(path);
}

std::string cutNotice(const std::string& path)
{
    // The box text in full. The 60 and the 10 belong to the sound of writeLongSound() and must
    // change with it.
    return path + "\r\rこのファイルは 60 秒あります。\r最初の 10 秒だけを開きました。";
}

std::string cutQuestion(const std::string& path)
{
    // The two literals join into one text, so "10 " and "秒" stand on the same line of the box.
    return path + "\r\rこのファイルは 60 秒あります。\r上書きすると最初の 10 "
                  "秒だけになります。\r上書きしますか？";
}

/// Makes the document unsaved: the format goes to 22050 Hz.
void changeFormat(Window& w)
{
    w.child<QRadioButton>("s2")->click();
    w.child<QPushButton>("Button2")->click();
    QVERIFY(!w.doc.Saved());
}

mode_t modeOf(const std::string& path)
{
    // The values of fs::perms are the octal mode bits, so the result can be compared with 0600
    // directly. status() follows links and thus reports on the file behind one.
    return static_cast<mode_t>(fs::status(path).permissions());
}

/// An editor built as main() builds it, over `programDir`, its scratch file claimed there.
struct Editor
{
    explicit Editor(const std::string& programDir, const QString& commandLineFile = {})
        : scratch(programDir), doc(player, messages, programDir, builders, scratch.name()),
          form(doc, messages, files, commandLineFile)
    {
    }
    // Members are built in this order, whatever the initializer list says, and destroyed in
    // reverse. The scratch file, player, messages and builders must come before `doc`, and `doc`
    // and `files` before `form`, because each is handed to the later ones.
    ScratchFile scratch;
    FakePlayer player;
    RecordingMessages messages;
    ProcessingBuilders builders;
    Document doc;
    ScriptedFileChooser files;
    TForm1 form;
};

} // namespace

class Unit1FaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void saveKeepsThePermissionsAndWritesThroughALink()
    {
        Window w;
        fs::create_directory(w.dir.file("real"));
        const std::string real = w.dir.file("real/take.wav");
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(300, 9)).writeTo(real);
        // Mode 0600 is narrower than what a new file usually gets, so a save that made a new file
        // without carrying the mode over would show below.
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        const std::string link = w.dir.file("link.wav");
        // The target is relative and is resolved from the folder the link lies in.
        fs::create_symlink("real/take.wav", link);
        // A temporary a killed save left there: the next save removes it.
        std::ofstream(w.dir.file("real/.take.wav.purmok-save")) << std::string(1000, 'x');

        w.files.openAnswers = {QString::fromStdString(link)};
        w.action("Open1")->trigger();
        changeFormat(w);
        w.action("K1")->trigger();

        QVERIFY(w.messages.boxes.empty());
        QVERIFY(w.doc.Saved());
        // The save went through the link: it is still a link, and the new rate of 22050 Hz is
        // found in the file behind it.
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(readWavFile(real, WAVEFORMATEX{}).sound.Format.nSamplesPerSec, 22050U);
        QCOMPARE(modeOf(real), mode_t{0600});
        // The folder holds the sound alone: the old temporary is gone and the save left none of
        // its own.
        QCOMPARE(namesIn(w.dir.file("real")), std::set<std::string>{"take.wav"});
    }

    // Root may write every file: as root, ctest runs this case as nobody through setpriv
    // (purmok_unit1_faults_unprivileged_test).
    void saveOverAProtectedFileIsRefused()
    {
        if (::geteuid() == 0) {
            QSKIP("root may write every file; ctest runs this case as nobody through setpriv");
        }
        Window w;
        const std::string path = w.dir.file("take.wav");
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(300, 9)).writeTo(path);
        const std::vector<std::uint8_t> before = fileBytes(path);
        // Mode 0440. The folder itself stays writable, so replacing the file by a rename would
        // succeed there; the refusal has to come from the file's own permissions.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        w.files.openAnswers = {QString::fromStdString(path)};
        w.action("Open1")->trigger();
        changeFormat(w);
        const QString title = w.form->windowTitle();

        w.action("K1")->trigger();

        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Error);
        QCOMPARE(w.messages.boxes[0].text,
                 path + "\r\rファイルの書き込みに失敗しました。 (Permission denied)");
        // The change is not lost by the failed save: the document stays unsaved under the same
        // title, and the file keeps its bytes and its mode.
        QVERIFY(!w.doc.Saved());
        QCOMPARE(w.form->windowTitle(), title);
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(modeOf(path), mode_t{0440});
    }

    void aCutFileIsToldOfAndASaveOverItAsksFirst()
    {
        Window w;
        const std::string path = w.dir.file("long.wav");
        writeLongSound(path);
        const std::vector<std::uint8_t> before = fileBytes(path);
        w.files.openAnswers = {QString::fromStdString(path)};
        w.action("Open1")->trigger();
        // Ten seconds at 11025 Hz, out of the sixty in the file.
        QCOMPARE(w.doc.CurrentWave().SampleCount, 110250);
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Message);
        QCOMPARE(w.messages.boxes[0].text, cutNotice(path));
        QCOMPARE(w.messages.beeps, 1);

        // No: nothing is written and the document stays as it was.
        w.messages.warningAnswers = {false};
        w.action("K1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{2});
        QCOMPARE(w.messages.boxes[1].kind, RecordingMessages::Kind::Warning);
        QCOMPARE(w.messages.boxes[1].text, cutQuestion(path));
        QCOMPARE(w.messages.beeps, 2);
        QCOMPARE(fileBytes(path), before);
        // A refused question is not a save, but this document had no changes yet, so it still
        // counts as saved. The next lines repeat the refusal with a real change, and there it must
        // stay unsaved.
        QVERIFY(w.doc.Saved());

        changeFormat(w);
        w.action("K1")->trigger();
        QCOMPARE(fileBytes(path), before);
        QVERIFY(!w.doc.Saved());

        // Yes: the file becomes the shorter sound, and the next save asks nothing.
        w.messages.warningAnswers = {true};
        w.action("K1")->trigger();
        QVERIFY(w.doc.Saved());
        // The header takes 46 bytes, and ten seconds at 22050 Hz, one byte per sample, take
        // 220500.
        QCOMPARE(fileBytes(path).size(), std::size_t{46 + 220500});
        w.action("K1")->trigger();
        // The four boxes are the notice, two questions answered with no and one answered with yes.
        // The last save adds none, because the file now holds exactly the sound in the document.
        QCOMPARE(w.messages.boxes.size(), std::size_t{4});
    }

    // A header whose ten seconds are 2 GiB (a sparse file): refused with the general error box
    // before the document changes.
    void aSoundLargerThanTheDocumentHoldsIsRefused()
    {
        Window w;
        const std::string path = w.dir.file("crafted.wav");
        WavBuilder b = WavBuilder::pcm(11025, 1, {});
        // Ten seconds at this byte rate are 2147483640 bytes, the same as the data size set next
        // and just 7 short of the largest signed 32-bit number. Cutting to ten seconds therefore
        // doesn't shrink the sound.
        b.nAvgBytesPerSec = 214748364;
        b.dataSize = 2147483640U;
        b.writeSparseTo(path);
        w.files.openAnswers = {QString::fromStdString(path)};
        const QString title = w.form->windowTitle();
        w.action("Open1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Error);
        QCOMPARE(w.messages.boxes[0].text, path + "\r\rこのファイルの音は大きすぎて開けません。");
        // The window's first sound, 11025 samples, is still there: the refusal came before
        // anything was replaced.
        QCOMPARE(w.doc.CurrentWave().SampleCount, 11025);
        QCOMPARE(w.form->windowTitle(), title);
    }

    void saveAsOverACutFileAsksNothingMore()
    {
        Window w;
        const std::string path = w.dir.file("long.wav");
        writeLongSound(path);
        w.files.openAnswers = {QString::fromStdString(path)};
        w.action("Open1")->trigger();
        // The same path as the file just opened, so this too writes over the longer original, yet
        // the warning is not raised a second time.
        w.files.saveAnswers = {QString::fromStdString(path)};
        w.action("SaveAs1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1}); // the notice only
        // No format change here: 46 header bytes and ten seconds at 11025 Hz. The file is now
        // whole, which is why the plain save that follows asks nothing either.
        QCOMPARE(fileBytes(path).size(), std::size_t{46 + 110250});
        w.action("K1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
    }

    void aCutFileFromTheCommandLineOrADropIsToldOfOverTheWindow()
    {
        // The window takes the path when it is built, so the file needs a folder that exists
        // before the window and its own folder do.
        TempDir folder;
        const std::string path = folder.file("long.wav");
        writeLongSound(path);
        Window w(QString::fromStdString(path));
        // Not while the window is made: once it shows.
        QVERIFY(w.messages.boxes.empty());
        // Runs the event loop once, which is when the waiting notice is shown.
        QCoreApplication::processEvents();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].text, cutNotice(path));

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w.form.get(), &enter);
        QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w.form.get(), &dropped);
        QCoreApplication::processEvents();
        // The drop opens the same file again and gives a notice of its own: being told once
        // doesn't silence the next opening.
        QCOMPARE(w.messages.boxes.size(), std::size_t{2});
        QCOMPARE(w.messages.boxes[1].text, cutNotice(path));
    }

    // Neither the program's folder nor any other can take the scratch file: the window starts
    // with the default document drawn, opens the command-line file, and says why once it shows,
    // before it tells of a cut file.
    void withoutAScratchFolderTheWindowStartsWholeAndSaysWhyOnce()
    {
        TempDir folder;
        // This folder is never created, so no scratch file can be made in it.
        const std::string missing = folder.file("gone") + "/";
        const std::string longFile = folder.file("long.wav");
        writeLongSound(longFile);
        for (const bool withFile : {false, true}) {
            Editor e(missing, withFile ? QString::fromStdString(longFile) : QString());
            // Building the editor must not raise a box; both messages wait until events are
            // handled below.
            QVERIFY(e.messages.boxes.empty());
            QCOMPARE(e.form.windowTitle(),
                     withFile ? u8("ぷるもっく ") + QString::fromStdString(longFile)
                              : QString::fromStdString(missing + "NewFile.wav"));
            // The labels are checked before events run, so the sound was taken in and shown
            // without a scratch file: 110250 bytes for the cut file, 11025 for the default one.
            QCOMPARE(e.form.findChild<QLabel*>("Label6")->text(),
                     withFile ? u8("110250Byte") : u8("11025Byte"));
            QCOMPARE(e.form.findChild<QLabel*>("Label14")->text(), u8("0.00100秒"));
            QCOMPARE(e.doc.CurrentWave().SampleCount, withFile ? 110250 : 11025);

            QCoreApplication::processEvents();
            // The order matters as well as the count: the scratch file's error is box 0, the cut
            // file's notice box 1.
            QCOMPARE(e.messages.boxes.size(), std::size_t(withFile ? 2 : 1));
            QCOMPARE(e.messages.boxes[0].kind, RecordingMessages::Kind::Error);
            QVERIFY(e.messages.boxes[0].text.starts_with(missing + "tmp.wav"));
            if (withFile) {
                QCOMPARE(e.messages.boxes[1].text, cutNotice(longFile));
            }
        }
    }

    void twoEditorsInOneFolderHearTheirOwnSounds()
    {
        TempDir folder;
        // Both editors are alive at once. The first holds tmp.wav, so the second has to take
        // another name, tmp-2.wav.
        Editor a(folder.path());
        Editor b(folder.path());
        QCOMPARE(a.doc.ScratchFileName(), folder.file("tmp.wav"));
        QCOMPARE(b.doc.ScratchFileName(), folder.file("tmp-2.wav"));
        a.form.findChild<QPushButton*>("Button3")->click();
        // B makes its sound two seconds long and plays it; then A plays its own again.
        b.form.findChild<QScrollBar*>("SBlong")->setValue(20);
        b.form.findChild<QPushButton*>("Button7")->click();
        b.form.findChild<QPushButton*>("Button3")->click();
        a.form.findChild<QPushButton*>("Button3")->click();
        QCOMPARE(a.player.playedBytes.size(), std::size_t{2});
        // A plays before and after B does. Equal bytes show that B's longer sound did not land in
        // the file A plays from; with one shared file the second playing would differ.
        QCOMPARE(a.player.playedBytes[1], a.player.playedBytes[0]);
        QCOMPARE(samplesOf(a.player.playedBytes[1]).size(), std::size_t{11025});
        QCOMPARE(samplesOf(b.player.playedBytes.back()).size(), std::size_t{22050});
    }

    void theReasonForNoSoundIsShownOncePerRun()
    {
        RecordingMessages messages;
        PlayFailureReport report(messages);
        report("first reason");
        report("second reason");
        // Both failures beep, but only the first opens a box, and that box keeps the first reason.
        QCOMPARE(messages.beeps, 2);
        QCOMPARE(messages.boxes.size(), std::size_t{1});
        QCOMPARE(messages.boxes[0].kind, RecordingMessages::Kind::Message);
        QCOMPARE(messages.boxes[0].text, std::string("音を再生できません。\r\rfirst reason"));
    }

    void thePlayerSaysWhyItGivesNoSound()
    {
        TempDir folder;
        const std::string deep = folder.file("24bit.wav");
        WavBuilder::pcm(11025, 3, std::vector<std::uint8_t>(300, 1)).writeTo(deep);
        const std::string plain = folder.file("8bit.wav");
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(300, 1)).writeTo(plain);
        // Declared before the players because their callback adds to it by reference and must not
        // outlive it.
        std::vector<std::string> reasons;
        const auto failed = [&](const std::string& reason) { reasons.push_back(reason); };

        SdlPlayer player{SdlPlayer::Failure(failed)};
        player.playFile(deep);
        QCOMPARE(reasons.size(), std::size_t{1});
        // Three bytes per sample are the 24 bits named in the message.
        QCOMPARE(reasons[0], std::string("この形式の音は再生できません。 (24Bit, 11025Hz)"));

        // SDL looks at this variable when its audio starts, so it is set before the second player
        // is made. A driver that doesn't exist stands for a machine without a sound device.
        qputenv("SDL_AUDIODRIVER", "nonexistent");
        SdlPlayer without{SdlPlayer::Failure(failed)};
        without.playFile(plain);
        // The environment belongs to the whole process, so the dummy driver is set again before
        // the checks, which could end the test early.
        qputenv("SDL_AUDIODRIVER", "dummy");
        QCOMPARE(reasons.size(), std::size_t{2});
        QVERIFY(reasons[1].starts_with("サウンドデバイスを使えません。 ("));
        // Longer than the sentence with empty brackets: some reason must stand inside them,
        // whatever its wording.
        QVERIFY(reasons[1].size() > std::string("サウンドデバイスを使えません。 ()").size());
    }
};

PURMOK_GUI_TEST_MAIN(Unit1FaultsTest)
#include "Unit1FaultsTest.moc"
