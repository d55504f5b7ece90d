// The captured output lines and the rules that turn the pipe's bytes into them.
#include "cmd.h"

#include "diag.h"

#include <cstdlib>
#include <cstring>

const char TruncationMarker[] = "\n*** Truncated at 200 lines by VESKA ***";
const char NulSymbol[] = "\xE2\x90\x80";

OutputLineList OutputLines;

void FreeOutputLines(OutputLineList* list)
{
    OutputLine* line = list->Head;
    while (line != nullptr) {
        OutputLine* next = line->Next;
        std::free(line);
        line = next;
    }
    list->Head = nullptr;
    list->Cursor = nullptr;
}

void AppendOutputLine(OutputLineList* list, const char* text)
{
    std::size_t length = std::strlen(text);
    auto* line = static_cast<OutputLine*>(CheckAlloc(std::malloc(sizeof(OutputLine) + length + 1)));
    if (line == nullptr)
        return;
    line->Next = nullptr;
    line->Text = reinterpret_cast<char*>(line + 1);
    std::memcpy(line->Text, text, length + 1);
    if (list->Head == nullptr)
        list->Head = line;
    else
        list->Cursor->Next = line;
    list->Cursor = line;
}

void OutputCapture::EndLine()
{
    line_[length_] = '\0';
    AppendOutputLine(lines_, line_);
    length_ = 0;
    characters_ = 0;
    ++count_;
    if (limit_ && count_ == LimitedLineCount) {
        AppendOutputLine(lines_, TruncationMarker);
        truncated_ = true;
    }
}

void OutputCapture::StoreCharacter(char c)
{
    if (c == '\0') {
        std::memcpy(line_ + length_, NulSymbol, NulSymbolLength);
        length_ += NulSymbolLength;
    } else {
        line_[length_++] = c;
    }
    ++characters_;
}

bool OutputCapture::Feed(const char* data, std::size_t count)
{
    for (std::size_t i = 0; i < count && !truncated_; ++i) {
        char c = data[i];
        if (c == '\n') {
            EndLine();
        } else if (c != '\r') {
            StoreCharacter(c);
            if (characters_ == OutputLineLimit)
                EndLine();
        }
    }
    return !truncated_;
}

void OutputCapture::Finish()
{
    if (truncated_)
        return;
    line_[length_] = '\0';
    AppendOutputLine(lines_, line_);
    length_ = 0;
    characters_ = 0;
}
