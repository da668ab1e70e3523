// The window as the layout table draws it: every control's place, size, caption, hint, help
// context and visibility after start-up, the menu, and the window's own frame.
#include "WindowFixture.h"

#include "ui/AppIcon.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>

using namespace purmok;
using namespace purmok::test;

namespace {

/// One row of the layout table. A label's size follows its text (it is auto-sized), so for
/// labels only the place is checked against the table, and the size against the text.
struct Row
{
    const char* name;
    const char* parent;
    int left, top, width, height;
    const char* caption; ///< nullptr: the control has no caption to check
    const char* tooltip; ///< a hint that is shown
    const char* hint;    ///< a hint that is kept but not shown
    int helpContext;
    bool visible; ///< after start-up, in the mode "波形"
};

constexpr Row kLayout[] = {
    {"SpeedButton3", "client", 8, 0, 17, 104, nullptr, nullptr, "編集開始位置クリア", 0, true},
    {"Panel2", "client", 24, 0, 417, 105, nullptr, nullptr, nullptr, 0, true},
    {"Image1", "Panel2", 0, 0, 417, 105, nullptr, nullptr, nullptr, 0, true},
    {"Bevel1", "Panel2", 0, 0, 14, 105, nullptr, nullptr, nullptr, 0, true},
    {"Bevel2", "Panel2", 415, 0, 9, 105, nullptr, nullptr, nullptr, 0, true},
    {"SpeedButton2", "client", 441, 0, 17, 104, nullptr, nullptr, "編集終了位置クリア", 0, true},
    {"GroupBox1", "client", 8, 108, 313, 181, "波形編集", nullptr, nullptr, 3, true},
    {"H1", "GroupBox1", 8, 16, 49, 17, "波形", nullptr, nullptr, 9, true},
    {"H2", "GroupBox1", 56, 16, 41, 17, "音量", nullptr, nullptr, 10, true},
    {"H3", "GroupBox1", 104, 16, 49, 17, "高さ", nullptr, nullptr, 11, true},
    {"H4", "GroupBox1", 152, 16, 49, 17, "雑音", nullptr, nullptr, 12, true},
    {"H5", "GroupBox1", 200, 16, 49, 17, "削除", nullptr, nullptr, 14, true},
    {"H6", "GroupBox1", 248, 16, 57, 17, "ﾐｷｼﾝｸﾞ", nullptr, nullptr, 13, true},
    {"Label1", "GroupBox1", 8, 32, 24, 12, "", nullptr, nullptr, 0, true},
    {"SB1", "GroupBox1", 9, 40, 16, 97, nullptr, "音量", nullptr, 9, true},
    {"Image2", "GroupBox1", 40, 36, 255, 99, nullptr, nullptr, nullptr, 0, true},
    {"UpDown1", "GroupBox1", 296, 48, 16, 49, nullptr, "上下シフト", nullptr, 25, true},
    {"Label2", "GroupBox1", 8, 80, 33, 12, "", nullptr, nullptr, 0, true},
    {"BitBtn2", "GroupBox1", 296, 97, 16, 25, nullptr, "上下反転", nullptr, 38, true},
    {"Label3", "GroupBox1", 8, 128, 18, 12, "", nullptr, nullptr, 0, true},
    {"Panel3", "GroupBox1", 40, 136, 89, 17, "", "ﾐｷｼﾝｸﾞするﾌｧｲﾙ", nullptr, 13, false},
    {"UpDown2", "GroupBox1", 136, 136, 57, 17, nullptr, "左右シフト", nullptr, 25, true},
    {"BitBtn1", "GroupBox1", 194, 137, 25, 16, nullptr, "左右反転", nullptr, 38, true},
    {"Button8", "GroupBox1", 224, 136, 25, 17, "sin", nullptr, "波形表示窓にSINカーブを表示", 36,
     true},
    {"UpDown3", "GroupBox1", 248, 136, 16, 17, nullptr, nullptr, nullptr, 26, true},
    {"SpinEdit1", "GroupBox1", 272, 134, 41, 21, nullptr, nullptr, nullptr, 33, true},
    {"Label10", "GroupBox1", 8, 139, 24, 12, "100%", nullptr, nullptr, 0, true},
    {"SBHensyu", "GroupBox1", 56, 160, 97, 17, nullptr, nullptr, nullptr, 27, true},
    {"Button6", "GroupBox1", 152, 160, 17, 17, "", "周期を長さに合わせる", nullptr, 27, true},
    {"Label14", "GroupBox1", 176, 160, 39, 12, "0.00100秒", nullptr, nullptr, 0, true},
    {"Button4", "GroupBox1", 232, 160, 33, 17, "テスト", "この編集内容を試す", nullptr, 34, true},
    {"Button5", "GroupBox1", 272, 160, 33, 17, "適用", "編集内容を決定", nullptr, 35, true},
    {"Label4", "GroupBox1", 8, 164, 44, 12, "周期(秒)", nullptr, nullptr, 0, true},
    {"Panel1", "client", 328, 104, 129, 41, nullptr, nullptr, nullptr, 32, true},
    {"Label5", "Panel1", 8, 4, 31, 12, "11kHz", nullptr, nullptr, 0, true},
    {"Label7", "Panel1", 48, 4, 27, 12, "8Bit", nullptr, nullptr, 0, true},
    {"Label12", "Panel1", 88, 4, 32, 12, "1.00秒", nullptr, nullptr, 0, true},
    {"Label6", "Panel1", 8, 24, 33, 12, "11025Byte", nullptr, nullptr, 0, true},
    {"Button3", "Panel1", 88, 20, 33, 17, "PLAY", "現在のデータを再生", nullptr, 6, true},
    {"GroupBox2", "client", 328, 152, 129, 59, "長さ編集", nullptr, nullptr, 4, true},
    {"SBlong", "GroupBox2", 8, 16, 81, 15, nullptr, nullptr, nullptr, 0, true},
    {"Label9", "GroupBox2", 97, 16, 6, 12, "1秒", nullptr, nullptr, 0, true},
    {"Button9", "GroupBox2", 40, 36, 33, 17, "テスト", "この長さを試す", nullptr, 34, true},
    {"Button7", "GroupBox2", 80, 36, 33, 17, "適用", "この長さに決定", nullptr, 35, true},
    {"GroupBox3", "client", 328, 218, 129, 71, "形式変換", nullptr, nullptr, 5, true},
    // Radio buttons and the check box may widen into the free room beside them (checked below).
    {"s1", "GroupBox3", 8, 16, 49, 15, "11kHz", nullptr, nullptr, 5, true},
    {"s2", "GroupBox3", 8, 34, 49, 14, "22kHz", nullptr, nullptr, 5, true},
    {"s4", "GroupBox3", 8, 51, 49, 15, "44kHz", nullptr, nullptr, 5, true},
    {"bit", "GroupBox3", 64, 16, 49, 17, "16Bit", nullptr, nullptr, 5, true},
    {"Button1", "GroupBox3", 80, 32, 33, 17, "テスト", "この形式を試す", nullptr, 34, true},
    {"Button2", "GroupBox3", 80, 51, 33, 17, "適用", "この形式に決定", nullptr, 35, true},
};

QString captionOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    return {};
}

/// The pixels a button's caption has to spare: its width less the caption's and what the style
/// puts beside it (a push button's outer border, a radio or check indicator and its gap). Negative
/// when the caption is clipped. 0 for other controls.
int captionRoomAt(const QWidget* widget, int width)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button || button->text().isEmpty()) {
        return 0;
    }
    const QStyle* style = widget->style();
    const int text = widget->fontMetrics().horizontalAdvance(QString(button->text()).remove('&'));
    if (qobject_cast<const QRadioButton*>(widget)) {
        return width - text - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    }
    if (qobject_cast<const QCheckBox*>(widget)) {
        return width - text - style->pixelMetric(QStyle::PM_IndicatorWidth) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    }
    return width - text - 2; // inside the outer border line
}

int captionRoom(const QWidget* widget)
{
    return captionRoomAt(widget, widget->width());
}

} // namespace

class Unit1LayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsStandAsTheLayoutTableSays_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kLayout)); ++i) {
            QTest::newRow(kLayout[i].name) << i;
        }
    }

    void controlsStandAsTheLayoutTableSays()
    {
        QFETCH(int, row);
        const Row& r = kLayout[row];
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        const QWidget* widget = w.child<QWidget>(r.name);

        QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(r.parent));
        QCOMPARE(widget->pos(), QPoint(r.left, r.top));
        if (widget->metaObject() == &QLabel::staticMetaObject) {
            // Auto-sized: as large as its text, left edge kept.
            QCOMPARE(widget->size(), widget->sizeHint());
        } else if (qobject_cast<const QRadioButton*>(widget) ||
                   qobject_cast<const QCheckBox*>(widget)) {
            // As wide as the table says, or as the caption needs where that is more.
            QCOMPARE(widget->height(), r.height);
            QCOMPARE(widget->width(), r.width + std::max(0, -captionRoomAt(widget, r.width)));
        } else {
            QCOMPARE(widget->size(), QSize(r.width, r.height));
        }
        if (r.caption) {
            QCOMPARE(captionOf(widget), u8(r.caption));
        }
        QVERIFY2(captionRoom(widget) >= 0,
                 qPrintable(
                     QStringLiteral("the caption is clipped by %1 px").arg(-captionRoom(widget))));
        QCOMPARE(widget->toolTip(), r.tooltip ? u8(r.tooltip) : QString());
        QCOMPARE(widget->property("hint").toString(), r.hint ? u8(r.hint) : QString());
        QCOMPARE(widget->property("helpContext").toInt(), r.helpContext);
        QCOMPARE(widget->isVisible(), r.visible);
    }

    void nothingOverlapsInAnyMode_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char* mode : {"H1", "H2", "H3", "H4", "H5", "H6"}) {
            QTest::newRow(mode) << QString::fromLatin1(mode);
        }
    }

    // Sibling controls that are shown never overlap, whatever texts the mode puts in the labels.
    // The layout lets neighbours share their edge row or column (a radio button and the next,
    // the reset button and the overview's panel); more would cover a caption or a control. By
    // design the markers stand over the overview image (inside Panel2, not checked here).
    void nothingOverlapsInAnyMode()
    {
        QFETCH(QString, mode);
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        w.child<QRadioButton>(mode.toLatin1().constData())->click();
        for (const char* parent : {"client", "GroupBox1", "Panel1", "GroupBox2", "GroupBox3"}) {
            QList<QWidget*> shown;
            for (QWidget* c :
                 w.child<QWidget>(parent)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (c->isVisible() && !c->objectName().isEmpty() && !c->size().isEmpty()) {
                    shown << c;
                }
            }
            for (int i = 0; i < shown.size(); ++i) {
                for (int j = i + 1; j < shown.size(); ++j) {
                    const QRect shared = shown[i]->geometry().intersected(shown[j]->geometry());
                    QVERIFY2(
                        shared.width() <= 1 || shared.height() <= 1,
                        qPrintable(shown[i]->objectName() + " overlaps " + shown[j]->objectName()));
                }
            }
        }
    }

    // Each push button's caption, ink included, stands inside the button's bevel: "テスト" in
    // the window's 12-pixel font was a pixel wider than a 33-pixel button holds.
    void buttonCaptionsStayInsideTheirBevel()
    {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QStringList cut;
        for (QPushButton* b : w.form->centralWidget()->findChildren<QPushButton*>()) {
            const QString text = QString(b->text()).remove(QLatin1Char('&'));
            const QFontMetrics metrics = b->fontMetrics();
            const int need =
                std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
            QStyleOptionButton option;
            option.initFrom(b);
            option.rect = b->rect();
            const int room =
                b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
            if (!text.isEmpty() && need > room) {
                cut << QStringLiteral("%1 %2 (%3 > %4)")
                           .arg(b->objectName(), text)
                           .arg(need)
                           .arg(room);
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void windowIsFixedWithTheClientBelowTheMenu()
    {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        const QWidget* client = w.child<QWidget>("client");
        QCOMPARE(client->size(), QSize(464, 296));
        QCOMPARE(client->y(), w.form->menuBar()->height());
        QCOMPARE(w.form->minimumSize(), w.form->maximumSize());
        QVERIFY(!(w.form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!w.form->menuBar()->isNativeMenuBar());
        // The program's own icon, as the About box shows it.
        QCOMPARE(w.form->windowIcon().pixmap(32, 32).toImage(),
                 purmokIconPixmap().toImage().convertToFormat(
                     w.form->windowIcon().pixmap(32, 32).toImage().format()));
    }

    void menuHasItsCaptionsShortcutAndHelpNumbers()
    {
        Window w;
        struct Item
        {
            const char* name;
            const char* caption;
            int helpContext;
        };
        const Item items[] = {
            {"New1", "新規作成(&N)", 19},
            {"Open1", "開く(&O)", 20},
            {"K1", "上書き保存(&S)", 21},
            {"SaveAs1", "名前を付けて保存(&A)", 22},
            {"Exit1", "終了(&X)", 24},
            {"N3", "重ね表示(&W)", 0},
            {"Contents1", "目次", 0},
            {"About1", "ﾊﾞｰｼﾞｮﾝ情報(&A)", 0},
            {"Undo1", "元に戻す(&U)", 40},
            {"Redo1", "やり直し(&R)", 41},
            {"Stop1", "停止(&S)", 62},
            {"Loop1", "ループ再生(&L)", 62},
            {"AutoTest1", "自動テスト(&A)", 62},
            {"LanguageJa1", "日本語", 64},
            {"LanguageEn1", "English", 64},
        };
        for (const Item& item : items) {
            QAction* action = w.action(item.name);
            QCOMPARE(action->text(), u8(item.caption));
            QCOMPARE(action->property("helpContext").toInt(), item.helpContext);
        }
        QStringList menus;
        for (QAction* menu : w.form->menuBar()->actions()) {
            menus << menu->text();
        }
        QCOMPARE(menus, QStringList({u8("ﾌｧｲﾙ(&F)"), u8("編集(&E)"), u8("カーブ(&C)"),
                                     u8("表示(&V)"), u8("再生(&P)"), u8("ﾍﾙﾌﾟ(&H)")}));
        QCOMPARE(w.action("Contents1")->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(w.action("N3")->isCheckable());
        QVERIFY(w.action("N3")->isChecked());
        for (const char* check : {"Loop1", "AutoTest1"}) {
            QVERIFY(w.action(check)->isCheckable());
            QVERIFY(!w.action(check)->isChecked());
        }
    }

    void startsWithTheDefaultDocumentAndModes()
    {
        Window w;
        QCOMPARE(w.form->windowTitle(), QFile::decodeName(w.dir.file("NewFile.wav").c_str()));
        QVERIFY(w.child<QRadioButton>("H1")->isChecked());
        QVERIFY(w.child<QRadioButton>("s1")->isChecked());
        QVERIFY(!w.child<QCheckBox>("bit")->isChecked());
        QCOMPARE(w.doc.CurrentWave().SampleCount, 11025);
        QVERIFY(w.doc.Saved());
        QVERIFY(w.messages.boxes.empty());
    }

    void overviewAndEditWindowArePainted()
    {
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // 8-bit silence: one olive pixel a column on the bitmap's centre row (52), shown one row
        // up; the edit window shows the red middle line of the flat curve at row 99 − 50.
        const QImage overview = w.child<QWidget>("Image1")->grab().toImage();
        QCOMPARE(overview.pixelColor(200, 51), QColor(128, 128, 0));
        QCOMPARE(overview.pixelColor(200, 20), QColor(0, 0, 0));
        const QImage edit = w.child<QWidget>("Image2")->grab().toImage();
        QCOMPARE(edit.pixelColor(100, 49), QColor(255, 0, 0));
    }
};

PURMOK_GUI_TEST_MAIN(Unit1LayoutTest)
#include "Unit1LayoutTest.moc"
