// The Open dialog of veska.so: moving through directories, choosing, cancelling, refusing; and
// a missing or broken veska.so.
#include "dialogs_env.h"

#include "dlgs.h"
#include "fileopendlg.h"
#include "globals.h"
#include "ids.h"
#include "pmdos.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Fixture tree under root: work holds one zip, and work/sub holds a mixed-case zip, a text file, a
// dot-file zip and an empty directory inner. The tests expect the dialog to open in root/work and
// the current directory to be root/work again afterwards.
class OpenDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        WriteFile(root / "work/here.zip", "PK");
        // The second listing in ChoosesAFileInAnotherDirectory shows only Archive.ZIP and the
        // directory inner, so notes.txt and .hidden.zip are expected to stay out of the file list.
        WriteFile(root / "work/sub/Archive.ZIP", "PK");
        WriteFile(root / "work/sub/notes.txt", "text");
        WriteFile(root / "work/sub/.hidden.zip", "PK");
        fs::create_directories(root / "work/sub/inner");
        LoadFileDialogLibrary();
    }
    // Files and Dirs read the lines of the two list boxes by their item ids; Names is the type the
    // expectations compare against.
    static std::vector<std::string> Files(HWND dlg) { return ListLines(WinWindowFromID(dlg, IDC_FILEOPEN_FILES)); }
    static std::vector<std::string> Dirs(HWND dlg) { return ListLines(WinWindowFromID(dlg, IDC_FILEOPEN_DIRS)); }
    using Names = std::vector<std::string>;
};

TEST_F(OpenDialog, ChoosesAFileInAnotherDirectory)
{
    std::string work = (root / "work").string();
    pmtest::answerDialog(IDD_FILEOPEN)
        .run([&](HWND dlg) {
            EXPECT_EQ(Files(dlg), Names{"here.zip"});
            EXPECT_EQ(Dirs(dlg), (Names{"..", "sub"}));
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_FILEOPEN_NAME));
        })
        .selectLine(IDC_FILEOPEN_DIRS, 1)
        .press(DID_OK);
    pmtest::answerDialog(IDD_FILEOPEN)
        .run([&](HWND dlg) {
            EXPECT_EQ(Files(dlg), Names{"Archive.ZIP"});
            EXPECT_EQ(Dirs(dlg), (Names{"..", "inner"}));
        })
        .selectLine(IDC_FILEOPEN_FILES, 0)
        .press(DID_OK);
    // A chosen file gives 1 and its full path in ZipFileName.
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 1);
    EXPECT_EQ(std::string(ZipFileName), (root / "work/sub/Archive.ZIP").string());
    // The dialog moved into sub, but the process's current directory is back at root/work
    // afterwards.
    EXPECT_EQ(fs::current_path(), root / "work");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(OpenDialog, ListsZipFilesInAnyCaseInTheOrderUsersRead)
{
    // Only regular files ending in ".zip" in any case are expected in the list: "zip" has no dot,
    // and "d.zipx" and "e.zip.txt" have other endings.
    for (const char* name : {"c.Zip", "B.ZIP", "zip", "d.zipx", "e.zip.txt", "A b.zip"})
        WriteFile(root / "work/case" / name, "PK");
    // A directory named like a zip belongs in the directory list, not the file list.
    fs::create_directories(root / "work/case/Z.zip");
    // Typing a directory name and pressing OK moves into that directory and shows the dialog
    // again.
    pmtest::answerDialog(IDD_FILEOPEN).setText(IDC_FILEOPEN_NAME, "case").press(DID_OK);
    pmtest::answerDialog(IDD_FILEOPEN)
        .run([](HWND dlg) {
            EXPECT_EQ(Files(dlg), (Names{"A b.zip", "B.ZIP", "c.Zip"}));
            EXPECT_EQ(Dirs(dlg), (Names{"..", "Z.zip"}));
        })
        .press(DID_CANCEL);
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 0);
}

TEST_F(OpenDialog, ChoosesANameThatIsNotValidTextByItsExactBytes)
{
    // The name holds a lone high byte; the chosen path must carry that byte unchanged.
    std::string odd = "caf\xe9.zip";
    WriteFile(root / "work/odd" / odd, "PK");
    pmtest::answerDialog(IDD_FILEOPEN).setText(IDC_FILEOPEN_NAME, "odd").press(DID_OK);
    pmtest::answerDialog(IDD_FILEOPEN).selectLine(IDC_FILEOPEN_FILES, 0).press(DID_OK);
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 1);
    // The expected path is built by plain string concatenation, so the comparison is byte for
    // byte.
    EXPECT_EQ(std::string(ZipFileName), (root / "work/odd").string() + "/" + odd);
}

TEST_F(OpenDialog, TypedNamesMoveUpAndChoose)
{
    // ".." typed in the name field moves up from work to root.
    pmtest::answerDialog(IDD_FILEOPEN).setText(IDC_FILEOPEN_NAME, "..").press(DID_OK);
    pmtest::answerDialog(IDD_FILEOPEN)
        .run([&](HWND dlg) {
            EXPECT_EQ(ItemText(dlg, IDC_FILEOPEN_DIRECTORY), root.string());
            Names dirs = Dirs(dlg);
            // Root may hold other entries, so only the presence of work in the list is checked.
            EXPECT_NE(std::find(dirs.begin(), dirs.end(), "work"), dirs.end());
        })
        .setText(IDC_FILEOPEN_NAME, "work/sub/archive.zip")
        .press(DID_OK);
    pmtest::answerMessageBox(0).expectText("File not found").press(MBID_OK);
    pmtest::answerDialog(IDD_FILEOPEN).setText(IDC_FILEOPEN_NAME, "work/sub/Archive.ZIP").press(DID_OK);
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 1);
    EXPECT_EQ(std::string(ZipFileName), (root / "work/sub/Archive.ZIP").string());
}

TEST_F(OpenDialog, RefusesWhatIsNoZipFile)
{
    // Each case pairs a typed name with the whole message it must bring; relative names resolve
    // against work, and the messages carry the full path.
    struct Case {
        std::string typed;
        std::string message;
    } cases[] = {
        {"sub/notes.txt", (root / "work/sub/notes.txt").string() + " does not match *.ZIP"},
        {"*.zip", "Wildcards are not allowed in the file name: *.zip"},
        {"missing.zip", "File not found: " + (root / "work/missing.zip").string()},
    };
    // Each refusal shows a box and then the dialog again, so each case uses one dialog script and
    // one box script, in this order.
    for (const Case& c : cases) {
        pmtest::answerDialog(IDD_FILEOPEN).setText(IDC_FILEOPEN_NAME, c.typed).press(DID_OK);
        pmtest::answerMessageBox(0).expectText(c.message).press(MBID_OK);
    }
    pmtest::answerDialog(IDD_FILEOPEN).press(DID_CANCEL);
    // ZipFileName is set only now; after three refusals and a cancel it must still hold this
    // value.
    std::strcpy(ZipFileName, "/keep.zip");
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 0);
    EXPECT_STREQ(ZipFileName, "/keep.zip");
}

TEST_F(OpenDialog, CancelChangesNothingAndShowsNothing)
{
    std::strcpy(ZipFileName, "/keep.zip");
    // A line selected before Cancel is not taken.
    pmtest::answerDialog(IDD_FILEOPEN).selectLine(IDC_FILEOPEN_FILES, 0).press(DID_CANCEL);
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 0);
    EXPECT_STREQ(ZipFileName, "/keep.zip");
    EXPECT_EQ(fs::current_path(), root / "work");
    // Exactly one thing was shown, the dialog itself: Cancel brings no message box.
    ASSERT_EQ(pmtest::shown().size(), 1u);
}

TEST_F(OpenDialog, ANameTooLongForTheProgramIsRefusedNotCut)
{
    // The part after root alone is 6 + 200 + 1 + 60 + 9 = 276 characters with "/long.zip", so the
    // whole name is longer than the program takes.
    fs::path deep = root / "work" / std::string(200, 'd') / std::string(60, 'e');
    WriteFile(deep / "long.zip", "PK");
    std::strcpy(ZipFileName, "/keep.zip");
    pmtest::answerDialog(IDD_FILEOPEN).setText(IDC_FILEOPEN_NAME, (deep / "long.zip").string()).press(DID_OK);
    pmtest::answerMessageBox(0).expectText("too long").press(MBID_OK);
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 0);
    // The name is refused whole rather than cut to fit, so ZipFileName keeps its earlier value.
    EXPECT_STREQ(ZipFileName, "/keep.zip");
}

TEST_F(OpenDialog, ALongDirectoryIsShownByItsEndWithinTheLine)
{
    fs::path deep = root / "work" / "a-rather-long-directory-name" / "and-the-part-that-matters";
    fs::create_directories(deep);
    // The dialog opens in the current directory, here the deep one.
    fs::current_path(deep);
    std::string shown;
    pmtest::answerDialog(IDD_FILEOPEN)
        .run([&](HWND dlg) { shown = ItemText(dlg, IDC_FILEOPEN_DIRECTORY); })
        .press(DID_CANCEL);
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 0);
    // The path is longer than 34 characters, so it is shown cut from the front: "..." followed by
    // its end, which must still hold the whole 25-character last component.
    EXPECT_LE(shown.size(), 34u) << shown;
    EXPECT_EQ(shown.rfind("...", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 25), "and-the-part-that-matters") << shown;
}

// HelpWindow and HelpWindowId are filled by RecordHelp, the help callback handed to the dialog
// entry; the id is read from the window's QWS_ID word.
HWND HelpWindow;
USHORT HelpWindowId;
void RecordHelp(HWND window)
{
    HelpWindow = window;
    HelpWindowId = WinQueryWindowUShort(window, QWS_ID);
}

TEST_F(OpenDialog, HelpCallsTheCallbackWithTheDialogsOwnWindow)
{
    HMODULE module = 0;
    PFN entry = nullptr;
    // The entry is loaded straight from veska.so in the build's program directory and called
    // without ShowOpenDialog, so the callback and result buffer are under the test's control.
    ASSERT_EQ(DosLoadModule(nullptr, 0, (BuildProgramDir() + "veska.so").c_str(), &module), NO_ERROR);
    ASSERT_EQ(DosGetProcAddr(module, "FILEOPENDLG", &entry), NO_ERROR);
    auto dialog = reinterpret_cast<PFNFILEOPENDLG>(entry);
    HWND dialogWindow = NULLHANDLE;
    HelpWindow = NULLHANDLE;
    // The run step records the dialog's window before Help is clicked. The click calls the
    // callback, then Cancel makes the entry return FDR_CANCELLED.
    pmtest::answerDialog(IDD_FILEOPEN)
        .run([&](HWND dlg) { dialogWindow = dlg; })
        .click(IDC_FILEOPEN_HELP)
        .press(DID_CANCEL);
    char buffer[4096];
    USHORT action = 0, length = 0;
    EXPECT_EQ(dialog(HWND_DESKTOP, 0, nullptr, "*.ZIP", 0, RecordHelp, buffer, &action, nullptr,
                     &length, 0, 1, 0x0020, module, 0),
              FDR_CANCELLED);
    // The callback gets the dialog's own window, whose id is IDD_FILEOPEN.
    EXPECT_EQ(HelpWindow, dialogWindow);
    EXPECT_EQ(HelpWindowId, IDD_FILEOPEN);
    // Without a result buffer the dialog does not open at all.
    EXPECT_EQ(dialog(HWND_DESKTOP, 0, nullptr, "*.ZIP", 0, RecordHelp, nullptr, &action, nullptr,
                     &length, 0, 1, 0x0020, module, 0),
              FDR_BADARGS);
}

// FileDialogLibrary points ProgramDir at root/prog, which holds whatever file a test supplies as
// veska.so.
class FileDialogLibrary : public DialogTest {
protected:
    // ProgramDir becomes a directory of the test's own holding what is given as veska.so.
    void UseLibrary(const std::string& source)
    {
        fs::create_directories(root / "prog");
        // An empty source leaves prog without any veska.so, which gives the "missing" case.
        if (!source.empty())
            fs::copy_file(source, root / "prog/veska.so");
        // programDir is a member because ProgramDir keeps only its c_str pointer; the string must
        // live as long as ProgramDir is used.
        programDir = (root / "prog").string() + "/";
        ProgramDir = programDir.c_str();
    }
    std::string LibraryPath() const { return programDir + "veska.so"; }
    std::string programDir;
};

TEST_F(FileDialogLibrary, AFailingEntryIsAnInternalErrorMessage)
{
    // The fake library loads and has the entry, but the call fails; ShowOpenDialog turns that into
    // the internal-error box and returns 0 with ZipFileName unchanged.
    UseLibrary(VSK_FAKE_FILEDLG);
    LoadFileDialogLibrary();
    std::strcpy(ZipFileName, "/keep.zip");
    pmtest::answerMessageBox(0).expectText("Internal error in FileOpenDlg procedure.").press(MBID_OK);
    EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 0);
    EXPECT_STREQ(ZipFileName, "/keep.zip");
}

using FileDialogLibraryDeath = FileDialogLibrary;

TEST_F(FileDialogLibraryDeath, AMissingOrBrokenLibraryEndsTheProgram)
{
    // In the threadsafe style the child runs this test again from the start, so the fixture and
    // root are built again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    } cases[] = {
        {"missing", [this] { UseLibrary(""); }, "Error loading "},
        {"not a library",
         [this] {
             // prog is created empty, then a text file takes the library's name.
             UseLibrary("");
             WriteFile(root / "prog/veska.so", "this is no shared library\n");
         },
         "Error loading "},
        {"no entry", [this] { UseLibrary(VSK_NO_FILEDLG); }, "Could not procedure names from "},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // The previous case's prog is removed first. The error_code overload keeps a failure from
        // throwing.
        fs::remove_all(root / "prog", ignored);
        c.prepare();
        std::string expected = std::string(c.message) + LibraryPath();
        // The child process that dies has a directory tree of its own.
        std::string pattern = std::string(c.message) + ".*/prog/veska\\.so";
        EXPECT_EXIT(
            {
                pmtest::answerMessageBox(0).expectText(expected).press(MBID_OK);
                LoadFileDialogLibrary();
            },
            ::testing::ExitedWithCode(1), pattern)
            << c.name;
    }
}

}  // namespace
