// Makes the core's catalogue from the translation source: each message of the contexts named on
// the command line that has a finished translation becomes one entry {japanese, english} of the
// table that base/Catalogue.cpp includes. A build tool; it reads the subset of the TS format that
// lupdate writes (one element a line, the texts escaped as XML).
//
// Usage: purmok_make_catalogue IN.ts OUT.inc CONTEXT...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// `code` as UTF-8.
std::string utf8(unsigned long code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

/// The text of an element's content: the five XML entities, numeric references and lupdate's
/// <byte value="xNN"/> for a control character. Throws on anything else that starts with '&' or
/// '<'.
std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            const std::size_t end = text.find(';', i);
            if (end == std::string::npos) {
                throw std::runtime_error("an unfinished entity");
            }
            const std::string name = text.substr(i + 1, end - i - 1);
            if (name == "amp") {
                out += '&';
            } else if (name == "lt") {
                out += '<';
            } else if (name == "gt") {
                out += '>';
            } else if (name == "quot") {
                out += '"';
            } else if (name == "apos") {
                out += '\'';
            } else if (name.size() > 2 && name[0] == '#' && name[1] == 'x') {
                out += utf8(std::stoul(name.substr(2), nullptr, 16));
            } else if (name.size() > 1 && name[0] == '#') {
                out += utf8(std::stoul(name.substr(1), nullptr, 10));
            } else {
                throw std::runtime_error("the unknown entity &" + name + ";");
            }
            i = end + 1;
        } else if (text.compare(i, 13, "<byte value=\"") == 0) {
            const std::size_t end = text.find("\"/>", i);
            if (end == std::string::npos) {
                throw std::runtime_error("an unfinished <byte>");
            }
            std::string value = text.substr(i + 13, end - i - 13);
            const bool hex = !value.empty() && value[0] == 'x';
            out += utf8(std::stoul(hex ? value.substr(1) : value, nullptr, hex ? 16 : 10));
            i = end + 3;
        } else if (text[i] == '<') {
            throw std::runtime_error("markup inside a text");
        } else {
            out += text[i++];
        }
    }
    return out;
}

/// The content of the first element `tag` at or after `from` in `xml`, and where it ends; the
/// element may be empty (<tag/>) and may carry attributes, which are returned in `attributes`.
bool element(const std::string& xml, const std::string& tag, std::size_t& from,
             std::string& content, std::string& attributes)
{
    const std::size_t open = xml.find("<" + tag, from);
    if (open == std::string::npos) {
        return false;
    }
    const std::size_t close = xml.find('>', open);
    attributes = xml.substr(open + 1 + tag.size(), close - open - 1 - tag.size());
    if (!attributes.empty() && attributes.back() == '/') {
        content.clear();
        from = close + 1;
        return true;
    }
    const std::size_t end = xml.find("</" + tag + ">", close);
    if (end == std::string::npos) {
        throw std::runtime_error("<" + tag + "> is not closed");
    }
    content = xml.substr(close + 1, end - close - 1);
    from = end + tag.size() + 3;
    return true;
}

/// `text` as a C++ string literal: printable ASCII as it stands, every other byte as an octal
/// escape (which, unlike a hexadecimal one, never takes in the character after it).
std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::cerr << "usage: purmok_make_catalogue IN.ts OUT.inc CONTEXT...\n";
        return 1;
    }
    const std::set<std::string> contexts(argv + 3, argv + argc);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string ts{std::istreambuf_iterator<char>(in), {}};
    if (!in && !in.eof()) {
        std::cerr << argv[1] << ": can't be read\n";
        return 1;
    }
    std::string out = "// Made from " + std::string(argv[1]) + " by purmok_make_catalogue.\n";
    try {
        std::size_t at = 0;
        std::string context;
        std::string attributes;
        while (element(ts, "context", at, context, attributes)) {
            std::size_t inContext = 0;
            std::string name;
            element(context, "name", inContext, name, attributes);
            if (contexts.count(unescape(name)) == 0) {
                continue;
            }
            std::string message;
            while (element(context, "message", inContext, message, attributes)) {
                std::size_t inMessage = 0;
                std::string source;
                std::string translation;
                std::string kind;
                if (!element(message, "source", inMessage, source, attributes) ||
                    !element(message, "translation", inMessage, translation, kind)) {
                    throw std::runtime_error("a message without its source or translation");
                }
                // Unfinished, vanished and obsolete translations are left out: the text then
                // stands in Japanese, which the catalogue's tests report.
                if (kind.find("type=") != std::string::npos || translation.empty()) {
                    continue;
                }
                out += "{" + literal(unescape(source)) + ", " + literal(unescape(translation)) +
                       "},\n";
            }
        }
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << '\n';
        return 1;
    }
    // Written only when it changed, so a change of the window's texts rebuilds nothing here.
    std::ifstream old(argv[2], std::ios::binary);
    if (std::string{std::istreambuf_iterator<char>(old), {}} == out) {
        return 0;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    return file.flush() ? 0 : 1;
}
