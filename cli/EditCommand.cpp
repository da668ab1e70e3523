// purmok-cli edit: not built yet.
#include "cli/Commands.h"

namespace purmok::cli {

namespace {

int runEdit(std::vector<std::string>)
{
    throw UsageError("the edit command is not available yet");
}

} // namespace

const Command kEditCommand{"edit", "  purmok-cli edit ...  (not available yet)", runEdit};

} // namespace purmok::cli
