// The real open and save dialogs, answered by typing a name as a user does: their titles,
// filter, default suffix and the names they start with.
#include "ModalDialogs.h"
#include "WindowFixture.h"

#include <QFileDialog>
#include <QLineEdit>

#include <functional>

using namespace purmok;
using namespace purmok::test;

namespace {

/// What a dialog showed before it was answered.
struct Seen
{
    QString title;
    QStringList filters;
    QString startName; ///< the name box's text when the dialog opened
    QString folder;    ///< the folder it showed
};

/// Answers the next file dialog: types `name` into its name box and presses Return, or presses
/// Escape when `name` is empty.
void answerNextDialog(Seen& seen, const QString& name)
{
    // Register the answer before the chooser call that opens the dialog: that call returns only
    // once the dialog is closed, so nothing can be typed after it. `name` is captured by copy,
    // since callers pass temporaries; `seen` is captured by reference, so the caller's object must
    // still be alive when the dialog appears.
    whenModalShown<QFileDialog>([&seen, name](QFileDialog* dialog) {
        // The box is found by the object name Qt gives it in its own widget dialog, so these tests
        // depend on that dialog and not on the platform's native one.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        // Taken before any key is sent, because setText() replaces the start name and the answer
        // closes the dialog. The values stand in the order of Seen's members.
        seen = {dialog->windowTitle(), dialog->nameFilters(), edit->text(),
                dialog->directory().absolutePath()};
        // An empty name stands for the user's cancel, so this helper can't be used to press Return
        // on an empty box.
        if (name.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Escape);
            return;
        }
        // Replaces the whole text, so the name the dialog started with never gets mixed into the
        // typed one.
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

} // namespace

class FileChooserTest : public QObject
{
    Q_OBJECT

    /// Each test function's own settings: no folder chosen before.
    std::optional<SettingsFolder> m_settings;

private slots:
    // Qt Test calls init() before each test function. emplace() destroys the SettingsFolder of the
    // test before, then builds a new one, so a folder remembered in one test can't decide where a
    // dialog of the next one starts.
    void init() { m_settings.emplace(); }
    void saveDialogAddsTheSuffixAndStartsWithTheDocumentName()
    {
        TempDir dir;
        QtFileChooser chooser;
        Seen seen;
        // Typed with its folder but without a suffix: "take1" has to come back as "take1.wav" in
        // the same folder.
        answerNextDialog(seen, QString::fromStdString(dir.file("take1")));
        const std::optional<QString> chosen = chooser.chooseSaveFile(
            nullptr, u8("名前を付けて保存"), QString::fromStdString(dir.file("NewFile.wav")));
        QCOMPARE(seen.title, u8("名前を付けて保存"));
        QCOMPARE(seen.filters, QStringList{QStringLiteral("Wave File (*.wav)")});
        // The chooser was given a full path, but the name box holds only its last part.
        QCOMPARE(seen.startName, QStringLiteral("NewFile.wav"));
        // Must come before `*chosen`: a failed QVERIFY leaves the test function, so an empty
        // optional is not dereferenced.
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, QString::fromStdString(dir.file("take1.wav")));
    }

    void cancelledDialogChoosesNothing()
    {
        QtFileChooser chooser;
        Seen seen;
        answerNextDialog(seen, {});
        QVERIFY(!chooser.chooseOpenFile(nullptr, u8("開く")).has_value());
        // Proves that a dialog did open and was the one cancelled. A chooser that returned nothing
        // without asking would pass the check above.
        QCOMPARE(seen.title, u8("開く"));
    }

    void openDialogStartsWithTheFileLastChosenInIt()
    {
        TempDir dir;
        const std::string path = dir.file("mix.wav");
        // The file is made first so that the open dialog has an existing one to accept. One letter
        // is enough, as only the choosing is tested and not the sound.
        std::ofstream(path) << "x";
        QtFileChooser chooser;
        Seen seen;
        answerNextDialog(seen, QString::fromStdString(path));
        QCOMPARE(chooser.chooseOpenFile(nullptr, u8("ミキシングするファイル")),
                 std::optional<QString>(QString::fromStdString(path)));
        QCOMPARE(seen.filters, QStringList{QStringLiteral("Wave File (*.wav)")});
        // The second round uses the same chooser and is cancelled. That still shows what was
        // remembered, since `seen` is filled before Escape is pressed.
        answerNextDialog(seen, {});
        QVERIFY(!chooser.chooseOpenFile(nullptr, u8("開く")).has_value());
        QCOMPARE(seen.title, u8("開く"));
        QCOMPARE(seen.startName, QStringLiteral("mix.wav"));
    }

    // A curve saved under a name typed without a folder goes to the folder the dialog started
    // in, the curve library, with the curve suffix added.
    void curveDialogsStartInTheLibraryAndAddTheSuffix()
    {
        TempDir dir;
        // The folder name is joined on without a slash, so this relies on dir.path() ending in
        // one. Otherwise the library would be made beside the temporary folder and not in it.
        const QString library = QString::fromStdString(dir.path()) + QStringLiteral("curves");
        QVERIFY(QDir().mkpath(library));
        QtFileChooser chooser;
        Seen seen;
        answerNextDialog(seen, QStringLiteral("wobble"));
        const std::optional<QString> saved = chooser.chooseCurveSaveFile(
            nullptr, u8("カーブを保存"), library + QStringLiteral("/curve.pcurve"));
        QCOMPARE(seen.filters, QStringList{u8("カーブ (*.pcurve)")});
        QCOMPARE(seen.startName, QStringLiteral("curve.pcurve"));
        QCOMPARE(saved, std::optional<QString>(library + QStringLiteral("/wobble.pcurve")));

        // Puts a file where the name chosen above points, so the open dialog finds "wobble.pcurve"
        // when it is typed without a folder.
        std::ofstream((library + QStringLiteral("/wobble.pcurve")).toStdString()) << "x";
        answerNextDialog(seen, QStringLiteral("wobble.pcurve"));
        const std::optional<QString> opened =
            chooser.chooseCurveOpenFile(nullptr, u8("カーブを開く"), library);
        QCOMPARE(seen.title, u8("カーブを開く"));
        // Here the library is both the folder passed in and the one last used.
        // dialogsStartInTheFolderTheyLastUsed() keeps the two apart to show which one wins.
        QCOMPARE(seen.folder, library);
        QCOMPARE(opened, std::optional<QString>(library + QStringLiteral("/wobble.pcurve")));
    }

    void importDialogOffersItsFiltersAndStartsWithTheFileLastImported()
    {
        TempDir dir;
        const std::string path = dir.file("boom.flac");
        std::ofstream(path) << "x";
        // The caller supplies these, unlike the fixed filters of the open dialog. Two entries let
        // the comparison below cover their order as well.
        const QStringList filters{QStringLiteral("Sound (*.flac *.wav)"),
                                  QStringLiteral("All (*)")};
        QtFileChooser chooser;
        Seen seen;
        answerNextDialog(seen, QString::fromStdString(path));
        QCOMPARE(chooser.chooseImportFile(nullptr, u8("取り込み"), filters),
                 std::optional<QString>(QString::fromStdString(path)));
        QCOMPARE(seen.title, u8("取り込み"));
        QCOMPARE(seen.filters, filters);
        answerNextDialog(seen, {});
        QVERIFY(!chooser.chooseImportFile(nullptr, u8("取り込み"), filters).has_value());
        QCOMPARE(seen.startName, QStringLiteral("boom.flac"));
        // The open dialog keeps its own file.
        answerNextDialog(seen, {});
        QVERIFY(!chooser.chooseOpenFile(nullptr, u8("開く")).has_value());
        // Empty although "boom.flac" was chosen a moment ago: if both dialogs shared one
        // remembered file, it would show up here.
        QCOMPARE(seen.startName, QString());
    }

    void exportDialogAddsItsFormatsSuffix()
    {
        TempDir dir;
        QtFileChooser chooser;
        Seen seen;
        answerNextDialog(seen, QString::fromStdString(dir.file("take1")));
        // The caller gives both the filter and the suffix. The typed "take1" has to gain "ogg"
        // from the last argument, and "boom.ogg" serves only as the start name.
        const std::optional<QString> chosen = chooser.chooseExportFile(
            nullptr, u8("書き出し"), QString::fromStdString(dir.file("boom.ogg")),
            QStringLiteral("Ogg Vorbis (*.ogg)"), QStringLiteral("ogg"));
        QCOMPARE(seen.title, u8("書き出し"));
        QCOMPARE(seen.filters, QStringList{QStringLiteral("Ogg Vorbis (*.ogg)")});
        QCOMPARE(seen.startName, QStringLiteral("boom.ogg"));
        QCOMPARE(chosen, std::optional<QString>(QString::fromStdString(dir.file("take1.ogg"))));
    }

    void recipeDialogsAddTheSuffixAndKeepTheRecipeLastOpened()
    {
        TempDir dir;
        QtFileChooser chooser;
        Seen seen;
        answerNextDialog(seen, QString::fromStdString(dir.file("footstep")));
        const std::optional<QString> saved = chooser.chooseRecipeSaveFile(
            nullptr, u8("レシピを保存"), QString::fromStdString(dir.file("step.precipe")));
        QCOMPARE(seen.title, u8("レシピを保存"));
        QCOMPARE(seen.filters, QStringList{u8("レシピ (*.precipe)")});
        QCOMPARE(seen.startName, QStringLiteral("step.precipe"));
        QCOMPARE(saved,
                 std::optional<QString>(QString::fromStdString(dir.file("footstep.precipe"))));

        std::ofstream(dir.file("footstep.precipe")) << "x";
        answerNextDialog(seen, QString::fromStdString(dir.file("footstep.precipe")));
        QVERIFY(chooser.chooseRecipeOpenFile(nullptr, u8("レシピを開く")).has_value());
        QCOMPARE(seen.filters, QStringList{u8("レシピ (*.precipe)")});
        answerNextDialog(seen, {});
        QVERIFY(!chooser.chooseRecipeOpenFile(nullptr, u8("レシピを開く")).has_value());
        QCOMPARE(seen.startName, QStringLiteral("footstep.precipe"));
        // The sound's open dialog keeps its own file.
        answerNextDialog(seen, {});
        QVERIFY(!chooser.chooseOpenFile(nullptr, u8("開く")).has_value());
        // Neither the recipe saved nor the recipe opened above may appear as the sound to open.
        QCOMPARE(seen.startName, QString());
    }

    // A dialog that chose a file starts in its folder the next time, in a later run too (a
    // chooser made anew); each kind of dialog keeps its own folder, and a folder that is gone is
    // passed over.
    void dialogsStartInTheFolderTheyLastUsed()
    {
        TempDir dir;
        const QString root = QString::fromStdString(dir.path());
        // `library` and `elsewhere` are only ever passed to the dialogs as places to start; the
        // files are chosen in `sounds`, `imports` and `exports`. A dialog that ignored its
        // remembered folder would therefore show one of the first two.
        const QString library = root + QStringLiteral("library");
        const QString sounds = root + QStringLiteral("sounds");
        const QString elsewhere = root + QStringLiteral("elsewhere");
        const QString exports = root + QStringLiteral("exports");
        const QString imports = root + QStringLiteral("imports");
        for (const QString& folder : {library, sounds, elsewhere, exports, imports}) {
            QVERIFY(QDir().mkpath(folder));
        }
        // Only the files to be opened have to exist; the export below names a new one.
        for (const QString& file :
             {sounds + QStringLiteral("/a.wav"), imports + QStringLiteral("/b.flac"),
              sounds + QStringLiteral("/c.pcurve")}) {
            std::ofstream(file.toStdString()) << "x";
        }
        const QStringList filters{QStringLiteral("All (*)")};
        const QString ogg = QStringLiteral("Ogg Vorbis (*.ogg)");
        {
            // This chooser is gone at the end of the block, before the next is made, so whatever
            // the next one knows must have been kept outside the object.
            QtFileChooser chooser;
            Seen seen;
            answerNextDialog(seen, sounds + QStringLiteral("/a.wav"));
            QVERIFY(chooser.chooseOpenFile(nullptr, u8("開く")));
            answerNextDialog(seen, imports + QStringLiteral("/b.flac"));
            QVERIFY(chooser.chooseImportFile(nullptr, u8("取り込み"), filters));
            // Chosen in `sounds` while `library` is passed as the start, so the two folders differ
            // for the checks further down.
            answerNextDialog(seen, sounds + QStringLiteral("/c.pcurve"));
            QVERIFY(chooser.chooseCurveOpenFile(nullptr, u8("カーブを開く"), library));
            answerNextDialog(seen, exports + QStringLiteral("/d"));
            QCOMPARE(chooser.chooseExportFile(nullptr, u8("書き出し"),
                                              elsewhere + QStringLiteral("/boom.ogg"), ogg,
                                              QStringLiteral("ogg")),
                     std::optional<QString>(exports + QStringLiteral("/d.ogg")));
        }

        QtFileChooser restarted;
        struct Case
        {
            const char* dialog;
            std::function<void(QtFileChooser&)> open;
            QString folder;
            // Empty for the open and import dialogs, although "a.wav" and "b.flac" were chosen
            // before: a new chooser knows the folder again, but not the file.
            QString startName;
        };
        // The curve save row expects `sounds`, where only the curve open dialog has been, so the
        // two curve dialogs share one folder. The lambdas refer to locals of this function, which
        // outlive the array.
        const Case cases[] = {
            {"open", [](QtFileChooser& c) { c.chooseOpenFile(nullptr, u8("開く")); }, sounds, {}},
            {"import",
             [&](QtFileChooser& c) { c.chooseImportFile(nullptr, u8("取り込み"), filters); },
             imports,
             {}},
            {"curve open",
             [&](QtFileChooser& c) { c.chooseCurveOpenFile(nullptr, u8("カーブを開く"), library); },
             sounds,
             {}},
            {"curve save",
             [&](QtFileChooser& c) {
                 // Of the path passed in, only the file name is used here: the dialog shows
                 // "curve.pcurve" in `sounds`, not in `library`.
                 c.chooseCurveSaveFile(nullptr, u8("カーブを保存"),
                                       library + QStringLiteral("/curve.pcurve"));
             },
             sounds, QStringLiteral("curve.pcurve")},
            {"export",
             [&](QtFileChooser& c) {
                 c.chooseExportFile(nullptr, u8("書き出し"),
                                    elsewhere + QStringLiteral("/other.ogg"), ogg,
                                    QStringLiteral("ogg"));
             },
             exports, QStringLiteral("other.ogg")},
        };
        for (const Case& c : cases) {
            Seen seen;
            // Each row is cancelled, and the chooser's result is dropped, as only what the dialog
            // showed matters.
            answerNextDialog(seen, {});
            c.open(restarted);
            // The row's name is the failure message; without it a failure in this loop would not
            // tell which dialog it was.
            QVERIFY2(seen.folder == c.folder, c.dialog);
            QVERIFY2(seen.startName == c.startName, c.dialog);
        }

        // The save dialog of a sound keeps starting at the document's own name.
        Seen seen;
        answerNextDialog(seen, {});
        restarted.chooseSaveFile(nullptr, u8("名前を付けて保存"),
                                 elsewhere + QStringLiteral("/NewFile.wav"));
        QCOMPARE(seen.folder, elsewhere);

        // These are the folders remembered for the curve and export dialogs. With them gone, each
        // dialog has to fall back to the folder passed to it: `library` for the curve, `elsewhere`
        // for the export.
        QVERIFY(QDir(sounds).removeRecursively());
        QVERIFY(QDir(exports).removeRecursively());
        QtFileChooser afterRemoval;
        answerNextDialog(seen, {});
        afterRemoval.chooseCurveOpenFile(nullptr, u8("カーブを開く"), library);
        QCOMPARE(seen.folder, library);
        answerNextDialog(seen, {});
        afterRemoval.chooseExportFile(nullptr, u8("書き出し"),
                                      elsewhere + QStringLiteral("/other.ogg"), ogg,
                                      QStringLiteral("ogg"));
        QCOMPARE(seen.folder, elsewhere);
    }
};

PURMOK_GUI_TEST_MAIN(FileChooserTest)
#include "FileChooserTest.moc"
