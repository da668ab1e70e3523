// Why an input was refused: one value for every refusal the layers make, carried up to the one
// place in each layer that turns refusals into its user's words.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace purmok {

/// What was wrong with an input, grouped by the input it concerns.
enum class RefusalKind : std::uint8_t {
    // Any file.
    NotRegularFile, ///< a folder, a pipe, a device: `detail` names which
    OpenFailed,     ///< it can't be opened or read; `detail` the system's reason, when there is one
    // A WAV file (the reader).
    NotWave,         ///< no "RIFF" or no "WAVE" tag
    UnsupportedWave, ///< not PCM, not mono, or no format chunk before the data chunk
    BrokenWave,      ///< it ends early, claims more than it holds, or has a 0 rate or block align
    // A sound file of another format (the import).
    Unreadable,     ///< libsndfile can't read it; `detail` its reason
    TooLong,        ///< longer than a sound may be; `seconds` its length, `limit` the seconds kept
    StreamTooLarge, ///< a stream (standard input) of more than `limit` bytes
    StartPastEnd,   ///< a stretch that starts at or after the end; `seconds` the file's length
    Cancelled,      ///< the user stopped the read; told to nobody
    // A curve text.
    CurveTooLong,      ///< longer than `limit` bytes
    NotCurve,          ///< the first line does not name the format
    CurveNewerVersion, ///< another version of the format; `detail` as written
    MissingCount,      ///< the text ends before the point count
    BadCount,          ///< the count is not a whole number 2..255; `detail` as written
    MissingLevels,     ///< the text ends before the levels
    BadLevel,          ///< a level is not a whole number 0..99; `detail` as written
    CountMismatch,     ///< `count` levels for a point count of `limit`
    ExtraText,         ///< something but a comment after the levels; `detail` as written
    // A period.
    PeriodEmpty,       ///< nothing typed
    PeriodMalformed,   ///< not a period in any of its forms
    PeriodNotPositive, ///< 0 or negative
    PeriodOutOfRange,  ///< a number too large, too small or too long to hold exactly
    PeriodTooLong,     ///< more than `limit` seconds
    BelowOneSample,    ///< shorter than one sample at `limit` samples a second
    NoSelection,       ///< whole cycles over a selection that holds no samples
    CyclesOutOfRange,  ///< a number of cycles outside 1..`limit`
    // A recipe text.
    RecipeTooLong,      ///< longer than `limit` bytes
    NotRecipe,          ///< the first line does not name the format
    RecipeNewerVersion, ///< another version of the format; `detail` as written
    NoSource,           ///< no open, import or new before the first change (or no step at all)
    MisplacedStep,      ///< `detail`: a second source, or a step after the export
    UnknownStep,        ///< `detail`: the first word of the line
    UnknownOption,      ///< `detail`: an option the step does not take, or a word where none goes
    RepeatedOption,     ///< `detail`: an option given twice
    MissingOption,      ///< `detail`: what the step needs ("--mode", "FILE")
    BadValue,           ///< `detail`: the option and its value as written ("--tenths 500")
    BadQuote,           ///< `detail`: a quoted word without its end, or with an unknown escape
    // A recipe's step on the sound it is rendered on.
    SelectionOutside, ///< `detail` the selection as written; `count` the samples of the sound
    SoundTooLarge,    ///< the step's sound can't be held; `detail` why
};

/// An input refused, and what its message needs. `line` places the refusal in a text of lines
/// (a curve text, a recipe); a refusal met while working on one line of such a text keeps its own
/// kind and takes that line.
struct Refusal
{
    RefusalKind kind = RefusalKind::OpenFailed;
    std::string detail;     ///< the system's or a library's words, or the offending item as written
    int line = 0;           ///< 1-based line of a text; 0 for none
    std::int64_t count = 0; ///< a number the message names (the levels found)
    std::int64_t limit = 0; ///< the bound or the count it is measured against
    double seconds = 0;     ///< a length the message names

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

/// A refusal of `kind`, with `detail` (the system's words, or the item as written) when given.
inline Refusal refusalOf(RefusalKind kind, std::string detail = {})
{
    Refusal refusal;
    refusal.kind = kind;
    refusal.detail = std::move(detail);
    return refusal;
}

/// A refusal of `kind` measured against `limit` (a bound, a rate).
inline Refusal refusalOver(RefusalKind kind, std::int64_t limit)
{
    Refusal refusal;
    refusal.kind = kind;
    refusal.limit = limit;
    return refusal;
}

} // namespace purmok
