// purmok-cli import, export and render in the statically linked purmok-cli: declared for the
// command list and the help, and run by replacing this process with the dynamically linked twin
// purmok-cli-exchange, which loads libsndfile and libsoxr. The twin is looked for only at its
// place relative to this program's own file (PURMOK_EXCHANGE_DIR, from the bin folder to its
// libexec folder, the same in the build tree), never through PATH.
#include "cli/Commands.h"
#include "cli/ExchangeOptions.h"
#include "cli/RenderOptions.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok::cli {

namespace {

/// The file name of the twin.
constexpr const char* kTwinName = "purmok-cli-exchange";

/// The twin beside this program's own file, or empty when that can't be found.
std::string twinPath()
{
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= self.size()) {
        return {};
    }
    self.resize(static_cast<std::size_t>(n));
    return self.substr(0, self.rfind('/') + 1) + PURMOK_EXCHANGE_DIR + "/" + kTwinName;
}

/// Whether `path` is this program's own file (the same file, whatever its name: a link to it, or
/// a name it was installed under by mistake), which handed the command on would start itself
/// again, for ever.
bool isThisProgram(const std::string& path)
{
    struct stat self
    {
    };
    struct stat other
    {
    };
    return ::stat("/proc/self/exe", &self) == 0 && ::stat(path.c_str(), &other) == 0 &&
           self.st_dev == other.st_dev && self.st_ino == other.st_ino;
}

/// This process's arguments exactly as it was given them.
std::vector<std::string> ownArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> args;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        args.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return args;
}

/// Replaces this process with the twin, given the same arguments; returns only when it can't,
/// with kExitFailed after saying why.
int runInTwin(const char* command)
{
    const std::string twin = twinPath();
    if (!twin.empty() && isThisProgram(twin)) {
        std::cerr << "purmok-cli " << command << ": " << twin << " can't be run (it is purmok-cli "
                  << "itself, not its helper " << kTwinName << ", which is missing)\n";
        return kExitFailed;
    }
    std::vector<std::string> args = ownArguments();
    if (!twin.empty() && !args.empty()) {
        args[0] = twin;
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::execv(twin.c_str(), argv.data());
    }
    std::cerr << "purmok-cli " << command << ": " << (twin.empty() ? kTwinName : twin)
              << " can't be run (" << std::strerror(errno) << ")\n";
    return kExitFailed;
}

CommandRun forwardImport(CLI::App& app)
{
    // The options live as long as the run: CLI11 stores what it parses in them.
    return [o = declareImportOptions(app)](Language) { return runInTwin("import"); };
}

CommandRun forwardExport(CLI::App& app)
{
    return [o = declareExportOptions(app)](Language) { return runInTwin("export"); };
}

CommandRun forwardRender(CLI::App& app)
{
    return [o = declareRenderOptions(app)](Language) { return runInTwin("render"); };
}

} // namespace

namespace {

/// `command` run by the twin.
Command handedOn(Command command)
{
    command.handOn = &runInTwin;
    return command;
}

} // namespace

const Command kImportCommand = handedOn(importCommand(forwardImport));
const Command kExportCommand = handedOn(exportCommand(forwardExport));
const Command kRenderCommand = handedOn(renderCommand(forwardRender));

} // namespace purmok::cli
