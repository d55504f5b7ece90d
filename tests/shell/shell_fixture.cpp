// The shell tests' fixture: the real start-up in-process with fresh settings, and what a user does and sees.
#include "shell_fixture.h"

#include "cmd.h"
#include "ids.h"
#include "list.h"
#include "pm_hooks.h"
#include "pmdos.h"
#include "pmprf.h"
#include "win.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utime.h>

namespace fs = std::filesystem;

// The five sort orders of these three: as stored b, a, c; by name a, b, c; by extension c (.bin),
// a (.dat), b (.txt); by size a (100), c (200), b (300); by date b (2021), c (2022), a (2023).
const std::vector<FixtureMember> ThreeMembers = {
    {"b.txt", 300, "2021-01-01 10:00"},
    {"a.dat", 100, "2023-01-01 10:00"},
    {"c.bin", 200, "2022-01-01 10:00"},
};

namespace {

// Settle creates a window of this class, registered in SetUp, to learn when the queue has been
// worked through.
const char SentinelClass[] = "ShellTestSentinel";
constexpr USHORT WM_SENTINEL = 0x1F00;
// Set by SENTINELPROC on the sentinel message; Settle clears it before each post.
bool SentinelSeen;

// The sentinel message is marked as seen and answered; every other message goes to the default
// window procedure.
MRESULT SENTINELPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_SENTINEL) {
        SentinelSeen = true;
        return MRFROMSHORT(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The program's process-wide state as a fresh process has it, so that tests run one after
// another in one process start alike.
void ResetProgramState()
{
    // Only the first byte is cleared, which makes each buffer an empty string whatever it held.
    for (char* buffer : {ZipFileName, PkzipProgram, PkunzipProgram, ExtractTo, CommandLine,
                         ListFileName, FileIdBuffer, MessageBuffer})
        buffer[0] = '\0';
    ExitCode = ListInvalid = CommandRunning = Busy = LimitOutput = 0;
    StartAsIcon = Minimized = 0;
    QuitReceived = 0;
    FrameWindow = ClientWindow = MainListBox = HelpInstance = NULLHANDLE;
    Options = OptionsRecord{};
    // Frees the entries a previous test's listing left behind.
    FreeEntryList();
}

// Reads "YYYY-MM-DD hh:mm" as local time: "2021-01-01 10:00" gives tm_year 121 and tm_mon 0;
// tm_isdst -1 lets mktime decide daylight saving. Fields sscanf cannot read stay zero.
time_t LocalTime(const char* text)
{
    std::tm parts = {};
    std::sscanf(text, "%d-%d-%d %d:%d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                &parts.tm_hour, &parts.tm_min);
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

void WriteMember(const fs::path& file, const FixtureMember& member)
{
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the Size bytes of 'x' are
    // written before utime sets the times; a write after utime would change the modification time
    // again.
    std::ofstream(file) << std::string(static_cast<std::size_t>(member.Size), 'x');
    // Access and modification time are both the member's time, which the archiver stores.
    utimbuf times = {LocalTime(member.Time), LocalTime(member.Time)};
    utime(file.c_str(), &times);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Depth first: an item whose data holds id is collected before the items of its own submenu;
// separators are never collected.
void FindActions(QWidget* menu, USHORT id, std::vector<QAction*>& found)
{
    for (QAction* action : menu->actions()) {
        if (action->data().toUInt() == id && !action->isSeparator())
            found.push_back(action);
        if (action->menu() != nullptr)
            FindActions(action->menu(), id, found);
    }
}

// Null when no visible top-level widget has that object name.
QWidget* HelpWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "PmHelpWindow" && widget->isVisible())
            return widget;
    return nullptr;
}

}  // namespace

void ShellTest::SetUp()
{
    PmTestFixture::SetUp();
    // VESKADIR ends in a slash and PATH starts with ProgramDir, so the program finds its help
    // library, cmd and the pkzip2 and pkunzip2 in that directory.
    setenv("VESKADIR", (ProgramDir() + "/").c_str(), 1);
    setenv("COMSPEC", (ProgramDir() + "/cmd").c_str(), 1);
    setenv("PATH", (ProgramDir() + ":/usr/bin:/bin").c_str(), 1);
    // Removed so that a value in the environment running the tests cannot reach the program.
    unsetenv("VESKAAUX");
    // Each test starts from the state a fresh process has, since all tests share one process.
    ResetProgramState();
    WinRegisterClass(hab, SentinelClass, SENTINELPROC, 0, 0);
}

void ShellTest::TearDown()
{
    // A program left running is closed the user's way before the base fixture's teardown.
    if (running)
        Quit();
    PmTestFixture::TearDown();
    unsetenv("VESKADIR");
}

void ShellTest::WritePastFirstRun(const OptionsRecord& options)
{
    // Each string is written with its terminator: "pkzip2" is 6 characters plus one, hence 7,
    // "pkunzip2" 8 plus one, hence 9, and the empty ExtractTo is the single terminator.
    USHORT version = OptionsVersion;
    WriteProfile(KeyVersion, &version, sizeof version);
    WriteProfile(KeyOptions, &options, OptionsSize);
    WriteProfile(KeyExtractTo, "", 1);
    WriteProfile(KeyPkzip, "pkzip2", 7);
    WriteProfile(KeyPkunzip, "pkunzip2", 9);
}

void ShellTest::WriteProfile(const char* key, const void* data, ULONG size)
{
    // A failed write ends only this helper, as an ASSERT in a void function does, and the test
    // goes on.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, key, data, size)) << key;
}

bool ShellTest::ProfileHas(const char* key)
{
    ULONG size = 0;
    // True when the key has a stored size.
    return PrfQueryProfileSize(HINI_PROFILE, ProfileApp, key, &size);
}

// The stored bytes as they are, terminator included, so "pkzip2" reads back as 7 bytes; empty when
// the key is absent.
std::string ShellTest::ProfileValue(const char* key)
{
    ULONG size = 0;
    if (!PrfQueryProfileSize(HINI_PROFILE, ProfileApp, key, &size))
        return {};
    std::string value(size, '\0');
    PrfQueryProfileData(HINI_PROFILE, ProfileApp, key, value.data(), &size);
    return value;
}

USHORT ShellTest::Start(const std::vector<std::string>& args)
{
    // words must outlive StartUp, because argv points into its strings.
    std::vector<std::string> words = {ProgramDir() + "/veska"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    USHORT result = StartUp(static_cast<int>(words.size()), argv.data());
    // A nonzero result means the program started; it then settles so the start-up's queued work is
    // done before the test looks.
    running = result != 0;
    if (running)
        Settle();
    return result;
}

void ShellTest::Quit()
{
    // Cleared first so TearDown does not quit a second time; the close comes from the menu source
    // as a user's would.
    running = false;
    WinPostMsg(FrameWindow, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    MessageLoop();
    Shutdown();
}

void ShellTest::Settle()
{
    // Each round posts the sentinel and pumps until it is handled and no command runs. Messages
    // posted while the first round's ones are handled land behind the first sentinel, so a second
    // round is needed to dispatch them too.
    HWND sentinel = WinCreateWindow(HWND_OBJECT, SentinelClass, "", 0, 0, 0, 0, 0, NULLHANDLE,
                                    HWND_BOTTOM, 0, nullptr, nullptr);
    for (int round = 0; round < 2; ++round) {
        SentinelSeen = false;
        WinPostMsg(sentinel, WM_SENTINEL, MPVOID, MPVOID);
        // A timeout is recorded as a failure, and the test goes on.
        EXPECT_TRUE(pmtest::pumpUntil([] { return SentinelSeen && !CommandRunning; }))
            << "the program did not become idle";
    }
    WinDestroyWindow(sentinel);
}

QWidget* ShellTest::Widget(HWND window) { return PmWidgetFromHwnd(window); }

QAction* ShellTest::MenuAction(USHORT id)
{
    std::vector<QAction*> found;
    // Null when there is no frame, no menu bar or no such item; of several matches, the first in
    // search order.
    if (QWidget* frame = Widget(FrameWindow))
        if (auto* bar = frame->findChild<QMenuBar*>())
            FindActions(bar, id, found);
    return found.empty() ? nullptr : found.front();
}

QMenu* ShellTest::PullDown(USHORT menuId)
{
    QAction* action = MenuAction(menuId);
    // Null also when the item has no submenu.
    return action != nullptr ? action->menu() : nullptr;
}

void ShellTest::ChooseMenu(USHORT id)
{
    QAction* action = MenuAction(id);
    ASSERT_NE(action, nullptr) << "no menu item " << id;
    action->trigger();
}

void ShellTest::PressKey(int key, Qt::KeyboardModifiers modifiers, QWidget* target)
{
    // With no target, keys go to the focus widget, or to the list box when nothing has focus.
    if (target == nullptr)
        target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                        : Widget(MainListBox);
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void ShellTest::ClickLine(int line)
{
    auto* box = qobject_cast<QAbstractScrollArea*>(Widget(MainListBox));
    ASSERT_NE(box, nullptr);
    int height = box->fontMetrics().height();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, line * height + height / 2));
}

void ShellTest::Resize(LONG cx, LONG cy)
{
    SWP placement = {};
    WinQueryWindowPos(FrameWindow, &placement);
    // Only the size changes; the position read back is passed so the corner stays put.
    WinSetWindowPos(FrameWindow, HWND_TOP, placement.x, placement.y, cx, cy, SWP_SIZE);
    Settle();
}

std::vector<std::string> ShellTest::Lines()
{
    std::vector<std::string> lines;
    LONG count = SLONGFROMMR(WinSendMsg(MainListBox, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i) {
        char text[ListLineSize];
        // Each text is cut to ListLineSize bytes, the size given with the query.
        WinSendMsg(MainListBox, LM_QUERYITEMTEXT, MPFROMLBQUERY(i, sizeof text), MPFROMP(text));
        lines.emplace_back(text);
    }
    return lines;
}

std::vector<std::string> ShellTest::Names()
{
    std::vector<std::string> names;
    for (const std::string& line : Lines())
        names.push_back(line.substr(0, line.find(' ')));
    return names;
}

std::vector<LONG> ShellTest::SelectedLines()
{
    std::vector<LONG> selected;
    LONG index = LIT_FIRST;
    for (;;) {
        // Each query asks for the next selected line after the previous index, beginning at
        // LIT_FIRST, until LIT_NONE.
        index = SLONGFROMMR(
            WinSendMsg(MainListBox, LM_QUERYSELECTION, MPFROMLONG(index), MPVOID));
        if (index == LIT_NONE)
            return selected;
        selected.push_back(index);
    }
}

std::string ShellTest::Title() { return pmtest::windowText(FrameWindow); }

BOOL ShellTest::ButtonEnabled(USHORT id)
{
    return WinIsWindowEnabled(WinWindowFromID(ClientWindow, id));
}

bool ShellTest::MenuItemEnabled(USHORT menuId, USHORT id)
{
    QMenu* menu = PullDown(menuId);
    QAction* action = MenuAction(id);
    if (menu == nullptr || action == nullptr) {
        ADD_FAILURE() << "no menu item " << id << " in menu " << menuId;
        return false;
    }
    // The pull-down is opened first, so any state set as it opens is what gets read; it is hidden
    // again afterwards.
    menu->popup(QPoint(0, 0));
    bool enabled = action->isEnabled();
    menu->hide();
    return enabled;
}

bool ShellTest::MenuItemChecked(USHORT id)
{
    QAction* action = MenuAction(id);
    // An item that is not found counts as unchecked.
    return action != nullptr && action->isChecked();
}

std::vector<USHORT> ShellTest::CheckedSortItems()
{
    std::vector<USHORT> checked;
    // All five sort items are asked, so none or more than one checked shows up in the result.
    for (USHORT id : {IDM_SORT_DATE, IDM_SORT_EXTENSION, IDM_SORT_NAME, IDM_SORT_ORIGINAL,
                      IDM_SORT_SIZE})
        if (MenuItemChecked(id))
            checked.push_back(id);
    return checked;
}

std::string ShellTest::HelpHeading()
{
    QWidget* window = HelpWindow();
    auto* text = window != nullptr ? window->findChild<QTextBrowser*>("PmHelpText") : nullptr;
    if (text == nullptr)
        return {};
    std::string plain = text->toPlainText().toStdString();
    // The first line of the help text is the panel's heading.
    return plain.substr(0, plain.find('\n'));
}

std::string ShellTest::PanelTitle(unsigned panel)
{
    // The library is read as text: a line "panel N" directly followed by "title ..." gives the
    // text after the six characters of "title ". Any other case, an unreadable library included,
    // gives a placeholder naming the panel.
    std::ifstream library(ProgramDir() + "/veska.hlp");
    std::string line;
    std::string wanted = "panel " + std::to_string(panel);
    while (std::getline(library, line))
        if (line == wanted && std::getline(library, line) && line.rfind("title ", 0) == 0)
            return line.substr(6);
    return "(no panel " + std::to_string(panel) + ")";
}

std::string ShellTest::MakeArchive(const std::string& name, const std::vector<FixtureMember>& members)
{
    // Members are written under root/stage/name and the archiver runs there with their relative
    // paths, so each stored path is member.Path; the archive goes to root/work/name.
    fs::path stage = root / "stage" / name;
    std::string command = "cd " + Quoted(stage.string()) + " && " + Quoted(ProgramDir() + "/pkzip2")
                          + " -a -P " + Quoted((root / "work" / name).string());
    for (const FixtureMember& member : members) {
        WriteMember(stage / member.Path, member);
        command += " " + Quoted(member.Path);
    }
    command += " >/dev/null";
    // A failing archiver is recorded but the path is still returned.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return (root / "work" / name).string();
}

int main(int argc, char** argv)
{
    // Process set-up comes before googletest takes its own arguments.
    DosInitProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

std::vector<std::string> InfoZipMembers(const std::string& zip)
{
    std::vector<std::string> names;
    // No archive gives an empty list, and so does output unzip cannot give.
    if (!std::filesystem::exists(zip))
        return names;
    FILE* pipe = popen(("unzip -Z1 '" + zip + "' 2>/dev/null").c_str(), "r");
    char line[1024];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string name(line);
        // Trailing CR and LF are stripped from each name.
        name.erase(name.find_last_not_of("\r\n") + 1);
        names.push_back(name);
    }
    if (pipe != nullptr)
        pclose(pipe);
    // Sorted, so results compare without regard to the order in the archive.
    std::sort(names.begin(), names.end());
    return names;
}
