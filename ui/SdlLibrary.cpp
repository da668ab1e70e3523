// SDL2 opened when the player first needs it: the functions of SDL the player calls, each
// standing in for SDL's own and handing the call on to it. The editor is not linked to SDL,
// which would bring its sound servers' client libraries (PulseAudio's, and with it libsndfile
// and the codecs) into every start before the window could come up; the player starts SDL in
// the background after the first paint. Where SDL can't be opened, each function fails as SDL
// does when it has no audio, and SDL_GetError says why.
//
// Each SDL function the player calls needs its line here: without one the editor does not link.
#include "platform/LazyLibrary.h"

#include <SDL.h>

namespace purmok {

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

/// SDL's functions, found once, on the first call from any thread; all null when SDL can't be
/// used.
struct SdlFunctions
{
    LoadedLibrary library;
    decltype(&::SDL_SetHint) setHint = nullptr;
    decltype(&::SDL_GetError) getError = nullptr;
    decltype(&::SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&::SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&::SDL_GetAudioDeviceStatus) getAudioDeviceStatus = nullptr;
    decltype(&::SDL_QueueAudio) queueAudio = nullptr;
    decltype(&::SDL_GetQueuedAudioSize) getQueuedAudioSize = nullptr;
    decltype(&::SDL_ClearQueuedAudio) clearQueuedAudio = nullptr;
    decltype(&::SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&::SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;

    bool usable() const { return library.handle != nullptr; }
};

SdlFunctions load()
{
    SdlFunctions f;
    f.library = openLibrary(kSdlLibrary);
    LoadedLibrary& l = f.library;
    f.setHint = libraryFunction<decltype(f.setHint)>(l, "SDL_SetHint");
    f.getError = libraryFunction<decltype(f.getError)>(l, "SDL_GetError");
    f.initSubSystem = libraryFunction<decltype(f.initSubSystem)>(l, "SDL_InitSubSystem");
    f.quitSubSystem = libraryFunction<decltype(f.quitSubSystem)>(l, "SDL_QuitSubSystem");
    f.openAudioDevice = libraryFunction<decltype(f.openAudioDevice)>(l, "SDL_OpenAudioDevice");
    f.closeAudioDevice = libraryFunction<decltype(f.closeAudioDevice)>(l, "SDL_CloseAudioDevice");
    f.pauseAudioDevice = libraryFunction<decltype(f.pauseAudioDevice)>(l, "SDL_PauseAudioDevice");
    f.getAudioDeviceStatus =
        libraryFunction<decltype(f.getAudioDeviceStatus)>(l, "SDL_GetAudioDeviceStatus");
    f.queueAudio = libraryFunction<decltype(f.queueAudio)>(l, "SDL_QueueAudio");
    f.getQueuedAudioSize =
        libraryFunction<decltype(f.getQueuedAudioSize)>(l, "SDL_GetQueuedAudioSize");
    f.clearQueuedAudio = libraryFunction<decltype(f.clearQueuedAudio)>(l, "SDL_ClearQueuedAudio");
    f.lockAudioDevice = libraryFunction<decltype(f.lockAudioDevice)>(l, "SDL_LockAudioDevice");
    f.unlockAudioDevice =
        libraryFunction<decltype(f.unlockAudioDevice)>(l, "SDL_UnlockAudioDevice");
    return f;
}

/// The functions, found at the first call. The process has one dynamic loader, which keeps a
/// library it opened for the rest of the run: the table is that loader's answer, the same for
/// every caller, and holds no state of the program's own.
const SdlFunctions& sdl()
{
    static const SdlFunctions functions = load();
    return functions;
}

} // namespace

} // namespace purmok

using purmok::sdl;

extern "C" {

SDL_bool SDL_SetHint(const char* name, const char* value)
{
    return sdl().usable() ? sdl().setHint(name, value) : SDL_FALSE;
}

const char* SDL_GetError(void)
{
    return sdl().usable() ? sdl().getError() : sdl().library.error.c_str();
}

int SDL_InitSubSystem(Uint32 flags)
{
    return sdl().usable() ? sdl().initSubSystem(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags)
{
    if (sdl().usable()) {
        sdl().quitSubSystem(flags);
    }
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes)
{
    return sdl().usable()
               ? sdl().openAudioDevice(device, iscapture, desired, obtained, allowed_changes)
               : 0;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev)
{
    if (sdl().usable()) {
        sdl().closeAudioDevice(dev);
    }
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
    if (sdl().usable()) {
        sdl().pauseAudioDevice(dev, pause_on);
    }
}

SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID dev)
{
    return sdl().usable() ? sdl().getAudioDeviceStatus(dev) : SDL_AUDIO_STOPPED;
}

int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len)
{
    return sdl().usable() ? sdl().queueAudio(dev, data, len) : -1;
}

Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev)
{
    return sdl().usable() ? sdl().getQueuedAudioSize(dev) : 0;
}

void SDL_ClearQueuedAudio(SDL_AudioDeviceID dev)
{
    if (sdl().usable()) {
        sdl().clearQueuedAudio(dev);
    }
}

void SDL_LockAudioDevice(SDL_AudioDeviceID dev)
{
    if (sdl().usable()) {
        sdl().lockAudioDevice(dev);
    }
}

void SDL_UnlockAudioDevice(SDL_AudioDeviceID dev)
{
    if (sdl().usable()) {
        sdl().unlockAudioDevice(dev);
    }
}

} // extern "C"
