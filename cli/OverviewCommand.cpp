// purmok-cli overview: not built yet.
#include "cli/Commands.h"

namespace purmok::cli {

namespace {

int runOverview(std::vector<std::string>)
{
    throw UsageError("the overview command is not available yet");
}

} // namespace

const Command kOverviewCommand{"overview", "  purmok-cli overview ...  (not available yet)", runOverview};

} // namespace purmok::cli
