// Import and export from the window: the menu, the question and dialogs in their order, what the
// import dialog shows and offers, the sound taken (the same bytes as purmok-cli's), refusals that
// change nothing, and an export that leaves the document as it was.
#include "ModalDialogs.h"
#include "WindowFixture.h"

#include "tests/exchange/SoundFixtures.h"
#include "tests/support/RunCli.h"
#include "ui/ExportDialog.h"
#include "ui/ImportDialog.h"
#include "ui/SoundExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sys/stat.h>

using namespace purmok;
using namespace purmok::test;

namespace {

/// Chooses the item of `combo` whose data is `value`.
void choose(QDialog* dialog, const char* combo, const QVariant& value)
{
    // QVERIFY returns from this helper alone. A failed lookup marks the test as failed, yet the
    // calling lambda runs on, with the box left as it was.
    auto* box = dialog->findChild<QComboBox*>(QLatin1String(combo));
    QVERIFY(box);
    // The match is on the item's data, not on its text, so callers pass plain values such as
    // 11025U or 8. findData() gives -1 when no item holds the value, and setCurrentIndex(-1) would
    // silently clear the choice, hence the check before it.
    const int index = box->findData(value);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

// Text of the label called `name`. A missing label gives a null string, so the comparison with the
// expected text fails in the test instead of a null pointer being followed.
QString labelText(QDialog* dialog, const char* name)
{
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

/// Makes the document unsaved: the format goes to 22050 Hz.
void changeFormat(Window& w)
{
    // The radio button only picks the rate; the click on Button2 comes second and applies it. The
    // last check makes sure the document really is unsaved, because callers rely on the save
    // question or on an undo step.
    w.child<QRadioButton>("s2")->click();
    w.child<QPushButton>("Button2")->click();
    QVERIFY(!w.doc.Saved());
}

/// A stereo 24-bit file at 48 kHz, half a second, as sound libraries ship them.
std::string writeLibrarySound(const TempDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    // 24000 frames at 48000 Hz are the half second. The channels carry different tones, 300 Hz for
    // c = 0 and 400 Hz for c = 1, so one channel can't pass for the other or for their mean.
    writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 24000,
                   [](std::int64_t i, int c) { return sineAt(i, 48000, 300.0 + 100 * c, 0.5); });
    return path;
}

// A snapshot of what the user could see or lose, taken before an action and compared after it. The
// defaulted comparison goes member by member, so a field added here joins the "nothing changed"
// checks once stateOf() fills it.
struct DocumentState
{
    std::optional<SampleBuffer> data;
    WAVEFORMATEX format;
    bool saved;
    std::string fileName;
    QString title;
    bool canUndo;
    friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

// The values are matched to the members of DocumentState by position, so their order here must
// follow the declaration.
DocumentState stateOf(const Window& w)
{
    return {w.doc.CurrentWave().Data, w.doc.CurrentWave().Format, w.doc.Saved(),
            w.doc.FileName(),         w.form->windowTitle(),      w.doc.canUndo()};
}

/// Holds a background read at its second report of progress (the first reaches the window)
/// until it is opened; open when it goes, so that no read waits for ever.
class ReadGate
{
public:
    ~ReadGate() { open(); }
    // The returned function keeps a bare pointer to this gate, so the gate must outlive the reads
    // that call it. The value reported is ignored; only the number of the call counts.
    ReadHook hook()
    {
        return [this](double) {
            // fetch_add() gives the count before the addition: the first report sees 0 and returns
            // at once, the second sees 1 and goes on to wait below.
            if (m_reports.fetch_add(1) == 0) {
                return;
            }
            std::unique_lock lock(m_mutex);
            // Set under the lock, before the wait gives the mutex up, so a true held() means the
            // read has reached the gate. The wait frees the mutex while it sleeps, which lets
            // held() and open() in. If the gate is already open the condition is true at once and
            // nothing blocks, so later reports run straight through.
            m_held = true;
            m_changed.wait(lock, [this] { return m_open; });
        };
    }
    /// Opens the gate when it goes out of scope: an answer that returns early on a failed check
    /// lets the read go on, and the dialog close.
    struct OpenOnExit
    {
        ReadGate& gate;
        ~OpenOnExit() { gate.open(); }
    };

    // Polled from the window's thread. It tells that the read once reached the gate, and stays
    // true after the gate is opened.
    bool held()
    {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    // Opening again changes nothing. That matters because a test opens the gate by hand, and
    // OpenOnExit and the destructor then open it once more.
    void open()
    {
        {
            // The flag changes under the mutex, so a reader can't test it as false and then miss
            // the wake-up before it sleeps. The inner block gives the mutex back before the
            // notification, so the woken thread need not wait for it.
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    // Atomic because it is counted before the mutex is taken.
    std::atomic<int> m_reports{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags are guarded by m_mutex and go only from false to true, so one gate serves one
    // held read.
    bool m_held = false;
    bool m_open = false;
};

/// Counts the window's timer events while a read runs: the window goes on.
struct Heartbeat
{
    // The timer is a member and also a child of `parent`. The heartbeat must therefore go first:
    // the timer's destructor takes it off the parent's list, while a parent that went first would
    // try to delete a member. The handlers below keep it as a local variable, gone before the
    // dialog closes.
    explicit Heartbeat(QObject* parent) : timer(parent)
    {
        // The lambda holds `this`, which is sound because the timer is part of the same object:
        // when it is destroyed, the connection ends with it.
        QObject::connect(&timer, &QTimer::timeout, [this] { ++beats; });
        // A one millisecond timer fires only when its thread handles events, so a rising `beats`
        // shows that the window's thread isn't blocked by the read.
        timer.start(1);
    }
    QTimer timer;
    int beats = 0;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for each data row, so no
// document, answer or recorded box passes from one test to the next. Answers for choosers, boxes
// and dialogs are set before an action is triggered, because the trigger returns only when the
// dialogs it opened have closed.
class Unit1ExchangeTest : public QObject
{
    Q_OBJECT

    /// Each test function's own window, made before it and gone after it.
    std::optional<Window> m_fixture;

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup()
    {
        // The window is destroyed first, so a modal widget found afterwards is one that outlived
        // its test.
        m_fixture.reset();
        QVERIFY2(!QApplication::activeModalWidget(), "a dialog was left open");
    }

    void fileMenuHoldsImportAfterOpenAndExportAfterSaveAs()
    {
        Window& w = *m_fixture;
        QStringList names;
        // actions() gives the entries in menu order, and the whole list is compared. An entry
        // added, dropped or moved fails here, not only a misplaced Import1 or Export1.
        for (QAction* a : w.child<QMenu>("File1")->actions()) {
            names << a->objectName();
        }
        QCOMPARE(names, (QStringList{"New1", "Open1", "Import1", "K1", "SaveAs1", "Export1",
                                     "RecipeN1", "SaveRecipe1", "OpenRecipe1", "N1", "Exit1"}));
        QCOMPARE(w.action("Import1")->text(), u8("取り込み(&I)..."));
        QCOMPARE(w.action("Export1")->text(), u8("書き出し(&E)..."));
    }

    void importAsksFirstThenShowsTheFileAndTakesItUnsaved()
    {
        Window& w = *m_fixture;
        changeFormat(w);
        const std::string path = writeLibrarySound(w.dir, "boom.wav");

        // キャンセル at the question: no dialog, nothing changed.
        const DocumentState before = stateOf(w);
        // The question comes up because changeFormat() left the document unsaved. importTitles
        // gains an entry each time the file chooser is asked, so an empty list shows that the
        // cancel stopped the import before it.
        w.messages.confirmAnswers = {ConfirmAnswer::Cancel};
        w.action("Import1")->trigger();
        QVERIFY(w.files.importTitles.empty());
        QVERIFY(stateOf(w) == before);

        // "No" gives up the unsaved change and lets the import go on to the chooser.
        w.messages.confirmAnswers = {ConfirmAnswer::No};
        w.files.importAnswers = {QString::fromStdString(path)};
        QStringList shown;
        // Set before the trigger, since the dialog runs inside it. The texts are only gathered
        // here and compared later: a failed QCOMPARE in the lambda would leave the lambda alone,
        // before accept() closes the dialog.
        whenModalShown<ImportDialog>([&](ImportDialog* d) {
            for (const char* name :
                 {"sourceFormat", "sourceRate", "sourceBits", "sourceChannels", "sourceLength"}) {
                shown << labelText(d, name);
            }
            d->accept(); // the choice offered first
        });
        w.action("Import1")->trigger();
        // One title after two triggers: the cancelled attempt never reached the chooser.
        QCOMPARE(w.files.importTitles, std::vector<QString>{u8("取り込み")});
        QVERIFY(w.files.importFilters.size() == 2);
        QVERIFY(w.files.importFilters[0].contains(QStringLiteral("*.flac")));
        QVERIFY(w.files.importFilters[0].contains(QStringLiteral("*.ogg")));
        QCOMPARE(w.files.importFilters[1], u8("すべてのファイル (*)"));
        // Facts about the source, not the result: 24000 frames / 48000 Hz give the 0.500 seconds.
        QCOMPARE(shown, (QStringList{u8("WAV (Microsoft), Signed 24 bit PCM"), u8("48000 Hz"),
                                     u8("24"), u8("2"), u8("0.500 秒")}));

        QCOMPARE(w.doc.CurrentWave().Format, pcmFormat(44100, 2));
        // The same half second at the new rate: 24000 * 44100 / 48000 = 22050 samples.
        QCOMPARE(w.doc.CurrentWave().SampleCount, 22050);
        QVERIFY(!w.doc.Saved());
        // Not the source's own name: a save must not write over it.
        QCOMPARE(w.doc.FileName(), w.dir.file("boom (2).wav"));
        QCOMPARE(w.form->windowTitle(),
                 u8("ぷるもっく ") + QString::fromStdString(w.dir.file("boom (2).wav")));
        // changeFormat() had left a step to undo; the import clears it, so the user can't step
        // back into the sound that was replaced.
        QVERIFY(!w.action("Undo1")->isEnabled());
        QCOMPARE(w.child<QLabel>("Label5")->text(), QStringLiteral("44kHz"));

        // The same bytes as purmok-cli's import of the file.
        const std::string cliOut = w.dir.file("cli.wav");
        // The command line is given no options, so this also ties its defaults to the choices the
        // dialog offers first. Only the samples are compared, as the document in memory has no
        // file header. Paths are quoted because they pass through a command line.
        QCOMPARE(runCli("import " + shellQuoted(path) + " " + shellQuoted(cliOut)), 0);
        QVERIFY(samplesOf(fileBytes(cliOut)) == *w.doc.CurrentWave().Data);
    }

    void importTakesTheChosenRateAndBits()
    {
        Window& w = *m_fixture;
        const std::string path = writeLibrarySound(w.dir, "take.wav");
        w.files.importAnswers = {QString::fromStdString(path)};
        whenModalShown<ImportDialog>([](ImportDialog* d) {
            // The rate items are looked up by an unsigned value and the bits items by an int.
            choose(d, "rateChoice", 11025U);
            choose(d, "bitsChoice", 8);
            d->accept();
        });
        w.action("Import1")->trigger();
        QCOMPARE(w.doc.CurrentWave().Format, pcmFormat(11025, 1));
        // 24000 frames at 48 kHz are 5512.5 at 11025 Hz.
        QVERIFY(std::abs(2 * w.doc.CurrentWave().SampleCount - 11025) <= 2);

        const std::string cliOut = w.dir.file("cli.wav");
        // The options repeat the two choices made in the dialog; with others the samples could not
        // match.
        QCOMPARE(
            runCli("import --rate 11025 --bits 8 " + shellQuoted(path) + " " + shellQuoted(cliOut)),
            0);
        QVERIFY(samplesOf(fileBytes(cliOut)) == *w.doc.CurrentWave().Data);
    }

    void cancellingTheImportDialogChangesNothing()
    {
        Window& w = *m_fixture;
        const DocumentState before = stateOf(w);
        w.files.importAnswers = {QString::fromStdString(writeLibrarySound(w.dir, "boom.wav"))};
        whenModalShown<ImportDialog>([](ImportDialog* d) { d->reject(); });
        w.action("Import1")->trigger();
        QVERIFY(stateOf(w) == before);
        // The save question is recorded among the boxes too, so an empty list also shows that a
        // saved document is imported over without asking.
        QVERIFY(w.messages.boxes.empty());
    }

    void aLongFileTakesTheStretchChosen()
    {
        Window& w = *m_fixture;
        const std::string path = w.dir.file("field.wav");
        // 100000 frames / 8000 Hz are 12.5 seconds, so the stretch from 5 to 7 seconds lies well
        // inside the file. The channels differ, 200 Hz and 250 Hz, so a wrong channel would show
        // in the samples.
        writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 100000,
                       [](std::int64_t i, int c) { return sineAt(i, 8000, 200.0 + 50 * c, 0.5); });
        w.files.importAnswers = {QString::fromStdString(path)};
        QString length;
        whenModalShown<ImportDialog>([&](ImportDialog* d) {
            // Read before the stretch is set and compared with 12.500 below: the label gives the
            // length of the file, not of the part chosen.
            length = labelText(d, "sourceLength");
            d->findChild<QDoubleSpinBox*>(QStringLiteral("startChoice"))->setValue(5.0);
            d->findChild<QDoubleSpinBox*>(QStringLiteral("lengthChoice"))->setValue(2.0);
            choose(d, "channelChoice", static_cast<int>(ChannelChoice::Right));
            // The label follows the channel box at once, while the dialog is still open. A failure
            // here skips the rest of the lambda, accept() included.
            QCOMPARE(labelText(d, "targetChannels"), u8("1 (右 (2 番目))"));
            choose(d, "rateChoice", 11025U);
            d->accept();
        });
        w.action("Import1")->trigger();
        QCOMPARE(length, u8("12.500 秒"));
        QVERIFY(w.messages.boxes.empty());
        // Two seconds at 11025 Hz are 22050 samples exactly, whatever the source's own rate.
        QCOMPARE(w.doc.CurrentWave().SampleCount, 2 * 11025);
        const std::string cliOut = w.dir.file("cli.wav");
        QCOMPARE(runCli("import --rate 11025 --start 5 --length 2 --channel right " +
                        shellQuoted(path) + " " + shellQuoted(cliOut)),
                 0);
        QVERIFY(samplesOf(fileBytes(cliOut)) == *w.doc.CurrentWave().Data);
    }

    void anAntiphaseMeanIsAskedAbout()
    {
        Window& w = *m_fixture;
        const std::string path = w.dir.file("wide.wav");
        // The right channel is the left one with its sign turned, so left plus right is zero in
        // each frame and the mean of the two would be silence.
        writeSoundFile(
            path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 11025,
            [](std::int64_t i, int c) { return (c == 0 ? 1 : -1) * sineAt(i, 22050, 300, 0.5); });
        const DocumentState before = stateOf(w);
        w.files.importAnswers = {QString::fromStdString(path)};
        // The answer "no" to the warning. The import must then stop with the document untouched,
        // although the dialog was accepted.
        w.messages.warningAnswers = {false};
        whenModalShown<ImportDialog>([](ImportDialog* d) { d->accept(); });
        w.action("Import1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Warning);
        // rfind(text, 0) looks at position 0 only, so a result of 0 means "starts with". The rest
        // of the warning is left open.
        QVERIFY(w.messages.boxes[0].text.rfind(path + "\r\r全チャンネルの平均をとると", 0) == 0);
        QVERIFY(stateOf(w) == before);
    }

    // A length the file does not state is counted in the background: the window goes on, the
    // progress reaches the dialog, and the count can be stopped or let run to the length.
    void aLengthTheFileDoesNotStateIsCountedWhileTheWindowGoesOn_data()
    {
        // Both rows run the same steps; the flag decides whether the count is cancelled at the
        // gate or goes on to the end of the file.
        QTest::addColumn<bool>("stop");
        QTest::newRow("counted to the end") << false;
        QTest::newRow("stopped") << true;
    }

    void aLengthTheFileDoesNotStateIsCountedWhileTheWindowGoesOn()
    {
        QFETCH(bool, stop);
        Window& w = *m_fixture;
        const std::string path = w.dir.file("stream.flac");
        writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 2, 64000,
                       [](std::int64_t i, int) { return sineAt(i, 8000, 200, 0.5); });
        // 64000 frames at 8000 Hz are 8 seconds. With the length erased from the header, that
        // number can be found only by reading the file through.
        eraseFlacLength(path);
        ReadGate gate;
        // The hook has to be in place before the trigger, because the count is already running
        // when the dialog shows.
        w.form->findChild<SoundExchange*>()->setReadHook(gate.hook());
        w.files.importAnswers = {QString::fromStdString(path)};
        QString counting;
        QString counted;
        whenModalShown<ImportDialog>([&](ImportDialog* d) {
            const ReadGate::OpenOnExit opening{gate};
            Heartbeat heartbeat(d);
            auto* progress = d->findChild<QProgressBar*>(QStringLiteral("countProgress"));
            // QTRY_VERIFY handles events while it waits, so timer beats and progress can arrive in
            // between. With the read stopped at its second report, the state checked next can't
            // run away: the count is surely unfinished, and the progress shown comes from the
            // first report.
            QTRY_VERIFY(gate.held());
            QTRY_VERIFY(progress->value() > 0);
            QTRY_VERIFY(heartbeat.beats > 2);
            QVERIFY(d->counting());
            QVERIFY(progress->isVisible());
            counting = labelText(d, "sourceLength");
            // Clicked while the read is still held, so the count can't have finished before the
            // cancel. The gate is opened only afterwards, and the read needs that in order to end.
            if (stop) {
                d->findChild<QPushButton*>(QStringLiteral("countCancel"))->click();
            }
            gate.open();
            // The end of the count reaches the dialog through events, hence the waiting checks.
            // The length is read only after both hold, or the label might still show the counting
            // text.
            QTRY_VERIFY(!d->counting());
            QTRY_VERIFY(!progress->isVisible());
            counted = labelText(d, "sourceLength");
            d->reject();
        });
        w.action("Import1")->trigger();
        QVERIFY2(counting.startsWith(u8("数えています… ")), qPrintable(counting));
        // The full count gives 64000 / 8000 = 8.000 seconds. A stopped one says the length is
        // unknown instead of showing the part counted so far.
        QCOMPARE(counted, stop ? u8("不明") : u8("8.000 秒"));
    }

    // The import itself runs in the background: the window goes on, the progress reaches its
    // window, and キャンセル leaves the document exactly as it was.
    void aLongImportShowsItsProgressAndCancelLeavesTheDocument()
    {
        Window& w = *m_fixture;
        changeFormat(w); // unsaved, with a step to undo
        const DocumentState before = stateOf(w);
        // Makes sure there is an undo step to lose; without it the comparison at the end would
        // prove less.
        QVERIFY(before.canUndo);
        const std::string path = w.dir.file("long.flac");
        writeSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 2, 64000,
                       [](std::int64_t i, int) { return sineAt(i, 8000, 200, 0.5); });
        ReadGate gate;
        w.form->findChild<SoundExchange*>()->setReadHook(gate.hook());
        w.messages.confirmAnswers = {ConfirmAnswer::No};
        w.files.importAnswers = {QString::fromStdString(path)};
        bool progressShown = false;
        whenModalShown<ImportDialog>([&](ImportDialog* d) {
            // Set from inside the first handler, before accept(), because accepting starts the
            // import that opens the progress window. ImportDialog is a QDialog as well, so the
            // object name is checked to be sure which window is up.
            whenModalShown<QDialog>([&](QDialog* p) {
                const ReadGate::OpenOnExit opening{gate};
                QCOMPARE(p->objectName(), QStringLiteral("ProgressDialog"));
                Heartbeat heartbeat(p);
                QTRY_VERIFY(gate.held());
                QTRY_VERIFY(p->findChild<QProgressBar*>(QStringLiteral("progress"))->value() > 0);
                QTRY_VERIFY(heartbeat.beats > 2);
                // Reached only when the checks above have passed. A failed one returns from the
                // lambda early, the flag stays false and the test fails after the trigger too.
                progressShown = true;
                // Cancel comes before the gate opens, so the import is certainly still running
                // when it is asked to stop.
                p->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
                gate.open();
            });
            d->accept();
        });
        w.action("Import1")->trigger();
        QVERIFY(progressShown);
        // A cancel is not an error: no box follows the save question, which was raised by the
        // unsaved format change.
        QCOMPARE(w.messages.boxes.size(), std::size_t{1}); // the save question alone
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Confirm);
        QVERIFY(stateOf(w) == before);
    }

    void refusedFilesShowTheirMessageAndChangeNothing_data()
    {
        QTest::addColumn<QString>("content"); ///< "pipe" for a pipe without a writer, "folder"
                                              ///< for a folder
        QTest::addColumn<QString>("message"); ///< after the path and an empty line
        // The expected text stops at the opening bracket where the reason is not pinned down. The
        // pipe and folder rows spell their reason out.
        QTest::newRow("corrupt") << QStringLiteral("RIFF1234WAVEjunkjunkjunk")
                                 << u8("このファイルは取り込めません。\r(");
        QTest::newRow("empty") << QString() << u8("このファイルは取り込めません。\r(");
        // Refused at once: opened without waiting, a pipe with no writer never froze the window.
        QTest::newRow("pipe") << QStringLiteral("pipe")
                              << u8("このファイルは取り込めません。\r(a pipe, not a regular file)");
        QTest::newRow("folder") << QStringLiteral("folder")
                                << u8("このファイルは取り込めません。\r(Is a directory)");
    }

    void refusedFilesShowTheirMessageAndChangeNothing()
    {
        QFETCH(QString, content);
        QFETCH(QString, message);
        Window& w = *m_fixture;
        const std::string path = w.dir.file("bad.wav");
        if (content == QStringLiteral("pipe")) {
            // A pipe that nobody writes to: a plain blocking open for reading would wait for a
            // writer and never return.
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
        } else if (content == QStringLiteral("folder")) {
            QVERIFY(std::filesystem::create_directory(path));
        } else {
            std::ofstream(path) << content.toStdString();
        }
        const DocumentState before = stateOf(w);
        w.files.importAnswers = {QString::fromStdString(path)};
        w.action("Import1")->trigger(); // no dialog may show: none is answered
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        // The refusal beeps exactly once, along with its single box.
        QCOMPARE(w.messages.beeps, 1);
        const std::string text = w.messages.boxes[0].text;
        // Built as a beginning, path first, so the text after it may vary. The whole box text is
        // printed when the check fails.
        const std::string head = path + "\r\r" + message.toStdString();
        QVERIFY2(text.rfind(head, 0) == 0, text.c_str());
        QVERIFY(stateOf(w) == before);
    }

    void droppingAStereoFileStillRunsTheWavReader()
    {
        Window& w = *m_fixture;
        const DocumentState before = stateOf(w);
        QMimeData mime;
        // The event objects hold a pointer to `mime`, so it has to live until both have been sent.
        // The file is of the same kind the import tests take in.
        mime.setUrls(
            {QUrl::fromLocalFile(QString::fromStdString(writeLibrarySound(w.dir, "st.wav")))});
        // A drop follows an accepted drag in Qt, so the enter event is sent first, as a real drag
        // would do.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w.form.get(), &enter);
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w.form.get(), &event);
        QCoreApplication::processEvents();
        // One refusal box and no import dialog: dropping goes the way of opening a WAV file, where
        // stereo is turned down, and doesn't lead to the import.
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].text,
                 std::string("この形式のファイルには\r対応しておりません"));
        QVERIFY(stateOf(w) == before);
    }

    void exportWritesTheChosenFormatAndLeavesTheDocument()
    {
        Window& w = *m_fixture;
        changeFormat(w);
        const DocumentState before = stateOf(w);
        const std::string target = w.dir.file("take.flac");
        w.files.exportAnswers = {QString::fromStdString(target)};
        QStringList rates;
        // The handler records the rates before it chooses one. The list is compared after the
        // trigger, so a mismatch can't keep the dialog open.
        whenModalShown<ExportDialog>([&](ExportDialog* d) {
            auto* rate = d->findChild<QComboBox*>(QStringLiteral("rateChoice"));
            for (int i = 0; i < rate->count(); ++i) {
                rates << rate->itemText(i);
            }
            choose(d, "formatChoice", 2); // FLAC
            choose(d, "rateChoice", 48000U);
            d->accept();
        });
        w.action("Export1")->trigger();
        // The first item names the document's own rate, which is 22050 Hz here because of
        // changeFormat().
        QCOMPARE(rates, (QStringList{u8("元のまま (22050 Hz)"), u8("44100 Hz"), u8("48000 Hz")}));
        QCOMPARE(w.files.exportTitles, std::vector<QString>{u8("書き出し")});
        // The suggested name already ends in .flac and the filter is FLAC alone. The file chooser
        // therefore comes after the dialog, once the format is known.
        QCOMPARE(w.files.exportStartNames,
                 std::vector<QString>{QString::fromStdString(w.dir.file("NewFile.flac"))});
        QCOMPARE(w.files.exportFilters,
                 std::vector<QString>{QStringLiteral("FLAC (*.flac) .flac")});

        // libsndfile wants the format field zeroed before a file is opened for reading, hence the
        // braces.
        SF_INFO info{};
        SNDFILE* file = sf_open(target.c_str(), SFM_READ, &info);
        QVERIFY(file);
        sf_close(file);
        // The bits were not chosen, so the 8-bit document stays 8-bit; in FLAC that is the signed
        // kind.
        QCOMPARE(info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8);
        QCOMPARE(info.samplerate, 48000);
        // The product is taken in 64 bits: times 48000, a 32-bit int would overflow from 44740
        // samples on. As an example, 22050 samples must give 48000 frames.
        QCOMPARE(info.frames, std::int64_t{w.doc.CurrentWave().SampleCount} * 48000 / 22050);
        QVERIFY(w.messages.boxes.empty());
        QVERIFY(stateOf(w) == before);
    }

    // The options of the dialog reach the file (the marked stretch as the loop, the loudness),
    // the level reached is told, and the next export starts from the same choices.
    void exportOptionsReachTheFileAndAreRememberedNextTime()
    {
        Window& w = *m_fixture;
        const std::string source = w.dir.file("hum.wav");
        writeSoundFile(source, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 22050,
                       [](std::int64_t i, int) { return sineAt(i, 22050, 110, 0.2); });
        QVERIFY(w.doc.openFile(source));
        w.doc.selectSamples(15001, 2001); // crossed markers: samples 2001..15001
        // Taken after the selection is set and the file opened, so the comparison starts from a
        // saved document under its own name.
        const DocumentState before = stateOf(w);
        const std::string target = w.dir.file("hum-loop.wav");
        w.files.exportAnswers = {QString::fromStdString(target)};
        whenModalShown<ExportDialog>([](ExportDialog* d) {
            choose(d, "loopChoice", static_cast<int>(ExportDialogState::Loop::Selection));
            choose(d, "rateChoice", 44100U);
            d->findChild<QCheckBox*>(QStringLiteral("normalizeChoice"))->setChecked(true);
            d->findChild<QDoubleSpinBox*>(QStringLiteral("loudnessTarget"))->setValue(-18);
            d->accept();
        });
        w.action("Export1")->trigger();
        QVERIFY(stateOf(w) == before);

        SF_INFO info{};
        SNDFILE* file = sf_open(target.c_str(), SFM_READ, &info);
        QVERIFY(file);
        SF_INSTRUMENT instrument{};
        // SF_TRUE means that the file carries instrument data, which is where the loop is stored.
        // Without it the fields below would stay at zero.
        QCOMPARE(sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
        sf_close(file);
        QCOMPARE(info.samplerate, 44100);
        QCOMPARE(instrument.loop_count, 1);
        // The rate doubles from 22050 to 44100 Hz, so positions double too: (2001 - 1) * 2 = 4000
        // and (15001 - 1) * 2 = 30000. The crossed markers must have been put in order for the
        // start to be the smaller one.
        QCOMPARE(instrument.loops[0].start, 4000U); // sample 2001: 0-based 2000, at 44100 Hz
        QCOMPARE(instrument.loops[0].end,
                 30000U + 1); // sample 15001, one past as libsndfile has it
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        const std::string told = w.messages.boxes[0].text;
        // The loudness is the target set in the dialog and is checked to the digit. The peak is
        // measured, so only its minus sign and the end of the sentence are checked.
        QVERIFY2(told.rfind(target + "\r\rラウドネス -18.0 LUFS、トゥルーピーク -", 0) == 0,
                 told.c_str());
        QVERIFY2(told.ends_with(" dBTP にしました。"), told.c_str());

        ExportDialogState shown;
        // No file name is needed this time: the dialog comes before the chooser and is rejected.
        // Its state is copied first, straight after it opens, so it shows what was remembered and
        // not what was chosen.
        w.files.exportAnswers = {};
        whenModalShown<ExportDialog>([&](ExportDialog* d) {
            shown = d->state();
            d->reject();
        });
        w.action("Export1")->trigger();
        QCOMPARE(shown.loop, ExportDialogState::Loop::Selection);
        QCOMPARE(shown.rate, std::optional<std::uint32_t>(44100));
        QVERIFY(shown.normalize);
        QCOMPARE(shown.loudnessTarget, -18.0);
        // Never ticked the first time, so it must still be off: remembering the choices doesn't
        // switch others on.
        QVERIFY(!shown.trim);
    }

    void aFailedExportLeavesNoFileAndTheDocumentAsItWas()
    {
        Window& w = *m_fixture;
        changeFormat(w);
        const DocumentState before = stateOf(w);
        // A folder where the file should go: it can't be replaced.
        const std::string target = w.dir.file("take.wav");
        std::filesystem::create_directory(target);
        // Lists the names in the test's folder, the blocking folder among them. Comparing the sets
        // before and after shows a temporary left behind under whatever name.
        const auto entries = [&] {
            std::set<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(w.dir.path())) {
                names.insert(e.path().filename().string());
            }
            return names;
        };
        const std::set<std::string> filesBefore = entries();
        w.files.exportAnswers = {QString::fromStdString(target)};
        whenModalShown<ExportDialog>([](ExportDialog* d) { d->accept(); });
        w.action("Export1")->trigger();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Error);
        // Only the beginning is compared, as the reason from the system may follow it.
        QVERIFY(w.messages.boxes[0].text.rfind(target + "\r\rファイルの書き込みに失敗しました。",
                                               0) == 0);
        QVERIFY(entries() == filesBefore);
        QVERIFY(stateOf(w) == before);
    }
};

PURMOK_GUI_TEST_MAIN(Unit1ExchangeTest)
#include "Unit1ExchangeTest.moc"
