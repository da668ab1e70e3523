// The help file read into pages, and a page as simple rich text.
#include "ui/HelpFile.h"

#include <optional>

namespace purmok {

namespace {

/// Context numbers are small; more digits than this cannot be one.
constexpr qsizetype kMaxContextDigits = 6;

// Takes ASCII digits only and returns none for anything else, a sign or a space included. The
// limit on the length keeps the value at 999999 or less, so the sum can't overflow an int. Leading
// zeros count towards the length: "003" is 3.
std::optional<int> contextNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > kMaxContextDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString problem(qsizetype line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

/// A link whose target page is checked once the whole file is read.
struct PendingLink
{
    // Positions instead of pointers, because the vectors they lead into may move their elements as
    // the file grows.
    std::size_t page;
    std::size_t block;
    std::size_t span;
    qsizetype line;
};

// Reads the text line by line into pages, blocks and spans, then settles the links. Mistakes are
// added to the file's problems and reading goes on. One object serves one run, as the result is
// moved out of it.
class Parser
{
public:
    HelpFile run(QStringView text)
    {
        if (text.startsWith(QChar(0xFEFF))) {
            text = text.mid(1); // a byte-order mark some editors write
        }
        qsizetype lineNo = 0;
        for (QStringView line : text.split(u'\n')) {
            ++lineNo;
            if (line.endsWith(u'\r')) {
                line.chop(1);
            }
            // A line of blanks counts as empty. Any other line keeps its leading blanks, so the
            // markers #, @, "- " and "= " work only in the first column.
            readLine(line.trimmed().isEmpty() ? QStringView() : line, lineNo);
        }
        resolveLinks();
        return std::move(m_file);
    }

private:
    void readLine(QStringView line, qsizetype lineNo)
    {
        // Tested before the blank line, so a comment between two lines of a paragraph doesn't
        // split it.
        if (line.startsWith(u'#')) {
            return;
        }
        // Tested before m_skipping, as a new page line is what ends the skipping.
        if (line.startsWith(u'@')) {
            startPage(line.mid(1), lineNo);
            return;
        }
        if (line.isEmpty()) {
            m_paragraphOpen = false;
            return;
        }
        if (m_skipping) {
            return;
        }
        // Reached only when no page line has come yet. After a refused first page line m_skipping
        // is set, so its text is dropped without a problem for each line.
        if (m_file.pages.empty()) {
            m_file.problems << problem(lineNo, QStringLiteral("text before the first page"));
            return;
        }
        HelpPage& page = m_file.pages.back();
        if (line.startsWith(u"- ") || line.startsWith(u"= ")) {
            const bool item = line.startsWith(u'-');
            page.blocks.push_back(
                {item ? HelpBlock::Kind::ListItem : HelpBlock::Kind::Heading, {}});
            m_paragraphOpen = false; // a list item or a heading is one line
            appendText(line.mid(2).trimmed(), lineNo);
            return;
        }
        if (!m_paragraphOpen) {
            page.blocks.push_back({HelpBlock::Kind::Paragraph, {}});
            m_paragraphOpen = true;
        } else {
            // The line break is kept inside the span; helpPageHtml() turns it into <br>.
            appendPlain(u"\n");
        }
        appendText(line.trimmed(), lineNo);
    }

    void startPage(QStringView header, qsizetype lineNo)
    {
        m_paragraphOpen = false;
        // Set before the checks, so each early return below leaves the page's text out; only an
        // accepted page clears it.
        m_skipping = true;
        qsizetype digits = 0;
        while (digits < header.size() && header[digits].isDigit()) {
            ++digits;
        }
        const std::optional<int> context = contextNumber(header.left(digits));
        const QString title = header.mid(digits).trimmed().toString();
        // The order matters: a title that isn't empty proves that something follows the digits, so
        // front() has a character to read. "@3 title" passes, "@3title" doesn't.
        if (!context || title.isEmpty() || !header.mid(digits).front().isSpace()) {
            m_file.problems << problem(lineNo, QStringLiteral("a page line needs a number and a "
                                                              "title: \"@3 title\""));
            return;
        }
        // The first page of a context stays; a later one is left out with its text.
        if (m_file.find(*context) != nullptr) {
            m_file.problems << problem(
                lineNo, QStringLiteral("a second page for context %1").arg(*context));
            return;
        }
        m_file.pages.push_back({*context, title, {}});
        m_skipping = false;
    }

    /// Appends text with its links to the last block of the last page.
    void appendText(QStringView text, qsizetype lineNo)
    {
        // Each turn takes the plain text up to a link, then the link. "See [[3|here]]." gives the
        // plain span "See ", the span "here" with target 3, and the plain span ".".
        while (!text.isEmpty()) {
            const qsizetype open = text.indexOf(u"[[");
            if (open < 0) {
                appendPlain(text);
                return;
            }
            appendPlain(text.left(open));
            const qsizetype close = text.indexOf(u"]]", open + 2);
            if (close < 0) {
                m_file.problems << problem(lineNo, QStringLiteral("a link without \"]]\""));
                // The rest of the line is shown as typed, from the open brackets on.
                appendPlain(text.mid(open));
                return;
            }
            const QStringView inside = text.mid(open + 2, close - open - 2);
            const qsizetype bar = inside.indexOf(u'|');
            const std::optional<int> target = contextNumber(bar < 0 ? inside : inside.left(bar));
            if (!target) {
                m_file.problems << problem(lineNo, QStringLiteral("a link needs a context number: "
                                                                  "\"[[3]]\" or \"[[3|text]]\""));
                appendPlain(text.mid(open, close + 2 - open));
            } else {
                HelpBlock& block = m_file.pages.back().blocks.back();
                // Stays empty for "[[3]]" and for "[[3|]]" alike; resolveLinks() fills in the
                // title of the page, which may come later in the file.
                const QString shown = bar < 0 ? QString() : inside.mid(bar + 1).toString();
                block.spans.push_back({shown, *target});
                m_links.push_back({m_file.pages.size() - 1, m_file.pages.back().blocks.size() - 1,
                                   block.spans.size() - 1, lineNo});
            }
            text = text.mid(close + 2);
        }
    }

    /// Appends plain text, joining it to a plain span before it.
    void appendPlain(QStringView text)
    {
        if (text.isEmpty()) {
            return;
        }
        std::vector<HelpSpan>& spans = m_file.pages.back().blocks.back().spans;
        // A negative target marks plain text. Joining only lengthens the last span, so the
        // positions held in m_links stay right.
        if (!spans.empty() && spans.back().target < 0) {
            spans.back().text += text;
        } else {
            spans.push_back({text.toString(), -1});
        }
    }

    /// Gives links without their own text the title of their page; a link to a missing page
    /// becomes plain text.
    void resolveLinks()
    {
        for (const PendingLink& link : m_links) {
            HelpSpan& span = m_file.pages[link.page].blocks[link.block].spans[link.span];
            if (const HelpPage* target = m_file.find(span.target)) {
                if (span.text.isEmpty()) {
                    span.text = target->title;
                }
            } else {
                m_file.problems << problem(link.line, QStringLiteral("a link to context %1, "
                                                                     "which has no page")
                                                          .arg(span.target));
                if (span.text.isEmpty()) {
                    // Shows the link as it was typed, since there is no title to take; a link with
                    // its own text keeps that.
                    span.text = QStringLiteral("[[%1]]").arg(span.target);
                }
                span.target = -1;
            }
        }
    }

    HelpFile m_file;
    std::vector<PendingLink> m_links;
    bool m_paragraphOpen = false; // the next text line continues the last paragraph
    bool m_skipping = false;      // inside a page that was left out
};

} // namespace

const HelpPage* HelpFile::find(int context) const
{
    // The pointer returned leads into pages, so it holds only until that vector changes.
    for (const HelpPage& page : pages) {
        if (page.context == context) {
            return &page;
        }
    }
    return nullptr;
}

HelpFile parseHelpText(QStringView text)
{
    return Parser().run(text);
}

QString helpPageHtml(const HelpPage& page)
{
    QString html = QStringLiteral("<h3>%1</h3>\n").arg(page.title.toHtmlEscaped());
    bool inList = false;
    for (const HelpBlock& block : page.blocks) {
        const bool item = block.kind == HelpBlock::Kind::ListItem;
        // A list is not a block of its own: its tags are written where the run of items starts and
        // ends, so neighbouring items share one list.
        if (item != inList) {
            html += item ? QStringLiteral("<ul>\n") : QStringLiteral("</ul>\n");
            inList = item;
        }
        const char* tag = item ? "li" : block.kind == HelpBlock::Kind::Heading ? "h4" : "p";
        html += QStringLiteral("<%1>").arg(QLatin1String(tag));
        for (const HelpSpan& span : block.spans) {
            QString text = span.text.toHtmlEscaped();
            // After the escaping, which would otherwise turn the tag into visible text.
            text.replace(u'\n', QStringLiteral("<br>"));
            if (span.target >= 0) {
                html += QStringLiteral("<a href=\"help:%1\">%2</a>")
                            .arg(QString::number(span.target), text);
            } else {
                html += text;
            }
        }
        html += QStringLiteral("</%1>\n").arg(QLatin1String(tag));
    }
    // A page that ends with an item has no later block to close its list.
    if (inList) {
        html += QStringLiteral("</ul>\n");
    }
    return html;
}

// Reads back the links that helpPageHtml() writes: "help:12" gives 12. Another scheme or a
// malformed number gives -1, which no context number can be.
int helpLinkTarget(const QString& href)
{
    const QString scheme = QStringLiteral("help:");
    if (!href.startsWith(scheme)) {
        return -1;
    }
    return contextNumber(QStringView(href).mid(scheme.size())).value_or(-1);
}

} // namespace purmok
