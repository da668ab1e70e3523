// Runs the built purmok-cli as a black box. The test target defines PURMOK_CLI, the binary's path.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace purmok::test {

/// `path` quoted for the shell (paths made by TempDir hold no quote).
inline std::string shellQuoted(const std::string& path)
{
    return "'" + path + "'";
}

/// The whole content of the file at `path`; empty when it can't be read.
inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The lines of `text`, without their line breaks.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// Runs purmok-cli with `args` (already quoted where needed), its stderr discarded, and returns
/// its exit status, or −1 when it did not exit normally.
inline int runCli(const std::string& args)
{
    const std::string command = shellQuoted(PURMOK_CLI) + " " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// What one run of purmok-cli printed, and its exit status (−1 when it did not exit normally).
struct CliRun
{
    int status = -1;
    std::string out; ///< stdout
    std::string err; ///< stderr
};

/// Runs purmok-cli with `args` (already quoted where needed), keeping stdout and stderr in two
/// files in `scratchDir` (a directory path ending in a separator). `wrapper` runs it when given
/// (a command that runs the rest of its line).
inline CliRun runCliCaptured(const std::string& args, const std::string& scratchDir,
                             const std::string& wrapper = {})
{
    const std::string outPath = scratchDir + "cli-stdout.txt";
    const std::string errPath = scratchDir + "cli-stderr.txt";
    const std::string command = (wrapper.empty() ? "" : wrapper + " ") + shellQuoted(PURMOK_CLI) +
                                " " + args + " >" + shellQuoted(outPath) + " 2>" +
                                shellQuoted(errPath);
    const int status = std::system(command.c_str());
    return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outPath), slurp(errPath)};
}

} // namespace purmok::test
