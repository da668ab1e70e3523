// The player through a real sound server: a PulseAudio server of the test run's own with a null
// sink, whose monitor is recorded with parec. test.sh starts the server and names its folder in
// PURMOK_TEST_PULSE_DIR; without it these cases are skipped.
#include "ui/SdlPlayer.h"

#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using purmok::SdlPlayer;
using purmok::test::TempDir;
using purmok::test::WavBuilder;

namespace {

constexpr int kWaitMs = 20000;
constexpr std::uint32_t kRate = 44100; // the null sink's

/// `count` 16-bit samples that never repeat within the sound and are never silence.
std::vector<std::int16_t> testSound(std::size_t count, std::uint32_t seed)
{
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525U + 1013904223U;
        const auto v = static_cast<std::int16_t>(seed >> 16);
        out.push_back(v == 0 ? std::int16_t{1} : v);
    }
    return out;
}

std::vector<std::uint8_t> bytesOf(const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size()); // little-endian, as the file's
    return bytes;
}

/// True when `part` occurs in `whole` sample for sample.
bool contains(const std::vector<std::int16_t>& whole, const std::vector<std::int16_t>& part)
{
    return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

/// Records the null sink's monitor, 16-bit mono at the sink's rate, as the server hands it on.
class Recorder
{
public:
    explicit Recorder(const QString& server)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server);
        m_parec.setProcessEnvironment(env);
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("--latency-msec=10"), QStringLiteral("-d"),
                       QStringLiteral("purmok_test.monitor"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                       QStringLiteral("--raw")});
    }
    ~Recorder()
    {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }

    /// True once the monitor's samples are coming in.
    bool running()
    {
        return QTest::qWaitFor(
            [&] {
                read();
                return m_bytes.size() > 4410;
            },
            kWaitMs);
    }
    std::vector<std::int16_t> samples()
    {
        read();
        std::vector<std::int16_t> out(static_cast<std::size_t>(m_bytes.size()) / 2);
        std::memcpy(out.data(), m_bytes.constData(), out.size() * 2);
        return out;
    }

private:
    void read() { m_bytes += m_parec.readAllStandardOutput(); }

    QProcess m_parec;
    QByteArray m_bytes;
};

/// The streams playing into the server's sinks now, one line each, as pactl lists them.
QStringList sinkInputs(const QString& server)
{
    QProcess pactl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), server);
    pactl.setProcessEnvironment(env);
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(kWaitMs);
    return QString::fromUtf8(pactl.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/// Runs the test server's script with `arguments`; true when it succeeded.
bool serverScript(const QStringList& arguments)
{
    QProcess script;
    script.start(QStringLiteral(PURMOK_PULSE_SERVER_SCRIPT), arguments);
    return script.waitForFinished(kWaitMs) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

} // namespace

class PulseAudioTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_serverDir = qEnvironmentVariable("PURMOK_TEST_PULSE_DIR");
        if (m_serverDir.isEmpty()) {
            QSKIP("no PulseAudio server of the test run (PURMOK_TEST_PULSE_DIR, set by test.sh)");
        }
        m_server = QStringLiteral("unix:") + m_serverDir + QStringLiteral("/native");
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        qputenv("PULSE_SERVER", m_server.toLocal8Bit());
    }

    // Every sample reaches the server as it was (a new stream's first milliseconds may miss
    // the monitor, so the second play is the one judged), and the heard position advances
    // through the sound.
    void playsExactlyThroughTheServer()
    {
        const std::vector<std::int16_t> sound = testSound(kRate / 2, 1);
        const std::string wav = m_dir.file("sound.wav");
        WavBuilder::pcm(kRate, 2, bytesOf(sound)).writeTo(wav);
        Recorder recorder(m_server);
        QVERIFY(recorder.running());

        int beeps = 0;
        SdlPlayer player([&] { ++beeps; });
        for (int play = 0; play < 2; ++play) {
            player.playFile(wav);
            std::int64_t last = -1;
            int rises = 0;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const purmok::PlaybackStatus status = player.status();
                    rises += status.playing && status.position > last ? 1 : 0;
                    last = std::max(last, status.position);
                    return !status.playing;
                },
                kWaitMs));
            QVERIFY2(rises > 3, std::to_string(rises).c_str());
        }
        QCOMPARE(beeps, 0);
        QTRY_VERIFY_WITH_TIMEOUT(contains(recorder.samples(), sound), kWaitMs);
    }

    // A player with nothing to play keeps no stream open on the server (one that streams silence
    // keeps the server's output from ever resting), and the next sound is heard all the same.
    void leavesTheServerAloneWhenIdle()
    {
        const std::vector<std::int16_t> first = testSound(kRate / 4, 4);
        const std::vector<std::int16_t> second = testSound(kRate / 2, 5);
        const std::string wav = m_dir.file("sound.wav");
        WavBuilder::pcm(kRate, 2, bytesOf(first)).writeTo(wav);
        Recorder recorder(m_server);
        QVERIFY(recorder.running());

        int beeps = 0;
        SdlPlayer player([&] { ++beeps; });
        player.playFile(wav);
        QCOMPARE(sinkInputs(m_server).size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !player.status().playing; }, kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return sinkInputs(m_server).isEmpty(); }, kWaitMs));

        WavBuilder::pcm(kRate, 2, bytesOf(second)).writeTo(wav);
        player.playFile(wav);
        QVERIFY(QTest::qWaitFor([&] { return !player.status().playing; }, kWaitMs));
        QCOMPARE(beeps, 0);
        // All but the new stream's first ten milliseconds, which the monitor may miss.
        const std::vector<std::int16_t> tail(second.begin() + kRate / 100, second.end());
        QTRY_VERIFY_WITH_TIMEOUT(contains(recorder.samples(), tail), kWaitMs);
    }

    // The server goes away in the middle of a sound: the player does not hang, tells the loss
    // once, and the next play is heard through the server started again.
    void survivesTheServerRestarting()
    {
        const std::vector<std::int16_t> longSound = testSound(3 * kRate, 2);
        const std::vector<std::int16_t> sound = testSound(kRate / 2, 3);
        const std::string longWav = m_dir.file("long.wav");
        const std::string wav = m_dir.file("sound.wav");
        WavBuilder::pcm(kRate, 2, bytesOf(longSound)).writeTo(longWav);
        WavBuilder::pcm(kRate, 2, bytesOf(sound)).writeTo(wav);

        int beeps = 0;
        SdlPlayer player([&] { ++beeps; });
        {
            Recorder recorder(m_server);
            QVERIFY(recorder.running());
            player.playFile(longWav);
            QVERIFY(QTest::qWaitFor([&] { return player.status().position > 4410; }, kWaitMs));
        }
        QVERIFY(serverScript({QStringLiteral("stop"), m_serverDir}));
        // Every call returns at once while the server is gone; the loss is told in one of them.
        int told = 0;
        QElapsedTimer slowest;
        qint64 longestCall = 0;
        QElapsedTimer watching;
        watching.start();
        while (watching.elapsed() < 2000) {
            slowest.start();
            const purmok::PlaybackStatus status = player.status();
            longestCall = std::max(longestCall, slowest.elapsed());
            told += status.deviceLost ? 1 : 0;
            if (told > 0) {
                QVERIFY(!status.playing);
            }
            QTest::qWait(20);
        }
        QCOMPARE(told, 1);
        QVERIFY2(longestCall < 1000, std::to_string(longestCall).c_str());

        QVERIFY(serverScript({QStringLiteral("start"), m_serverDir, QString::number(kRate)}));
        Recorder recorder(m_server);
        QVERIFY(recorder.running());
        player.playFile(wav);
        QVERIFY(QTest::qWaitFor([&] { return !player.status().playing; }, kWaitMs));
        QCOMPARE(beeps, 0);
        // All but the stream's first ten milliseconds, which the monitor may miss.
        const std::vector<std::int16_t> tail(sound.begin() + kRate / 100, sound.end());
        QTRY_VERIFY_WITH_TIMEOUT(contains(recorder.samples(), tail), kWaitMs);
    }

private:
    TempDir m_dir;
    QString m_serverDir;
    QString m_server;
};

QTEST_MAIN(PulseAudioTest)
#include "PulseAudioTest.moc"
