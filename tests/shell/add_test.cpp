// The Add command: its dialog, the command line it runs and what the archive holds afterwards.
#include "add_fixture.h"

#include "ids.h"
#include "win.h"

#include <QTest>

namespace fs = std::filesystem;

namespace {

using Sizes = std::map<std::string, long>;

// Both members are dated 2021, so a file written on disk with a 2023 date counts as newer than its
// archived copy and one dated 2020 counts as older.
const std::vector<FixtureMember> OldAndKept = {
    {"old.txt", 5, "2021-01-01 10:00"},
    {"keep.txt", 7, "2021-01-01 10:00"},
};

// ---- the three ways to Add

enum class Way { Menu, CtrlA, PushButton };

// One way of giving the Add command; Name labels the test instance through PrintTo and the name
// generator of the instantiation.
struct Route {
    const char* Name;
    Way How;
};

const Route Routes[] = {{"Menu", Way::Menu}, {"CtrlA", Way::CtrlA}, {"PushButton", Way::PushButton}};

// googletest uses this overload to print the parameter, so failure messages show the route's name
// instead of raw bytes.
void PrintTo(const Route& route, std::ostream* out) { *out << route.Name; }

}  // namespace

class AddRouteTest : public AddTest, public ::testing::WithParamInterface<Route> {};

// The dialog answer is queued before the command that opens the dialog: answerDialog holds what to
// do with the next IDD_ADD dialog, and the trigger chosen below brings it up.
TEST_P(AddRouteTest, OpensTheAddDialogWithAnEmptyFieldAndTheStoredChoices)
{
    WritePastFirstRun(Logging());
    MakeArchive("a.zip", OldAndKept);
    ASSERT_EQ(Start({"a.zip"}), 1);
    // The run callback checks the dialog as it first appears; text is then typed and Cancel
    // pressed, so only the cancel decides the outcome.
    pmtest::answerDialog(IDD_ADD)
        .run([](HWND dlg) {
            // On opening, the Files field is empty, Add and Speed are checked and every other
            // action, compression and path box is unchecked.
            EXPECT_EQ(ItemText(dlg, IDC_ADD_NAME), "");
            for (USHORT on : {IDC_ADD_ADD, IDC_ADD_SPEED})
                EXPECT_TRUE(IsChecked(dlg, on)) << on;
            for (USHORT off : {IDC_ADD_FRESHEN, IDC_ADD_UPDATE, IDC_ADD_SIZE, IDC_ADD_DELETE_ORIGINAL,
                               IDC_ADD_RECURSE, IDC_ADD_RECURSED_PATHS, IDC_ADD_SPECIFIED_PATHS})
                EXPECT_FALSE(IsChecked(dlg, off)) << off;
        })
        .setText(IDC_ADD_NAME, "*.txt")
        .press(DID_CANCEL);
    // Only the trigger differs between the instances; every check after Settle is the same for all
    // three.
    switch (GetParam().How) {
    case Way::Menu:
        ChooseMenu(IDM_ADD);
        break;
    case Way::CtrlA:
        PressKey(Qt::Key_A, Qt::ControlModifier);
        break;
    case Way::PushButton:
        // The push button is the child of ClientWindow carrying the id IDM_ADD; Widget maps that
        // handle to the Qt widget that QTest clicks.
        QTest::mouseClick(Widget(WinWindowFromID(ClientWindow, IDM_ADD)), Qt::LeftButton);
        break;
    }
    Settle();
    // Exactly one dialog, the Add dialog, was shown: nothing else opened after the cancel.
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_EQ(pmtest::shown()[0].title, "Add");
    // A cancelled Add runs no command that changes the archive.
    EXPECT_TRUE(ChangeCommands().empty());
}

INSTANTIATE_TEST_SUITE_P(EachRoute, AddRouteTest, ::testing::ValuesIn(Routes),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the three actions

namespace {

// Button is the action radio button checked in the dialog, Switch the pkzip2 switch expected for
// it, and After the member sizes expected in the archive afterwards.
struct ActionCase {
    const char* Name;
    USHORT Button;
    const char* Switch;
    Sizes After;
};

// The archive holds old.txt (5 bytes) and keep.txt (7 bytes) from 2021; on disk old.txt
// (50 bytes) is newer, keep.txt (70 bytes) older, and new.txt (30 bytes) is not archived yet.
const ActionCase ActionCases[] = {
    {"Add", IDC_ADD_ADD, "-a", {{"keep.txt", 70}, {"new.txt", 30}, {"old.txt", 50}}},
    {"Freshen", IDC_ADD_FRESHEN, "-f", {{"keep.txt", 7}, {"old.txt", 50}}},
    {"Update", IDC_ADD_UPDATE, "-u", {{"keep.txt", 7}, {"new.txt", 30}, {"old.txt", 50}}},
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.Name; }

}  // namespace

class AddActionTest : public AddTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(AddActionTest, TakesTheFilesItsActionChoosesAndListsThemAgain)
{
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OldAndKept);
    WriteAt(Work() + "/old.txt", 50, "2023-01-01 10:00");
    WriteAt(Work() + "/keep.txt", 70, "2020-01-01 10:00");
    WriteAt(Work() + "/new.txt", 30, "2023-01-01 10:00");
    ASSERT_EQ(Start({"a.zip"}), 1);
    // Only the action button is checked; compression stays at Speed, which is why every expected
    // command carries -es.
    pmtest::answerDialog(IDD_ADD).setText(IDC_ADD_NAME, "*.txt").check(GetParam().Button).press(DID_OK);
    ChooseMenu(IDM_ADD);
    Settle();
    // Worked case Freshen: the command is "pkzip2 -f -es <zip> *.txt"; only the archived old.txt
    // is older than its disk copy, so it becomes 50 bytes, keep.txt stays 7 and new.txt is not
    // taken.
    EXPECT_EQ(ChangeCommands(), std::vector<std::string>{"pkzip2 " + std::string(GetParam().Switch)
                                                         + " -es " + zip + " *.txt"});
    EXPECT_EQ(Contents(zip), GetParam().After);
    // The listing is read again after the command, so its line count equals the number of members
    // now in the archive.
    EXPECT_EQ(Names().size(), GetParam().After.size());
    // The chosen action is kept in Options, mapped from the radio button to the matching AddAction
    // constant.
    EXPECT_EQ(Options.AddAction, GetParam().Button == IDC_ADD_ADD       ? AddActionAdd
                                 : GetParam().Button == IDC_ADD_FRESHEN ? AddActionFreshen
                                                                        : AddActionUpdate);
}

INSTANTIATE_TEST_SUITE_P(EachAction, AddActionTest, ::testing::ValuesIn(ActionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- compression, moving, recursion and paths

namespace {

// Action and Compression are radio button ids; Move, Recurse, RecursedPaths and SpecifiedPaths are
// 0 or 1 check states; Members lists the names expected in the archive and Method the method every
// member must show.
struct OptionCase {
    const char* Name;
    USHORT Action;
    USHORT Compression;
    USHORT Move, Recurse, RecursedPaths, SpecifiedPaths;
    const char* Typed;
    const char* Switches;   // between the program and the ZIP file
    std::vector<std::string> Members;
    const char* Method;
};

// On disk: top.c (10 bytes), sub/deep.c (20 bytes) and sub/notes.txt; the ZIP file is new.
const OptionCase OptionCases[] = {
    {"MoveSizeRecurseRecursedPaths", IDC_ADD_ADD, IDC_ADD_SIZE, 1, 1, 1, 0, "*.c",
     "-ma -ex -r -p", {"sub/deep.c", "top.c"}, "defX"},
    {"UpdateSpeed", IDC_ADD_UPDATE, IDC_ADD_SPEED, 0, 0, 0, 0, "*.c", "-u -es", {"top.c"}, "defS"},
    {"RecurseWithoutPaths", IDC_ADD_ADD, IDC_ADD_SPEED, 0, 1, 0, 0, "*.c", "-a -es -r",
     {"deep.c", "top.c"}, "defS"},
    {"SpecifiedPaths", IDC_ADD_ADD, IDC_ADD_SIZE, 0, 0, 0, 1, "sub/deep.c top.c", "-a -ex -P",
     {"sub/deep.c", "top.c"}, "defX"},
    {"NoPaths", IDC_ADD_ADD, IDC_ADD_SPEED, 0, 0, 0, 0, "sub/deep.c", "-a -es", {"deep.c"}, "defS"},
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.Name; }

}  // namespace

class AddOptionTest : public AddTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(AddOptionTest, EachChoiceShowsInTheCommandAndInTheArchive)
{
    const OptionCase& c = GetParam();
    WritePastFirstRun(Logging());
    // new.zip does not exist before the command; the Add itself creates it.
    std::string zip = Work() + "/new.zip";
    WriteAt(Work() + "/top.c", 10000, "2023-01-01 10:00");
    WriteAt(Work() + "/sub/deep.c", 20000, "2023-01-01 10:00");
    WriteAt(Work() + "/sub/notes.txt", 5, "2023-01-01 10:00");
    ASSERT_EQ(Start({"new.zip"}), 1);
    // check(id, state) sets each box from the case, so unchecked boxes are set explicitly and not
    // left to the stored defaults.
    pmtest::answerDialog(IDD_ADD)
        .setText(IDC_ADD_NAME, c.Typed)
        .check(c.Action)
        .check(c.Compression)
        .check(IDC_ADD_DELETE_ORIGINAL, c.Move)
        .check(IDC_ADD_RECURSE, c.Recurse)
        .check(IDC_ADD_RECURSED_PATHS, c.RecursedPaths)
        .check(IDC_ADD_SPECIFIED_PATHS, c.SpecifiedPaths)
        .press(DID_OK);
    ChooseMenu(IDM_ADD);
    Settle();
    // Worked case MoveSizeRecurseRecursedPaths: the command is "pkzip2 -ma -ex -r -p <zip> *.c",
    // giving sub/deep.c and top.c stored with defX; RecurseWithoutPaths instead stores plain
    // deep.c.
    EXPECT_EQ(ChangeCommands(),
              std::vector<std::string>{"pkzip2 " + std::string(c.Switches) + " " + zip + " " + c.Typed});
    std::vector<std::string> members;
    // Every member, whatever its name, must use the case's method: defX with Size, defS with
    // Speed.
    for (const auto& [name, member] : Members(zip)) {
        members.push_back(name);
        EXPECT_EQ(member.Method, c.Method) << name;
    }
    EXPECT_EQ(members, c.Members);
    // top.c is gone only when moving, and sub/deep.c only when moving with recursion;
    // sub/notes.txt matches no typed pattern and stays in every case.
    EXPECT_EQ(fs::exists(Work() + "/top.c"), !c.Move);
    EXPECT_EQ(fs::exists(Work() + "/sub/deep.c"), !(c.Move && c.Recurse));
    EXPECT_TRUE(fs::exists(Work() + "/sub/notes.txt"));
    // The four boxes are compared as one vector, so a mismatch prints all four stored values
    // together.
    EXPECT_EQ(Options.Compression, c.Compression == IDC_ADD_SIZE ? CompressionSize : CompressionSpeed);
    EXPECT_EQ((std::vector<USHORT>{Options.DeleteAfterAdd, Options.RecurseSubdirs,
                                   Options.StoreRecursedPaths, Options.StoreSpecifiedPaths}),
              (std::vector<USHORT>{c.Move, c.Recurse, c.RecursedPaths, c.SpecifiedPaths}));
}

INSTANTIATE_TEST_SUITE_P(EachChoice, AddOptionTest, ::testing::ValuesIn(OptionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- refusals

TEST_F(AddTest, AnEmptyFilesFieldIsRefusedAndTheDialogStaysOpen)
{
    WritePastFirstRun(Logging());
    MakeArchive("a.zip", OldAndKept);
    ASSERT_EQ(Start({"a.zip"}), 1);
    // The first answer presses OK with the Files field still empty.
    pmtest::answerDialog(IDD_ADD).press(DID_OK);
    pmtest::answerMessageBox(0).expectText("No fileid specified").press(MBID_OK);
    // The same dialog is answered a second time after the message box: it is still open, with
    // focus back in the Files field, and is then cancelled.
    pmtest::answerDialog(IDD_ADD)
        .run([](HWND dlg) { EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_ADD_NAME)); })
        .press(DID_CANCEL);
    ChooseMenu(IDM_ADD);
    Settle();
    EXPECT_TRUE(ChangeCommands().empty());
}

// A "Files:" text that would make the command longer than the command line holds is never
// cut: the user is told and nothing runs.
TEST_F(AddTest, ACommandTooLongForTheLineIsRefusedAndNothingRuns)
{
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OldAndKept);
    ASSERT_EQ(Start({"a.zip"}), 1);
    // Worked length: "pkzip2 -a -es  " is 15 characters (the two blanks around the ZIP name), so
    // 15 + zip + typed comes to 270, one character over the 269 limit.
    std::string typed(269 - std::string("pkzip2 -a -es  ").size() - zip.size() + 1, 'n');
    pmtest::answerDialog(IDD_ADD).setText(IDC_ADD_NAME, typed).press(DID_OK);
    pmtest::answerMessageBox(0).expectText("longer than 269 characters, so it was not run").press(MBID_OK);
    ChooseMenu(IDM_ADD);
    Settle();
    EXPECT_TRUE(ChangeCommands().empty());
    // The archive keeps both members at their original sizes.
    EXPECT_EQ(Contents(zip), (Sizes{{"keep.txt", 7}, {"old.txt", 5}}));
}

// The originals go only once the archive has been written whole: an archive that cannot be
// written keeps every original where it was.
TEST_F(AddTest, MovingIntoADamagedArchiveKeepsTheOriginals)
{
    WritePastFirstRun(Logging());
    std::ofstream(Work() + "/bad.zip") << "this is no ZIP file";
    WriteAt(Work() + "/moved.txt", 40, "2023-01-01 10:00");
    // This answer is for the error shown when bad.zip is opened at start-up, so it is queued
    // before Start.
    pmtest::answerDialog(IDD_ERROR).press(DID_OK);
    ASSERT_EQ(Start({"bad.zip"}), 1);
    pmtest::answerDialog(IDD_ADD)
        .setText(IDC_ADD_NAME, "moved.txt")
        .check(IDC_ADD_DELETE_ORIGINAL)
        .press(DID_OK);
    // The Add raises the error dialog twice; each one needs its own queued answer.
    pmtest::answerDialog(IDD_ERROR).press(DID_OK);
    pmtest::answerDialog(IDD_ERROR).press(DID_OK);
    ChooseMenu(IDM_ADD);
    Settle();
    // The command ran with -ma, yet moved.txt is still on disk and bad.zip's first line is
    // unchanged.
    EXPECT_EQ(ChangeCommands(), std::vector<std::string>{"pkzip2 -ma -es " + Work() + "/bad.zip moved.txt"});
    EXPECT_TRUE(fs::exists(Work() + "/moved.txt"));
    std::ifstream bad(Work() + "/bad.zip");
    std::string text;
    std::getline(bad, text);
    EXPECT_EQ(text, "this is no ZIP file");
}

// A stored action other than add or freshen shows as Update and is stored as update (3).
TEST_F(AddTest, AnUnknownStoredActionIsShownAsUpdateAndStoredAsUpdate)
{
    OptionsRecord options = Logging();
    // 7 matches none of the known action values.
    options.AddAction = 7;
    WritePastFirstRun(options);
    std::string zip = MakeArchive("a.zip", OldAndKept);
    WriteAt(Work() + "/new.txt", 30, "2023-01-01 10:00");
    ASSERT_EQ(Start({"a.zip"}), 1);
    pmtest::answerDialog(IDD_ADD)
        .run([](HWND dlg) {
            EXPECT_TRUE(IsChecked(dlg, IDC_ADD_UPDATE));
            EXPECT_FALSE(IsChecked(dlg, IDC_ADD_ADD));
            EXPECT_FALSE(IsChecked(dlg, IDC_ADD_FRESHEN));
        })
        .setText(IDC_ADD_NAME, "new.txt")
        .press(DID_OK);
    ChooseMenu(IDM_ADD);
    Settle();
    // Pressing OK with Update shown stores AddActionUpdate, and the command uses -u.
    EXPECT_EQ(Options.AddAction, AddActionUpdate);
    EXPECT_EQ(ChangeCommands(), std::vector<std::string>{"pkzip2 -u -es " + zip + " new.txt"});
    // Quit runs before the profile is read, so the options record written at exit is what gets
    // checked.
    Quit();
    std::string stored = ProfileValue(KeyOptions);
    ASSERT_EQ(stored.size(), OptionsSize);
    // The byte at AddAction's offset in the stored record must hold AddActionUpdate.
    EXPECT_EQ(stored[offsetof(OptionsRecord, AddAction)], AddActionUpdate);
}

// The application closing while the Add dialog is open ends the dialog: nothing is added.
TEST_F(AddTest, TheAddDialogEndedByTheApplicationClosingAddsNothing)
{
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OldAndKept);
    WriteAt(Work() + "/new.txt", 30, "2023-01-01 10:00");
    ASSERT_EQ(Start({"a.zip"}), 1);
    // WM_QUIT is posted from inside the dialog without pressing any button, so the dialog ends
    // only because the application is closing.
    pmtest::answerDialog(IDD_ADD).setText(IDC_ADD_NAME, "new.txt").run([](HWND) {
        WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
    });
    ChooseMenu(IDM_ADD);
    // running is cleared and MessageLoop is entered directly instead of Settle, the same sequence
    // used wherever a test ends the application; Shutdown follows.
    running = false;
    MessageLoop();
    Shutdown();
    EXPECT_TRUE(ChangeCommands().empty());
    EXPECT_EQ(Contents(zip), (Sizes{{"keep.txt", 7}, {"old.txt", 5}}));
}
