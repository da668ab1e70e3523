// The window's libraries of sound: none is loaded when the window comes up, each is loaded by
// the first work that needs it (SDL by the player, libsndfile by the import's file filter or a
// probe, libsoxr by a change of rate), and that work then does what it does when linked.
#include "exchange/Resample.h"
#include "exchange/SoundFile.h"
#include "tests/gui/WindowFixture.h"
#include "ui/SdlPlayer.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// True when the library named `fileName` (e.g. "libsndfile.so") is mapped into this process.
bool loaded(const char* fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    return maps.readAll().contains(QByteArray("/") + fileName);
}

} // namespace

class LazyLibrariesTest : public QObject
{
    Q_OBJECT

private slots:
    // Run first: the whole window built and shown, its import and export included (the player
    // starts its audio only after the first paint, and this window's player is a fake).
    void noneIsLoadedWithTheWindow()
    {
        purmok::test::Window window;
        window.showActive();
        QVERIFY(!loaded("libSDL2-2.0.so"));
        QVERIFY(!loaded("libsndfile.so"));
        QVERIFY(!loaded("libsoxr.so"));
    }

    void eachComesWithItsFirstUse()
    {
        QVERIFY(!loaded("libsoxr.so"));
        const std::vector<double> resampled = purmok::resampleMono({0.5, -0.5, 0.25}, 11025, 22050);
        QCOMPARE(resampled.size(), std::size_t{6});
        QVERIFY(loaded("libsoxr.so"));

        QVERIFY(!loaded("libsndfile.so"));
        const std::vector<std::string> extensions = purmok::readableExtensions();
        QVERIFY(std::find(extensions.begin(), extensions.end(), "flac") != extensions.end());
        QVERIFY(loaded("libsndfile.so"));

        QVERIFY(!loaded("libSDL2-2.0.so"));
        int beeps = 0;
        purmok::SdlPlayer player([&] { ++beeps; });
        player.prepare(purmok::pcmFormat(11025, 1));
        player.stop();
        QVERIFY(QTest::qWaitFor([&] { return loaded("libSDL2-2.0.so"); }, 20000));
        QCOMPARE(beeps, 0);
    }
};

PURMOK_GUI_TEST_MAIN(LazyLibrariesTest)
#include "LazyLibrariesTest.moc"
