// The window's size: the factor Qt is started with, the whole window scaled with its layout's
// coordinates unchanged, the pictures pixel for pixel, and the item that saves the size for the
// next start. CTest runs it at each size, and at 150 % on a screen the desktop already doubles;
// PURMOK_TEST_WINDOW_SCALE names the size saved before the application starts.
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "ui/ImageView.h"
#include "ui/UserSettings.h"
#include "ui/WindowScale.h"

#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <cmath>
#include <set>

using namespace purmok;
using namespace purmok::test;

namespace {

/// The colours of a canvas.
std::set<QRgb> coloursOf(const Canvas& canvas)
{
    std::set<QRgb> colours;
    for (const std::uint32_t pixel : canvas.pixels()) {
        colours.insert(0xFF000000U | pixel);
    }
    return colours;
}

/// The colours `widget` shows in its rectangle `area` (its own coordinates), at the screen's
/// resolution.
std::set<QRgb> coloursShown(QWidget* widget, QRect area)
{
    const QPixmap shot = widget->grab(area);
    const QImage image = shot.toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

} // namespace

class WindowScaleTest : public QObject
{
    Q_OBJECT

public:
    /// `factor`: the device pixels to a layout pixel this run expects.
    explicit WindowScaleTest(double factor) : m_factor(factor) {}

private:
    double m_factor;

private slots:
    void cleanup() { QVERIFY2(!QApplication::activeModalWidget(), "a dialog was left open"); }

    // The layout's coordinates are what they were; the screen shows every one of them at the
    // factor: the whole window, menu bar included, in device pixels.
    void theWholeWindowIsScaled()
    {
        Window w;
        w.showActive();
        QCOMPARE(w.form->devicePixelRatioF(), m_factor);
        const int height = w.form->menuBar()->height() + 296;
        QCOMPARE(w.form->size(), QSize(464, height));
        QCOMPARE(w.child<QWidget>("Image1")->geometry(), QRect(0, 0, 417, 105));
        QCOMPARE(w.child<QWidget>("Button4")->geometry(), QRect(232, 160, 33, 17));
        const QPixmap shot = w.form->grab();
        QCOMPARE(shot.size(), QSize(static_cast<int>(std::ceil(464 * m_factor)),
                                    static_cast<int>(std::ceil(height * m_factor))));
        // Texts are drawn at the screen's resolution, not drawn at the layout's and blown up: at a
        // whole factor some block of factor × factor screen pixels of a caption is not one colour.
        const int whole = static_cast<int>(m_factor);
        if (whole > 1 && whole == m_factor) {
            const QImage caption = w.child<QWidget>("Label4")->grab().toImage();
            bool finer = false;
            for (int y = 0; y + whole <= caption.height() && !finer; y += whole) {
                for (int x = 0; x + whole <= caption.width() && !finer; x += whole) {
                    for (int i = 0; i < whole * whole && !finer; ++i) {
                        finer = caption.pixel(x + i % whole, y + i / whole) != caption.pixel(x, y);
                    }
                }
            }
            QVERIFY2(finer, "the caption was drawn at the layout's resolution and blown up");
        }
    }

    // The overview and the edit window show each of their pixels as a block of the screen's
    // pixels, with no colour between two of theirs; so do the buttons' pictures.
    void picturesStayPixelForPixel()
    {
        Window w;
        w.showActive();
        for (const char* name : {"Image1", "Image2"}) {
            auto* image = w.child<ImageView>(name);
            const std::set<QRgb> drawn = coloursOf(image->canvas());
            const std::set<QRgb> shown = coloursShown(image, image->rect());
            QVERIFY2(std::includes(drawn.begin(), drawn.end(), shown.begin(), shown.end()), name);
            QVERIFY2(drawn.size() >= 3, name);
        }
        // The pictures are black on the button's face; a picture scaled smoothly would add
        // greys at its edges.
        for (const char* name : {"BitBtn1", "BitBtn2", "SpeedButton2", "SpeedButton3"}) {
            auto* button = w.child<QAbstractButton>(name);
            const QSize picture = button->icon().actualSize(button->iconSize());
            QRect centre(QPoint(0, 0), picture + QSize(2, 2));
            centre.moveCenter(button->rect().center());
            const QRgb face = button->palette().color(QPalette::Button).rgb();
            std::set<QRgb> shown = coloursShown(button, centre);
            QVERIFY2(shown.count(qRgb(0, 0, 0)) == 1, name);
            shown.erase(qRgb(0, 0, 0));
            shown.erase(face);
            QVERIFY2(shown.empty(), name);
        }
    }

    // 表示 → 大きさ shows the saved size; another one is saved for the next start, and said so,
    // while this window keeps its size.
    void theSizeItemSavesForTheNextStart()
    {
        auto settings = std::make_shared<const SettingsFolder>();
        {
            Window w(settings);
            w.showActive();
            QVERIFY(w.action("Scale100")->isChecked());
            MouseThroughWindow::chooseFromMenu(w.form->menuBar(), w.child<QMenu>("Show1"),
                                               w.action("Scale200"), w.child<QMenu>("Scale1"));
            QTRY_COMPARE(savedWindowScale(), 200);
            QVERIFY(w.action("Scale200")->isChecked());
            QVERIFY(!w.action("Scale100")->isChecked());
            QCOMPARE(w.messages.boxes.size(), std::size_t{1});
            QCOMPARE(w.messages.boxes[0].text, "大きさは次回の起動から変わります。");
            QCOMPARE(w.form->devicePixelRatioF(), m_factor);
            // The size saved already: nothing to say.
            w.action("Scale200")->trigger();
            QCOMPARE(w.messages.boxes.size(), std::size_t{1});
        }
        Window again(settings);
        QVERIFY(again.action("Scale200")->isChecked());
        again.action("Scale150")->trigger();
        QCOMPARE(savedWindowScale(), 150);
    }

    void theSavedSizeIsOneOffered_data()
    {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<int>("read");
        QTest::newRow("none") << QVariant() << 100;
        QTest::newRow("150") << QVariant(150) << 150;
        QTest::newRow("200 as text") << QVariant(QStringLiteral("200")) << 200;
        QTest::newRow("not offered") << QVariant(175) << 100;
        QTest::newRow("no number") << QVariant(QStringLiteral("big")) << 100;
    }

    void theSavedSizeIsOneOffered()
    {
        QFETCH(QVariant, saved);
        QFETCH(int, read);
        const SettingsFolder settings;
        if (saved.isValid()) {
            openUserSettings()->setValue(QStringLiteral("Window/scale"), saved);
        }
        QCOMPARE(savedWindowScale(), read);
        QVERIFY(!saveWindowScale(175));
        QCOMPARE(savedWindowScale(), read);
    }

    void theFactorMultipliesTheDesktops_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("factor");
        QTest::newRow("150 alone") << 150 << QByteArray() << QByteArray("1.5");
        QTest::newRow("200 alone") << 200 << QByteArray() << QByteArray("2");
        QTest::newRow("150 over 2") << 150 << QByteArray("2") << QByteArray("3");
        QTest::newRow("200 over 1.25") << 200 << QByteArray("1.25") << QByteArray("2.5");
        QTest::newRow("100 over 1.5") << 100 << QByteArray("1.5") << QByteArray("1.5");
        QTest::newRow("over no number") << 150 << QByteArray("big") << QByteArray("1.5");
        QTest::newRow("over a negative") << 150 << QByteArray("-2") << QByteArray("1.5");
    }

    void theFactorMultipliesTheDesktops()
    {
        QFETCH(int, percent);
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, factor);
        QCOMPARE(scaleFactorFor(percent, desktop), factor);
    }
};

// The size is saved and applied before the application is made, as main() does; the factor
// expected is the size times the screen's own factor, which the run's screen configuration gives.
int main(int argc, char* argv[])
{
    const int percent = qEnvironmentVariableIntValue("PURMOK_TEST_WINDOW_SCALE");
    const double screenFactor = qEnvironmentVariableIsSet("PURMOK_TEST_SCREEN_FACTOR")
                                    ? qgetenv("PURMOK_TEST_SCREEN_FACTOR").toDouble()
                                    : 1.0;
    const purmok::test::SettingsFolder settings;
    if (percent != 0 && !purmok::saveWindowScale(percent)) {
        qFatal("the size %d could not be saved", percent);
    }
    purmok::applySavedWindowScale();
    QApplication app(argc, argv);
    purmok::applyLook(app);
    WindowScaleTest test(screenFactor * (percent == 0 ? 100 : percent) / 100);
    return QTest::qExec(&test, argc, argv);
}

#include "WindowScaleTest.moc"
