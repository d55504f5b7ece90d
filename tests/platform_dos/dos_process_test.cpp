// Child processes for real: output and error on the pipe, exit codes, signals, groups, killing a tree, our own handles.
#include "pmdos.h"
#include "test_dirs.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The read end of the child's output pipe and the child's id. Start fills both; after a successful
// Start the caller must close read and wait for pid.
struct Child {
    HFILE read = 0;
    PID pid = 0;
};

// Adds the null terminator that argv needs, makes a pipe and starts args[0] with the pipe's write
// end as its output. When a nonzero code comes back, the read end has already been closed, so the
// caller owns child.read only after NO_ERROR.
APIRET Start(const std::vector<const char*>& args, Child& child)
{
    std::vector<const char*> argv = args;
    argv.push_back(nullptr);
    HFILE write;
    APIRET rc = DosMakePipe(&child.read, &write, 0);
    if (rc != NO_ERROR)
        return rc;
    rc = DosExecPgmToPipe(argv[0], argv.data(), write, &child.pid);
    DosClose(write);   // from here on only the child holds the write end
    // When the start fails nobody will ever read, so the read end is released here as well.
    if (rc != NO_ERROR)
        DosClose(child.read);
    return rc;
}

// Reads one byte at a time so nothing past the newline is consumed, which leaves later lines on
// the pipe for the next call. The newline is dropped, and end of file or an error simply ends the
// line, so a pipe that has ended yields an empty string.
std::string ReadLine(HFILE hf)
{
    std::string line;
    char c;
    USHORT n;
    while (DosRead(hf, &c, 1, &n) == NO_ERROR && n == 1 && c != '\n')
        line.push_back(c);
    return line;
}

// Drains the pipe until a read returns zero bytes. That happens once every holder of the write end
// has closed it: the child and anything the child started with that output.
std::string ReadAll(HFILE hf)
{
    std::string all;
    char buf[4096];
    USHORT n;
    while (DosRead(hf, buf, sizeof buf, &n) == NO_ERROR && n > 0)
        all.append(buf, n);
    return all;
}

// Both codes start at 0xFFFF, so a wait that never fills result does not leave zeros behind.
struct Outcome {
    std::string output;
    RESULTCODES result{ 0xFFFF, 0xFFFF };
};

// Reads all output before waiting. A child that filled the pipe would otherwise block on its write
// while the parent blocks in the wait. The tree wait must report the started child's own pid in
// ended.
Outcome RunProgram(const std::vector<const char*>& args)
{
    Outcome outcome;
    Child child;
    EXPECT_EQ(Start(args, child), NO_ERROR) << args[0];
    outcome.output = ReadAll(child.read);
    DosClose(child.read);
    PID ended = 0;
    EXPECT_EQ(DosCwait(DCWA_PROCESSTREE, DCWW_WAIT, &outcome.result, &ended, child.pid), NO_ERROR);
    EXPECT_EQ(ended, child.pid);
    return outcome;
}

// Only this path goes through /bin/sh -c, so shell syntax applies to script; RunProgram passes its
// arguments as they are.
Outcome Shell(const char* script) { return RunProgram({ "/bin/sh", "-c", script }); }

// A pid counts as ended when its /proc stat file reads back empty, or when its state is Z. The
// state is the character two past the last ')', and the last one is used because the command name
// inside the parentheses may itself hold ')'. For example, "42 (sleep) Z 1 ..." gives "Z".
bool Gone(long pid)
{
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    size_t paren = stat.rfind(')');
    return stat.empty() || (paren != std::string::npos && stat.substr(paren + 2, 1) == "Z");
}

// ---------------------------------------------------------------------------------------------
TEST(DosExecPgmToPipe, OutputAndErrorBothArriveOnThePipeInOrder)
{
    // Output and error share the one pipe, so they arrive in the order the shell wrote them. The
    // final write has no newline and must still arrive whole.
    Outcome o = Shell("echo out1; echo err1 >&2; echo out2; printf 'no end' >&2");
    EXPECT_EQ(o.output, "out1\nerr1\nout2\nno end");
    EXPECT_EQ(o.result.codeTerminate, TC_EXIT);
    EXPECT_EQ(o.result.codeResult, 0);
}

TEST(DosExecPgmToPipe, ExitCodesAndSignals)
{
    // Death by a signal shows up as 128 plus the signal number in codeResult, as in a shell's $?.
    // TERM and KILL count as a kill, while SEGV counts as a trap.
    struct { const char* script; USHORT terminate; USHORT result; } cases[] = {
        { "exit 0", TC_EXIT, 0 },
        { "exit 12", TC_EXIT, 12 },
        { "exit 255", TC_EXIT, 255 },
        { "kill -TERM $$", TC_KILLPROCESS, 128 + SIGTERM },
        { "kill -KILL $$", TC_KILLPROCESS, 128 + SIGKILL },
        { "kill -SEGV $$", TC_TRAP, 128 + SIGSEGV },
    };
    for (const auto& c : cases) {
        Outcome o = Shell(c.script);
        EXPECT_EQ(o.result.codeTerminate, c.terminate) << c.script;
        EXPECT_EQ(o.result.codeResult, c.result) << c.script;
    }
}

TEST(DosExecPgmToPipe, ArgumentsReachTheProgramExactlyWithoutAnyShell)
{
    // "sh" fills $0, and each later entry is printed in brackets on its own line. An embedded
    // blank, quotes, an empty string and shell metacharacters must all come back unchanged.
    Outcome o = RunProgram({ "/bin/sh", "-c", "printf '[%s]\\n' \"$@\"", "sh", "a b", "\"q\"", "", "$HOME;*" });
    EXPECT_EQ(o.output, "[a b]\n[\"q\"]\n[]\n[$HOME;*]\n");
}

TEST(DosExecPgmToPipe, ProgramsThatCannotStartAreReturnCodes)
{
    TempDir dir;
    // Mode 0644 leaves this script without execute permission.
    WriteFile(dir / "not-x", "#!/bin/sh\n", 0644);
    Child child;
    // Each failure to start comes back as a return code, and after a failure child holds no open
    // handle.
    EXPECT_EQ(Start({ (dir / "missing").c_str() }, child), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Start({ (dir / "not-x").c_str() }, child), ERROR_ACCESS_DENIED);
    PID pid;
    const char* argv[] = { "/bin/true", nullptr };
    // A write handle that was never opened, and an argv without a program name, are refused before
    // anything starts.
    EXPECT_EQ(DosExecPgmToPipe("/bin/true", argv, 987654, &pid), ERROR_INVALID_HANDLE);
    const char* none[] = { nullptr };
    EXPECT_EQ(DosExecPgmToPipe("/bin/true", none, 2, &pid), ERROR_INVALID_PARAMETER);
}

TEST(DosExecPgmToPipe, ChildGetsItsOwnGroupNullInputAndNoOtherDescriptor)
{
    int leaked = open("/dev/null", O_RDONLY);   // deliberately inheritable
    ASSERT_GE(leaked, 3);
    // Prints one item per line: the shell's pid, its process group (field 5 of /proc/self/stat),
    // whatever cat reads from input, where descriptor 0 points, and whether the descriptor opened
    // above exists in the shell.
    std::string script = "echo $$; cut -d' ' -f5 /proc/self/stat; cat; readlink /proc/self/fd/0; "
                         "test -e /proc/$$/fd/" + std::to_string(leaked) + " && echo leaked || echo clean";
    Child child;
    ASSERT_EQ(Start({ "/bin/sh", "-c", script.c_str() }, child), NO_ERROR);
    std::string shellPid = ReadLine(child.read);
    std::string group = ReadLine(child.read);
    // cat copies nothing from /dev/null, so this third line is readlink's output; any bytes cat
    // found would shift every later line.
    std::string input = ReadLine(child.read);
    std::string fdState = ReadLine(child.read);
    // Drains to end of file so the shell and all its commands are done with the pipe before the
    // wait.
    ReadAll(child.read);
    DosClose(child.read);
    close(leaked);
    RESULTCODES result;
    PID ended;
    ASSERT_EQ(DosCwait(DCWA_PROCESSTREE, DCWW_WAIT, &result, &ended, child.pid), NO_ERROR);
    // With sh -c the shell is the started process itself, so $$ equals the pid that was returned.
    EXPECT_EQ(shellPid, std::to_string(child.pid));
    EXPECT_EQ(group, std::to_string(child.pid)) << "the child leads a process group of its own";
    EXPECT_EQ(input, "/dev/null");
    EXPECT_EQ(fdState, "clean");
}

// Only the standard signals are ours to reset; the C library keeps two real-time ones for itself.
TEST(DosExecPgmToPipe, IgnoredSignalsOfThisProcessAreNotInherited)
{
    // SIGPIPE is ignored only while the child starts and is then restored, so the child's mask
    // shows whether that setting was passed on.
    void (*old)(int) = signal(SIGPIPE, SIG_IGN);
    Outcome o = Shell("grep SigIgn /proc/self/status | cut -f2");
    signal(SIGPIPE, old);
    // SigIgn is a hex mask with bit n-1 set for signal n. Keeping bits 0 to 30 checks signals 1 to
    // 31, so SIGPIPE (13) would show as 0x1000.
    unsigned long long ignored = std::stoull(o.output, nullptr, 16);
    EXPECT_EQ(ignored & ((1ull << 31) - 1), 0u) << o.output;
}

// Our own standard output stays ours while a child runs: what we print goes where it always
// went, and the child's output goes only to the pipe.
TEST(DosExecPgmToPipe, ParentsStandardOutputIsNeverRedirected)
{
    TempDir dir;
    // Flushes stdio first so nothing buffered earlier lands in the file that descriptor 1 is about
    // to point at.
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int file = open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    // From here descriptor 1 writes into the temp file. Comparing its inode before and during
    // Start shows whether Start replaced it.
    dup2(file, STDOUT_FILENO);
    close(file);
    struct stat before, during;
    fstat(STDOUT_FILENO, &before);

    Child child;
    APIRET rc = Start({ "/bin/sh", "-c", "echo child-out; echo child-err >&2; sleep 0.2; echo child-late" }, child);
    fstat(STDOUT_FILENO, &during);
    USHORT written;
    // Written straight to descriptor 1 while the child is still asleep, with no stdio buffering in
    // between.
    DosWrite(STDOUT_FILENO, "parent\n", 7, &written);
    std::string output = rc == NO_ERROR ? ReadAll(child.read) : "";
    if (rc == NO_ERROR) {
        DosClose(child.read);
        RESULTCODES result;
        PID ended;
        DosCwait(DCWA_PROCESSTREE, DCWW_WAIT, &result, &ended, child.pid);
    }
    // The real stdout is restored before any ASSERT can return, so gtest's own report never lands
    // in the temp file.
    dup2(saved, STDOUT_FILENO);
    close(saved);

    ASSERT_EQ(rc, NO_ERROR);
    EXPECT_EQ(before.st_ino, during.st_ino);
    EXPECT_EQ(ReadFile(dir / "stdout"), "parent\n");
    EXPECT_EQ(output, "child-out\nchild-err\nchild-late\n");
}

// ---------------------------------------------------------------------------------------------
TEST(DosKillProcess, KillsTheWholeTreeThatWouldOtherwiseRunOn)
{
    Child child;
    // The shell starts two background sleeps, prints their pids and then waits for them, so
    // without a kill this tree would run for 30 seconds.
    ASSERT_EQ(Start({ "/bin/sh", "-c", "sleep 30 & echo $!; sleep 30 & echo $!; echo started; wait" }, child),
              NO_ERROR);
    long first = std::stol(ReadLine(child.read));
    long second = std::stol(ReadLine(child.read));
    ASSERT_EQ(ReadLine(child.read), "started");

    RESULTCODES result;
    PID ended;
    // A wait without blocking confirms the shell is still running when the kill is sent.
    EXPECT_EQ(DosCwait(DCWA_PROCESS, DCWW_NOWAIT, &result, &ended, child.pid), ERROR_CHILD_NOT_COMPLETE);
    ASSERT_EQ(DosKillProcess(DKP_PROCESSTREE, child.pid), NO_ERROR);
    // The background sleeps inherited the pipe, so end of file comes only once the shell and both
    // sleeps have died.
    EXPECT_EQ(ReadAll(child.read), "") << "every holder of the pipe has ended";
    DosClose(child.read);
    ASSERT_EQ(DosCwait(DCWA_PROCESSTREE, DCWW_WAIT, &result, &ended, child.pid), NO_ERROR);
    EXPECT_EQ(result.codeResult, 128 + SIGKILL);
    EXPECT_EQ(result.codeTerminate, TC_KILLPROCESS);
    // The sleeps are not the started child, so /proc shows whether the tree kill reached them; a
    // zombie counts as gone.
    EXPECT_TRUE(Gone(first));
    EXPECT_TRUE(Gone(second));
}

TEST(DosKillProcess, RefusesAnythingButAChildNotYetWaitedFor)
{
    // Pid 0, pid 1, this process and its parent are all refused; only a started child qualifies.
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, 0), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, 1), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, static_cast<PID>(getpid())), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<PID>(getppid())), ERROR_INVALID_PROCID);
    Child child;
    ASSERT_EQ(Start({ "/bin/true" }, child), NO_ERROR);
    ReadAll(child.read);
    DosClose(child.read);
    RESULTCODES result;
    PID ended;
    ASSERT_EQ(DosCwait(DCWA_PROCESS, DCWW_WAIT, &result, &ended, child.pid), NO_ERROR);
    // Once it has been waited for, the pid is no longer a child, so both a kill and a second wait
    // refuse it.
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, child.pid), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosCwait(DCWA_PROCESS, DCWW_WAIT, &result, &ended, child.pid), ERROR_INVALID_PROCID);
}

// The request to end reaches the child and what it started, which may tidy up and exit.
TEST(DosSendSignal, AsksTheWholeTreeToEndAndLetsItExitItsOwnWay)
{
    Child child;
    // The background subshell and the outer shell each trap TERM and print ready. The outer trap
    // first waits for the subshell, then reports and exits with 7.
    ASSERT_EQ(Start({ "/bin/sh", "-c",
                      "(trap 'echo inner-asked; exit 0' TERM; echo ready; while :; do sleep 0.05; done) &"
                      " trap 'wait; echo outer-asked; exit 7' TERM; echo ready;"
                      " while :; do sleep 0.05; done" }, child),
              NO_ERROR);
    // Both readies must arrive before the signal, or a shell could be hit before its trap is set.
    ASSERT_EQ(ReadLine(child.read), "ready");
    ASSERT_EQ(ReadLine(child.read), "ready");
    // The request reaches both shells and lets their traps run, so the result is the trap's own
    // exit 7 under TC_EXIT rather than a kill.
    ASSERT_EQ(DosSendSignal(child.pid, SIG_KILLPROCESS), NO_ERROR);
    // The shell also reports the sleeps that the signal ended.
    std::string output = ReadAll(child.read);
    EXPECT_NE(output.find("inner-asked\n"), std::string::npos) << output;
    EXPECT_NE(output.find("outer-asked\n"), std::string::npos) << output;
    DosClose(child.read);
    RESULTCODES result;
    PID ended;
    ASSERT_EQ(DosCwait(DCWA_PROCESSTREE, DCWW_WAIT, &result, &ended, child.pid), NO_ERROR);
    EXPECT_EQ(result.codeTerminate, TC_EXIT);
    EXPECT_EQ(result.codeResult, 7);
}

TEST(DosSendSignal, RefusesOtherSignalsAndAnythingButAChildNotYetWaitedFor)
{
    EXPECT_EQ(DosSendSignal(static_cast<PID>(getppid()), SIG_KILLPROCESS), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosSendSignal(1, SIG_KILLPROCESS), ERROR_INVALID_PROCID);
    Child child;
    ASSERT_EQ(Start({ "/bin/true" }, child), NO_ERROR);
    // The signal check comes while the child is still unwaited, so it is the signal 9, not the
    // pid, that is refused here.
    EXPECT_EQ(DosSendSignal(child.pid, 9), ERROR_INVALID_PARAMETER);
    ReadAll(child.read);
    DosClose(child.read);
    RESULTCODES result;
    PID ended;
    ASSERT_EQ(DosCwait(DCWA_PROCESS, DCWW_WAIT, &result, &ended, child.pid), NO_ERROR);
    EXPECT_EQ(DosSendSignal(child.pid, SIG_KILLPROCESS), ERROR_INVALID_PROCID);
}

TEST(DosCwait, ProcessTreeWaitsForWhatTheChildLeftRunning)
{
    TempDir dir;
    // The background subshell sends its output to /dev/null, so the pipe ends at once. Only the
    // tree wait in RunProgram can then hold on for the 0.3 s until mark is written.
    std::string script = "(sleep 0.3; echo late > '" + (dir / "mark") + "') >/dev/null 2>&1 & echo parent";
    Outcome o = Shell(script.c_str());
    EXPECT_EQ(o.output, "parent\n");
    EXPECT_EQ(ReadFile(dir / "mark"), "late\n") << "the grandchild had finished when the wait returned";
}

}  // namespace
