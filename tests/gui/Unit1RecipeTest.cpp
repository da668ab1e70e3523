// Recipes from the window: the changes applied by clicks and keys give a recipe whose render by
// purmok-cli is byte for byte the saved sound; undone steps are left out; a recipe opens as a new,
// unsaved sound, and one that can't be rendered changes nothing.
#include "ModalDialogs.h"
#include "MouseThroughWindow.h"
#include "WindowFixture.h"

#include "tests/exchange/SoundFixtures.h"
#include "tests/support/RunCli.h"
#include "tests/support/WavBuilder.h"
#include "ui/ImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace purmok;
using namespace purmok::test;

namespace {

/// The lines of a text file.
QStringList fileLines(const std::string& path)
{
    return QString::fromStdString(slurp(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/// A window shown and active, driven by the mouse and the keyboard through it.
struct DrivenWindow
{
    Window w;
    MouseThroughWindow mouse{w.form.get()};

    DrivenWindow() { w.showActive(); }

    /// A left click in the middle of the control `name`.
    void click(const char* name)
    {
        auto* control = w.child<QWidget>(name);
        const QPoint middle = control->rect().center();
        mouse.press(Qt::LeftButton, control, middle);
        mouse.release(Qt::LeftButton, control, middle);
    }

    /// `key` pressed `times` times on the control `name`, which takes the focus first.
    void keys(const char* name, Qt::Key key, int times = 1)
    {
        w.child<QWidget>(name)->setFocus();
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(w.form->windowHandle(), key);
        }
    }

    /// A drag on the overview from column `from` to column `to`: the nearer marker follows.
    void dragMarker(int from, int to)
    {
        auto* overview = w.child<QWidget>("Image1");
        mouse.press(Qt::LeftButton, overview, QPoint(from, 50));
        mouse.move(overview, QPoint(to, 50));
        mouse.release(Qt::LeftButton, overview, QPoint(to, 50));
    }

    /// "名前を付けて保存" to `path`.
    void saveSoundAs(const std::string& path)
    {
        w.files.saveAnswers = {QString::fromStdString(path)};
        w.action("SaveAs1")->trigger();
    }

    /// "レシピを保存" to `path`.
    void saveRecipe(const std::string& path)
    {
        w.files.saveAnswers = {QString::fromStdString(path)};
        w.action("SaveRecipe1")->trigger();
    }

    /// `recipe` rendered by purmok-cli into `out`; its exit status.
    static int cliRender(const std::string& recipe, const std::string& out)
    {
        return runCli("render " + shellQuoted(recipe) + " " + shellQuoted(out));
    }
};

} // namespace

class Unit1RecipeTest : public QObject
{
    Q_OBJECT

private slots:
    void theFileMenuHoldsTheRecipeItems()
    {
        Window w;
        QCOMPARE(w.action("SaveRecipe1")->text(), u8("レシピを保存(&R)..."));
        QCOMPARE(w.action("OpenRecipe1")->text(), u8("レシピを開く(&L)..."));
        QCOMPARE(w.action("SaveRecipe1")->property("helpContext").toInt(), 52);
        QCOMPARE(w.action("OpenRecipe1")->property("helpContext").toInt(), 52);
    }

    void theSavedSoundIsTheRenderOfTheSavedRecipe()
    {
        DrivenWindow d;
        Window& w = d.w;
        const std::string mix = w.dir.file("hit.wav");
        std::vector<std::int16_t> hit(3000);
        for (std::size_t i = 0; i < hit.size(); ++i) {
            hit[i] = static_cast<std::int16_t>((static_cast<int>(i) * 1237) % 30000 - 15000);
        }
        WavBuilder::pcm16(22050, hit).writeTo(mix);

        // Length: two steps right on the bar, 1.2 s, then 適用.
        d.keys("SBlong", Qt::Key_Right, 2);
        d.click("Button7");
        QCOMPARE(w.doc.CurrentWave().SampleCount, 13230);
        // Noise over a stretch the markers select, with the sine curve; テスト draws noise before
        // 適用 takes that very candidate.
        d.dragMarker(30, 80);
        d.dragMarker(410, 300);
        d.click("H4");
        d.click("Button8");
        d.click("Button4");
        d.click("Button5");
        QCOMPARE(w.doc.recipe()->steps.back().seed, 0U);
        QVERIFY(w.doc.recipe()->steps.back().edit.SelStart > 1);
        // The waveform edit at the period bar's shortest period, 0.00001 s: below one sample,
        // which the period entry would refuse.
        d.keys("SBHensyu", Qt::Key_Home, 2);
        QCOMPARE(w.doc.Period(), 0.00001f);
        d.click("H1");
        d.keys("SB1", Qt::Key_PageUp, 3);
        d.click("Button5");
        // Mixing with a file chosen on the mixing panel.
        w.files.openAnswers = {QString::fromStdString(mix)};
        d.click("H6");
        d.click("Panel3");
        QCOMPARE(w.doc.MixFileName(), mix);
        d.click("Button5");
        // Format: 22 kHz, 16 bits.
        d.click("s2");
        d.click("bit");
        d.click("Button2");
        QCOMPARE(w.doc.CurrentWave().Format, pcmFormat(22050, 2));
        // Noise again, after a test that the next change discarded: its seed moved on.
        d.click("H4");
        d.click("Button4");
        d.click("UpDown1"); // a shift of the curve discards the candidate
        d.click("Button5");
        QVERIFY(w.doc.recipe()->steps.back().seed != 0U);
        QCOMPARE(w.doc.recipe()->steps.size(), 6U);

        const std::string saved = w.dir.file("saved.wav");
        const std::string recipe = w.dir.file("saved.precipe");
        d.saveSoundAs(saved);
        d.saveRecipe(recipe);
        QVERIFY(w.messages.boxes.empty());
        QCOMPARE(w.files.saveStartNames.back(),
                 QString::fromStdString(saved.substr(0, saved.size() - 3) + "precipe"));
        // Paths beside the recipe are written relative to it; the period as applied.
        const QStringList lines = fileLines(recipe);
        QCOMPARE(lines.filter(QStringLiteral("--mix hit.wav")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("edit --mode waveform"))
                     .value(0)
                     .contains(QStringLiteral("--period 0.00001 ")),
                 true);
        const std::string rendered = w.dir.file("rendered.wav");
        QCOMPARE(DrivenWindow::cliRender(recipe, rendered), 0);
        QVERIFY(fileBytes(rendered) == fileBytes(saved));
    }

    void anImportedSoundsRecipeRendersTheSameSound()
    {
        DrivenWindow d;
        Window& w = d.w;
        const std::string flac = w.dir.file("take.flac");
        writeSoundFile(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2, 24000,
                       [](std::int64_t i, int c) { return sineAt(i, 48000, 220.0 + 50 * c, 0.6); });
        w.files.importAnswers = {QString::fromStdString(flac)};
        whenModalShown<ImportDialog>([](ImportDialog* dialog) {
            auto* rate = dialog->findChild<QComboBox*>(QStringLiteral("rateChoice"));
            rate->setCurrentIndex(rate->findData(22050U));
            dialog->accept();
        });
        w.action("Import1")->trigger();
        QCOMPARE(w.doc.CurrentWave().Format, pcmFormat(22050, 2));
        d.click("H3"); // pitch
        d.click("Button5");

        const std::string saved = w.dir.file("imported.wav");
        const std::string recipe = w.dir.file("imported.precipe");
        d.saveSoundAs(saved);
        d.saveRecipe(recipe);
        QCOMPARE(fileLines(recipe).value(1),
                 QStringLiteral("import take.flac --rate 22050 --bits 16"));
        const std::string rendered = w.dir.file("rendered.wav");
        QCOMPARE(DrivenWindow::cliRender(recipe, rendered), 0);
        QVERIFY(fileBytes(rendered) == fileBytes(saved));
    }

    // The stretch and the channel chosen in the import dialog are part of the import step.
    void aStretchAndAChannelOfALongRecordingRenderTheSameSound()
    {
        DrivenWindow d;
        Window& w = d.w;
        const std::string flac = w.dir.file("field.flac");
        writeSoundFile(
            flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 48000 * 15,
            [](std::int64_t i, int c) { return sineAt(i, 48000, 330.0, c ? 0.7 : 0.2); });
        w.files.importAnswers = {QString::fromStdString(flac)};
        whenModalShown<ImportDialog>([](ImportDialog* dialog) {
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("startChoice"))->setValue(12.345);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("lengthChoice"))->setValue(2);
            auto* channel = dialog->findChild<QComboBox*>(QStringLiteral("channelChoice"));
            channel->setCurrentIndex(channel->findData(static_cast<int>(ChannelChoice::Loudest)));
            dialog->accept();
        });
        w.action("Import1")->trigger();
        QCOMPARE(w.doc.CurrentWave().SampleCount, 88200);
        d.click("H2"); // volume
        d.click("Button5");

        const std::string saved = w.dir.file("field.wav");
        const std::string recipe = w.dir.file("field.precipe");
        d.saveSoundAs(saved);
        d.saveRecipe(recipe);
        QCOMPARE(fileLines(recipe).value(1),
                 QStringLiteral("import field.flac --rate 44100 --bits 16 --start 12.345 "
                                "--length 2 --channel loudest"));
        const std::string rendered = w.dir.file("rendered.wav");
        QCOMPARE(DrivenWindow::cliRender(recipe, rendered), 0);
        QVERIFY(fileBytes(rendered) == fileBytes(saved));
    }

    void anUndoneStepIsLeftOutOfTheRecipe()
    {
        DrivenWindow d;
        Window& w = d.w;
        d.keys("SBlong", Qt::Key_Right, 3);
        d.click("Button7");
        d.click("s4");
        d.click("Button2");
        QTest::keyClick(w.form->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.doc.CurrentWave().Format, pcmFormat(11025, 1));

        const std::string recipe = w.dir.file("undone.precipe");
        d.saveRecipe(recipe);
        QCOMPARE(fileLines(recipe),
                 (QStringList{"purmok-recipe 1", "new --tenths 10", "length --tenths 13"}));
        const std::string saved = w.dir.file("undone.wav");
        d.saveSoundAs(saved);
        const std::string rendered = w.dir.file("rendered.wav");
        QCOMPARE(DrivenWindow::cliRender(recipe, rendered), 0);
        QVERIFY(fileBytes(rendered) == fileBytes(saved));

        // Redo brings the step back.
        QTest::keyClick(w.form->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
        d.saveRecipe(recipe);
        QCOMPARE(fileLines(recipe).value(3), QStringLiteral("convert --rate 44100 --bits 8"));
    }

    void aRecipeOpensAsANewUnsavedSound()
    {
        DrivenWindow d;
        Window& w = d.w;
        const std::string recipe = w.dir.file("steps.precipe");
        std::ofstream(recipe) << "purmok-recipe 1\n# a footstep\nnew --tenths 4\n"
                                 "edit --mode noise --points 10,90 --period 0.01\n"
                                 "export --format ogg\n";
        std::ofstream(w.dir.file("steps.wav")) << "a file that is there";
        d.keys("SBlong", Qt::Key_Right);
        d.click("Button7"); // unsaved: the question comes first
        w.messages.confirmAnswers = {ConfirmAnswer::No};
        w.files.openAnswers = {QString::fromStdString(recipe)};
        w.action("OpenRecipe1")->trigger();
        QCOMPARE(w.messages.boxes.size(), 1U);
        QCOMPARE(w.messages.boxes[0].kind, RecordingMessages::Kind::Confirm);

        QVERIFY(!w.doc.Saved());
        QVERIFY(!w.action("Undo1")->isEnabled());
        // Named after the recipe, never a file that exists.
        QCOMPARE(w.doc.FileName(), w.dir.file("steps (2).wav"));
        QCOMPARE(w.form->windowTitle(),
                 u8("ぷるもっく ") + QString::fromStdString(w.dir.file("steps (2).wav")));
        QCOMPARE(w.child<QLabel>("Label12")->text(), u8("0.40秒"));
        // The sound the command line renders, without its export.
        std::ofstream(w.dir.file("plain.precipe"))
            << "purmok-recipe 1\nnew --tenths 4\nedit --mode noise --points 10,90 --period 0.01\n";
        QCOMPARE(DrivenWindow::cliRender(w.dir.file("plain.precipe"), w.dir.file("cli.wav")), 0);
        QVERIFY(samplesOf(fileBytes(w.dir.file("cli.wav"))) == *w.doc.CurrentWave().Data);

        // Saved again, the recipe keeps its steps and its export, the seed now written out.
        const std::string again = w.dir.file("again.precipe");
        d.saveRecipe(again);
        QCOMPARE(fileLines(again), (QStringList{"purmok-recipe 1", "new --tenths 4",
                                                "edit --mode noise --points 10,90 --period 0.01 "
                                                "--select 1:4410 --seed 0",
                                                "export --format ogg"}));
    }

    void aRecipeThatCannotBeRenderedChangesNothing_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown step") << "new\n\nedt --mode volume\n"
                                      << u8("5 行目: 「edt」という手順はありません。");
        QTest::newRow("bad value") << "new --tenths 500\n"
                                   << u8("3 行目: 「--tenths 500」の値が正しくありません。");
        QTest::newRow("missing file") << "open gone.wav\n"
                                      << u8("3 行目: %1: 読めません (No such file or directory)。");
        QTest::newRow("selection outside")
            << "new --tenths 1\nedit --mode volume --points 1,2 --period 1 --select 1:5000\n"
            << u8("4 行目: 選択範囲 1:5000 が音の外にあります (音は 1102 サンプル)。");
    }
    void aRecipeThatCannotBeRenderedChangesNothing()
    {
        QFETCH(QString, steps);
        QFETCH(QString, reason);
        Window w;
        w.child<QPushButton>("Button7")->click();
        const std::vector<std::uint8_t> before = *w.doc.CurrentWave().Data;
        const std::string recipe = w.dir.file("bad.precipe");
        std::ofstream(recipe) << "purmok-recipe 1\n\n" << steps.toStdString();
        w.messages.confirmAnswers = {ConfirmAnswer::No};
        w.files.openAnswers = {QString::fromStdString(recipe)};
        w.action("OpenRecipe1")->trigger();
        QCOMPARE(w.messages.boxes.size(), 2U);
        QCOMPARE(QString::fromStdString(w.messages.boxes[1].text),
                 QString::fromStdString(recipe) + u8("\r\rこのレシピから音を作れません。\r") +
                     reason.arg(QString::fromStdString(w.dir.file("gone.wav"))));
        QVERIFY(*w.doc.CurrentWave().Data == before);
        QVERIFY(w.action("Undo1")->isEnabled());
        QVERIFY(!w.doc.Saved());
    }

    void aSoundNoRecipeMakesIsNotSavedAsOne()
    {
        DrivenWindow d;
        Window& w = d.w;
        const std::string source = w.dir.file("source.wav");
        WavBuilder::pcm(11025, 1, std::vector<std::uint8_t>(4000, 90)).writeTo(source);
        QVERIFY(w.doc.openFile(source));
        d.keys("SBlong", Qt::Key_Left, 5);
        d.click("Button7");
        // 上書き保存 replaces the source: its recipe is now that file alone.
        w.action("K1")->trigger();
        d.saveRecipe(w.dir.file("after.precipe"));
        QCOMPARE(fileLines(w.dir.file("after.precipe")),
                 (QStringList{"purmok-recipe 1", "open source.wav"}));
        // The sound before the save is in no file any more.
        QTest::keyClick(w.form->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        const std::size_t dialogs = w.files.saveTitles.size();
        w.action("SaveRecipe1")->trigger();
        QCOMPARE(w.files.saveTitles.size(), dialogs);
        QCOMPARE(w.messages.boxes.size(), 1U);
        QCOMPARE(QString::fromStdString(w.messages.boxes[0].text),
                 QString::fromStdString(source) +
                     u8("\r\rこの音はファイルから作った手順をたどれないため、レシピに保存できませ"
                        "ん。"));
    }
};

PURMOK_GUI_TEST_MAIN(Unit1RecipeTest)
#include "Unit1RecipeTest.moc"
