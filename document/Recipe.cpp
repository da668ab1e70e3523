// A recipe's text form: writing it, reading it back, and recipe files on the disk.
#include "document/Recipe.h"

#include "base/MessageText.h"
#include "document/Document.h"
#include "document/PeriodText.h"
#include "storage/AtomicFile.h"
#include "storage/ReadAtMost.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace purmok {

static_assert(kRecipeNewLength == kStartLengthPosition,
              "a recipe's new document starts at the length control's start");

namespace {

namespace fs = std::filesystem;

/// The longest word a refusal repeats, in bytes.
constexpr std::size_t kMaxDetailBytes = 40;

/// The edit modes in the words of the command line, in the order of the radio buttons H1..H6.
struct ModeWord
{
    std::string_view word;
    EditKind mode;
};
constexpr ModeWord kModeWords[] = {
    {"waveform", EditKind::emWaveform}, {"volume", EditKind::emVolume},
    {"pitch", EditKind::emPitch},       {"noise", EditKind::emNoise},
    {"delete", EditKind::emDelete},     {"mixing", EditKind::emMixing},
};

/// The channel choices in the words of the command line's --channel.
struct ChannelWord
{
    std::string_view word;
    RecipeChannel channel;
};
constexpr ChannelWord kChannelWords[] = {
    {"mean", RecipeChannel::Mean},
    {"left", RecipeChannel::Left},
    {"right", RecipeChannel::Right},
    {"loudest", RecipeChannel::Loudest},
};

std::string_view modeWord(EditKind mode)
{
    for (const ModeWord& m : kModeWords) {
        if (m.mode == mode) {
            return m.word;
        }
    }
    return kModeWords[0].word;
}

/// Whether `word` must be quoted to be read back as one word that is not an option or comment.
bool needsQuotes(std::string_view word)
{
    if (word.empty() || word.front() == '#' || word.front() == '-' || word.front() == '"') {
        return true;
    }
    return std::any_of(word.begin(), word.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '\n' || c == '\r';
    });
}

/// `word` as the text holds it: bare, or in double quotes with its escapes.
std::string quotedWord(std::string_view word)
{
    if (!needsQuotes(word)) {
        return std::string(word);
    }
    std::string out = "\"";
    for (const char c : word) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + '"';
}

/// `path` with each run of slashes as one: the file system reads them so, and the library's
/// normal form keeps a run at the start ("///a" stays so).
std::string singleSlashes(std::string path)
{
    path.erase(
        std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }),
        path.end());
    return path;
}

/// `path` relative to `folder`, both taken as the file system names them from the current
/// folder, without following links: the reader joins them the same way.
std::string relativePath(const std::string& path, const std::string& folder)
{
    std::error_code error;
    const fs::path file = fs::absolute(singleSlashes(path), error).lexically_normal();
    const fs::path base = fs::absolute(folder.empty() ? "." : folder, error).lexically_normal();
    if (error) {
        return path;
    }
    // The folder itself has no relative name that reads back as it was written ("." reads as
    // the folder with its slash): it is written whole.
    const fs::path relative = file.lexically_relative(base);
    return relative.empty() || relative == "." ? file.string() : relative.string();
}

/// Whether `text` reads back as the period `seconds`.
bool readsBackAs(const std::string& text, float seconds)
{
    const PeriodTextOutcome read = parsePeriodText(text);
    return !read.refusal && roundToFloat(read.value) == seconds;
}

/// Seconds as the shortest decimal that rounds back to the same float: in plain digits where
/// those are at most 18 (every period the window sets), else with an exponent. The period reader
/// takes 18 significant digits down to 10^−18; a shorter period (only a hand-written one can be)
/// is written as the frequency whose cycle it is.
std::string periodText(float seconds)
{
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
    std::string candidate(text, written.ptr);
    if (readsBackAs(candidate, seconds)) {
        return candidate;
    }
    written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::scientific);
    candidate.assign(text, written.ptr);
    if (readsBackAs(candidate, seconds)) {
        return candidate;
    }
    for (int digits = 9; digits <= 18; ++digits) {
        std::snprintf(text, sizeof text, "%.*LeHz", digits - 1, 1.0L / seconds);
        if (readsBackAs(text, seconds)) {
            return text;
        }
    }
    return candidate;
}

/// `value` as the shortest decimal that reads back as the same double.
std::string decimalText(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::string spanText(const RecipeSampleSpan& span)
{
    return std::to_string(span.start) + ":" + std::to_string(span.end);
}

std::string levelsText(const EditCurve& curve)
{
    std::string text;
    for (int i = 0; i < curve.PointCount; ++i) {
        text += (i > 0 ? "," : "") + std::to_string(curve.Points[static_cast<std::size_t>(i)]);
    }
    return text;
}

std::string sourceLine(const RecipeSource& source, const std::string& folder)
{
    switch (source.kind) {
    case RecipeSourceKind::New:
        return "new --tenths " + std::to_string(source.lengthPosition);
    case RecipeSourceKind::Open:
        return "open " + quotedWord(relativePath(source.path, folder));
    case RecipeSourceKind::Import: {
        std::string line = "import " + quotedWord(relativePath(source.path, folder));
        if (source.rate) {
            line += " --rate " + std::to_string(*source.rate);
        }
        if (source.bits) {
            line += " --bits " + std::to_string(*source.bits);
        }
        if (source.start) {
            line += " --start " + decimalText(*source.start);
        }
        if (source.length) {
            line += " --length " + decimalText(*source.length);
        }
        if (source.channel != RecipeChannel::Mean) {
            for (const ChannelWord& c : kChannelWords) {
                if (c.channel == source.channel) {
                    line += " --channel " + std::string(c.word);
                }
            }
        }
        return line;
    }
    case RecipeSourceKind::Unnamed:
        break;
    }
    return {};
}

std::string stepLine(const RecipeStep& step, const std::string& folder)
{
    switch (step.kind) {
    case RecipeStepKind::Length:
        return "length --tenths " + std::to_string(step.lengthPosition);
    case RecipeStepKind::Convert:
        return "convert --rate " + std::to_string(step.format.rate) + " --bits " +
               (step.format.sixteenBit ? "16" : "8");
    case RecipeStepKind::Edit:
        break;
    }
    const EditSettings& e = step.edit;
    std::string line = "edit --mode " + std::string(modeWord(e.EditMode)) + " --points " +
                       levelsText(e.Curve) + " --period " + periodText(e.Period);
    // A step of the whole sound, whatever its length, stays one.
    if (!step.wholeSound) {
        line += " --select " + std::to_string(e.SelStart) + ":" + std::to_string(e.SelEnd);
    }
    if (e.EditMode == EditKind::emWaveform) {
        line += " --amplitude " + std::to_string(e.amplitude);
    }
    if (e.EditMode == EditKind::emMixing && !e.MixFileName.empty()) {
        line += " --mix " + quotedWord(relativePath(e.MixFileName, folder));
    }
    if (e.EditMode == EditKind::emNoise && step.seed) {
        line += " --seed " + std::to_string(*step.seed);
    }
    return line;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string detailOf(std::string_view text)
{
    return shortened(text, kMaxDetailBytes);
}

Refusal refusal(RefusalKind kind, int line, std::string_view detail = {})
{
    Refusal r;
    r.kind = kind;
    r.line = line;
    r.detail = detailOf(detail);
    return r;
}

/// One word of a line; a quoted word is never an option or a comment.
struct Word
{
    std::string text;
    bool quoted = false;
};

/// The words of `line` up to its comment, or the refusal of a quoted word that does not end.
std::optional<Refusal> wordsOf(std::string_view line, int lineNumber, std::vector<Word>& words)
{
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos])) {
            ++pos;
        }
        if (pos == line.size() || line[pos] == '#') {
            return std::nullopt;
        }
        Word word;
        if (line[pos] != '"') {
            const std::size_t start = pos;
            while (pos < line.size() && !isBlank(line[pos])) {
                ++pos;
            }
            word.text = line.substr(start, pos - start);
            words.push_back(std::move(word));
            continue;
        }
        const std::size_t start = pos++;
        word.quoted = true;
        bool closed = false;
        while (pos < line.size() && !closed) {
            const char c = line[pos++];
            if (c == '"') {
                closed = true;
            } else if (c != '\\') {
                word.text += c;
            } else if (pos < line.size()) {
                const char escaped = line[pos++];
                switch (escaped) {
                case '"':
                case '\\':
                    word.text += escaped;
                    break;
                case 'n':
                    word.text += '\n';
                    break;
                case 'r':
                    word.text += '\r';
                    break;
                case 't':
                    word.text += '\t';
                    break;
                default:
                    return refusal(RefusalKind::BadQuote, lineNumber,
                                   line.substr(start, pos - start));
                }
            }
        }
        // A closing quote ends the word only where a blank or the line's end follows.
        if (!closed || (pos < line.size() && !isBlank(line[pos]))) {
            return refusal(RefusalKind::BadQuote, lineNumber, line.substr(start));
        }
        words.push_back(std::move(word));
    }
}

/// A word of decimal digits only, within min..max.
std::optional<std::int64_t> wholeNumber(std::string_view word, std::int64_t min, std::int64_t max)
{
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || word.front() < '0' || word.front() > '9' || ec != std::errc() ||
        ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

/// One step line's words after the step's own: its options with their values, and the other
/// words in order.
class StepWords
{
public:
    explicit StepWords(int line) : m_line(line) {}

    /// Sorts `words` (the step's own first) into options and other words; `options` are the
    /// options the step takes.
    std::optional<Refusal> read(const std::vector<Word>& words,
                                std::initializer_list<std::string_view> options)
    {
        for (std::size_t i = 1; i < words.size(); ++i) {
            const Word& w = words[i];
            if (w.quoted || !w.text.starts_with("--")) {
                m_others.push_back(w.text);
                continue;
            }
            const std::size_t equals = w.text.find('=');
            const std::string name = w.text.substr(0, equals);
            if (std::find(options.begin(), options.end(), name) == options.end()) {
                return refusal(RefusalKind::UnknownOption, m_line, name);
            }
            if (m_options.count(name) != 0) {
                return refusal(RefusalKind::RepeatedOption, m_line, name);
            }
            if (equals != std::string::npos) {
                m_options[name] = w.text.substr(equals + 1);
            } else if (i + 1 < words.size() &&
                       (words[i + 1].quoted || !words[i + 1].text.starts_with("--"))) {
                m_options[name] = words[++i].text;
            } else {
                return refusal(RefusalKind::MissingOption, m_line, name);
            }
        }
        return std::nullopt;
    }

    bool has(const std::string& name) const { return m_options.count(name) != 0; }
    /// The value of option `name`, when given.
    const std::string* value(const std::string& name) const
    {
        const auto at = m_options.find(name);
        return at == m_options.end() ? nullptr : &at->second;
    }

    /// The refusal of the value of `name` as written.
    Refusal bad(const std::string& name) const
    {
        return refusal(RefusalKind::BadValue, m_line, name + " " + *value(name));
    }
    Refusal missing(std::string_view what) const
    {
        return refusal(RefusalKind::MissingOption, m_line, what);
    }

    /// The whole number of `name` within min..max into `out`; `out` is left as it is when the
    /// option is not given.
    std::optional<Refusal> number(const std::string& name, std::int64_t min, std::int64_t max,
                                  std::int64_t& out) const
    {
        const std::string* text = value(name);
        if (!text) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> n = wholeNumber(*text, min, max);
        if (!n) {
            return bad(name);
        }
        out = *n;
        return std::nullopt;
    }

    /// The decimal number of `name` within min..max into `out`, as the command line reads it
    /// ("1.5", "-16", "2e-3"); `out` is left as it is when the option is not given.
    std::optional<Refusal> decimal(const std::string& name, double min, double max,
                                   std::optional<double>& out) const
    {
        const std::string* text = value(name);
        if (!text) {
            return std::nullopt;
        }
        double n = 0;
        const char* end = text->data() + text->size();
        const auto [ptr, error] = std::from_chars(text->data(), end, n);
        if (error != std::errc() || ptr != end || !std::isfinite(n) || n < min || n > max) {
            return bad(name);
        }
        out = n == 0 ? 0.0 : n; // "-0" is 0
        return std::nullopt;
    }

    /// The samples START..END of `name`, each `min`..the most a sound may hold, into `out`.
    std::optional<Refusal> span(const std::string& name, std::int64_t min,
                                std::optional<RecipeSampleSpan>& out) const
    {
        const std::string* text = value(name);
        if (!text) {
            return std::nullopt;
        }
        const std::size_t colon = text->find(':');
        if (colon == std::string::npos) {
            return bad(name);
        }
        constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
        const std::optional<std::int64_t> start = wholeNumber(text->substr(0, colon), min, most);
        const std::optional<std::int64_t> end = wholeNumber(text->substr(colon + 1), min, most);
        if (!start || !end) {
            return bad(name);
        }
        out = RecipeSampleSpan{static_cast<std::int32_t>(*start), static_cast<std::int32_t>(*end)};
        return std::nullopt;
    }

    /// The one word that is not an option, a path (the step's FILE); none when there is none
    /// or more than one (the refusal is then set).
    std::optional<std::string> file(std::optional<Refusal>& refused) const
    {
        if (m_others.empty()) {
            refused = missing("FILE");
            return std::nullopt;
        }
        if (m_others.size() > 1) {
            refused = refusal(RefusalKind::UnknownOption, m_line, m_others[1]);
            return std::nullopt;
        }
        if (m_others[0].empty()) {
            refused = missing("FILE");
            return std::nullopt;
        }
        return m_others[0];
    }

    /// Refuses any word that is not an option.
    std::optional<Refusal> noOthers() const
    {
        if (!m_others.empty()) {
            return refusal(RefusalKind::UnknownOption, m_line, m_others[0]);
        }
        return std::nullopt;
    }

    int line() const { return m_line; }

private:
    int m_line;
    std::map<std::string, std::string> m_options;
    std::vector<std::string> m_others;
};

/// `path` as read from a text in `folder`: an absolute path as it stands, a relative one joined
/// to the folder; either without "." and ".." parts, and with single slashes.
std::string resolvedPath(const std::string& path, const std::string& folder)
{
    const fs::path p(singleSlashes(path));
    if (p.is_absolute() || folder.empty()) {
        return p.lexically_normal().string();
    }
    return (fs::path(folder) / p).lexically_normal().string();
}

std::optional<Refusal> readRate(const StepWords& w, std::optional<std::uint32_t>& rate)
{
    const std::string* text = w.value("--rate");
    if (!text) {
        return std::nullopt;
    }
    for (const std::uint32_t r : {kRate11k, kRate22k, kRate44k}) {
        if (*text == std::to_string(r)) {
            rate = r;
            return std::nullopt;
        }
    }
    return w.bad("--rate");
}

std::optional<Refusal> readBits(const StepWords& w, std::optional<int>& bits)
{
    const std::string* text = w.value("--bits");
    if (!text) {
        return std::nullopt;
    }
    if (*text != "8" && *text != "16") {
        return w.bad("--bits");
    }
    bits = *text == "8" ? 8 : 16;
    return std::nullopt;
}

std::optional<Refusal> readSource(const std::string& step, const std::vector<Word>& words, int line,
                                  const std::string& folder, RecipeSource& source)
{
    StepWords w(line);
    source.line = line;
    if (step == "new") {
        source.kind = RecipeSourceKind::New;
        std::int64_t tenths = kRecipeNewLength;
        if (auto r = w.read(words, {"--tenths"}); r) {
            return r;
        }
        if (auto r = w.noOthers(); r) {
            return r;
        }
        if (auto r = w.number("--tenths", kMinLengthPosition, kMaxLengthPosition, tenths); r) {
            return r;
        }
        source.lengthPosition = static_cast<int>(tenths);
        return std::nullopt;
    }
    const bool importing = step == "import";
    source.kind = importing ? RecipeSourceKind::Import : RecipeSourceKind::Open;
    const std::optional<Refusal> wrong =
        importing ? w.read(words, {"--rate", "--bits", "--start", "--length", "--channel"})
                  : w.read(words, {});
    if (wrong) {
        return wrong;
    }
    std::optional<Refusal> refused;
    const std::optional<std::string> file = w.file(refused);
    if (!file) {
        return refused;
    }
    source.path = resolvedPath(*file, folder);
    if (auto r = readRate(w, source.rate); r) {
        return r;
    }
    if (auto r = w.decimal("--start", 0, kMaxRecipeImportStart, source.start); r) {
        return r;
    }
    if (auto r = w.decimal("--length", 0, kMaxRecipeImportLength, source.length); r) {
        return r;
    }
    if (const std::string* channel = w.value("--channel")) {
        const auto at = std::find_if(std::begin(kChannelWords), std::end(kChannelWords),
                                     [&](const ChannelWord& c) { return *channel == c.word; });
        if (at == std::end(kChannelWords)) {
            return w.bad("--channel");
        }
        source.channel = at->channel;
    }
    return readBits(w, source.bits);
}

/// "L0,L1,...": 2..255 levels of 0..99.
std::optional<EditCurve> levelsOf(std::string_view text)
{
    EditCurve curve;
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = text.find(',', pos);
        const std::string_view item = text.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        const std::optional<std::int64_t> level = wholeNumber(item, 0, kMaxLevel);
        if (!level || count == kMaxPointCount) {
            return std::nullopt;
        }
        curve.Points[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(*level);
        if (comma == std::string_view::npos) {
            break;
        }
        pos = comma + 1;
    }
    if (count < kMinPointCount) {
        return std::nullopt;
    }
    curve.PointCount = static_cast<std::uint8_t>(count);
    return curve;
}

std::optional<Refusal> readEdit(const std::vector<Word>& words, int line, const std::string& folder,
                                RecipeStep& step)
{
    StepWords w(line);
    if (auto r = w.read(words, {"--mode", "--points", "--period", "--select", "--amplitude",
                                "--mix", "--seed"});
        r) {
        return r;
    }
    if (auto r = w.noOthers(); r) {
        return r;
    }
    for (const char* needed : {"--mode", "--points", "--period"}) {
        if (!w.has(needed)) {
            return w.missing(needed);
        }
    }
    EditSettings& e = step.edit;
    const auto mode = std::find_if(std::begin(kModeWords), std::end(kModeWords),
                                   [&](const ModeWord& m) { return *w.value("--mode") == m.word; });
    if (mode == std::end(kModeWords)) {
        return w.bad("--mode");
    }
    e.EditMode = mode->mode;
    const std::optional<EditCurve> curve = levelsOf(*w.value("--points"));
    if (!curve) {
        return w.bad("--points");
    }
    e.Curve = *curve;

    // The period as written, rounded to a float once; none of the entry's checks against the
    // sound, so that a recipe renders whatever period the window applied.
    const std::string& periodWritten = *w.value("--period");
    const PeriodTextOutcome period = parsePeriodText(periodWritten);
    if (period.refusal) {
        return refusal(period.refusal->kind, line, periodWritten);
    }
    e.Period = roundToFloat(period.value);

    // Without --select, the whole sound; a selection is checked against the sound when the
    // step is rendered.
    step.wholeSound = !w.has("--select");
    std::optional<RecipeSampleSpan> select;
    if (auto r = w.span("--select", 0, select); r) {
        return r;
    }
    if (select) {
        e.SelStart = select->start;
        e.SelEnd = select->end;
    }
    std::int64_t amplitude = kMaxVolume;
    if (auto r = w.number("--amplitude", kMinVolume, kMaxVolume, amplitude); r) {
        return r;
    }
    e.amplitude = static_cast<int>(amplitude);
    if (const std::string* mix = w.value("--mix")) {
        // As on the command line: the mixing file belongs to the mixing edit.
        if (e.EditMode != EditKind::emMixing) {
            return refusal(RefusalKind::UnknownOption, line, "--mix");
        }
        if (mix->empty()) {
            return w.bad("--mix");
        }
        e.MixFileName = resolvedPath(*mix, folder);
    }
    if (w.has("--seed")) {
        // The noise edit is the one that draws from the seed.
        if (e.EditMode != EditKind::emNoise) {
            return refusal(RefusalKind::UnknownOption, line, "--seed");
        }
        std::int64_t seed = 0;
        if (auto r = w.number("--seed", 0, std::numeric_limits<std::uint32_t>::max(), seed); r) {
            return r;
        }
        step.seed = static_cast<std::uint32_t>(seed);
    }
    return std::nullopt;
}

std::optional<Refusal> readChange(const std::string& name, const std::vector<Word>& words, int line,
                                  const std::string& folder, RecipeStep& step)
{
    step.line = line;
    StepWords w(line);
    if (name == "length") {
        step.kind = RecipeStepKind::Length;
        if (auto r = w.read(words, {"--tenths"}); r) {
            return r;
        }
        if (auto r = w.noOthers(); r) {
            return r;
        }
        if (!w.has("--tenths")) {
            return w.missing("--tenths");
        }
        std::int64_t tenths = 0;
        if (auto r = w.number("--tenths", kMinLengthPosition, kMaxLengthPosition, tenths); r) {
            return r;
        }
        step.lengthPosition = static_cast<int>(tenths);
        return std::nullopt;
    }
    if (name == "convert") {
        step.kind = RecipeStepKind::Convert;
        if (auto r = w.read(words, {"--rate", "--bits"}); r) {
            return r;
        }
        if (auto r = w.noOthers(); r) {
            return r;
        }
        for (const char* needed : {"--rate", "--bits"}) {
            if (!w.has(needed)) {
                return w.missing(needed);
            }
        }
        std::optional<std::uint32_t> rate;
        std::optional<int> bits;
        if (auto r = readRate(w, rate); r) {
            return r;
        }
        if (auto r = readBits(w, bits); r) {
            return r;
        }
        step.format = FormatChoice{*rate, *bits == 16};
        return std::nullopt;
    }
    step.kind = RecipeStepKind::Edit;
    return readEdit(words, line, folder, step);
}

std::optional<Refusal> readExport(const std::vector<Word>& words, int line, RecipeExport& out)
{
    StepWords w(line);
    out.line = line;
    if (auto r =
            w.read(words, {"--format", "--rate", "--select", "--loop", "--crossfade", "--normalize",
                           "--true-peak", "--trim", "--fade-in", "--fade-out", "--quality"});
        r) {
        return r;
    }
    if (auto r = w.noOthers(); r) {
        return r;
    }
    if (!w.has("--format")) {
        return w.missing("--format");
    }
    const std::string& format = *w.value("--format");
    if (std::find(kRecipeExportFormats.begin(), kRecipeExportFormats.end(), format) ==
        kRecipeExportFormats.end()) {
        return w.bad("--format");
    }
    out.format = format;
    if (w.has("--rate")) {
        std::int64_t rate = 0;
        if (auto r = w.number("--rate", kMinRecipeExportRate, kMaxRecipeExportRate, rate); r) {
            return r;
        }
        out.rate = static_cast<std::uint32_t>(rate);
        // An Opus file has one rate.
        if (format == "opus" && *out.rate != kRecipeOpusRate) {
            return w.bad("--rate");
        }
    }
    if (auto r = w.span("--select", 1, out.select); r) {
        return r;
    }
    if (const std::string* loop = w.value("--loop")) {
        // MP3 has no place for a loop.
        if (format == "mp3") {
            return w.bad("--loop");
        }
        out.loopWhole = *loop == "whole";
        if (!out.loopWhole) {
            if (auto r = w.span("--loop", 1, out.loop); r) {
                return r;
            }
        }
    }
    // The crossfade belongs to a loop and the ceiling to a loudness target, as on the command
    // line.
    if (w.has("--crossfade") && !w.has("--loop")) {
        return w.missing("--loop");
    }
    if (w.has("--true-peak") && !w.has("--normalize")) {
        return w.missing("--normalize");
    }
    if (w.has("--quality") && format != "ogg" && format != "opus") {
        return refusal(RefusalKind::UnknownOption, line, "--quality");
    }
    const struct
    {
        const char* name;
        double min;
        double max;
        std::optional<double>& value;
    } decimals[] = {
        {"--crossfade", 0, kMaxRecipeFadeMs, out.crossfadeMs},
        {"--normalize", kMinRecipeLoudness, kMaxRecipeLoudness, out.normalize},
        {"--true-peak", kMinRecipeTruePeak, kMaxRecipeTruePeak, out.truePeak},
        {"--trim", kMinRecipeTrim, kMaxRecipeTrim, out.trim},
        {"--fade-in", 0, kMaxRecipeFadeMs, out.fadeInMs},
        {"--fade-out", 0, kMaxRecipeFadeMs, out.fadeOutMs},
        {"--quality", 0, 1, out.quality},
    };
    for (const auto& d : decimals) {
        if (auto r = w.decimal(d.name, d.min, d.max, d.value); r) {
            return r;
        }
    }
    return std::nullopt;
}

/// The export step's line.
std::string exportLine(const RecipeExport& e)
{
    std::string line = "export --format " + e.format;
    if (e.rate) {
        line += " --rate " + std::to_string(*e.rate);
    }
    if (e.select) {
        line += " --select " + spanText(*e.select);
    }
    if (e.loopWhole) {
        line += " --loop whole";
    } else if (e.loop) {
        line += " --loop " + spanText(*e.loop);
    }
    const std::pair<const char*, const std::optional<double>&> decimals[] = {
        {" --crossfade ", e.crossfadeMs}, {" --normalize ", e.normalize},
        {" --true-peak ", e.truePeak},    {" --trim ", e.trim},
        {" --fade-in ", e.fadeInMs},      {" --fade-out ", e.fadeOutMs},
        {" --quality ", e.quality},
    };
    for (const auto& [option, value] : decimals) {
        if (value) {
            line += option + decimalText(*value);
        }
    }
    return line;
}

RecipeTextOutcome refusedText(Refusal r)
{
    RecipeTextOutcome outcome;
    outcome.refusal = std::move(r);
    return outcome;
}

} // namespace

std::string formatRecipeText(const Recipe& recipe, const std::string& folder)
{
    std::string text(kRecipeFormatName);
    text += ' ' + std::to_string(kRecipeFormatVersion) + '\n';
    text += sourceLine(recipe.source, folder) + '\n';
    for (const RecipeStep& step : recipe.steps) {
        text += stepLine(step, folder) + '\n';
    }
    if (recipe.exportStep) {
        text += exportLine(*recipe.exportStep) + '\n';
    }
    return text;
}

RecipeTextOutcome parseRecipeText(std::string_view text, const std::string& folder)
{
    if (text.size() > kMaxRecipeTextBytes) {
        Refusal r = refusal(RefusalKind::RecipeTooLong, 0);
        r.limit = static_cast<std::int64_t>(kMaxRecipeTextBytes);
        return refusedText(r);
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }

    enum Part { Header, Source, Changes, Done };
    Part part = Header;
    RecipeTextOutcome outcome;
    Recipe& recipe = outcome.recipe;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::vector<Word> words;
        if (std::optional<Refusal> r = wordsOf(line, lineNumber, words)) {
            return refusedText(*r);
        }
        if (words.empty()) {
            continue;
        }
        const std::string& first = words[0].text;
        if (part == Header) {
            if (words[0].quoted || first != kRecipeFormatName || words.size() < 2) {
                return refusedText(refusal(RefusalKind::NotRecipe, lineNumber));
            }
            if (words[1].text != std::to_string(kRecipeFormatVersion)) {
                return refusedText(
                    refusal(RefusalKind::RecipeNewerVersion, lineNumber, words[1].text));
            }
            if (words.size() > 2) {
                return refusedText(refusal(RefusalKind::UnknownOption, lineNumber, words[2].text));
            }
            part = Source;
            continue;
        }
        const bool isSource = first == "new" || first == "open" || first == "import";
        const bool isChange = first == "length" || first == "edit" || first == "convert";
        const bool isExport = first == "export";
        if (words[0].quoted || (!isSource && !isChange && !isExport)) {
            return refusedText(refusal(RefusalKind::UnknownStep, lineNumber, first));
        }
        if (part == Source && !isSource) {
            return refusedText(refusal(RefusalKind::NoSource, lineNumber, first));
        }
        if ((part != Source && isSource) || part == Done) {
            return refusedText(refusal(RefusalKind::MisplacedStep, lineNumber, first));
        }
        std::optional<Refusal> r;
        if (isSource) {
            r = readSource(first, words, lineNumber, folder, recipe.source);
            part = Changes;
        } else if (isChange) {
            RecipeStep step;
            r = readChange(first, words, lineNumber, folder, step);
            recipe.steps.push_back(std::move(step));
        } else {
            recipe.exportStep.emplace();
            r = readExport(words, lineNumber, *recipe.exportStep);
            part = Done;
        }
        if (r) {
            return refusedText(*r);
        }
    }
    // A text without the header fails at its first line; one without a step at none.
    if (part == Header) {
        return refusedText(refusal(RefusalKind::NotRecipe, 1));
    }
    if (part == Source) {
        return refusedText(refusal(RefusalKind::NoSource, 0));
    }
    return outcome;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

/// The refusal of a descriptor that is not of a regular file: which kind of thing it is.
std::optional<Refusal> notRegular(int fd)
{
    struct stat info
    {
    };
    Refusal r;
    if (::fstat(fd, &info) != 0) {
        r.kind = RefusalKind::OpenFailed;
        r.detail = std::strerror(errno);
        return r;
    }
    if (S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    r.kind = RefusalKind::NotRegularFile;
    r.detail = S_ISFIFO(info.st_mode)   ? "pipe"
               : S_ISDIR(info.st_mode)  ? "folder"
               : S_ISSOCK(info.st_mode) ? "socket"
                                        : "device";
    return r;
}

/// Opens `path` for reading without waiting (a pipe with no writer would block a plain open for
/// ever); -1 and errno when it can't.
int openWithoutWaiting(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

std::optional<Refusal> checkInputFile(const std::string& path)
{
    const int fd = openWithoutWaiting(path);
    if (fd < 0) {
        Refusal r;
        r.kind = RefusalKind::OpenFailed;
        r.detail = std::strerror(errno);
        return r;
    }
    std::optional<Refusal> refused = notRegular(fd);
    ::close(fd);
    return refused;
}

RecipeFileOutcome readRecipeFile(const std::string& path)
{
    const int fd = openWithoutWaiting(path);
    if (fd < 0) {
        Refusal r;
        r.kind = RefusalKind::OpenFailed;
        r.detail = std::strerror(errno);
        return refusedText(r);
    }
    if (std::optional<Refusal> r = notRegular(fd)) {
        ::close(fd);
        return refusedText(*r);
    }
    // One byte over the limit tells a text too long for a recipe.
    std::string text;
    if (!readAtMost(fd, kMaxRecipeTextBytes + 1, text)) {
        Refusal r;
        r.kind = RefusalKind::OpenFailed;
        r.detail = std::strerror(errno);
        ::close(fd);
        return refusedText(r);
    }
    ::close(fd);
    return parseRecipeText(text, folderOf(path));
}

void writeRecipeFile(const std::string& path, const Recipe& recipe)
{
    AtomicFile file(path);
    const std::string text = formatRecipeText(recipe, folderOf(path));
    file.writeBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    file.commit();
}

} // namespace purmok
