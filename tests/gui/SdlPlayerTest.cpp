// The SDL player against SDL's disk driver, which writes every byte the device receives to a
// file: what is played, what a stop or a new sound cuts off, and the beep when nothing can play.
#include "ui/SdlPlayer.h"

#include "tests/support/TempDir.h"
#include "tests/support/WavBuilder.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using purmok::SdlPlayer;
using purmok::test::TempDir;
using purmok::test::WavBuilder;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kWaitMs = 20000;

std::uint8_t silenceOf(std::uint16_t blockAlign)
{
    return blockAlign == 1 ? 128 : 0;
}

/// `count` samples none of whose bytes is the silence byte of the width, so that the device's
/// output shows exactly where the sound begins and ends. 8-bit samples lie in 1..127 (`high`
/// false) or 129..255 (`high` true), so two sounds are told apart; 16-bit samples vary in both
/// bytes, neither of which is ever 0.
Bytes audible(std::size_t count, std::uint16_t blockAlign, bool high = false)
{
    Bytes out;
    out.reserve(count * blockAlign);
    for (std::size_t i = 0; i < count; ++i) {
        if (blockAlign == 1) {
            out.push_back(static_cast<std::uint8_t>((high ? 129 : 1) + (i * 37) % 127));
        } else {
            out.push_back(static_cast<std::uint8_t>(1 + (i * 37) % 255));
            out.push_back(static_cast<std::uint8_t>(1 + (i * 101 + 7) % 255));
        }
    }
    return out;
}

Bytes readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The device's output from its first byte that is not silence on; empty while there is none.
Bytes fromFirstSound(const Bytes& output, std::uint8_t silence)
{
    const auto first =
        std::find_if(output.begin(), output.end(), [&](std::uint8_t b) { return b != silence; });
    return Bytes(first, output.end());
}

bool allSilence(Bytes::const_iterator begin, Bytes::const_iterator end, std::uint8_t silence)
{
    return std::all_of(begin, end, [&](std::uint8_t b) { return b == silence; });
}

/// Waits until the device has written at least `bytes` bytes from its first sound byte on.
bool waitForSound(const std::string& outputFile, std::uint8_t silence, std::size_t bytes)
{
    return QTest::qWaitFor(
        [&] { return fromFirstSound(readAll(outputFile), silence).size() >= bytes; }, kWaitMs);
}

/// True when `path` is open in this process or mapped into it: for the disk driver's file, while
/// a device is open.
bool heldByProcess(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target = fs::canonical(path);
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(fd.path(), ec) == target) {
            return true;
        }
    }
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(target.string()) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// Waits until the device has written at least `bytes` bytes from its first sound byte on, or
/// has been closed (the player closes an idle one), after which it writes nothing more.
bool waitForSoundOrClose(const std::string& outputFile, std::uint8_t silence, std::size_t bytes)
{
    return QTest::qWaitFor(
        [&] {
            return !heldByProcess(outputFile) ||
                   fromFirstSound(readAll(outputFile), silence).size() >= bytes;
        },
        kWaitMs);
}

/// Points the disk driver at `outputFile`, written every `delayMs` milliseconds a buffer. Read
/// when the device opens.
void useDiskOutput(const std::string& outputFile, int delayMs)
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QByteArray::fromStdString(outputFile));
    qputenv("SDL_DISKAUDIODELAY", QByteArray::number(delayMs));
}

} // namespace

class SdlPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { useDiskOutput(m_dir.file("device.raw"), 1); }

    void playsTheSamplesUnchanged_data();
    void playsTheSamplesUnchanged();
    void opensADeviceForANewFormat();
    void closesAnIdleDeviceAndOpensOneForTheNextSound();
    void cutsOff_data();
    void cutsOff();
    void beepsForAFileItCannotPlay_data();
    void beepsForAFileItCannotPlay();
    void beepsWhenTheDeviceCannotOpen();
    void beepsWithoutAnAudioDriver();
    void reportsTheHeardPosition();
    void repeatsExactCopiesUntilStopped_data();
    void repeatsExactCopiesUntilStopped();
    void playsRightAfterPrepare_data();
    void playsRightAfterPrepare();

private:
    TempDir m_dir;
};

void SdlPlayerTest::playsTheSamplesUnchanged_data()
{
    QTest::addColumn<std::uint32_t>("rate");
    QTest::addColumn<std::uint16_t>("blockAlign");
    QTest::addColumn<bool>("partSample");
    for (const std::uint32_t rate : {11025U, 22050U, 44100U}) {
        for (const std::uint16_t blockAlign : {std::uint16_t{1}, std::uint16_t{2}}) {
            QTest::addRow("%u Hz %d-bit", rate, 8 * blockAlign) << rate << blockAlign << false;
        }
    }
    // The data chunk's last byte is half a sample: it is no sample and is not played.
    QTest::newRow("16-bit with a trailing part-sample") << 22050U << std::uint16_t{2} << true;
}

// Every sample reaches the device once, in order, unconverted, followed only by silence; the
// file is neither held open nor read again after playFile returns, so rewriting it at once
// changes nothing that is heard.
void SdlPlayerTest::playsTheSamplesUnchanged()
{
    QFETCH(std::uint32_t, rate);
    QFETCH(std::uint16_t, blockAlign);
    QFETCH(bool, partSample);
    const std::string outputFile = m_dir.file("device.raw");
    const std::string wav = m_dir.file("tmp.wav");
    const Bytes samples = audible(rate / 4, blockAlign);
    Bytes data = samples;
    if (partSample) {
        data.push_back(0x55);
    }
    WavBuilder::pcm(rate, blockAlign, data).writeTo(wav);

    int beeps = 0;
    auto player = std::make_unique<SdlPlayer>([&] { ++beeps; });
    player->playFile(wav);
    QVERIFY(!heldByProcess(wav));
    WavBuilder::pcm(rate, blockAlign, audible(rate / 4, blockAlign, true)).writeTo(wav);

    const std::uint8_t silence = silenceOf(blockAlign);
    QVERIFY(waitForSound(outputFile, silence, samples.size() + 4096));
    player.reset(); // closes the device: the driver has written its last buffer
    QCOMPARE(beeps, 0);
    const Bytes received = fromFirstSound(readAll(outputFile), silence);
    QVERIFY(std::equal(samples.begin(), samples.end(), received.begin()));
    QVERIFY(allSilence(received.begin() + static_cast<std::ptrdiff_t>(samples.size()),
                       received.end(), silence));
}

// A change of rate or width, in the middle of a sound, opens a device in the new format (the
// disk driver writes a file of its own for it, named when it opens) while the old one closes:
// the old sound ends where it was cut, and the new one arrives whole and unconverted.
void SdlPlayerTest::opensADeviceForANewFormat()
{
    const std::string firstOutput = m_dir.file("first.raw");
    const std::string secondOutput = m_dir.file("second.raw");
    useDiskOutput(firstOutput, 10);
    const std::string first = m_dir.file("first.wav");
    const std::string second = m_dir.file("second.wav");
    const Bytes longSound = audible(110250, 1);
    WavBuilder::pcm(11025, 1, longSound).writeTo(first);
    const Bytes samples = audible(10000, 2);
    WavBuilder::pcm(44100, 2, samples).writeTo(second);

    int beeps = 0;
    auto player = std::make_unique<SdlPlayer>([&] { ++beeps; });
    player->playFile(first);
    QVERIFY(waitForSound(firstOutput, 128, 2000));
    useDiskOutput(secondOutput, 1);
    player->playFile(second);
    QVERIFY(waitForSound(secondOutput, 0, samples.size() + 4096));
    // The first device closes on its own, without another call.
    QVERIFY(QTest::qWaitFor([&] { return !heldByProcess(firstOutput); }, kWaitMs));
    player.reset();
    QCOMPARE(beeps, 0);
    const Bytes received = fromFirstSound(readAll(secondOutput), 0);
    QVERIFY(std::equal(samples.begin(), samples.end(), received.begin()));
    QVERIFY(allSilence(received.begin() + static_cast<std::ptrdiff_t>(samples.size()),
                       received.end(), 0));
    // A head of the first sound, then silence only.
    const Bytes old = fromFirstSound(readAll(firstOutput), 128);
    const auto headEnd = std::mismatch(old.begin(), old.end(), longSound.begin()).first;
    QVERIFY(headEnd - old.begin() >= 2000);
    QVERIFY(static_cast<std::size_t>(headEnd - old.begin()) < longSound.size() / 2);
    QVERIFY(allSilence(headEnd, old.end(), 128));
}

// Once a sound has been heard to its end the device goes (an open one streams silence to the
// sound server, which then never lets its output rest); the next sound, of the same format,
// opens one again (the disk driver starts its file afresh) and is played whole.
void SdlPlayerTest::closesAnIdleDeviceAndOpensOneForTheNextSound()
{
    const std::string outputFile = m_dir.file("device.raw");
    const std::string wav = m_dir.file("tmp.wav");
    const Bytes first = audible(2000, 1);
    const Bytes second = audible(3000, 1, true);
    WavBuilder::pcm(11025, 1, first).writeTo(wav);

    int beeps = 0;
    auto player = std::make_unique<SdlPlayer>([&] { ++beeps; });
    player->playFile(wav);
    QVERIFY(QTest::qWaitFor([&] { return !heldByProcess(outputFile); }, kWaitMs));
    QVERIFY(!player->status().playing);
    const Bytes heard = fromFirstSound(readAll(outputFile), 128);
    QVERIFY(std::equal(first.begin(), first.end(), heard.begin()));
    QVERIFY(
        allSilence(heard.begin() + static_cast<std::ptrdiff_t>(first.size()), heard.end(), 128));

    WavBuilder::pcm(11025, 1, second).writeTo(wav);
    player->playFile(wav);
    QVERIFY(heldByProcess(outputFile));
    QVERIFY(waitForSoundOrClose(outputFile, 128, second.size() + 4096));
    player.reset();
    QCOMPARE(beeps, 0);
    const Bytes received = fromFirstSound(readAll(outputFile), 128);
    QVERIFY(std::equal(second.begin(), second.end(), received.begin()));
    QVERIFY(allSilence(received.begin() + static_cast<std::ptrdiff_t>(second.size()),
                       received.end(), 128));
}

enum class Interruption { Stop, MissingFile, NewSound };
Q_DECLARE_METATYPE(Interruption)

void SdlPlayerTest::cutsOff_data()
{
    QTest::addColumn<Interruption>("interruption");
    QTest::newRow("stop") << Interruption::Stop;
    QTest::newRow("a file that can't be played") << Interruption::MissingFile;
    QTest::newRow("another sound") << Interruption::NewSound;
}

// A ten-second sound, taken by the driver a buffer every 10 ms (seconds in all), is interrupted
// once its first bytes have arrived: only a head of it reaches the device, then silence, then
// the new sound if there is one.
void SdlPlayerTest::cutsOff()
{
    QFETCH(Interruption, interruption);
    const std::string outputFile = m_dir.file("device.raw");
    useDiskOutput(outputFile, 10);
    const std::string longWav = m_dir.file("long.wav");
    const std::string shortWav = m_dir.file("short.wav");
    const Bytes longSound = audible(110250, 1);
    const Bytes shortSound = audible(3000, 1, true);
    WavBuilder::pcm(11025, 1, longSound).writeTo(longWav);
    WavBuilder::pcm(11025, 1, shortSound).writeTo(shortWav);

    int beeps = 0;
    auto player = std::make_unique<SdlPlayer>([&] { ++beeps; });
    player->playFile(longWav);
    QVERIFY(waitForSound(outputFile, 128, 1));
    switch (interruption) {
    case Interruption::Stop:
        player->stop();
        break;
    case Interruption::MissingFile:
        player->playFile(m_dir.file("missing.wav"));
        break;
    case Interruption::NewSound:
        player->playFile(shortWav);
        break;
    }
    // The device goes on writing: silence (and the new sound) after the head, had the long sound
    // not been cut off, only after all of it.
    const std::size_t after =
        4096 + (interruption == Interruption::NewSound ? shortSound.size() : 0);
    QVERIFY(QTest::qWaitFor(
        [&] {
            const Bytes out = fromFirstSound(readAll(outputFile), 128);
            const auto headEnd =
                std::find_if(out.begin(), out.end(), [](std::uint8_t b) { return b >= 128; });
            return static_cast<std::size_t>(out.end() - headEnd) >= after;
        },
        kWaitMs));
    player.reset();
    QCOMPARE(beeps, interruption == Interruption::MissingFile ? 1 : 0);

    const Bytes received = fromFirstSound(readAll(outputFile), 128);
    const auto headEnd =
        std::find_if(received.begin(), received.end(), [](std::uint8_t b) { return b >= 128; });
    const auto head = static_cast<std::size_t>(headEnd - received.begin());
    QVERIFY(head > 0);
    QVERIFY2(head < longSound.size() / 2, std::to_string(head).c_str());
    QVERIFY(std::equal(received.begin(), headEnd, longSound.begin()));
    const auto next =
        std::find_if(headEnd, received.end(), [](std::uint8_t b) { return b != 128; });
    if (interruption == Interruption::NewSound) {
        QVERIFY(received.end() - next >= static_cast<std::ptrdiff_t>(shortSound.size()));
        QVERIFY(std::equal(shortSound.begin(), shortSound.end(), next));
        QVERIFY(
            allSilence(next + static_cast<std::ptrdiff_t>(shortSound.size()), received.end(), 128));
    } else {
        QVERIFY(next == received.end());
    }
}

void SdlPlayerTest::beepsForAFileItCannotPlay_data()
{
    QTest::addColumn<QByteArray>("content");
    const auto bytesOf = [](const WavBuilder& b) {
        const Bytes bytes = b.bytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    };
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("text") << QByteArray("not a sound\n");
    QTest::newRow("empty") << QByteArray("");
    WavBuilder stereo = WavBuilder::pcm(11025, 2, audible(100, 2));
    stereo.nChannels = 2;
    QTest::newRow("stereo") << bytesOf(stereo);
    QTest::newRow("24-bit") << bytesOf(WavBuilder::pcm(11025, 3, Bytes(300, 1)));
    QTest::newRow("data beyond the end") << bytesOf([] {
        WavBuilder b = WavBuilder::pcm(11025, 1, audible(100, 1));
        b.dataSize = 1000;
        return b;
    }());
}

// The beep instead of a sound, and no device opened for it.
void SdlPlayerTest::beepsForAFileItCannotPlay()
{
    QFETCH(QByteArray, content);
    const std::string path = m_dir.file("bad.wav");
    std::filesystem::remove(path);
    if (!content.isNull()) {
        std::ofstream(path, std::ios::binary).write(content.data(), content.size());
    }
    const std::string outputFile = m_dir.file("device.raw");
    std::filesystem::remove(outputFile);

    int beeps = 0;
    SdlPlayer player([&] { ++beeps; });
    player.playFile(path);
    QCOMPARE(beeps, 1);
    QVERIFY(!std::filesystem::exists(outputFile));
}

// The disk driver can't create its file in a missing folder: the device does not open. Each play
// tries again and beeps again.
void SdlPlayerTest::beepsWhenTheDeviceCannotOpen()
{
    useDiskOutput(m_dir.file("no-such-folder/device.raw"), 1);
    const std::string wav = m_dir.file("tmp.wav");
    WavBuilder::pcm(11025, 1, audible(100, 1)).writeTo(wav);

    int beeps = 0;
    SdlPlayer player([&] { ++beeps; });
    player.playFile(wav);
    player.stop();
    player.playFile(wav);
    QCOMPARE(beeps, 2);
}

// With no audio driver at all the player beeps, and returns at once instead of waiting for a
// device. The bound guards against a hang, not for speed.
void SdlPlayerTest::beepsWithoutAnAudioDriver()
{
    qputenv("SDL_AUDIODRIVER", "nonexistent");
    const std::string wav = m_dir.file("tmp.wav");
    WavBuilder::pcm(11025, 1, audible(100, 1)).writeTo(wav);

    int beeps = 0;
    SdlPlayer player([&] { ++beeps; });
    QElapsedTimer timer;
    timer.start();
    player.playFile(wav);
    player.stop();
    player.playFile(wav);
    QVERIFY(timer.elapsed() < 2000);
    QCOMPARE(beeps, 2);
}

namespace {

/// True when `output` is `sound` repeated (the last copy may be cut short) and then `silence`
/// only; `copies` receives the number of copies begun.
bool copiesThenSilence(const Bytes& output, const Bytes& sound, std::uint8_t silence,
                       std::size_t& copies)
{
    std::size_t i = 0;
    while (i < output.size() && output[i] == sound[i % sound.size()]) {
        ++i;
    }
    copies = (i + sound.size() - 1) / sound.size();
    return allSilence(output.begin() + static_cast<std::ptrdiff_t>(i), output.end(), silence);
}

} // namespace

// The sample being heard: from 0, growing while the sound plays (the disk driver takes a
// buffer every 10 ms, faster than real time), always within the sound, and the sound over once
// every sample is through.
void SdlPlayerTest::reportsTheHeardPosition()
{
    useDiskOutput(m_dir.file("device.raw"), 10);
    const std::string wav = m_dir.file("tmp.wav");
    WavBuilder::pcm(11025, 1, audible(11025, 1)).writeTo(wav);
    SdlPlayer player([] {});
    QVERIFY(!player.status().playing);
    player.playFile(wav);
    const purmok::PlaybackStatus first = player.status();
    QVERIFY(first.playing);
    QCOMPARE(first.sampleCount, 11025);
    QCOMPARE(first.rate, 11025U);
    std::int64_t last = first.position;
    int rises = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const purmok::PlaybackStatus now = player.status();
            if (!now.playing) {
                return true;
            }
            if (now.position < last || now.position >= 11025) {
                qWarning("position %lld after %lld", static_cast<long long>(now.position),
                         static_cast<long long>(last));
                rises = -1000;
            }
            rises += now.position > last ? 1 : 0;
            last = now.position;
            return false;
        },
        kWaitMs));
    QVERIFY2(rises > 3, std::to_string(rises).c_str());
    QVERIFY(last > 11025 / 2);
    QVERIFY(!player.status().playing);
}

enum class LoopEnd { Stop, LoopOff, NewSound };
Q_DECLARE_METATYPE(LoopEnd)

void SdlPlayerTest::repeatsExactCopiesUntilStopped_data()
{
    QTest::addColumn<LoopEnd>("end");
    QTest::addColumn<std::uint16_t>("blockAlign");
    QTest::newRow("stop, 8-bit") << LoopEnd::Stop << std::uint16_t{1};
    QTest::newRow("stop, 16-bit") << LoopEnd::Stop << std::uint16_t{2};
    QTest::newRow("looping turned off") << LoopEnd::LoopOff << std::uint16_t{1};
    QTest::newRow("another sound") << LoopEnd::NewSound << std::uint16_t{1};
}

// A repeating sound reaches the device as exact copies back to back, topped up from the event
// loop, until it is stopped (cut at once), looping is turned off (the copy being heard is the
// last, whole) or another sound starts (no copy of the first after it).
void SdlPlayerTest::repeatsExactCopiesUntilStopped()
{
    QFETCH(LoopEnd, end);
    QFETCH(std::uint16_t, blockAlign);
    const std::string outputFile = m_dir.file("device.raw");
    // A buffer of 23 ms every 20 ms: about as fast as a real device, whose half second of queue
    // the event loop tops up in time even on a busy machine.
    useDiskOutput(outputFile, 20);
    const std::uint8_t silence = silenceOf(blockAlign);
    const std::string first = m_dir.file("first.wav");
    const std::string second = m_dir.file("second.wav");
    // Short sounds, so that each top-up queues several copies at once.
    const Bytes sound = audible(701, blockAlign);
    const Bytes other = audible(503, blockAlign, true);
    WavBuilder::pcm(11025, blockAlign, sound).writeTo(first);
    WavBuilder::pcm(11025, blockAlign, other).writeTo(second);

    int beeps = 0;
    auto player = std::make_unique<SdlPlayer>([&] { ++beeps; });
    player->setLooping(true);
    player->playFile(first);
    // More copies than half a second holds: they were topped up while the sound played.
    QVERIFY(waitForSound(outputFile, silence, sound.size() * 15));
    QVERIFY(player->status().playing);
    switch (end) {
    case LoopEnd::Stop:
        player->stop();
        break;
    case LoopEnd::LoopOff:
        player->setLooping(false);
        break;
    case LoopEnd::NewSound:
        player->playFile(second);
        break;
    }
    const std::size_t cut = fromFirstSound(readAll(outputFile), silence).size();
    if (end == LoopEnd::NewSound) {
        QVERIFY(waitForSound(outputFile, silence, cut + other.size() * 15));
        player->stop();
    }
    // Long enough for a whole copy and the device's buffer to pass, had they been queued, unless
    // the idle device has been closed before.
    QVERIFY(waitForSoundOrClose(outputFile, silence, cut + sound.size() * 4 + 16384));
    player.reset();
    QCOMPARE(beeps, 0);

    const Bytes received = fromFirstSound(readAll(outputFile), silence);
    std::size_t copies = 0;
    if (end == LoopEnd::NewSound) {
        // The first sound's 8-bit samples lie below 128, the second's above.
        const auto secondStart =
            std::find_if(received.begin(), received.end(), [](std::uint8_t b) { return b > 128; });
        const Bytes before(received.begin(), secondStart);
        QVERIFY(copiesThenSilence(before, sound, silence, copies));
        QVERIFY(copies >= 15);
        std::size_t otherCopies = 0;
        QVERIFY(copiesThenSilence(Bytes(secondStart, received.end()), other, silence, otherCopies));
        QVERIFY(otherCopies >= 15);
        return;
    }
    QVERIFY(copiesThenSilence(received, sound, silence, copies));
    QVERIFY2(copies >= 15, std::to_string(copies).c_str());
    const std::size_t soundBytes =
        static_cast<std::size_t>(std::find_if(received.rbegin(), received.rend(),
                                              [&](std::uint8_t b) { return b != silence; })
                                     .base() -
                                 received.begin());
    // The queue went at once: at most what the device had taken, a buffer or two, followed.
    QVERIFY2(soundBytes <= cut + 2 * 512 * blockAlign + sound.size(),
             (std::to_string(soundBytes) + " after " + std::to_string(cut)).c_str());
    if (end == LoopEnd::LoopOff) {
        QCOMPARE(soundBytes % sound.size(), std::size_t{0}); // whole copies only
    }
}

void SdlPlayerTest::playsRightAfterPrepare_data()
{
    QTest::addColumn<std::uint32_t>("preparedRate");
    QTest::newRow("prepared for the sound's format") << 22050U;
    QTest::newRow("prepared for another format") << 11025U;
}

// A play right after prepare() waits for the start in the background and plays every sample.
void SdlPlayerTest::playsRightAfterPrepare()
{
    QFETCH(std::uint32_t, preparedRate);
    const std::string outputFile = m_dir.file("device.raw");
    const std::string wav = m_dir.file("tmp.wav");
    const Bytes samples = audible(5000, 2);
    WavBuilder::pcm(22050, 2, samples).writeTo(wav);

    int beeps = 0;
    auto player = std::make_unique<SdlPlayer>([&] { ++beeps; });
    player->prepare(purmok::pcmFormat(preparedRate, 2));
    player->stop(); // nothing plays yet: returns at once
    QVERIFY(!player->status().playing);
    player->playFile(wav);
    QVERIFY(waitForSound(outputFile, 0, samples.size() + 4096));
    player.reset();
    QCOMPARE(beeps, 0);
    const Bytes received = fromFirstSound(readAll(outputFile), 0);
    QVERIFY(std::equal(samples.begin(), samples.end(), received.begin()));
}

QTEST_MAIN(SdlPlayerTest)
#include "SdlPlayerTest.moc"
