// The number texts of the edit panel's labels: the period, the length and the volume.
#pragma once

#include <string>

namespace purmok {

/// Label14, the period: five decimals, the value rounded to nearest once at its fifth significant
/// digit or its fifth decimal, whichever comes first, later decimals written as 0, then "秒"
/// (0.001 gives "0.00100秒", 1.2345578 gives "1.23460秒", 10 gives "10.00000秒").
std::string periodCaption(float Period);

/// Label9, the length control's position in tenths of a second: position ÷ 10 in the shortest
/// decimal form of at most 15 significant digits, no trailing zeros, then "秒" (10 gives "1秒",
/// 25 gives "2.5秒").
std::string lengthCaption(int position);

/// Label10, the waveform volume: the position of SB1 (0..100) followed by "%".
std::string volumeCaption(int position);

} // namespace purmok
