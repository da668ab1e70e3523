// The edit curve read over time: CurveReader's runs of levels and its extended readings.
#include "processing/CurveLevel.h"

#include "processing/EditRules.h"

#include <cmath>

namespace purmok {

CurveReader::CurveReader(const EditCurve& curve, float Period)
    : m_curve(curve), m_count(curve.PointCount), m_periodFloat(Period), m_period(Period)
{
    assert(Period > 0);
    for (int j = 0; j < levelkernel::kPointTableSize; ++j) {
        const auto at = static_cast<std::size_t>(j);
        if (j <= m_count) {
            const CurveReading r = readingAt(m_curve, m_count, static_cast<float>(j));
            m_points[at] = levelkernel::packedPoint(r.a, r.b - r.a);
        } else {
            m_points[at] = m_points[at - static_cast<std::size_t>(m_count)];
        }
    }
}

CurveReading CurveReader::readExtended(float t) const
{
    return readCurve(m_curve, m_periodFloat, t);
}

void CurveReader::levelRun(std::int32_t first, std::int32_t n, std::uint32_t rate, LevelScale scale,
                           float* out, levelkernel::Kernel kernel) const
{
    std::int32_t b = 0;
    // Whole runs of sixteen go through the vector loop. The times need k and rate below 2^24,
    // where the float division is sampleTime's.
    constexpr std::int64_t kFloatWhole = 1 << 24;
    const std::int32_t vectorRun = n - n % levelkernel::kKernelRun;
    const levelkernel::Kernel loop = kernel != nullptr ? kernel : levelkernel::fastestLevels();
    if (loop != nullptr && vectorRun > 0 && std::int64_t{first} + n <= kFloatWhole &&
        rate < kFloatWhole) {
        const levelkernel::KernelInput in{
            m_points.data(),          m_count,
            1.0 / m_period,           1.0 / rate,
            static_cast<float>(rate), static_cast<double>(scale.offset),
            1.0 / scale.divisor,      static_cast<double>(scale.divisor)};
        if (loop(in, first, vectorRun, out)) {
            // Next to a rounding boundary (rarely): these samples take the scalar path.
            for (std::int32_t i = 0; i < vectorRun; ++i) {
                if (std::isnan(out[i])) {
                    out[i] = rules::levelFast((*this)(sampleTime(first + i, rate)), scale.offset,
                                              scale.divisor);
                }
            }
        }
        b = vectorRun;
    }
    for (; b < n; ++b) {
        out[b] =
            rules::levelFast((*this)(sampleTime(first + b, rate)), scale.offset, scale.divisor);
    }
}

} // namespace purmok
