// ぷるもっく: the program's start. Builds the document with the real player and boxes, and the
// window over it.
#include "document/Document.h"
#include "processing/Builders.h"
#include "storage/ScratchDir.h"
#include "storage/ScratchFile.h"
#include "ui/AppLook.h"
#include "ui/FileChooser.h"
#include "ui/LanguageChoice.h"
#include "ui/LeftCaptureOnly.h"
#include "ui/PlayFailureReport.h"
#include "ui/QtMessages.h"
#include "ui/SdlPlayer.h"
#include "ui/StartupProbe.h"
#include "ui/Unit1.h"
#include "ui/UserSettings.h"
#include "ui/WindowScale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdlib>

namespace {

/// The executable's directory with its trailing separator: the scratch file and the default
/// document live there when it can be written, else in the user's cache folder.
std::string programDir()
{
    return QFile::encodeName(QDir(QCoreApplication::applicationDirPath()).absolutePath())
               .toStdString() +
           "/";
}

} // namespace

int main(int argc, char* argv[])
{
    // The window's size comes before the application: Qt reads its scale factor as it starts.
    purmok::applySavedWindowScale();
    QApplication app(argc, argv);
    purmok::applyLook(app);
    // The language is read once, here: a change in the menu takes effect at the next start.
    const purmok::Language language = purmok::installTranslators(
        app, purmok::chosenLanguage(*purmok::openUserSettings(), std::getenv("LANGUAGE")));
    purmok::installStartupProbe(app);
    app.installEventFilter(new purmok::LeftCaptureOnly(&app)); // only the left button captures
    purmok::QtMessages messages(language);
    purmok::PlayFailureReport playFailure(messages);
    purmok::SdlPlayer player([&playFailure](const std::string& reason) { playFailure(reason); });
    purmok::QtFileChooser files;
    const std::string scratchDir = purmok::prepareScratchDir(programDir());
    // This editor's own scratch file while it runs, beside any other editor's.
    const purmok::ScratchFile scratch(scratchDir);
    const purmok::ProcessingBuilders builders;
    purmok::Document doc(player, messages, scratchDir, builders, scratch.name());
    // The first argument, exactly as typed.
    const QString commandLineFile = app.arguments().value(1);
    purmok::TForm1 form(doc, messages, files, commandLineFile);
    messages.setParent(&form);
    form.show();
    // Placed once more after the window manager has framed it: now the frame stands there.
    QTimer::singleShot(100, &form, [&form] { form.placeOnScreen(); });
    return app.exec();
}
