// Runs the built purmok-cli as a black box. The test target defines PURMOK_CLI, the binary's path.
#pragma once

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace purmok::test {

/// `path` quoted for the shell (paths made by TempDir hold no quote).
inline std::string shellQuoted(const std::string& path)
{
    return "'" + path + "'";
}

/// Runs purmok-cli with `args` (already quoted where needed), its stderr discarded, and returns
/// its exit status, or −1 when it did not exit normally.
inline int runCli(const std::string& args)
{
    const std::string command = shellQuoted(PURMOK_CLI) + " " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace purmok::test
