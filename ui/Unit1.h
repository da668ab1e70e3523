// TForm1: the editor's main window, its controls, menu and the design's handlers. The definitions
// are split by what the user works with: Unit1.cpp (creation, layout, start-up, menu, help),
// Unit1Files.cpp (file commands, their questions, drops), Unit1Groups.cpp (test, apply and
// "PLAY"), Unit1Curve.cpp (drawing the curve and its shape controls), Unit1Panel.cpp (the mode
// buttons, the bars, the period fit and the markers). The features beyond the design are classes
// of their own that the window owns and wires: Transport (stop, loop, the automatic test, the
// playhead and the phase cursor), CurveMenu (the カーブ menu), SoundExchange (import and
// export), RecipeFiles (the recipe items), LanguageMenu (表示 → Language / 言語), StatusBar (the
// selection's numbers and the pointer's), RecentFiles (the ファイル menu's list) and
// WindowScaleMenu (表示 → 大きさ).
#pragma once

#include "base/Errors.h"
#include "curve/CurveShapes.h"
#include "display/DIBSection.h"
#include "document/Document.h"
#include "document/Messages.h"
#include "ui/CurveMenu.h"
#include "ui/HelpViewer.h"

#include <QMainWindow>
#include <QString>

#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace purmok {

class Bevel;
class ClickPanel;
class EditGroupBox;
class FileChooser;
class GripScrollBar;
class ImageView;
class PointCountBox;
class RecentFiles;
class RecipeFiles;
class SoundExchange;
class StatusBar;
class Transport;
class LanguageMenu;
class UpDown;
class WindowScaleMenu;

/// The main window. It keeps only what painting and the mouse use; the document it is lent owns
/// the sound state. Every control carries its given name as objectName, its help context as the
/// property "helpContext" and, where its hint is not shown, the hint as the property "hint".
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    /// Creates the window and runs FormCreate: the default document, then `commandLineFile` when
    /// it is not empty (a path as typed). Messages and file dialogs go through `messages` and
    /// `files`, so tests answer them.
    TForm1(Document& doc, Messages& messages, FileChooser& files,
           const QString& commandLineFile = {});
    ~TForm1() override;

    /// Moves the window to its place, (271, 108), or as near it as keeps its frame inside the
    /// screen's available area. Run again once the window manager has framed the window.
    void placeOnScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Document& m_doc;
    Messages& m_messages;
    FileChooser& m_files;
    HelpViewer m_help;
    // The features beyond the design's window; children of the window.
    Transport* m_transport = nullptr;
    CurveMenu* m_curveMenu = nullptr;
    SoundExchange* m_exchange = nullptr;
    RecipeFiles* m_recipes = nullptr;
    LanguageMenu* m_languageMenu = nullptr;
    StatusBar* m_statusBar = nullptr;
    RecentFiles* m_recentFiles = nullptr;
    WindowScaleMenu* m_windowScale = nullptr;

    TBitmapSection Section;   ///< the overview's indexed bitmap, Image1's size
    bool Overlay = true;      ///< the edit window shows the selected stretch ("重ね表示(&W)")
    bool Drawing = false;     ///< a drag on the overview or a freehand line is in progress
    bool LineDrawing = false; ///< a straight line of the edit window is in progress
    std::int32_t LineStartIndex = 0; ///< the point index of the line's first end
    std::int32_t LineStartY = 0;     ///< the pointer row (0..99) of the line's first end

    // Controls, by their given names; owned by their Qt parents.
    QToolButton* SpeedButton3 = nullptr;
    QFrame* Panel2 = nullptr;
    ImageView* Image1 = nullptr;
    Bevel* Bevel1 = nullptr;
    Bevel* Bevel2 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    EditGroupBox* GroupBox1 = nullptr;
    QRadioButton* H1 = nullptr;
    QRadioButton* H2 = nullptr;
    QRadioButton* H3 = nullptr;
    QRadioButton* H4 = nullptr;
    QRadioButton* H5 = nullptr;
    QRadioButton* H6 = nullptr;
    QLabel* Label1 = nullptr;
    QScrollBar* SB1 = nullptr;
    ImageView* Image2 = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label3 = nullptr;
    ClickPanel* Panel3 = nullptr;
    UpDown* UpDown2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button8 = nullptr;
    UpDown* UpDown3 = nullptr;
    PointCountBox* SpinEdit1 = nullptr;
    QLabel* Label10 = nullptr;
    GripScrollBar* SBHensyu = nullptr;
    QPushButton* Button6 = nullptr;
    QLabel* Label14 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Button3 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QScrollBar* SBlong = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button7 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* s1 = nullptr;
    QRadioButton* s2 = nullptr;
    QRadioButton* s4 = nullptr;
    QCheckBox* bit = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // The menu.
    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Import1 = nullptr; ///< "取り込み(&I)...": a sound file of any common format
    QAction* K1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Export1 = nullptr; ///< "書き出し(&E)...": WAV, FLAC, Ogg Vorbis, Opus or MP3
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr;      ///< "編集(&E)": undo and redo of applied changes
    QAction* Undo1 = nullptr;    ///< "元に戻す(&U)", Ctrl+Z
    QAction* Redo1 = nullptr;    ///< "やり直し(&R)", Ctrl+Y
    QMenu* Curve1 = nullptr;     ///< "カーブ(&C)": curve files, shapes, the clipboard
    CurveMenuItems m_curveItems; ///< the カーブ menu's items, which CurveMenu handles
    QMenu* Show1 = nullptr;
    QAction* N3 = nullptr;
    QMenu* Language1 = nullptr;     ///< "Language / 言語", the same in both languages
    QAction* LanguageJa1 = nullptr; ///< "日本語"
    QAction* LanguageEn1 = nullptr; ///< "English"
    QMenu* Scale1 = nullptr;        ///< "大きさ(&Z)": the window's size at the next start
    QAction* Scale100 = nullptr;    ///< "100 %"
    QAction* Scale150 = nullptr;    ///< "150 %"
    QAction* Scale200 = nullptr;    ///< "200 %"
    QAction* StatusBar1 = nullptr;  ///< "ステータスバー(&S)", a check item, saved

    QMenu* Play1 = nullptr;       ///< "再生(&P)"
    QAction* Stop1 = nullptr;     ///< "停止(&S)", Esc
    QAction* Loop1 = nullptr;     ///< "ループ再生(&L)", a check item, off at start
    QAction* AutoTest1 = nullptr; ///< "自動テスト(&A)", a check item, off at start
    QMenu* Help1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;

    // Creation (Unit1.cpp).
    void setUpWindow();
    void createControls();
    void applyHintsAndHelp();
    void createMenu();
    void connectHandlers();
    /// The transport, the curve menu, import and export and the recipe items, made and wired.
    void connectFeatures();
    void FormCreate(const QString& commandLineFile);
    void FormClose();

    // Redraws (Unit1.cpp).
    /// The default document, with the window's steps; the scratch file's failure, when it could
    /// not be written (the document is whole all the same).
    [[nodiscard]] std::optional<IoError> NewFile();
    void HakeiHyouji();   ///< "waveform display": repaint the overview and its four labels
    void HensyuuHyouji(); ///< "edit display": repaint the edit window
    /// Sets every input control and its label from the document, reporting no change.
    void showInputs();
    /// Sets a label's text and sizes the label to it, keeping its left edge.
    static void setCaption(QLabel* label, const std::string& text);

    // Menu and help (Unit1.cpp).
    void Contents1Click();
    void About1Click();
    void SpeedButton1Click(bool checked); ///< "重ね表示(&W)": the overlay on or off

    // File commands (Unit1Files.cpp).
    void New1Click();
    void Open1Click();
    void K1Click();
    void SaveAs1Click();
    void Exit1Click();
    void Panel3Click();
    /// A file of the recent-files list chosen: the save question, then the file opened as 開く
    /// opens it. A file that no longer exists leaves the list.
    void openRecentFile(const QString& path);
    /// Opens `path` as the document and shows it; false when the reader refused it (and said so).
    bool openDocument(const QString& path);
    bool HozonKakunin();   ///< "save confirmation": false when the user cancelled
    bool FormCloseQuery(); ///< the exit question; true when the window may close
    /// Runs the open dialog with `title`; the chosen path, none when the dialog was cancelled.
    std::optional<std::string> chooseOpenFile(const QString& title);
    void WMDropFiles(const QString& path); ///< a file dropped onto the window
    /// The save dialog and the save; false when the dialog was cancelled. May throw IoError.
    bool saveAs();
    /// Panel3 shows the mixing file's name, and its whole path in the tool tip.
    void showMixFile();
    /// After a sound became the document by opening, a drop or an import: the overview, the
    /// title with `name`, and the cut notice.
    void showOpened(const QString& name);
    /// After an open: says, in the plain message box, that the reader cut the file (its length
    /// and the part kept), when it did.
    void noticeCut();

    // Test, apply and "PLAY" (Unit1Groups.cpp).
    void Button9Click(); ///< length "テスト"
    void Button7Click(); ///< length "適用"
    void Button4Click(); ///< edit "テスト"
    void Button5Click(); ///< edit "適用"
    void Button1Click(); ///< format "テスト"
    void Button2Click(); ///< format "適用"
    void Button3Click(); ///< "PLAY"
    void Undo1Click();   ///< takes back the last applied change
    void Redo1Click();   ///< applies again what undo took back
    /// Greys out undo and redo when the document has nothing to take back or to apply again.
    void updateEditMenu();
    void s1Click();
    void s2Click();
    void s4Click();
    void bitClick();
    /// The format choice of s1, s2, s4 and bit goes to the document.
    void formatChoiceClick();

    // Drawing the curve and its shape controls (Unit1Curve.cpp).
    void connectCurveHandlers();
    void Image2MouseDown(Qt::MouseButton button, int X, int Y);
    void Image2MouseMove(int X, int Y);
    void Image2MouseUp(int X, int Y);
    void GroupBox1MouseDown();
    void GroupBox1MouseUp();
    void SpinEdit1Exit(); ///< the point count box lost the focus: resample to its number
    void UpDown1Changing();
    void UpDown1Click(); ///< vertical shift, by the position's side of 50
    void UpDown2Changing();
    void UpDown2Click();                 ///< horizontal shift, by the position's side of 50
    void SpeedButton5Click();            ///< left-right flip (BitBtn1)
    void SpeedButton4Click();            ///< upside-down flip (BitBtn2)
    void Button8Click();                 ///< "sin"
    void UpDown3Changing(int direction); ///< a step of the sine amplitude, with its fill

    // The mode buttons, the bars, the period fit and the markers (Unit1Panel.cpp).
    void connectPanelHandlers();
    void H1Click();
    void H2Click();
    void H3Click();
    void H4Click();
    void H5Click();
    void H6Click();
    void modeClick(EditKind mode);
    /// The mode's controls and the edit window's three captions.
    void showMode();
    void SB1Change();
    void SBHensyuChange(); ///< the period bar moved: decade steps at its ends, then the period
    void Button6Click();   ///< fits the period to the selection
    /// The period bar and Label14 show the document's period control.
    void showPeriodControl();
    void SBlongChange();
    void Image1MouseDown(Qt::MouseButton button);
    void Image1MouseMove(int X);
    void Image1MouseUp();
    /// Sends the mouse pointer where a decade step of the period bar leaves the thumb, near
    /// `end` of the bar.
    void movePointerForDecadeStep(BarEndKind end);
    /// The marker widgets stand where the document's markers are.
    void placeMarkers();
    void SpeedButton3Click(); ///< the start marker back to the sound's start
    void SpeedButton2Click(); ///< the end marker back to the sound's end

    /// A pending number in the point-count box takes effect first, as a click on the sin button
    /// makes it, so that a shape fills the count the box shows.
    void applyPendingPointCount();
    /// The curve was replaced: the point-count box shows its count, so that its next loss of the
    /// focus keeps the curve as it is, and the edit window shows it.
    void showReplacedCurve(int pointCount);
    /// The period was entered: the bar, its label and the edit window show it.
    void showEnteredPeriod();
};

} // namespace purmok
