// The reader's line rules over byte streams, and that block reads give the one-byte reader's lines.
#include "cmd.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> TakeLines(OutputLineList& list)
{
    std::vector<std::string> lines;
    for (const OutputLine* line = list.Head; line != nullptr; line = line->Next)
        lines.push_back(line->Text);
    FreeOutputLines(&list);
    return lines;
}

// Feeds the bytes in blocks of the given size (0: all at once) and ends the output.
std::vector<std::string> Capture(const std::string& bytes, bool limit, std::size_t block = 0,
                                 bool* truncated = nullptr)
{
    OutputLineList list = {};
    OutputCapture capture(limit, &list);
    std::size_t step = block == 0 ? bytes.size() : block;
    bool going = true;
    for (std::size_t at = 0; going && at < bytes.size(); at += step)
        going = capture.Feed(bytes.data() + at, std::min(step, bytes.size() - at));
    if (going)
        capture.Finish();
    if (truncated != nullptr)
        *truncated = capture.Truncated();
    return TakeLines(list);
}

std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

using LineList = std::vector<std::string>;

std::string Nuls(int count)
{
    std::string symbols;
    for (int i = 0; i < count; ++i)
        symbols += "\u2400";
    return symbols;
}

TEST(OutputCapture, LineRules)
{
    struct RuleCase {
        std::string bytes;
        LineList lines;
    };
    const std::string thousand(1000, 'k');
    const RuleCase cases[] = {
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"", {""}},
        {"no line end", {"no line end"}},
        {"x\ry\r\rz\n", {"xyz", ""}},
        {"\n\n", {"", "", ""}},
        {"\r", {""}},
        {std::string(1500, 'L'), {std::string(1000, 'L'), std::string(500, 'L')}},
        {thousand + "\n", {thousand, "", ""}},
        {thousand + "\r\n", {thousand, "", ""}},
        // A CR takes no room: 999 characters and one more fill the line.
        {std::string(999, 'c') + "\rd\n", {std::string(999, 'c') + "d", "", ""}},
        {std::string(998, 'c') + "\rd\n", {std::string(998, 'c') + "d", ""}},
        {thousand, {thousand, ""}},
        // A zero byte is kept as its visible symbol, one character of the line long.
        {std::string("nul\0byte\n", 9), {"nul\u2400byte", ""}},
        {std::string("\0\0", 2), {"\u2400\u2400"}},
        {std::string(999, 'c') + std::string("\0d", 2), {std::string(999, 'c') + "\u2400", "d"}},
        {std::string(1000, '\0') + "\n", {Nuls(1000), "", ""}},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(Capture(c.bytes, false), c.lines) << c.bytes.substr(0, 20);
}

TEST(OutputCapture, BlocksGiveTheSameLinesAsSingleBytes)
{
    std::string mixed = "one\r\ntwo\n" + std::string(2500, 'w') + "\r\r\n\nend";
    LineList whole = Capture(mixed, false);
    for (std::size_t block : {1u, 2u, 3u, 999u, 1000u, 1001u, 4096u})
        EXPECT_EQ(Capture(mixed, false, block), whole) << block;
}

// The reader as first written: one byte per read, the line limit checked before each line, a
// zero byte kept as its symbol.
LineList OneByteReader(const std::string& bytes, bool limit)
{
    LineList lines;
    std::size_t at = 0;
    for (int count = 0;; ++count) {
        if (limit && count == LimitedLineCount) {
            lines.push_back(TruncationMarker);
            return lines;
        }
        std::vector<std::string> characters;
        bool ended = false;
        while (characters.size() < static_cast<std::size_t>(OutputLineLimit)) {
            if (at == bytes.size()) {
                ended = true;
                break;
            }
            char c = bytes[at++];
            if (c == '\n')
                break;
            if (c == '\0')
                characters.push_back(NulSymbol);
            else if (c != '\r')
                characters.push_back(std::string(1, c));
        }
        std::string line;
        for (const std::string& character : characters)
            line += character;
        lines.push_back(line);
        if (ended)
            return lines;
    }
}

// Outputs of every shape the rules care about: short and long lines, runs of CR and of zero
// bytes, pieces of exactly the line length, a few hundred lines for the limit, with and
// without a last LF.
TEST(OutputCapture, AnyOutputGivesTheOneByteReadersLines)
{
    std::mt19937 random(4711);
    const std::size_t lengths[] = {0, 1, 5, 998, 999, 1000, 1001, 2000, 2001};
    for (int sample = 0; sample < 60; ++sample) {
        std::string bytes;
        int lineCount = static_cast<int>(random() % 420);
        for (int i = 0; i < lineCount; ++i) {
            std::size_t length = lengths[random() % std::size(lengths)];
            for (std::size_t k = 0; k < length; ++k)
                bytes += random() % 9 == 0    ? '\r'
                         : random() % 11 == 0 ? '\0'
                                              : static_cast<char>('a' + random() % 26);
            if (random() % 10 != 0)
                bytes += random() % 2 ? "\n" : "\r\n";
        }
        for (bool limit : {false, true})
            for (std::size_t block : {0u, 1u, 7u, 1000u, 4096u})
                EXPECT_EQ(Capture(bytes, limit, block), OneByteReader(bytes, limit))
                    << "sample " << sample << ", limit " << limit << ", block " << block;
    }
}

TEST(OutputCapture, LimitKeeps200LinesAndTheMarker)
{
    bool truncated = false;
    LineList lines = Capture(Lines(300), true, 7, &truncated);
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[0], "line 1");
    EXPECT_EQ(lines[199], "line 200");
    EXPECT_EQ(lines[200], "\n*** Truncated at 200 lines by VESKA ***");
    EXPECT_TRUE(truncated);
}

TEST(OutputCapture, LimitCountsCutPiecesAsLines)
{
    LineList lines = Capture(std::string(300 * 1000, 'p'), true);
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[199], std::string(1000, 'p'));
}

TEST(OutputCapture, WithoutLimitEveryLineAndTheFinalEmptyOne)
{
    bool truncated = true;
    LineList lines = Capture(Lines(300), false, 0, &truncated);
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines[299], "line 300");
    EXPECT_EQ(lines[300], "");
    EXPECT_FALSE(truncated);
}

TEST(OutputCapture, LimitReachedExactlyAtTheEndStillMarks)
{
    // The one-byte reader checks the count before each read, so 200 complete lines are
    // followed by the marker even when the output would have ended there.
    LineList lines = Capture(Lines(200), true);
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[200], "\n*** Truncated at 200 lines by VESKA ***");
    LineList unterminated = Capture(Lines(199) + "last", true);
    ASSERT_EQ(unterminated.size(), 200u);
    EXPECT_EQ(unterminated.back(), "last");
}

}  // namespace
