// The command runner against real child processes: line rules, exit codes, the line limit
// killing a process tree, a quit during a command, and repeated commands.
#include "cmd.h"
#include "diag.h"
#include "engine_env.h"
#include "globals.h"
#include "ids.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

extern HWND RunnerWindow;   // the runner's own window, made by the first command

namespace {

// Walks the captured output list from its head in order, so a test sees the lines exactly as the
// runner stored them, including the empty last line that a final line break leaves.
std::vector<std::string> CapturedLines()
{
    std::vector<std::string> lines;
    for (const OutputLine* line = OutputLines.Head; line != nullptr; line = line->Next)
        lines.push_back(line->Text);
    return lines;
}

class Runner : public EngineTest {
protected:
    // LimitOutput is a global that some tests turn on, so every test starts with it off. TearDown
    // also clears QuitReceived, because a set quit would stop the commands of later tests.
    void SetUp() override
    {
        EngineTest::SetUp();
        child_ = UseCommandProcessor();
        LimitOutput = 0;
    }
    void TearDown() override
    {
        LimitOutput = 0;
        QuitReceived = 0;
        EngineTest::TearDown();
    }
    // Runs the test child with the given commands through the command processor.
    void RunChild(const std::string& commands)
    {
        std::string line = child_ + " " + commands;
        // The command line goes into a fixed global buffer of PathBufferSize bytes; this check
        // stops a line that would not fit with its terminator before strcpy writes it.
        ASSERT_LT(line.size(), static_cast<std::size_t>(PathBufferSize)) << line;
        std::strcpy(CommandLine, line.c_str());
        RunCommand();
    }
    std::string child_;
};

using LineList = std::vector<std::string>;

TEST_F(Runner, LineRulesOnRealOutput)
{
    struct OutputCase {
        const char* commands;
        LineList lines;
    };
    // The child's arguments carry backslash escapes for CR and LF. Output ending in a break leaves
    // an empty last line, and empty output gives one empty line. A lone CR is dropped, so "x\ry"
    // becomes "xy". 1500 characters with no break are split after 1000, and a break right after a
    // full 1000-character line still makes its own empty line. Lines written to stderr are
    // captured in order among stdout's.
    const OutputCase cases[] = {
        {"out a\\r\\nb\\r\\n", {"a", "b", ""}},
        {"", {""}},
        {"out no-end", {"no-end"}},
        {"out x\\ry\\n\\n", {"xy", "", ""}},
        {"repeat L 1500", {std::string(1000, 'L'), std::string(500, 'L')}},
        {"repeat k 1000 out \\n", {std::string(1000, 'k'), "", ""}},
        {"out one\\n err two\\n out three\\n", {"one", "two", "three", ""}},
    };
    for (const OutputCase& c : cases) {
        RunChild(c.commands);
        EXPECT_EQ(ExitCode, 0) << c.commands;
        EXPECT_EQ(CapturedLines(), c.lines) << c.commands;
    }
}

TEST_F(Runner, ExitCodes)
{
    struct CodeCase {
        const char* commands;
        USHORT code;
    };
    // A child ended by a signal gives 128 plus the signal's number, so signal 15 gives 143 and
    // signal 9 gives 137.
    const CodeCase cases[] = {
        {"exit 0", 0}, {"exit 12", 12}, {"exit 254", 254}, {"exit 1", 1},
        {"signal 15", 128 + SIGTERM}, {"signal 9", 128 + SIGKILL},
    };
    for (const CodeCase& c : cases) {
        RunChild(c.commands);
        EXPECT_EQ(ExitCode, c.code) << c.commands;
    }
    // Even after commands ended by signals, no command is left marked as running.
    EXPECT_EQ(CommandRunning, 0);
}

TEST_F(Runner, ACommandProcessorEndingWith255CountsAsSuccess)
{
    // The real cmd never ends with 255, so the test child stands in as the command processor.
    SetEnv("COMSPEC", TestChildPath());
    // An exit of 255 from the command processor itself is turned into 0, while 254 passes through
    // unchanged.
    std::strcpy(CommandLine, "testchild out x exit 255");
    RunCommand();
    EXPECT_EQ(ExitCode, 0);
    std::strcpy(CommandLine, "testchild exit 254");
    RunCommand();
    EXPECT_EQ(ExitCode, 254);
    // A command processor ended by a signal gives 128 plus the signal's number, as a program
    // ended by one behind it does.
    std::strcpy(CommandLine, "testchild signal 15");
    RunCommand();
    EXPECT_EQ(ExitCode, 128 + SIGTERM);
}

TEST_F(Runner, AllLinesWithoutTheLimit)
{
    RunChild("lines 300");
    LineList lines = CapturedLines();
    // 300 lines, each ending in a break, give 301 entries, the last one empty.
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines[299], "line 300");
    EXPECT_EQ(lines[300], "");
}

TEST_F(Runner, LimitStopsAt200LinesAndCountsAsSuccess)
{
    LimitOutput = 1;
    RunChild("lines 300 exit 12");
    LineList lines = CapturedLines();
    // With the limit on, 200 lines are kept and the 201st entry is the notice, which starts with
    // its own line break. The result is 0 even though the child's commands end with exit 12.
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[199], "line 200");
    EXPECT_EQ(lines[200], "\n*** Truncated at 200 lines by VESKA ***");
    EXPECT_EQ(ExitCode, 0);
}

bool ProcessGone(int pid)
{
    // Polls up to 200 times at 10 ms, about two seconds, and takes an unreadable stat file as the
    // process being gone. The state field comes right after the last ')' and a space, because the
    // command name in parentheses may itself contain ')' or spaces.
    for (int tries = 0; tries < 200; ++tries) {
        std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        if (stat.empty())
            return true;
        // A killed grandchild may linger a moment as a zombie of whoever adopts it.
        std::size_t close = stat.rfind(')');
        if (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(Runner, LimitKillsAProcessTreeThatWouldRunOn)
{
    std::string pidFile = Scratch() + "/grandchild.pid";
    LimitOutput = 1;
    // The child starts a grandchild that writes its pid to the file and runs forever. The limit
    // must end that grandchild as well as the direct child, or it would outlive the command.
    RunChild("tree " + pidFile + " forever");
    LineList lines = CapturedLines();
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines.back(), "\n*** Truncated at 200 lines by VESKA ***");
    EXPECT_EQ(ExitCode, 0);
    int grandchild = std::atoi(ReadFile(pidFile).c_str());
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(ProcessGone(grandchild));
}

TEST_F(Runner, NewCommandReplacesTheOldOutput)
{
    RunChild("out first\\n");
    RunChild("out second");
    // Only the second run's line is left, with no empty last line, since "second" ends without a
    // break.
    EXPECT_EQ(CapturedLines(), (LineList{"second"}));
}

TEST_F(Runner, RepeatedCommandsLeaveNoDescriptorsOpen)
{
    // Counts the entries under /proc/self/fd. The iterator's own descriptor is open during both
    // counts, so it cancels out.
    auto openDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    // The warm-up run makes the one-time handles, such as the runner's window, before the baseline
    // count is taken.
    RunChild("out warm-up");
    auto before = openDescriptors();
    for (int i = 0; i < 30; ++i)
        RunChild("out x");
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(Runner, QuitDuringACommandEndsItAndIsPassedOn)
{
    RunChild("out warm-up");
    // The quit is posted before the command starts, so it is already queued when the runner's wait
    // reads messages. The command must then end well inside ten seconds, although the child runs
    // forever.
    ASSERT_TRUE(WinPostMsg(RunnerWindow, WM_QUIT, MPVOID, MPVOID));
    auto started = std::chrono::steady_clock::now();
    RunChild("out before\\n forever");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(QuitReceived, 1);
    EXPECT_EQ(CommandRunning, 0);
    QMSG message = {};
    // WinGetMsg returns false on WM_QUIT, so this shows that the runner posted back the quit it
    // took from the queue.
    EXPECT_FALSE(WinGetMsg(AnchorBlock, &message, NULLHANDLE, 0, 0)) << "the quit is passed on";
    // No further command runs once the program is closing.
    std::strcpy(CommandLine, (child_ + " out late").c_str());
    RunCommand();
    // Once a quit has been received, RunCommand gives a nonzero code and a single line saying why,
    // instead of starting the child.
    EXPECT_NE(ExitCode, 0);
    EXPECT_EQ(CapturedLines(), (LineList{"The command was not run: VESKA is closing"}));
}

// Quitting asks the command to end before ending it, so that an archiver can remove its
// temporary file. (One that ignores the request is ended after the grace period, as a Stop is.)
TEST_F(Runner, QuitDuringACommandAsksItToEndFirst)
{
    RunChild("out warm-up");
    // The marker's name carries this process's id. Both files are removed first so that leftovers
    // from an earlier run cannot make the test pass.
    const std::string marker = std::filesystem::temp_directory_path() / ("vsk-tidy-" + std::to_string(getpid()));
    std::filesystem::remove(marker);
    std::filesystem::remove(marker + ".ready");
    // As soon as the child listens, well before the progress window would show (these tests
    // have no dialog resources for it).
    std::thread quitter([marker] {
        // Waits at most 2000 tries of 1 ms for the child's ".ready" file, then posts the quit
        // whether or not the file appeared.
        for (int tries = 0; tries < 2000 && !std::filesystem::exists(marker + ".ready"); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        WinPostMsg(RunnerWindow, WM_QUIT, MPVOID, MPVOID);
    });
    RunChild("tidy " + marker + " forever");
    quitter.join();
    EXPECT_EQ(QuitReceived, 1);
    EXPECT_EQ(CommandRunning, 0);
    // A timer tick or the completion notice of the ended command may come first; the quit follows.
    QMSG message = {};
    int before = 0;
    // Reads at most ten messages. WinGetMsg returns false on the quit, so a count below ten means
    // the quit did arrive.
    while (WinGetMsg(AnchorBlock, &message, NULLHANDLE, 0, 0) && before < 10) {
        EXPECT_TRUE(message.msg == WM_TIMER || message.msg == WM_COMMANDDONE)
            << "only the ended command's messages come before the quit, not " << message.msg;
        ++before;
    }
    EXPECT_LT(before, 10) << "the quit is passed on";
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the command was killed without being asked to end";
    std::filesystem::remove(marker);
    std::filesystem::remove(marker + ".ready");
}

TEST_F(Runner, ProgramMissingBehindTheCommandProcessor)
{
    // 127 is what the command processor gives for a program it cannot find, and its first output
    // line names that program.
    if (!ProgramExists("cmd"))
        GTEST_SKIP() << "needs the real command processor";
    std::strcpy(CommandLine, "no-such-program-here -vo x.zip");
    RunCommand();
    EXPECT_EQ(ExitCode, 127);
    ASSERT_FALSE(CapturedLines().empty());
    EXPECT_NE(CapturedLines()[0].find("no-such-program-here"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Runner, NoCommandProcessorIsToldAndClearsTheOldResult)
{
    RunChild("out old-listing\\n");
    ASSERT_EQ(ExitCode, 0);
    // With COMSPEC unset there is no command processor: a message box says so, and the old listing
    // is replaced by that same text rather than left in place.
    UnsetEnv("COMSPEC");
    pmtest::answerMessageBox(0).expectText("Command processor not found").press(MBID_OK);
    RunChild("out never");
    EXPECT_NE(ExitCode, 0);
    EXPECT_EQ(CapturedLines(), (LineList{"Command processor not found"}));
    EXPECT_EQ(CommandRunning, 0);
}

TEST_F(Runner, ACommandProcessorThatCannotStartIsReportedAndClearsTheOldResult)
{
    RunChild("out old-listing\\n");
    ASSERT_EQ(ExitCode, 0);
    // Here COMSPEC names a path that does not exist, so starting it fails. That shows as an
    // internal-error prompt answered No, and the result is CommandNotStartedCode with one line
    // naming the path.
    SetEnv("COMSPEC", Scratch() + "/no/such/cmd");
    pmtest::answerMessageBox(0).expectText("Assert in misc line").press(MBID_NO);
    RunChild("out never");
    EXPECT_EQ(ExitCode, CommandNotStartedCode);
    EXPECT_EQ(CapturedLines(),
              (LineList{"Could not start the command processor " + Scratch() + "/no/such/cmd"}));
    EXPECT_EQ(CommandRunning, 0);
}

// A second command that a message dispatched during the wait starts.
constexpr USHORT WM_RUN_NESTED = WM_USER + 0x50;
// The nested handler reads NestedLine and stores its results in NestedCode and NestedLines,
// because the outer command overwrites the globals when it ends.
std::string NestedLine;
USHORT NestedCode;
LineList NestedLines;

// Runs a whole command from inside the outer command's wait, when the runner dispatches the posted
// message, and saves ExitCode and the captured lines at once.
MRESULT NESTINGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_RUN_NESTED)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    std::strcpy(CommandLine, NestedLine.c_str());
    RunCommand();
    NestedCode = ExitCode;
    NestedLines = CapturedLines();
    return MRFROMSHORT(0);
}

TEST_F(Runner, ASecondCommandDuringTheWaitIsReportedAndBothComeOutWhole)
{
    WinRegisterClass(hab, "VskNesting", NESTINGPROC, 0, 0);
    HWND nesting = WinCreateWindow(HWND_OBJECT, "VskNesting", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                   HWND_BOTTOM, 0, nullptr, nullptr);
    ASSERT_NE(nesting, NULLHANDLE);
    NestedLine = child_ + " out inner\\n exit 3";
    NestedCode = 0;
    ASSERT_TRUE(WinPostMsg(nesting, WM_RUN_NESTED, MPVOID, MPVOID));
    pmtest::answerMessageBox(0).expectText("Assert in cmd line 50").press(MBID_NO);
    RunChild("sleep 300 out outer\\n exit 4");
    EXPECT_EQ(NestedCode, 3);
    EXPECT_EQ(NestedLines, (LineList{"inner", ""}));
    EXPECT_EQ(ExitCode, 4);
    EXPECT_EQ(CapturedLines(), (LineList{"outer", ""}));
    EXPECT_EQ(CommandRunning, 0);
    WinDestroyWindow(nesting);
}

TEST_F(Runner, CommandLinesAreLoggedAsTheyRun)
{
    OpenLog();
    RunChild("out 100%\\n");
    CloseLog();
    std::string log = ReadFile(Scratch() + "/state/veska/veska.log");
    // The log gets a line holding "*" before each command line. The child's backslash escapes and
    // the percent sign are written unchanged.
    EXPECT_EQ(log, "*\n" + child_ + " out 100%\\n\n");
}

}  // namespace

namespace {

// Messages a window receives while a command runs.
std::vector<USHORT> Received;

MRESULT RECORDINGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    // Records the keyboard, drop-query and mouse-move messages that the wait holds back, plus one
    // application message, WM_USER + 7, that it must still deliver.
    if (msg == WM_CHAR || msg == WM_FILEDROPQUERY || msg == WM_USER + 7 || msg == WM_MOUSEMOVE)
        Received.push_back(msg);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(Runner, TheWaitRefusesInputButDeliversEverythingElse)
{
    WinRegisterClass(hab, "VskRecording", RECORDINGPROC, 0, 0);
    HWND window = WinCreateWindow(HWND_OBJECT, "VskRecording", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                  HWND_BOTTOM, 0, nullptr, nullptr);
    ASSERT_NE(window, NULLHANDLE);
    Received.clear();
    // These are posted before the command, so they sit in the queue during the wait. Only WM_USER
    // + 7 reaches the window; the other three never do.
    WinPostMsg(window, WM_CHAR, MPFROMSHORT(KC_CHAR), MPFROMSHORT('a'));
    WinPostMsg(window, WM_FILEDROPQUERY, MPVOID, MPVOID);
    WinPostMsg(window, WM_MOUSEMOVE, MPVOID, MPVOID);
    WinPostMsg(window, WM_USER + 7, MPVOID, MPVOID);
    RunChild("sleep 200 out done");
    EXPECT_EQ(Received, std::vector<USHORT>{WM_USER + 7});
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WaitPointer) << "mouse movement shows the wait pointer";
    EXPECT_EQ(CapturedLines(), (LineList{"done"}));
    WinDestroyWindow(window);
}

}  // namespace
