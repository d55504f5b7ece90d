// The verbose listing turned into entries and list-box lines: rules, columns, case, odd lines.
#include "cmd.h"
#include "list.h"
#include "options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A member line in the archiver's columns: length 0-6, date and time 30-44, path from 61.
std::string MemberLine(const std::string& length, const std::string& date,
                       const std::string& time, const std::string& path)
{
    char columns[PathColumn + 1];
    std::snprintf(columns, sizeof columns, "%7s  DeflatN %6s  %3s  %8s  %5s  %08x ---- ",
                  length.c_str(), "1234", "40%", date.c_str(), time.c_str(), 0x1234abcdu);
    return columns + path;
}

const char Rule[] = " ------  ------  ------  ---  --------  -----  --------  ----  ----";

class ListingParse : public ::testing::Test {
protected:
    void SetUp() override
    {
        Options = DistributionDefaults;
        Options.LowercaseNames = 0;
    }
    void TearDown() override
    {
        FreeOutputLines(&OutputLines);
        FreeEntryList();
    }
    void Parse(const std::vector<std::string>& lines)
    {
        FreeOutputLines(&OutputLines);
        for (const std::string& line : lines)
            AppendOutputLine(&OutputLines, line.c_str());
        ParseListing();
    }
    std::vector<const ArchiveEntry*> Entries()
    {
        std::vector<const ArchiveEntry*> entries;
        for (const ArchiveEntry* e = EntryList.Head; e != nullptr; e = e->Next)
            entries.push_back(e);
        return entries;
    }
    std::vector<std::string> Paths()
    {
        std::vector<std::string> paths;
        for (const ArchiveEntry* e : Entries())
            paths.push_back(std::string(e->Directory) + e->Name);
        return paths;
    }
};

std::vector<std::string> Listing(const std::vector<std::string>& members)
{
    std::vector<std::string> lines = {"PKZIP2 banner", "Searching ZIP: a.zip", "",
                                      " Length  Method   Size  Ratio   Date    Time    CRC-32  Attr  Name",
                                      Rule};
    lines.insert(lines.end(), members.begin(), members.end());
    lines.push_back(Rule);
    lines.push_back("   1234          999  20%                                   3");
    lines.push_back("");
    return lines;
}

TEST_F(ListingParse, SplitsPathsAtTheLastSeparator)
{
    Parse(Listing({MemberLine("2873", "02-01-93", "02:04", "docs/sub/readme.txt"),
                   MemberLine("1", "02-01-93", "02:04", "plain"),
                   MemberLine("2", "02-01-93", "02:04", "a\\b/c"),
                   MemberLine("0", "02-01-93", "02:04", "emptydir/"),
                   MemberLine("3", "02-01-93", "02:04", "x/y\\z")}));
    struct Split {
        const char* directory;
        const char* name;
    };
    const Split expected[] = {{"docs/sub/", "readme.txt"}, {"", "plain"}, {"a\\b/", "c"},
                              {"emptydir/", ""},           {"x/y\\", "z"}};
    auto entries = Entries();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_STREQ(entries[i]->Directory, expected[i].directory) << i;
        EXPECT_STREQ(entries[i]->Name, expected[i].name) << i;
        EXPECT_EQ(entries[i]->Marked, 0);
    }
    EXPECT_EQ(OutputLines.Cursor, nullptr);
    EXPECT_EQ(EntryList.Cursor, entries.back());
}

TEST_F(ListingParse, TakesSizeAndDateTimeColumns)
{
    Parse(Listing({MemberLine("2873", "02-01-93", "02:04", "docs/readme.txt")}));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0]->SizeText, "   2873");
    EXPECT_EQ(std::string(entries[0]->DateTimeText, 15), "02-01-93  02:04");
}

TEST_F(ListingParse, LowercasesTheWholeLineWhenAsked)
{
    Options.LowercaseNames = 1;
    Parse(Listing({MemberLine("10", "12-31-99", "23:59", "DOCS/README.TXT"),
                   MemberLine("10", "12-31-99", "23:59", "Ünïcode/ÄB.TXT")}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"docs/readme.txt", "Ünïcode/Äb.txt"}));
}

TEST_F(ListingParse, KeepsCaseWhenNotAsked)
{
    Parse(Listing({MemberLine("10", "12-31-99", "23:59", "DOCS/README.TXT")}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"DOCS/README.TXT"}));
}

TEST_F(ListingParse, RuleLinesSwitchTheMemberSection)
{
    std::string member = MemberLine("1", "01-01-20", "10:00", "m");
    struct RuleCase {
        std::vector<std::string> lines;
        std::size_t members;
    };
    const RuleCase cases[] = {
        {{member, member}, 0},                                     // no rule at all
        {{member, Rule, member, member, Rule, member}, 2},         // only between the rules
        {{Rule, member, Rule, member, Rule, member, member}, 3},   // a third rule switches on
        {{" --x", Rule, member}, 1},                               // " --x" is no rule
        {{" ---", member, " ---"}, 1},                             // four characters suffice
        {{"----", member}, 0},                                     // the blank is part of it
    };
    for (const RuleCase& c : cases) {
        Parse(c.lines);
        EXPECT_EQ(Entries().size(), c.members);
    }
}

TEST_F(ListingParse, ShortLinesGiveBlankFieldsAndKeepTheirPlace)
{
    Parse({Rule, "", "  12", std::string(50, 'x'), MemberLine("5", "01-01-20", "10:00", "ok"),
           Rule});
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_STREQ(entries[0]->SizeText, "       ");
    EXPECT_EQ(std::string(entries[0]->DateTimeText, 15), std::string(15, ' '));
    EXPECT_STREQ(entries[0]->Name, "");
    EXPECT_STREQ(entries[1]->SizeText, "  12   ");
    EXPECT_EQ(std::string(entries[2]->DateTimeText, 15), std::string(15, 'x'));
    EXPECT_STREQ(entries[2]->Directory, "");
    EXPECT_STREQ(entries[3]->Name, "ok");
}

TEST_F(ListingParse, KeepsPathsLongerThanTheOldWorkingLine)
{
    std::string path = std::string(600, 'd') + "/" + std::string(300, 'n');
    Parse(Listing({MemberLine("5", "01-01-20", "10:00", path)}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{path}));
}

// A path of the given length in bytes: directories of 99 characters, then the file name.
std::string PathOfLength(std::size_t length, char fill)
{
    std::string path;
    while (length - path.size() > 100)
        path += std::string(99, fill) + "/";
    return path + std::string(length - path.size() - 4, fill) + ".txt";
}

// What a member line cut by the reader would give as the path of its second piece, were the
// piece taken for a line of its own.
std::string SecondPiecePath(const std::string& line)
{
    std::size_t start = OutputLineLimit + PathColumn;
    return line.size() > start ? line.substr(start, OutputLineLimit - PathColumn) : "";
}

// The listing as the archiver prints it, captured by the reader's own rules.
void Capture(const std::vector<std::string>& lines)
{
    std::string output;
    for (const std::string& line : lines)
        output += line + "\n";
    FreeOutputLines(&OutputLines);
    OutputCapture capture(false, &OutputLines);
    capture.Feed(output.data(), output.size());
    capture.Finish();
}

std::size_t CapturedLineCount()
{
    std::size_t count = 0;
    for (const OutputLine* line = OutputLines.Head; line != nullptr; line = line->Next)
        ++count;
    return count;
}

// A member line longer than a captured line is one member, whatever its length: the reader's
// pieces are joined again, and line i stays entry i for the members after it, even one whose
// path is what the long line's second piece would have named.
TEST_F(ListingParse, LongMemberLinesStayOneEntryEach)
{
    struct LongCase {
        const char* what;
        std::size_t lineLength;
    };
    const LongCase cases[] = {
        {"one short of the limit", OutputLineLimit - 1},
        {"exactly the limit", OutputLineLimit},
        {"one over the limit", OutputLineLimit + 1},
        {"a second piece naming a path", OutputLineLimit + PathColumn + 120},
        {"exactly two pieces", 2 * OutputLineLimit},
        {"three pieces", 2 * OutputLineLimit + 5},
    };
    for (const LongCase& c : cases) {
        std::string longPath = PathOfLength(c.lineLength - PathColumn, 'p');
        std::string longLine = MemberLine("1", "01-01-20", "10:00", longPath);
        ASSERT_EQ(longLine.size(), c.lineLength) << c.what;
        std::vector<std::string> paths = {longPath};
        if (!SecondPiecePath(longLine).empty())
            paths.push_back(SecondPiecePath(longLine));
        paths.push_back("after.txt");
        std::vector<std::string> members;
        for (const std::string& path : paths)
            members.push_back(path == longPath ? longLine
                                               : MemberLine("22", "02-02-22", "22:22", path));
        Capture(Listing(members));
        if (c.lineLength >= static_cast<std::size_t>(OutputLineLimit)) {
            ASSERT_GT(CapturedLineCount(), Listing(members).size() + 1) << c.what;
        }
        ParseListing();
        auto entries = Entries();
        ASSERT_EQ(entries.size(), paths.size()) << c.what;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_STREQ(entries[i]->Path, paths[i].c_str()) << c.what << " " << i;
            EXPECT_EQ(std::string(entries[i]->Directory) + entries[i]->Name, paths[i]) << c.what;
            EXPECT_STREQ(entries[i]->SizeText, i == 0 ? "      1" : "     22") << c.what;
        }
        EXPECT_STREQ(entries.back()->Name, "after.txt") << c.what;
        EXPECT_EQ(OutputLines.Cursor, nullptr);
        EXPECT_EQ(EntryList.Cursor, entries.back());
    }
}

// The rest of a long line outside the member section, or of a long rule, never counts as a
// line of its own, even when it looks like a rule or a member.
TEST_F(ListingParse, PiecesOfLongLinesAreNeverLinesOfTheirOwn)
{
    std::string member = MemberLine("1", "01-01-20", "10:00", "m.txt");
    std::string ruleAfterLimit = std::string(OutputLineLimit, 'b') + Rule;
    std::string memberAfterLimit = std::string(Rule) + std::string(OutputLineLimit, '-') + member;
    struct PieceCase {
        std::vector<std::string> lines;
        std::size_t members;
    };
    const PieceCase cases[] = {
        {{ruleAfterLimit, member, member, Rule, Rule}, 0},   // the banner's rest is no rule
        {{Rule, member, ruleAfterLimit, member, Rule}, 3},
        {{memberAfterLimit, member, Rule}, 1},           // a long rule is one rule
    };
    for (const PieceCase& c : cases) {
        Capture(c.lines);
        ParseListing();
        EXPECT_EQ(Entries().size(), c.members);
    }
}

TEST_F(ListingParse, LowercasesJoinedLinesButKeepsThePrintedPath)
{
    Options.LowercaseNames = 1;
    std::string path = PathOfLength(1500, 'P');
    Capture(Listing({MemberLine("1", "01-01-20", "10:00", path)}));
    ParseListing();
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0]->Path, path.c_str());
    std::string lower = path;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(std::string(entries[0]->Directory) + entries[0]->Name, lower);
}

TEST_F(ListingParse, RebuildsTheListEachTime)
{
    Parse(Listing({MemberLine("1", "01-01-20", "10:00", "one"),
                   MemberLine("1", "01-01-20", "10:00", "two")}));
    Parse(Listing({MemberLine("1", "01-01-20", "10:00", "three")}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"three"}));
    Parse({});
    EXPECT_EQ(EntryList.Head, nullptr);
    EXPECT_EQ(EntryList.Cursor, nullptr);
}

// The list-box line of an entry with the given texts.
std::string ListBoxLineOf(std::string name, std::string directory,
                          const char* size = "      1", const char* dateTime = "01-01-20  10:00")
{
    ArchiveEntry entry = {};
    entry.Name = name.data();
    entry.Directory = directory.data();
    std::strcpy(entry.SizeText, size);
    std::memcpy(entry.DateTimeText, dateTime, DateTimeLength);
    char line[ListLineSize];
    FormatListBoxLine(&entry, line);
    return line;
}

// True when no multi-byte UTF-8 character of the text is missing a byte.
bool WholeUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (size == 0 || i + size > text.size())
            return false;
        for (std::size_t k = 1; k < size; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += size;
    }
    return true;
}

std::string Repeated(const std::string& text, std::size_t count)
{
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

TEST(ListBoxLine, FormatsNameSizeDateTimeAndDirectory)
{
    EXPECT_EQ(ListBoxLineOf("readme.txt", "docs/", "   2873", "02-01-93  02:04"),
              "readme.txt         2873 02-01-93  02:04 docs/");
}

TEST(ListBoxLine, LongNamesAreNotCut)
{
    std::string longName(900, 'n');
    EXPECT_EQ(ListBoxLineOf(longName, ""), longName + "       1 01-01-20  10:00 ");
}

// The name column is filled to 15 display columns, whatever bytes its characters take.
TEST(ListBoxLine, NamesArePaddedToFifteenDisplayColumns)
{
    struct PaddingCase {
        const char* name;
        std::size_t blanks;
    };
    const PaddingCase cases[] = {
        {"a.txt", 10},
        {"men\xc3\xbc.txt", 7},                                  // u with diaeresis: one column
        {"\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt", 3},  // Greek, 12 columns
        {"\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab.txt", 3},  // four wide characters
        {"cafe\xcc\x81.txt", 7},                                 // a combining acute takes none
        {"bad\xff.txt", 7},                                      // an invalid byte takes one
        {"\xe4\xb8", 13},                                        // a character cut short: each byte one
        {"exactly_15_cols", 0},
        {"a_name_longer_than_fifteen.txt", 0},
        {"\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab", 0},  // 16 columns
        {"", 15},
    };
    for (const PaddingCase& c : cases) {
        EXPECT_EQ(NamePadding(c.name, std::strlen(c.name)), c.blanks) << c.name;
        std::string line = ListBoxLineOf(c.name, "d/");
        EXPECT_EQ(line, std::string(c.name) + std::string(c.blanks, ' ') + "       1 01-01-20  10:00 d/")
            << c.name;
    }
}

// A shown text is the whole text, or a beginning of it followed by "...".
void ExpectShownCut(const std::string& shown, const std::string& whole)
{
    if (shown == whole)
        return;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(whole.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
}

// A path far longer than a line is shown cut between characters and marked, and the size and
// date columns always stay.
TEST(ListBoxLine, VeryLongTextsAreCutBetweenCharactersAndMarked)
{
    std::string wideName = Repeated("\xc3\xbc", 1500);      // two bytes a character
    std::string wideDirectory = "x" + Repeated("\xe3\x83\x95/", 800);   // four bytes a piece
    struct CutCase {
        std::string name;
        std::string directory;
    };
    const CutCase cases[] = {
        {wideName, "d/"},
        {"n", wideDirectory},
        {wideName, wideDirectory},
        {"x" + wideName, std::string(3000, 'd')},
    };
    for (const CutCase& c : cases) {
        std::string line = ListBoxLineOf(c.name, c.directory);
        EXPECT_LT(line.size(), ListLineSize);
        EXPECT_TRUE(WholeUtf8(line)) << line;
        std::size_t middle = line.find("       1 01-01-20  10:00 ");
        ASSERT_NE(middle, std::string::npos) << line;
        std::string shownName = line.substr(0, middle);
        shownName.erase(shownName.find_last_not_of(' ') + 1);   // the padding
        std::string shownDirectory = line.substr(middle + 25);
        ExpectShownCut(shownName, c.name);
        ExpectShownCut(shownDirectory, c.directory);
        if (shownDirectory != c.directory) {
            EXPECT_GE(line.size(), ListLineSize - 1 - 3);   // filled up to the last whole character
        }
    }
}

TEST(SortSwitches, OneSwitchPerSortCommand)
{
    EXPECT_STREQ(SortSwitch(12), " -vrd ");
    EXPECT_STREQ(SortSwitch(13), " -vrs ");
    EXPECT_STREQ(SortSwitch(14), " -vn ");
    EXPECT_STREQ(SortSwitch(15), " -vo ");
    EXPECT_STREQ(SortSwitch(41), " -ve ");
    EXPECT_EQ(SortSwitch(16), nullptr);
    EXPECT_EQ(SortSwitch(0), nullptr);
}

}  // namespace
