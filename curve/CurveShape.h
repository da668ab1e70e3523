// The shape operations of the edit curve: plain functions of the curve and their input.
#pragma once

#include "curve/EditCurve.h"

namespace purmok {

/// The default shape of a new document: 40 points at the middle level 50.
void resetCurve(EditCurve& curve);

} // namespace purmok
