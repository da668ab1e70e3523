// An open libsndfile handle, closed when it goes out of scope. Used inside exchange/ only.
#pragma once

#include <sndfile.h>

#include <memory>

namespace purmok {

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

} // namespace purmok
