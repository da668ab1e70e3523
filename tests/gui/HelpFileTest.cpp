// The help file format: the parser's pages and problems, the page's rich text, and the shipped
// Purmok.hlp against the help contexts the window's controls and menu items carry.
#include "ui/HelpFile.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <set>

using namespace purmok;

namespace {

/// The parse in a short independent form: one line per page ("@3 Title"), one per block ("p",
/// "h" or "li" and its spans; a link is written {N:text}), then "! line N" per problem.
QString describe(const HelpFile& file)
{
    // Each entry is one line of the result, but a paragraph with a kept line break brings its own
    // newline and so takes up two.
    QStringList out;
    for (const HelpPage& page : file.pages) {
        // The number is filled in first, since it can't contain a place marker. A percent sign in
        // the title is then put in last and not searched again.
        out << QStringLiteral("@%1 %2").arg(page.context).arg(page.title);
        for (const HelpBlock& block : page.blocks) {
            QString line = block.kind == HelpBlock::Kind::ListItem  ? QStringLiteral("li ")
                           : block.kind == HelpBlock::Kind::Heading ? QStringLiteral("h ")
                                                                    : QStringLiteral("p ");
            for (const HelpSpan& span : block.spans) {
                // A negative target marks a span of plain text; 0 is a real target, the contents
                // page.
                line += span.target < 0 ? span.text
                                        : QStringLiteral("{%1:%2}").arg(span.target).arg(span.text);
            }
            out << line;
        }
    }
    for (const QString& problem : file.problems) {
        out << QStringLiteral("! ") + problem.section(u':', 0, 0);
    }
    return out.join(u'\n');
}

QString readShipped(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

class HelpFileTest : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void pageHtmlEscapesTextAndMarksLinks();
    void linkTargets_data();
    void linkTargets();
    void shippedFileHasAPageForEveryContext_data();
    void shippedFileHasAPageForEveryContext();
};

void HelpFileTest::parses_data()
{
    // The column names and types must match the QFETCH lines in parses(), or the test aborts at
    // run time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The expected text comes as UTF-8, because some titles are Japanese; the row's name stays
    // plain.
    const auto row = [](const char* name, const QString& text, const char* expected) {
        QTest::newRow(name) << text << QString::fromUtf8(expected);
    };

    row("pages, paragraphs and kept line breaks",
        QStringLiteral("@0 目次\none\ntwo\n\nthree\n@3 波形編集\nfour\n"),
        "@0 目次\np one\ntwo\np three\n@3 波形編集\np four");
    // A comment line vanishes without ending the paragraph, so a and b stay together, while a line
    // of three spaces counts as blank and splits off c.
    row("comments skipped inside a paragraph, blank lines of spaces end one",
        QStringLiteral("# head\n@5 T\na\n# note\nb\n   \nc\n"), "@5 T\np a\nb\np c");
    // If the mark weren't removed, the first line wouldn't begin with @ and the page would be
    // lost. The carriage returns must not end up in the title or the text.
    row("CRLF lines and a byte-order mark", QChar(0xFEFF) + QStringLiteral("@1 T\r\na\r\nb\r\n"),
        "@1 T\np a\nb");
    // z follows a list item directly and still starts a paragraph of its own: an item doesn't run
    // on to the next line as a paragraph does.
    row("list items and headings are one line each", QStringLiteral("@1 T\n= Head\n- x\n- y\nz\n"),
        "@1 T\nh Head\nli x\nli y\np z");
    // Page 0 links to page 3 before page 3 has been read, so titles can be filled in just when all
    // pages are known.
    row("links take the target's title or their own text",
        QStringLiteral("@0 C\nsee [[3]] or [[3|here]].\n@3 Three\nback to [[0]]\n"),
        "@0 C\np see {3:Three} or {3:here}.\n@3 Three\np back to {0:C}");
    row("a link to a missing page becomes plain text",
        QStringLiteral("@1 T\n[[9]] and [[9|nine]]\n"),
        "@1 T\np [[9]] and nine\n! line 2\n! line 2");
    row("text before the first page is left out", QStringLiteral("stray\n@1 T\na\n"),
        "@1 T\np a\n! line 1");
    // The faulty lines are 3, 5 and 7. Their texts b, c and d go with them, instead of joining
    // page 1, and aren't reported again.
    row("page lines without a number or a title drop their page",
        QStringLiteral("@1 T\na\n@ x\nb\n@2\nc\n@3x T\nd\n@4 U\ne\n"),
        "@1 T\np a\n@4 U\np e\n! line 3\n! line 5\n! line 7");
    // The first page with a number wins, and the text under the second isn't added to it.
    row("a second page for a number is dropped with its text",
        QStringLiteral("@1 T\na\n@1 Again\nb\n@2 U\nc\n"), "@1 T\np a\n@2 U\np c\n! line 3");
    // One problem for the page line and none for the text under it; no page is left.
    row("a number too long for a context", QStringLiteral("@1234567 T\na\n"), "! line 1");
    // Three faults on one line give three problems: no number, a blank, and a link that isn't
    // closed.
    row("malformed links stay as text", QStringLiteral("@1 T\n[[x]] [[ ]] [[2|open\n"),
        "@1 T\np [[x]] [[ ]] [[2|open\n! line 2\n! line 2\n! line 2");
}

void HelpFileTest::parses()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(parseHelpText(text)), expected);
}

void HelpFileTest::pageHtmlEscapesTextAndMarksLinks()
{
    // Characters special to HTML stand in the title, a paragraph, a link's text and a heading, as
    // each could miss being escaped on its own.
    const HelpFile file = parseHelpText(
        QStringLiteral("@0 A<b>\nx & <y>\nz\n- [[0|go <there>]]\n- two\nafter\n= H&\n"));
    QVERIFY(file.problems.isEmpty());
    const QString html = helpPageHtml(file.pages.front());
    // The two items share one list, which must be closed before the next paragraph. The kept line
    // break becomes a br tag.
    QCOMPARE(html, QStringLiteral("<h3>A&lt;b&gt;</h3>\n"
                                  "<p>x &amp; &lt;y&gt;<br>z</p>\n"
                                  "<ul>\n"
                                  "<li><a href=\"help:0\">go &lt;there&gt;</a></li>\n"
                                  "<li>two</li>\n"
                                  "</ul>\n"
                                  "<p>after</p>\n"
                                  "<h4>H&amp;</h4>\n"));
}

void HelpFileTest::linkTargets_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<int>("target");
    QTest::newRow("page") << QStringLiteral("help:34") << 34;
    QTest::newRow("contents") << QStringLiteral("help:0") << 0;
    // Failure is −1 because 0 is the contents page. The rest after "help:" must be a number as a
    // whole, so "3a" isn't read as 3.
    QTest::newRow("no number") << QStringLiteral("help:") << -1;
    QTest::newRow("trailing text") << QStringLiteral("help:3a") << -1;
    QTest::newRow("negative") << QStringLiteral("help:-1") << -1;
    QTest::newRow("web link") << QStringLiteral("https://example.org/") << -1;
}

void HelpFileTest::linkTargets()
{
    QFETCH(QString, href);
    QFETCH(int, target);
    QCOMPARE(helpLinkTarget(href), target);
}

void HelpFileTest::shippedFileHasAPageForEveryContext_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Japanese") << QStringLiteral(PURMOK_HELP_FILE);
    QTest::newRow("English") << QStringLiteral(PURMOK_ENGLISH_HELP_FILE);
}

// Both help files: the English one has the same pages as the Japanese, and not one Japanese
// character.
void HelpFileTest::shippedFileHasAPageForEveryContext()
{
    QFETCH(QString, path);
    const QString text = readShipped(path);
    QVERIFY2(!text.isEmpty(), qPrintable(path));
    if (path == QStringLiteral(PURMOK_ENGLISH_HELP_FILE)) {
        const auto japanese = std::find_if(text.begin(), text.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) ||
                   (u >= 0xFF01 && u <= 0xFF9F);
        });
        QVERIFY2(japanese == text.end(),
                 qPrintable(text.mid(std::max<qsizetype>(0, japanese - text.begin() - 20), 40)));
    }
    const HelpFile file = parseHelpText(text);
    QCOMPARE(file.problems, QStringList());

    // The contents, and every help context number of the window's controls and menu items.
    // The pages beyond the design's controls: 50 import, 51 export, 52 the recipes, 60 the curve
    // menu, 61 the period entry, 62 the play menu and its keys, 63 the playhead and the phase
    // cursor, 64 the language item, 65 the size item, 66 the status bar, and the import and
    // export dialogs' options (67..70).
    const std::set<int> expected = {0,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 19, 20, 21,
                                    22, 24, 25, 26, 27, 32, 33, 34, 35, 36, 38, 40, 41, 50,
                                    51, 52, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70};
    std::set<int> found;
    for (const HelpPage& page : file.pages) {
        found.insert(page.context);
        QVERIFY2(!page.title.isEmpty() && !page.blocks.empty(),
                 qPrintable(QStringLiteral("page %1 is empty").arg(page.context)));
    }
    QCOMPARE(found, expected);

    // Every page can be reached from the contents.
    std::set<int> linked = {kContentsContext};
    for (const HelpBlock& block : file.find(kContentsContext)->blocks) {
        for (const HelpSpan& span : block.spans) {
            if (span.target >= 0) {
                linked.insert(span.target);
            }
        }
    }
    QCOMPARE(linked, expected);
}

// Parsing and the making of HTML need no window system, so the test runs without a GUI
// application.
QTEST_GUILESS_MAIN(HelpFileTest)
#include "HelpFileTest.moc"
