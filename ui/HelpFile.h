// The help file: its text format, read into pages, and a page as the viewer shows it.
//
// The format (UTF-8 text, one page after another):
//   # a comment            a line that starts with "#" is skipped
//   @3 波形編集             starts the page of help context 3 with its title; 0 is the contents
//   text                   a text line, shown as it stands; consecutive lines form a paragraph
//                          (an empty line ends it) and keep their line breaks
//   = text                 a heading inside the page
//   - text                 an item of a bulleted list
//   [[3]]  [[3|text]]      inside text: a link to the page of context 3, shown with that page's
//                          title or with the given text
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace purmok {

/// A run of text in a block; a link when `target` is a context number (0 or more).
struct HelpSpan
{
    QString text; // may hold "\n" where the file broke a paragraph's line
    int target = -1;
};

/// A paragraph, a heading or one list item.
struct HelpBlock
{
    enum class Kind { Paragraph, Heading, ListItem };
    Kind kind = Kind::Paragraph;
    std::vector<HelpSpan> spans;
};

/// The page of one help context.
struct HelpPage
{
    int context = 0;
    QString title;
    std::vector<HelpBlock> blocks;
};

/// The number of the contents page; it also answers a request for context 0, the number that
/// menu items and controls without a help context of their own carry.
inline constexpr int kContentsContext = 0;

/// A help file read into pages, in the order the file gives them, and what was wrong in it.
struct HelpFile
{
    std::vector<HelpPage> pages;
    QStringList problems; // "line N: what", for the file's author; the pages read are kept

    /// The page of `context`, or nullptr when the file has none.
    const HelpPage* find(int context) const;
};

/// Reads help text. A malformed page line (no number or no title) or a second page for the same
/// number is recorded in `problems` and its page left out, as is text before the first page; a
/// malformed link, or one to a number without a page, is recorded and shown as plain text.
HelpFile parseHelpText(QStringView text);

/// The page as simple rich text for a text browser: its title as a heading, its paragraphs and
/// lists, and its links as "help:N" anchors. All file text is escaped.
QString helpPageHtml(const HelpPage& page);

/// The context number of a "help:N" anchor, or -1 for any other link.
int helpLinkTarget(const QString& href);

} // namespace purmok
