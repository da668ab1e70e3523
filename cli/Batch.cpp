// Many inputs in one run.
#include "cli/Batch.h"

#include "base/Errors.h"
#include "platform/Heap.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace purmok::cli {

namespace {

/// Up to this many files run without a progress bar: they end before one would help.
constexpr std::size_t kFewFiles = 4;
/// Characters of the bar between its brackets.
constexpr int kBarWidth = 30;

/// The file name of `path`: what follows its last separator.
std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// `text` as one line: each run of line breaks becomes one space, the last ones are dropped.
std::string oneLine(const std::string& text)
{
    std::string out;
    bool pendingBreak = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            pendingBreak = !out.empty();
            continue;
        }
        if (pendingBreak) {
            out += ' ';
            pendingBreak = false;
        }
        out += c;
    }
    return out;
}

/// A file's messages as one line that starts with its path, unless they already do.
std::string namedLine(const std::string& path, const std::string& text)
{
    const std::string line = oneLine(text);
    return (line.rfind(path, 0) == 0 ? line : path + ": " + line) + '\n';
}

/// Each line of `text` started with `prefix`.
std::string prefixLines(const std::string& text, const std::string& prefix)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        out += prefix + text.substr(start, stop - start) + '\n';
        start = stop + 1;
    }
    return out;
}

/// "M:SS" of a number of seconds.
std::string minutesSeconds(double seconds)
{
    const auto whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

/// What one job printed and its status.
struct JobReport
{
    int status = kExitOk;
    std::string out;
    std::string err;
};

/// Runs one job in a fresh document; turns what it throws into its status and message.
JobReport runOne(const char* commandName, const Job& job, Language language, bool onlyFile,
                 const JobFunction& run)
{
    JobReport report;
    CliDocument cli(language);
    cli.onlyFile = onlyFile;
    report.status = runReportingFailures(
        commandName, [&] { return run(job, cli, report.out); }, cli.messages.text, language);
    report.err = std::move(cli.messages.text);
    return report;
}

/// Prints the reports of finished jobs whole, one job at a time, and the progress bar below
/// them on a terminal.
class Reporter
{
public:
    Reporter(std::size_t total, bool named, bool showBar)
        : m_total(total), m_named(named), m_showBar(showBar),
          m_start(std::chrono::steady_clock::now())
    {
    }

    void finished(const Job& job, const JobReport& report)
    {
        // A job with nothing to print and no bar to move shares nothing with the others.
        if (!m_showBar && report.out.empty() && report.err.empty()) {
            return;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_done;
        clearBar();
        if (!report.out.empty()) {
            std::cout << (m_named ? prefixLines(report.out, job.in + ": ") : report.out)
                      << std::flush;
        }
        if (!report.err.empty()) {
            std::cerr << (m_named ? namedLine(job.in, report.err) : report.err) << std::flush;
        }
        drawBar();
    }

    void end()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        clearBar();
    }

private:
    void clearBar()
    {
        if (m_showBar && m_barShown) {
            std::cerr << "\r\033[K" << std::flush;
            m_barShown = false;
        }
    }

    void drawBar()
    {
        if (!m_showBar) {
            return;
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        const auto filled = static_cast<int>(m_done * kBarWidth / m_total);
        std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                           std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] " +
                           std::to_string(m_done) + "/" + std::to_string(m_total) + " files, " +
                           minutesSeconds(elapsed) + " elapsed";
        if (m_done < m_total) {
            const double left =
                elapsed / static_cast<double>(m_done) * static_cast<double>(m_total - m_done);
            line += ", about " + minutesSeconds(left) + " left";
        }
        std::cerr << line << std::flush;
        m_barShown = true;
    }

    std::mutex m_mutex;
    const std::size_t m_total;
    const bool m_named;
    const bool m_showBar;
    const std::chrono::steady_clock::time_point m_start;
    std::size_t m_done = 0;
    bool m_barShown = false;
};

/// Prepares the heap for the buffers of one file as `heap` says (what more they take faults in
/// as it goes).
void prepareForOneFile(const std::string& inPath, const HeapForFile& heap)
{
    if (heap.fileSizes == 0) {
        return;
    }
    struct stat info
    {
    };
    if (inPath == kStdStream || ::stat(inPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    prepareHeapFor(heap.fileSizes * static_cast<std::uint64_t>(info.st_size) + heap.marginBytes);
}

/// Looks every output's name up once, before the workers start. The kernel then knows each name
/// that is not in its folder yet as absent, and a worker's lookup of it (the writer's check of
/// its target) finds that at once, where it would otherwise wait for the folder's lock, which
/// every other worker's new output holds while it is linked in: in one folder the lookups and
/// the links of many workers otherwise queue behind each other.
void lookUpOutputs(const std::vector<Job>& jobs)
{
    for (const Job& job : jobs) {
        struct stat info
        {
        };
        [[maybe_unused]] const int found = ::lstat(job.out.c_str(), &info);
    }
}

} // namespace

void addBatchOptions(CLI::App& app, BatchOptions& options, std::vector<std::string>& files,
                     const char* filesText)
{
    options.stderrIsTerminal = ::isatty(STDERR_FILENO) != 0;
    app.add_option("files", files, filesText)->required();
    app.add_option("--out-dir", options.outDir,
                   "Write one output for each input into DIR (created when missing), named "
                   "after the input")
        ->type_name("DIR")
        ->check([](const std::string& dir) {
            return dir.empty() ? std::string("needs a folder") : std::string();
        });
    app.add_option("-j,--jobs", options.workers,
                   "Build N files at a time, 1..256 (default: the number of cores)")
        ->type_name("N")
        ->check(CLI::Range(1, 256));
    app.add_flag("--dry-run", options.dryRun,
                 "List the outputs that would be written, one a line; write nothing");
    app.add_flag("--quiet", options.quiet,
                 "No progress bar (shown on stderr when it is a terminal and there are more "
                 "than 4 files)");
    app.add_flag("--sync", options.sync,
                 "Flush the outputs to the disk before exiting, all in one flush (without it "
                 "they are written as cp writes)");
}

std::vector<Job> planJobs(const std::vector<std::string>& positionals, const BatchOptions& options,
                          const std::function<std::string(const std::string&)>& outName,
                          const char* usage)
{
    if (!options.outDir) {
        if (positionals.size() != 2) {
            throw UsageError(std::string("expected ") + usage +
                             ", or one or more inputs with --out-dir");
        }
        return {Job{positionals[0], positionals[1]}};
    }
    if (positionals.empty()) {
        throw UsageError("expected one or more inputs with --out-dir");
    }
    std::vector<Job> jobs;
    std::set<std::string> outs;
    for (const std::string& in : positionals) {
        if (in == kStdStream) {
            throw UsageError("standard input has no name to write under; give its file with "
                             "--out-dir, or use IN OUT");
        }
        Job job{in, *options.outDir + "/" + outName(fileNameOf(in))};
        if (!outs.insert(job.out).second) {
            throw UsageError("two inputs would both be written to '" + job.out + "'");
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

int runJobs(const char* commandName, const std::vector<Job>& jobs, const BatchOptions& options,
            Language language, const JobFunction& run)
{
    if (options.dryRun) {
        for (const Job& job : jobs) {
            std::cout << job.out << '\n';
        }
        return kExitOk;
    }
    if (options.outDir) {
        std::error_code error;
        std::filesystem::create_directories(*options.outDir, error);
        if (error || !std::filesystem::is_directory(*options.outDir)) {
            std::cerr << "purmok-cli " << commandName << ": " << *options.outDir
                      << ": the output folder can't be made ("
                      << (error ? error.message() : "a file of that name is there") << ")\n";
            return kExitFailed;
        }
    }

    if (jobs.size() == 1) {
        prepareForOneFile(jobs[0].in, options.heap);
    } else {
        // Each worker's buffers stay with it from file to file.
        keepFreedMemory();
    }
    const bool showBar = !options.quiet && jobs.size() > kFewFiles && options.stderrIsTerminal;
    Reporter reporter(jobs.size(), options.outDir.has_value(), showBar);
    // The queue: the workers share the index of the next job, and nothing else but the reporter
    // when a job has something to print.
    std::atomic<std::size_t> next{0};
    const auto work = [&](int& worst) {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const JobReport report = runOne(commandName, jobs[i], language, jobs.size() == 1, run);
            reporter.finished(jobs[i], report);
            worst = std::max(worst, report.status);
        }
    };
    // The cores are counted only for a batch: a run of one file starts no thread.
    const std::size_t wanted = options.workers > 0 ? static_cast<std::size_t>(options.workers)
                               : jobs.size() > 1 ? std::max(1U, std::thread::hardware_concurrency())
                                                 : 1;
    const std::size_t workers = std::min(jobs.size(), wanted);
    // Each worker's worst status, on a cache line of its own.
    struct alignas(64) WorkerStatus
    {
        int worst = kExitOk;
    };
    std::vector<WorkerStatus> statuses(std::max<std::size_t>(workers, 1));
    if (workers <= 1) {
        work(statuses[0].worst);
    } else {
        lookUpOutputs(jobs);
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < workers; ++i) {
            threads.emplace_back(work, std::ref(statuses[i].worst));
        }
    }
    reporter.end();
    if (jobs.size() > 1) {
        trimHeap(); // one thread again
    }
    int worst = kExitOk;
    for (const WorkerStatus& s : statuses) {
        worst = std::max(worst, s.worst);
    }
    if (options.sync) {
        if (const int err = flushOutputs(jobs); err != 0) {
            std::cerr << "purmok-cli " << commandName
                      << ": the outputs could not be flushed to the disk ("
                      << std::system_category().message(err) << ")\n";
            return std::max(worst, kExitFailed);
        }
    }
    return worst;
}

void prepareHeapFor(std::uint64_t bytes)
{
    // prepareHeap's stretch and its margin stay below the 32 MiB that glibc lets come from the
    // heap at most.
    constexpr std::uint64_t kMostPrepared = 16 * 1024 * 1024;
    // The stretch is prepared as 2 MiB huge pages, each cleared whole: for buffers of less than
    // half of one, the faults of their own small pages cost less (a one-second sound's edit pays
    // a tenth of a millisecond more for a prepared stretch).
    constexpr std::uint64_t kFewestPrepared = 1024 * 1024;
    if (bytes < kFewestPrepared) {
        return;
    }
    prepareHeap(static_cast<std::size_t>(std::min(bytes, kMostPrepared)));
}

int flushOutputs(const std::vector<Job>& jobs)
{
    std::set<dev_t> flushed;
    for (const Job& job : jobs) {
        if (job.out == kStdStream) {
            struct stat info
            {
            };
            if (::fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode) &&
                ::fsync(STDOUT_FILENO) != 0) {
                return errno;
            }
            continue;
        }
        // Only regular files are opened: opening a device may do something of its own.
        struct stat info
        {
        };
        if (::stat(job.out.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            flushed.count(info.st_dev) != 0) {
            continue;
        }
        const int fd = ::open(job.out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        const int err = ::syncfs(fd) == 0 ? 0 : errno;
        ::close(fd);
        if (err != 0) {
            return err;
        }
        flushed.insert(info.st_dev);
    }
    return 0;
}

} // namespace purmok::cli
