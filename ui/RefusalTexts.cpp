// The window's words for the refusals it shows itself.
#include "ui/RefusalTexts.h"

#include "ui/QtStrings.h"
#include "ui/Texts.h"

namespace purmok {

std::string refusalText(const Refusal& refusal)
{
    const auto arg = [](const char* text, const auto&... values) {
        return u8(text).arg(values...).toStdString();
    };
    const QString item = QString::fromStdString(refusal.detail);
    const auto atLine = [&](const std::string& reason) {
        return arg(texts::kCurveLine, refusal.line) + reason;
    };
    switch (refusal.kind) {
    case RefusalKind::CurveTooLong:
        return arg(texts::kCurveTooLong, static_cast<qlonglong>(refusal.limit));
    case RefusalKind::NotCurve:
        return atLine(texts::kCurveNotCurve);
    case RefusalKind::CurveNewerVersion:
        return atLine(arg(texts::kCurveNewerVersion, item));
    case RefusalKind::MissingCount:
        return atLine(texts::kCurveMissingCount);
    case RefusalKind::BadCount:
        return atLine(arg(texts::kCurveBadCount, item));
    case RefusalKind::MissingLevels:
        return atLine(texts::kCurveMissingLevels);
    case RefusalKind::BadLevel:
        return atLine(arg(texts::kCurveBadLevel, item));
    case RefusalKind::CountMismatch:
        return atLine(arg(texts::kCurveCountMismatch, QString::number(refusal.count),
                          QString::number(refusal.limit)));
    case RefusalKind::ExtraText:
        return atLine(arg(texts::kCurveExtraText, item));
    case RefusalKind::PeriodEmpty:
        return texts::kPeriodEmpty;
    case RefusalKind::PeriodMalformed:
        return texts::kPeriodMalformed;
    case RefusalKind::PeriodNotPositive:
        return texts::kPeriodNotPositive;
    case RefusalKind::PeriodOutOfRange:
        return texts::kPeriodOutOfRange;
    case RefusalKind::PeriodTooLong:
        return texts::kPeriodTooLong;
    case RefusalKind::BelowOneSample:
        return arg(texts::kPeriodBelowOneSample, static_cast<qlonglong>(refusal.limit));
    case RefusalKind::NoSelection:
        return texts::kPeriodNoSelection;
    case RefusalKind::CyclesOutOfRange:
        return texts::kPeriodCyclesOutOfRange;
    case RefusalKind::NotRegularFile:
    case RefusalKind::OpenFailed:
    case RefusalKind::NotWave:
    case RefusalKind::UnsupportedWave:
    case RefusalKind::Unreadable:
    case RefusalKind::TooLong:
    case RefusalKind::StreamTooLarge:
    case RefusalKind::StartPastEnd:
    case RefusalKind::Cancelled:
        break;
    }
    return {};
}

} // namespace purmok
