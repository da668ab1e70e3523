// Recipes from the window: the レシピを保存 and レシピを開く items of the ファイル menu.
#include "ui/RecipeFiles.h"

#include "base/MessageText.h"
#include "document/Recipe.h"
#include "document/RecipeRender.h"
#include "exchange/Import.h"
#include "exchange/SoundFile.h"
#include "ui/FileChooser.h"
#include "ui/Guarded.h"
#include "ui/QtStrings.h"
#include "ui/RefusalTexts.h"
#include "ui/Texts.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace purmok {

namespace {

/// The help context of the recipe items' page.
constexpr int kRecipeHelpContext = 52;

/// The reason of a refusal of a recipe's step, in the window's words: a period names the text
/// it refused.
QString reasonOf(const Refusal& r)
{
    const QString reason = QString::fromStdString(refusalText(r));
    switch (r.kind) {
    case RefusalKind::PeriodEmpty:
    case RefusalKind::PeriodMalformed:
    case RefusalKind::PeriodNotPositive:
    case RefusalKind::PeriodOutOfRange:
    case RefusalKind::PeriodTooLong:
        return QStringLiteral("--period ") + QString::fromStdString(r.detail) +
               QStringLiteral(": ") + reason;
    default:
        return reason;
    }
}

/// The message of the recipe `path` refused: the path, an empty line, the refusal, then its
/// line, the file it concerns and the reason.
std::string refusalMessage(const std::string& path, const Refusal& r, const std::string& file)
{
    QString where;
    if (r.line > 0) {
        where += tx(texts::kRecipeLine).arg(r.line);
    }
    if (!file.empty()) {
        where += tx(texts::kRecipeFile).arg(toQPath(file));
    }
    return aboutFile(path,
                     onLines(txs(texts::kRecipeRefused), (where + reasonOf(r)).toStdString()));
}

} // namespace

RecipeFiles::RecipeFiles(Document& doc, Messages& messages, FileChooser& files, QWidget* window,
                         QMenu* fileMenu, QAction* before, std::function<bool()> askToSave)
    : QObject(window), m_doc(doc), m_messages(messages), m_files(files), m_window(window),
      m_askToSave(std::move(askToSave))
{
    const auto item = [&](const char* name, const char* caption) {
        auto* action = new QAction(tx(caption), fileMenu);
        action->setObjectName(QLatin1String(name));
        action->setProperty("helpContext", kRecipeHelpContext);
        fileMenu->insertAction(before, action);
        return action;
    };
    fileMenu->insertSeparator(before)->setObjectName(QStringLiteral("RecipeN1"));
    connect(item("SaveRecipe1", texts::kSaveRecipeItem), &QAction::triggered, this,
            &RecipeFiles::saveRecipe);
    connect(item("OpenRecipe1", texts::kOpenRecipeItem), &QAction::triggered, this,
            &RecipeFiles::openRecipe);
}

void RecipeFiles::saveRecipe()
{
    guarded(m_messages, [&] {
        const std::optional<Recipe> recipe = m_doc.recipe();
        if (!recipe) {
            m_messages.showMessage(aboutFile(m_doc.FileName(), txs(texts::kRecipeUnnamed)));
            return;
        }
        const std::string startName =
            withExtension(m_doc.FileName(), std::string(kRecipeFileSuffix));
        const std::optional<QString> chosen =
            m_files.chooseRecipeSaveFile(m_window, tx(texts::kSaveRecipeTitle), toQPath(startName));
        if (chosen) {
            writeRecipeFile(toPath(*chosen), *recipe);
        }
    });
}

void RecipeFiles::openRecipe()
{
    guarded(m_messages, [&] {
        if (!m_askToSave()) {
            return;
        }
        const std::optional<QString> chosen =
            m_files.chooseRecipeOpenFile(m_window, tx(texts::kOpenRecipeTitle));
        if (!chosen) {
            return;
        }
        const std::string path = toPath(*chosen);
        const RecipeFileOutcome read = readRecipeFile(path);
        if (read.refusal) {
            m_messages.showMessage(refusalMessage(path, *read.refusal, {}));
            return;
        }
        // Rendered apart from the document, which changes only once the whole recipe is made.
        RenderOutcome rendered = renderRecipe(read.recipe, m_doc.builders(), m_importer);
        if (rendered.refusal) {
            m_messages.showMessage(refusalMessage(path, *rendered.refusal, rendered.file));
            return;
        }
        // Named after the recipe, never an existing file: a save must not write over one.
        const std::string fileName = importedFileName(path);
        m_doc.adoptSound(std::move(rendered.sound), fileName, false, std::move(rendered.rendered));
        emit recipeOpened(toQPath(fileName));
    });
}

} // namespace purmok
