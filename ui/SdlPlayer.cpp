// The sound player of the window: SDL2 audio in queue mode, the beep when nothing can be played.
#include "ui/SdlPlayer.h"

#include "base/Errors.h"
#include "base/MessageText.h"
#include "storage/WavFile.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QApplication>
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <new>
#include <system_error>
#include <utility>

namespace purmok {

namespace {

/// The SDL sample format of a block align: 8-bit unsigned or 16-bit signed little-endian, as the
/// editor reads its sounds; 0 for any other width, which can't be played.
SDL_AudioFormat sampleFormatOf(std::uint16_t blockAlign)
{
    switch (blockAlign) {
    case 1:
        return AUDIO_U8;
    case 2:
        return AUDIO_S16LSB;
    default:
        return 0;
    }
}

/// Samples per device buffer: a power of two of about 12 to 25 ms. Closing a device waits for
/// its audio thread to finish a buffer, and a stop lets the buffer being played run out, so a
/// short one keeps a change of format and a stop prompt; much shorter ones risk gaps in the sound
/// on a busy machine.
Uint16 bufferSamples(std::uint32_t rate)
{
    return static_cast<Uint16>(std::clamp<std::uint32_t>(std::bit_floor(rate / 40), 256, 8192));
}

/// The most the player keeps of its sample buffer between plays: ten seconds at 44.1 kHz, 16-bit.
constexpr std::size_t kKeptBufferBytes = 10 * 44100 * 2;

/// A repeating sound keeps at least this much queued, in seconds: the event loop that tops it up
/// may be held up this long before the device runs dry.
constexpr std::uint32_t kLoopMarginDivisor = 2; // half a second
/// How often a repeating sound is topped up, in milliseconds.
constexpr int kTopUpMs = 20;
/// The least a single top-up queues at once, in bytes: a very short sound goes in as several
/// copies together rather than one call per copy.
constexpr std::int64_t kLeastTopUpBytes = 4096;
/// How often an open device is checked for having gone idle, in milliseconds.
constexpr int kIdleCheckMs = 100;

} // namespace

SdlPlayer::SdlPlayer() : SdlPlayer([] { QApplication::beep(); }) {}

SdlPlayer::SdlPlayer(std::function<void()> beep)
    : SdlPlayer(Failure([beep = std::move(beep)](const std::string&) { beep(); }))
{
}

SdlPlayer::SdlPlayer(Failure failed) : m_failed(std::move(failed))
{
    m_loopTimer.setInterval(kTopUpMs);
    m_loopTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_loopTimer, &QTimer::timeout, [this] { topUp(); });
    m_idleTimer.setInterval(kIdleCheckMs);
    QObject::connect(&m_idleTimer, &QTimer::timeout, [this] { checkIdle(); });
}

SdlPlayer::~SdlPlayer()
{
    finishStart();
    m_loopTimer.stop();
    m_idleTimer.stop();
    shutDownAudio();
}

void SdlPlayer::stop()
{
    // Nothing plays before the start has finished: a stop has nothing to wait for.
    if (!startFinished()) {
        return;
    }
    m_active = false;
    m_loopTimer.stop();
    // The buffer the device is already playing (some 20 ms) still sounds.
    if (m_device != 0) {
        SDL_ClearQueuedAudio(m_device);
    }
    // A buffer grown for an unusually long or fast file is not kept.
    if (m_samples.capacity() > kKeptBufferBytes) {
        SampleBuffer().swap(m_samples);
    }
}

void SdlPlayer::playFile(const std::string& path)
{
    finishStart();
    stop();
    if (const std::string reason = queueFile(path); !reason.empty()) {
        m_failed(reason);
        return;
    }
    if (m_looping && m_active) {
        keepLooping();
    }
}

void SdlPlayer::prepare(const WAVEFORMATEX& /*format*/)
{
    finishStart();
    if (m_audioStarted) {
        return;
    }
    m_startDone.store(false, std::memory_order_relaxed);
    try {
        // Until it is joined, this thread alone calls SDL and touches the player's fields.
        m_starter = std::thread([this] {
            startAudio();
            // The buffer files are read into, touched here: fresh memory costs a page fault per
            // 4 KiB on first use, which the first play would pay otherwise.
            m_samples.assign(kKeptBufferBytes, 0);
            m_samples.clear();
            m_startDone.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first play starts the audio itself, as without prepare().
    }
}

void SdlPlayer::setLooping(bool on)
{
    m_looping = on;
    if (!startFinished() || !m_active) {
        return;
    }
    if (on) {
        keepLooping();
    } else {
        m_loopTimer.stop();
        endAfterThisCopy();
    }
}

PlaybackStatus SdlPlayer::status()
{
    PlaybackStatus status;
    if (!startFinished()) {
        return status;
    }
    deviceWasLost();
    status.deviceLost = std::exchange(m_lostToTell, false);
    if (soundOver()) {
        return status;
    }
    const std::int64_t copySamples = m_soundBytes / m_blockAlign;
    const std::int64_t heard = heardSamples();
    status.playing = true;
    status.position = heard % copySamples;
    status.sampleCount = static_cast<std::int32_t>(copySamples);
    status.rate = m_deviceRate;
    return status;
}

void SdlPlayer::topUp()
{
    if (!m_active || !m_looping || m_device == 0 || deviceWasLost()) {
        m_loopTimer.stop();
        return;
    }
    // Whole copies only, so that the queue always ends where a copy ends.
    const std::int64_t copies = std::max<std::int64_t>(1, kLeastTopUpBytes / m_soundBytes);
    const std::int64_t margin = std::int64_t{m_deviceRate / kLoopMarginDivisor} * m_blockAlign;
    while (std::int64_t{SDL_GetQueuedAudioSize(m_device)} < margin) {
        for (std::int64_t c = 0; c < copies; ++c) {
            if (SDL_QueueAudio(m_device, m_samples.data(), static_cast<Uint32>(m_soundBytes)) !=
                0) {
                return;
            }
            m_handedBytes += m_soundBytes;
        }
    }
}

void SdlPlayer::endAfterThisCopy()
{
    if (m_device == 0 || deviceWasLost()) {
        return;
    }
    // Under the device's lock the audio thread takes nothing from the queue, so what was handed
    // to the device stays put while the queue is cut.
    SDL_LockAudioDevice(m_device);
    const std::int64_t consumed = m_handedBytes - std::int64_t{SDL_GetQueuedAudioSize(m_device)};
    const std::int64_t copyEnd = (consumed + m_soundBytes - 1) / m_soundBytes * m_soundBytes;
    if (copyEnd < m_handedBytes) {
        SDL_ClearQueuedAudio(m_device);
        const std::int64_t rest = copyEnd - consumed;
        if (rest > 0) {
            SDL_QueueAudio(m_device, m_samples.data() + (m_soundBytes - rest),
                           static_cast<Uint32>(rest));
        }
        m_handedBytes = copyEnd;
    }
    SDL_UnlockAudioDevice(m_device);
}

bool SdlPlayer::soundOver()
{
    if (m_active && heardSamples() >= m_handedBytes / m_blockAlign) {
        m_active = false;
        m_loopTimer.stop();
    }
    return !m_active;
}

void SdlPlayer::checkIdle()
{
    if (m_device == 0 || deviceWasLost()) {
        m_idleTimer.stop();
        m_idleSince.reset();
        return;
    }
    if (!soundOver()) {
        m_idleSince.reset();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!m_idleSince) {
        // The queue has drained and its last buffer has sounded: nothing more to take from it.
        m_idleSince = now;
        SDL_PauseAudioDevice(m_device, 1);
    } else if (now - *m_idleSince >= std::chrono::milliseconds(kIdleReleaseMs)) {
        m_idleTimer.stop();
        m_idleSince.reset();
        retireDevice();
    }
}

std::int64_t SdlPlayer::heardSamples()
{
    const std::int64_t queued = SDL_GetQueuedAudioSize(m_device);
    const std::int64_t handed = (m_handedBytes - queued) / m_blockAlign;
    const std::int64_t buffer = m_deviceBufferSamples;
    if (queued > 0) {
        m_drainedAt.reset();
        return std::max<std::int64_t>(0, handed - buffer);
    }
    // Nothing queued: the device's last buffer sounds out from when that was first seen.
    const auto now = std::chrono::steady_clock::now();
    if (!m_drainedAt) {
        m_drainedAt = now;
    }
    const auto since =
        std::chrono::duration_cast<std::chrono::microseconds>(now - *m_drainedAt).count();
    const std::int64_t played = std::min<std::int64_t>(buffer, since * m_deviceRate / 1000000);
    return std::max<std::int64_t>(0, handed - buffer + played);
}

std::string SdlPlayer::queueFile(const std::string& path)
{
    // The reader opens the file, reads it whole and closes it before it returns: the file may be
    // rewritten while its sound plays.
    WavReadOutcome read;
    try {
        read = readWavFile(path, WAVEFORMATEX{}, m_samples);
    } catch (const std::bad_alloc&) {
        return txs(texts::kOutOfMemory);
    } catch (const SizeError&) {
        read.refusal = refusalOf(RefusalKind::OpenFailed);
    }
    if (read.refusal) {
        return onLines(path, txs(texts::kUnreadableSound));
    }
    const WAVEFORMATEX& format = read.sound.Format;
    const SDL_AudioFormat sampleFormat = sampleFormatOf(format.nBlockAlign);
    if (sampleFormat == 0 || format.nSamplesPerSec > static_cast<std::uint32_t>(INT_MAX)) {
        return txs(texts::kUnplayableFormat) + " (" + std::to_string(format.wBitsPerSample) +
               "Bit, " + std::to_string(format.nSamplesPerSec) + "Hz)";
    }
    if (!useDevice(format.nSamplesPerSec, sampleFormat)) {
        return txs(texts::kNoSoundDevice) + " (" + SDL_GetError() + ")";
    }
    // A trailing part of a sample is no sample: the device takes whole ones only.
    const std::int32_t bytes = read.sound.ByteCount - read.sound.ByteCount % format.nBlockAlign;
    if (bytes > 0 && SDL_QueueAudio(m_device, m_samples.data(), static_cast<Uint32>(bytes)) != 0) {
        return txs(texts::kNoSoundDevice) + " (" + SDL_GetError() + ")";
    }
    m_soundBytes = bytes;
    m_blockAlign = format.nBlockAlign;
    m_handedBytes = bytes;
    m_drainedAt.reset();
    m_active = bytes > 0;
    m_idleSince.reset();
    m_idleTimer.start();
    return {};
}

bool SdlPlayer::startAudio()
{
    if (m_audioStarted) {
        return true;
    }
    // Ctrl+C in a terminal must still end the program: SDL's event layer, which the audio
    // subsystem brings along, would otherwise turn it into an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return m_audioStarted;
}

bool SdlPlayer::useDevice(std::uint32_t rate, std::uint16_t sampleFormat)
{
    // A device that was lost (a headset unplugged, the sound server restarted) reports itself
    // stopped: the audio subsystem starts afresh, since its connection to the old output may be
    // dead too, and the default output is opened again.
    if (m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED) {
        shutDownAudio();
    }
    if (m_device != 0 && rate == m_deviceRate && sampleFormat == m_deviceFormat) {
        SDL_PauseAudioDevice(m_device, 0); // paused once idle
        return true;
    }
    // The old device closes in the background while the new one opens.
    retireDevice();
    if (!startAudio()) {
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = sampleFormat;
    wanted.channels = 1;
    wanted.samples = bufferSamples(rate);
    wanted.callback = nullptr; // queue mode
    // No changes allowed: where the hardware differs, SDL converts the queued samples itself.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0 && !m_closing.empty()) {
        // A driver that takes one device at a time opens the new one once the old one is closed.
        finishClosing();
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (device == 0) {
        return false;
    }
    m_device = device;
    m_deviceRate = rate;
    m_deviceFormat = sampleFormat;
    m_deviceBufferSamples = wanted.samples;
    // The device plays whatever is queued from now on, and silence while the queue is empty.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlPlayer::retireDevice()
{
    if (m_device == 0) {
        return;
    }
    const SDL_AudioDeviceID device = m_device;
    m_device = 0;
    // Silent at once: the sound it was playing ends here, not when the closing gets to it.
    SDL_ClearQueuedAudio(device);
    SDL_PauseAudioDevice(device, 1);
    std::erase_if(m_closing, [](const std::future<void>& closing) {
        return closing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    try {
        // SDL locks what a closing shares with the other devices; this thread goes on with those
        // still open, or opens the next one.
        m_closing.push_back(
            std::async(std::launch::async, [device] { SDL_CloseAudioDevice(device); }));
    } catch (const std::system_error&) {
        SDL_CloseAudioDevice(device);
    }
}

void SdlPlayer::finishClosing()
{
    m_closing.clear(); // each waits for its closing to end
}

void SdlPlayer::shutDownAudio()
{
    retireDevice();
    finishClosing();
    if (m_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioStarted = false;
    }
}

bool SdlPlayer::deviceWasLost()
{
    if (m_device == 0 || SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_STOPPED) {
        return false;
    }
    if (m_active) {
        m_lostToTell = true;
    }
    m_active = false;
    m_loopTimer.stop();
    shutDownAudio();
    return true;
}

void SdlPlayer::finishStart()
{
    if (m_starter.joinable()) {
        m_starter.join();
    }
}

bool SdlPlayer::startFinished()
{
    if (m_starter.joinable() && !m_startDone.load(std::memory_order_acquire)) {
        return false;
    }
    finishStart();
    return true;
}

void SdlPlayer::keepLooping()
{
    // Started first: a top-up that finds the sound over or the device lost stops it again.
    m_loopTimer.start();
    topUp();
}

} // namespace purmok
