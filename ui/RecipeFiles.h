// Recipes from the window: the レシピを保存 and レシピを開く items of the ファイル menu.
#pragma once

#include "document/Document.h"
#include "document/Messages.h"
#include "exchange/RecipeImport.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace purmok {

class FileChooser;

/// What the recipe items do. The window owns it; it adds its two items to the file menu and
/// wires them. The recipe comes from the document, which records every applied change.
class RecipeFiles : public QObject
{
    Q_OBJECT
public:
    /// Adds a separator (RecipeN1), "レシピを保存(&R)..." (SaveRecipe1) and "レシピを開く(&L)..."
    /// (OpenRecipe1) to `fileMenu` before `before`. Dialogs and boxes open over `window`;
    /// `askToSave` is the window's save question, false when the user cancelled.
    RecipeFiles(Document& doc, Messages& messages, FileChooser& files, QWidget* window,
                QMenu* fileMenu, QAction* before, std::function<bool()> askToSave);

    /// The save dialog, then the recipe of the current sound written whole or not at all.
    void saveRecipe();
    /// The save question, the open dialog, then the recipe rendered as a new, unsaved sound. A
    /// recipe that can't be read or rendered is reported with its line, and nothing changes.
    void openRecipe();

signals:
    /// A recipe was rendered as the document named `fileName`.
    void recipeOpened(const QString& fileName);

private:
    Document& m_doc;
    Messages& m_messages;
    FileChooser& m_files;
    QWidget* m_window;
    std::function<bool()> m_askToSave;
    FileImporter m_importer;
};

} // namespace purmok
