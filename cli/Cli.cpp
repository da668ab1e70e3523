// Shared pieces of purmok-cli.
#include "cli/Cli.h"

#include "base/Errors.h"
#include "base/MessageText.h"
#include "cli/Streams.h"

#include <charconv>
#include <cstdio>
#include <unistd.h>

namespace purmok::cli {

AtomicFile outputFile(const std::string& path)
{
    if (path == kStdStream) {
        return AtomicFile(AtomicFile::StandardOutput{});
    }
    // As cp and sox write: the kernel writes the file back in its own time. --sync flushes every
    // output once at the end of the run instead.
    return AtomicFile(path, AtomicFile::Temporary::Unnamed, AtomicFile::Flush::Never);
}

// from_chars takes no leading space and no "+", and reads a "-" as part of the number, so "-5"
// fails on the range instead of the syntax.
int parseInt(const std::string& text, const std::string& option, int min, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Each test stops a different input: ec one that has no digits or overflows an int, ptr != end
    // one with text left over, such as "12x", where 12 was already stored in value. The range
    // comes last, when value holds the number.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        throw UsageError(option + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + text + "'");
    }
    return value;
}

MarkerPositions parseMarkers(const std::string& text)
{
    // The split is at the first colon. "3:5:7" therefore gives "3" and "5:7", and parseInt refuses
    // the second for the text after its 5. An empty half, as in ":7", is refused there too.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        throw UsageError("--markers needs S:E, not '" + text + "'");
    }
    return MarkerPositions::atPositions(
        parseInt(text.substr(0, colon), "--markers S", 0, kOverviewWidth - 1),
        parseInt(text.substr(colon + 1), "--markers E", 0, kOverviewWidth - 1));
}

std::string markerColumns()
{
    return "0.." + std::to_string(kOverviewWidth - 1);
}

void StderrMessages::messageBox(const std::string& message)
{
    // Confirmations, warnings and errors all pass through here, so any of them sets shown.
    shown = true;
    text += withNewlines(message) + '\n';
}

ConfirmAnswer StderrMessages::confirmBox(const std::string& message)
{
    // The question is still printed, so the user can see what was declined on their behalf.
    messageBox(message);
    return ConfirmAnswer::No;
}

bool StderrMessages::warningBox(const std::string& message)
{
    messageBox(message);
    return false;
}

void StderrMessages::showError(const std::string& message)
{
    messageBox(message);
}

std::string cutWarning(const std::string& name, const WavCut& cut)
{
    char seconds[32];
    // One decimal is kept: 12.34 becomes "12.3". snprintf is bounded by the buffer, so a huge
    // value would be cut short instead of overrunning it.
    std::snprintf(seconds, sizeof seconds, "%.1f", cut.fileSeconds);
    return "purmok-cli: warning: " + name + " holds " + seconds + " s of sound; only its first " +
           std::to_string(kMaxSecondsKept) + " s are read\n";
}

bool CliDocument::load(const std::string& inPath)
{
    const std::string name = inPath == kStdStream ? kStandardInputName : inPath;
    try {
        if (inPath != kStdStream) {
            if (const std::optional<std::string> refusal = notAnInputFile(inPath)) {
                messages.showMessage(*refusal);
                return false;
            }
            if (!doc.openFile(inPath)) {
                return false;
            }
        } else if (!doc.openStream(STDIN_FILENO, kStandardInputName)) {
            return false;
        }
    } catch (const IoError& e) {
        messages.showMessage(e.message(messages.language())); // standard input can't be read
        return false;
    } catch (const SizeError& e) {
        const std::string text = e.message(messages.language());
        // rfind from position 0 tests only the start of the text. A message that already begins
        // with the input's name is shown as it is, so the name doesn't appear twice.
        messages.showMessage(text.rfind(name, 0) == 0 ? text : aboutFile(name, text));
        return false;
    }
    if (doc.ReadCut()) {
        // Appended straight to text, not sent through messageBox, so shown stays unset: the sound
        // was loaded and the command goes on.
        messages.text += cutWarning(name, *doc.ReadCut());
    }
    return true;
}

void CliDocument::writeCandidate(const std::string& outPath, PreviewKind group)
{
    // The output comes before the build, so a path that outputFile refuses costs no building.
    // commit must stay last: when the build or the write throws, it is not reached.
    AtomicFile out = outputFile(outPath);
    const WaveSlot built = doc.buildCandidate(group);
    writeWavFile(out, built);
    out.commit();
}

int runReportingFailures(const char* commandName, const std::function<int()>& run, std::string& err,
                         Language language)
{
    const std::string name = std::string("purmok-cli ") + commandName + ": ";
    try {
        // What the run throws is added to err after whatever is there already. runOne passes the
        // document's own message text as err, so earlier warnings stay ahead of the failure line.
        return run();
    } catch (const UsageError& e) {
        err += name + e.what() + '\n';
        return kExitUsage;
    } catch (const IoError& e) {
        err += withNewlines(e.message(language)) + '\n';
        return kExitFailed;
    } catch (const std::exception& e) {
        err += name + withNewlines(messageIn(e, language)) + '\n';
        return kExitFailed;
    }
}

} // namespace purmok::cli
