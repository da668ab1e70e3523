// Many inputs in one run: the outputs they are written to, the workers that build them, and
// the whole-line reports of each.
#pragma once

#include "cli/Cli.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace purmok::cli {

/// The heap a run of one file prepares before it reads the file (prepareHeapFor): `fileSizes`
/// times the file's size and `marginBytes` more. The default fits the WAV commands that may widen
/// a sound (the sound read, the one built and a copy, each up to four times the file); an edit
/// builds a sound of its input's size. A command whose buffers the file's size does not tell
/// (import, export) sets zero file sizes and prepares the heap itself once it knows them
/// (CliDocument::onlyFile). A stretch prepared too large costs more than it saves: every page of
/// it is cleared, used or not.
struct HeapForFile
{
    std::uint32_t fileSizes = 4;
    std::uint32_t marginBytes = 1U << 20;
};

/// The options of a command that writes one output for each input.
struct BatchOptions
{
    std::optional<std::string> outDir; ///< --out-dir: inputs are many, outputs named after them
    int workers = 0;                   ///< -j: files built at the same time; 0 for one a core
    bool dryRun = false;               ///< --dry-run: list the outputs, build nothing
    bool quiet = false;                ///< --quiet: no progress bar
    bool sync = false;                 ///< --sync: the outputs flushed to the disk before the end
    /// Whether standard error was a terminal when the options were declared: asked then, before
    /// a command moves it (import keeps the decoders' own lines away from it).
    bool stderrIsTerminal = false;
    /// A run of one file prepares the heap for that file's buffers from its size.
    HeapForFile heap;
};

/// Declares --out-dir DIR, -j N (--jobs N), --dry-run, --quiet and --sync on `app`, stored in
/// `options`, and the positional files, stored in `files`; sets options.stderrIsTerminal.
/// Without -j the workers are as many as the machine has cores.
void addBatchOptions(CLI::App& app, BatchOptions& options, std::vector<std::string>& files,
                     const char* filesText);

/// One input and the output built from it.
struct Job
{
    std::string in;
    std::string out;
};

/// The jobs of the positional arguments: IN OUT without --out-dir; one or more inputs with it,
/// each output DIR/outName(IN's file name). Throws UsageError for a wrong count, for "-" with
/// --out-dir, and for two inputs that would write the same output. `usage` names the positionals
/// of the single form in a message.
std::vector<Job> planJobs(const std::vector<std::string>& positionals, const BatchOptions& options,
                          const std::function<std::string(const std::string&)>& outName,
                          const char* usage);

/// The output name of an input that keeps its file name (a WAV output).
inline std::string keepName(const std::string& fileName)
{
    return fileName;
}

/// Builds one job's output. `out` collects what it prints on stdout; messages go to
/// cli.messages. Returns the job's exit status; may throw what a command throws.
using JobFunction = std::function<int(const Job& job, CliDocument& cli, std::string& out)>;

/// Runs every job on options.workers threads, each with a fresh CliDocument, so no result
/// depends on the other files or on the number of workers. One job's refusal or failure does
/// not stop the others. Each job's stdout and stderr text is printed whole once it ends; with
/// --out-dir every line of it starts with the input's path. With --dry-run the outputs are
/// listed one a line and nothing is read or written. Creates --out-dir when it is missing. With
/// --sync, flushes the outputs once all jobs have ended (flushOutputs), a failure of that being
/// status kExitFailed. Returns the worst status (the highest) of all jobs. The core's messages
/// are in `language`.
int runJobs(const char* commandName, const std::vector<Job>& jobs, const BatchOptions& options,
            Language language, const JobFunction& run);

/// Prepares the heap for `bytes` of one file's buffers (prepareHeap), no more than the heap can
/// take in one stretch and nothing for buffers too small to pay for it; for a command that knows
/// its buffers (CliDocument::onlyFile).
void prepareHeapFor(std::uint64_t bytes);

/// Flushes the written outputs of `jobs` to the disk in one step for each file system that holds
/// any (syncfs, which writes their bytes and their folders' new names together, as `sync -f`
/// does), and standard output when it is a regular file. An output that is not there (its job
/// failed) is passed over. Returns 0, or the errno of the first flush that failed.
int flushOutputs(const std::vector<Job>& jobs);

} // namespace purmok::cli
