// What a user waits for between a click on the edit group's test button and the first sample
// reaching the sound device: the build, the scratch file written and read back, and the queueing,
// for a ten-second 44.1 kHz 16-bit sound through the real SDL player. SDL_AUDIODRIVER picks the
// driver (dummy unless set; disk and pulseaudio work too, bench/player_format.sh runs the
// format cases against a PulseAudio server of its own). The player's timers run in a Qt event
// loop, as in the editor.
#include "bench/BenchSupport.h"
#include "curve/CurveShape.h"
#include "document/Document.h"
#include "platform/Heap.h"
#include "processing/Builders.h"
#include "storage/WavFile.h"
#include "ui/SdlPlayer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace purmok {
namespace {

using bench::benchDir;
using bench::QuietMessages;

constexpr std::int32_t kTenSeconds = 441000;

/// Holds a document over ten seconds of 16-bit noise at 44.1 kHz, the whole sound selected, the
/// 40-point sine curve (flat at 50 for pitch unless `sine` is set) and a period of 0.01 s,
/// playing through `player`.
struct EditScene
{
    EditScene(AudioPlayer& player, EditKind mode, bool sine = false)
        : doc(player, messages, benchDir("purmok-player-bench"), builders)
    {
        if (doc.NewFile()) {
            throw std::runtime_error("the benchmark's scratch file can't be written");
        }
        WaveSlot sound = slotOfLength(pcmFormat(44100, 2), kTenSeconds);
        sound.Data = bench::noiseBytes(2 * kTenSeconds);
        doc.adoptSound(std::move(sound), benchDir("purmok-player-bench") + "noise.wav", true);
        if (mode != EditKind::emPitch || sine) {
            doc.applySineButton(); // the first use of a run fills at the largest amplitude
        }
        doc.setPeriod(0.01f);
        doc.setEditMode(mode);
    }

    /// The test button: a fresh build (as after a change of the curve), then the play.
    void clickTest()
    {
        doc.startCurveChange();
        doc.Test(PreviewKind::psEdit);
    }

    QuietMessages messages;
    const ProcessingBuilders builders;
    Document doc;
};

void useDummyDriverUnlessSet()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// The device already open in the sound's format, as from the second test on. `sine` gives the
/// pitch edit the moving curve.
void runTestClick(benchmark::State& state, EditKind mode, bool sine)
{
    useDummyDriverUnlessSet();
    int beeps = 0;
    SdlPlayer player([&] { ++beeps; });
    EditScene scene(player, mode, sine);
    scene.clickTest();
    for (auto _ : state) {
        scene.clickTest();
    }
    if (beeps != 0) {
        state.SkipWithError("the player beeped: no audio device");
    }
}
BENCHMARK_CAPTURE(runTestClick, Waveform, EditKind::emWaveform, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runTestClick, Volume, EditKind::emVolume, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runTestClick, Noise, EditKind::emNoise, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runTestClick, Delete, EditKind::emDelete, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runTestClick, Pitch, EditKind::emPitch, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runTestClick, PitchSine, EditKind::emPitch, true)->Unit(benchmark::kMillisecond);

/// When the sound output starts for the first test after start-up.
enum class OutputStart {
    AtTheClick,        ///< within the click: SDL's audio subsystem starts and the device opens
    Prepared,          ///< in the background right after the first paint, as the editor does
                       ///< (with the heap's pages for the buffers); the click comes some 200 ms
                       ///< later
    RightAfterPrepare, ///< the same, with the click at once, waiting for the start
};

/// The first test after start-up: a new player and document each time.
void runFirstTestClick(benchmark::State& state, OutputStart start)
{
    useDummyDriverUnlessSet();
    int beeps = 0;
    bool heapPrepared = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<SdlPlayer>([&] { ++beeps; });
        auto scene = std::make_unique<EditScene>(*player, EditKind::emVolume);
        if (start == OutputStart::Prepared) {
            player->prepare(scene->doc.CurrentWave().Format);
            // Once a process, as in the editor: the heap keeps the pages for good.
            if (!heapPrepared) {
                prepareHeapInBackground(kEditorHeapBytes).join();
                heapPrepared = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        state.ResumeTiming();
        if (start == OutputStart::RightAfterPrepare) {
            player->prepare(scene->doc.CurrentWave().Format);
        }
        scene->clickTest();
        state.PauseTiming();
        scene.reset();
        player.reset();
        state.ResumeTiming();
    }
    if (beeps != 0) {
        state.SkipWithError("the player beeped: no audio device");
    }
}
BENCHMARK_CAPTURE(runFirstTestClick, AtTheClick, OutputStart::AtTheClick)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runFirstTestClick, Prepared, OutputStart::Prepared)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runFirstTestClick, RightAfterPrepare, OutputStart::RightAfterPrepare)
    ->Unit(benchmark::kMillisecond);

/// The play alone: the scratch file read back and queued, the device open.
void BM_PlayTenSeconds(benchmark::State& state)
{
    useDummyDriverUnlessSet();
    int beeps = 0;
    SdlPlayer player([&] { ++beeps; });
    EditScene scene(player, EditKind::emWaveform);
    scene.clickTest();
    for (auto _ : state) {
        player.playFile(scene.doc.ScratchFileName());
    }
    if (beeps != 0) {
        state.SkipWithError("the player beeped: no audio device");
    }
}
BENCHMARK(BM_PlayTenSeconds)->Unit(benchmark::kMillisecond);

/// Runs the event loop (the player's timers) for `ms` milliseconds.
void runEvents(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// A play in another format than the last one, while the last one still plays: from the call to
/// its first sample queued. A device opens in the new format while the old one closes in the
/// background, which takes SDL some 50 ms; the dummy driver takes one device at a time, so there
/// the new one waits for that.
void BM_PlayInAnotherFormat(benchmark::State& state)
{
    useDummyDriverUnlessSet();
    int beeps = 0;
    SdlPlayer player([&] { ++beeps; });
    const std::string dir = benchDir("purmok-player-bench");
    const SampleBuffer data = bench::noiseBytes(2 * kTenSeconds);
    writeWavFile(dir + "a.wav", pcmFormat(44100, 2), data.data(), 2 * kTenSeconds);
    writeWavFile(dir + "b.wav", pcmFormat(22050, 1), data.data(), kTenSeconds / 2);
    // The audio started and a sound playing, as when the user changes the format.
    player.playFile(dir + "b.wav");
    bool first = true;
    for (auto _ : state) {
        player.playFile(dir + (first ? "a.wav" : "b.wav"));
        first = !first;
        state.PauseTiming();
        // The next change no sooner than a user makes one (a format chosen, then a play): the
        // closings started meanwhile run on as they would while the user listens. (SDL holds 16
        // devices at most, closing ones included; past that a new one waits for the closings,
        // which a sound server whose output has a long latency, as the test server's null sink,
        // takes up to seconds over.)
        runEvents(300);
        state.ResumeTiming();
    }
    if (beeps != 0) {
        state.SkipWithError("the player beeped: no audio device");
    }
}
BENCHMARK(BM_PlayInAnotherFormat)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A test click a while after the last sound ended, once the player has closed its idle device:
/// the click opens one again.
void BM_TestClickAfterIdle(benchmark::State& state)
{
    useDummyDriverUnlessSet();
    int beeps = 0;
    SdlPlayer player([&] { ++beeps; });
    EditScene scene(player, EditKind::emVolume);
    scene.clickTest(); // the audio started, as in an editor that has played before
    for (auto _ : state) {
        state.PauseTiming();
        player.stop();
        // Idle long enough for the device to be closed, and its closing to end.
        runEvents(SdlPlayer::kIdleReleaseMs + 400);
        state.ResumeTiming();
        scene.clickTest();
    }
    if (beeps != 0) {
        state.SkipWithError("the player beeped: no audio device");
    }
}
BENCHMARK(BM_TestClickAfterIdle)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace purmok

int main(int argc, char** argv)
{
    // The player's timers (repeats, the idle device's closing) need an event loop's thread.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
