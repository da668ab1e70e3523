// Shared pieces of purmok-cli.
#include "cli/Cli.h"

#include "cli/OutputFile.h"
#include "document/Errors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace purmok::cli {

/// How messages name standard input.
constexpr const char* kStandardInputName = "(standard input)";

std::optional<std::string> Args::take(const std::string& name, char shortName)
{
    const std::string flag = "--" + name;
    const std::string shortFlag = shortName != '\0' ? std::string("-") + shortName : flag;
    for (auto it = m_args.begin(); it != m_args.end(); ++it) {
        if (*it == flag || *it == shortFlag) {
            if (it + 1 == m_args.end()) {
                throw UsageError(*it + " needs a value");
            }
            std::string value = *(it + 1);
            m_args.erase(it, it + 2);
            return value;
        }
        if (it->rfind(flag + "=", 0) == 0) {
            std::string value = it->substr(flag.size() + 1);
            m_args.erase(it);
            return value;
        }
        if (shortName != '\0' && it->size() > 2 && it->rfind(shortFlag, 0) == 0) {
            std::string value = it->substr(2);
            m_args.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

bool Args::takeFlag(const std::string& name)
{
    const auto found = std::find(m_args.begin(), m_args.end(), "--" + name);
    if (found == m_args.end()) {
        return false;
    }
    m_args.erase(found);
    return true;
}

std::string Args::require(const std::string& name, const char* values)
{
    std::string value = take(name).value_or("");
    if (value.empty()) {
        throw UsageError("--" + name + " " + values + " is required");
    }
    return value;
}

std::vector<std::string> Args::positionals() const
{
    for (const std::string& arg : m_args) {
        if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        }
    }
    return m_args;
}

std::vector<std::string> Args::positionals(std::size_t count, const char* what) const
{
    std::vector<std::string> args = positionals();
    if (args.size() != count) {
        throw UsageError(std::string("expected ") + what);
    }
    return args;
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

namespace {

/// All of standard input. Throws IoError when it can't be read.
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

} // namespace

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
