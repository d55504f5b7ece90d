// The help window: panels as HTML in a text browser, links between them, an index, history.
#include "help_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <tuple>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 480;
constexpr const char* kFallbackTitle = "Help";

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

struct IndexEntry {
    QString text;
    unsigned id;
};

// Every panel's title and its index entries, in alphabetical order without regard to case.
std::vector<IndexEntry> IndexEntries(const vskhelp::Library& library)
{
    std::vector<IndexEntry> entries;
    for (const vskhelp::Panel& panel : library.panels) {
        entries.push_back({Text(panel.title), panel.id});
        for (const std::string& entry : panel.index)
            if (entry != panel.title)
                entries.push_back({Text(entry), panel.id});
    }
    std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
        int byText = QString::compare(a.text, b.text, Qt::CaseInsensitive);
        // Entries equal without regard to case are ordered by panel id, so two panels sharing a
        // title always appear in the same order.
        return byText != 0 ? byText < 0 : a.id < b.id;
    });
    return entries;
}

}  // namespace

HelpWindow::HelpWindow(const vskhelp::Library& library, const QString& title, bool showPanelIds,
                       std::function<void()> keysHelp)
    : QWidget(nullptr, Qt::Window), library_(library), showPanelIds_(showPanelIds)
{
    // No parent: the program's frame is disabled while a dialog is up, and help must stay usable.
    setObjectName("PmHelpWindow");
    setWindowTitle(title.isEmpty() ? QString(kFallbackTitle) : title);
    resize(kWidth, kHeight);

    text_ = new QTextBrowser(this);
    text_->setObjectName("PmHelpText");
    text_->setOpenLinks(false);   // links name panels, never files or web pages
    connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });

    back_ = new QPushButton("Back", this);
    forward_ = new QPushButton("Forward", this);
    auto* index = new QPushButton("Index", this);
    auto* keys = new QPushButton("Keys help", this);
    auto* helpForHelp = new QPushButton("Help for help", this);
    connect(back_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(forward_, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(index, &QPushButton::clicked, this, [this] { ShowIndex(); });
    connect(keys, &QPushButton::clicked, this, [keysHelp] { keysHelp(); });
    // Both this button and F1 go through ShowPanel, so help-for-help joins the history like any
    // link.
    connect(helpForHelp, &QPushButton::clicked, this, [this] { ShowPanel(library_.helpForHelp); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ShowPanel(library_.helpForHelp); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape only hides the window; its history stays for the next time it is shown.
    connect(esc, &QShortcut::activated, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {back_, forward_, index, keys, helpForHelp})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(text_);
}

void HelpWindow::ShowPanel(unsigned id) { Go(Page{false, id}); }

void HelpWindow::ShowIndex() { Go(Page{true, 0}); }

void HelpWindow::Go(const Page& page)
{
    // Example: with history A, B, C and at_ 0 after two Backs, going to D cuts the history to A,
    // appends D and sets at_ to 1, so Forward is disabled.
    if (!history_.empty())
        history_.resize(at_ + 1);   // a new page drops the pages ahead
    history_.push_back(page);
    at_ = history_.size() - 1;
    Render(page);
    Present();
}

void HelpWindow::Step(int delta)
{
    // at_ + delta is computed unsigned: Back at at_ 0 wraps to the largest size_t, which fails the
    // size check, so nothing happens. Stepping only re-renders; it does not raise the window.
    std::size_t to = at_ + delta;
    if (history_.empty() || to >= history_.size())
        return;
    at_ = to;
    Render(history_[at_]);
}

void HelpWindow::Render(const Page& page)
{
    text_->setHtml(page.index ? IndexHtml() : PanelHtml(page.id));
    // Button states follow at_, so Render must run after at_ is updated.
    back_->setEnabled(at_ > 0);
    forward_->setEnabled(at_ + 1 < history_.size());
}

QString HelpWindow::PanelHtml(unsigned id) const
{
    const vskhelp::Panel* panel = library_.Find(id);
    // An unknown id still renders a page, which is how HelpShowPanel opens the window for a
    // missing panel.
    if (!panel)
        return QString("<h2>Help not available</h2><p>This help library has no panel %1.</p>").arg(id);
    QString title = Text(panel->title).toHtmlEscaped();
    if (showPanelIds_)
        title = QString("[%1] %2").arg(id).arg(title);
    // The title is escaped, but the body goes in as HTML exactly as stored in the library.
    return "<h2>" + title + "</h2>\n" + Text(panel->html);
}

QString HelpWindow::IndexHtml() const
{
    QString html = "<h2>Index</h2>\n<p>";
    // Each entry links through the same scheme that FollowLink accepts.
    for (const IndexEntry& entry : IndexEntries(library_))
        html += QString("<a href=\"%1%2\">%3</a><br>\n")
                    .arg(QString::fromLatin1(vskhelp::kLinkScheme.data(), vskhelp::kLinkScheme.size()))
                    .arg(entry.id)
                    .arg(entry.text.toHtmlEscaped());
    return html + "</p>\n";
}

void HelpWindow::FollowLink(const QUrl& url)
{
    const QString link = url.toString();
    const QString scheme = QString::fromLatin1(vskhelp::kLinkScheme.data(), vskhelp::kLinkScheme.size());
    bool ok = false;
    // A link without the scheme, or whose remainder is not a number, leaves ok false and is
    // ignored; for "panel:12" the id is 12.
    unsigned id = link.startsWith(scheme) ? link.mid(scheme.size()).toUInt(&ok) : 0;
    if (ok && id != 0)
        ShowPanel(id);
}

void HelpWindow::Present()
{
    // A dialog's loop makes the dialog application-modal; as its transient window the help
    // window stays usable (links, Back, Index) while the dialog waits.
    QWidget* modal = QApplication::activeModalWidget();
    // A minimized window is restored so that showing a page makes it visible.
    if (isMinimized())
        showNormal();
    if (!isVisible())
        text_->setFocus();   // so that the arrow and page keys scroll the text at once
    show();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(modal && modal != this ? modal->windowHandle() : nullptr);
    raise();
    activateWindow();
}
