// The sound player of the window: SDL2 audio in queue mode, the beep when nothing can be played.
#include "ui/SdlPlayer.h"

#include "document/Errors.h"
#include "document/WavFile.h"
#include "ui/Texts.h"

#include <QApplication>
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <new>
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

} // namespace

SdlPlayer::SdlPlayer() : SdlPlayer([] { QApplication::beep(); }) {}

SdlPlayer::SdlPlayer(std::function<void()> beep)
    : m_failed([beep = std::move(beep)](const std::string&) { beep(); })
{
}

SdlPlayer::SdlPlayer(Failure failed) : m_failed(std::move(failed)) {}

SdlPlayer::~SdlPlayer()
{
    closeDevice();
    if (m_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlPlayer::stop()
{
    // The buffer the device is already playing (some 20 ms) still sounds.
    if (m_device != 0) {
        SDL_ClearQueuedAudio(m_device);
    }
}

void SdlPlayer::playFile(const std::string& path)
{
    stop();
    if (const std::string reason = queueFile(path); !reason.empty()) {
        m_failed(reason);
    }
    // A buffer grown for an unusually long or fast file is not kept.
    if (m_samples.capacity() > kKeptBufferBytes) {
        SampleBuffer().swap(m_samples);
    }
}

std::string SdlPlayer::queueFile(const std::string& path)
{
    // The reader opens the file, reads it whole and closes it before it returns: the file may be
    // rewritten while its sound plays.
    WavReadOutcome read;
    try {
        read = readWavFile(path, WAVEFORMATEX{}, m_samples);
    } catch (const std::bad_alloc&) {
        return texts::kOutOfMemory;
    } catch (const SizeError&) {
        read.error = WavReadError::OpenFailed;
    }
    if (read.error != WavReadError::None) {
        return path + "\r" + texts::kUnreadableSound;
    }
    const WAVEFORMATEX& format = read.sound.Format;
    const SDL_AudioFormat sampleFormat = sampleFormatOf(format.nBlockAlign);
    if (sampleFormat == 0 || format.nSamplesPerSec > static_cast<std::uint32_t>(INT_MAX)) {
        return std::string(texts::kUnplayableFormat) + " (" +
               std::to_string(format.wBitsPerSample) + "Bit, " +
               std::to_string(format.nSamplesPerSec) + "Hz)";
    }
    if (!useDevice(format.nSamplesPerSec, sampleFormat)) {
        return std::string(texts::kNoSoundDevice) + " (" + SDL_GetError() + ")";
    }
    // A trailing part of a sample is no sample: the device takes whole ones only.
    const std::int32_t bytes = read.sound.ByteCount - read.sound.ByteCount % format.nBlockAlign;
    if (bytes > 0 && SDL_QueueAudio(m_device, m_samples.data(), static_cast<Uint32>(bytes)) != 0) {
        return std::string(texts::kNoSoundDevice) + " (" + SDL_GetError() + ")";
    }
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
    // A device that was lost (a headset unplugged) reports itself stopped: the default output
    // is opened afresh instead.
    if (m_device != 0 && rate == m_deviceRate && sampleFormat == m_deviceFormat &&
        SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_STOPPED) {
        return true;
    }
    closeDevice();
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
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        return false;
    }
    m_device = device;
    m_deviceRate = rate;
    m_deviceFormat = sampleFormat;
    // The device plays whatever is queued from now on, and silence while the queue is empty.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlPlayer::closeDevice()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
}

} // namespace purmok
