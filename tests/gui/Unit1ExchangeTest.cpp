// Import and export from the window: the menu, the question and dialogs in their order, what the
// import dialog shows and offers, the sound taken (the same bytes as purmok-cli's), refusals that
// change nothing, and an export that leaves the document as it was.
#include "ModalDialogs.h"
#include "WindowFixture.h"

#include "tests/exchange/SoundFixtures.h"
#include "tests/support/RunCli.h"
#include "ui/ExportDialog.h"
#include "ui/ImportDialog.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

using namespace purmok;
using namespace purmok::test;

namespace {

/// Chooses the item of `combo` whose data is `value`.
void choose(QDialog* dialog, const char* combo, const QVariant& value)
{
    auto* box = dialog->findChild<QComboBox*>(QLatin1String(combo));
    QVERIFY(box);
    const int index = box->findData(value);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

QString labelText(QDialog* dialog, const char* name)
{
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

/// Makes the document unsaved: the format goes to 22050 Hz.
void changeFormat(Window& w)
{
    w.child<QRadioButton>("s2")->click();
    w.child<QPushButton>("Button2")->click();
    QVERIFY(!w.doc.Saved());
}

/// A stereo 24-bit file at 48 kHz, half a second, as sound libraries ship them.
std::string writeLibrarySound(const TempDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 24000,
                   [](std::int64_t i, int c) { return sineAt(i, 48000, 300.0 + 100 * c, 0.5); });
    return path;
}

struct DocumentState
{
    std::optional<SampleBuffer> data;
    WAVEFORMATEX format;
    bool saved;
    std::string fileName;
    QString title;
    friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

DocumentState stateOf(const Window& w)
{
    return {w.doc.CurrentWave().Data, w.doc.CurrentWave().Format, w.doc.Saved(), w.doc.FileName(),
            w.form->windowTitle()};
}

} // namespace

class Unit1ExchangeTest : public QObject
{
    Q_OBJECT

    /// Each test function's own window, made before it and gone after it.
    std::optional<Window> m_fixture;

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup()
    {
        m_fixture.reset();
        QVERIFY2(!QApplication::activeModalWidget(), "a dialog was left open");
    }

    void fileMenuHoldsImportAfterOpenAndExportAfterSaveAs()
    {
        Window& w = *m_fixture;
        QStringList names;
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
        w.messages.confirmAnswers = {ConfirmAnswer::Cancel};
        w.action("Import1")->trigger();
        QVERIFY(w.files.importTitles.empty());
        QVERIFY(stateOf(w) == before);

        w.messages.confirmAnswers = {ConfirmAnswer::No};
        w.files.importAnswers = {QString::fromStdString(path)};
        QStringList shown;
        whenModalShown<ImportDialog>([&](ImportDialog* d) {
            for (const char* name :
                 {"sourceFormat", "sourceRate", "sourceBits", "sourceChannels", "sourceLength"}) {
                shown << labelText(d, name);
            }
            d->accept(); // the choice offered first
        });
        w.action("Import1")->trigger();
        QCOMPARE(w.files.importTitles, std::vector<QString>{u8("取り込み")});
        QVERIFY(w.files.importFilters.size() == 2);
        QVERIFY(w.files.importFilters[0].contains(QStringLiteral("*.flac")));
        QVERIFY(w.files.importFilters[0].contains(QStringLiteral("*.ogg")));
        QCOMPARE(w.files.importFilters[1], u8("すべてのファイル (*)"));
        QCOMPARE(shown, (QStringList{u8("WAV (Microsoft), Signed 24 bit PCM"), u8("48000 Hz"),
                                     u8("24"), u8("2"), u8("0.500 秒")}));

        QCOMPARE(w.doc.CurrentWave().Format, pcmFormat(44100, 2));
        QCOMPARE(w.doc.CurrentWave().SampleCount, 22050);
        QVERIFY(!w.doc.Saved());
        // Not the source's own name: a save must not write over it.
        QCOMPARE(w.doc.FileName(), w.dir.file("boom (2).wav"));
        QCOMPARE(w.form->windowTitle(),
                 u8("ぷるもっく ") + QString::fromStdString(w.dir.file("boom (2).wav")));
        QVERIFY(!w.action("Undo1")->isEnabled());
        QCOMPARE(w.child<QLabel>("Label5")->text(), QStringLiteral("44kHz"));

        // The same bytes as purmok-cli's import of the file.
        const std::string cliOut = w.dir.file("cli.wav");
        QCOMPARE(runCli("import " + shellQuoted(path) + " " + shellQuoted(cliOut)), 0);
        QVERIFY(samplesOf(fileBytes(cliOut)) == *w.doc.CurrentWave().Data);
    }

    void importTakesTheChosenRateAndBits()
    {
        Window& w = *m_fixture;
        const std::string path = writeLibrarySound(w.dir, "take.wav");
        w.files.importAnswers = {QString::fromStdString(path)};
        whenModalShown<ImportDialog>([](ImportDialog* d) {
            choose(d, "rateChoice", 11025U);
            choose(d, "bitsChoice", 8);
            d->accept();
        });
        w.action("Import1")->trigger();
        QCOMPARE(w.doc.CurrentWave().Format, pcmFormat(11025, 1));
        // 24000 frames at 48 kHz are 5512.5 at 11025 Hz.
        QVERIFY(std::abs(2 * w.doc.CurrentWave().SampleCount - 11025) <= 2);

        const std::string cliOut = w.dir.file("cli.wav");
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
        QVERIFY(w.messages.boxes.empty());
    }

    void refusedFilesShowTheirMessageAndChangeNothing_data()
    {
        QTest::addColumn<QString>("content"); ///< "long" for a file of 12.5 s, "pipe" for a
                                              ///< pipe without a writer, "folder" for a folder
        QTest::addColumn<QString>("message"); ///< after the path and an empty line
        QTest::newRow("corrupt") << QStringLiteral("RIFF1234WAVEjunkjunkjunk")
                                 << u8("このファイルは取り込めません。\r(");
        QTest::newRow("empty") << QString() << u8("このファイルは取り込めません。\r(");
        QTest::newRow("too long") << QStringLiteral("long")
                                  << u8("このファイルは長すぎて取り込めません。\r長さ 12.5 秒 "
                                        "(上限 10 秒)");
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
        if (content == QStringLiteral("long")) {
            writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 100000,
                           [](std::int64_t, int) { return 0.0; });
        } else if (content == QStringLiteral("pipe")) {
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
        QCOMPARE(w.messages.beeps, 1);
        const std::string text = w.messages.boxes[0].text;
        const std::string head = path + "\r\r" + message.toStdString();
        QVERIFY2(text.rfind(head, 0) == 0, text.c_str());
        QVERIFY(stateOf(w) == before);
    }

    void droppingAStereoFileStillRunsTheWavReader()
    {
        Window& w = *m_fixture;
        const DocumentState before = stateOf(w);
        QMimeData mime;
        mime.setUrls(
            {QUrl::fromLocalFile(QString::fromStdString(writeLibrarySound(w.dir, "st.wav")))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w.form.get(), &enter);
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w.form.get(), &event);
        QCoreApplication::processEvents();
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
        QCOMPARE(rates, (QStringList{u8("元のまま (22050 Hz)"), u8("44100 Hz"), u8("48000 Hz")}));
        QCOMPARE(w.files.exportTitles, std::vector<QString>{u8("書き出し")});
        QCOMPARE(w.files.exportStartNames,
                 std::vector<QString>{QString::fromStdString(w.dir.file("NewFile.flac"))});
        QCOMPARE(w.files.exportFilters,
                 std::vector<QString>{QStringLiteral("FLAC (*.flac) .flac")});

        SF_INFO info{};
        SNDFILE* file = sf_open(target.c_str(), SFM_READ, &info);
        QVERIFY(file);
        sf_close(file);
        QCOMPARE(info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8);
        QCOMPARE(info.samplerate, 48000);
        QCOMPARE(info.frames, std::int64_t{w.doc.CurrentWave().SampleCount} * 48000 / 22050);
        QVERIFY(w.messages.boxes.empty());
        QVERIFY(stateOf(w) == before);
    }

    void aFailedExportLeavesNoFileAndTheDocumentAsItWas()
    {
        Window& w = *m_fixture;
        changeFormat(w);
        const DocumentState before = stateOf(w);
        // A folder where the file should go: it can't be replaced.
        const std::string target = w.dir.file("take.wav");
        std::filesystem::create_directory(target);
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
        QVERIFY(w.messages.boxes[0].text.rfind(target + "\r\rファイルの書き込みに失敗しました。",
                                               0) == 0);
        QVERIFY(entries() == filesBefore);
        QVERIFY(stateOf(w) == before);
    }
};

PURMOK_GUI_TEST_MAIN(Unit1ExchangeTest)
#include "Unit1ExchangeTest.moc"
