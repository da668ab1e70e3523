// The texts of the edit panel's labels.
#include "display/PanelTexts.h"

#include "display/Texts.h"

#include <cmath>
#include <cstdio>

namespace purmok {

std::string periodCaption(float Period)
{
    // Decimals kept by the single rounding: five below 1 (the fifth decimal comes first); from
    // 1 on, as many as leave five significant digits: four below 10, three below 100, ...
    int decimals = 5;
    for (double limit = 1; decimals > 0 && std::fabs(double{Period}) >= limit; limit *= 10) {
        --decimals;
    }
    // printf rounds the exact binary value once, halves to even.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, double{Period});
    std::string text = buffer;
    if (decimals == 0) {
        text += '.';
    }
    text.append(static_cast<std::size_t>(5 - decimals), '0');
    return text + texts::kSecondUnit;
}

std::string lengthCaption(int position)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lg", static_cast<long double>(position) / 10);
    return buffer + std::string(texts::kSecondUnit);
}

std::string volumeCaption(int position)
{
    return std::to_string(position) + "%";
}

ModeTexts modeTexts(EditKind mode)
{
    switch (mode) {
    case EditKind::emWaveform:
        return {"", "", "", true, false};
    case EditKind::emVolume:
        return {"200%", "100%", "  0%", false, false};
    case EditKind::emPitch:
        return {"200%", "100%", " 50%", false, false};
    case EditKind::emNoise:
        return {"100%", " 50%", "  0%", false, false};
    case EditKind::emDelete:
        return {"", "削除", "", false, false};
    case EditKind::emMixing:
        return {"100%", " 50%", "  0%", false, true};
    }
    return {"", "", "", false, false};
}

} // namespace purmok
