// The texts of the edit panel's labels: the period, the length, the volume, and the scale texts
// of each edit mode.
#pragma once

#include "base/Language.h"
#include "document/EditSettings.h"

#include <string>

namespace purmok {

/// The period label: `Period` with exactly five decimals, then "秒". The value is rounded once,
/// from its exact binary value with halves to even, at whichever comes first of its fifth
/// significant digit and its fifth decimal; the decimals after that are zeros: 0.001 gives
/// "0.00100秒", 1.2345578 gives "1.23460秒", 10 gives "10.00000秒", 0.015625 "0.01562秒". The
/// unit is in `language` ("s" in English).
std::string periodCaption(float Period, Language language = Language::Japanese);

/// The length label: position ÷ 10 in its shortest decimal form (up to 15 significant digits,
/// no trailing zeros), then "秒": 1 gives "0.1秒", 10 "1秒", 15 "1.5秒", 100 "10秒". The unit is
/// in `language`.
std::string lengthCaption(int position, Language language = Language::Japanese);

/// The volume label: the position of the volume bar as a whole number, then "%".
std::string volumeCaption(int position);

/// What the edit panel shows for an edit mode: the scale texts at the top, middle and bottom of
/// the edit window (spaces kept: "  0%" lines up under "100%"), and which of the volume bar and
/// the mixing-file panel are shown; a scale text of words is in `language`.
struct ModeTexts
{
    const char* top;
    const char* middle;
    const char* bottom;
    bool volumeShown;
    bool mixFileShown;
};

ModeTexts modeTexts(EditKind mode, Language language = Language::Japanese);

} // namespace purmok
