// Changing the rate of one channel of samples with libsoxr.
#include "exchange/Resample.h"

#include <soxr.h>

#include <stdexcept>
#include <string>

namespace purmok {

std::vector<double> resampleMono(std::vector<double> samples, std::uint32_t fromRate,
                                 std::uint32_t toRate)
{
    if (fromRate == toRate) {
        return samples;
    }
    if (samples.empty()) {
        return {};
    }
    // Room for the rounded length; at most 10 s at 1.5 MHz times a rate below 2^32, well inside
    // 64 bits.
    const auto room = static_cast<std::uint64_t>(samples.size()) * toRate / fromRate + 2;
    std::vector<double> out(static_cast<std::size_t>(room));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    std::size_t done = 0;
    // One call with the whole input: soxr flushes the filter's tail and drops its delay.
    const soxr_error_t error =
        soxr_oneshot(fromRate, toRate, 1, samples.data(), samples.size(), nullptr, out.data(),
                     out.size(), &done, &io, &quality, nullptr);
    if (error != nullptr) {
        throw std::runtime_error(std::string("libsoxr: ") + error);
    }
    out.resize(done);
    return out;
}

} // namespace purmok
