// The helpers the dialogs share: the selection's member path, the current directory, full names, changing directory.
#include "shell_fixture.h"

#include "ids.h"
#include "win.h"

#include "diag.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Three members at depths zero, one and two, so a member path with directories can be told from a
// bare name.
const std::vector<FixtureMember> Nested = {
    {"top.txt", 10, "2022-01-01 01:00"},
    {"docs/guide.txt", 20, "2022-01-01 02:00"},
    {"src/deep/main.c", 30, "2022-01-01 03:00"},
};

}  // namespace

TEST_F(ShellTest, SelectedEntryPathNamesTheClickedLineOrElseTheFirstSelectedOne)
{
    WritePastFirstRun();
    MakeArchive("nested.zip", Nested);
    ASSERT_EQ(Start({"nested.zip"}), 1);
    EXPECT_FALSE(AnySelected());
    // With nothing selected the call still runs and leaves MessageBuffer empty.
    SelectedEntryPath();
    EXPECT_STREQ(MessageBuffer, "");
    ClickLine(0);
    ClickLine(2);
    Settle();
    EXPECT_TRUE(AnySelected());
    SelectedEntryPath();
    EXPECT_STREQ(MessageBuffer, "src/deep/main.c");
    ClickLine(2);
    Settle();
    SelectedEntryPath();
    EXPECT_STREQ(MessageBuffer, "top.txt");
    EXPECT_EQ(SelectedLines(), std::vector<LONG>{0}) << "asking never changes the selection";
}

TEST_F(ShellTest, CurrentDirectoryIsTheWorkingDirectoryAsItIsSpelled)
{
    OptionsRecord options = DistributionDefaults;
    // Lowercase names are on, yet the directory comes back in its own mixed case.
    options.LowercaseNames = 1;
    WritePastFirstRun(options);
    ASSERT_EQ(Start(), 1);
    fs::create_directories(root / "Mixed Case");
    fs::current_path(root / "Mixed Case");
    char buffer[PathBufferSize];
    CurrentDirectory(buffer);
    EXPECT_EQ(std::string(buffer), (root / "Mixed Case").string());
}

TEST_F(ShellTest, QueryFullNameResolvesRelativeNamesAndRefusesInvalidOnes)
{
    fs::create_directories(root / "work" / "sub");
    // A relative name resolves against the working directory, here Work(), with ".." and "."
    // folded away.
    EXPECT_TRUE(QueryFullName("sub/../x/./y.zip"));
    EXPECT_EQ(std::string(MessageBuffer), Work() + "/x/y.zip");
    EXPECT_TRUE(QueryFullName("/a//b/../c.zip"));
    EXPECT_STREQ(MessageBuffer, "/a/c.zip");
    // A name of 256 characters and an empty name both give false.
    EXPECT_FALSE(QueryFullName(std::string(256, 'z').c_str()));
    EXPECT_FALSE(QueryFullName(""));
}

TEST_F(ShellTest, ChangeDirectoryMakesTheFilesDirectoryCurrent)
{
    fs::create_directories(root / "one" / "two");
    ChangeDirectory((root / "one" / "two" / "file.zip").c_str());
    EXPECT_EQ(fs::current_path(), root / "one" / "two");
    // The directory part of "/file-in-root.zip" is the root itself, which becomes current.
    ChangeDirectory("/file-in-root.zip");
    EXPECT_EQ(fs::current_path(), fs::path("/"));
}

TEST_F(ShellTest, OwnedWindowOpenWhileAMessageBoxOfTheProgramIsUp)
{
    WritePastFirstRun();
    ASSERT_EQ(Start(), 1);
    EXPECT_FALSE(OwnedWindowOpen(ClientWindow));
    BOOL duringBox = FALSE;
    // The callback runs while the box is up, so OwnedWindowOpen is read at that moment; after OK
    // the client owns no window again.
    pmtest::answerMessageBox(0).run([&](HWND) { duringBox = OwnedWindowOpen(ClientWindow); })
        .press(MBID_OK);
    ShowMessage("A question for the user", ClientWindow, MB_OK);
    EXPECT_TRUE(duringBox);
    EXPECT_FALSE(OwnedWindowOpen(ClientWindow));
}
