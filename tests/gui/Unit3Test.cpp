// The About box: its controls against their table, the ways it closes and does not, and the
// program icon it shows.
#include "ui/Unit3.h"

#include "ModalDialogs.h"
#include "ui/AppIcon.h"

#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace purmok;

// Checks the About box as a built widget tree and then as a running dialog. The tests that need
// the box create their own parentless TForm3 on the stack and find its controls by object name, so
// they share no state and don't depend on their order. Layout, fonts and bevel are read without
// showing the box, while the closing tests show it first and send input to it. The last test needs
// no box: it takes the icon straight from the functions that supply it.
class Unit3Test : public QObject
{
    Q_OBJECT

private slots:
    void dialogIsAFixedBoxWithItsTitle();
    void labels_data();
    void labels();
    void iconPanel();
    void escapeDoesNotClose();
    void clickOnTheIconCloses();
    void pressesThatAreNoClickKeepItOpen();
    void iconIs32By32InTheStandardColours();
};

void Unit3Test::dialogIsAFixedBoxWithItsTitle()
{
    TForm3 form(nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(form.size(), QSize(314, 97));
    QCOMPARE(form.minimumSize(), QSize(314, 97));
    QCOMPARE(form.maximumSize(), QSize(314, 97));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
}

// Qt Test pairs this with labels() by the _data suffix and runs labels() once per row. Column
// names and types must match the QFETCH lines there.
void Unit3Test::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("table"); // left, top and the least size
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("color");

    // Typed parameters matter here: Qt::red becomes a QColor before it is streamed, as the
    // column's type demands. Values must be streamed in the order the columns were added.
    const auto row = [](const char* name, QRect table, const char* caption, int pixels, bool bold,
                        QColor color) {
        QTest::newRow(name) << QString::fromLatin1(name) << table << QString::fromUtf8(caption)
                            << pixels << bold << color;
    };
    row("Label1", {56, 8, 174, 24}, "ぷるもっく", 24, true, Qt::red);
    row("Label2", {232, 24, 71, 13}, "Version 1.23", 13, false, Qt::red);
    row("Label3", {32, 48, 249, 18}, "Copyright (C) ぷるもっく開発チーム", 16, false, Qt::black);
    row("Label4", {72, 72, 191, 18}, "purmok@example.org", 16, false, Qt::black);
}

void Unit3Test::labels()
{
    QFETCH(QString, name);
    QFETCH(QRect, table);
    QFETCH(QString, caption);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, color);

    TForm3 form(nullptr);
    const auto* label = form.findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->parentWidget(), &form);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // family() gives the family asked for, not the font the system matched, so this holds even
    // where that font isn't installed.
    QCOMPARE(label->font().family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->palette().color(QPalette::WindowText), color);

    // At its place, at least its table size, and the text whole inside the label and the box.
    const QRect g = label->geometry();
    QCOMPARE(g.topLeft(), table.topLeft());
    QVERIFY(g.width() >= table.width() && g.height() >= table.height());
    QVERIFY(g.width() >= label->sizeHint().width() && g.height() >= label->sizeHint().height());
    // The label's left edge limits its text: Label1 starts at 56, so its text may be at most 314 -
    // 56 = 258 pixels wide.
    QVERIFY(g.left() + label->sizeHint().width() <= 314);
    QVERIFY(g.top() + label->sizeHint().height() <= 97);
}

void Unit3Test::iconPanel()
{
    TForm3 form(nullptr);
    auto* panel = form.findChild<QWidget*>(QStringLiteral("Panel1"));
    const auto* image = form.findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(panel != nullptr && image != nullptr);
    QCOMPARE(panel->parentWidget(), &form);
    // The picture covers pixels 2 to 33 of the 37, which leaves the two outermost pixels on each
    // side free for the bevel.
    QCOMPARE(panel->geometry(), QRect(8, 8, 37, 37));
    QCOMPARE(image->parentWidget(), panel);
    QCOMPARE(image->geometry(), QRect(2, 2, 32, 32));
    QCOMPARE(image->pixmap().toImage(), purmokIconPixmap().toImage());

    // The raised bevel: light along the top and left edges, dark along the bottom and right.
    const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb light = panel->palette().color(QPalette::Light).rgb();
    const QRgb dark = panel->palette().color(QPalette::Dark).rgb();
    // With equal colours the checks below couldn't tell a raised bevel from a sunken or flat one.
    QVERIFY(light != dark);
    // The samples sit at 18, the middle of each side, away from the corners where light and dark
    // meet. The bevel is two pixels deep: rows 0 and 1 are light, rows 36 and 35 dark.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(shot.pixel(18, i), light);
        QCOMPARE(shot.pixel(i, 18), light);
        QCOMPARE(shot.pixel(18, 36 - i), dark);
        QCOMPARE(shot.pixel(36 - i, 18), dark);
    }
}

void Unit3Test::escapeDoesNotClose()
{
    TForm3 form(nullptr);
    // open() returns at once, unlike exec(), so the test can go on to send keys.
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Return);
    QVERIFY(form.isVisible());

    // The title bar's close button closes it.
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
}

void Unit3Test::clickOnTheIconCloses()
{
    TForm3 form(nullptr);
    auto* image = form.findChild<QLabel*>(QStringLiteral("Image1"));
    // Clicked while the box runs modally, as its owner shows it.
    purmok::test::whenModalShown<QDialog>([&](QDialog* shown) {
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // The picture's (16, 16) is (26, 26) in the box: 8 for the panel plus 2 for the picture's
        // place in it. Sending the click to the window lets Qt find the control under that point.
        const QPoint inside = image->mapTo(shown, QPoint(16, 16));
        QTest::mouseClick(shown->windowHandle(), Qt::LeftButton, {}, inside);
    });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
}

void Unit3Test::pressesThatAreNoClickKeepItOpen()
{
    TForm3 form(nullptr);
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* image = form.findChild<QLabel*>(QStringLiteral("Image1"));
    const QPoint inside = image->mapTo(&form, QPoint(16, 16));
    // This maps to (70, 26) in the box, right of the panel and within Label1's area.
    const QPoint outside = image->mapTo(&form, QPoint(60, 16));

    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, inside);
    QVERIFY(form.isVisible());
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, outside); // on the box, not the icon
    QVERIFY(form.isVisible());
    // Pressed on the icon, released beside it: no click.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, inside);
    QTest::mouseMove(form.windowHandle(), outside);
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, outside);
    QVERIFY(form.isVisible());
    // Pressed beside it, released on it: no click either.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, outside);
    QTest::mouseMove(form.windowHandle(), inside);
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, inside);
    QVERIFY(form.isVisible());
}

void Unit3Test::iconIs32By32InTheStandardColours()
{
    // In this format pixel() includes alpha, so a transparent pixel would fail the palette check
    // too.
    const QImage icon = purmokIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    // The 16 colours of the standard palette.
    const QSet<QRgb> standard = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            QVERIFY2(standard.contains(icon.pixel(x, y)),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    const QIcon windowIcon = purmokIcon();
    QVERIFY(!windowIcon.isNull());
    // Both images need the same format, since QImage's comparison takes it into account.
    QCOMPARE(windowIcon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), icon);
}

// Creates the QApplication that widgets and pixmaps need before the tests run.
QTEST_MAIN(Unit3Test)
#include "Unit3Test.moc"
