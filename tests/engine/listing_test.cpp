// Listing a real archive through the real archivers into a real list box: every sort order,
// the line format, lower-casing, the silent and the reported failures, the selection walk.
#include "cmd.h"
#include "engine_env.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "main_window.h"
#include "options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// path is relative to the work directory. size is the number of 'x' bytes written. year, month and
// day give the local date of the file's time.
struct Member {
    const char* path;
    std::size_t size;
    int year, month, day;
};

// Sizes, dates, names and extensions each give a different order.
const Member Members[] = {
    {"b.txt", 300, 2021, 3, 1},
    {"a.dat", 100, 2023, 1, 1},
    {"c.log", 200, 2022, 6, 15},
    {"sub/e.md", 50, 2020, 1, 1},
};

// Sets the file's modification time to noon local time on the given day. For example, 2021, 3, 1
// gives 03-01-21 12:00 in the listing.
void SetLocalTime(const std::string& path, int year, int month, int day)
{
    std::tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // -1 lets mktime decide whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    std::time_t when = std::mktime(&local);
    // The offset from now is carried over to the file clock, since file_time_type's clock need not
    // be system_clock. Both "now" readings are taken microseconds apart.
    auto since = std::chrono::system_clock::from_time_t(when) - std::chrono::system_clock::now();
    fs::last_write_time(path, fs::file_time_type::clock::now() + since);
}

// Lists archives made on the spot with zip, running the built pkzip2 through the built cmd.
// Without them, the tests are skipped.
class Listing : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!ProgramExists("pkzip2") || !ProgramExists("cmd"))
            GTEST_SKIP() << "needs the built archivers and command processor";
        UseCommandProcessor();
        std::strcpy(PkzipProgram, (ProgramDirPath() + "/pkzip2").c_str());
        Options = DistributionDefaults;
        CreateMainWindow();
    }
    void TearDown() override
    {
        DestroyMainWindow();
        FreeEntryList();
        EngineTest::TearDown();
    }
    // Makes the archive with Info-ZIP's zip, members in the table's order.
    void MakeArchive(const std::string& name, const std::vector<Member>& members)
    {
        // zip runs inside Scratch()/work, so members keep their relative paths. -X leaves out
        // extra file attributes.
        std::string command = "cd '" + Scratch() + "/work' && zip -q -X '" + name + "'";
        for (const Member& m : members) {
            // Files are written relative to the current directory while zip runs in
            // Scratch()/work, so these must be the same directory. For a top-level member, the
            // parent is ".", which already exists.
            fs::create_directories(fs::path(m.path).parent_path().empty()
                                       ? fs::path(".")
                                       : fs::path(m.path).parent_path());
            WriteFile(m.path, std::string(m.size, 'x'));
            SetLocalTime(m.path, m.year, m.month, m.day);
            command += std::string(" '") + m.path + "'";
        }
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // RefreshListing reads the archive name from ZipFileName.
        std::strcpy(ZipFileName, (Scratch() + "/work/" + name).c_str());
    }
    std::vector<std::string> ListedPaths()
    {
        std::vector<std::string> paths;
        for (const ArchiveEntry* e = EntryList.Head; e != nullptr; e = e->Next)
            paths.push_back(std::string(e->Directory) + e->Name);
        return paths;
    }
    std::vector<std::string> LineNames()
    {
        std::vector<std::string> names;
        for (const std::string& line : ListBoxLines())
            names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(Listing, EverySortOrder)
{
    MakeArchive("sorted.zip", {std::begin(Members), std::end(Members)});
    struct SortCase {
        USHORT command;
        Names paths;
    };
    // The expected orders come from the table. Name: a, b, c, then e. Extension: dat, log, md,
    // txt. Date, newest first: 2023, 2022, 2021, 2020. Size, largest first: 300, 200, 100, 50.
    const SortCase cases[] = {
        {IDM_SORT_ORIGINAL, {"b.txt", "a.dat", "c.log", "sub/e.md"}},
        {IDM_SORT_NAME, {"a.dat", "b.txt", "c.log", "sub/e.md"}},
        {IDM_SORT_EXTENSION, {"a.dat", "c.log", "sub/e.md", "b.txt"}},
        {IDM_SORT_DATE, {"a.dat", "c.log", "b.txt", "sub/e.md"}},
        {IDM_SORT_SIZE, {"b.txt", "c.log", "a.dat", "sub/e.md"}},
    };
    for (const SortCase& c : cases) {
        // Each refresh lists again with this order.
        Options.SortCommand = c.command;
        RefreshListing();
        EXPECT_EQ(ExitCode, 0) << c.command;
        EXPECT_EQ(ListedPaths(), c.paths) << c.command;
        Names names;
        for (const std::string& path : c.paths)
            names.push_back(path.substr(path.rfind('/') + 1));
        EXPECT_EQ(LineNames(), names) << c.command;
        // A successful listing leaves ListInvalid at 0.
        EXPECT_EQ(ListInvalid, 0);
    }
}

TEST_F(Listing, LineFormatAndButtons)
{
    MakeArchive("one.zip", {{"sub/e.md", 50, 2020, 1, 1}});
    Busy = 1;
    RefreshListing();
    ASSERT_EQ(ListBoxLines().size(), 1u);
    // The name is padded to 15 columns (e.md gets 11 blanks), then a blank and the size in 7
    // columns, then a blank and the date and time, then a blank and the directory. The time is
    // 12:00 because SetLocalTime uses noon.
    EXPECT_EQ(ListBoxLines()[0], "e.md                 50 01-01-20  12:00 sub/");
    // Busy was set to 1 above, and the successful listing ends it.
    EXPECT_EQ(Busy, 0);
    for (USHORT id : {IDM_ADD, IDM_DELETE, IDM_EXTRACT, IDM_VIEW})
        EXPECT_TRUE(ButtonEnabled(id)) << id;
}

TEST_F(Listing, LowercasesNamesWhenSet)
{
    MakeArchive("upper.zip", {{"DOCS/README.TXT", 10, 2022, 2, 2}});
    RefreshListing();
    // Lower-casing is on with the distribution defaults, since the test lowers names without
    // setting the option.
    EXPECT_EQ(ListedPaths(), (Names{"docs/readme.txt"}));
    EXPECT_EQ(LineNames(), (Names{"readme.txt"}));
    Options.LowercaseNames = 0;
    RefreshListing();
    EXPECT_EQ(ListedPaths(), (Names{"DOCS/README.TXT"}));
}

TEST_F(Listing, NamesWithBlanksAreQuotedOnTheCommandLine)
{
    MakeArchive("my archive.zip", {{"b.txt", 3, 2021, 3, 1}});
    RefreshListing();
    EXPECT_EQ(ExitCode, 0);
    EXPECT_EQ(ListedPaths(), (Names{"b.txt"}));
    // A name with a blank must appear inside double quotes on the command line pkzip2 was given.
    EXPECT_NE(std::string(CommandLine).find("\"" + std::string(ZipFileName) + "\""),
              std::string::npos);
}

TEST_F(Listing, MissingArchiveGivesAnEmptyInvalidListingWithoutAMessage)
{
    MakeArchive("sorted.zip", {std::begin(Members), std::end(Members)});
    RefreshListing();
    ASSERT_EQ(ListBoxLines().size(), 4u);
    std::strcpy(ZipFileName, (Scratch() + "/work/missing.zip").c_str());
    RefreshListing();
    // Either 12 or 13 counts as the code for a missing archive.
    EXPECT_TRUE(ExitCode == 12 || ExitCode == 13) << ExitCode;
    EXPECT_TRUE(ListBoxLines().empty());
    EXPECT_EQ(ListInvalid, 1);
    // A missing archive shows no dialog, only an empty, invalid listing.
    EXPECT_TRUE(pmtest::shown().empty());
    // With the listing invalid, only Add stays enabled.
    EXPECT_TRUE(ButtonEnabled(IDM_ADD));
    for (USHORT id : {IDM_DELETE, IDM_EXTRACT, IDM_VIEW})
        EXPECT_FALSE(ButtonEnabled(id)) << id;
}

TEST_F(Listing, DamagedArchiveIsExplainedInTheErrorDialog)
{
    // The file begins like a ZIP local header, but nothing after that is valid.
    WriteFile(Scratch() + "/work/bad.zip", "PK\x03\x04 this is no archive at all");
    std::strcpy(ZipFileName, (Scratch() + "/work/bad.zip").c_str());
    pmtest::answerDialog(IDD_ERROR).expectText("Error in ZIP file").press(DID_OK);
    RefreshListing();
    // 2 or 3 is accepted, and the dialog text checked above is the same for both.
    EXPECT_TRUE(ExitCode == 2 || ExitCode == 3) << ExitCode;
    EXPECT_EQ(ListInvalid, 1);
    EXPECT_TRUE(ListBoxLines().empty());
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_EQ(pmtest::shown()[0].id, IDD_ERROR);
}

// An archiver that ends with a given code after printing a listing-like line: the list box is
// emptied whatever it printed, the old entries stay, and only 12 and 13 go untold.
TEST_F(Listing, FailedListingsEmptyTheBoxAndAreToldExceptTwelveAndThirteen)
{
    struct FailureCase {
        int code;
        const char* text;    // the Error dialog's text, or nullptr for none
    };
    const FailureCase cases[] = {
        {12, nullptr},
        {13, nullptr},
        {2, "Error 2:\nError in ZIP file"},
        {14, "Error 14:\nDisk full"},
        {18, "Unknown error 18"},
    };
    MakeArchive("sorted.zip", {std::begin(Members), std::end(Members)});
    for (const FailureCase& c : cases) {
        Options.SortCommand = IDM_SORT_ORIGINAL;
        // Restores the real pkzip2 each round, so the box is refilled with the four lines before
        // the failing script replaces it.
        std::strcpy(PkzipProgram, (ProgramDirPath() + "/pkzip2").c_str());
        RefreshListing();
        ASSERT_EQ(ListBoxLines().size(), 4u);
        std::string fake = Scratch() + "/fail" + std::to_string(c.code);
        // The script prints a rule-like line and a member-like line, then exits with the case's
        // code, so the listing looks partly good before the failure.
        WriteFile(fake, "#!/bin/sh\necho ' ---'\necho '   300  Stored'\nexit " + std::to_string(c.code) + "\n");
        // owner_all includes owner execute, so the script can be run as the archiver.
        fs::permissions(fake, fs::perms::owner_all);
        std::strcpy(PkzipProgram, fake.c_str());
        if (c.text != nullptr)
            pmtest::answerDialog(IDD_ERROR).expectText(c.text).press(DID_OK);
        std::size_t before = pmtest::shown().size();
        RefreshListing();
        EXPECT_EQ(ExitCode, c.code);
        EXPECT_TRUE(ListBoxLines().empty()) << c.code;
        EXPECT_EQ(ListInvalid, 1) << c.code;
        // The box is emptied, but the four entries from the last good listing stay.
        EXPECT_EQ(ListedPaths().size(), 4u) << c.code;
        // Exactly one more dialog when a text is expected, and none for 12 and 13.
        EXPECT_EQ(pmtest::shown().size(), before + (c.text != nullptr ? 1 : 0)) << c.code;
    }
}

TEST_F(Listing, NoArchiveMeansNothingHappens)
{
    MakeArchive("sorted.zip", {std::begin(Members), std::end(Members)});
    RefreshListing();
    // With an empty archive name, RefreshListing leaves the box, ListInvalid and Busy as they
    // were.
    ZipFileName[0] = '\0';
    ListInvalid = 0;
    Busy = 1;
    RefreshListing();
    EXPECT_EQ(ListBoxLines().size(), 4u);
    EXPECT_EQ(Busy, 1);
    Busy = 0;
}

// A global so that RecordVisit, passed as a plain function with no captures, can collect the walk.
std::vector<std::string> Visited;

void RecordVisit(ArchiveEntry* entry) { Visited.push_back(std::string(entry->Directory) + entry->Name); }

// A relative path of the given length: directories of 99 characters, then the file name.
std::string PathOfLength(std::size_t length, char fill)
{
    std::string path;
    // Adds 99 characters and a slash while more than 100 bytes remain. For length 150, one
    // 100-byte directory is added, then 46 characters and ".txt" make the remaining 50 bytes.
    while (length - path.size() > 100)
        path += std::string(99, fill) + "/";
    return path + std::string(length - path.size() - 4, fill) + ".txt";
}

// Member lines longer than a captured line (the path starts at column 61 and a captured line
// holds 1000 characters): one short of it, exactly it, one over, three pieces, and one whose
// second piece would name the member after it. Each stays one entry and one list-box line.
TEST_F(Listing, LongMemberPathsStayOneEntryAndOneLineEach)
{
    // The ten directories take 1000 bytes, so a second piece of that member line, read with its
    // path from the path column, would name "t/after.txt", which is the very next member.
    const std::string tail = "t/after.txt";
    std::string tenDirectories;
    for (int i = 0; i < 10; ++i)
        tenDirectories += std::string(99, 'e') + "/";
    // Each line is the path column plus the path. So the first four lines are one short of the
    // limit, exactly the limit, one over, and two pieces plus 5 bytes long.
    const std::vector<std::string> paths = {
        PathOfLength(OutputLineLimit - 1 - PathColumn, 'a'),
        PathOfLength(OutputLineLimit - PathColumn, 'b'),
        PathOfLength(OutputLineLimit + 1 - PathColumn, 'c'),
        PathOfLength(2 * OutputLineLimit + 5 - PathColumn, 'd'),
        tenDirectories + tail,
        tail,
        "z.txt",
    };
    std::vector<Member> members;
    for (const std::string& path : paths)
        members.push_back({path.c_str(), 10, 2021, 3, 1});
    MakeArchive("long.zip", members);
    Options.SortCommand = IDM_SORT_ORIGINAL;
    RefreshListing();
    ASSERT_EQ(ExitCode, 0);
    EXPECT_EQ(ListedPaths(), paths);
    std::vector<std::string> printed;
    for (const ArchiveEntry* e = EntryList.Head; e != nullptr; e = e->Next)
        printed.emplace_back(e->Path);
    // The printed Path also matches, not only Directory plus Name.
    EXPECT_EQ(printed, paths);
    auto lines = ListBoxLines();
    ASSERT_EQ(lines.size(), paths.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name = paths[i].substr(paths[i].rfind('/') + 1);
        EXPECT_EQ(lines[i].substr(0, name.size() + 1), name + " ") << i;
        // Every member is 10 bytes from 03-01-21 at noon, so every line must show these columns
        // after its name.
        EXPECT_NE(lines[i].find("     10 03-01-21  12:00 "), std::string::npos) << i;
    }
    SelectLines({3, 5, 6});
    Visited.clear();
    ForEachSelectedEntry(RecordVisit);
    EXPECT_EQ(Visited, (Names{paths[3], paths[5], paths[6]}));
}

TEST_F(Listing, SelectedEntriesAreWalkedInStepWithTheirLines)
{
    MakeArchive("sorted.zip", {std::begin(Members), std::end(Members)});
    RefreshListing();
    SelectLines({0, 2, 3});
    Visited.clear();
    ForEachSelectedEntry(RecordVisit);
    EXPECT_EQ(Visited, (Names{"b.txt", "c.log", "sub/e.md"}));
    Visited.clear();
    // LIT_NONE with FALSE deselects every line, so the walk must visit nothing.
    WinSendMsg(MainListBox, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMSHORT(FALSE));
    ForEachSelectedEntry(RecordVisit);
    EXPECT_TRUE(Visited.empty());
}

}  // namespace
