// The yardstick of the editor's start-up: a bare Qt window of the editor's client size under a
// menu bar, built like the editor and shown the same way, with nothing else in it.
#include "ui/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    purmok::installStartupProbe(app);

    QMainWindow window;
    auto* client = new QWidget(&window);
    client->setFixedSize(464, 296);
    window.setCentralWidget(client);
    window.menuBar()->setNativeMenuBar(false);
    window.menuBar()
        ->addMenu(QString::fromUtf8("ファイル(&F)"))
        ->addAction(QString::fromUtf8("終了(&X)"));
    window.setWindowTitle(QString::fromUtf8("ぷるもっく"));
    window.show();
    return app.exec();
}
