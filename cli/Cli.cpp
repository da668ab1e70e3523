// Shared pieces of purmok-cli.
#include "cli/Cli.h"

#include "cli/Streams.h"
#include "document/Errors.h"

#include <charconv>
#include <cstdio>

namespace purmok::cli {

AtomicFile outputFile(const std::string& path)
{
    if (path == kStdStream) {
        return AtomicFile(AtomicFile::StandardOutput{});
    }
    return AtomicFile(path);
}

int parseInt(const std::string& text, const std::string& option, int min, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        throw UsageError(option + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + text + "'");
    }
    return value;
}

MarkerPositions parseMarkers(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        throw UsageError("--markers needs S:E, not '" + text + "'");
    }
    MarkerPositions m;
    m.Bevel1Left = parseInt(text.substr(0, colon), "--markers S", 0, kOverviewWidth - 1);
    m.Bevel2Left = parseInt(text.substr(colon + 1), "--markers E", 0, kOverviewWidth - 1) - 1;
    return m;
}

std::string withLineBreaks(std::string text)
{
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return text;
}

void StderrMessages::showMessage(const std::string& message)
{
    shown = true;
    text += withLineBreaks(message) + '\n';
}

ConfirmAnswer StderrMessages::confirm(const std::string& message)
{
    showMessage(message);
    return ConfirmAnswer::No;
}

bool StderrMessages::warn(const std::string& message)
{
    showMessage(message);
    return false;
}

void StderrMessages::showError(const std::string& message)
{
    showMessage(message);
}

std::string cutWarning(const std::string& name, const WavCut& cut)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", cut.fileSeconds);
    return "purmok-cli: warning: " + name + " holds " + seconds + " s of sound; only its first " +
           std::to_string(kMaxSecondsRead) + " s are read\n";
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
        } else {
            // The same steps as opening a file, over the bytes of standard input.
            const std::vector<std::uint8_t> bytes = readStandardInput();
            WavReadOutcome read = readWavBytes(bytes, doc.WorkWave.Format);
            if (read.formatAccepted) {
                doc.Dmem();
                doc.WorkWave.Format = read.sound.Format;
            }
            if (read.error != WavReadError::None) {
                doc.reportReadRefusal(read.error, kStandardInputName);
                return false;
            }
            doc.WorkWave.Data = std::move(read.sound.Data);
            copyLength(doc.WorkWave, read.sound);
            doc.ReadCut = read.cut;
            doc.adoptOpenedFile(inPath);
        }
    } catch (const IoError& e) {
        messages.showMessage(e.what()); // standard input can't be read
        return false;
    } catch (const SizeError& e) {
        const std::string text = e.what();
        messages.showMessage(text.rfind(name, 0) == 0 ? text : name + "\r\r" + text);
        return false;
    }
    if (doc.ReadCut) {
        messages.text += cutWarning(name, *doc.ReadCut);
    }
    doc.SelStart = 1;
    doc.SelEnd = doc.CurrentWave.SampleCount;
    return true;
}

void CliDocument::buildInto(const std::string& outPath, const std::function<void()>& build)
{
    AtomicFile out = outputFile(outPath);
    doc.ScratchFileName = out.writePath();
    out.write(build);
    out.commit();
}

} // namespace purmok::cli
