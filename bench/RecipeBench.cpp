// What a user waits for when a recipe opens: the render of a ten-second 44.1 kHz 16-bit sound
// through four changes, beside the same changes applied to a document directly.
#include "bench/BenchSupport.h"
#include "document/Document.h"
#include "document/RecipeRender.h"
#include "processing/Builders.h"
#include "storage/WavFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace purmok {
namespace {

using bench::benchDir;

constexpr std::int32_t kTenSeconds = 441000;

/// Imports nothing: the benchmark's recipe opens a WAV file.
class NoImporter : public SoundImporter
{
public:
    ImportedSound importFile(const RecipeSource&) const override { return {}; }
};

/// The source file, ten seconds of noise, written once.
std::string sourceFile()
{
    const std::string path = benchDir("purmok-bench") + "recipe-source.wav";
    writeWavFile(path, pcmFormat(44100, 2), bench::noiseBytes(2 * kTenSeconds).data(),
                 2 * kTenSeconds);
    return path;
}

const char* const kSteps = "edit --mode volume --points 10,90,40,60 --period 0.05\n"
                           "edit --mode noise --points 0,50,99 --period 0.002 --select 1:200000\n"
                           "edit --mode pitch --points 20,80 --period 0.5 --select 100000:400000\n"
                           "length --tenths 80\n";

void BM_RenderRecipe(benchmark::State& state)
{
    const std::string source = sourceFile();
    const Recipe recipe =
        parseRecipeText("purmok-recipe 1\nopen " + source + "\n" + kSteps, "").recipe;
    const ProcessingBuilders builders;
    const NoImporter importer;
    for (auto _ : state) {
        RenderOutcome rendered = renderRecipe(recipe, builders, importer);
        benchmark::DoNotOptimize(rendered.sound.Data);
    }
}
BENCHMARK(BM_RenderRecipe)->Unit(benchmark::kMillisecond);

/// The same four applies in a document of the window's kind, its scratch file written at each.
void BM_ApplyTheSameSteps(benchmark::State& state)
{
    const std::string source = sourceFile();
    const Recipe recipe =
        parseRecipeText("purmok-recipe 1\nopen " + source + "\n" + kSteps, "").recipe;
    bench::QuietPlayer player;
    bench::QuietMessages messages;
    const ProcessingBuilders builders;
    Document doc(player, messages, benchDir("purmok-bench"), builders);
    for (auto _ : state) {
        doc.openFile(source);
        for (const RecipeStep& step : recipe.steps) {
            if (step.kind == RecipeStepKind::Length) {
                doc.setLengthPosition(step.lengthPosition);
                doc.Apply(PreviewKind::psLength);
                continue;
            }
            const EditSettings& e = step.edit;
            doc.selectSamples(step.wholeSound ? 1 : e.SelStart,
                              step.wholeSound ? kTenSeconds : e.SelEnd);
            doc.setCurve(e.Curve);
            doc.setPeriod(e.Period);
            doc.setEditMode(e.EditMode);
            doc.Apply(PreviewKind::psEdit);
        }
        benchmark::DoNotOptimize(doc.CurrentWave().Data);
    }
}
BENCHMARK(BM_ApplyTheSameSteps)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace purmok
