// Shared libraries opened when the program first needs them rather than at its start.
#pragma once

#include <string>

namespace purmok {

/// A library opened with openLibrary(). The dynamic loader keeps it for the rest of the run.
struct LoadedLibrary
{
    void* handle = nullptr; ///< dlopen's handle; null when the library can't be used
    std::string error;      ///< why it can't be used ("libX.so.1: cannot open shared object...")
};

/// Opens the library `fileName` (a soname, looked for where the dynamic loader looks) with its
/// symbols bound at once and kept to itself: nothing it defines stands in for what the program
/// or its other libraries define. For a library only some of the program's work needs: opening
/// it, and the libraries it brings along, is then paid by that work instead of by every start.
LoadedLibrary openLibrary(const char* fileName);

/// The address of `name` in `library`, or null when the library is not open or has no such
/// symbol; the library is then no longer used, and its error says why.
void* librarySymbol(LoadedLibrary& library, const char* name);

/// librarySymbol() as a pointer to a function of the type `Function`, which must be the type the
/// library's header declares (decltype(&name)).
template <typename Function> Function libraryFunction(LoadedLibrary& library, const char* name)
{
    // POSIX guarantees that dlsym's object pointer converts to the function's pointer.
    return reinterpret_cast<Function>(librarySymbol(library, name));
}

} // namespace purmok
