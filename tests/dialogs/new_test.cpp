// The New file dialog: relative and absolute names, the change of directory, refusals.
#include "dialogs_env.h"

#include "dlgs.h"
#include "globals.h"
#include "ids.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using NewFile = DialogTest;

TEST_F(NewFile, ARelativeNameIsCompletedInTheCurrentDirectory)
{
    // The test starts in root/work, with an empty name field holding the focus.
    pmtest::answerDialog(IDD_NEW)
        .run([](HWND dlg) {
            EXPECT_EQ(ItemText(dlg, IDC_NEW_NAME), "");
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_NEW_NAME));
            std::string shown = ItemText(dlg, IDC_NEW_DIRECTORY);
            // The current directory is shown in at most 30 characters, and its last part, "work",
            // is kept.
            EXPECT_LE(shown.size(), 30u);
            EXPECT_EQ(shown.substr(shown.size() - 4), "work") << shown;
        })
        .setText(IDC_NEW_NAME, "new")
        .press(DID_OK);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 1);
    // A name without an extension gets ".zip", and the full name goes to FileIdBuffer. The file
    // itself is not created.
    EXPECT_EQ(std::string(FileIdBuffer), (root / "work/new.zip").string());
    EXPECT_EQ(fs::current_path(), root / "work");
    EXPECT_FALSE(fs::exists(root / "work/new.zip"));
}

TEST_F(NewFile, AnAbsoluteNameMakesItsDirectoryCurrent)
{
    fs::create_directories(root / "save");
    // An absolute name makes its own directory current; "New" becomes "New.zip".
    std::string typed = (root / "save/New").string();
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, typed).press(DID_OK);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 1);
    EXPECT_EQ(std::string(FileIdBuffer), typed + ".zip");
    EXPECT_EQ(fs::current_path(), root / "save");
}

TEST_F(NewFile, ARelativePathIsMadeFullAndItsDirectoryCurrent)
{
    fs::create_directories(root / "work/sub");
    // "sub/../sub" collapses to root/work/sub. An existing extension such as ".arc" is kept, with
    // no ".zip" added.
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, "sub/../sub/old.arc").press(DID_OK);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 1);
    EXPECT_EQ(std::string(FileIdBuffer), (root / "work/sub/old.arc").string());
    EXPECT_EQ(fs::current_path(), root / "work/sub");
}

TEST_F(NewFile, ANameInAMissingDirectoryIsRefusedWithAMessage)
{
    std::string typed = (root / "nowhere/new").string();
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, typed).press(DID_OK);
    // The message names only the directory part. The dialog then returns with focus on the name,
    // and the working directory stays root/work.
    pmtest::answerMessageBox(0).expectText("Directory " + (root / "nowhere").string() + " does not exist").press(MBID_OK);
    pmtest::answerDialog(IDD_NEW)
        .run([](HWND dlg) { EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_NEW_NAME)); })
        .press(DID_CANCEL);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 0);
    EXPECT_EQ(fs::current_path(), root / "work");
}

TEST_F(NewFile, ANameUnderAFileIsRefusedToo)
{
    WriteFile(root / "work/plain", "x");
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, "plain/new").press(DID_OK);
    // Because "plain" is a file, "plain/new" has no directory; only part of the message is
    // checked.
    pmtest::answerMessageBox(0).expectText("does not exist").press(MBID_OK);
    pmtest::answerDialog(IDD_NEW).press(DID_CANCEL);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 0);
}

TEST_F(NewFile, ADirectoryThatCannotBeEnteredIsRefusedWithAMessage)
{
    // The superuser ignores directory permissions, so the refusal cannot be produced.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser enters every directory";
    fs::create_directories(root / "work/locked");
    // With no permissions, the directory exists but cannot be entered.
    fs::permissions(root / "work/locked", fs::perms::none);
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, "locked/new").press(DID_OK);
    pmtest::answerMessageBox(0)
        .expectText("Directory " + (root / "work/locked").string() + " cannot be entered: access denied")
        .press(MBID_OK);
    pmtest::answerDialog(IDD_NEW).press(DID_CANCEL);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 0);
    EXPECT_EQ(fs::current_path(), root / "work");
    // Permissions are given back so the directory is usable again after the test.
    fs::permissions(root / "work/locked", fs::perms::owner_all);
}

// The full name would not fit the 270-byte buffer: said so, never cut, nothing changed.
TEST_F(NewFile, AFullNameTooLongForTheBufferIsRefusedWithAMessage)
{
    // The working directory is root/work plus names of 200 and 60 characters, so appending
    // "/new.zip" exceeds the 269 characters the message allows.
    fs::path deep = root / "work" / std::string(200, 'd') / std::string(60, 'e');
    fs::create_directories(deep);
    fs::current_path(deep);
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, "new").press(DID_OK);
    pmtest::answerMessageBox(0)
        .expectText("The full name of new.zip is too long (at most 269 characters)")
        .press(MBID_OK);
    pmtest::answerDialog(IDD_NEW)
        .run([](HWND dlg) { EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_NEW_NAME)); })
        .press(DID_CANCEL);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 0);
    EXPECT_EQ(fs::current_path(), deep);
}

TEST_F(NewFile, CancelLeavesTheCurrentDirectory)
{
    fs::create_directories(root / "save");
    // Cancel after typing an absolute name changes no directory. A window-menu close below returns
    // 0 just the same.
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, (root / "save/x").string()).press(DID_CANCEL);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 0);
    pmtest::answerDialog(IDD_NEW).run([](HWND dlg) { WinPostMsg(dlg, WM_CLOSE, MPVOID, MPVOID); });
    EXPECT_EQ(ShowNewDialog(ClientWindow), 0);
    EXPECT_EQ(fs::current_path(), root / "work");
}

TEST_F(NewFile, AnEmptyNameIsRefusedByTheValidation)
{
    // OK with the field left empty triggers the validation message, and the dialog stays open.
    pmtest::answerDialog(IDD_NEW).press(DID_OK);
    pmtest::answerMessageBox(0).expectText("No fileid specified").press(MBID_OK);
    pmtest::answerDialog(IDD_NEW).press(DID_CANCEL);
    EXPECT_EQ(ShowNewDialog(ClientWindow), 0);
}

TEST_F(NewFile, ALongCurrentDirectoryIsShownShortened)
{
    // A directory path longer than 30 characters is shortened with "...", keeping its ending. The
    // last 15 characters, "and-another-one", remain whole.
    fs::path deep = root / "work/a-rather-long-directory-name/and-another-one";
    fs::create_directories(deep);
    fs::current_path(deep);
    std::string shown;
    pmtest::answerDialog(IDD_NEW).run([&](HWND dlg) { shown = ItemText(dlg, IDC_NEW_DIRECTORY); }).press(DID_CANCEL);
    ShowNewDialog(ClientWindow);
    EXPECT_LE(shown.size(), 30u) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 15), "and-another-one") << shown;
}

}  // namespace
