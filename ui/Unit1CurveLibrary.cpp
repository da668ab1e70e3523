// TForm1: the curve menu (curve files of the library, the built-in shapes, the curve on the
// clipboard) and the period entry.
#include "ui/Unit1.h"

#include "curve/CurveFile.h"
#include "document/PeriodText.h"
#include "storage/CurveLibrary.h"
#include "storage/Texts.h"
#include "ui/FileChooser.h"
#include "ui/Guarded.h"
#include "ui/PeriodDialog.h"
#include "ui/PointCountBox.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace purmok {

namespace {

/// The line and the reason of a refused curve text, as the message box shows them.
std::string curveRefusalText(const CurveTextError& error)
{
    // Fills all the places of a text in one call, so an item quoted from the refused text that
    // itself holds a "%1" is not filled in again.
    const auto arg = [](const char* text, const auto&... values) {
        return u8(text).arg(values...).toStdString();
    };
    const QString item = QString::fromStdString(error.item);
    std::string reason;
    // Callers come here only after ok() has failed. Most cases set just the reason, and the line
    // number is put before it at the end; None would leave the line text alone.
    switch (error.kind) {
    case CurveTextErrorKind::None:
        break;
    case CurveTextErrorKind::TooLong:
        // Returns at once, without a line number, since the limit concerns the whole text and not
        // one of its lines.
        return arg(texts::kCurveTooLong, static_cast<qulonglong>(kMaxCurveTextBytes));
    case CurveTextErrorKind::NotCurve:
        reason = texts::kCurveNotCurve;
        break;
    case CurveTextErrorKind::NewerVersion:
        reason = arg(texts::kCurveNewerVersion, item);
        break;
    case CurveTextErrorKind::MissingCount:
        reason = texts::kCurveMissingCount;
        break;
    case CurveTextErrorKind::BadCount:
        reason = arg(texts::kCurveBadCount, item);
        break;
    case CurveTextErrorKind::MissingLevels:
        reason = texts::kCurveMissingLevels;
        break;
    case CurveTextErrorKind::BadLevel:
        reason = arg(texts::kCurveBadLevel, item);
        break;
    case CurveTextErrorKind::CountMismatch:
        // Both counts go in as strings: given two numbers, QString::arg would take the second as a
        // field width and leave %2 unfilled.
        reason = arg(texts::kCurveCountMismatch, QString::number(error.found),
                     QString::number(error.expected));
        break;
    case CurveTextErrorKind::ExtraText:
        reason = arg(texts::kCurveExtraText, item);
        break;
    }
    return arg(texts::kCurveLine, error.line) + reason;
}

} // namespace

void TForm1::connectCurveLibraryHandlers()
{
    connect(SaveCurve1, &QAction::triggered, this, [this] { SaveCurve1Click(); });
    connect(OpenCurve1, &QAction::triggered, this, [this] { OpenCurve1Click(); });
    const std::pair<QAction*, ShapeKind> shapes[] = {
        {ShapeTriangle1, ShapeKind::Triangle}, {ShapeSawUp1, ShapeKind::SawUp},
        {ShapeSawDown1, ShapeKind::SawDown},   {ShapeSquare1, ShapeKind::Square},
        {ShapeDecay1, ShapeKind::Decay},
    };
    for (const auto& [action, shape] : shapes) {
        // The shape is copied into the handler, which runs long after this local table is gone.
        connect(action, &QAction::triggered, this, [this, kind = shape] { shapeClick(kind); });
    }
    connect(ShapeRandomSteps1, &QAction::triggered, this, [this] { ShapeRandomSteps1Click(); });
    connect(CopyCurve1, &QAction::triggered, this, [this] { CopyCurve1Click(); });
    connect(PasteCurve1, &QAction::triggered, this, [this] { PasteCurve1Click(); });
    connect(EnterPeriod1, &QAction::triggered, this, [this] { EnterPeriod1Click(); });
    // Gives the menu entry its seed before the first use; later changes come from
    // ShapeRandomSteps1Click.
    showRandomStepsSeed();
}

void TForm1::SaveCurve1Click()
{
    guarded(m_messages, [&] {
        // A name typed without a folder goes to the library folder, where the dialog starts.
        const std::string folder = prepareCurveLibraryDir();
        const std::optional<QString> chosen = m_files.chooseCurveSaveFile(
            this, u8(texts::kSaveCurveTitle), toQPath(folder + texts::kCurveStartName));
        if (chosen) {
            writeCurveFile(toPath(*chosen), m_doc.Curve());
        }
    });
}

// Reads and parses the whole file before touching the document, so every early return leaves the
// curve, the point count box and the picture as they were.
void TForm1::OpenCurve1Click()
{
    guarded(m_messages, [&] {
        const std::optional<QString> chosen = m_files.chooseCurveOpenFile(
            this, u8(texts::kOpenCurveTitle), toQPath(prepareCurveLibraryDir()));
        if (!chosen) {
            return;
        }
        const std::string path = toPath(*chosen);
        const CurveFileOutcome read = readCurveFile(path);
        // A file that can't be read or is no curve is reported, and nothing changes.
        if (read.readFailed) {
            m_messages.beep();
            m_messages.showMessage(path + "\r\r" + texts::kOpenFailed + " (" + read.reason + ")");
            return;
        }
        // Looked at only after readFailed: the file was read, but its text was refused, and the
        // message adds the line and the reason to the path.
        if (!read.text.ok()) {
            m_messages.beep();
            m_messages.showMessage(path + "\r\r" + texts::kCurveFileRefused + "\r" +
                                   curveRefusalText(read.text.error));
            return;
        }
        replaceCurve(read.text.curve);
    });
}

void TForm1::shapeClick(ShapeKind shape)
{
    guarded(m_messages, [&] {
        // Must come before the fill: a count still being typed would otherwise reach the document
        // only when the box loses the focus, and change the finished shape.
        applyPendingPointCount();
        m_doc.fillShape(shape);
        HensyuuHyouji();
    });
}

// Each use moves the seed on by one, so the next use gives another curve and the caption always
// names the seed the next use takes.
void TForm1::ShapeRandomSteps1Click()
{
    guarded(m_messages, [&] {
        applyPendingPointCount();
        m_doc.fillRandomSteps();
        // Has to follow the fill, which moves the seed: with 7 in the caption the fill takes 7,
        // and the caption then reads 8.
        showRandomStepsSeed();
        HensyuuHyouji();
    });
}

void TForm1::showRandomStepsSeed()
{
    ShapeRandomSteps1->setText(u8(texts::kRandomStepsCaption).arg(m_doc.StepSeed()));
}

void TForm1::CopyCurve1Click()
{
    guarded(m_messages, [&] {
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(formatCurveText(m_doc.Curve())));
    });
}

// Takes the same way as opening a file, without the read step: a clipboard holding no text gives
// an empty string, which goes to the parser like any other text.
void TForm1::PasteCurve1Click()
{
    guarded(m_messages, [&] {
        const std::string text = QGuiApplication::clipboard()->text().toStdString();
        const CurveTextOutcome read = parseCurveText(text);
        if (!read.ok()) {
            m_messages.beep();
            m_messages.showMessage(std::string(texts::kCurveClipboardRefused) + "\r" +
                                   curveRefusalText(read.error));
            return;
        }
        replaceCurve(read.curve);
    });
}

void TForm1::EnterPeriod1Click()
{
    guarded(m_messages, [&] {
        // The dialog is built at the first use and kept for the later ones; the current period,
        // sample rate and selection are therefore passed at each call.
        if (!m_periodDialog) {
            m_periodDialog = new PeriodDialog(this, m_messages);
        }
        // No value means nothing was entered, and the period and the picture stay as they are.
        if (const std::optional<float> period =
                m_periodDialog->ask(m_doc.Period(), m_doc.CurrentWave().Format.nSamplesPerSec,
                                    m_doc.SelStart(), m_doc.SelEnd())) {
            m_doc.enterPeriod(*period);
            // Reads the period back from the document, so it must follow enterPeriod. It moves the
            // bar with its signals blocked; otherwise SBHensyuChange would run and send the bar's
            // position to the document over the period just entered.
            showPeriodControl();
            HensyuuHyouji();
        }
    });
}

// While the box has the focus its exit handler has not run, so a typed count is not in the
// document yet. Running the handler here does not move the focus; it runs again at the real loss,
// with the count already taken.
void TForm1::applyPendingPointCount()
{
    if (focusWidget() == SpinEdit1) {
        SpinEdit1Exit();
    }
}

// The common end of opening and pasting, called only with a curve that parsed. A number typed in
// the box but not yet taken is dropped in favour of the new curve's count.
void TForm1::replaceCurve(const EditCurve& curve)
{
    m_doc.setCurve(curve);
    // The box shows the count, so that its next loss of the focus keeps the curve as it is.
    SpinEdit1->setTypedText(QString::number(curve.PointCount));
    // Comes last, once the document holds the new curve and the box agrees with it.
    HensyuuHyouji();
}

} // namespace purmok
