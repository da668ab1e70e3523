// The export's options made a choice, shared by export and by a recipe's export step, and the
// lines that tell what an export reached.
#pragma once

#include "cli/ExchangeOptions.h"
#include "exchange/Export.h"

#include <string>

namespace purmok::cli {

/// The format --format names. Throws UsageError for a name that is none, or a format the
/// installed libsndfile does not write.
const ExportFormatName& exportFormatNamed(const std::string& option);

/// Checks the options that need no sound against each other and `format`, before a file is
/// read. Throws UsageError.
void checkExportOptions(const ExportOptions& o, const ExportFormatName& format);

/// The choice of `o` for `sound`. Throws UsageError for a stretch or loop outside it.
ExportChoice exportChoiceFor(const ExportOptions& o, const ExportFormatName& format,
                             const WaveSlot& sound);

/// The line that tells the level a normalised file `out` reached, ending in a line break.
std::string levelLine(const std::string& out, const LoudnessReached& level);

/// The warning that the loop asked for of `out` was not written, ending in a line break.
std::string noLoopWarning(const std::string& out);

} // namespace purmok::cli
