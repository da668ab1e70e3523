// The number texts of the edit panel's labels.
#include "display/PanelTexts.h"

#include "display/Texts.h"
#include "document/Numeric.h"

#include <cstdio>
#include <cstdlib>

namespace purmok {

std::string periodCaption(float Period)
{
    Extended value = Period;
    char text[64];
    // From 1 up the fifth significant digit lies before the fifth decimal: round there first.
    // Both roundings are printf's, which rounds the exact binary value to nearest.
    if (value >= 1) {
        std::snprintf(text, sizeof text, "%.4Le", value);
        value = std::strtold(text, nullptr);
    }
    std::snprintf(text, sizeof text, "%.5Lf", value);
    return text + std::string(texts::kSecondUnit);
}

std::string lengthCaption(int position)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15Lg", Extended(position) / 10);
    return text + std::string(texts::kSecondUnit);
}

std::string volumeCaption(int position)
{
    return std::to_string(position) + "%";
}

} // namespace purmok
