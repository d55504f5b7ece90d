// File-name validation: ".zip" completion, each refusal message, and where the focus goes.
#include "shell_fixture.h"

#include "ids.h"
#include "pmres.h"
#include "validate.h"
#include "win.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// One table row: the name as typed and what CompleteZipExtension must leave in the buffer.
struct Completion {
    const char* Typed;
    const char* Completed;
};

// ".zip" is added only when the last path component has no dot of its own. So "backup.old/archive"
// still gets it, because its dot is in a directory. "archive.", "dir/old.arc" and ".hidden" are
// all left as typed. Case is kept: "ARCHIVE" becomes "ARCHIVE.zip".
const Completion Completions[] = {
    {"archive", "archive.zip"},
    {"ARCHIVE", "ARCHIVE.zip"},
    {"backup.old/archive", "backup.old/archive.zip"},
    {"/home/u/.config/x", "/home/u/.config/x.zip"},
    {"archive.old", "archive.old"},
    {"archive.", "archive."},
    {"dir/old.arc", "dir/old.arc"},
    {".hidden", ".hidden"},
};

}  // namespace

TEST(ZipExtension, IsAppendedOnlyWhereTheNameHasNoExtensionOfItsOwn)
{
    // Each name is copied into a buffer of the production size, so completion works against the
    // same capacity it meets in the program.
    for (const Completion& c : Completions) {
        char name[PathBufferSize];
        std::strcpy(name, c.Typed);
        EXPECT_TRUE(CompleteZipExtension(name, sizeof name)) << c.Typed;
        EXPECT_STREQ(name, c.Completed) << c.Typed;
    }
}

TEST(ZipExtension, IsRefusedWhenItDoesNotFitAndTheNameStaysWhole)
{
    // These two lengths bracket the limit. With 265 characters, the name plus ".zip" and the
    // terminator still fits in sizeof name. One more character does not, and the call must then
    // fail without changing the buffer.
    std::string typed(265, 'a');
    char name[PathBufferSize];
    std::strcpy(name, typed.c_str());
    EXPECT_TRUE(CompleteZipExtension(name, sizeof name));
    typed += "b";
    std::strcpy(name, typed.c_str());
    EXPECT_FALSE(CompleteZipExtension(name, sizeof name));
    EXPECT_EQ(std::string(name), typed);
}

namespace {

// An arbitrary module handle. It only has to match between PmRegisterResources and WinLoadDlg.
constexpr HMODULE TestModule = 9;
constexpr USHORT TestDialogId = 77;
constexpr USHORT NameField = 10;
constexpr USHORT OtherField = 11;

constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
// There are two entry fields, so that the name field can lose the focus to the other one and a
// validator can be seen taking it back.
const DLGITEMDEF TestItems[] = {
    {WC_ENTRYFIELD, "", FieldStyle, NameField, 10, 40, 180, 8},
    {WC_ENTRYFIELD, "", FieldStyle, OtherField, 10, 20, 180, 8},
    {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, DID_OK, 10, 2, 40, 14},
};
// The item count must equal the number of rows in TestItems.
const DLGTEMPLATEDEF TestTemplate = {
    "Names", FCF_TITLEBAR | FCF_DLGBORDER, 0, 10, 10, 200, 60, TestItems, 3,
};
const PMRESOURCE TestResources[] = {{RT_DIALOG, TestDialogId, &TestTemplate}};

// The dialog needs no handling of its own, so every message goes to the default procedure.
MRESULT TESTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// A dialog with a name field and another field that holds the focus before each check.
class NameFieldTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Resources must be registered before WinLoadDlg looks up TestDialogId in TestModule.
        PmRegisterResources(TestModule, TestResources, 1);
        dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TESTDLGPROC, TestModule, TestDialogId,
                            nullptr);
        ASSERT_NE(dialog, NULLHANDLE);
        // The limit is raised so the field can hold the 258-, 260- and 280-character names typed
        // below.
        WinSendDlgItemMsg(dialog, NameField, EM_SETTEXTLIMIT, MPFROMSHORT(400), MPVOID);
        // The Directory cases and "old.dir/inner" name this directory.
        fs::create_directories(root / "work" / "old.dir");
    }

    void TearDown() override
    {
        WinDestroyWindow(dialog);
        ShellTest::TearDown();
    }

    // Setting the text leaves the focus elsewhere. This lets each check show whether a refusal
    // moves it back into the name field.
    void Type(const std::string& text)
    {
        WinSetDlgItemText(dialog, NameField, text.c_str());
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, OtherField));
    }

    HWND Focus() { return WinQueryFocus(HWND_DESKTOP); }
    HWND Field() { return WinWindowFromID(dialog, NameField); }
    HWND Other() { return WinWindowFromID(dialog, OtherField); }

    HWND dialog = NULLHANDLE;
};

TEST_F(NameFieldTest, EmptyFieldIsRefusedWithTheFocusBackInIt)
{
    Type("");
    // Message-box answers are queued before the call that shows the box.
    pmtest::answerMessageBox(0).expectText("No fileid specified").press(MBID_OK);
    // QueryFileId and ValidateZipName must both refuse an empty field with the same message. In
    // each case the focus goes back into the field.
    EXPECT_EQ(QueryFileId(dialog, NameField), 0);
    EXPECT_EQ(Focus(), Field());
    Type("");
    pmtest::answerMessageBox(0).expectText("No fileid specified").press(MBID_OK);
    EXPECT_EQ(ValidateZipName(1, dialog, NameField), 0);
    EXPECT_EQ(Focus(), Field());
}

TEST_F(NameFieldTest, FilesFieldLetsBlanksAndWildcardsThrough)
{
    for (const char* typed : {"   ", "*.c", "src/*.? docs/read?e.txt"}) {
        Type(typed);
        // ValidateFileSpec returns 1 on acceptance. It copies the text into FileIdBuffer as typed,
        // with no ".zip" and with the blanks kept.
        EXPECT_EQ(ValidateFileSpec(dialog, NameField), 1) << typed;
        EXPECT_STREQ(FileIdBuffer, typed);
        EXPECT_EQ(Focus(), Other()) << "an accepted name leaves the focus alone";
    }
    EXPECT_TRUE(pmtest::shown().empty());
}

TEST_F(NameFieldTest, FilesFieldRefusesAnInvalidPath)
{
    // 256 characters plus ".c" make 258. The message repeats the whole typed text.
    std::string typed = std::string(256, 'x') + ".c";
    Type(typed);
    pmtest::answerMessageBox(0).expectText("Invalid fileid: " + typed).press(MBID_OK);
    EXPECT_EQ(ValidateFileSpec(dialog, NameField), 0);
    EXPECT_EQ(Focus(), Field());
}

// One refusal case: the typed text, the exact message, and what FileIdBuffer holds afterwards.
struct ZipRefusal {
    const char* Name;
    const char* Typed;
    const char* Message;
    // "a?c" is kept as "a?c.zip": completion runs before the wildcard check, and the message names
    // the completed form.
    const char* Kept;   // FileIdBuffer afterwards
};

void PrintTo(const ZipRefusal& c, std::ostream* out) { *out << c.Name; }

class ZipRefusalTest : public NameFieldTest, public ::testing::WithParamInterface<ZipRefusal> {};

TEST_P(ZipRefusalTest, ZipNameIsRefusedWithItsMessageAndTheFocusInTheField)
{
    Type(GetParam().Typed);
    pmtest::answerMessageBox(0).expectText(GetParam().Message).press(MBID_OK);
    EXPECT_EQ(ValidateZipName(1, dialog, NameField), 0);
    EXPECT_EQ(Focus(), Field());
    EXPECT_STREQ(FileIdBuffer, GetParam().Kept);
    ASSERT_EQ(pmtest::shown().size(), 1u);
    // Every refusal shows exactly one box, titled VESKA.
    EXPECT_EQ(pmtest::shown()[0].title, "VESKA");
}

// These strings must outlive INSTANTIATE_TEST_SUITE_P, because the cases hold only their c_str
// pointers. LongName becomes 264 characters with ".zip", and it is refused after completion.
const std::string LongName(260, 'l');
const std::string LongNameMessage = "Invalid fileid: " + LongName + ".zip";
const std::string LongNameKept = LongName + ".zip";
const std::string OverlongField(280, 'o');

INSTANTIATE_TEST_SUITE_P(
    Refusals, ZipRefusalTest,
    ::testing::Values(
        ZipRefusal{"Star", "*.zip", "Wildcards not allowed in fileid *.zip", "*.zip"},
        ZipRefusal{"QuestionMark", "a?c", "Wildcards not allowed in fileid a?c.zip", "a?c.zip"},
        ZipRefusal{"Directory", "old.dir", "old.dir is a directory", "old.dir"},
        ZipRefusal{"DirectoryWithPath", "./old.dir", "./old.dir is a directory", "./old.dir"},
        ZipRefusal{"LongComponent", LongName.c_str(), LongNameMessage.c_str(),
                   LongNameKept.c_str()}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NameFieldTest, TextLongerThanTheBufferIsRefusedWhole)
{
    // 280 characters do not fit the buffer. The check reports "Fileid too long" before any
    // completion.
    Type(OverlongField);
    pmtest::answerMessageBox(0).expectText("Fileid too long").press(MBID_OK);
    EXPECT_EQ(ValidateZipName(1, dialog, NameField), 0);
    EXPECT_EQ(Focus(), Field());
}

TEST_F(NameFieldTest, ExistingAndNewFilesAreBothAcceptedAsZipNames)
{
    // The accepted names cover an existing archive, a new name, and a new name inside an existing
    // directory.
    MakeArchive("there.zip", ThreeMembers);
    for (auto [typed, completed] : {std::pair{"there", "there.zip"}, std::pair{"new", "new.zip"},
                                    std::pair{"old.dir/inner", "old.dir/inner.zip"}}) {
        Type(typed);
        EXPECT_EQ(ValidateZipName(1, dialog, NameField), 1) << typed;
        EXPECT_STREQ(FileIdBuffer, completed);
    }
    EXPECT_TRUE(pmtest::shown().empty());
}

TEST_F(NameFieldTest, WildcardCheckWithoutAnItemMovesNoFocus)
{
    std::strcpy(FileIdBuffer, "plain.zip");
    // CheckNoWildcards returns 1 when it finds a wildcard, the reverse of the validators. With
    // item 0 it refuses without moving the focus.
    EXPECT_EQ(CheckNoWildcards(dialog, 0), 0);
    std::strcpy(FileIdBuffer, "x*.zip");
    WinSetFocus(HWND_DESKTOP, Other());
    pmtest::answerMessageBox(0).expectText("Wildcards not allowed in fileid x*.zip").press(MBID_OK);
    EXPECT_EQ(CheckNoWildcards(dialog, 0), 1);
    EXPECT_NE(Focus(), Field());
}

// The New file dialog as a user meets these checks: each refusal keeps it open with the focus
// in its field, and the name finally accepted is completed and fully qualified.
TEST_F(ShellTest, NewFileDialogRefusesBadNamesAndOpensTheCompletedOne)
{
    WritePastFirstRun();
    ASSERT_EQ(Start(), 1);
    // Runs each time the New dialog reappears, to check that a refusal left the focus in its
    // field.
    auto focusInField = [](HWND dialog) {
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, IDC_NEW_NAME));
    };
    // Three dialog answers are queued in order: an empty name, a wildcard name, and finally
    // "fresh", each after the previous refusal's box.
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, "").press(DID_OK);
    pmtest::answerMessageBox(0).expectText("No fileid specified").press(MBID_OK);
    pmtest::answerDialog(IDD_NEW).run(focusInField).setText(IDC_NEW_NAME, "*.zip").press(DID_OK);
    pmtest::answerMessageBox(0).expectText("Wildcards not allowed in fileid *.zip").press(MBID_OK);
    pmtest::answerDialog(IDD_NEW).run(focusInField).setText(IDC_NEW_NAME, "fresh").press(DID_OK);
    ChooseMenu(IDM_NEW_ZIP);
    Settle();
    // The accepted name is completed to "fresh.zip" and qualified with the working directory.
    EXPECT_EQ(std::string(ZipFileName), Work() + "/fresh.zip");
    EXPECT_TRUE(ButtonEnabled(IDM_ADD));
    EXPECT_FALSE(ButtonEnabled(IDM_DELETE)) << "a new archive has no listing yet";
}
