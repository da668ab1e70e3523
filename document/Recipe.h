// A recipe: the steps that make a sound, from the sound it starts from through every applied
// change, and its own text form, one step a line in the command line's words.
#pragma once

#include "base/Refusal.h"
#include "document/Candidates.h"
#include "document/EditSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace purmok {

/// The first line of a recipe text names the format and its version: "purmok-recipe 1".
inline constexpr std::string_view kRecipeFormatName = "purmok-recipe";
constexpr int kRecipeFormatVersion = 1;
/// The file name suffix of a recipe file, without the dot.
inline constexpr std::string_view kRecipeFileSuffix = "precipe";
/// The longest text read as a recipe, in bytes. A step of 255 levels takes about 1 KiB; the
/// limit stops a wrong file (a sound, say) from being read whole.
constexpr std::size_t kMaxRecipeTextBytes = 1024 * 1024;
/// The export step's formats, as the command line's export names them.
inline constexpr std::array<std::string_view, 8> kRecipeExportFormats{
    "wav16", "wav24", "flac", "flac16", "flac24", "ogg", "opus", "mp3"};
/// The export step's rates, frames per second; an Opus file's only one.
constexpr std::uint32_t kMinRecipeExportRate = 8000;
constexpr std::uint32_t kMaxRecipeExportRate = 192000;
constexpr std::uint32_t kRecipeOpusRate = 48000;

/// The ranges of the export step's options, as the command line's export takes them: fades and
/// the loop's crossfade in milliseconds, the loudness target in LUFS, the true-peak ceiling in
/// dBTP, the trim threshold in dBFS, the codecs' quality.
constexpr double kMaxRecipeFadeMs = 60000;
constexpr double kMinRecipeLoudness = -70;
constexpr double kMaxRecipeLoudness = 0;
constexpr double kMinRecipeTruePeak = -20;
constexpr double kMaxRecipeTruePeak = 0;
constexpr double kMinRecipeTrim = -120;
constexpr double kMaxRecipeTrim = 0;
/// The import step's stretch: where it starts, seconds of the file, and its length, seconds.
constexpr double kMaxRecipeImportStart = 1e9;
constexpr double kMaxRecipeImportLength = 10;

/// The length of a new document without --tenths, tenths of a second: the length control's
/// position at start.
constexpr int kRecipeNewLength = 10;

/// Where a recipe's sound comes from.
enum class RecipeSourceKind : std::uint8_t {
    Unnamed, ///< no file holds it (a sound read from memory): no recipe can make it
    New,     ///< "new": the default document's silence
    Open,    ///< "open FILE": a WAV file as the reader takes it
    Import,  ///< "import FILE": a sound file of any common format
};

/// Which channels an import makes its sound of, as the command line's --channel names them.
enum class RecipeChannel : std::uint8_t {
    Mean,    ///< "mean": the mean of them all
    Left,    ///< "left": the first
    Right,   ///< "right": the second
    Loudest, ///< "loudest": the one with the most energy over the stretch
};

/// The first step: the sound the changes start from.
struct RecipeSource
{
    RecipeSourceKind kind = RecipeSourceKind::Unnamed;
    std::string path;                      ///< Open, Import: the file, as the document names it
    int lengthPosition = kRecipeNewLength; ///< New: its length in tenths of a second, 1..100
    std::optional<std::uint32_t> rate{};   ///< Import: 11025, 22050 or 44100; the file's own choice
    std::optional<int> bits{};             ///< Import: 8 or 16; the file's own choice without it
    /// Import: the stretch of the file taken, as --start and --length give it: seconds of the
    /// file, each rounded to the nearest frame of the file's rate. Without either the whole file
    /// is taken; with --start alone, as much as a sound holds.
    std::optional<double> start{};               ///< 0..kMaxRecipeImportStart
    std::optional<double> length{};              ///< 0..kMaxRecipeImportLength
    RecipeChannel channel = RecipeChannel::Mean; ///< Import
    int line = 0; ///< the line of the text it was read from; 0 for none

    friend bool operator==(const RecipeSource&, const RecipeSource&) = default;
};

/// The three groups' applied changes.
enum class RecipeStepKind : std::uint8_t {
    Length,  ///< "length": the length group's apply
    Edit,    ///< "edit": the edit group's apply
    Convert, ///< "convert": the format group's apply
};

/// One applied change, with what its candidate was built from.
struct RecipeStep
{
    RecipeStepKind kind = RecipeStepKind::Length;
    int lengthPosition = 10; ///< Length: tenths of a second, 1..100
    /// Edit: the settings as built. The selection is in samples of the sound the step applies
    /// to; the sine amplitude is not part of a step.
    EditSettings edit;
    /// Edit: the whole sound is selected, whatever its length (a text without --select); the
    /// selection in `edit` is then not read.
    bool wholeSound = false;
    /// Edit: the noise generator's seed before the build; none for a step that leaves the seed
    /// where the steps before it left it.
    std::optional<std::uint32_t> seed;
    FormatChoice format; ///< Convert
    int line = 0;        ///< the line of the text it was read from; 0 for none

    /// The same step: the same kind and values, the edit's settings building the same candidate.
    friend bool operator==(const RecipeStep& a, const RecipeStep& b)
    {
        return a.kind == b.kind && a.lengthPosition == b.lengthPosition &&
               buildsSameCandidate(a.edit, b.edit) && a.wholeSound == b.wholeSound &&
               a.seed == b.seed && a.format == b.format && a.line == b.line;
    }
};

/// Samples START..END of a sound, 1-based, as --select and --loop write them.
struct RecipeSampleSpan
{
    std::int32_t start = 1;
    std::int32_t end = 1;

    friend bool operator==(const RecipeSampleSpan&, const RecipeSampleSpan&) = default;
};

/// The last step a text may have: how `purmok-cli render` writes the sound. The window keeps it
/// with the recipe and writes it back, but renders the sound alone.
struct RecipeExport
{
    std::string format;                  ///< one of kRecipeExportFormats
    std::optional<std::uint32_t> rate{}; ///< kMinRecipeExportRate..kMaxRecipeExportRate; none: the
                                         ///< sound's own
    /// The options of the command line's export, each off when it is none (see its help):
    /// --select and --loop as 1-based samples of the rendered sound (END before START allowed),
    /// checked against the sound when it is written.
    std::optional<RecipeSampleSpan> select{};
    bool loopWhole = false;                 ///< --loop whole
    std::optional<RecipeSampleSpan> loop{}; ///< --loop START:END; never with loopWhole
    std::optional<double> crossfadeMs{};    ///< --crossfade, with a loop
    std::optional<double> normalize{};      ///< --normalize LUFS
    std::optional<double> truePeak{};       ///< --true-peak DB, with --normalize
    std::optional<double> trim{};           ///< --trim DB
    std::optional<double> fadeInMs{};       ///< --fade-in
    std::optional<double> fadeOutMs{};      ///< --fade-out
    std::optional<double> quality{};        ///< --quality, for ogg and opus
    int line = 0;

    friend bool operator==(const RecipeExport&, const RecipeExport&) = default;
};

/// A whole recipe.
struct Recipe
{
    RecipeSource source;
    std::vector<RecipeStep> steps;
    std::optional<RecipeExport> exportStep;

    friend bool operator==(const Recipe&, const Recipe&) = default;
};

/// What a recipe text gave: the recipe, or the refusal (with its line) and no recipe.
struct RecipeTextOutcome
{
    Recipe recipe;
    std::optional<Refusal> refusal;
};

/// The text of `recipe` with its paths relative to `folder` (the recipe file's folder; a path
/// the file names is read relative to it), each step on a line in the command line's words:
/// "purmok-recipe 1", the source, then one line per change and the export, each ending in "\n".
/// Every value is written so that it reads back exactly: a period as the shortest decimal that
/// rounds to its float. Only the options a step's mode reads are written (the amplitude of the
/// waveform edit, the file of the mixing edit, the seed of the noise edit). `recipe`'s source
/// must not be Unnamed.
std::string formatRecipeText(const Recipe& recipe, const std::string& folder);

/// Reads a recipe text; its relative paths are taken from `folder` ("" for the current folder).
/// Lines end in "\n" or "\r\n"; a word that starts with "#" starts a comment that runs to the end
/// of its line; blank and comment lines may stand anywhere; words are separated by spaces or
/// tabs, and a word in double quotes may hold them (\" \\ \n \r \t inside stand for themselves);
/// a UTF-8 byte order mark at the start is skipped. The first line names the format, the next
/// step the source, then the changes, then at most one export. An option's value follows it as
/// the next word or after "=". Never throws for a wrong text: the refusal names its line.
RecipeTextOutcome parseRecipeText(std::string_view text, const std::string& folder);

/// The folder of the file `path` names, for its relative paths: "" for a bare file name.
std::string folderOf(const std::string& path);

/// Why the file `path` can't be an input: it can't be opened for reading (OpenFailed, `detail`
/// the system's reason) or is not a regular file (NotRegularFile, `detail` "folder", "pipe",
/// "socket" or "device"). Opened without waiting, so a pipe with no writer is refused, not
/// waited for. None for a regular file that opens.
std::optional<Refusal> checkInputFile(const std::string& path);

/// What reading a recipe file gave: the recipe or its refusal (a file that can't be read is
/// OpenFailed or NotRegularFile, with no line).
using RecipeFileOutcome = RecipeTextOutcome;

/// Reads the recipe file at `path`, without waiting (a pipe with no writer is refused, not
/// waited for) and at most kMaxRecipeTextBytes + 1 bytes of it; its paths are taken from its
/// folder. Never throws for a missing or wrong file.
RecipeFileOutcome readRecipeFile(const std::string& path);

/// Writes `recipe` to `path` through the atomic writer, its paths relative to the file's folder:
/// the file is replaced whole or not at all, and an existing file the user may not write is
/// refused. Throws IoError naming `path`.
void writeRecipeFile(const std::string& path, const Recipe& recipe);

} // namespace purmok
