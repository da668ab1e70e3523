// The カーブ menu: curve files of the library, the built-in shapes, the curve on the clipboard and
// the period entry.
#pragma once

#include "curve/CurveShapes.h"
#include "curve/EditCurve.h"
#include "document/Document.h"
#include "document/Messages.h"

#include <QObject>

class QAction;
class QWidget;

namespace purmok {

class FileChooser;
class PeriodDialog;

/// The curve menu's items, as the window's menu made them.
struct CurveMenuItems
{
    QAction* SaveCurve1 = nullptr;        ///< "カーブを保存(&S)..."
    QAction* OpenCurve1 = nullptr;        ///< "カーブを開く(&O)..."
    QAction* ShapeTriangle1 = nullptr;    ///< "三角"
    QAction* ShapeSawUp1 = nullptr;       ///< "のこぎり"
    QAction* ShapeSawDown1 = nullptr;     ///< "逆のこぎり"
    QAction* ShapeSquare1 = nullptr;      ///< "矩形"
    QAction* ShapeDecay1 = nullptr;       ///< "減衰"
    QAction* ShapeRandomSteps1 = nullptr; ///< "ランダム階段 (シード N)"
    QAction* CopyCurve1 = nullptr;        ///< "コピー(&C)"
    QAction* PasteCurve1 = nullptr;       ///< "貼り付け(&P)"
    QAction* EnterPeriod1 = nullptr;      ///< "周期を入力(&R)..."
};

/// What the curve menu's items do. The window owns it and redraws on its signals; it changes the
/// curve and the period through the document's commands only.
class CurveMenu : public QObject
{
    Q_OBJECT
public:
    /// Wires `items`; dialogs and boxes open over `window`.
    CurveMenu(Document& doc, Messages& messages, FileChooser& files, QWidget* window,
              const CurveMenuItems& items);

    void saveCurve();
    void openCurve();
    void fillShape(ShapeKind shape);
    /// Each use moves the seed on by one, so the next use gives another curve and the caption
    /// always names the seed the next use takes.
    void fillRandomSteps();
    void copyCurve();
    void pasteCurve();
    /// "周期を入力": also a double click on the period label.
    void enterPeriod();

signals:
    /// A shape is about to fill the curve over the point count the window shows: a number typed
    /// in the point-count box and not yet taken is to be taken first, as a click on "sin" takes it.
    void shapeStarting();
    /// The curve was reshaped over its point count.
    void curveShaped();
    /// The curve was replaced, its point count included.
    void curveReplaced(int pointCount);
    /// The period was entered.
    void periodEntered();

private:
    void replaceCurve(const EditCurve& curve);
    /// Shows the random steps' next seed in the item's caption.
    void showRandomStepsSeed();

    Document& m_doc;
    Messages& m_messages;
    FileChooser& m_files;
    QWidget* m_window;
    QAction* m_randomSteps;
    PeriodDialog* m_periodDialog = nullptr; ///< made at its first use, kept with its last entry
};

} // namespace purmok
