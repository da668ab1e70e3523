// The options and help of purmok-cli render.
#include "cli/RenderOptions.h"

namespace purmok::cli {

// The parser keeps references to the fields of the shared object, not a share in its ownership, so
// the caller must hold the returned pointer until parsing and the command's run are over;
// defineRender does so by capturing it in the function it returns.
std::shared_ptr<RenderOptions> declareRenderOptions(CLI::App& app)
{
    const auto o = std::make_shared<RenderOptions>();
    // Kept in a variable because the two options below are tied to it. Its field stays empty when
    // the option is absent, which the command takes as a plain render of the recipe.
    CLI::Option* variations = app.add_option("--variations", o->variations,
                                             "Write N variations of each recipe, NAME-01 ... (1.." +
                                                 std::to_string(kMaxVariations) + ")")
                                  ->type_name("N")
                                  ->check(CLI::Range(1, kMaxVariations));
    // The default of 1 in the help is applied where the command runs, by value_or(1), so the two
    // must be changed together.
    app.add_option("--seed", o->seed, "The seed of the variations (default 1)")
        ->type_name("S")
        ->needs(variations);
    // Stored as raw text and parsed only when the command runs. The tie to --variations works one
    // way: --variations without --vary passes the parser and is refused by the command itself.
    app.add_option("--vary", o->vary,
                   "How far the variations move the values: period=P%, volume=P%, points=L, "
                   "separated by commas")
        ->type_name("RANGES")
        ->needs(variations);
    // How many files are allowed depends on --out-dir and --variations together, so the count is
    // checked when the command runs, not here.
    addBatchOptions(app, o->batch, o->files,
                    "RECIPE OUT, or the recipes with --out-dir; RECIPE alone with --variations");
    return o;
}

// Name, summary and help are the same for every program that lists the command; only `define`
// differs.
Command renderCommand(CommandRun (*define)(CLI::App&))
{
    // The limits in this text are typed out, unlike the one in the help of --variations, which is
    // built from its constant. A changed limit or default has to be carried over by hand. Adjacent
    // literals join without a break, so a line of the help ends only at a \n.
    return {
        "render", "Make the sound a recipe describes, or variations of it",
        "RECIPE is a recipe file (purmok-recipe 1), as the window's レシピを保存 writes it: one "
        "step a\n"
        "line in this program's words, # starting a comment. Its first step is the sound it "
        "starts\n"
        "from: open FILE (a WAV file), import FILE [--rate R] [--bits B] (as import takes it), or\n"
        "new [--tenths N] (the window's new document). Each step after it is a change applied as\n"
        "the window's 適用 applies it: length --tenths N, convert --rate R --bits B, or edit\n"
        "--mode MODE --points L0,L1,... --period PERIOD [--select START:END] [--amplitude A]\n"
        "[--mix FILE] [--seed N] (the options of edit; --seed is the noise generator's seed "
        "before\n"
        "a noise edit, 0 where a run starts). A last step export --format F [--rate R] writes OUT\n"
        "as export does. Paths are relative to the recipe's folder. OUT is byte for byte the file\n"
        "the window saves after the same steps, and every render of a recipe gives the same\n"
        "bytes. A text that is not a recipe, and a step that can't be applied (a file missing or\n"
        "refused, a selection outside the sound), are refused with the recipe's line (status 2),\n"
        "and nothing is written.\n"
        "\n"
        "Variations: with --variations N, each recipe gives N outputs, NAME-01 to NAME-N (two\n"
        "digits at least), NAME being OUT without its ending, or else the recipe's name (in DIR\n"
        "with --out-dir, else in the current folder). Each is the recipe with its edits' values\n"
        "moved by a seeded generator within --vary's ranges: period=P% moves each period by up\n"
        "to P percent (below 100; every period reachable must lie between one sample and 10 s,\n"
        "or the recipe is refused), volume=P% the waveform edit's amplitude by up to P percent\n"
        "(limited to 0..100), points=L each level of the curves by up to L (1..99, limited to\n"
        "0..99). The same --seed (default 1) gives the same files on every run; a variation's\n"
        "values depend on neither N nor the other ranges.",
        define};
}

} // namespace purmok::cli
