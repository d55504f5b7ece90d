// The captured output lines and the rules that turn the pipe's bytes into them.
#include "cmd.h"

#include "diag.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

const char TruncationMarker[] = "\n*** Truncated at 200 lines by VESKA ***";
const char NulSymbol[] = "\xE2\x90\x80";

OutputLineList OutputLines;

namespace {

// A listing of a million members is a million lines: they are carved one after another from
// blocks instead of taking an allocation each. The first line of every block sits right after
// its header, and a list's lines fill its blocks in order, so a walk along the list meets
// each block as one run of lines and can free it when the run ends.
struct LineBlock {
    std::size_t Size;   // bytes after the header
};
constexpr std::size_t LineBlockSize = 64 * 1024;

char* BlockStart(LineBlock* block) { return reinterpret_cast<char*>(block + 1); }

OutputLine* CarveLine(OutputLineList* list, std::size_t bytes)
{
    bytes = (bytes + alignof(OutputLine) - 1) / alignof(OutputLine) * alignof(OutputLine);
    if (list->Free == nullptr || static_cast<std::size_t>(list->End - list->Free) < bytes) {
        std::size_t size = bytes > LineBlockSize ? bytes : LineBlockSize;
        auto* block = static_cast<LineBlock*>(CheckAlloc(std::malloc(sizeof(LineBlock) + size)));
        if (block == nullptr)
            return nullptr;
        block->Size = size;
        list->Free = BlockStart(block);
        list->End = list->Free + size;
    }
    auto* line = reinterpret_cast<OutputLine*>(list->Free);
    list->Free += bytes;
    return line;
}

bool InBlock(const OutputLine* line, LineBlock* block)
{
    auto at = reinterpret_cast<std::uintptr_t>(line);
    auto start = reinterpret_cast<std::uintptr_t>(BlockStart(block));
    return at >= start && at < start + block->Size;
}

}  // namespace

void FreeOutputLines(OutputLineList* list)
{
    LineBlock* block = nullptr;
    for (OutputLine* line = list->Head; line != nullptr;) {
        OutputLine* next = line->Next;
        if (block == nullptr || !InBlock(line, block)) {
            std::free(block);
            block = reinterpret_cast<LineBlock*>(line) - 1;
        }
        line = next;
    }
    std::free(block);
    *list = OutputLineList{};
}

void AppendOutputLine(OutputLineList* list, const char* text)
{
    AppendOutputLine(list, text, std::strlen(text));
}

void AppendOutputLine(OutputLineList* list, const char* text, std::size_t length)
{
    OutputLine* line = CarveLine(list, sizeof(OutputLine) + length + 1);
    if (line == nullptr)
        return;
    line->Next = nullptr;
    line->Text = reinterpret_cast<char*>(line + 1);
    std::memcpy(line->Text, text, length);
    line->Text[length] = '\0';
    if (list->Head == nullptr)
        list->Head = line;
    else
        list->Cursor->Next = line;
    list->Cursor = line;
}

void OutputCapture::EndLine()
{
    AppendOutputLine(lines_, line_, length_);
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
    const char* end = data + count;
    while (data < end && !truncated_) {
        // Ordinary characters go in as one run, up to the next LF, CR or zero byte or the
        // line's limit; each of those is then taken one at a time.
        std::size_t room = static_cast<std::size_t>(OutputLineLimit - characters_);
        const char* stop = data + (static_cast<std::size_t>(end - data) < room ? end - data : room);
        const char* run = data;
        while (run < stop && *run != '\n' && *run != '\r' && *run != '\0')
            ++run;
        std::memcpy(line_ + length_, data, static_cast<std::size_t>(run - data));
        length_ += static_cast<int>(run - data);
        characters_ += static_cast<int>(run - data);
        data = run;
        if (characters_ == OutputLineLimit) {
            EndLine();
        } else if (data < end) {
            char c = *data++;
            if (c == '\n') {
                EndLine();
            } else if (c != '\r') {
                StoreCharacter(c);
                if (characters_ == OutputLineLimit)
                    EndLine();
            }
        }
    }
    return !truncated_;
}

void OutputCapture::Finish()
{
    if (truncated_)
        return;
    AppendOutputLine(lines_, line_, length_);
    length_ = 0;
    characters_ = 0;
}
