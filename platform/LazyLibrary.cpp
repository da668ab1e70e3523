// Shared libraries opened when the program first needs them.
#include "platform/LazyLibrary.h"

#include <dlfcn.h>

namespace purmok {

LoadedLibrary openLibrary(const char* fileName)
{
    LoadedLibrary library;
    library.handle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        const char* reason = ::dlerror();
        library.error = reason != nullptr ? reason : fileName;
    }
    return library;
}

void* librarySymbol(LoadedLibrary& library, const char* name)
{
    if (library.handle == nullptr) {
        return nullptr;
    }
    ::dlerror();
    void* const symbol = ::dlsym(library.handle, name);
    if (symbol == nullptr) {
        const char* reason = ::dlerror();
        library.error = reason != nullptr ? reason : name;
        // The handle stays open (the loader keeps libraries anyway); the library is not used.
        library.handle = nullptr;
    }
    return symbol;
}

} // namespace purmok
