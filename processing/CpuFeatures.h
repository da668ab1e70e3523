// Which vector instructions the processor and the system let this program use.
#pragma once

#include <sys/platform/x86.h>

namespace purmok {

// Both read what the C library found when the program started (the processor's features that
// the system also saves and restores), so no cpuid instruction runs again: under a hypervisor
// each one traps, and the compiler's own probe (__builtin_cpu_supports) runs a dozen of them at
// every start of the command line, tens of microseconds of a process of two milliseconds.

/// AVX2.
inline bool hasAvx2()
{
    return CPU_FEATURE_ACTIVE(AVX2);
}

/// The AVX-512 subsets the 16-lane loops use: F, BW, DQ and VL.
inline bool hasAvx512()
{
    return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) &&
           CPU_FEATURE_ACTIVE(AVX512DQ) && CPU_FEATURE_ACTIVE(AVX512VL);
}

} // namespace purmok
