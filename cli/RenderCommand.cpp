// purmok-cli render: the sound a recipe makes, or seeded variations of it.
#include "cli/Commands.h"
#include "cli/RecipeMessages.h"
#include "cli/RenderOptions.h"

#include "base/Errors.h"
#include "cli/ExchangeOptions.h"
#include "cli/ExportChoice.h"
#include "cli/Streams.h"
#include "document/RecipeRender.h"
#include "exchange/Export.h"
#include "exchange/RecipeImport.h"
#include "exchange/SoundFile.h"
#include "exchange/Texts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace purmok::cli {

namespace {

/// Whether a recipe's export formats are --format's names, in the same order: the recipe reader
/// stands below the export's own table.
constexpr bool recipeFormatsAreExportFormats()
{
    if (kRecipeExportFormats.size() != kExportFormats.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kExportFormats.size(); ++i) {
        if (kRecipeExportFormats[i] != std::string_view(kExportFormats[i].option)) {
            return false;
        }
    }
    return true;
}
static_assert(recipeFormatsAreExportFormats());
// A recipe's steps take the values the commands take.
static_assert(kMinRecipeExportRate == kMinExportRate && kMaxRecipeExportRate == kMaxExportRate &&
              kRecipeOpusRate == kOpusRate);
static_assert(kMaxRecipeFadeMs == kMaxFadeMs && kMinRecipeLoudness == kMinLoudnessTarget &&
              kMaxRecipeLoudness == kMaxLoudnessTarget &&
              kMinRecipeTruePeak == kMinTruePeakCeiling &&
              kMaxRecipeTruePeak == kMaxTruePeakCeiling && kMinRecipeTrim == kMinTrimThreshold &&
              kMaxRecipeTrim == kMaxTrimThreshold);
static_assert(kMaxRecipeImportStart == kMaxImportStart &&
              kMaxRecipeImportLength == static_cast<double>(kMaxSecondsKept));

/// A recipe read before the jobs start: its text is read once however many outputs it gives.
struct ReadRecipe
{
    std::string path; ///< as given
    std::string name; ///< how messages name it
    RecipeTextOutcome read;
};

/// What one output is made of.
struct Output
{
    const ReadRecipe* recipe = nullptr;
    int number = 0; ///< the variation, 1-based; 0 for the recipe as it stands
};

ReadRecipe readRecipe(const std::string& path)
{
    ReadRecipe out{path, path == kStdStream ? kStandardInputName : path, {}};
    if (path != kStdStream) {
        out.read = readRecipeFile(path);
        return out;
    }
    std::vector<std::uint8_t> bytes;
    try {
        StandardInput in = readStandardInput(kMaxRecipeTextBytes);
        // A longer text is refused as too long, unread beyond the limit.
        if (in.more) {
            out.read.refusal = refusalOver(RefusalKind::RecipeTooLong,
                                           static_cast<std::int64_t>(kMaxRecipeTextBytes));
            return out;
        }
        bytes = std::move(in.bytes);
    } catch (const IoError& e) {
        Refusal r;
        r.kind = RefusalKind::OpenFailed;
        r.detail = e.reason();
        out.read.refusal = r;
        return out;
    }
    // Paths in a recipe from standard input are relative to the current folder.
    out.read = parseRecipeText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "");
    return out;
}

/// The export format of an export step.
ExportFormatName exportFormatOf(const RecipeExport& step)
{
    const auto at =
        std::find(kRecipeExportFormats.begin(), kRecipeExportFormats.end(), step.format);
    return kExportFormats[static_cast<std::size_t>(at - kRecipeExportFormats.begin())];
}

/// The file name ending a recipe's output takes: its export format's, else "wav".
std::string endingOf(const ReadRecipe& recipe)
{
    const std::optional<RecipeExport>& step = recipe.read.recipe.exportStep;
    return !recipe.read.refusal && step ? exportFormatOf(*step).extension : "wav";
}

std::string fileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

/// `path` with "-NN" (the variation, `digits` wide) before its ending.
std::string numbered(const std::string& path, int number, int digits)
{
    std::string suffix = std::to_string(number);
    suffix.insert(
        0, static_cast<std::size_t>(std::max(0, digits - static_cast<int>(suffix.size()))), '0');
    const std::filesystem::path p(path);
    const std::string stem = p.stem().string();
    const std::string ending = p.extension().string();
    const std::string folder = p.has_parent_path() ? p.parent_path().string() + "/" : "";
    return folder + stem + "-" + suffix + ending;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// "period=10%,volume=20%,points=5" as ranges. Throws UsageError.
VariationRanges parseRanges(const std::string& text)
{
    VariationRanges ranges;
    const auto wrong = [&](const std::string& item, const std::string& why) {
        return UsageError("--vary " + item + ": " + why);
    };
    /// "P%" with at most two decimals, in hundredths of a percent, within 1..max.
    const auto percent = [&](const std::string& item, const std::string& value, int max) {
        const std::string range = "a percentage above 0 and " +
                                  std::string(max == 10000 ? "at most 100" : "below 100") +
                                  ", with at most two decimals, such as 12.5%";
        if (value.size() < 2 || value.back() != '%') {
            throw wrong(item, range);
        }
        const std::string number = value.substr(0, value.size() - 1);
        const std::size_t point = number.find('.');
        const std::string whole = number.substr(0, point);
        std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
        if (whole.empty() || fraction.size() > 2 ||
            (point != std::string::npos && fraction.empty()) ||
            !std::all_of(whole.begin(), whole.end(), isDigit) ||
            !std::all_of(fraction.begin(), fraction.end(), isDigit) || whole.size() > 3) {
            throw wrong(item, range);
        }
        fraction.resize(2, '0');
        const int hundredths = std::stoi(whole) * 100 + std::stoi(fraction);
        if (hundredths < 1 || hundredths > max) {
            throw wrong(item, range);
        }
        return hundredths;
    };
    std::set<std::string> seen;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        const std::size_t equals = item.find('=');
        const std::string key = item.substr(0, equals);
        if (equals == std::string::npos) {
            throw UsageError("--vary takes NAME=RANGE items (period=10%, volume=20%, points=5), "
                             "not '" +
                             item + "'");
        }
        if (!seen.insert(key).second) {
            throw UsageError("--vary names " + key + " twice");
        }
        const std::string value = item.substr(equals + 1);
        if (key == "period") {
            ranges.period = percent(item, value, kMaxPeriodVariation);
        } else if (key == "volume") {
            ranges.volume = percent(item, value, kMaxVolumeVariation);
        } else if (key == "points") {
            ranges.points = parseInt(value, "--vary points", 1, kMaxPointsVariation);
        } else {
            throw UsageError("--vary knows period, volume and points, not '" + key + "'");
        }
    }
    return ranges;
}

/// The command line's export options of a recipe's export step.
ExportOptions exportOptionsOf(const RecipeExport& step)
{
    const auto spanText = [](const RecipeSampleSpan& span) {
        return std::to_string(span.start) + ":" + std::to_string(span.end);
    };
    ExportOptions o;
    o.format = step.format;
    o.rate = step.rate;
    if (step.select) {
        o.select = spanText(*step.select);
    }
    if (step.loopWhole) {
        o.loop = "whole";
    } else if (step.loop) {
        o.loop = spanText(*step.loop);
    }
    o.crossfade = step.crossfadeMs;
    o.normalize = step.normalize;
    o.truePeak = step.truePeak;
    o.trim = step.trim;
    o.fadeIn = step.fadeInMs;
    o.fadeOut = step.fadeOutMs;
    o.quality = step.quality;
    return o;
}

/// Writes the rendered sound to `path`: as WAV, or as the recipe's export step says, as export
/// writes it with the same options. The refusal's message goes to `cli.messages`; the level a
/// normalised file reached to `said`, or beside the messages when the file goes to standard
/// output.
int writeRendered(const RenderOutcome& rendered, const std::string& path,
                  const std::string& recipeName, CliDocument& cli, std::string& said)
{
    const std::optional<RecipeExport>& step = rendered.rendered.exportStep;
    if (!step) {
        AtomicFile out = outputFile(path);
        writeWavFile(out, rendered.sound);
        out.commit();
        return kExitOk;
    }
    const std::string where = recipeName + ": line " + std::to_string(step->line) + ": ";
    if (!canExport(rendered.sound)) {
        cli.messages.text += where + texts::kExportUnsupported + "\n";
        return kExitRefused;
    }
    // A format this libsndfile does not write, or a stretch or loop outside the sound made, is
    // the step's refusal; nothing is written.
    ExportChoice choice;
    try {
        const ExportOptions o = exportOptionsOf(*step);
        const ExportFormatName& format = exportFormatNamed(o.format);
        checkExportOptions(o, format);
        choice = exportChoiceFor(o, format, rendered.sound);
    } catch (const UsageError& e) {
        cli.messages.text += where + e.what() + "\n";
        return kExitRefused;
    }
    AtomicFile out = outputFile(path);
    ExportReport report;
    out.write([&] { report = exportSound(rendered.sound, choice, out.writePath()); });
    out.commit();
    if (report.loudness) {
        (path == kStdStream ? cli.messages.text : said) += levelLine(path, *report.loudness);
    }
    if (choice.loop && !report.loop) {
        cli.messages.text += noLoopWarning(path);
    }
    return kExitOk;
}

CommandRun defineRender(CLI::App& app)
{
    const std::shared_ptr<RenderOptions> o = declareRenderOptions(app);
    return [o](Language language) {
        const std::vector<std::string>& files = o->files;
        const BatchOptions& batch = o->batch;
        const bool varied = o->variations.has_value();
        if (varied && !o->vary) {
            throw UsageError("--variations needs --vary: what the variations move, and how far");
        }
        const VariationRanges ranges = varied ? parseRanges(*o->vary) : VariationRanges{};
        // The recipes and where their outputs go: RECIPE OUT; RECIPE [OUT] with variations;
        // the recipes with --out-dir.
        std::optional<std::string> out;
        std::vector<std::string> recipes = files;
        if (!batch.outDir) {
            if (files.size() == 2) {
                out = files[1];
                recipes.pop_back();
            } else if (files.size() != 1 || !varied) {
                throw UsageError("expected RECIPE OUT (RECIPE alone with --variations), or one or "
                                 "more recipes with --out-dir");
            }
        } else if (std::find(files.begin(), files.end(), kStdStream) != files.end()) {
            throw UsageError("standard input has no name to write under; give its file with "
                             "--out-dir, or use RECIPE OUT");
        }
        if (varied && out == kStdStream) {
            throw UsageError("standard output holds one file, not variations; give OUT a name");
        }
        if (varied && !out && recipes[0] == kStdStream) {
            throw UsageError("a recipe from standard input has no name for its variations; give "
                             "OUT");
        }

        std::vector<ReadRecipe> read;
        read.reserve(recipes.size());
        for (const std::string& path : recipes) {
            read.push_back(readRecipe(path));
        }
        const int count = o->variations.value_or(0);
        const int digits = std::max(2, static_cast<int>(std::to_string(count).size()));
        std::vector<Job> jobs;
        std::map<std::string, Output> outputs;
        for (const ReadRecipe& recipe : read) {
            const std::string base =
                out ? *out
                    : (batch.outDir ? *batch.outDir + "/" : std::string()) +
                          withExtension(fileNameOf(recipe.path), endingOf(recipe));
            for (int n = varied ? 1 : 0; n <= count; ++n) {
                Job job{recipe.path, n == 0 ? base : numbered(base, n, digits)};
                if (!outputs.emplace(job.out, Output{&recipe, n}).second) {
                    throw UsageError("two recipes would both be written to '" + job.out + "'");
                }
                jobs.push_back(std::move(job));
            }
        }

        const FileImporter importer;
        const std::uint64_t seed = o->seed.value_or(1);
        // A step that refuses one variation refuses them all alike (a file, a selection, a
        // range): each recipe's refusal is told once.
        std::mutex toldMutex;
        std::set<std::pair<const ReadRecipe*, std::string>> told;
        const auto tell = [&](const ReadRecipe& recipe, const std::string& text, CliDocument& cli) {
            const std::lock_guard<std::mutex> lock(toldMutex);
            if (told.emplace(&recipe, text).second) {
                cli.messages.text += text + "\n";
            }
        };
        return runJobs(
            "render", jobs, batch, language,
            [&](const Job& job, CliDocument& cli, std::string& said) {
                const Output& output = outputs.at(job.out);
                const ReadRecipe& recipe = *output.recipe;
                if (recipe.read.refusal) {
                    tell(recipe,
                         recipeRefusalText(*recipe.read.refusal, recipe.name, std::string()), cli);
                    return kExitRefused;
                }
                const Variation variation{ranges, seed, output.number};
                const RenderOutcome rendered =
                    renderRecipe(recipe.read.recipe, cli.builders, importer,
                                 output.number > 0 ? &variation : nullptr);
                if (rendered.refusal) {
                    tell(recipe, recipeRefusalText(*rendered.refusal, recipe.name, rendered.file),
                         cli);
                    return kExitRefused;
                }
                if (rendered.cut) {
                    cli.messages.text += cutWarning(recipe.read.recipe.source.path, *rendered.cut);
                }
                return writeRendered(rendered, job.out, recipe.name, cli, said);
            });
    };
}

} // namespace

const Command kRenderCommand = renderCommand(defineRender);

} // namespace purmok::cli
