// The window's words for the refusals it shows itself.
#include "ui/RefusalTexts.h"

#include "ui/QtStrings.h"
#include "ui/Texts.h"

namespace purmok {

std::string refusalText(const Refusal& refusal)
{
    const auto arg = [](const char* text, const auto&... values) {
        return tx(text).arg(values...).toStdString();
    };
    const QString item = QString::fromStdString(refusal.detail);
    const auto atLine = [&](const std::string& reason) {
        return arg(texts::kCurveLine, refusal.line) + reason;
    };
    switch (refusal.kind) {
    case RefusalKind::CurveTooLong:
        return arg(texts::kCurveTooLong, static_cast<qlonglong>(refusal.limit));
    case RefusalKind::NotCurve:
        return atLine(txs(texts::kCurveNotCurve));
    case RefusalKind::CurveNewerVersion:
        return atLine(arg(texts::kCurveNewerVersion, item));
    case RefusalKind::MissingCount:
        return atLine(txs(texts::kCurveMissingCount));
    case RefusalKind::BadCount:
        return atLine(arg(texts::kCurveBadCount, item));
    case RefusalKind::MissingLevels:
        return atLine(txs(texts::kCurveMissingLevels));
    case RefusalKind::BadLevel:
        return atLine(arg(texts::kCurveBadLevel, item));
    case RefusalKind::CountMismatch:
        return atLine(arg(texts::kCurveCountMismatch, QString::number(refusal.count),
                          QString::number(refusal.limit)));
    case RefusalKind::ExtraText:
        return atLine(arg(texts::kCurveExtraText, item));
    case RefusalKind::PeriodEmpty:
        return txs(texts::kPeriodEmpty);
    case RefusalKind::PeriodMalformed:
        return txs(texts::kPeriodMalformed);
    case RefusalKind::PeriodNotPositive:
        return txs(texts::kPeriodNotPositive);
    case RefusalKind::PeriodOutOfRange:
        return txs(texts::kPeriodOutOfRange);
    case RefusalKind::PeriodTooLong:
        return txs(texts::kPeriodTooLong);
    case RefusalKind::BelowOneSample:
        return arg(texts::kPeriodBelowOneSample, static_cast<qlonglong>(refusal.limit));
    case RefusalKind::NoSelection:
        return txs(texts::kPeriodNoSelection);
    case RefusalKind::CyclesOutOfRange:
        return txs(texts::kPeriodCyclesOutOfRange);
    case RefusalKind::NotRegularFile:
    case RefusalKind::OpenFailed:
    case RefusalKind::NotWave:
    case RefusalKind::UnsupportedWave:
    case RefusalKind::Unreadable:
    case RefusalKind::TooLong:
    case RefusalKind::StreamTooLarge:
        break;
    }
    return {};
}

} // namespace purmok
