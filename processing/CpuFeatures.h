// Which vector instructions the processor and the system let this program use.
#pragma once

#include <cstdint>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace purmok {

/// The vector instructions the loops are built for, as far as the processor has them and the
/// system saves their registers.
struct CpuFeatures
{
    bool avx2 = false;
    bool avx512 = false; ///< F, BW, DQ and VL: the subsets the 16-lane loops use
};

/// Asks the processor, with three cpuid instructions and one xgetbv. The compiler's own
/// probe (__builtin_cpu_supports) runs a dozen at every start of the command line, and under a
/// hypervisor each one traps: tens of microseconds of a process of two milliseconds.
inline CpuFeatures readCpuFeatures()
{
    CpuFeatures found;
#if defined(__x86_64__)
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    __cpuid(0, a, b, c, d);
    const unsigned highestLeaf = a;
    if (highestLeaf < 7) {
        return found;
    }
    __cpuid(1, a, b, c, d);
    if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) {
        return found;
    }
    // The register state the system saves on a switch: SSE and AVX (bits 1, 2), and the
    // AVX-512 mask and upper registers (bits 5, 6, 7).
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    const std::uint64_t saved = (std::uint64_t{high} << 32) | low;
    const bool ymm = (saved & 0x06) == 0x06;
    const bool zmm = (saved & 0xE6) == 0xE6;
    __cpuid_count(7, 0, a, b, c, d);
    found.avx2 = ymm && (b & bit_AVX2) != 0;
    constexpr unsigned kAvx512 = bit_AVX512F | bit_AVX512BW | bit_AVX512DQ | bit_AVX512VL;
    found.avx512 = zmm && (b & kAvx512) == kAvx512;
#endif
    return found;
}

/// What readCpuFeatures found, asked the first time.
inline const CpuFeatures& cpuFeatures()
{
    static const CpuFeatures found = readCpuFeatures();
    return found;
}

inline bool hasAvx2()
{
    return cpuFeatures().avx2;
}

inline bool hasAvx512()
{
    return cpuFeatures().avx512;
}

} // namespace purmok
