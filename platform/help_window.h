// Internal: the help window, a text browser showing the library's panels, its index and links.
#pragma once

#include "help_format.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTextBrowser;

class HelpWindow : public QWidget {
public:
    // keysHelp: what the Keys help button does (the program names the keys-help panel).
    HelpWindow(const vskhelp::Library& library, const QString& title, bool showPanelIds,
               std::function<void()> keysHelp);

    // Shows a panel (a "not available" page when the library lacks it) or the index, and
    // brings the window up; each becomes a step of the Back/Forward history.
    void ShowPanel(unsigned id);
    void ShowIndex();

private:
    struct Page {
        bool index = false;
        unsigned id = 0;
    };

    void Go(const Page& page);
    void Step(int delta);
    void Render(const Page& page);
    QString PanelHtml(unsigned id) const;
    QString IndexHtml() const;
    void FollowLink(const QUrl& url);
    void Present();

    const vskhelp::Library& library_;
    bool showPanelIds_;
    QTextBrowser* text_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    std::vector<Page> history_;
    std::size_t at_ = 0;
};
