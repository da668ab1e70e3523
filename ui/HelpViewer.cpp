// Our own help viewer: finding and reading the help file, and the viewer window.
#include "ui/HelpViewer.h"

#include "ui/HelpFile.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace purmok {

namespace {

/// A file name without a folder, which the viewer looks for in its folders.
bool isBareName(const QString& fileName)
{
    return QFileInfo(fileName).fileName() == fileName;
}

QString paragraph(const QString& plain)
{
    return QStringLiteral("<p>%1</p>\n").arg(plain.toHtmlEscaped());
}

/// The help file as read, or the page that tells why it could not be.
struct LoadedHelp
{
    HelpFile file;
    QString failure; // rich text; empty when the file was read
};

LoadedHelp loadHelp(const QString& fileName)
{
    const QStringList dirs = helpSearchDirs();
    const QString path = findHelpFile(fileName, dirs);
    if (path.isEmpty() && !isBareName(fileName)) {
        return {{}, paragraph(tx(texts::kHelpNotFound).arg(QDir::toNativeSeparators(fileName)))};
    }
    if (path.isEmpty()) {
        QString page =
            paragraph(tx(texts::kHelpNotFound).arg(fileName)) + paragraph(tx(texts::kHelpSearched));
        page += QStringLiteral("<ul>\n");
        for (const QString& dir : dirs) {
            page +=
                QStringLiteral("<li>%1</li>\n").arg(QDir::toNativeSeparators(dir).toHtmlEscaped());
        }
        return {{}, page + QStringLiteral("</ul>\n")};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, paragraph(tx(texts::kHelpUnreadable).arg(QDir::toNativeSeparators(path)))};
    }
    HelpFile help = parseHelpText(QString::fromUtf8(file.readAll()));
    if (help.pages.empty()) {
        return {{}, paragraph(tx(texts::kHelpNoPages).arg(QDir::toNativeSeparators(path)))};
    }
    return {std::move(help), {}};
}

} // namespace

/// The viewer window: the topics on the left, the page on the right, and buttons for the
/// contents and for going back. It keeps the file it shows.
class HelpWindow : public QWidget
{
public:
    explicit HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(tx(texts::kHelpWindowTitle));
        resize(660, 480);

        auto* contents = new QPushButton(tx(texts::kHelpContentsButton), this);
        contents->setObjectName(QStringLiteral("HelpContentsButton"));
        m_back = new QPushButton(tx(texts::kHelpBackButton), this);
        m_back->setObjectName(QStringLiteral("HelpBackButton"));
        m_back->setEnabled(false);

        auto* splitter = new QSplitter(this);
        m_topics = new QListWidget(splitter);
        m_topics->setObjectName(QStringLiteral("HelpTopics"));
        m_page = new QTextBrowser(splitter);
        m_page->setObjectName(QStringLiteral("HelpPage"));
        m_page->setOpenLinks(false);
        // Pages are read at length: a size up from the window's 12 pixels, with air between lines.
        QFont pageFont = m_page->font();
        pageFont.setPixelSize(14);
        m_page->setFont(pageFont);
        m_page->document()->setDefaultStyleSheet(
            QStringLiteral("p, li { line-height: 135%; } h3 { margin-bottom: 10px; }"));
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({170, 490});

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(m_back);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(splitter, 1);

        connect(contents, &QPushButton::clicked, this, [this] { open(kContentsContext); });
        connect(m_back, &QPushButton::clicked, this, [this] { back(); });
        connect(m_topics, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0 && static_cast<std::size_t>(row) < m_file.pages.size()) {
                open(m_file.pages[static_cast<std::size_t>(row)].context);
            }
        });
        connect(m_page, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (const int target = helpLinkTarget(url.toString()); target >= 0) {
                open(target);
            }
        });
    }

    bool hasFile() const { return m_failure.isEmpty() && !m_file.pages.empty(); }

    void setHelp(LoadedHelp help)
    {
        m_file = std::move(help.file);
        m_failure = std::move(help.failure);
        m_history.clear();
        m_current = -1;
        const QSignalBlocker blocker(m_topics);
        m_topics->clear();
        for (const HelpPage& page : m_file.pages) {
            m_topics->addItem(page.title);
        }
        m_back->setEnabled(false);
    }

    /// Shows the page of `context`, the contents for 0, or says why it can't.
    void open(int context)
    {
        if (!m_failure.isEmpty()) {
            showText(m_failure, QString());
            return;
        }
        const HelpPage* page = m_file.find(context);
        if (page == nullptr && context == kContentsContext && !m_file.pages.empty()) {
            page = &m_file.pages.front(); // a file without a contents page starts with its first
        }
        if (page == nullptr) {
            QString missing = paragraph(tx(texts::kHelpNoTopic).arg(context));
            if (m_file.find(kContentsContext) != nullptr) {
                missing += QStringLiteral("<p><a href=\"help:%1\">%2</a></p>\n")
                               .arg(QString::number(kContentsContext), tx(texts::kHelpToContents));
            }
            showText(missing, QString());
            selectTopic(nullptr);
            return;
        }
        if (m_current >= 0 && m_current != page->context) {
            m_history.push_back(m_current);
        }
        m_current = page->context;
        m_back->setEnabled(!m_history.empty());
        showText(helpPageHtml(*page), page->title);
        selectTopic(page);
    }

private:
    void back()
    {
        if (m_history.empty()) {
            return;
        }
        m_current = -1; // going back does not count as a step forward
        const int previous = m_history.back();
        m_history.pop_back();
        open(previous);
    }

    void showText(const QString& html, const QString& title)
    {
        m_page->setHtml(html);
        setWindowTitle(title.isEmpty()
                           ? tx(texts::kHelpWindowTitle)
                           : QStringLiteral("%1 - %2").arg(tx(texts::kHelpWindowTitle), title));
    }

    void selectTopic(const HelpPage* page)
    {
        const QSignalBlocker blocker(m_topics);
        const int row = page == nullptr ? -1 : static_cast<int>(page - m_file.pages.data());
        m_topics->setCurrentRow(row);
    }

    HelpFile m_file;
    QString m_failure;
    std::vector<int> m_history; // contexts of the pages shown before, the last one on top
    int m_current = -1;         // context of the page shown, -1 when none is
    QPushButton* m_back;
    QListWidget* m_topics;
    QTextBrowser* m_page;
};

QString helpFileName(Language language)
{
    return language == Language::English ? QStringLiteral("Purmok.en.hlp")
                                         : QStringLiteral("Purmok.hlp");
}

QStringList helpSearchDirs()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList dirs = {programDir,
                        QDir::cleanPath(programDir + QStringLiteral("/../share/purmok")),
                        QDir::currentPath()};
    dirs.removeDuplicates(); // started from its own folder, the program looks there once
    return dirs;
}

QString findHelpFile(const QString& fileName, const QStringList& dirs)
{
    if (fileName.isEmpty()) {
        return {};
    }
    if (!isBareName(fileName)) {
        return QFileInfo(fileName).isFile() ? fileName : QString();
    }
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(fileName);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return {};
}

HelpViewer::HelpViewer(QWidget* parent, QString fileName)
    : m_parent(parent), m_fileName(std::move(fileName))
{
}

HelpViewer::~HelpViewer()
{
    delete m_window.data();
}

void HelpViewer::showContents()
{
    showContext(kContentsContext);
}

void HelpViewer::showContext(int context)
{
    HelpWindow& window = ensureWindow();
    window.open(context);
    window.show();
    window.raise();
    window.activateWindow();
}

QWidget* HelpViewer::window() const
{
    return m_window.data();
}

HelpWindow& HelpViewer::ensureWindow()
{
    if (m_window.isNull()) {
        m_window = new HelpWindow(m_parent);
    }
    if (!m_window->hasFile()) {
        m_window->setHelp(loadHelp(m_fileName)); // again at each request until it is found
    }
    return *m_window;
}

} // namespace purmok
