// The curve menu driven from the window: curve files of the library, the built-in shapes, the
// clipboard, and the period entry with its double click on the period label.
#include "ModalDialogs.h"
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "curve/CurveFile.h"
#include "curve/CurveShapes.h"
#include "document/PeriodControl.h"
#include "document/PeriodText.h"
#include "ui/PeriodDialog.h"
#include "ui/PointCountBox.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <functional>
#include <vector>

using namespace purmok;
using namespace purmok::test;

namespace {

/// A shown, active window whose curve library lies in its own temporary folder.
struct CurveWindow
{
    // Must stay above `library`: members are initialized in declaration order, and the path below
    // is built from w.dir.
    Window w;
    // Ends in a slash so that a test can append a bare file name. The path repeats the folder the
    // window derives from XDG_DATA_HOME, which the save and open test compares as text.
    std::string library = w.dir.file("data") + "/purmok/curves/";

    // The variable is set after the member w is built, so the tests rely on the library folder
    // being looked up when a curve is saved or opened, not while the window is constructed. A
    // check that fails here is recorded during init(), and Qt Test then does not run the test
    // function.
    CurveWindow()
    {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(w.dir.file("data")));
        w.form->show();
        w.form->activateWindow();
        // Focus changes reach the controls only in an active window, and setPointCount() depends
        // on them.
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    }

    // Copies just the first PointCount entries of the point array, so a comparison checks the
    // count and the levels together.
    std::vector<int> levels() const
    {
        const EditCurve& c = w.doc.Curve();
        return {c.Points.begin(), c.Points.begin() + c.PointCount};
    }

    /// Builds the edit candidate with the edit group's test button.
    void makeCandidate()
    {
        // The check after the click gives later assertions their meaning: psNone then shows that
        // an action discarded the candidate, and psEdit that it left it alone.
        w.child<QPushButton>("Button4")->click();
        QCOMPARE(w.doc.PreviewState(), PreviewKind::psEdit);
    }

    /// The point-count box takes `count` and loses the focus, as typing and Tab do.
    void setPointCount(int count)
    {
        auto* box = w.child<PointCountBox>("SpinEdit1");
        // The box needs the focus first, because the typed count is taken over when the focus
        // leaves it. Button4 merely receives the focus here; it is not clicked, so no candidate is
        // made.
        box->setFocus();
        box->setTypedText(QString::number(count));
        w.child<QPushButton>("Button4")->setFocus();
    }

    QString pointCountText() const
    {
        return QString::fromStdString(w.child<PointCountBox>("SpinEdit1")->typedText());
    }

    /// The text of the one message box shown, or "" when there were none or several.
    std::string onlyMessage() const
    {
        // An empty result makes a comparison with an expected text fail, so a missing box and a
        // surplus box both show up as a test failure.
        return w.messages.boxes.size() == 1 ? w.messages.boxes.front().text : std::string();
    }
};

/// Runs `act` on the period dialog once it is open; `done` is set once it ran.
void whenPeriodDialogOpens(const std::function<void(PeriodDialog*)>& act, bool& done)
{
    // Call this before the action that opens the dialog, since control comes back from that action
    // after the dialog has closed. `act` is copied, but `done` is held by reference and must
    // outlive the dialog. Tests check `done` afterwards, as the assertions inside `act` would
    // otherwise be skipped unnoticed if no dialog came up.
    whenModalShown<PeriodDialog>([act, &done](PeriodDialog* dialog) {
        act(dialog);
        done = true;
    });
}

// Ends the whole run when the name or the type does not match, so callers use the result without a
// null check.
template <typename T> T* in(PeriodDialog* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found) {
        qFatal("no control named %s", name);
    }
    return found;
}

/// Types `text` into the value field, chooses the unit `unit` (an index) and presses OK.
void enterValue(PeriodDialog* dialog, const QString& text, int unit = 0)
{
    // The text is typed key by key after clearing, so the field handles it as user input. The
    // dialog may still be open on return: a refused value keeps it there, and the caller then has
    // to close it.
    auto* value = in<QLineEdit>(dialog, "PeriodValue");
    value->clear();
    QTest::keyClicks(value, text);
    in<QComboBox>(dialog, "PeriodUnit")->setCurrentIndex(unit);
    in<QPushButton>(dialog, "PeriodOk")->click();
}

} // namespace

// init() and cleanup() run around each data row as well as each plain test, so a row never starts
// from the curve, seed or messages of the row before. The clipboard belongs to the application and
// outlives the fixture, so the paste tests set its text themselves.
class Unit1CurveLibraryTest : public QObject
{
    Q_OBJECT

    /// Each test function's own window with its curve, made before it and gone after it.
    std::optional<CurveWindow> m_fixture;

private slots:
    void init() { m_fixture.emplace(); }
    // The window goes first, because a failed check returns at once and would otherwise leave the
    // fixture alive.
    void cleanup()
    {
        m_fixture.reset();
        QVERIFY2(!QApplication::activeModalWidget(), "a dialog was left open");
    }

    void menuFollowsTheEditMenuWithItsItems()
    {
        CurveWindow& d = *m_fixture;
        const QList<QAction*> menus = d.w.form->menuBar()->actions();
        // Guards the fixed indexes 1 and 2 below.
        QVERIFY(menus.size() >= 3);
        QCOMPARE(menus[1]->text(), u8("編集(&E)"));
        QCOMPARE(menus[2]->text(), u8("カーブ(&C)"));
        QStringList captions;
        QList<int> help;
        // Separators are listed as "-" so that their places are checked too. They carry no
        // helpContext, and an unset property converts to 0, which is why the help list has a 0 at
        // those three places.
        for (QAction* item : d.w.child<QMenu>("Curve1")->actions()) {
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
            help << item->property("helpContext").toInt();
        }
        QCOMPARE(captions,
                 QStringList({u8("カーブを保存(&S)..."), u8("カーブを開く(&O)..."), "-", u8("三角"),
                              u8("のこぎり"), u8("逆のこぎり"), u8("矩形"), u8("減衰"),
                              u8("ランダム階段 (シード 1)"), "-", u8("コピー(&C)"),
                              u8("貼り付け(&P)"), "-", u8("周期を入力(&R)...")}));
        QCOMPARE(help, QList<int>({60, 60, 0, 60, 60, 60, 60, 60, 60, 0, 60, 60, 0, 61}));
    }

    // Each shape fills the count the curve has, and ends as a shape operation: the candidate is
    // discarded and the edit window shows the new curve.
    void shapesFillTheCurrentCountAndDiscardTheCandidate_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<std::vector<int>>("levels");
        // With four points the middle level 49.5 shows as 50, so the triangle starts in the
        // middle, not at the bottom.
        QTest::newRow("triangle") << "ShapeTriangle1" << std::vector<int>{50, 99, 50, 0};
        QTest::newRow("saw up") << "ShapeSawUp1" << std::vector<int>{0, 33, 66, 99};
        QTest::newRow("saw down") << "ShapeSawDown1" << std::vector<int>{99, 66, 33, 0};
        QTest::newRow("square") << "ShapeSquare1" << std::vector<int>{99, 99, 0, 0};
        // The levels agree with 99 × e^(−i) rounded: 99, 36.4, 13.4 and 4.9 give 99, 36, 13 and 5.
        QTest::newRow("decay") << "ShapeDecay1" << std::vector<int>{99, 36, 13, 5};
    }
    void shapesFillTheCurrentCountAndDiscardTheCandidate()
    {
        QFETCH(QString, item);
        QFETCH(std::vector<int>, levels);
        CurveWindow& d = *m_fixture;
        // The count is set before the candidate is made, so that the shape alone can account for
        // the candidate being gone at the end.
        d.setPointCount(4);
        d.makeCandidate();
        d.w.action(item.toLatin1().constData())->trigger();
        QCOMPARE(d.levels(), levels);
        QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psNone);
        // Point 1 of 4 is drawn at column 63, row 99 − level, of the edit window.
        const QImage edit = d.w.child<QWidget>("Image2")->grab().toImage();
        // Column 63 agrees with 255 × 1 ÷ 4 = 63.75 cut to a whole number. For "saw up" level 33
        // gives row 66; for "triangle" level 99 gives the top row, 0.
        QCOMPARE(edit.pixelColor(63, 99 - levels[1]), QColor(255, 0, 0));
    }

    // A number typed in the point-count box takes effect before the shape, as the sin button's
    // click makes it.
    void aPendingPointCountTakesEffectFirst()
    {
        // setPointCount() is not used here because it would move the focus away and apply the
        // count itself. The box keeps the focus until the shape is triggered.
        CurveWindow& d = *m_fixture;
        auto* box = d.w.child<PointCountBox>("SpinEdit1");
        box->setFocus();
        box->setTypedText(QStringLiteral("5"));
        d.w.action("ShapeSawUp1")->trigger();
        // Five points rise by 99 ÷ 4 = 24.75 each: 24.75, 49.5 and 74.25 round to 25, 50 and 74.
        // Had the old count been used, the list would hold 40 levels.
        QCOMPARE(d.levels(), (std::vector<int>{0, 25, 50, 74, 99}));
    }

    // The caption names the seed the next use takes; each use moves it on by one.
    void randomStepsTakeTheSeedShownAndMoveItOn()
    {
        CurveWindow& d = *m_fixture;
        QAction* item = d.w.action("ShapeRandomSteps1");
        for (std::uint32_t seed = 1; seed <= 2; ++seed) {
            // Read before the trigger, since the use itself moves the caption on to the next seed.
            QCOMPARE(item->text(), u8("ランダム階段 (シード %1)").arg(seed));
            d.makeCandidate();
            item->trigger();
            EditCurve expected;
            // The count a new window starts with; this test never sets another. The expected curve
            // is filled by the same function from the same seed, so the comparison checks which
            // seed and count the menu passes on, not the step pattern itself.
            expected.PointCount = 40;
            fillRandomSteps(expected, seed);
            QCOMPARE(d.levels(),
                     std::vector<int>(expected.Points.begin(), expected.Points.begin() + 40));
            QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psNone);
        }
        QCOMPARE(item->text(), u8("ランダム階段 (シード 3)"));
        QCOMPARE(d.w.doc.StepSeed(), 3u);
    }

    void saveThenOpenGivesTheSameCurve()
    {
        CurveWindow& d = *m_fixture;
        d.setPointCount(7);
        d.w.action("ShapeDecay1")->trigger();
        const std::vector<int> saved = d.levels();
        const QString path = QString::fromStdString(d.library + "pluck.pcurve");
        // The answer is queued before the action asks for it, as the file dialog is replaced by
        // these prepared answers.
        d.w.files.saveAnswers.push_back(path);
        d.w.action("SaveCurve1")->trigger();
        // The dialog starts in the library folder, made for it, with a name a bare name replaces.
        QCOMPARE(d.w.files.saveTitles.back(), u8("カーブを保存"));
        QCOMPARE(d.w.files.saveStartNames.back(),
                 QString::fromStdString(d.library + "curve.pcurve"));
        // Compares the file with the document's curve as text, so the saved format is checked in
        // full, not just the levels that can be read back.
        QCOMPARE(QString::fromStdString(slurpText(path.toStdString())),
                 QString::fromStdString(formatCurveText(d.w.doc.Curve())));

        // Count, shape and candidate are all changed before opening, so that each of the checks
        // below can fail if the file does not restore the curve or leaves the candidate in place.
        d.setPointCount(40);
        d.w.action("ShapeSquare1")->trigger();
        d.makeCandidate();
        d.w.files.openAnswers.push_back(path);
        d.w.action("OpenCurve1")->trigger();
        QCOMPARE(d.w.files.openTitles.back(), u8("カーブを開く"));
        QCOMPARE(d.w.files.openFolders.back(), QString::fromStdString(d.library));
        QCOMPARE(d.w.doc.Curve().PointCount, 7);
        QCOMPARE(d.levels(), saved);
        QCOMPARE(d.pointCountText(), QStringLiteral("7"));
        QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psNone);
        QVERIFY(d.w.messages.boxes.empty());
        // The box's next loss of the focus keeps the opened curve.
        d.setPointCount(7);
        // Had the box kept its old 40 internally, losing the focus could have resized the opened
        // curve.
        QCOMPARE(d.levels(), saved);
    }

    // A wrong file is reported with its line, and nothing changes: not the curve, not the count
    // in the box, not the candidate.
    void openRefusesWhatIsNotACurveAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a curve")
            << QByteArray("RIFF....WAVE") << u8("1 行目: 「purmok-curve 1」の行がありません。");
        QTest::newRow("newer") << QByteArray("purmok-curve 2\n2\n0 1\n")
                               << u8("1 行目: 版 2 のカーブには対応していません");
        QTest::newRow("count") << QByteArray("purmok-curve 1\n300\n")
                               << u8("2 行目: 点の数「300」が 2〜255 の整数ではありません。");
        QTest::newRow("level") << QByteArray("# mine\npurmok-curve 1\n2\n0 100\n")
                               << u8("4 行目: 点の高さ「100」が 0〜99 の整数ではありません。");
        QTest::newRow("mismatch") << QByteArray("purmok-curve 1\n3\n0 1\n")
                                  << u8("3 行目: 点の高さが 2 個あります。点の数は 3 です。");
        QTest::newRow("missing") << QByteArray("purmok-curve 1\n3\n")
                                 << u8("3 行目: 点の高さの行がありません。");
        QTest::newRow("extra") << QByteArray("purmok-curve 1\n2\n0 1\nx\n")
                               << u8("4 行目: 点の高さの行のあとに「x」があります。");
    }
    void openRefusesWhatIsNotACurveAndChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        CurveWindow& d = *m_fixture;
        d.w.action("ShapeTriangle1")->trigger();
        const std::vector<int> before = d.levels();
        // Made after the shape, which would discard it. The psEdit check at the end then proves
        // that the refused file left the candidate alone.
        d.makeCandidate();
        const std::string path = d.w.dir.file("wrong.pcurve");
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes the buffered bytes out before the window opens the same file.
        file.close();
        d.w.files.openAnswers.push_back(QString::fromStdString(path));
        d.w.action("OpenCurve1")->trigger();
        const QString shown = QString::fromStdString(d.onlyMessage());
        // The message is the path, an empty line, the general sentence and then the reason,
        // separated by carriage returns. The reason is looked for separately, so further text
        // around it is accepted.
        QVERIFY2(shown.startsWith(QString::fromStdString(path) +
                                  u8("\r\rこのファイルはカーブとして読めません。\r")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QCOMPARE(d.w.messages.beeps, 1);
        QCOMPARE(d.levels(), before);
        QCOMPARE(d.pointCountText(), QStringLiteral("40"));
        QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psEdit);
    }

    void openReportsAFileThatCannotBeRead()
    {
        CurveWindow& d = *m_fixture;
        // Nothing creates this file, so the open itself fails and the message differs from the one
        // for unreadable content.
        const std::string path = d.w.dir.file("gone.pcurve");
        d.w.files.openAnswers.push_back(QString::fromStdString(path));
        d.w.action("OpenCurve1")->trigger();
        QVERIFY(QString::fromStdString(d.onlyMessage())
                    .startsWith(QString::fromStdString(path) +
                                u8("\r\rファイルのオープンに失敗しました。")));
        QCOMPARE(d.w.doc.Curve().PointCount, 40);
    }

    void copyAndPasteGoThroughTheClipboardAsText()
    {
        CurveWindow& d = *m_fixture;
        d.setPointCount(3);
        d.w.action("ShapeSawUp1")->trigger();
        d.w.action("CopyCurve1")->trigger();
        // Three points of the rising saw are 0, 49.5 and 99, and the middle one is written as 50.
        // The exact text is compared, including the line feed at the end.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("purmok-curve 1\n3\n0 50 99\n"));

        // Carriage return plus line feed must be accepted as line ends. Five points instead of the
        // copied three make sure the curve comes from this text and not from the earlier copy.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("purmok-curve 1\r\n5\r\n1 2 3 4 5\r\n"));
        d.makeCandidate();
        d.w.action("PasteCurve1")->trigger();
        QCOMPARE(d.levels(), (std::vector<int>{1, 2, 3, 4, 5}));
        QCOMPARE(d.pointCountText(), QStringLiteral("5"));
        QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psNone);
        QVERIFY(d.w.messages.boxes.empty());
    }

    void pasteRefusesTextThatIsNotACurve_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QString() << u8("1 行目: 「purmok-curve 1」の行がありません。");
        QTest::newRow("prose") << u8("こんにちは")
                               << u8("1 行目: 「purmok-curve 1」の行がありません。");
        QTest::newRow("level") << QStringLiteral("purmok-curve 1\n2\n0 -1\n")
                               << u8("3 行目: 点の高さ「-1」が 0〜99 の整数ではありません。");
        QTest::newRow("count") << QStringLiteral("purmok-curve 1\nforty\n")
                               << u8("2 行目: 点の数「forty」が 2〜255 の整数ではありません。");
        // Every character is a comment sign, so without the length limit this text would be
        // refused for its missing header instead. At 70000 bytes it lies above the limit of 65536.
        QTest::newRow("too long") << QString(70000, QLatin1Char('#'))
                                  << u8("カーブとしては長すぎます (65536 バイトまで)。");
    }
    void pasteRefusesTextThatIsNotACurve()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        CurveWindow& d = *m_fixture;
        d.w.action("ShapeSquare1")->trigger();
        const std::vector<int> before = d.levels();
        d.makeCandidate();
        QGuiApplication::clipboard()->setText(text);
        d.w.action("PasteCurve1")->trigger();
        // Unlike the open test, the whole message is compared, so each reason in the table has to
        // be complete.
        QCOMPARE(QString::fromStdString(d.onlyMessage()),
                 u8("クリップボードの内容はカーブとして読めません。\r") + reason);
        QCOMPARE(d.w.messages.beeps, 1);
        QCOMPARE(d.levels(), before);
        QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psEdit);
    }

    // The dialog sets Period to the exact value rounded once, the bar to its nearest place and
    // the label to the value; the candidate is discarded.
    void periodEntrySetsThePeriodExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<float>("period");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        // At 120 bpm a quarter note lasts 0.5 s and an eighth 0.25 s. The expected positions
        // follow period × 100000 ÷ scale: 0.25 × 100000 ÷ 1000 = 25.
        QTest::newRow("note text") << "1/8@120bpm" << 0 << 0.25f << 1000 << 25 << "0.25000秒";
        // Four frames make 1/15 s, so a frame is 1/60 s here. On the scale 100 that is 66.67,
        // which puts the bar at 67, while Period keeps the value from the exact fraction.
        QTest::newRow("frames by unit")
            << "4" << 5 << roundToFloat({1, 15}) << 100 << 67 << "0.06667秒";
        // 12.5 rounds to the even position 12.
        QTest::newRow("hertz by unit") << "8" << 2 << 0.125f << 1000 << 12 << "0.12500秒";
        // Unit 2 is hertz, as in the row above, but the "ms" in the text decides.
        QTest::newRow("text wins over unit") << "120ms" << 2 << 0.12f << 1000 << 12 << "0.12000秒";
        QTest::newRow("seconds") << "2.5" << 0 << 2.5f << 10000 << 25 << "2.50000秒";
    }
    void periodEntrySetsThePeriodExactly()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(float, period);
        QFETCH(int, scale);
        QFETCH(int, position);
        QFETCH(QString, caption);
        CurveWindow& d = *m_fixture;
        d.makeCandidate();
        bool answered = false;
        // Capturing by reference is sound because the dialog is answered before trigger() returns.
        whenPeriodDialogOpens([&](PeriodDialog* dialog) { enterValue(dialog, text, unit); },
                              answered);
        d.w.action("EnterPeriod1")->trigger();
        QVERIFY(answered);
        QCOMPARE(d.w.doc.Period(), period);
        QCOMPARE(d.w.doc.PeriodScale(), scale);
        QCOMPARE(d.w.child<QScrollBar>("SBHensyu")->value(), position);
        QCOMPARE(d.w.child<QLabel>("Label14")->text(), caption);
        QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psNone);
        // The bar moved afterwards sets the period from its place again.
        d.w.child<QScrollBar>("SBHensyu")->setValue(position + 1);
        // From here the bar's place counts again, not the exact entry: after 8 Hz the bar goes
        // from 12 to 13, and the period follows from 13 without the half step that was rounded
        // away.
        QCOMPARE(d.w.doc.Period(), periodAt(position + 1, scale));
    }

    void periodEntryTakesNoteValuesAndWholeCycles()
    {
        CurveWindow& d = *m_fixture;
        bool answered = false;
        whenPeriodDialogOpens(
            [](PeriodDialog* dialog) {
                in<QComboBox>(dialog, "PeriodNote")->setCurrentIndex(3);     // 1/8
                in<QComboBox>(dialog, "PeriodNoteKind")->setCurrentIndex(1); // dotted
                auto* bpm = in<QLineEdit>(dialog, "PeriodBpm");
                // Selecting everything makes the typed number replace the tempo already in the
                // field.
                bpm->selectAll();
                QTest::keyClicks(bpm, QStringLiteral("120"));
                // No test code clicks this radio button; using the note controls has to select it,
                // and likewise the cycle count selects PeriodByCycles below.
                QVERIFY(in<QRadioButton>(dialog, "PeriodByNote")->isChecked());
                QCOMPARE(dialog->periodText(), QStringLiteral("1/8.@120bpm"));
                in<QPushButton>(dialog, "PeriodOk")->click();
            },
            answered);
        d.w.action("EnterPeriod1")->trigger();
        QVERIFY(answered);
        // An eighth at 120 bpm is 0.25 s, and the dot adds half of that: 0.375 s.
        QCOMPARE(d.w.doc.Period(), 0.375f);

        // The default markers select the whole second: four cycles of a quarter second.
        answered = false;
        whenPeriodDialogOpens(
            [](PeriodDialog* dialog) {
                in<QSpinBox>(dialog, "PeriodCycles")->setValue(4);
                QVERIFY(in<QRadioButton>(dialog, "PeriodByCycles")->isChecked());
                in<QPushButton>(dialog, "PeriodOk")->click();
            },
            answered);
        d.w.action("EnterPeriod1")->trigger();
        QVERIFY(answered);
        QCOMPARE(d.w.doc.Period(), 0.25f);
    }

    // OK on an entry that can't be taken beeps and shows the reason; the dialog stays open, and
    // a cancel then changes nothing.
    void periodEntryRefusesWithTheReason_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("zero") << "0" << u8("周期は 0 より大きくしてください。");
        QTest::newRow("negative") << "-1" << u8("周期は 0 より大きくしてください。");
        // No keys are sent for an empty text, so OK judges the cleared field.
        QTest::newRow("empty") << "" << u8("値を入力してください。");
        QTest::newRow("beyond 10 s") << "10.5" << u8("周期は 10 秒までです。");
        // 20000 Hz is a period of 0.00005 s, shorter than 1/11025 s, which is about 0.00009 s.
        QTest::newRow("below a sample")
            << "20000Hz" << u8("1 サンプル (1/11025 秒) より短い周期は使えません。");
        // Ends with a line feed because more text follows it in the label; the test compares just
        // the beginning.
        QTest::newRow("words") << "soon" << u8("周期として読めません。\n");
    }
    void periodEntryRefusesWithTheReason()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        CurveWindow& d = *m_fixture;
        d.makeCandidate();
        const float before = d.w.doc.Period();
        bool answered = false;
        bool stayedOpen = false;
        QString shown;
        whenPeriodDialogOpens(
            [&](PeriodDialog* dialog) {
                enterValue(dialog, text);
                // Visibility and reason are recorded before the cancel, which closes the dialog.
                // The cancel is needed for trigger() to return, and the recorded values are
                // checked once it has.
                stayedOpen = dialog->isVisible();
                shown = in<QLabel>(dialog, "PeriodResult")->text();
                in<QPushButton>(dialog, "PeriodCancel")->click();
            },
            answered);
        d.w.action("EnterPeriod1")->trigger();
        QVERIFY(answered);
        QVERIFY(stayedOpen);
        QVERIFY2(shown.startsWith(reason), qPrintable(shown));
        QCOMPARE(d.w.messages.beeps, 1);
        QCOMPARE(d.w.doc.Period(), before);
        QCOMPARE(d.w.doc.PreviewState(), PreviewKind::psEdit);
    }

    // A double click on the period label, sent through the window, opens the entry.
    void doubleClickOnThePeriodLabelOpensTheEntry()
    {
        CurveWindow& d = *m_fixture;
        MouseThroughWindow mouse(d.w.form.get());
        auto* label = d.w.child<QLabel>("Label14");
        // The double click is sent to the form's native window, so the label's centre has to be
        // given in the form's coordinates.
        const QPoint p = label->mapTo(d.w.form.get(), label->rect().center());
        bool answered = false;
        // Prepared before the double click, because the dialog runs while that event is still
        // being handled.
        whenPeriodDialogOpens([](PeriodDialog* dialog) { enterValue(dialog, "30ms"); }, answered);
        mouse.move(label, label->rect().center());
        QTest::mouseDClick(d.w.form->windowHandle(), Qt::LeftButton, {}, p);
        QVERIFY(answered);
        QCOMPARE(d.w.doc.Period(), 0.03f);
        QCOMPARE(label->text(), u8("0.03000秒"));
    }

    // A single click opens nothing: the entry waits for the second press of a double click.
    void singleClickOnThePeriodLabelOpensNothing()
    {
        CurveWindow& d = *m_fixture;
        MouseThroughWindow mouse(d.w.form.get());
        auto* label = d.w.child<QLabel>("Label14");
        bool opened = false;
        // MayShow lets the test pass when no dialog comes. If one does open, it is cancelled so
        // that the test can go on and fail at the check instead of waiting.
        whenModalShown<PeriodDialog>(
            [&opened](PeriodDialog* dialog) {
                opened = true;
                in<QPushButton>(dialog, "PeriodCancel")->click();
            },
            1, ModalKind::MayShow);
        mouse.press(Qt::LeftButton, label, label->rect().center());
        mouse.release(Qt::LeftButton, label, label->rect().center());
        // Gives an opening that was merely queued by the click several rounds to happen before its
        // absence is checked.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        QVERIFY(!opened);
        // Also finds a dialog that belongs to the form without being modal, which the handler
        // above would not report.
        QVERIFY(d.w.form->findChild<PeriodDialog*>() == nullptr);
    }

private:
    // Gives an empty string when the file cannot be opened, so a save that wrote nothing fails the
    // comparison. Without the text flag the bytes come back unconverted, line ends included.
    static std::string slurpText(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

// The .moc include after it is needed because the Q_OBJECT class is declared in this source file
// and not in a header.
PURMOK_GUI_TEST_MAIN(Unit1CurveLibraryTest)
#include "Unit1CurveLibraryTest.moc"
