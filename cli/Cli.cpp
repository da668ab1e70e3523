// Shared pieces of purmok-cli.
#include "cli/Cli.h"

#include "cli/OutputFile.h"
#include "document/Errors.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace purmok::cli {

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

std::vector<std::uint8_t> readStandardInput()
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw IoError(kStandardInputName,
                          std::string(kStandardInputName) + ": " + std::strerror(errno));
        }
        if (n == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
}

bool CliDocument::load(const std::string& inPath)
{
    if (inPath != kStdStream) {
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
        doc.adoptOpenedFile(inPath);
    }
    doc.SelStart = 1;
    doc.SelEnd = doc.CurrentWave.SampleCount;
    return true;
}

void CliDocument::buildInto(const std::string& outPath, const std::function<void()>& build)
{
    OutputFile out(outPath);
    doc.ScratchFileName = out.writePath();
    out.write(build);
    out.commit();
}

} // namespace purmok::cli
