// Test, apply and "PLAY" of the three groups, driven through the window's buttons.
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "processing/CreateWave.h"
#include "ui/ImageView.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <filesystem>

using namespace purmok;
using namespace purmok::test;

namespace {

/// A left-button drag on the overview through the columns `path`: at each the nearer marker
/// follows. The press is a row above the first column, so that the move there is a move.
void dragMarker(Window& w, std::initializer_list<int> path)
{
    MouseThroughWindow mouse(w.form.get());
    auto* overview = w.child<ImageView>("Image1");
    mouse.press(Qt::LeftButton, overview, {*path.begin(), 49});
    for (const int x : path) {
        mouse.move(overview, {x, 50});
    }
    mouse.release(Qt::LeftButton, overview, {*(path.end() - 1), 50});
}

} // namespace

class Unit1GroupsTest : public QObject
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

    // The noise edit draws new random numbers at every build: the applied sound must be the one
    // that was heard, not a second build.
    void applyAfterTestCommitsTheSoundThatWasPlayed()
    {
        Window& w = *m_fixture;
        w.child<QRadioButton>("H4")->click(); // "雑音"
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.player.played.size(), std::size_t{1});
        QCOMPARE(w.player.played[0], w.doc.ScratchFileName());
        const std::vector<std::uint8_t> heard = samplesOf(w.player.playedBytes[0]);
        QVERIFY(heard != std::vector<std::uint8_t>(11025, 128)); // the noise is there

        w.child<QPushButton>("Button5")->click();
        QVERIFY(w.doc.CurrentWave().Data.has_value());
        QCOMPARE(*w.doc.CurrentWave().Data, heard);
    }

    void secondTestReplaysWithoutBuilding()
    {
        Window& w = *m_fixture;
        w.child<QRadioButton>("H4")->click();
        w.child<QPushButton>("Button4")->click();
        const std::uint32_t seed = w.doc.RandSeed();
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.player.played.size(), std::size_t{2});
        QCOMPARE(w.doc.RandSeed(), seed); // no noise was drawn again
        QCOMPARE(w.player.playedBytes[1], w.player.playedBytes[0]);
    }

    // The edit test replaces the length candidate, so the length apply builds it again.
    void lengthApplyAfterAnEditTestBuildsTheLengthAgain()
    {
        Window& w = *m_fixture;
        w.child<QScrollBar>("SBlong")->setValue(20); // 2 seconds
        w.child<QPushButton>("Button9")->click();
        QCOMPARE(samplesOf(w.player.playedBytes.back()).size(), std::size_t{22050});
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psEdit);
        w.child<QPushButton>("Button7")->click();
        QCOMPARE(w.doc.CurrentWave().SampleCount, 22050);
        QCOMPARE(w.child<QLabel>("Label12")->text(), u8("2.00秒"));
    }

    void playTwiceCopiesTheSoundOnce()
    {
        Window& w = *m_fixture;
        w.child<QPushButton>("Button3")->click();
        QCOMPARE(samplesOf(w.player.playedBytes[0]), *w.doc.CurrentWave().Data);
        // Without the scratch file a second copy would write it again.
        std::filesystem::remove(w.doc.ScratchFileName());
        w.child<QPushButton>("Button3")->click();
        QCOMPARE(w.player.played.size(), std::size_t{2});
        QVERIFY(!std::filesystem::exists(w.doc.ScratchFileName()));
    }

    void editTestAfterASaveBuildsAnew()
    {
        Window& w = *m_fixture;
        w.child<QRadioButton>("H4")->click();
        w.child<QPushButton>("Button4")->click();
        const std::vector<char> firstTest = w.player.playedBytes[0];
        w.action("K1")->trigger();
        QVERIFY(w.messages.boxes.empty());
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.player.played.size(), std::size_t{2});
        QVERIFY(w.player.playedBytes[1] != firstTest); // built again
        QVERIFY(samplesOf(w.player.playedBytes[1]) !=
                *w.doc.CurrentWave().Data); // not the saved sound
    }

    void everyApplyMarksTheDocumentUnsaved_data()
    {
        QTest::addColumn<QString>("apply");
        QTest::newRow("length") << QStringLiteral("Button7");
        QTest::newRow("edit") << QStringLiteral("Button5");
        QTest::newRow("format") << QStringLiteral("Button2");
    }

    // The length and format candidates here equal the current sound (1 s, the same format):
    // the apply still counts as a change.
    void everyApplyMarksTheDocumentUnsaved()
    {
        QFETCH(QString, apply);
        Window& w = *m_fixture;
        QVERIFY(w.doc.Saved());
        w.child<QPushButton>(apply.toLatin1().constData())->click();
        QVERIFY(!w.doc.Saved());
        QVERIFY(w.messages.boxes.empty());
    }

    void formatApplyBuildsForTheChoiceMadeAfterTheTest()
    {
        Window& w = *m_fixture;
        w.child<QPushButton>("Button1")->click();
        w.child<QRadioButton>("s2")->click();
        w.child<QCheckBox>("bit")->click();
        w.child<QPushButton>("Button2")->click();
        QCOMPARE(w.doc.CurrentWave().Format.nSamplesPerSec, 22050U);
        QCOMPARE(w.doc.CurrentWave().Format.nBlockAlign, std::uint16_t{2});
        QCOMPARE(w.child<QLabel>("Label5")->text(), u8("22kHz"));
        QCOMPARE(w.child<QLabel>("Label7")->text(), u8("16Bit"));
    }

    // The selection is the markers' also with the overlay off, when nothing redraws it.
    void editTakesTheSelectionFromTheMarkers()
    {
        Window& w = *m_fixture;
        w.showActive();
        w.action("N3")->trigger(); // overlay off
        QVERIFY(!w.action("N3")->isChecked());
        dragMarker(w, {100, 208});            // the start marker follows: S = 208
        w.child<QRadioButton>("H5")->click(); // "削除"
        QCOMPARE(w.doc.SelStart(), 5513);     // Trunc(208 × 11024 ÷ 416) + 1
        QCOMPARE(w.doc.SelEnd(), 11025);
        w.child<QPushButton>("Button5")->click();
        QCOMPARE(w.doc.CurrentWave().SampleCount, 5512); // samples 5513..11025 deleted
        // The markers stay; the selection follows the shorter sound.
        QCOMPARE(w.child<QWidget>("Bevel1")->x(), 208);
        QCOMPARE(w.doc.SelStart(), 208 * 5511 / 416 + 1);
        QCOMPARE(w.doc.SelEnd(), 5512);
    }

    void markerResetsSelectTheEndsAgainAndDiscardTheCandidate()
    {
        Window& w = *m_fixture;
        w.showActive();
        dragMarker(w, {100});
        dragMarker(w, {300, 200}); // the end marker, then a tie: the end marker again
        QCOMPARE(w.child<QWidget>("Bevel1")->x(), 100);
        QCOMPARE(w.child<QWidget>("Bevel2")->x(), 199);
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.doc.SelStart(), 2651); // Trunc(100 × 11024 ÷ 416) + 1
        QCOMPARE(w.doc.SelEnd(), 5301);   // Trunc(200 × 11024 ÷ 416) + 1

        w.child<QToolButton>("SpeedButton3")->click();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psNone);
        QCOMPARE(w.child<QWidget>("Bevel1")->x(), 0);
        QCOMPARE(w.doc.SelStart(), 1);
        w.child<QToolButton>("SpeedButton2")->click();
        QCOMPARE(w.child<QWidget>("Bevel2")->x(), 415);
        QCOMPARE(w.doc.SelEnd(), 11025);
    }

    void modeButtonsShowTheirControlsAndDiscardTheCandidate()
    {
        Window& w = *m_fixture;
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psEdit);
        w.child<QRadioButton>("H6")->click();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psNone);
        QCOMPARE(w.doc.EditMode(), EditKind::emMixing);
        QVERIFY(!w.child<QWidget>("SB1")->isVisibleTo(w.form.get()));
        QVERIFY(w.child<QWidget>("Panel3")->isVisibleTo(w.form.get()));
        QCOMPARE(w.child<QLabel>("Label3")->text(), u8("  0%"));
    }

    void writeFailureEndsTheActionInTheErrorBox()
    {
        Window& w =
            *m_fixture; // A folder standing where the scratch file goes: every write of it fails.
        std::filesystem::remove(w.doc.ScratchFileName());
        std::filesystem::create_directory(w.doc.ScratchFileName());
        const std::vector<std::uint8_t> before = *w.doc.CurrentWave().Data;
        w.child<QScrollBar>("SBlong")->setValue(20);
        w.child<QPushButton>("Button7")->click();
        QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Error);
        QCOMPARE(*w.doc.CurrentWave().Data, before); // nothing committed
        QVERIFY(w.doc.Saved());
        QVERIFY(w.player.played.empty());
    }
};

PURMOK_GUI_TEST_MAIN(Unit1GroupsTest)
#include "Unit1GroupsTest.moc"
