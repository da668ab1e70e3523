// The choice of the sample conversion's vector loops, built for the baseline processor.
#include "processing/ConversionKernel.h"

#include "processing/CpuFeatures.h"

namespace purmok::conversionkernel {

#if defined(PURMOK_CONVERSION_KERNEL_AVX512)
extern const Kernels kConversionAvx512;
#endif

const Kernels* avx512Conversion()
{
#if defined(PURMOK_CONVERSION_KERNEL_AVX512)
    if (hasAvx512()) {
        return &kConversionAvx512;
    }
#endif
    return nullptr;
}

const Kernels* fastestConversion()
{
    static const Kernels* const chosen = avx512Conversion();
    return chosen;
}

} // namespace purmok::conversionkernel
