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
    return MarkerPositions::atPositions(
        parseInt(text.substr(0, colon), "--markers S", 0, kOverviewWidth - 1),
        parseInt(text.substr(colon + 1), "--markers E", 0, kOverviewWidth - 1));
}

std::string markerColumns()
{
    return "0.." + std::to_string(kOverviewWidth - 1);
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
        return doc.openFile(inPath);
    }
    const std::vector<std::uint8_t> bytes = readStandardInput();
    return doc.openBytes(bytes, kStandardInputName);
}

void CliDocument::writeCandidate(const std::string& outPath, PreviewKind group)
{
    OutputFile out(outPath);
    const WaveSlot built = doc.buildCandidate(group);
    out.write([&] {
        writeWavFile(out.writePath(), built.Format, built.Data ? built.Data->data() : nullptr,
                     built.Data ? built.ByteCount : 0);
    });
    out.commit();
}

int runReportingFailures(const char* commandName, const CommandRun& run, std::string& err)
{
    const std::string name = std::string("purmok-cli ") + commandName + ": ";
    try {
        return run();
    } catch (const UsageError& e) {
        err += name + e.what() + '\n';
        return kExitUsage;
    } catch (const IoError& e) {
        err += withLineBreaks(e.what()) + '\n';
        return kExitFailed;
    } catch (const std::exception& e) {
        err += name + withLineBreaks(e.what()) + '\n';
        return kExitFailed;
    }
}

} // namespace purmok::cli
