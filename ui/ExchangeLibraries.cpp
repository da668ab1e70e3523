// libsndfile, libsoxr and libebur128 opened when the editor first imports or exports a sound: the
// functions of theirs that exchange/ calls, each standing in for the library's own and handing
// the call on to it. The editor is not linked to them: with libsndfile's thirty codec libraries
// they would be loaded at every start, before the window could come up, for commands most
// sessions never use. Where a library can't be opened, its functions fail as they do on a file
// they can't take, and the messages say why (the dynamic loader's reason).
//
// Each function of theirs that exchange/ calls needs its line here: without one the editor does
// not link.
#include "platform/LazyLibrary.h"

#include <ebur128.h>
#include <sndfile.h>
#include <soxr.h>
#include <unistd.h>

namespace purmok {

namespace {

constexpr const char* kSndfileLibrary = "libsndfile.so.1";
constexpr const char* kSoxrLibrary = "libsoxr.so.0";
constexpr const char* kEbur128Library = "libebur128.so.1";

struct SndfileFunctions
{
    LoadedLibrary library;
    decltype(&::sf_open_fd) openFd = nullptr;
    decltype(&::sf_open_virtual) openVirtual = nullptr;
    decltype(&::sf_close) close = nullptr;
    decltype(&::sf_command) command = nullptr;
    decltype(&::sf_error) error = nullptr;
    decltype(&::sf_error_number) errorNumber = nullptr;
    decltype(&::sf_strerror) strError = nullptr;
    decltype(&::sf_readf_double) readfDouble = nullptr;
    decltype(&::sf_readf_int) readfInt = nullptr;
    decltype(&::sf_writef_double) writefDouble = nullptr;
    decltype(&::sf_writef_int) writefInt = nullptr;
    decltype(&::sf_format_check) formatCheck = nullptr;
    decltype(&::sf_seek) seek = nullptr;

    bool usable() const { return library.handle != nullptr; }
};

struct SoxrFunctions
{
    LoadedLibrary library;
    decltype(&::soxr_io_spec) ioSpec = nullptr;
    decltype(&::soxr_quality_spec) qualitySpec = nullptr;
    decltype(&::soxr_oneshot) oneshot = nullptr;
    decltype(&::soxr_create) create = nullptr;
    decltype(&::soxr_process) process = nullptr;
    decltype(&::soxr_delete) destroy = nullptr;

    bool usable() const { return library.handle != nullptr; }
};

struct Ebur128Functions
{
    LoadedLibrary library;
    decltype(&::ebur128_init) init = nullptr;
    decltype(&::ebur128_destroy) destroy = nullptr;
    decltype(&::ebur128_add_frames_double) addFramesDouble = nullptr;
    decltype(&::ebur128_loudness_global) loudnessGlobal = nullptr;
    decltype(&::ebur128_true_peak) truePeak = nullptr;

    bool usable() const { return library.handle != nullptr; }
};

SndfileFunctions loadSndfile()
{
    SndfileFunctions f;
    f.library = openLibrary(kSndfileLibrary);
    LoadedLibrary& l = f.library;
    f.openFd = libraryFunction<decltype(f.openFd)>(l, "sf_open_fd");
    f.openVirtual = libraryFunction<decltype(f.openVirtual)>(l, "sf_open_virtual");
    f.close = libraryFunction<decltype(f.close)>(l, "sf_close");
    f.command = libraryFunction<decltype(f.command)>(l, "sf_command");
    f.error = libraryFunction<decltype(f.error)>(l, "sf_error");
    f.errorNumber = libraryFunction<decltype(f.errorNumber)>(l, "sf_error_number");
    f.strError = libraryFunction<decltype(f.strError)>(l, "sf_strerror");
    f.readfDouble = libraryFunction<decltype(f.readfDouble)>(l, "sf_readf_double");
    f.readfInt = libraryFunction<decltype(f.readfInt)>(l, "sf_readf_int");
    f.writefDouble = libraryFunction<decltype(f.writefDouble)>(l, "sf_writef_double");
    f.writefInt = libraryFunction<decltype(f.writefInt)>(l, "sf_writef_int");
    f.formatCheck = libraryFunction<decltype(f.formatCheck)>(l, "sf_format_check");
    f.seek = libraryFunction<decltype(f.seek)>(l, "sf_seek");
    return f;
}

SoxrFunctions loadSoxr()
{
    SoxrFunctions f;
    f.library = openLibrary(kSoxrLibrary);
    LoadedLibrary& l = f.library;
    f.ioSpec = libraryFunction<decltype(f.ioSpec)>(l, "soxr_io_spec");
    f.qualitySpec = libraryFunction<decltype(f.qualitySpec)>(l, "soxr_quality_spec");
    f.oneshot = libraryFunction<decltype(f.oneshot)>(l, "soxr_oneshot");
    f.create = libraryFunction<decltype(f.create)>(l, "soxr_create");
    f.process = libraryFunction<decltype(f.process)>(l, "soxr_process");
    f.destroy = libraryFunction<decltype(f.destroy)>(l, "soxr_delete");
    return f;
}

Ebur128Functions loadEbur128()
{
    Ebur128Functions f;
    f.library = openLibrary(kEbur128Library);
    LoadedLibrary& l = f.library;
    f.init = libraryFunction<decltype(f.init)>(l, "ebur128_init");
    f.destroy = libraryFunction<decltype(f.destroy)>(l, "ebur128_destroy");
    f.addFramesDouble =
        libraryFunction<decltype(f.addFramesDouble)>(l, "ebur128_add_frames_double");
    f.loudnessGlobal = libraryFunction<decltype(f.loudnessGlobal)>(l, "ebur128_loudness_global");
    f.truePeak = libraryFunction<decltype(f.truePeak)>(l, "ebur128_true_peak");
    return f;
}

/// The functions, found at the first call from any thread. The process has one dynamic loader,
/// which keeps a library it opened for the rest of the run: each table is that loader's answer,
/// the same for every caller, and holds no state of the program's own.
const SndfileFunctions& sndfile()
{
    static const SndfileFunctions functions = loadSndfile();
    return functions;
}

const SoxrFunctions& soxr()
{
    static const SoxrFunctions functions = loadSoxr();
    return functions;
}

const Ebur128Functions& ebur128()
{
    static const Ebur128Functions functions = loadEbur128();
    return functions;
}

} // namespace

} // namespace purmok

using purmok::ebur128;
using purmok::sndfile;
using purmok::soxr;

extern "C" {

SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* sfinfo, int close_desc)
{
    if (!sndfile().usable()) {
        // Owned from here, as libsndfile owns it, and closed when the opening fails.
        if (close_desc != 0) {
            ::close(fd);
        }
        return nullptr;
    }
    return sndfile().openFd(fd, mode, sfinfo, close_desc);
}

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* sfvirtual, int mode, SF_INFO* sfinfo, void* user_data)
{
    return sndfile().usable() ? sndfile().openVirtual(sfvirtual, mode, sfinfo, user_data) : nullptr;
}

int sf_close(SNDFILE* sndfile_)
{
    return sndfile().usable() ? sndfile().close(sndfile_) : SF_ERR_UNRECOGNISED_FORMAT;
}

int sf_command(SNDFILE* sndfile_, int command, void* data, int datasize)
{
    return sndfile().usable() ? sndfile().command(sndfile_, command, data, datasize) : 0;
}

int sf_error(SNDFILE* sndfile_)
{
    return sndfile().usable() ? sndfile().error(sndfile_) : SF_ERR_SYSTEM;
}

const char* sf_error_number(int errnum)
{
    return sndfile().usable() ? sndfile().errorNumber(errnum) : sndfile().library.error.c_str();
}

const char* sf_strerror(SNDFILE* sndfile_)
{
    return sndfile().usable() ? sndfile().strError(sndfile_) : sndfile().library.error.c_str();
}

sf_count_t sf_readf_double(SNDFILE* sndfile_, double* ptr, sf_count_t frames)
{
    return sndfile().usable() ? sndfile().readfDouble(sndfile_, ptr, frames) : 0;
}

sf_count_t sf_readf_int(SNDFILE* sndfile_, int* ptr, sf_count_t frames)
{
    return sndfile().usable() ? sndfile().readfInt(sndfile_, ptr, frames) : 0;
}

sf_count_t sf_writef_double(SNDFILE* sndfile_, const double* ptr, sf_count_t frames)
{
    return sndfile().usable() ? sndfile().writefDouble(sndfile_, ptr, frames) : 0;
}

sf_count_t sf_writef_int(SNDFILE* sndfile_, const int* ptr, sf_count_t frames)
{
    return sndfile().usable() ? sndfile().writefInt(sndfile_, ptr, frames) : 0;
}

int sf_format_check(const SF_INFO* info)
{
    return sndfile().usable() ? sndfile().formatCheck(info) : 0;
}

sf_count_t sf_seek(SNDFILE* sndfile_, sf_count_t frames, int whence)
{
    return sndfile().usable() ? sndfile().seek(sndfile_, frames, whence) : -1;
}

soxr_io_spec_t soxr_io_spec(soxr_datatype_t itype, soxr_datatype_t otype)
{
    return soxr().usable() ? soxr().ioSpec(itype, otype) : soxr_io_spec_t{};
}

soxr_quality_spec_t soxr_quality_spec(unsigned long recipe, unsigned long flags)
{
    return soxr().usable() ? soxr().qualitySpec(recipe, flags) : soxr_quality_spec_t{};
}

soxr_error_t soxr_oneshot(double input_rate, double output_rate, unsigned num_channels,
                          soxr_in_t in, size_t ilen, size_t* idone, soxr_out_t out, size_t olen,
                          size_t* odone, const soxr_io_spec_t* io, const soxr_quality_spec_t* q,
                          const soxr_runtime_spec_t* runtime)
{
    if (!soxr().usable()) {
        return soxr().library.error.c_str();
    }
    return soxr().oneshot(input_rate, output_rate, num_channels, in, ilen, idone, out, olen, odone,
                          io, q, runtime);
}

soxr_t soxr_create(double input_rate, double output_rate, unsigned num_channels,
                   soxr_error_t* error, const soxr_io_spec_t* io, const soxr_quality_spec_t* q,
                   const soxr_runtime_spec_t* runtime)
{
    if (!soxr().usable()) {
        if (error != nullptr) {
            *error = soxr().library.error.c_str();
        }
        return nullptr;
    }
    return soxr().create(input_rate, output_rate, num_channels, error, io, q, runtime);
}

soxr_error_t soxr_process(soxr_t resampler, soxr_in_t in, size_t ilen, size_t* idone,
                          soxr_out_t out, size_t olen, size_t* odone)
{
    if (!soxr().usable()) {
        return soxr().library.error.c_str();
    }
    return soxr().process(resampler, in, ilen, idone, out, olen, odone);
}

void soxr_delete(soxr_t resampler)
{
    if (soxr().usable()) {
        soxr().destroy(resampler);
    }
}

// Without the library no state is made, which the export takes for a lack of memory.
ebur128_state* ebur128_init(unsigned int channels, unsigned long samplerate, int mode)
{
    return ebur128().usable() ? ebur128().init(channels, samplerate, mode) : nullptr;
}

void ebur128_destroy(ebur128_state** st)
{
    if (ebur128().usable()) {
        ebur128().destroy(st);
    }
}

int ebur128_add_frames_double(ebur128_state* st, const double* src, size_t frames)
{
    return ebur128().usable() ? ebur128().addFramesDouble(st, src, frames) : EBUR128_ERROR_NOMEM;
}

int ebur128_loudness_global(ebur128_state* st, double* out)
{
    return ebur128().usable() ? ebur128().loudnessGlobal(st, out) : EBUR128_ERROR_NOMEM;
}

int ebur128_true_peak(ebur128_state* st, unsigned int channel_number, double* out)
{
    return ebur128().usable() ? ebur128().truePeak(st, channel_number, out) : EBUR128_ERROR_NOMEM;
}

} // extern "C"
