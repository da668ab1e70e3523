// What the window shows whatever the texts, the locale and the screen: each label's widest text
// clear of its neighbours, a point in every number, and the whole window on a small screen.
// CTest runs it also under a German locale and on a small, doubled screen.
#include "WindowFixture.h"

#include "tests/support/WavBuilder.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <clocale>

using namespace purmok;
using namespace purmok::test;

namespace {

QLabel* label(const Window& w, const char* name)
{
    return w.child<QLabel>(name);
}

/// The right edge of the label's text: the last column it paints.
int textRight(const QLabel* l)
{
    return l->x() + l->fontMetrics().horizontalAdvance(l->text()) - 1;
}

} // namespace

class Unit1DisplayTest : public QObject
{
    Q_OBJECT

private slots:
    // The widest texts: a period of 10 s, a length with a decimal, and a ten-second sound at
    // 44.1 kHz, 16-bit.
    void theWidestTextsStayClearOfTheirNeighbours()
    {
        Window w;
        w.showActive();
        const std::string path = w.dir.file("ten-seconds.wav");
        WavBuilder::pcm16(44100, std::vector<std::int16_t>(441000, 0)).writeTo(path);
        w.files.openAnswers = {QString::fromStdString(path)};
        w.action("Open1")->trigger();
        auto* period = w.child<QScrollBar>("SBHensyu");
        period->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(w.form->windowHandle(), Qt::Key_End);
        }
        w.child<QScrollBar>("SBlong")->setValue(15);

        QCOMPARE(label(w, "Label14")->text(), u8("10.00000秒"));
        QVERIFY2(textRight(label(w, "Label14")) < w.child<QWidget>("Button4")->x(),
                 "the period runs under the test button");
        QCOMPARE(label(w, "Label9")->text(), u8("1.5秒"));
        const QWidget* lengthGroup = w.child<QWidget>("GroupBox2");
        QVERIFY2(textRight(label(w, "Label9")) <= lengthGroup->contentsRect().right(),
                 "the length runs over the group's frame");

        QCOMPARE(label(w, "Label5")->text(), u8("44kHz"));
        QCOMPARE(label(w, "Label7")->text(), u8("16Bit"));
        QCOMPARE(label(w, "Label12")->text(), u8("10.00秒"));
        QCOMPARE(label(w, "Label6")->text(), u8("882000Byte"));
        QVERIFY(textRight(label(w, "Label5")) < label(w, "Label7")->x());
        QVERIFY(textRight(label(w, "Label7")) < label(w, "Label12")->x());
        const QWidget* panel = w.child<QWidget>("Panel1");
        QVERIFY2(textRight(label(w, "Label12")) <= panel->contentsRect().right(),
                 "the duration runs over the panel's frame");
        QVERIFY(textRight(label(w, "Label6")) < w.child<QWidget>("Button3")->x());
    }

    // Under a locale with a decimal comma the numbers keep their point, as the overview's
    // duration always did.
    void numbersHaveAPointWhateverTheLocale()
    {
        if (std::localeconv()->decimal_point != std::string(",")) {
            QSKIP("the locale has no decimal comma: run with LC_ALL=de_DE.UTF-8");
        }
        Window w;
        w.child<QScrollBar>("SBlong")->setValue(15);
        QCOMPARE(label(w, "Label9")->text(), u8("1.5秒"));
        QCOMPARE(label(w, "Label14")->text(), u8("0.00100秒"));
        QCOMPARE(label(w, "Label12")->text(), u8("1.00秒"));
    }

    // The window keeps its place where its frame fits; otherwise it moves inside the screen's
    // available area, all of it reachable.
    void theWindowStaysOnTheScreen()
    {
        Window w;
        w.showActive();
        w.form->placeOnScreen(); // as main() does once the window is framed
        const QRect available = w.form->screen()->availableGeometry();
        const QRect frame = w.form->frameGeometry();
        const QRect wanted(QPoint(271, 108), frame.size());
        if (available.contains(wanted)) {
            QCOMPARE(frame.topLeft(), QPoint(271, 108));
        } else {
            QVERIFY2(available.contains(frame),
                     qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside the screen %5x%6")
                                    .arg(frame.x())
                                    .arg(frame.y())
                                    .arg(frame.width())
                                    .arg(frame.height())
                                    .arg(available.width())
                                    .arg(available.height())));
        }
    }
};

PURMOK_GUI_TEST_MAIN(Unit1DisplayTest)
#include "Unit1DisplayTest.moc"
