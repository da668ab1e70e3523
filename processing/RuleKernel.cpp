// The choice of the edit rules' vector loops, built for the baseline processor.
#include "processing/RuleKernel.h"

#include "processing/CpuFeatures.h"

namespace purmok::rulekernel {

#if defined(PURMOK_RULE_KERNEL_AVX512)
extern const Kernels kRulesAvx512;
#endif

const Kernels* avx512Rules()
{
#if defined(PURMOK_RULE_KERNEL_AVX512)
    if (hasAvx512()) {
        return &kRulesAvx512;
    }
#endif
    return nullptr;
}

const Kernels* fastestRules()
{
    static const Kernels* const chosen = avx512Rules();
    return chosen;
}

} // namespace purmok::rulekernel
