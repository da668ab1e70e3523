// TForm1: the editor's main window, its controls, menu and handlers. The definitions are split by
// what the user works with: Unit1.cpp (creation, layout, start-up, menu, help), Unit1Files.cpp
// (file commands, their questions, drops), Unit1Groups.cpp (test, apply and "PLAY"),
// Unit1Curve.cpp (drawing the curve and its shape controls), Unit1Panel.cpp (the mode buttons,
// the bars, the period fit and the markers).
#pragma once

#include "display/DIBSection.h"
#include "document/Document.h"
#include "document/Markers.h"
#include "document/Messages.h"
#include "processing/Conversion.h"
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
class UpDown;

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
    QAction* K1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr;   ///< "編集(&E)": undo and redo of applied changes
    QAction* Undo1 = nullptr; ///< "元に戻す(&U)", Ctrl+Z
    QAction* Redo1 = nullptr; ///< "やり直し(&R)", Ctrl+Y
    QMenu* Show1 = nullptr;
    QAction* N3 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;

    // Creation (Unit1.cpp).
    void setUpWindow();
    void createControls();
    void applyHintsAndHelp();
    void createMenu();
    void connectHandlers();
    void FormCreate(const QString& commandLineFile);
    void FormClose();

    // Redraws (Unit1.cpp).
    void NewFile();       ///< the default document, with the window's steps
    void HakeiHyouji();   ///< "waveform display": repaint the overview and its four labels
    void HensyuuHyouji(); ///< "edit display": repaint the edit window
    void SESampKeisan();  ///< "start and end sample computation": the selection from the markers
    MarkerPositions markerPositions() const;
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
    bool HozonKakunin();   ///< "save confirmation": false when the user cancelled
    bool FormCloseQuery(); ///< the exit question; true when the window may close
    /// Runs the open dialog with `title` and reads the chosen file into WorkWave; the path when
    /// it was read, none when the dialog was cancelled or the reader refused the file.
    std::optional<std::string> FileOpen(const QString& title);
    void WMDropFiles(const QString& path); ///< a file dropped onto the window
    /// Saves the current sound to `path` through the scratch file. May throw IoError; then the
    /// file at `path` is as it was and Saved is unchanged.
    void saveDocument(const std::string& path);
    /// The save dialog and the save; false when the dialog was cancelled. May throw IoError.
    bool saveAs();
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
    void buildLength();
    void buildEdit();
    void buildFormat();
    FormatChoice formatChoice() const;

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
    /// A shape operation's end: the candidate is stale and the edit window shows the curve.
    void curveChanged();

    // The mode buttons, the bars, the period fit and the markers (Unit1Panel.cpp).
    void connectPanelHandlers();
    void H1Click();
    void H2Click();
    void H3Click();
    void H4Click();
    void H5Click();
    void H6Click();
    void modeClick(EditKind mode);
    void SB1Change();
    void SBHensyuChange(); ///< the period bar moved: decade steps at its ends, then the period
    void Button6Click();   ///< fits the period to the selection
    void SBlongChange();
    void Image1MouseDown(Qt::MouseButton button);
    void Image1MouseMove(int X);
    void Image1MouseUp();
    /// Sends the mouse pointer where a decade step of the period bar leaves the thumb: at
    /// `position` (10 or 90), the end given by `toLeftEnd`.
    void movePointerForDecadeStep(int position, bool toLeftEnd);
    void SpeedButton3Click(); ///< the start marker back to the sound's start
    void SpeedButton2Click(); ///< the end marker back to the sound's end
};

} // namespace purmok
