// The help body markup turned into HTML: paragraphs, headings, lists, tables, bold text and links.
#include "hlpc.h"

namespace hlpc {

namespace {

constexpr std::string_view kHeading = "== ";
constexpr std::string_view kItem = "- ";
constexpr std::string_view kLinkOpen = "[[";
constexpr std::string_view kLinkClose = "]]";
constexpr std::string_view kBold = "**";

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Inline markup of one source line: links and bold must open and close on the same line.
class InlineRenderer {
public:
    InlineRenderer(const SourcePanel& panel, const std::map<unsigned, std::string>& titles, Diagnostics& diag)
        : panel_(panel), titles_(titles), diag_(diag) {}

    // Scans left to right, trying a link opener before bold at each position; any other character
    // is escaped on its own and copied. "**" toggles a flag, so "a **b** c" becomes "a <b>b</b>
    // c". An unterminated link reports an error and returns only what was produced before it.
    std::string Render(const BodyLine& line, std::string_view text)
    {
        std::string out;
        bool bold = false;
        while (!text.empty()) {
            if (text.substr(0, kLinkOpen.size()) == kLinkOpen) {
                // The search starts at the "[[" itself, so the first "]]" after it closes the
                // link, and "**" inside a link is not read as bold.
                auto close = text.find(kLinkClose);
                if (close == std::string_view::npos) {
                    diag_.Error(panel_.where.file, line.line, "unterminated link (no \"]]\")");
                    return out;
                }
                out += Link(line, text.substr(kLinkOpen.size(), close - kLinkOpen.size()));
                text.remove_prefix(close + kLinkClose.size());
            } else if (text.substr(0, kBold.size()) == kBold) {
                out += bold ? "</b>" : "<b>";
                bold = !bold;
                text.remove_prefix(kBold.size());
            } else {
                out += Escape(text.substr(0, 1));
                text.remove_prefix(1);
            }
        }
        // Bold still open at the end of the line is reported, and a closing tag is added so the
        // fragment's tags stay balanced.
        if (bold) {
            diag_.Error(panel_.where.file, line.line, "\"**\" opens bold text that the line does not close");
            out += "</b>";
        }
        return out;
    }

private:
    // "[[id|text]]" or "[[id]]", the latter showing the target's title.
    std::string Link(const BodyLine& line, std::string_view inside)
    {
        // The id is whatever comes before the first '|'. With no bar, substr(0, npos) takes the
        // whole inside and the shown text stays empty.
        auto bar = inside.find('|');
        std::string_view idText = Trim(inside.substr(0, bar));
        std::string_view text = bar == std::string_view::npos ? std::string_view() : Trim(inside.substr(bar + 1));
        unsigned long id = 0;
        try {
            std::size_t used = 0;
            // Trailing characters such as "12a" are rejected through `used`, and non-numbers
            // throw; both leave id 0. Zero marks a bad id because no panel can have it.
            id = std::stoul(std::string(idText), &used);
            if (used != idText.size())
                id = 0;
        } catch (const std::exception&) {
            id = 0;
        }
        auto target = titles_.find(static_cast<unsigned>(id));
        // The range test also rejects values whose cast to unsigned would wrap onto an existing
        // panel. The id == 0 test matters because `titles` can hold key 0 for panels whose id
        // failed to parse.
        if (id == 0 || id > vskhelp::kMaxPanelId || target == titles_.end()) {
            diag_.Error(panel_.where.file, line.line,
                        "broken link: no panel \"" + std::string(idText) + "\"");
            // A broken link keeps its text without an anchor, so the page still reads. For
            // "[[id]]" that text is empty.
            return Escape(text);
        }
        // "[[7|]]" is reported but still renders as a link with empty text.
        if (bar != std::string_view::npos && text.empty())
            diag_.Error(panel_.where.file, line.line, "link to panel " + std::string(idText) + " has no text");
        std::string shown = bar == std::string_view::npos ? target->second : std::string(text);
        // The href is kLinkScheme followed by the decimal id, so panel 42 gets the scheme and then
        // "42".
        return "<a href=\"" + std::string(vskhelp::kLinkScheme) + std::to_string(id) + "\">" + Escape(shown) + "</a>";
    }

    const SourcePanel& panel_;
    const std::map<unsigned, std::string>& titles_;
    Diagnostics& diag_;
};

// Block structure: a blank line ends a paragraph, list or table.
class BlockRenderer {
public:
    explicit BlockRenderer(InlineRenderer& inlines) : inlines_(inlines) {}

    // The order of tests decides meaning: blank line, heading, list item, table row, list
    // continuation, then paragraph text. Markers count only in the first column, because the line
    // is not trimmed before these tests.
    void Line(const BodyLine& line)
    {
        std::string_view text = line.text;
        // A blank line closes whatever block is open.
        if (Trim(text).empty())
            return Close();
        if (text.substr(0, kHeading.size()) == kHeading) {
            Close();
            html_ += "<h3>" + inlines_.Render(line, Trim(text.substr(kHeading.size()))) + "</h3>\n";
        } else if (text.substr(0, kItem.size()) == kItem) {
            Open(Block::List);
            CloseItem();
            html_ += "<li>" + inlines_.Render(line, Trim(text.substr(kItem.size())));
            inItem_ = true;
        } else if (text.front() == '|') {
            Open(Block::Table);
            TableRow(line, text);
        } else if (block_ == Block::List && (text.front() == ' ' || text.front() == '\t') && inItem_) {
            html_ += " " + inlines_.Render(line, Trim(text));
        } else {
            // Consecutive text lines stay in one paragraph, separated by a newline.
            if (block_ == Block::Paragraph)
                html_ += "\n";
            Open(Block::Paragraph);
            html_ += inlines_.Render(line, Trim(text));
        }
    }

    std::string Finish()
    {
        Close();
        return html_;
    }

private:
    // The enumerator values index kOpen and kClose, so their order must match those arrays.
    enum class Block { None, Paragraph, List, Table };

    void Open(Block kind)
    {
        // Continuing the same kind adds nothing, so a run of items shares one <ul>.
        if (block_ == kind)
            return;
        Close();
        static constexpr const char* kOpen[] = {"", "<p>", "<ul>\n", "<table cellpadding=\"3\">\n"};
        html_ += kOpen[static_cast<int>(kind)];
        block_ = kind;
    }

    void Close()
    {
        // With no block open this adds nothing, so Close may be called repeatedly.
        CloseItem();
        static constexpr const char* kClose[] = {"", "</p>\n", "</ul>\n", "</table>\n"};
        html_ += kClose[static_cast<int>(block_)];
        block_ = Block::None;
    }

    void CloseItem()
    {
        if (inItem_)
            html_ += "</li>\n";
        inItem_ = false;
    }

    // "| cell | cell |": the outer bars are optional.
    void TableRow(const BodyLine& line, std::string_view text)
    {
        // The first character is the leading '|'. "| a | b |" leaves " a | b " and gives cells "a"
        // and "b", and "|a|b" gives the same. A bare "|" gives one empty cell.
        text = Trim(text);
        text.remove_prefix(1);
        if (!text.empty() && text.back() == '|')
            text.remove_suffix(1);
        html_ += "<tr>";
        while (true) {
            auto bar = text.find('|');
            html_ += "<td>" + inlines_.Render(line, Trim(text.substr(0, bar))) + "</td>";
            if (bar == std::string_view::npos)
                break;
            text.remove_prefix(bar + 1);
        }
        html_ += "</tr>\n";
    }

    InlineRenderer& inlines_;
    std::string html_;
    Block block_ = Block::None;
    // True while an <li> is open, so the next item or Close can end it.
    bool inItem_ = false;
};

void CheckUniqueIds(const std::vector<SourcePanel>& panels, Diagnostics& diag)
{
    // The first panel with each id is kept, and later ones are reported with its location.
    std::map<unsigned, const SourcePanel*> seen;
    for (const SourcePanel& panel : panels) {
        if (panel.id == 0)
            continue;   // a bad id was reported where it was read
        auto [it, fresh] = seen.emplace(panel.id, &panel);
        if (!fresh)
            diag.Error(panel.where, "duplicate panel id " + std::to_string(panel.id) + " (first defined at "
                                        + it->second->where.file + ":" + std::to_string(it->second->where.line) + ")");
    }
}

unsigned FindHelpForHelp(const std::vector<SourcePanel>& panels, Diagnostics& diag)
{
    // The first marked panel wins. When none is marked, the result is 0 and the error has no
    // location, so it is pushed as is.
    const SourcePanel* found = nullptr;
    for (const SourcePanel& panel : panels) {
        if (!panel.helpForHelp)
            continue;
        if (found)
            diag.Error(panel.where, "second .help-for-help panel (the first is panel " + std::to_string(found->id) + ")");
        else
            found = &panel;
    }
    if (!found)
        diag.errors.push_back("no panel is marked .help-for-help");
    return found ? found->id : 0;
}

}  // namespace

std::string RenderBody(const SourcePanel& panel, const std::map<unsigned, std::string>& titles, Diagnostics& diag)
{
    InlineRenderer inlines(panel, titles, diag);
    // One InlineRenderer serves every line of the panel. Finish closes the last open block.
    BlockRenderer blocks(inlines);
    for (const BodyLine& line : panel.body)
        blocks.Line(line);
    return blocks.Finish();
}

bool BuildLibrary(const std::vector<SourcePanel>& panels, vskhelp::Library& library, Diagnostics& diag)
{
    // The checks only report errors. Rendering still runs, so every broken link is listed in one
    // pass.
    CheckUniqueIds(panels, diag);
    library.helpForHelp = FindHelpForHelp(panels, diag);
    std::map<unsigned, std::string> titles;
    // emplace keeps the first title when ids repeat.
    for (const SourcePanel& panel : panels)
        titles.emplace(panel.id, panel.title);
    // The map gives ascending id order and keeps only the first panel of each id. Id 0 marks
    // panels whose id was bad, and they are skipped.
    std::map<unsigned, const SourcePanel*> ordered;
    for (const SourcePanel& panel : panels)
        ordered.emplace(panel.id, &panel);
    for (const auto& [id, panel] : ordered) {
        if (id == 0)
            continue;
        library.panels.push_back(vskhelp::Panel{id, panel->title, panel->index, RenderBody(*panel, titles, diag)});
    }
    // `diag` may already hold parse errors, so this is false when any stage failed.
    return diag.errors.empty();
}

}  // namespace hlpc
