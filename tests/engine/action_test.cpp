// The actions' command pieces: the add command line from the settings, the list file's life,
// and the view marks of selected lines.
#include "action.h"
#include "engine_env.h"
#include "globals.h"
#include "list.h"
#include "main_window.h"
#include "options.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// AddCase holds the settings for one add command and the exact command line expected from them.
struct AddCase {
    const char* program;
    USHORT action, deleteAfter, compression, recurse, recursedPaths, specifiedPaths;
    const char* zip;
    const char* line;
};

// The rows pair action 1 with -a, 2 with -f and 3 with -u; deleteAfter adds m, as in -ma for
// action 1 and -mu for action 7. Compression 17 gives -ex, while 18 and 99 give -es. recurse,
// recursedPaths and specifiedPaths add -r, -p and -P. Any program or zip name with a space is
// quoted whole.
const AddCase AddCases[] = {
    {"PKZIP2.EXE", 1, 1, 17, 1, 1, 0, "c:\\a.zip", "PKZIP2.EXE -ma -ex -r -p c:\\a.zip"},
    {"PKZIP2.EXE", 3, 0, 18, 0, 0, 0, "c:\\a.zip", "PKZIP2.EXE -u -es c:\\a.zip"},
    {"pkzip2", 2, 0, 18, 0, 0, 0, "/z.zip", "pkzip2 -f -es /z.zip"},
    {"pkzip2", 1, 0, 17, 0, 0, 1, "/z.zip", "pkzip2 -a -ex -P /z.zip"},
    {"pkzip2", 7, 1, 99, 1, 1, 1, "/z.zip", "pkzip2 -mu -es -r -p -P /z.zip"},
    {"/opt/my tools/pkzip2", 1, 0, 17, 0, 0, 0, "/my zips/a.zip",
     "\"/opt/my tools/pkzip2\" -a -ex \"/my zips/a.zip\""},
};

class ActionPieces : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Every test starts from the distribution defaults, whatever an earlier test changed.
        Options = DistributionDefaults;
    }
    void TearDown() override
    {
        // A list file a test leaves behind is removed here.
        DeleteListFile();
        EngineTest::TearDown();
    }
};

TEST_F(ActionPieces, AddCommandFromTheSettings)
{
    for (const AddCase& c : AddCases) {
        std::strcpy(PkzipProgram, c.program);
        std::strcpy(ZipFileName, c.zip);
        Options.AddAction = c.action;
        Options.DeleteAfterAdd = c.deleteAfter;
        Options.Compression = c.compression;
        Options.RecurseSubdirs = c.recurse;
        Options.StoreRecursedPaths = c.recursedPaths;
        Options.StoreSpecifiedPaths = c.specifiedPaths;
        // ASSERT ends the loop at the first refused row and names the line it expected.
        ASSERT_TRUE(BuildAddCommand(NULLHANDLE)) << c.line;
        EXPECT_STREQ(CommandLine, c.line);
    }
}

TEST_F(ActionPieces, AddCommandThatWouldNotFitIsRefusedAndTheLineKept)
{
    std::strcpy(CommandLine, "previous");
    std::strcpy(PkzipProgram, "pkzip2");
    // The zip name is 1 + 255 + 4 = 260 characters; with the program, flags and -r the line passes
    // 269.
    std::string zip = "/" + std::string(255, 'z') + ".zip";
    std::strcpy(ZipFileName, zip.c_str());
    Options.RecurseSubdirs = 1;
    pmtest::answerMessageBox(0).expectText("longer than 269 characters").press(MBID_OK);
    EXPECT_FALSE(BuildAddCommand(NULLHANDLE));
    // The refusal leaves CommandLine as it was, not partly written.
    EXPECT_STREQ(CommandLine, "previous");
}

TEST_F(ActionPieces, ListFileNamesFollowTmpThenTmpdirAndNeverRepeat)
{
    SetEnv("TMP", Scratch() + "/tmp");
    MakeListFileName();
    std::string first = ListFileName;
    MakeListFileName();
    EXPECT_NE(first, std::string(ListFileName));
    // Names are the TMP directory, "/vsk" and five more characters, and two calls in a row give
    // different names.
    EXPECT_EQ(first.substr(0, first.size() - 5), Scratch() + "/tmp/vsk");
    UnsetEnv("TMP");
    SetEnv("TMPDIR", Scratch() + "/other/");
    MakeListFileName();
    // A TMPDIR ending in "/" gives no doubled slash: the prefix is Scratch() plus the 10
    // characters of "/other/vsk".
    EXPECT_EQ(std::string(ListFileName).substr(0, Scratch().size() + 10), Scratch() + "/other/vsk");
    UnsetEnv("TMPDIR");
    MakeListFileName();
    // With neither variable set, names fall back to /tmp.
    EXPECT_EQ(std::string(ListFileName).substr(0, 8), "/tmp/vsk");
}

TEST_F(ActionPieces, DroppedListIsWrittenAsItCameAndRemovedOnce)
{
    SetEnv("TMP", Scratch() + "/tmp");
    CreateMainWindow();
    // The dropped text is written byte for byte, with no line end added after the last name.
    ASSERT_TRUE(WriteDroppedList("/home/u/a b.txt\n/home/u/c.txt"));
    EXPECT_EQ(ListFileWritten, 1);
    std::string name = ListFileName;
    EXPECT_EQ(ReadFile(name), "/home/u/a b.txt\n/home/u/c.txt");
    // Only the owner may read or write the list file.
    EXPECT_EQ(std::filesystem::status(name).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    DeleteListFile();
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(ListFileWritten, 0);
    // Once removed, a second call must not touch a file that has taken the name since.
    WriteFile(name, "someone else's");
    DeleteListFile();
    EXPECT_EQ(ReadFile(name), "someone else's");
    DestroyMainWindow();
}

// Lines 1 and 4 selected: entries 1 and 4 are marked, the mark of entry 0 stays.
TEST_F(ActionPieces, MarkSelectedEntriesAddsToTheMarks)
{
    CreateMainWindow();
    // Six entries are chained through Next and the list box gets six lines, so line i stands for
    // entry i.
    ArchiveEntry entries[6] = {};
    for (int i = 0; i < 6; ++i) {
        entries[i].Next = i < 5 ? &entries[i + 1] : nullptr;
        WinSendMsg(MainListBox, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(const_cast<char*>("line")));
    }
    entries[0].Marked = 1;
    EntryList.Head = &entries[0];
    SelectLines({1, 4});
    MarkSelectedEntries();
    USHORT marks[6];
    for (int i = 0; i < 6; ++i)
        marks[i] = entries[i].Marked;
    EXPECT_EQ(std::vector<USHORT>(marks, marks + 6), (std::vector<USHORT>{1, 1, 0, 0, 1, 0}));
    // Head and Cursor are cleared so that nothing reaches these stack entries after the test.
    EntryList.Head = nullptr;
    EntryList.Cursor = nullptr;
    DestroyMainWindow();
}

}  // namespace
