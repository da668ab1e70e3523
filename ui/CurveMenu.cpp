// The カーブ menu: curve files of the library, the built-in shapes, the curve on the clipboard and
// the period entry.
#include "ui/CurveMenu.h"

#include "base/MessageText.h"
#include "curve/CurveFile.h"
#include "document/PeriodText.h"
#include "storage/CurveLibrary.h"
#include "storage/Texts.h"
#include "storage/WavFile.h"
#include "ui/FileChooser.h"
#include "ui/Guarded.h"
#include "ui/PeriodDialog.h"
#include "ui/QtStrings.h"
#include "ui/RefusalTexts.h"
#include "ui/Texts.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace purmok {

// The menu is a child of `window`, which deletes it. `items` is read here and not kept, but its
// actions, the document, the messages and the file chooser are used for as long as the menu lives.
// ShapeRandomSteps1 must not be null, since its caption is written before the constructor returns.
CurveMenu::CurveMenu(Document& doc, Messages& messages, FileChooser& files, QWidget* window,
                     const CurveMenuItems& items)
    : QObject(window), m_doc(doc), m_messages(messages), m_files(files), m_window(window),
      m_randomSteps(items.ShapeRandomSteps1)
{
    connect(items.SaveCurve1, &QAction::triggered, this, &CurveMenu::saveCurve);
    connect(items.OpenCurve1, &QAction::triggered, this, &CurveMenu::openCurve);
    const std::pair<QAction*, ShapeKind> shapes[] = {
        {items.ShapeTriangle1, ShapeKind::Triangle}, {items.ShapeSawUp1, ShapeKind::SawUp},
        {items.ShapeSawDown1, ShapeKind::SawDown},   {items.ShapeSquare1, ShapeKind::Square},
        {items.ShapeDecay1, ShapeKind::Decay},
    };
    for (const auto& [action, shape] : shapes) {
        // The kind is copied into the slot: the table is local and gone by the time an item is
        // triggered.
        connect(action, &QAction::triggered, this, [this, kind = shape] { fillShape(kind); });
    }
    connect(items.ShapeRandomSteps1, &QAction::triggered, this, &CurveMenu::fillRandomSteps);
    connect(items.CopyCurve1, &QAction::triggered, this, &CurveMenu::copyCurve);
    connect(items.PasteCurve1, &QAction::triggered, this, &CurveMenu::pasteCurve);
    connect(items.EnterPeriod1, &QAction::triggered, this, &CurveMenu::enterPeriod);
    // Names the first seed before any use, as later captions are written after a fill.
    showRandomStepsSeed();
}

void CurveMenu::saveCurve()
{
    guarded(m_messages, [&] {
        // A name typed without a folder goes to the library folder, where the dialog starts.
        const std::string folder = prepareCurveLibraryDir();
        // The folder and the start name are joined as they stand; no separator is added here.
        const std::optional<QString> chosen = m_files.chooseCurveSaveFile(
            m_window, tx(texts::kSaveCurveTitle), toQPath(folder + texts::kCurveStartName));
        if (chosen) {
            writeCurveFile(toPath(*chosen), m_doc.Curve());
        }
    });
}

void CurveMenu::openCurve()
{
    guarded(m_messages, [&] {
        const std::optional<QString> chosen = m_files.chooseCurveOpenFile(
            m_window, tx(texts::kOpenCurveTitle), toQPath(prepareCurveLibraryDir()));
        if (!chosen) {
            return;
        }
        const std::string path = toPath(*chosen);
        const CurveTextOutcome read = readCurveFile(path);
        // A file that can't be read or is no curve is reported, and nothing changes.
        if (read.refusal && read.refusal->kind == RefusalKind::OpenFailed) {
            m_messages.showMessage(refusalMessage(*read.refusal, path, m_messages.language()));
            return;
        }
        // The file was opened but its content refused, so the reason goes on a line of its own
        // below a general one, under the file's name. Returning before replaceCurve() is what
        // keeps the present curve.
        if (read.refusal) {
            m_messages.showMessage(aboutFile(
                path, onLines(txs(texts::kCurveFileRefused), refusalText(*read.refusal))));
            return;
        }
        replaceCurve(read.curve);
    });
}

// shapeStarting() must reach its slot before the document fills, because the slot may still change
// the point count. That takes a direct connection; a queued one would run after the fill, which
// would then use the old count.
void CurveMenu::fillShape(ShapeKind shape)
{
    guarded(m_messages, [&] {
        emit shapeStarting();
        m_doc.fillShape(shape);
        emit curveShaped();
    });
}

void CurveMenu::fillRandomSteps()
{
    guarded(m_messages, [&] {
        emit shapeStarting();
        m_doc.fillRandomSteps();
        // The fill has moved the seed on, so the caption is read again: after a use of seed 7 it
        // names 8. It comes before curveShaped(), whose listeners then find the caption up to
        // date.
        showRandomStepsSeed();
        emit curveShaped();
    });
}

void CurveMenu::showRandomStepsSeed()
{
    m_randomSteps->setText(tx(texts::kRandomStepsCaption).arg(m_doc.StepSeed()));
}

void CurveMenu::copyCurve()
{
    guarded(m_messages, [&] {
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(formatCurveText(m_doc.Curve())));
    });
}

void CurveMenu::pasteCurve()
{
    guarded(m_messages, [&] {
        // A clipboard without text gives an empty string, which goes to the parser like any other
        // text.
        const std::string text = QGuiApplication::clipboard()->text().toStdString();
        const CurveTextOutcome read = parseCurveText(text);
        if (read.refusal) {
            m_messages.showMessage(
                onLines(txs(texts::kCurveClipboardRefused), refusalText(*read.refusal)));
            return;
        }
        replaceCurve(read.curve);
    });
}

void CurveMenu::enterPeriod()
{
    guarded(m_messages, [&] {
        // Made over the window, which deletes it, so the pointer holds between uses.
        if (!m_periodDialog) {
            m_periodDialog = new PeriodDialog(m_window, m_messages);
        }
        // Without an answer the period stays and periodEntered() is not sent.
        if (const std::optional<float> period =
                m_periodDialog->ask(m_doc.Period(), m_doc.CurrentWave().Format.nSamplesPerSec,
                                    m_doc.SelStart(), m_doc.SelEnd())) {
            m_doc.enterPeriod(*period);
            emit periodEntered();
        }
    });
}

// The common end of openCurve() and pasteCurve(), reached once the text was accepted. The count
// sent is read back from the document, so listeners get what it holds after the change.
void CurveMenu::replaceCurve(const EditCurve& curve)
{
    m_doc.setCurve(curve);
    emit curveReplaced(m_doc.Curve().PointCount);
}

} // namespace purmok
