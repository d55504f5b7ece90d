// The verbose listing turned into entries and list-box lines: rules, columns, case, odd lines.
#include "cmd.h"
#include "list.h"
#include "options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A member line in the archiver's columns: length 0-6, date and time 30-44, path from 61.
std::string MemberLine(const std::string& length, const std::string& date,
                       const std::string& time, const std::string& path)
{
    char line[1200];
    std::snprintf(line, sizeof line, "%7s  DeflatN %6s  %3s  %8s  %5s  %08x ---- %s",
                  length.c_str(), "1234", "40%", date.c_str(), time.c_str(), 0x1234abcdu,
                  path.c_str());
    return line;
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

TEST(ListBoxLine, FormatsNameSizeDateTimeAndDirectory)
{
    char name[] = "readme.txt";
    char directory[] = "docs/";
    ArchiveEntry entry = {nullptr, name, directory, "   2873", {}, 0};
    std::memcpy(entry.DateTimeText, "02-01-93  02:04", 15);
    char line[ListLineSize];
    FormatListBoxLine(&entry, line);
    EXPECT_STREQ(line, "readme.txt         2873 02-01-93  02:04 docs/");
}

TEST(ListBoxLine, LongNamesAreNotCut)
{
    std::string longName(900, 'n');
    char directory[] = "";
    ArchiveEntry entry = {nullptr, longName.data(), directory, "      1", {}, 0};
    std::memcpy(entry.DateTimeText, "01-01-20  10:00", 15);
    char line[ListLineSize];
    FormatListBoxLine(&entry, line);
    EXPECT_EQ(std::string(line), longName + "       1 01-01-20  10:00 ");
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
