// Files dropped on the main window: when a drop is taken, the Drag and Drop dialog, the list file and the archive afterwards.
#include "add_fixture.h"

#include "ids.h"
#include "pathfit.h"
#include "win.h"

#include <QTest>
#include <QTimer>

#include <regex>

namespace fs = std::filesystem;

namespace {

using Sizes = std::map<std::string, long>;

const std::vector<FixtureMember> OneMember = {{"old.txt", 5, "2021-01-01 10:00"}};

class DropTest : public AddTest {
protected:
    // Three files in a directory of their own, as a file manager drags them.
    std::vector<std::string> DroppedFiles()
    {
        std::vector<std::string> paths;
        for (auto [name, size] : {std::pair{"a.txt", 10}, {"b.txt", 20}, {"c.txt", 30}}) {
            std::string path = (root / "drop" / name).string();
            WriteAt(path, size, "2023-01-01 10:00");
            paths.push_back(path);
        }
        return paths;
    }
    static std::string Joined(const std::vector<std::string>& paths)
    {
        std::string text;
        for (const std::string& path : paths)
            text += (text.empty() ? "" : "\n") + path;
        return text;
    }
    // The list file named by a drop's command "<add command> <zip> @<list file>" (quotes
    // taken off); empty when the command has another form.
    static std::string ListFileOf(const std::string& command, const std::string& zip)
    {
        std::string head = "pkzip2 -a -es " + zip + " @";
        if (command.rfind(head, 0) != 0)
            return {};
        std::string name = command.substr(head.size());
        if (name.size() > 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        return name;
    }
    static const Sizes DroppedSizes;
};

const Sizes DropTest::DroppedSizes = {{"a.txt", 10}, {"b.txt", 20}, {"c.txt", 30}};

}  // namespace

// ---- when a drop is taken

TEST_F(DropTest, ADragIsTakenOnlyWhileNoDialogIsOpenAndNoCommandRuns)
{
    InstallSpy();
    WritePastFirstRun(Logging());
    MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    EXPECT_TRUE(DragEnter(files));
    bool duringDialog = true;
    pmtest::answerDialog(IDD_ADD)
        .run([&](HWND) { duringDialog = DragEnter(files); })
        .setText(IDC_ADD_NAME, "*.none")
        .press(DID_OK);
    pmtest::answerDialog(IDD_ERROR).press(DID_OK);   // nothing matched *.none
    // While the archiver runs (held by the spy until told to go on), a drag is refused too.
    std::ofstream(root / "spy/hold");
    bool duringCommand = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fs::exists(root / "spy/started"))
            return;
        poll.stop();
        duringCommand = DragEnter(files);
        std::ofstream(root / "spy/go");
    });
    poll.start(20);
    ChooseMenu(IDM_ADD);
    Settle();
    EXPECT_FALSE(duringDialog);
    EXPECT_FALSE(duringCommand);
    EXPECT_TRUE(fs::exists(root / "spy/go")) << "the command never started";
    EXPECT_TRUE(DragEnter(files));
}

// ---- a drop onto an open archive: the command, its list file and the archive afterwards

namespace {

struct TemporaryCase {
    const char* Name;
    const char* Directory;   // TMP, under the test's own directory
};

const TemporaryCase TemporaryCases[] = {{"Plain", "tmp"}, {"WithABlank", "tmp/my lists"}};

void PrintTo(const TemporaryCase& c, std::ostream* out) { *out << c.Name; }

}  // namespace

class DropListTest : public DropTest, public ::testing::WithParamInterface<TemporaryCase> {};

TEST_P(DropListTest, AddsThroughAPrivateListFileThatIsRemovedAfterTheCommand)
{
    fs::path temporary = root / GetParam().Directory;
    fs::create_directories(temporary);
    setenv("TMP", temporary.c_str(), 1);
    InstallSpy();
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    pmtest::answerDialog(IDD_DROP)
        .run([&](HWND dlg) { EXPECT_EQ(ItemText(dlg, IDC_ADD_NAME), zip); })
        .press(DID_OK);
    Drop(files);
    Settle();
    std::vector<std::string> commands = ChangeCommands();
    ASSERT_EQ(commands.size(), 1u);
    std::string list = ListFileOf(commands[0], zip);
    EXPECT_TRUE(std::regex_match(list, std::regex(std::regex_replace(
        temporary.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "/vsk[0-9]{5}")))
        << commands[0];
    EXPECT_EQ(commands[0].find('"') != std::string::npos, temporary.string().find(' ') != std::string::npos);
    EXPECT_EQ(Spied("list"), Joined(files));
    EXPECT_EQ(Spied("mode"), "600\n");
    EXPECT_FALSE(fs::exists(list));
    EXPECT_TRUE(fs::is_empty(temporary));
    EXPECT_EQ(Contents(zip), (Sizes{{"a.txt", 10}, {"b.txt", 20}, {"c.txt", 30}, {"old.txt", 5}}));
    EXPECT_EQ(Names().size(), 4u);
    EXPECT_EQ(std::string(ZipFileName), zip);
}

INSTANTIATE_TEST_SUITE_P(EachTemporaryDirectory, DropListTest, ::testing::ValuesIn(TemporaryCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the ZIP file the files go into

TEST_F(DropTest, WithNoArchiveOpenATypedNameIsCompletedAndBecomesTheOpenArchive)
{
    WritePastFirstRun(Logging());
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start(), 1);
    pmtest::answerDialog(IDD_DROP)
        .run([](HWND dlg) { EXPECT_EQ(ItemText(dlg, IDC_ADD_NAME), ""); })
        .setText(IDC_ADD_NAME, "newzip")
        .press(DID_OK);
    Drop(files);
    Settle();
    std::string zip = Work() + "/newzip.zip";
    EXPECT_EQ(std::string(ZipFileName), zip);
    EXPECT_NE(Title().find("newzip.zip"), std::string::npos) << Title();
    std::vector<std::string> commands = ChangeCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_NE(ListFileOf(commands[0], zip), "") << commands[0];
    EXPECT_EQ(Contents(zip), DroppedSizes);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(ButtonEnabled(IDM_DELETE));
}

namespace {

enum class Chooser { Open, New };

struct ChooserCase {
    const char* Name;
    Chooser Button;
};

const ChooserCase ChooserCases[] = {{"Open", Chooser::Open}, {"New", Chooser::New}};

void PrintTo(const ChooserCase& c, std::ostream* out) { *out << c.Name; }

}  // namespace

class DropChooserTest : public DropTest, public ::testing::WithParamInterface<ChooserCase> {};

// Open... picks an existing ZIP file, New... names one in another directory (which becomes
// the current one); either fills the Zip field and shows the current directory in full.
TEST_P(DropChooserTest, TheChosenZipFileFillsTheFieldAndTakesTheFiles)
{
    bool open = GetParam().Button == Chooser::Open;
    WritePastFirstRun(Logging());
    MakeArchive("a.zip", OneMember);
    fs::create_directories(root / "elsewhere/deeper");
    std::string other = open ? MakeArchive("other.zip", OneMember)
                             : (root / "elsewhere/deeper/made.zip").string();
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    if (open) {
        pmtest::answerDialog(IDD_DROP).click(IDC_DROP_OPEN);
        pmtest::answerDialog(IDD_FILEOPEN).setText(IDC_FILEOPEN_NAME, "other.zip").press(DID_OK);
    } else {
        pmtest::answerDialog(IDD_DROP).click(IDC_DROP_NEW);
        pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, (root / "elsewhere/deeper/made").string()).press(DID_OK);
    }
    std::string directory = open ? Work() : (root / "elsewhere/deeper").string();
    pmtest::answerDialog(IDD_DROP)
        .run([&](HWND dlg) {
            EXPECT_EQ(ItemText(dlg, IDC_ADD_NAME), other);
            EXPECT_EQ(ItemText(dlg, IDC_DROP_DIRECTORY), directory);
        })
        .press(DID_OK);
    Drop(files);
    Settle();
    EXPECT_EQ(std::string(ZipFileName), other);
    Sizes expected = DroppedSizes;
    if (open)
        expected["old.txt"] = 5;
    EXPECT_EQ(Contents(other), expected);
    EXPECT_EQ(fs::current_path().string(), directory);
}

INSTANTIATE_TEST_SUITE_P(EachChooser, DropChooserTest, ::testing::ValuesIn(ChooserCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// With "Change directory when files are dropped" the first file's directory is current before
// the dialog opens (shown shortened to 20 characters) and stays so; the list names all three.
TEST_F(DropTest, ChangeDirOnDropMakesTheFirstFilesDirectoryCurrent)
{
    OptionsRecord options = Logging();
    options.ChangeDirOnDrop = 1;
    WritePastFirstRun(options);
    InstallSpy();
    std::string zip = MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    WriteAt(root / "other/d.txt", 40, "2023-01-01 10:00");
    files.insert(files.begin(), (root / "other/d.txt").string());
    files.pop_back();
    ASSERT_EQ(Start({"a.zip"}), 1);
    std::string first = (root / "other").string();
    char shortened[PathBufferSize];
    ASSERT_EQ(ShortenPath(first.c_str(), shortened, 20), 1);
    pmtest::answerDialog(IDD_DROP)
        .run([&](HWND dlg) {
            EXPECT_EQ(fs::current_path().string(), first);
            EXPECT_EQ(ItemText(dlg, IDC_DROP_DIRECTORY), shortened);
        })
        .press(DID_OK);
    Drop(files);
    Settle();
    EXPECT_EQ(fs::current_path().string(), first);
    EXPECT_EQ(Spied("list"), Joined(files));
    EXPECT_EQ(Contents(zip), (Sizes{{"a.txt", 10}, {"b.txt", 20}, {"d.txt", 40}, {"old.txt", 5}}));
}

// ---- nothing added

TEST_F(DropTest, ACancelledDropRunsNothingAndLeavesTheOpenArchive)
{
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    std::string title = Title();
    pmtest::answerDialog(IDD_DROP).setText(IDC_ADD_NAME, "other").press(DID_CANCEL);
    Drop(files);
    Settle();
    EXPECT_TRUE(ChangeCommands().empty());
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_EQ(std::string(ZipFileName), zip);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(Contents(zip), (Sizes{{"old.txt", 5}}));
    EXPECT_FALSE(fs::exists(Work() + "/other.zip"));
}

// A list file that cannot be made is reported, and the command that would read it never runs.
TEST_F(DropTest, AListFileThatCannotBeCreatedIsReportedAndNothingRuns)
{
    setenv("TMP", (root / "missing").c_str(), 1);
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    pmtest::answerDialog(IDD_DROP).press(DID_OK);
    pmtest::answerMessageBox(0)
        .expectText("Cannot create a list file in " + (root / "missing").string())
        .expectText("The command was not run.")
        .press(MBID_OK);
    Drop(files);
    Settle();
    EXPECT_TRUE(ChangeCommands().empty());
    EXPECT_EQ(Contents(zip), (Sizes{{"old.txt", 5}}));
}

// A list file whose name leaves no room on the command line: refused, and removed at once.
TEST_F(DropTest, ACommandTooLongForTheLineIsRefusedAndItsListFileRemoved)
{
    fs::path temporary = root / std::string(230 - root.string().size(), 't');
    fs::create_directories(temporary);
    setenv("TMP", temporary.c_str(), 1);
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    pmtest::answerDialog(IDD_DROP).press(DID_OK);
    pmtest::answerMessageBox(0).expectText("longer than 269 characters, so it was not run").press(MBID_OK);
    Drop(files);
    Settle();
    EXPECT_TRUE(ChangeCommands().empty());
    EXPECT_TRUE(fs::is_empty(temporary));
    EXPECT_EQ(Contents(zip), (Sizes{{"old.txt", 5}}));
}

// The application closing while New... is open from the Drag and Drop dialog ends both
// dialogs as cancelled: the field and the directory line stay, nothing is added.
TEST_F(DropTest, NewEndedByTheApplicationClosingCountsAsCancelled)
{
    WritePastFirstRun(Logging());
    std::string zip = MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    std::string fieldBefore, fieldAfter, directoryBefore, directoryAfter;
    pmtest::answerDialog(IDD_DROP).run([&](HWND dlg) {
        fieldBefore = ItemText(dlg, IDC_ADD_NAME);
        directoryBefore = ItemText(dlg, IDC_DROP_DIRECTORY);
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(IDC_DROP_NEW), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        fieldAfter = ItemText(dlg, IDC_ADD_NAME);
        directoryAfter = ItemText(dlg, IDC_DROP_DIRECTORY);
    });
    pmtest::answerDialog(IDD_NEW).setText(IDC_NEW_NAME, "fresh").run([](HWND) {
        WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
    });
    Drop(files);
    running = false;
    MessageLoop();
    Shutdown();
    EXPECT_EQ(fieldAfter, fieldBefore);
    EXPECT_EQ(directoryAfter, directoryBefore);
    EXPECT_NE(directoryBefore, Work()) << "the line should show the directory shortened";
    EXPECT_EQ(fs::current_path().string(), Work());
    EXPECT_TRUE(ChangeCommands().empty());
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_EQ(Contents(zip), (Sizes{{"old.txt", 5}}));
}

// A maximized main window comes back to its normal size after a drop, showing the new listing.
TEST_F(DropTest, TheMainWindowIsRestoredAfterTheDrop)
{
    WritePastFirstRun(Logging());
    MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 0, 0, SWP_MAXIMIZE);
    Settle();
    SWP placement = {};
    WinQueryWindowPos(FrameWindow, &placement);
    ASSERT_TRUE(placement.fs & SWP_MAXIMIZE);
    pmtest::answerDialog(IDD_DROP).press(DID_OK);
    Drop(files);
    Settle();
    WinQueryWindowPos(FrameWindow, &placement);
    EXPECT_FALSE(placement.fs & (SWP_MAXIMIZE | SWP_MINIMIZE));
    EXPECT_EQ(Names().size(), 4u);
}

// ---- help

namespace {

struct HelpCase {
    const char* Name;
    USHORT Dialog;
};

const HelpCase HelpCases[] = {{"Add", IDD_ADD}, {"DragAndDrop", IDD_DROP}};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.Name; }

}  // namespace

class AddHelpTest : public DropTest, public ::testing::WithParamInterface<HelpCase> {};

// Every field of either dialog is explained on the one panel about adding files.
TEST_P(AddHelpTest, F1InTheFieldShowsThePanelAboutAddingFiles)
{
    WritePastFirstRun();
    MakeArchive("a.zip", OneMember);
    std::vector<std::string> files = DroppedFiles();
    ASSERT_EQ(Start({"a.zip"}), 1);
    std::string heading;
    pmtest::answerDialog(GetParam().Dialog)
        .run([&](HWND dlg) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, IDC_ADD_NAME));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            pmtest::pumpUntil([&] { return !HelpHeading().empty(); }, 3000);
            heading = HelpHeading();
        })
        .press(DID_CANCEL);
    if (GetParam().Dialog == IDD_ADD)
        ChooseMenu(IDM_ADD);
    else
        Drop(files);
    Settle();
    EXPECT_EQ(heading, PanelTitle(7));
}

INSTANTIATE_TEST_SUITE_P(EachDialog, AddHelpTest, ::testing::ValuesIn(HelpCases),
                         [](const auto& info) { return std::string(info.param.Name); });
