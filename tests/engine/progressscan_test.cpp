// Reading the archivers' per-member lines for the progress window, and its count line.
#include "progress.h"

#include "cmd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Rule = " ------  ------  ------  ----  --------  -----  --------  ----  ----";
// A member line of the listing: the method from column 9, the path from column 61 on.
std::string Listed(const std::string& path)
{
    return "    100  DeflatN     60  40%  01-02-23  10:00  1234abcd ---- " + path;
}

struct ScanCase {
    const char* Name;
    USHORT Action;
    std::vector<std::string> Lines;
    unsigned long Done;
    const char* Member;   // nullptr: none named yet
    bool Writing;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.Name; }

const ScanCase ScanCases[] = {
    {"ExtractVerbs", ProgressExtracting,
     {"pkunzip2 1.0", "", "Searching ZIP: a.zip", "", "   Creating: docs/", "  Inflating: docs/a.txt",
      " Extracting: b.bin", "    Linking: c.lnk", "pkunzip2: d.txt: CRC error"},
     4, "c.lnk", false},
    {"ExtractSkippedNotOlder", ProgressExtracting,
     {"   Skipping: notes (old).txt (the file is not older)"}, 1, "notes (old).txt", false},
    {"ExtractNothingYet", ProgressExtracting, {"pkunzip2 1.0", "", "Searching ZIP: a.zip"}, 0, nullptr, false},
    {"AddKeepsTheNameWithoutTheRatio", ProgressAdding,
     {"Creating ZIP: a.zip", "     adding: my  (old) file.txt  (deflated 61%)", "   updating: dir/"}, 2, "dir/",
     false},
    {"AddRatioCut", ProgressAdding, {" freshening: x  (y).txt  (stored 0%)"}, 1, "x  (y).txt", false},
    {"AddNameWithLeadingBlanks", ProgressAdding, {"     adding:  two blanks.txt  (stored 0%)"}, 1,
     " two blanks.txt", false},
    {"AddWritingPhase", ProgressAdding, {"     adding: a.txt  (deflated 5%)", "Writing the ZIP file ..."}, 1,
     "a.txt", true},
    {"AddSkippedFilesDoNotCount", ProgressAdding, {"   skipping: nothing.txt", ""}, 0, nullptr, false},
    {"Delete", ProgressDeleting,
     {"Updating ZIP: a.zip", "   deleting: a.txt", "   deleting: b/c.txt", "Writing the ZIP file ..."}, 2,
     "b/c.txt", true},
    {"ExtractLinesMeanNothingToDelete", ProgressDeleting, {"  Inflating: a.txt"}, 0, nullptr, false},
    {"ViewCountsOnlyTheHeaderLine", ProgressViewing,
     {"pkunzip2 1.0", "", "", "Searching ZIP: a.zip", "", "Extracting: read me.txt", "",
      "Extracting: a line of the member's own text"},
     1, "read me.txt", false},
    {"OtherCommandsCountNothing", ProgressRunning, {"  Inflating: a.txt", "  adding: b"}, 0, nullptr, false},
};

// The lines as the reader stores them.
struct Captured {
    OutputLineList List = {};
    ~Captured() { FreeOutputLines(&List); }
    const OutputLine* Add(const std::string& text)
    {
        AppendOutputLine(&List, text.c_str());
        return List.Cursor;
    }
};

std::string MemberOf(const ProgressScan& scan)
{
    std::size_t length = 0;
    const char* member = ProgressMember(scan, &length);
    return member != nullptr ? std::string(member, length) : "(none)";
}

class ScanTest : public ::testing::TestWithParam<ScanCase> {};

// Whether the lines come in one piece or a few at a time, the outcome is the same.
TEST_P(ScanTest, CountsMemberLinesAndNamesTheLast)
{
    const ScanCase& c = GetParam();
    for (std::size_t piece : {c.Lines.size(), std::size_t{1}, std::size_t{3}}) {
        Captured captured;
        ProgressScan scan;
        StartProgressScan(&scan, c.Action);
        const OutputLine* first = nullptr;
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            const OutputLine* line = captured.Add(c.Lines[i]);
            if (first == nullptr)
                first = line;
            if ((i + 1) % piece == 0 || i + 1 == c.Lines.size()) {
                ScanProgressLines(&scan, first, line);
                first = nullptr;
            }
        }
        EXPECT_EQ(scan.Done, c.Done) << "in pieces of " << piece;
        EXPECT_EQ(MemberOf(scan), c.Member != nullptr ? c.Member : "(none)") << "in pieces of " << piece;
        EXPECT_EQ(scan.Writing != FALSE, c.Writing);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ScanTest, ::testing::ValuesIn(ScanCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A listing's members are counted from the lines captured, looking only at the last one.
TEST(ListingScan, CountsMembersFromTheLinesCapturedAtEachMoment)
{
    const std::vector<std::string> listing = {
        "pkzip2 1.0", "", "Listing ZIP: a.zip", "", "Length  Method", Rule, Listed("a.txt"),
        Listed("dir/b c.txt"), Listed("c"), Rule,
        "    200             120  40%                                     3",
    };
    struct Moment {
        std::size_t Captured;   // lines so far; the end of the output adds an uncounted empty line
        bool Ended;
        unsigned long Done;
        const char* Member;
        bool Closed;
    } moments[] = {
        {3, false, 0, "(none)", false},        {6, false, 0, "(none)", false},
        {7, false, 1, "a.txt", false},         {9, false, 3, "c", false},
        // Past the members: the count is whole; the name is that of the last member line that
        // was the last line at some look, none here.
        {10, false, 3, "(none)", true},        {11, false, 3, "(none)", true},
        {11, true, 3, "(none)", true},
    };
    for (const Moment& m : moments) {
        Captured captured;
        ProgressScan scan;
        StartProgressScan(&scan, ProgressListing);
        // Looked at twice, as ticks do: after the first two lines, and at the moment itself.
        const OutputLine* seen = nullptr;
        const OutputLine* last = nullptr;
        for (std::size_t i = 0; i < m.Captured; ++i) {
            last = captured.Add(listing[i]);
            if (i == 1) {
                ScanProgressLines(&scan, captured.List.Head, last);
                CountListingLines(&scan, last->Text, 2);
                seen = last;
            }
        }
        if (m.Ended)
            last = captured.Add("");
        if (scan.HeaderLines == 0 && last != seen)
            ScanProgressLines(&scan, seen != nullptr ? seen->Next : captured.List.Head, last);
        CountListingLines(&scan, last->Text, static_cast<ULONG>(m.Captured));
        EXPECT_EQ(scan.Done, m.Done) << m.Captured << (m.Ended ? " and the end" : "");
        EXPECT_EQ(MemberOf(scan), m.Member) << m.Captured;
        EXPECT_EQ(scan.Closed != FALSE, m.Closed) << m.Captured;
    }
}

TEST(ProgressCount, SaysDoneOfTotalInTheActionsWords)
{
    struct Case {
        USHORT Action;
        ULONG Done;
        ULONG Total;
        const char* Text;
    } cases[] = {
        {ProgressExtracting, 3, 40, "3 of 40 members"},
        {ProgressExtracting, 0, 1, "0 of 1 member"},
        {ProgressDeleting, 7, 5, "5 of 5 members"},   // lines beyond the total never show more
        {ProgressAdding, 1, 0, "1 file"},
        {ProgressAdding, 12, 0, "12 files"},
        {ProgressListing, 0, 0, "0 members"},
        {ProgressViewing, 1, 1, "1 of 1 member"},
        {ProgressRunning, 2, 0, "2 members"},
    };
    for (const Case& c : cases) {
        char text[64];
        FormatProgressCount(text, sizeof text, c.Action, c.Done, c.Total);
        EXPECT_STREQ(text, c.Text) << c.Action << " " << c.Done << " " << c.Total;
    }
}

}  // namespace
