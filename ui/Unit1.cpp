// TForm1: creation, the layout table, start-up, the redraws, the menu and help.
#include "ui/Unit1.h"

#include "base/Errors.h"
#include "curve/CurveShape.h"
#include "display/EditWindow.h"
#include "display/Overview.h"
#include "display/PanelTexts.h"
#include "ui/AppIcon.h"
#include "ui/Bevel.h"
#include "ui/ClickPanel.h"
#include "ui/CurveMenu.h"
#include "ui/EditGroupBox.h"
#include "ui/FileChooser.h"
#include "ui/GripScrollBar.h"
#include "ui/Guarded.h"
#include "ui/ImageView.h"
#include "ui/LanguageChoice.h"
#include "ui/Pictures.h"
#include "ui/PointCountBox.h"
#include "ui/QtStrings.h"
#include "ui/RecentFiles.h"
#include "ui/RecipeFiles.h"
#include "ui/ScrollBar.h"
#include "ui/SoundExchange.h"
#include "ui/StatusBar.h"
#include "ui/Texts.h"
#include "ui/Transport.h"
#include "ui/Unit3.h"
#include "ui/UpDown.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowScale.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWhatsThis>

#include <algorithm>
#include <optional>

namespace purmok {

namespace {

/// Where the window's frame stands when the screen has room for it there.
constexpr QPoint kWindowPosition(271, 108);

/// The pixel size of the number labels' font.
constexpr int kNumberPixels = 11;
/// The pixel size of the small buttons' captions ("テスト", "適用", "PLAY").
constexpr int kSmallButtonPixels = 11;

/// Gives `widget` its name and its place in its parent; returns it.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

template <typename Bar = ScrollBar>
Bar* scrollBar(Qt::Orientation orientation, int minimum, int value, int largeStep, QWidget* parent)
{
    auto* bar = new Bar(orientation, parent);
    // The range before the value: the default maximum is 99.
    bar->setRange(minimum, 100);
    bar->setSingleStep(1);
    bar->setPageStep(largeStep);
    bar->setValue(value);
    bar->setFocusPolicy(Qt::StrongFocus); // a click focuses it, as the point-count box expects
    return bar;
}

/// A label at (left, top) sized to its text, as an auto-sized label is; the layout table's size
/// is the text's size in the original font and is only documentation here.
QLabel* label(QWidget* parent, const char* name, int left, int top, const QString& caption)
{
    auto* l = place(new QLabel(parent), name, left, top, 0, 0);
    l->setTextFormat(Qt::PlainText);
    l->setText(caption);
    l->resize(l->sizeHint());
    return l;
}

QPushButton* button(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(true); // Return on a focused button clicks it
    return b;
}

/// Widens a radio button or check box whose caption would be clipped to the width the caption
/// needs beside its indicator.
void widenToCaption(QAbstractButton* button)
{
    const QStyle* style = button->style();
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const int need =
        style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth) +
        style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                 : QStyle::PM_CheckBoxLabelSpacing) +
        button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
    button->resize(std::max(button->width(), need), button->height());
}

/// A control's hint and help context. A hint that is not shown is kept as the property "hint".
/// The hints are TForm1's texts, looked up with its tr().
struct ControlHelp
{
    const char* name;
    const char* hint;
    bool hintShown;
    int helpContext;
};

constexpr ControlHelp kControlHelp[] = {
    {"SpeedButton3", QT_TRANSLATE_NOOP("purmok::TForm1", "編集開始位置クリア"), false, 0},
    {"SpeedButton2", QT_TRANSLATE_NOOP("purmok::TForm1", "編集終了位置クリア"), false, 0},
    {"GroupBox1", nullptr, false, 3},
    {"H1", nullptr, false, 9},
    {"H2", nullptr, false, 10},
    {"H3", nullptr, false, 11},
    {"H4", nullptr, false, 12},
    {"H5", nullptr, false, 14},
    {"H6", nullptr, false, 13},
    {"SB1", QT_TRANSLATE_NOOP("purmok::TForm1", "音量"), true, 9},
    {"UpDown1", QT_TRANSLATE_NOOP("purmok::TForm1", "上下シフト"), true, 25},
    {"BitBtn2", QT_TRANSLATE_NOOP("purmok::TForm1", "上下反転"), true, 38},
    {"Panel3", texts::kMixFileHint, true, 13},
    {"UpDown2", QT_TRANSLATE_NOOP("purmok::TForm1", "左右シフト"), true, 25},
    {"BitBtn1", QT_TRANSLATE_NOOP("purmok::TForm1", "左右反転"), true, 38},
    {"Button8", QT_TRANSLATE_NOOP("purmok::TForm1", "波形表示窓にSINカーブを表示"), false, 36},
    {"UpDown3", nullptr, false, 26},
    {"SpinEdit1", nullptr, false, 33},
    {"SBHensyu", nullptr, false, 27},
    {"Button6", QT_TRANSLATE_NOOP("purmok::TForm1", "周期を長さに合わせる"), true, 27},
    {"Button4", QT_TRANSLATE_NOOP("purmok::TForm1", "この編集内容を試す"), true, 34},
    {"Button5", QT_TRANSLATE_NOOP("purmok::TForm1", "編集内容を決定"), true, 35},
    {"Panel1", nullptr, false, 32},
    {"Button3", QT_TRANSLATE_NOOP("purmok::TForm1", "現在のデータを再生"), true, 6},
    {"GroupBox2", nullptr, false, 4},
    {"Button9", QT_TRANSLATE_NOOP("purmok::TForm1", "この長さを試す"), true, 34},
    {"Button7", QT_TRANSLATE_NOOP("purmok::TForm1", "この長さに決定"), true, 35},
    {"GroupBox3", nullptr, false, 5},
    {"s1", nullptr, false, 5},
    {"s2", nullptr, false, 5},
    {"s4", nullptr, false, 5},
    {"bit", nullptr, false, 5},
    {"Button1", QT_TRANSLATE_NOOP("purmok::TForm1", "この形式を試す"), true, 34},
    {"Button2", QT_TRANSLATE_NOOP("purmok::TForm1", "この形式に決定"), true, 35},
};

/// The help context of `widget`, or of its nearest enclosing widget that has one; 0 for none.
int helpContextOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const int context = widget->property("helpContext").toInt()) {
            return context;
        }
    }
    return 0;
}

} // namespace

TForm1::TForm1(Document& doc, Messages& messages, FileChooser& files,
               const QString& commandLineFile)
    : m_doc(doc), m_messages(messages), m_files(files),
      m_help(this, helpFileName(messages.language()))
{
    setObjectName(QStringLiteral("Form1"));
    createControls();
    applyHintsAndHelp();
    createMenu();
    setUpWindow();
    connectHandlers();
    connectFeatures();
    FormCreate(commandLineFile);
}

TForm1::~TForm1() = default;

void TForm1::setUpWindow()
{
    // Minimize and close only; the frame is fixed, the menu stays in the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    menuBar()->setNativeMenuBar(false);
    setWindowIcon(purmokIcon());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate(); // the window takes its fixed size now, before it is placed
    placeOnScreen();
}

void TForm1::placeOnScreen()
{
    const QScreen* where = screen();
    move(where ? placeWithin(kWindowPosition, frameGeometry().size(), where->availableGeometry())
               : kWindowPosition);
}

// The layout table: name, parent, left, top, width, height, caption. Labels come before the
// controls that overlap them, so they are painted beneath.
void TForm1::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(464, 296);
    setCentralWidget(client);

    SpeedButton3 = place(new QToolButton(client), "SpeedButton3", 8, 0, 17, 104);
    // The overview: kOverviewWidth x kOverviewHeight (417 x 105), the markers over it.
    const int W = kOverviewWidth;
    const int H = kOverviewHeight;
    Panel2 = place(new QFrame(client), "Panel2", 24, 0, W, H);
    Image1 = place(new ImageView(W, H, Panel2), "Image1", 0, 0, W, H);
    Bevel1 = place(new Bevel(Panel2), "Bevel1", 0, 0, 14, H);
    Bevel2 = place(new Bevel(Panel2), "Bevel2", W - 2, 0, 9, H);
    SpeedButton2 = place(new QToolButton(client), "SpeedButton2", 441, 0, 17, 104);

    GroupBox1 = place(new EditGroupBox(tr("波形編集"), client), "GroupBox1", 8, 108, 313, 181);
    Label1 = label(GroupBox1, "Label1", 8, 32, QStringLiteral("200%"));    // table size 24 x 12
    Label2 = label(GroupBox1, "Label2", 8, 80, QStringLiteral("Label2"));  // 33 x 12
    Label3 = label(GroupBox1, "Label3", 8, 128, QStringLiteral("100"));    // 18 x 12
    Label10 = label(GroupBox1, "Label10", 8, 139, QStringLiteral("100%")); // 24 x 12
    Label14 = label(GroupBox1, "Label14", 176, 160, QStringLiteral("Label14")); // 39 x 12
    Label4 = label(GroupBox1, "Label4", 8, 164, tr("周期(秒)"));                // 44 x 12
    H1 = place(new QRadioButton(tr("波形"), GroupBox1), "H1", 8, 16, 49, 17);
    H2 = place(new QRadioButton(tr("音量", "mode"), GroupBox1), "H2", 56, 16, 41, 17);
    H3 = place(new QRadioButton(tr("高さ"), GroupBox1), "H3", 104, 16, 49, 17);
    H4 = place(new QRadioButton(tr("雑音"), GroupBox1), "H4", 152, 16, 49, 17);
    H5 = place(new QRadioButton(tr("削除"), GroupBox1), "H5", 200, 16, 49, 17);
    H6 = place(new QRadioButton(tr("ﾐｷｼﾝｸﾞ"), GroupBox1), "H6", 248, 16, 57, 17);
    SB1 = place(scrollBar(Qt::Vertical, 0, 100, 10, GroupBox1), "SB1", 9, 40, 16, 97);
    // The edit window: kEditWidth x kEditHeight (255 x 99).
    Image2 = place(new ImageView(kEditWidth, kEditHeight, GroupBox1), "Image2", 40, 36, kEditWidth,
                   kEditHeight);
    UpDown1 = place(new UpDown(Qt::Vertical, GroupBox1), "UpDown1", 296, 48, 16, 49);
    BitBtn2 = place(button(GroupBox1, QString()), "BitBtn2", 296, 97, 16, 25);
    Panel3 = place(new ClickPanel(GroupBox1), "Panel3", 40, 136, 89, 17);
    UpDown2 = place(new UpDown(Qt::Horizontal, GroupBox1), "UpDown2", 136, 136, 57, 17);
    BitBtn1 = place(button(GroupBox1, QString()), "BitBtn1", 194, 137, 25, 16);
    Button8 = place(button(GroupBox1, QStringLiteral("sin")), "Button8", 224, 136, 25, 17);
    UpDown3 = place(new UpDown(Qt::Vertical, GroupBox1), "UpDown3", 248, 136, 16, 17);
    SpinEdit1 = place(new PointCountBox(GroupBox1), "SpinEdit1", 272, 134, 41, 21);
    SBHensyu = place(scrollBar<GripScrollBar>(Qt::Horizontal, 1, 10, 5, GroupBox1), "SBHensyu", 56,
                     160, 97, 17);
    Button6 = place(button(GroupBox1, QString()), "Button6", 152, 160, 17, 17);
    Button4 = place(button(GroupBox1, tr("テスト")), "Button4", 232, 160, 33, 17);
    Button5 = place(button(GroupBox1, tr("適用")), "Button5", 272, 160, 33, 17);

    Panel1 = place(new QFrame(client), "Panel1", 328, 104, 129, 41);
    Label5 = label(Panel1, "Label5", 8, 4, QStringLiteral("44kHz"));   // 31 x 12
    Label7 = label(Panel1, "Label7", 48, 4, QStringLiteral("16Bit"));  // 27 x 12
    Label12 = label(Panel1, "Label12", 88, 4, tr("0.01秒"));           // 32 x 12
    Label6 = label(Panel1, "Label6", 8, 24, QStringLiteral("Label6")); // 33 x 12
    Button3 = place(button(Panel1, QStringLiteral("PLAY")), "Button3", 88, 20, 33, 17);

    GroupBox2 = place(new QGroupBox(tr("長さ編集"), client), "GroupBox2", 328, 152, 129, 59);
    Label9 = label(GroupBox2, "Label9", 97, 16, QStringLiteral("1")); // 6 x 12
    SBlong = place(scrollBar(Qt::Horizontal, 1, 10, 5, GroupBox2), "SBlong", 8, 16, 81, 15);
    Button9 = place(button(GroupBox2, tr("テスト")), "Button9", 40, 36, 33, 17);
    Button7 = place(button(GroupBox2, tr("適用")), "Button7", 80, 36, 33, 17);

    GroupBox3 = place(new QGroupBox(tr("形式変換"), client), "GroupBox3", 328, 218, 129, 71);
    s1 = place(new QRadioButton(QStringLiteral("11kHz"), GroupBox3), "s1", 8, 16, 49, 15);
    s2 = place(new QRadioButton(QStringLiteral("22kHz"), GroupBox3), "s2", 8, 34, 49, 14);
    s4 = place(new QRadioButton(QStringLiteral("44kHz"), GroupBox3), "s4", 8, 51, 49, 15);
    bit = place(new QCheckBox(tr("16Bit"), GroupBox3), "bit", 64, 16, 49, 17);
    Button1 = place(button(GroupBox3, tr("テスト")), "Button1", 80, 32, 33, 17);
    Button2 = place(button(GroupBox3, tr("適用")), "Button2", 80, 51, 33, 17);

    // Looks and pictures.
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    for (QToolButton* reset : {SpeedButton3, SpeedButton2}) {
        reset->setAutoRaise(true);
        reset->setFocusPolicy(Qt::NoFocus); // a flat speed button never has the focus
    }
    SpeedButton3->setIcon(resetTriangle(true));
    SpeedButton2->setIcon(resetTriangle(false));
    BitBtn2->setIcon(flipArrows(true));
    BitBtn1->setIcon(flipArrows(false));
    // Number texts in the monospaced gothic, a pixel smaller than the captions: at 11 pixels a
    // digit is 5.5 pixels wide and 秒 11, so each label's widest text stays clear of what stands
    // to its right ("10.00000秒" 55 pixels before "テスト", "1.5秒" and "10.00秒" inside their
    // frames); at 12 pixels all three were cut.
    for (QLabel* numbers :
         {Label1, Label2, Label3, Label10, Label14, Label5, Label7, Label12, Label6, Label9}) {
        QFont font = numbers->font();
        font.setFamily(QStringLiteral("IPAGothic"));
        font.setPixelSize(kNumberPixels);
        numbers->setFont(font);
        numbers->resize(numbers->sizeHint());
    }
    // The captions of the 33 x 17 buttons a pixel smaller than the window's font: at 12 pixels
    // "テスト" is 30 pixels wide, one more than the 29 inside the button's bevel, and touched it;
    // at 11 it is 28.
    for (QPushButton* small : {Button4, Button5, Button3, Button9, Button7, Button1, Button2}) {
        QFont font = small->font();
        font.setPixelSize(kSmallButtonPixels);
        small->setFont(font);
    }
    // Some captions are a pixel or a few wider in this font than the layout allows; each such
    // button has free room to its right.
    for (QAbstractButton* choice :
         std::initializer_list<QAbstractButton*>{H1, H2, H3, H4, H5, H6, s1, s2, s4, bit}) {
        widenToCaption(choice);
    }
    // Buttonless moves reach the images: the rubber band of a line whose button was released
    // elsewhere, and the drawing a right press on the group box leaves on.
    Image1->setMouseTracking(true);
    Image2->setMouseTracking(true);
    UpDown1->setRange(0, 100);
    UpDown2->setRange(0, 100);
    UpDown3->setRange(kMinAmplitude, kMaxAmplitude);
}

void TForm1::applyHintsAndHelp()
{
    for (const ControlHelp& row : kControlHelp) {
        auto* widget = findChild<QWidget*>(QLatin1String(row.name));
        Q_ASSERT(widget);
        if (row.hint && row.hintShown) {
            widget->setToolTip(tr(row.hint));
        } else if (row.hint) {
            widget->setProperty("hint", tr(row.hint));
        }
        if (row.helpContext != 0) {
            widget->setProperty("helpContext", row.helpContext);
        }
    }
    // Help on a control: What's This (Shift+F1), then a click on the control.
    for (QWidget* widget : centralWidget()->findChildren<QWidget*>()) {
        widget->installEventFilter(this);
    }
    auto* whatsThis = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(whatsThis, &QShortcut::activated, this, [] { QWhatsThis::enterWhatsThisMode(); });
}

void TForm1::createMenu()
{
    const auto item = [](QMenu* menu, const char* name, const QString& caption, int help) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (help != 0) {
            action->setProperty("helpContext", help);
        }
        return action;
    };
    const auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->installEventFilter(this); // F1 on a highlighted item
        return m;
    };

    File1 = menu("File1", tr("ﾌｧｲﾙ(&F)"));
    New1 = item(File1, "New1", tr("新規作成(&N)"), 19);
    Open1 = item(File1, "Open1", tr("開く(&O)"), 20);
    Import1 = item(File1, "Import1", tr("取り込み(&I)..."), 50);
    K1 = item(File1, "K1", tr("上書き保存(&S)"), 21);
    SaveAs1 = item(File1, "SaveAs1", tr("名前を付けて保存(&A)"), 22);
    Export1 = item(File1, "Export1", tr("書き出し(&E)..."), 51);
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Exit1 = item(File1, "Exit1", tr("終了(&X)"), 24);
    // The keys users expect of these items.
    New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    K1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    Edit1 = menu("Edit1", tr("編集(&E)"));
    Undo1 = item(Edit1, "Undo1", tr("元に戻す(&U)"), 40);
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = item(Edit1, "Redo1", tr("やり直し(&R)"), 41);
    Redo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));

    // Help context 60 is the curve menu's page, 61 the period entry's.
    Curve1 = menu("Curve1", tr("カーブ(&C)"));
    m_curveItems.SaveCurve1 = item(Curve1, "SaveCurve1", tr("カーブを保存(&S)..."), 60);
    m_curveItems.OpenCurve1 = item(Curve1, "OpenCurve1", tr("カーブを開く(&O)..."), 60);
    Curve1->addSeparator()->setObjectName(QStringLiteral("CurveN1"));
    m_curveItems.ShapeTriangle1 = item(Curve1, "ShapeTriangle1", tr("三角"), 60);
    m_curveItems.ShapeSawUp1 = item(Curve1, "ShapeSawUp1", tr("のこぎり"), 60);
    m_curveItems.ShapeSawDown1 = item(Curve1, "ShapeSawDown1", tr("逆のこぎり"), 60);
    m_curveItems.ShapeSquare1 = item(Curve1, "ShapeSquare1", tr("矩形"), 60);
    m_curveItems.ShapeDecay1 = item(Curve1, "ShapeDecay1", tr("減衰"), 60);
    m_curveItems.ShapeRandomSteps1 = item(Curve1, "ShapeRandomSteps1", tr("ランダム階段"), 60);
    Curve1->addSeparator()->setObjectName(QStringLiteral("CurveN2"));
    m_curveItems.CopyCurve1 = item(Curve1, "CopyCurve1", tr("コピー(&C)"), 60);
    m_curveItems.PasteCurve1 = item(Curve1, "PasteCurve1", tr("貼り付け(&P)"), 60);
    Curve1->addSeparator()->setObjectName(QStringLiteral("CurveN3"));
    m_curveItems.EnterPeriod1 = item(Curve1, "EnterPeriod1", tr("周期を入力(&R)..."), 61);

    Show1 = menu("Show1", tr("表示(&V)"));
    N3 = item(Show1, "N3", tr("重ね表示(&W)"), 0);
    N3->setCheckable(true);
    N3->setChecked(true);
    // Help context 64: the language's page. The item and its choices read the same in both
    // languages.
    Language1 = Show1->addMenu(u8(texts::kLanguageMenu));
    Language1->setObjectName(QStringLiteral("Language1"));
    Language1->menuAction()->setProperty("helpContext", 64);
    Language1->installEventFilter(this);
    LanguageJa1 = item(Language1, "LanguageJa1", u8(texts::kLanguageJapanese), 64);
    LanguageEn1 = item(Language1, "LanguageEn1", u8(texts::kLanguageEnglish), 64);
    // Help context 65: the size's page.
    Scale1 = Show1->addMenu(tr("大きさ(&Z)"));
    Scale1->setObjectName(QStringLiteral("Scale1"));
    Scale1->menuAction()->setProperty("helpContext", 65);
    Scale1->installEventFilter(this);
    Scale100 = item(Scale1, "Scale100", QStringLiteral("100 %"), 65);
    Scale150 = item(Scale1, "Scale150", QStringLiteral("150 %"), 65);
    Scale200 = item(Scale1, "Scale200", QStringLiteral("200 %"), 65);
    StatusBar1 = item(Show1, "StatusBar1", tr("ステータスバー(&S)"), 66);
    StatusBar1->setCheckable(true);

    Play1 = menu("Play1", tr("再生(&P)"));
    // Help context 62: the play menu's page, with its keys.
    Stop1 = item(Play1, "Stop1", tr("停止(&S)"), 62);
    Stop1->setShortcut(QKeySequence(Qt::Key_Escape));
    Loop1 = item(Play1, "Loop1", tr("ループ再生(&L)"), 62);
    Loop1->setCheckable(true);
    AutoTest1 = item(Play1, "AutoTest1", tr("自動テスト(&A)"), 62);
    AutoTest1->setCheckable(true);

    Help1 = menu("Help1", tr("ﾍﾙﾌﾟ(&H)"));
    Contents1 = item(Help1, "Contents1", tr("目次"), 0);
    Contents1->setShortcut(QKeySequence(Qt::Key_F1));
    Help1->addSeparator()->setObjectName(QStringLiteral("N2"));
    About1 = item(Help1, "About1", tr("ﾊﾞｰｼﾞｮﾝ情報(&A)"), 0);
}

void TForm1::connectHandlers()
{
    // Members connected directly take no arguments or exactly the signal's.
    connect(New1, &QAction::triggered, this, &TForm1::New1Click);
    connect(Open1, &QAction::triggered, this, &TForm1::Open1Click);
    connect(K1, &QAction::triggered, this, &TForm1::K1Click);
    connect(SaveAs1, &QAction::triggered, this, &TForm1::SaveAs1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(Undo1, &QAction::triggered, this, &TForm1::Undo1Click);
    connect(Redo1, &QAction::triggered, this, &TForm1::Redo1Click);
    // Qt has already toggled the check mark when triggered comes: take it as it is.
    connect(N3, &QAction::triggered, this, &TForm1::SpeedButton1Click);
    connect(Contents1, &QAction::triggered, this, &TForm1::Contents1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);

    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Panel3, &ClickPanel::clicked, this, &TForm1::Panel3Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);

    // Radio buttons act when they become selected, by the user or the program; a re-click of the
    // selected one is no change. The check box acts on every change.
    connect(s1, &QRadioButton::toggled, this, [this](bool on) { on ? s1Click() : void(); });
    connect(s2, &QRadioButton::toggled, this, [this](bool on) { on ? s2Click() : void(); });
    connect(s4, &QRadioButton::toggled, this, [this](bool on) { on ? s4Click() : void(); });
    connect(bit, &QCheckBox::toggled, this, [this](bool) { bitClick(); });
    connect(H1, &QRadioButton::toggled, this, [this](bool on) { on ? H1Click() : void(); });
    connect(H2, &QRadioButton::toggled, this, [this](bool on) { on ? H2Click() : void(); });
    connect(H3, &QRadioButton::toggled, this, [this](bool on) { on ? H3Click() : void(); });
    connect(H4, &QRadioButton::toggled, this, [this](bool on) { on ? H4Click() : void(); });
    connect(H5, &QRadioButton::toggled, this, [this](bool on) { on ? H5Click() : void(); });
    connect(H6, &QRadioButton::toggled, this, [this](bool on) { on ? H6Click() : void(); });
    // After the bars' set-up, so that setting their start values reports nothing.
    connect(SB1, &QScrollBar::valueChanged, this, &TForm1::SB1Change);
    connect(SBlong, &QScrollBar::valueChanged, this, &TForm1::SBlongChange);
    connectPanelHandlers();
    connectCurveHandlers();
}

void TForm1::connectFeatures()
{
    m_transport =
        new Transport(m_doc, m_messages, this, Image1, Image2, [this] { Button4Click(); });
    connect(Stop1, &QAction::triggered, m_transport, &Transport::stop);
    connect(Loop1, &QAction::triggered, m_transport, &Transport::setLooping);
    connect(AutoTest1, &QAction::triggered, m_transport, &Transport::setAutomaticTest);
    // A sound started by a test button or "PLAY": followed after the button's own handler.
    for (QPushButton* start : {Button9, Button4, Button1, Button3}) {
        connect(start, &QPushButton::clicked, m_transport, &Transport::followPlayback);
    }

    m_curveMenu = new CurveMenu(m_doc, m_messages, m_files, this, m_curveItems);
    connect(m_curveMenu, &CurveMenu::shapeStarting, this, &TForm1::applyPendingPointCount);
    connect(m_curveMenu, &CurveMenu::curveShaped, this, &TForm1::HensyuuHyouji);
    connect(m_curveMenu, &CurveMenu::curveReplaced, this, &TForm1::showReplacedCurve);
    connect(m_curveMenu, &CurveMenu::periodEntered, this, &TForm1::showEnteredPeriod);

    m_exchange =
        new SoundExchange(m_doc, m_messages, m_files, this, [this] { return HozonKakunin(); });
    connect(Import1, &QAction::triggered, m_exchange, &SoundExchange::importFile);
    connect(Export1, &QAction::triggered, m_exchange, &SoundExchange::exportFile);
    connect(m_exchange, &SoundExchange::soundImported, this, &TForm1::showOpened);

    // After 書き出し, before the separator above 終了.
    QAction* exitSeparator = File1->findChild<QAction*>(QStringLiteral("N1"));
    m_recipes = new RecipeFiles(m_doc, m_messages, m_files, this, File1, exitSeparator,
                                [this] { return HozonKakunin(); });
    connect(m_recipes, &RecipeFiles::recipeOpened, this, &TForm1::showOpened);

    m_languageMenu =
        new LanguageMenu(m_messages.language(), m_messages, LanguageJa1, LanguageEn1, this);

    m_statusBar = new StatusBar(m_doc, m_messages, this, Image1, {Bevel1, Bevel2}, Image2);
    StatusBar1->setChecked(!m_statusBar->isHidden());
    connect(StatusBar1, &QAction::triggered, m_statusBar, &StatusBar::setShown);
    m_windowScale = new WindowScaleMenu(m_messages, {Scale100, Scale150, Scale200}, this);
    m_recentFiles = new RecentFiles(m_messages, File1, Exit1);
    connect(m_recentFiles, &RecentFiles::openRequested, this, &TForm1::openRecentFile);
}

void TForm1::FormCreate(const QString& commandLineFile)
{
    std::optional<IoError> unwritten;
    guarded(m_messages, [&] {
        setUpOverviewSection(Section, Image1->width(), Image1->height());
        Overlay = true;
        Drawing = false;
        LineDrawing = false;
        // A scratch file that can't be written leaves the default document whole; its error is
        // shown once the window is.
        unwritten = NewFile();
        if (!commandLineFile.isEmpty() && m_doc.openFile(toPath(commandLineFile))) {
            HakeiHyouji();
            // The argument exactly as typed: a relative path stays relative.
            setWindowTitle(tx(texts::kOpenedTitlePrefix) + commandLineFile);
            m_recentFiles->remember(commandLineFile);
        }
    });
    // What start-up has to say waits until the window shows, one box after the other.
    if (unwritten || m_doc.FileNameCut()) {
        QTimer::singleShot(0, this, [this, unwritten] {
            if (unwritten) {
                m_messages.showError(unwritten->what());
            }
            guarded(m_messages, [&] { noticeCut(); });
        });
    }
    setAcceptDrops(true);
}

void TForm1::FormClose()
{
    m_doc.close();
}

std::optional<IoError> TForm1::NewFile()
{
    std::optional<IoError> unwritten = m_doc.NewFile();
    showInputs();
    setWindowTitle(toQPath(m_doc.FileName()));
    Drawing = false;
    HakeiHyouji();
    HensyuuHyouji();
    return unwritten;
}

void TForm1::showInputs()
{
    // The controls take the document's values without reporting them back as changes.
    const FormatChoice format = m_doc.formatChoice();
    const std::pair<QAbstractButton*, bool> checks[] = {
        {H1, m_doc.EditMode() == EditKind::emWaveform},
        {H2, m_doc.EditMode() == EditKind::emVolume},
        {H3, m_doc.EditMode() == EditKind::emPitch},
        {H4, m_doc.EditMode() == EditKind::emNoise},
        {H5, m_doc.EditMode() == EditKind::emDelete},
        {H6, m_doc.EditMode() == EditKind::emMixing},
        {s1, format.rate == kRate11k},
        {s2, format.rate == kRate22k},
        {s4, format.rate == kRate44k},
        {bit, format.sixteenBit},
    };
    for (const auto& [button, checked] : checks) {
        const QSignalBlocker quiet(button);
        if (checked || !button->autoExclusive()) {
            button->setChecked(checked);
        }
    }
    for (QScrollBar* bar : {static_cast<QScrollBar*>(SB1), static_cast<QScrollBar*>(SBlong)}) {
        const QSignalBlocker quiet(bar);
        bar->setValue(bar == SB1 ? m_doc.volume() : m_doc.lengthPosition());
    }
    setCaption(Label10, volumeCaption(m_doc.volume()));
    setCaption(Label9, lengthCaption(m_doc.lengthPosition(), m_messages.language()));
    showMode();
    showPeriodControl();
    placeMarkers();
    showMixFile();
}

void TForm1::HakeiHyouji()
{
    purmok::HakeiHyouji(m_doc.CurrentWave(), Section, Image1->canvas());
    Image1->canvasChanged();
    const OverviewTexts texts = overviewTexts(m_doc.CurrentWave(), m_messages.language());
    setCaption(Label5, texts.Label5);
    setCaption(Label7, texts.Label7);
    setCaption(Label12, texts.Label12);
    setCaption(Label6, texts.Label6);
    if (Overlay) {
        HensyuuHyouji();
    }
    // Every change of the current sound ends here: apply, undo, redo, new and open.
    updateEditMenu();
    m_statusBar->showSelection();
}

void TForm1::HensyuuHyouji()
{
    const OverlaySource source{Image1->canvas(), m_doc.markers(),
                               Selection{m_doc.SelStart(), m_doc.SelEnd()},
                               m_doc.CurrentWave().Format.nSamplesPerSec};
    purmok::HensyuuHyouji(Image2->canvas(), m_doc.Curve(), m_doc.Period(), Overlay, source);
    Image2->canvasChanged();
}

void TForm1::setCaption(QLabel* label, const std::string& text)
{
    label->setText(QString::fromStdString(text));
    label->resize(label->sizeHint());
}

void TForm1::Contents1Click()
{
    guarded(m_messages, [&] { m_help.showContents(); });
}

void TForm1::About1Click()
{
    guarded(m_messages, [&] {
        TForm3 about(this);
        about.exec();
    });
}

void TForm1::SpeedButton1Click(bool checked)
{
    guarded(m_messages, [&] {
        Overlay = checked;
        HensyuuHyouji();
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // F1 on a highlighted item of an open menu: help at the item's number.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->activeAction()) {
                const int context = menu->activeAction()->property("helpContext").toInt();
                menu->close();
                guarded(m_messages, [&] { m_help.showContext(context); });
                return true;
            }
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on the period label opens the period entry. Qt sends the second press
        // of a double click as this event, not as a press.
        if (watched == Label14 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_curveMenu->enterPeriod();
            return true;
        }
        break;
    case QEvent::QueryWhatsThis:
        event->accept(); // every control of the window has help, its own or its parent's
        return true;
    case QEvent::WhatsThis:
        if (watched->isWidgetType()) {
            const int context = helpContextOf(static_cast<QWidget*>(watched));
            guarded(m_messages, [&] { m_help.showContext(context); });
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace purmok
