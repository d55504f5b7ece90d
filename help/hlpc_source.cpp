// Reading help source files: the directives that open each panel, and its body lines.
#include "hlpc.h"

#include <charconv>

namespace hlpc {

namespace {

// Directive words are compared whole, so ".titles" is an unknown directive.
constexpr std::string_view kPanel = ".panel";
constexpr std::string_view kTitle = ".title";
constexpr std::string_view kIndex = ".index";
constexpr std::string_view kHelpForHelp = ".help-for-help";

// Unlike the markup Trim, this one also strips a trailing '\r'.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits ".word rest" into the word and the trimmed rest.
std::pair<std::string_view, std::string_view> Directive(std::string_view line)
{
    // ".panel 12" splits into ".panel" and "12". A line with no blank or tab is all word.
    auto end = line.find_first_of(" \t");
    if (end == std::string_view::npos)
        return {Trim(line), {}};
    return {line.substr(0, end), Trim(line.substr(end))};
}

bool ParseId(std::string_view text, unsigned& id)
{
    unsigned long value = 0;
    // from_chars rejects a sign or a leading blank, and `end` must reach the end of the text. `id`
    // is left untouched on failure.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0
        || value > vskhelp::kMaxPanelId)
        return false;
    id = static_cast<unsigned>(value);
    return true;
}

class SourceReader {
public:
    SourceReader(const std::string& file, std::vector<SourcePanel>& out, Diagnostics& diag)
        : file_(file), out_(out), diag_(diag) {}

    void Line(std::size_t lineNo, std::string_view raw)
    {
        // Lines are cut at '\n' only, so a CRLF line ending leaves a '\r' here.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // Only a '#' in the first column starts a comment; an indented '#' is body text.
        if (!raw.empty() && raw.front() == '#')
            return;
        auto [word, rest] = Directive(raw);
        // ".panel" is recognised even inside a body, so it always starts a new panel.
        if (word == kPanel)
            return OpenPanel(lineNo, rest);
        if (!current_) {
            if (!Trim(raw).empty())
                diag_.Error(file_, lineNo, "text before the first .panel");
            return;
        }
        // Once the body has begun, lines starting with '.' are text. Empty lines go to BodyText,
        // which skips them before the body starts.
        if (inBody_ || raw.empty() || raw.front() != '.')
            return BodyText(lineNo, raw);
        HeaderDirective(lineNo, word, rest);
    }

    void Finish() { ClosePanel(); }

private:
    void OpenPanel(std::size_t lineNo, std::string_view rest)
    {
        ClosePanel();
        unsigned id = 0;
        if (!ParseId(rest, id))
            diag_.Error(file_, lineNo, "bad panel id \"" + std::string(rest) + "\" (1 to 65535)");
        // A panel with a bad id is still pushed, with id 0, so its lines are taken in and checked.
        // BuildLibrary then leaves it out.
        out_.push_back(SourcePanel{id, {file_, lineNo}, {}, {}, false, {}});
        current_ = &out_.back();
        inBody_ = false;
    }

    void HeaderDirective(std::size_t lineNo, std::string_view word, std::string_view rest)
    {
        // A second .title is rejected even when the first was the same.
        if (word == kTitle && current_->title.empty() && !rest.empty())
            current_->title = rest;
        else if (word == kTitle)
            diag_.Error(file_, lineNo, rest.empty() ? "empty .title" : "second .title in one panel");
        else if (word == kIndex && !rest.empty())
            current_->index.emplace_back(rest);
        else if (word == kIndex)
            diag_.Error(file_, lineNo, "empty .index");
        else if (word == kHelpForHelp && rest.empty())
            current_->helpForHelp = true;
        else
            diag_.Error(file_, lineNo, "unknown directive \"" + std::string(word) + "\"");
    }

    void BodyText(std::size_t lineNo, std::string_view raw)
    {
        // Blank lines before the first text are dropped. Later ones are kept, because they end
        // paragraphs, lists and tables.
        if (!inBody_ && Trim(raw).empty())
            return;
        inBody_ = true;
        // The line is stored untrimmed, so the renderer still sees first-column markers and
        // indentation.
        current_->body.push_back(BodyLine{lineNo, std::string(raw)});
    }

    void ClosePanel()
    {
        if (!current_)
            return;
        if (current_->title.empty())
            diag_.Error(current_->where, "panel has no .title");
        bool anyText = false;
        // A body of only blank lines counts as no text.
        for (const BodyLine& line : current_->body)
            anyText = anyText || !Trim(line.text).empty();
        if (!anyText)
            diag_.Error(current_->where, "panel has no text");
        current_ = nullptr;
    }

    const std::string& file_;
    std::vector<SourcePanel>& out_;
    Diagnostics& diag_;
    SourcePanel* current_ = nullptr;   // points into out_, which grows only in OpenPanel
    bool inBody_ = false;
};

}  // namespace

void Diagnostics::Error(const Location& where, const std::string& what)
{
    Error(where.file, where.line, what);
}

void Diagnostics::Error(const std::string& file, std::size_t line, const std::string& what)
{
    errors.push_back(file + ":" + std::to_string(line) + ": " + what);
}

void ParseSource(const std::string& file, std::string_view text, std::vector<SourcePanel>& out,
                 Diagnostics& diag)
{
    SourceReader reader(file, out, diag);
    // Lines are numbered from 1. A final '\n' adds no empty line, and empty text yields no lines
    // at all.
    std::size_t lineNo = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        reader.Line(++lineNo, text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    reader.Finish();
}

}  // namespace hlpc
