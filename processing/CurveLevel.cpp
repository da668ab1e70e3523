// The edit curve read over time: the rare reading of CurveReader that needs extended precision.
#include "processing/CurveLevel.h"

namespace purmok {

CurveReading CurveReader::readExtended(float t) const
{
    return readCurve(m_curve, m_periodFloat, t);
}

} // namespace purmok
