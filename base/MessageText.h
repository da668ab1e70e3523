// How the program's messages are put together: the one line break of their texts, which a message
// box and a terminal each turn into a new line of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace purmok {

/// The line break inside a message text ("\r" in the texts of every layer).
inline constexpr char kLineBreak = '\r';

/// `first`, then `second` on the next line.
inline std::string onLines(std::string_view first, std::string_view second)
{
    std::string text(first);
    text += kLineBreak;
    text += second;
    return text;
}

/// A message about the file (or stream) `subject`: its name, an empty line, then `text`.
inline std::string aboutFile(std::string_view subject, std::string_view text)
{
    return onLines(onLines(subject, ""), text);
}

/// `text` as a message repeats a word it refused: at most `maxBytes` bytes of it, cut before a
/// UTF-8 character rather than inside one, then "..." when it was cut.
inline std::string shortened(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "...";
}

/// `text` for display: each line break as `newline`.
inline std::string withNewlines(std::string text, char newline = '\n')
{
    for (char& c : text) {
        if (c == kLineBreak) {
            c = newline;
        }
    }
    return text;
}

} // namespace purmok
