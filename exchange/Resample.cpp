// Changing the rate of one channel of samples with libsoxr.
#include "exchange/Resample.h"

#include <soxr.h>

#include <stdexcept>
#include <string>

namespace purmok {

namespace {

[[noreturn]] void fail(soxr_error_t error)
{
    throw std::runtime_error(std::string("libsoxr: ") + error);
}

soxr_io_spec_t ioSpec()
{
    return soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
}

soxr_quality_spec_t qualitySpec()
{
    return soxr_quality_spec(SOXR_VHQ, 0);
}

/// Output samples asked of libsoxr at a time.
constexpr std::size_t kOutputBlock = 16384;

} // namespace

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
    const soxr_io_spec_t io = ioSpec();
    const soxr_quality_spec_t quality = qualitySpec();
    std::size_t done = 0;
    // One call with the whole input: soxr flushes the filter's tail and drops its delay.
    const soxr_error_t error =
        soxr_oneshot(fromRate, toRate, 1, samples.data(), samples.size(), nullptr, out.data(),
                     out.size(), &done, &io, &quality, nullptr);
    if (error != nullptr) {
        fail(error);
    }
    out.resize(done);
    return out;
}

struct MonoResampler::State
{
    soxr_t soxr = nullptr;
};

MonoResampler::MonoResampler(std::uint32_t fromRate, std::uint32_t toRate)
    : m_state(std::make_unique<State>())
{
    const soxr_io_spec_t io = ioSpec();
    const soxr_quality_spec_t quality = qualitySpec();
    soxr_error_t error = nullptr;
    m_state->soxr = soxr_create(fromRate, toRate, 1, &error, &io, &quality, nullptr);
    if (error != nullptr) {
        soxr_delete(m_state->soxr);
        fail(error);
    }
}

MonoResampler::~MonoResampler()
{
    soxr_delete(m_state->soxr);
}

void MonoResampler::process(std::span<const double> in, std::vector<double>& out)
{
    // libsoxr takes what it can and stops when the output block is full: asked again until all
    // of the input is taken.
    std::size_t taken = 0;
    do {
        const std::size_t start = out.size();
        out.resize(start + kOutputBlock);
        std::size_t used = 0;
        std::size_t done = 0;
        const soxr_error_t error = soxr_process(m_state->soxr, in.data() + taken, in.size() - taken,
                                                &used, out.data() + start, kOutputBlock, &done);
        out.resize(start + done);
        if (error != nullptr) {
            fail(error);
        }
        taken += used;
        // libsoxr buffers what it can't use yet: with room for its output it always takes some.
        if (used == 0 && done == 0) {
            fail("the resampler took no input");
        }
    } while (taken < in.size());
}

void MonoResampler::finish(std::vector<double>& out)
{
    // No input: the end, after which libsoxr gives the filter's tail up to the rounded length.
    for (;;) {
        const std::size_t start = out.size();
        out.resize(start + kOutputBlock);
        std::size_t done = 0;
        const soxr_error_t error = soxr_process(m_state->soxr, nullptr, 0, nullptr,
                                                out.data() + start, kOutputBlock, &done);
        out.resize(start + done);
        if (error != nullptr) {
            fail(error);
        }
        if (done == 0) {
            return;
        }
    }
}

} // namespace purmok
