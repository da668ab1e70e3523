// The recipe the document records: each source, each applied change with what its candidate was
// built from (the noise seed before the build, however many tests came first), undo and redo
// moving along the steps, and a save over a file the recipe reads.
#include "document/Document.h"
#include "document/RecipeRender.h"
#include "tests/support/TestDocument.h"
#include "tests/support/WavBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace purmok {
namespace {

/// Imports nothing: these recipes have no import step.
class NoImporter : public SoundImporter
{
public:
    ImportedSound importFile(const RecipeSource&) const override
    {
        ImportedSound out;
        out.refusal = Refusal{};
        return out;
    }
};

class DocumentRecipeTest : public ::testing::Test, public test::TestDocument
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(doc.NewFile());
        std::vector<std::uint8_t> ramp(3000);
        for (std::size_t i = 0; i < ramp.size(); ++i) {
            ramp[i] = static_cast<std::uint8_t>(i * 5);
        }
        test::WavBuilder::pcm(11025, 1, ramp).writeTo(source);
    }

    /// The noise edit's inputs, as the window's controls set them.
    void noiseInputs(int firstLevel)
    {
        doc.setEditMode(EditKind::emNoise);
        EditCurve curve;
        curve.PointCount = 3;
        curve.Points[0] = static_cast<std::uint8_t>(firstLevel);
        curve.Points[1] = 99;
        curve.Points[2] = 20;
        doc.setCurve(curve);
        doc.movePeriodBar(37);
    }

    /// The steps' kinds of the recipe that makes the current sound.
    std::vector<RecipeStepKind> kinds() const
    {
        std::vector<RecipeStepKind> out;
        const Recipe recipe = doc.recipe().value();
        for (const RecipeStep& step : recipe.steps) {
            out.push_back(step.kind);
        }
        return out;
    }

    /// Whether rendering the document's recipe makes its current sound, to the byte.
    void expectRecipeMakesTheSound() const
    {
        const std::optional<Recipe> recipe = doc.recipe();
        ASSERT_TRUE(recipe);
        const RenderOutcome rendered = renderRecipe(*recipe, builders, importer);
        ASSERT_FALSE(rendered.refusal) << static_cast<int>(rendered.refusal->kind);
        EXPECT_EQ(rendered.sound.Format, doc.CurrentWave().Format);
        EXPECT_EQ(rendered.sound.Data, doc.CurrentWave().Data);
        EXPECT_EQ(rendered.sound.Seconds, doc.CurrentWave().Seconds);
    }

    std::string source = dir.file("source.wav");
    NoImporter importer;
};

TEST_F(DocumentRecipeTest, EachSourceStartsTheRecipe)
{
    doc.setLengthPosition(23);
    ASSERT_FALSE(doc.NewFile());
    ASSERT_TRUE(doc.recipe());
    EXPECT_EQ(doc.recipe()->source.kind, RecipeSourceKind::New);
    EXPECT_EQ(doc.recipe()->source.lengthPosition, 23);
    EXPECT_TRUE(doc.recipe()->steps.empty()); // the new document's own length apply is no step
    expectRecipeMakesTheSound();

    ASSERT_TRUE(doc.openFile(source));
    EXPECT_EQ(doc.recipe()->source, (RecipeSource{.kind = RecipeSourceKind::Open, .path = source}));
    expectRecipeMakesTheSound();

    const std::vector<std::uint8_t> bytes = test::WavBuilder::pcm(11025, 1, {1, 2, 3}).bytes();
    ASSERT_TRUE(doc.openBytes(bytes, "(standard input)"));
    EXPECT_FALSE(doc.recipe()); // no file holds it
    doc.adoptSound(test::filledSound(pcmFormat(11025, 1), 10, 7), dir.file("x.wav"), false);
    EXPECT_FALSE(doc.recipe());
}

TEST_F(DocumentRecipeTest, ANoiseStepRecordsTheSeedItsCandidateWasBuiltFrom)
{
    ASSERT_TRUE(doc.openFile(source));
    noiseInputs(0);
    // Tests draw noise and move the seed on; the apply takes the last candidate as it is.
    doc.Test(PreviewKind::psEdit);
    const std::uint32_t beforeSecond = doc.RandSeed();
    noiseInputs(10); // a changed input discards the candidate
    doc.Test(PreviewKind::psEdit);
    doc.Test(PreviewKind::psEdit); // the candidate held plays again: no new draw
    doc.Apply(PreviewKind::psEdit);
    ASSERT_EQ(doc.recipe()->steps.size(), 1U);
    EXPECT_EQ(doc.recipe()->steps[0].seed, beforeSecond);
    EXPECT_NE(beforeSecond, 0U);
    expectRecipeMakesTheSound();

    // Without a test, the apply builds from the seed as it stands.
    noiseInputs(20);
    const std::uint32_t beforeApply = doc.RandSeed();
    doc.Apply(PreviewKind::psEdit);
    EXPECT_EQ(doc.recipe()->steps[1].seed, beforeApply);
    expectRecipeMakesTheSound();
}

TEST_F(DocumentRecipeTest, AStepRecordsWhatItsCandidateWasBuiltFrom)
{
    ASSERT_TRUE(doc.openFile(source));
    doc.setMarkers(MarkerPositions::atPositions(300, 40)); // crossed
    doc.setEditMode(EditKind::emWaveform);
    doc.setVolume(35);
    doc.fillShape(ShapeKind::Triangle);
    doc.movePeriodBar(1); // the decade step down: 0.00009 s
    doc.movePeriodBar(1); // and again: 0.00001 s, below one sample at 11025 Hz
    doc.Test(PreviewKind::psEdit);
    const EditSettings built = doc.editSettings();
    doc.Apply(PreviewKind::psEdit);
    const RecipeStep step = doc.recipe()->steps.at(0);
    EXPECT_EQ(step.kind, RecipeStepKind::Edit);
    EXPECT_TRUE(buildsSameCandidate(step.edit, built));
    EXPECT_EQ(step.edit.Period, 0.00001f);
    EXPECT_GT(step.edit.SelStart, step.edit.SelEnd);
    EXPECT_FALSE(step.seed); // only the noise edit draws from it
    expectRecipeMakesTheSound();

    // A mixing file the reader refused: the candidate was the unchanged sound, and so is the
    // step's, which needs no file.
    doc.setEditMode(EditKind::emMixing);
    doc.setMixFileName(dir.file("missing.wav"));
    doc.Apply(PreviewKind::psEdit);
    EXPECT_EQ(doc.recipe()->steps.at(1).edit.MixFileName, "");
    expectRecipeMakesTheSound();
    doc.setMixFileName(source);
    doc.Apply(PreviewKind::psEdit);
    EXPECT_EQ(doc.recipe()->steps.at(2).edit.MixFileName, source);
    expectRecipeMakesTheSound();

    doc.setFormatChoice(FormatChoice{kRate22k, true});
    doc.Apply(PreviewKind::psFormat);
    doc.setLengthPosition(4);
    doc.Apply(PreviewKind::psLength);
    EXPECT_EQ(doc.recipe()->steps.at(3).format, (FormatChoice{kRate22k, true}));
    EXPECT_EQ(doc.recipe()->steps.at(4).lengthPosition, 4);
    expectRecipeMakesTheSound();
}

TEST_F(DocumentRecipeTest, UndoAndRedoMoveAlongTheSteps)
{
    using K = RecipeStepKind;
    ASSERT_TRUE(doc.openFile(source));
    doc.setLengthPosition(5);
    doc.Apply(PreviewKind::psLength);
    noiseInputs(0);
    doc.Apply(PreviewKind::psEdit);
    doc.setFormatChoice(FormatChoice{kRate44k, false});
    doc.Apply(PreviewKind::psFormat);
    EXPECT_EQ(kinds(), (std::vector<K>{K::Length, K::Edit, K::Convert}));

    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(kinds(), (std::vector<K>{K::Length, K::Edit}));
    expectRecipeMakesTheSound();
    ASSERT_TRUE(doc.undo());
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(kinds(), std::vector<K>{});
    EXPECT_FALSE(doc.undo()); // nothing before the source: the recipe stays as it is
    EXPECT_EQ(kinds(), std::vector<K>{});
    ASSERT_TRUE(doc.redo());
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(kinds(), (std::vector<K>{K::Length, K::Edit}));
    expectRecipeMakesTheSound();

    // A new change after an undo drops the step redo could have brought back.
    doc.setLengthPosition(9);
    doc.Apply(PreviewKind::psLength);
    EXPECT_EQ(kinds(), (std::vector<K>{K::Length, K::Edit, K::Length}));
    EXPECT_FALSE(doc.redo());
    expectRecipeMakesTheSound();
}

TEST_F(DocumentRecipeTest, ASaveOverTheSourceStartsTheRecipeFromTheSavedFile)
{
    ASSERT_TRUE(doc.openFile(source));
    doc.setLengthPosition(5);
    doc.Apply(PreviewKind::psLength);
    // Saved elsewhere, the recipe keeps its steps from the source.
    doc.saveTo(dir.file("copy.wav"));
    EXPECT_EQ(doc.recipe()->steps.size(), 1U);
    // Saved over the source, which now holds the changed sound: applying the step to it again
    // would change it twice.
    doc.saveTo(source);
    ASSERT_TRUE(doc.recipe());
    EXPECT_EQ(doc.recipe()->source.path, source);
    EXPECT_TRUE(doc.recipe()->steps.empty());
    expectRecipeMakesTheSound();

    // The sound before that save is in no file now: no recipe makes it.
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(doc.recipe());
    ASSERT_TRUE(doc.redo());
    ASSERT_TRUE(doc.recipe());
    expectRecipeMakesTheSound();
    // Nor does a change of it, nor any sound undo and redo reach from there.
    ASSERT_TRUE(doc.undo());
    doc.setLengthPosition(8);
    doc.Apply(PreviewKind::psLength);
    EXPECT_FALSE(doc.recipe());
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(doc.recipe());
    // Saved, the sound is in a file again, which the recipe starts from.
    doc.saveTo(dir.file("kept.wav"));
    ASSERT_TRUE(doc.recipe());
    EXPECT_EQ(doc.recipe()->source.path, dir.file("kept.wav"));
    expectRecipeMakesTheSound();
}

TEST_F(DocumentRecipeTest, ASaveOverAMixingFileStartsTheRecipeFromTheSavedFile)
{
    const std::string other = dir.file("other.wav");
    test::WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(500, 200)).writeTo(other);
    ASSERT_TRUE(doc.openFile(source));
    doc.setEditMode(EditKind::emMixing);
    doc.setMixFileName(other);
    doc.Apply(PreviewKind::psEdit);
    doc.saveTo(other);
    EXPECT_EQ(doc.recipe()->source.path, other);
    EXPECT_TRUE(doc.recipe()->steps.empty());
}

} // namespace
} // namespace purmok
