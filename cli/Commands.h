// The commands of purmok-cli, one file each.
#pragma once

#include "cli/Cli.h"

namespace purmok::cli {

extern const Command kInfoCommand;
extern const Command kLengthCommand;
extern const Command kEditCommand;
extern const Command kConvertCommand;
extern const Command kOverviewCommand;

} // namespace purmok::cli
