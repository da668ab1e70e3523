// The open and save dialogs behind a small interface, so tests answer them without a dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace purmok {

/// The eight file dialogs of the window: open and save of a sound, of a curve and of a recipe,
/// the import's open and the export's save. Each returns the chosen path, or none when the user
/// cancelled. The open, import, export and curve dialogs start in the folder they last chose a
/// file in, in this run or an earlier one (QtFileChooser keeps the folders in the user's
/// settings).
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    /// The open dialog "OD" with `title`: the file must exist. It starts with the file last
    /// chosen in it, or before the first choice of the run in the folder of the last one.
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const QString& title) = 0;
    /// The save dialog "SD" with `title`, starting with `fileName`; it asks before replacing an
    /// existing file.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title,
                                                  const QString& fileName) = 0;
    /// The open dialog of a curve file with `title`, starting in the folder a curve was last
    /// opened from or saved to, or in `folder` (the curve library) before the first.
    virtual std::optional<QString> chooseCurveOpenFile(QWidget* parent, const QString& title,
                                                       const QString& folder) = 0;
    /// The save dialog of a curve file with `title`, starting with `fileName`'s name in the
    /// folder a curve was last opened from or saved to, or with `fileName` itself before the
    /// first; its folder takes a name typed without one. It asks before replacing a file.
    virtual std::optional<QString> chooseCurveSaveFile(QWidget* parent, const QString& title,
                                                       const QString& fileName) = 0;
    /// The open dialog of an import with `title` and the name filters `filters` (Qt's form,
    /// "Name (*.a *.b)"); the file must exist. It starts with the file last imported, or before
    /// the first import of the run in the folder of the last one.
    virtual std::optional<QString> chooseImportFile(QWidget* parent, const QString& title,
                                                    const QStringList& filters) = 0;
    /// The save dialog of an export with `title`, starting with `fileName`'s name in the folder
    /// of the last export, or with `fileName` itself before the first, offering the one name
    /// filter `filter` and adding `suffix` to a name without one; it asks before replacing an
    /// existing file.
    virtual std::optional<QString> chooseExportFile(QWidget* parent, const QString& title,
                                                    const QString& fileName, const QString& filter,
                                                    const QString& suffix) = 0;
    /// The open dialog of a recipe with `title`; the file must exist. It starts with the recipe
    /// last chosen in it.
    virtual std::optional<QString> chooseRecipeOpenFile(QWidget* parent, const QString& title) = 0;
    /// The save dialog of a recipe with `title`, starting with `fileName`; it asks before
    /// replacing an existing file.
    virtual std::optional<QString> chooseRecipeSaveFile(QWidget* parent, const QString& title,
                                                        const QString& fileName) = 0;
};

/// Qt's own (non-native) dialogs: the same on every desktop, no read-only check box. The sound
/// dialogs have the filter "Wave File (*.wav)" and the default suffix "wav"; the curve dialogs
/// "カーブ (*.pcurve)" and "pcurve"; the recipe dialogs "レシピ (*.precipe)" and "precipe".
class QtFileChooser : public FileChooser
{
public:
    std::optional<QString> chooseOpenFile(QWidget* parent, const QString& title) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title,
                                          const QString& fileName) override;
    std::optional<QString> chooseCurveOpenFile(QWidget* parent, const QString& title,
                                               const QString& folder) override;
    std::optional<QString> chooseCurveSaveFile(QWidget* parent, const QString& title,
                                               const QString& fileName) override;
    std::optional<QString> chooseImportFile(QWidget* parent, const QString& title,
                                            const QStringList& filters) override;
    std::optional<QString> chooseExportFile(QWidget* parent, const QString& title,
                                            const QString& fileName, const QString& filter,
                                            const QString& suffix) override;
    std::optional<QString> chooseRecipeOpenFile(QWidget* parent, const QString& title) override;
    std::optional<QString> chooseRecipeSaveFile(QWidget* parent, const QString& title,
                                                const QString& fileName) override;

private:
    QString m_lastOpened;   ///< the open dialog's file name, kept from one use to the next
    QString m_lastImported; ///< the import dialog's file name, kept likewise
    QString m_lastRecipe;   ///< the recipe open dialog's file name, kept likewise
};

} // namespace purmok
