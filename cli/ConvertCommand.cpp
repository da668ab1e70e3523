// purmok-cli convert: not built yet.
#include "cli/Commands.h"

namespace purmok::cli {

namespace {

int runConvert(std::vector<std::string>)
{
    throw UsageError("the convert command is not available yet");
}

} // namespace

const Command kConvertCommand{"convert", "  purmok-cli convert ...  (not available yet)", runConvert};

} // namespace purmok::cli
