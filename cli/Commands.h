// The commands of purmok-cli, one file each.
#pragma once

#include "cli/Cli.h"

namespace purmok::cli {

extern const Command kInfoCommand;
extern const Command kLengthCommand;
extern const Command kEditCommand;
extern const Command kConvertCommand;
extern const Command kOverviewCommand;
/// Defined twice: to run them in the twin purmok-cli-exchange (ImportCommand.cpp,
/// ExportCommand.cpp, RenderCommand.cpp), and to hand them to it in purmok-cli
/// (ExchangeForward.cpp).
extern const Command kImportCommand;
extern const Command kExportCommand;
extern const Command kRenderCommand;

} // namespace purmok::cli
