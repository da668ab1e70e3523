// The texts of the edit panel's labels.
#include "display/PanelTexts.h"

#include "display/Texts.h"

#include <charconv>
#include <cmath>

namespace purmok {

std::string periodCaption(float Period, Language language)
{
    // Decimals kept by the single rounding: five below 1 (the fifth decimal comes first); from
    // 1 on, as many as leave five significant digits: four below 10, three below 100, ...
    int decimals = 5;
    for (double limit = 1; decimals > 0 && std::fabs(double{Period}) >= limit; limit *= 10) {
        --decimals;
    }
    // to_chars rounds the exact binary value once, halves to even, as printf does, and writes a
    // point whatever the locale.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, double{Period},
                                       std::chars_format::fixed, decimals);
    std::string text(buffer, written.ptr);
    if (decimals == 0) {
        text += '.';
    }
    text.append(static_cast<std::size_t>(5 - decimals), '0');
    return text + translated(texts::kSecondUnit, language);
}

std::string lengthCaption(int position, Language language)
{
    // The shortest form up to 15 significant digits, as printf's "%.15g", with a point whatever
    // the locale.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long double>(position) / 10,
                      std::chars_format::general, 15);
    return std::string(buffer, written.ptr) + translated(texts::kSecondUnit, language);
}

std::string volumeCaption(int position)
{
    return std::to_string(position) + "%";
}

ModeTexts modeTexts(EditKind mode, Language language)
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
        return {"", translated(texts::kDeleteScale, language), "", false, false};
    case EditKind::emMixing:
        return {"100%", " 50%", "  0%", false, true};
    }
    return {"", "", "", false, false};
}

} // namespace purmok
