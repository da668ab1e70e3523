// The window's words for the refusals it shows itself.
#include "ui/RefusalTexts.h"

#include "exchange/Texts.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

namespace purmok {

namespace {

/// What a refusal's `detail` names, for NotRegularFile.
const char* whatItIs(const std::string& detail)
{
    // The detail is compared as a fixed English word, not as text for display, so these spellings
    // must match what the code that makes the refusal puts there. The text returned is still
    // untranslated; the caller passes it through tx().
    if (detail == "folder") {
        return texts::kRecipeFolder;
    }
    if (detail == "pipe") {
        return texts::kRecipePipe;
    }
    if (detail == "socket") {
        return texts::kRecipeSocket;
    }
    // Everything else ends here, an empty or unknown detail included, so a new kind of file is
    // called a device until it gets its own branch.
    return texts::kRecipeDevice;
}

/// One of the import's texts of exchange/Texts.h in the installed translator's language.
std::string exchangeText(const char* text)
{
    // The context must be the one the translator has these texts under: where Qt finds no
    // translation it returns the source text itself, so a mismatch shows up as untranslated words,
    // not as an error.
    return QCoreApplication::translate("exchange", text).toStdString();
}

} // namespace

// The switch has no default label, so a compiler that checks enum switches can point out a kind
// without words. The kind also decides which of detail, line, count, limit and seconds are read;
// the others are ignored.
std::string refusalText(const Refusal& refusal)
{
    // Each value fills the lowest place marker left, as QString::arg does one at a time.
    const auto arg = [](const char* text, const auto&... values) {
        // The fold runs from left to right, so values must be passed in the order of their marker
        // numbers: with 3 and 5, %1 becomes 3 first, then %2 becomes 5.
        QString filled = tx(text);
        ((filled = filled.arg(values)), ...);
        return filled.toStdString();
    };
    const QString item = QString::fromStdString(refusal.detail);
    const auto atLine = [&](const std::string& reason) {
        // The reason comes in already filled and is only appended, so a percent sign in quoted
        // curve text can't be taken for the line number's marker.
        return arg(texts::kCurveLine, refusal.line) + reason;
    };
    switch (refusal.kind) {
    case RefusalKind::CurveTooLong:
        // The cast settles which of QString::arg's integer overloads is called.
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
        // The count fills the first marker and the limit the second; swapping them would still
        // compile but turn the message round.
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
        // Two lookups: the noun is translated by itself, then set into the translated sentence.
        return arg(texts::kRecipeNotRegular, tx(whatItIs(refusal.detail)));
    case RefusalKind::OpenFailed:
        return arg(texts::kRecipeOpenFailed, item);
    case RefusalKind::NotWave:
        return txs(texts::kRecipeNotWave);
    case RefusalKind::UnsupportedWave:
        return txs(texts::kRecipeUnsupportedWave);
    case RefusalKind::BrokenWave:
        return txs(texts::kRecipeBrokenWave);
    case RefusalKind::Unreadable:
        return arg(texts::kRecipeUnreadable, item);
    case RefusalKind::TooLong:
        // Formatted beforehand to fix one decimal: 12.34 seconds reads 12.3.
        return arg(texts::kRecipeSourceTooLong, QString::number(refusal.seconds, 'f', 1),
                   static_cast<qlonglong>(refusal.limit));
    case RefusalKind::StreamTooLarge:
        return exchangeText(texts::kImportStreamTooLarge);
    case RefusalKind::RecipeTooLong:
        return arg(texts::kRecipeTooLong, static_cast<qlonglong>(refusal.limit));
    case RefusalKind::NotRecipe:
        return txs(texts::kRecipeNotRecipe);
    case RefusalKind::RecipeNewerVersion:
        return arg(texts::kRecipeNewerVersion, item);
    case RefusalKind::NoSource:
        return txs(texts::kRecipeNoSource);
    case RefusalKind::MisplacedStep:
        return arg(texts::kRecipeMisplacedStep, item);
    case RefusalKind::UnknownStep:
        return arg(texts::kRecipeUnknownStep, item);
    case RefusalKind::UnknownOption:
        return arg(texts::kRecipeUnknownOption, item);
    case RefusalKind::RepeatedOption:
        return arg(texts::kRecipeRepeatedOption, item);
    case RefusalKind::MissingOption:
        // A missing FILE has a sentence of its own without a marker; any other detail is named in
        // the general one.
        return refusal.detail == "FILE" ? txs(texts::kRecipeMissingFile)
                                        : arg(texts::kRecipeMissingOption, item);
    case RefusalKind::BadValue:
        return arg(texts::kRecipeBadValue, item);
    case RefusalKind::BadQuote:
        return arg(texts::kRecipeBadQuote, item);
    case RefusalKind::SelectionOutside:
        return arg(texts::kRecipeSelectionOutside, item, static_cast<qlonglong>(refusal.count));
    case RefusalKind::SoundTooLarge:
        return txs(texts::kRecipeSoundTooLarge);
    case RefusalKind::StartPastEnd:
        return exchangeText(texts::kImportStartPastEnd);
    // A cancelled operation has no words: the caller gets an empty string.
    case RefusalKind::Cancelled:
        break;
    }
    return {};
}

} // namespace purmok
