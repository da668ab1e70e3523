// The refusals of a recipe in the command line's words.
#include "cli/RecipeMessages.h"

#include "document/Recipe.h"

#include <cstdio>

namespace purmok::cli {

namespace {

/// What an option's value must be, in words.
std::string valueForm(const std::string& option)
{
    // Each `form` completes the sentence "OPTION must be FORM, not 'VALUE'" that reasonOf() builds
    // for BadValue, so it is a bare phrase with no capital and no full stop.
    struct Form
    {
        const char* option;
        const char* form;
    };
    // The wording repeats the accepted ranges by hand and checks nothing itself; a range that
    // changes where values are parsed must be changed here too, or the message misleads.
    static constexpr Form kForms[] = {
        {"--tenths", "a whole number from 1 to 100"},
        {"--rate", "11025, 22050 or 44100 (for export a whole number from 8000 to 192000)"},
        {"--bits", "8 or 16"},
        {"--mode", "waveform, volume, pitch, noise, delete or mixing"},
        {"--points", "2 to 255 levels of 0..99 separated by commas"},
        {"--select", "START:END, two whole numbers"},
        {"--amplitude", "a whole number from 0 to 100"},
        {"--seed", "a whole number from 0 to 4294967295"},
        {"--format", "wav16, wav24, flac or ogg"},
        {"--mix", "a file"},
    };
    // The comparison is of whole strings, so an option is found only when it comes with its two
    // dashes, as the table spells it.
    for (const Form& f : kForms) {
        if (option == f.option) {
            return f.form;
        }
    }
    // An option without a row still gives a readable sentence: "--x must be another value, not
    // '5'".
    return "another value";
}

/// What a needed option or word is written as, in the step's usage.
std::string neededForm(const std::string& what)
{
    // FILE is a bare word of a step, not an option, so it is described instead of shown as usage.
    if (what == "FILE") {
        return "the file it starts from";
    }
    // Pairs of the option and its usage. An option belongs here when its placeholder says more
    // than the general VALUE below, as "--bits 8|16" does.
    static constexpr const char* kUsage[][2] = {
        {"--tenths", "--tenths N"},
        {"--mode", "--mode MODE"},
        {"--points", "--points L0,L1,..."},
        {"--period", "--period PERIOD"},
        {"--rate", "--rate R"},
        {"--bits", "--bits 8|16"},
        {"--format", "--format F"},
    };
    for (const auto& u : kUsage) {
        if (what == u[0]) {
            return u[1];
        }
    }
    // With no row of its own, an option is shown with a general placeholder: "--select" becomes
    // "--select VALUE".
    return what + " VALUE";
}

// Up to nine significant digits without trailing zeros, so 0.25 gives "0.25" and 600.0 gives
// "600"; a very small or very large number comes out with an exponent.
std::string secondsText(double seconds)
{
    // The longest result, with sign, point, nine digits and a three-digit exponent, takes 16
    // characters, so 32 leave room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", seconds);
    return text;
}

// The part of the message after the recipe, line and file. The kind decides which other fields of
// the refusal are read and in what unit: `limit` is seconds for TooLong, bytes for RecipeTooLong
// and hertz for BelowOneSample. Code that makes a refusal must fill the fields its case uses here.
std::string reasonOf(const Refusal& r)
{
    // The quoted detail is for words taken from the recipe; cases whose detail is a phrase or an
    // option name use `r.detail` bare.
    const std::string item = "'" + r.detail + "'";
    switch (r.kind) {
    case RefusalKind::NotRegularFile:
        return "a " + r.detail + ", not a file";
    case RefusalKind::OpenFailed:
        return "can't be read (" + r.detail + ")";
    case RefusalKind::NotWave:
        return "not a WAV file";
    case RefusalKind::UnsupportedWave:
        return "a WAV file the editor can't hold: not mono PCM";
    case RefusalKind::BrokenWave:
        return "a damaged WAV file: it ends early or claims more than it holds";
    case RefusalKind::Unreadable:
        return "can't be imported (" + r.detail + ")";
    case RefusalKind::TooLong:
        return "holds " + secondsText(r.seconds) + " s of sound, more than the " +
               std::to_string(r.limit) + " s a sound may have";
    // The limit is in bytes and the shift divides by 1048576, rounding down: 67108864 is told as
    // 64 MiB.
    case RefusalKind::StreamTooLarge:
        return "more than " + std::to_string(r.limit >> 20) + " MiB on standard input";
    case RefusalKind::StartPastEnd:
        return "--start lies at or past the end of the file, which holds " +
               secondsText(r.seconds) + " s";
    case RefusalKind::Cancelled:
        return "the read was stopped";
    case RefusalKind::RecipeTooLong:
        return "longer than " + std::to_string(r.limit) + " bytes, so not a recipe";
    case RefusalKind::NotRecipe:
        return "not a recipe: the first line must be '" + std::string(kRecipeFormatName) + " " +
               std::to_string(kRecipeFormatVersion) + "'";
    case RefusalKind::RecipeNewerVersion:
        return "version " + item + " of the recipe format is not readable here (only " +
               std::to_string(kRecipeFormatVersion) + ")";
    // An empty detail means that no step was found at all; otherwise it names the step that came
    // too early. The parentheses around the choice make the closing advice follow both wordings.
    case RefusalKind::NoSource:
        return (r.detail.empty() ? std::string("the recipe has no step")
                                 : "'" + r.detail + "' comes before the sound it changes") +
               ": a recipe starts with open FILE, import FILE or new";
    case RefusalKind::MisplacedStep:
        return item + " can't stand here: a recipe has one source first (open, import or new), "
                      "then its changes, then at most one export";
    case RefusalKind::UnknownStep:
        return "unknown step " + item + " (new, open, import, length, edit, convert, export)";
    case RefusalKind::UnknownOption:
        return item + " is not an option of this step";
    case RefusalKind::RepeatedOption:
        return r.detail + " is given twice";
    case RefusalKind::MissingOption:
        return "the step needs " + neededForm(r.detail);
    // The detail holds the option and its value in one string, parted by the first space; later
    // spaces stay in the value. "--bits 12" becomes "--bits must be 8 or 16, not '12'". Without a
    // space the whole detail is the option and the value is shown as ''.
    case RefusalKind::BadValue: {
        const std::size_t space = r.detail.find(' ');
        const std::string option = r.detail.substr(0, space);
        const std::string value = space == std::string::npos ? "" : r.detail.substr(space + 1);
        return option + " must be " + valueForm(option) + ", not '" + value + "'";
    }
    case RefusalKind::BadQuote:
        return "a quoted word must end with a double quote before a space or the line's end, "
               "and hold no escape but \\\" \\\\ \\n \\r \\t: " +
               item;
    // An empty period and a malformed one share the list of accepted forms; the empty one ends in
    // "not ''".
    case RefusalKind::PeriodEmpty:
    case RefusalKind::PeriodMalformed:
        return "--period must be seconds (0.25 or 0.25s), milliseconds (120ms), hertz (8Hz), "
               "frames at a frame rate (4f@60) or a note value at a tempo (1/8@120bpm), not " +
               item;
    case RefusalKind::PeriodNotPositive:
        return "--period must be above 0, not " + item;
    case RefusalKind::PeriodOutOfRange:
        return "--period " + item +
               " has more than 18 digits or is too large or too small to work with";
    // Here `limit` is the sample rate, and `seconds` the period that falls below one sample at
    // that rate.
    case RefusalKind::BelowOneSample:
        return "--vary period can make this edit's period " + secondsText(r.seconds) +
               " s, shorter than one sample at " + std::to_string(r.limit) + " Hz";
    // Here `limit` is the longest period in seconds, unlike the case above.
    case RefusalKind::PeriodTooLong:
        return "--vary period can make this edit's period " + secondsText(r.seconds) +
               " s, longer than " + std::to_string(r.limit) + " s";
    case RefusalKind::SelectionOutside:
        return "--select " + r.detail + " lies outside the sound, which has " +
               std::to_string(r.count) + " samples";
    case RefusalKind::SoundTooLarge:
        return "the sound would be too large to hold (" + r.detail + ")";
    // These kinds get no wording of their own and fall to the general word below. They are listed
    // instead of caught by a default, so that a compiler that checks switches over enumerations
    // can point out a new kind that has no case.
    case RefusalKind::CurveTooLong:
    case RefusalKind::NotCurve:
    case RefusalKind::CurveNewerVersion:
    case RefusalKind::MissingCount:
    case RefusalKind::BadCount:
    case RefusalKind::MissingLevels:
    case RefusalKind::BadLevel:
    case RefusalKind::CountMismatch:
    case RefusalKind::ExtraText:
    case RefusalKind::NoSelection:
    case RefusalKind::CyclesOutOfRange:
        break;
    }
    // Reached from the kinds that break above, and it also gives a defined result for a value that
    // matches no case.
    return "refused";
}

} // namespace

std::string recipeRefusalText(const Refusal& refusal, const std::string& recipeName,
                              const std::string& file)
{
    std::string text = recipeName + ": ";
    if (refusal.line > 0) {
        text += "line " + std::to_string(refusal.line) + ": ";
    }
    // The render command passes an empty name when reading the recipe itself failed, and the
    // outcome's file when a step was refused.
    if (!file.empty()) {
        text += file + ": ";
    }
    return text + reasonOf(refusal);
}

} // namespace purmok::cli
