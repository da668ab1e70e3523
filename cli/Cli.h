// Shared pieces of purmok-cli: the command table entry, argument parsing, and the quiet player
// and stderr messages a window-less document runs with.
#pragma once

#include "cli/Streams.h"
#include "document/AudioPlayer.h"
#include "document/Document.h"
#include "document/Markers.h"
#include "document/Messages.h"
#include "processing/Builders.h"
#include "storage/AtomicFile.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace purmok::cli {

/// The name that stands for standard input as IN and standard output as OUT.
inline constexpr const char* kStdStream = "-";

/// The writer of an output: standard output for "-", else the file, not flushed to the disk
/// (see flushOutputs). Throws IoError.
AtomicFile outputFile(const std::string& path);

/// The warning line of an input the reader cut, ending in a line break: it names the input
/// (`name`), the seconds it holds and the seconds kept.
std::string cutWarning(const std::string& name, const WavCut& cut);

/// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1; ///< wrong arguments
/// An input was refused: not a regular file, not a sound the WAV reader or the import takes, too
/// large to hold, or a mixing file the reader refused.
constexpr int kExitRefused = 2;
constexpr int kExitFailed = 3; ///< the output could not be written, or the sound not be built

/// Wrong arguments; main prints the message on one line and exits with kExitUsage.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Runs a command once its arguments are parsed and returns its exit status; the core's messages
/// are in `language`. May throw UsageError for a value only the command can check.
using CommandRun = std::function<int(Language language)>;

/// Runs `run` and returns its status; what it throws becomes the status of its kind (UsageError
/// 1, IoError and any other failure 3) and one line of `err` naming `commandName` (an IoError's
/// message names its path itself), the core's words in `language`.
int runReportingFailures(const char* commandName, const std::function<int()>& run, std::string& err,
                         Language language);

/// One command: its name, a one-line summary for the command list, the longer text of its own
/// help, and what declares its options on its CLI11 subcommand and returns its run.
struct Command
{
    const char* name;
    const char* summary;
    std::string details;
    CommandRun (*define)(CLI::App& app);
    /// Set when another program runs the command (purmok-cli hands import, export and render to
    /// its twin): main hands the arguments on as soon as it sees the command's name, since the
    /// other program parses them again. Returns only when it can't, with the exit status.
    int (*handOn)(const char* name) = nullptr;
};

/// A whole decimal number in min..max; anything else is a UsageError naming `option`.
int parseInt(const std::string& text, const std::string& option, int min, int max);

/// `--markers S:E` as the window counts them: S the start marker's column, E the end position,
/// each 0..W − 1 of the overview image.
MarkerPositions parseMarkers(const std::string& text);

/// The range of the markers' columns as the help texts give it: "0..416".
std::string markerColumns();

/// Plays nothing: the command line has no sound output.
class SilentPlayer : public AudioPlayer
{
public:
    void stop() override {}
    void playFile(const std::string&) override {}
};

/// Collects each message for stderr, "\r" shown as a line break, each ending in one; answers no
/// to every question. Remembers whether a message was shown: a refusal met inside an operation
/// (the mixing file) reaches the command this way.
class StderrMessages : public Messages
{
public:
    explicit StderrMessages(Language language) : Messages(language) {}

    bool shown = false;
    std::string text; ///< the messages, printed whole once the file is done
    void beep() override {}
    void showError(const std::string& text) override;

protected:
    void messageBox(const std::string& text) override;
    ConfirmAnswer confirmBox(const std::string& text) override;
    bool warningBox(const std::string& text) override;
};

/// A window-less document for one file, with a silent player and messages for stderr in
/// `language`.
struct CliDocument
{
    explicit CliDocument(Language language) : messages(language) {}

    SilentPlayer player;
    StderrMessages messages;
    ProcessingBuilders builders;
    Document doc{player, messages, "", builders};
    /// This file is the run's only one: the command may prepare the heap for its buffers
    /// (prepareHeap), which in a batch would only take memory from the other workers.
    bool onlyFile = false;

    /// Loads `inPath` as the current sound (as opening a file does; "-" reads standard input);
    /// the markers at the ends select all of it. False when the input was refused: not a regular
    /// file, unreadable, refused by the reader or too large to hold (the message is in
    /// messages.text). An input the reader cut adds a warning line there.
    bool load(const std::string& inPath);

    /// Builds the candidate of `group` (psLength, psEdit or psFormat) from the loaded sound and
    /// the document's inputs, and writes it to `outPath` whole or not at all. Throws IoError
    /// naming `outPath` when it can't be written; `outPath` is then as it was.
    void writeCandidate(const std::string& outPath, PreviewKind group);
};

} // namespace purmok::cli
