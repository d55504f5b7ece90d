// Child processes: started with posix_spawn in a group of their own with output on a pipe; waited for; asked to end; killed.
#include "dos_util.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr USHORT signalExitBase = 128;
constexpr auto groupPollInterval = std::chrono::milliseconds(5);

// Children started here and not yet reaped. A child is reaped only under this lock, and only
// after its group has emptied, so while it is listed its id and its group id cannot belong to
// anyone else: a kill can never reach an unrelated process.
std::mutex childLock;
std::map<pid_t, bool> children;   // pid -> ended (a zombie waiting to be reaped)

bool IsOpen(HFILE hf) { return fcntl(static_cast<int>(hf), F_GETFD) != -1; }

// A child must not inherit the parent's ignored or blocked signals (a GUI toolkit may ignore
// SIGPIPE): an archiver writing into a pipe that nobody reads must end, not spin.
void PrepareAttributes(posix_spawnattr_t& attr)
{
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Output and error both go to the pipe; input reads nothing, so a child in a background group
// can never stop on the terminal; nothing else of this process is passed on.
void PrepareActions(posix_spawn_file_actions_t& actions, int output)
{
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
}

RESULTCODES ResultOf(const siginfo_t& info)
{
    if (info.si_code == CLD_EXITED)
        return RESULTCODES{ TC_EXIT, static_cast<USHORT>(info.si_status) };
    int sig = info.si_status;
    bool killed = sig == SIGKILL || sig == SIGTERM || sig == SIGINT || sig == SIGHUP;
    return RESULTCODES{ static_cast<USHORT>(killed ? TC_KILLPROCESS : TC_TRAP),
                        static_cast<USHORT>(signalExitBase + sig) };
}

// Waits for the child to end without reaping it: as a zombie it keeps its id reserved.
APIRET WaitEnded(pid_t pid, bool block, siginfo_t& info)
{
    std::memset(&info, 0, sizeof info);
    int options = WEXITED | WNOWAIT | (block ? 0 : WNOHANG);
    int rc;
    do
        rc = waitid(P_PID, static_cast<id_t>(pid), &info, options);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return ERROR_WAIT_NO_CHILDREN;
    return info.si_pid == pid ? NO_ERROR : ERROR_CHILD_NOT_COMPLETE;
}

// Whether a living process other than the leader is still in the group (zombies do not count:
// they run no more, and whoever adopted them reaps them).
bool GroupHasOthers(pid_t group)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (dirent* entry = readdir(proc)) {
        char* end;
        long id = std::strtol(entry->d_name, &end, 10);
        if (*end || id <= 0 || id == group)
            continue;
        std::string path = std::string("/proc/") + entry->d_name + "/stat";
        FILE* file = std::fopen(path.c_str(), "r");
        if (!file)
            continue;
        char line[512];
        size_t n = std::fread(line, 1, sizeof line - 1, file);
        std::fclose(file);
        line[n] = '\0';
        const char* afterName = std::strrchr(line, ')');
        char state;
        long parent, pgrp;
        if (afterName && std::sscanf(afterName + 1, " %c %ld %ld", &state, &parent, &pgrp) == 3
            && pgrp == group && state != 'Z') {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

bool WaitGroupEmpty(pid_t group, bool block)
{
    while (GroupHasOthers(group)) {
        if (!block)
            return false;
        std::this_thread::sleep_for(groupPollInterval);
    }
    return true;
}

bool IsListed(pid_t pid)
{
    return children.count(pid) != 0;
}

}  // namespace

APIRET DosExecPgmToPipe(PCSZ pszProgram, PCSZ const apszArgs[], HFILE hfOutput, PPID ppid)
{
    if (!pszProgram || !*pszProgram || !apszArgs || !apszArgs[0] || !ppid)
        return ERROR_INVALID_PARAMETER;
    if (!IsOpen(hfOutput))
        return ERROR_INVALID_HANDLE;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    PrepareAttributes(attr);
    PrepareActions(actions, static_cast<int>(hfOutput));
    pid_t pid = 0;
    int err = posix_spawn(&pid, pszProgram, &actions, &attr, const_cast<char* const*>(apszArgs), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0)
        return DosErrorFromErrno(err);
    {
        std::lock_guard<std::mutex> guard(childLock);
        children[pid] = false;
    }
    *ppid = static_cast<PID>(pid);
    return NO_ERROR;
}

// DCWA_PROCESSTREE also waits until no other living process is left in the child's group, so
// whatever the child started has finished too before the result is given.
APIRET DosCwait(USHORT fScope, USHORT fWait, PRESULTCODES pres, PPID ppidOut, PID pid)
{
    if (fScope > DCWA_PROCESSTREE || fWait > DCWW_NOWAIT || !pres || !ppidOut)
        return ERROR_INVALID_PARAMETER;
    pid_t child = static_cast<pid_t>(pid);
    {
        std::lock_guard<std::mutex> guard(childLock);
        if (child <= 0 || !IsListed(child))
            return ERROR_INVALID_PROCID;
    }
    bool block = fWait == DCWW_WAIT;
    siginfo_t info;
    APIRET rc = WaitEnded(child, block, info);
    if (rc == NO_ERROR && fScope == DCWA_PROCESSTREE && !WaitGroupEmpty(child, block))
        rc = ERROR_CHILD_NOT_COMPLETE;
    if (rc == ERROR_CHILD_NOT_COMPLETE)
        return rc;
    std::lock_guard<std::mutex> guard(childLock);
    children.erase(child);
    if (rc != NO_ERROR)
        return rc;
    waitpid(child, nullptr, WNOHANG);
    *pres = ResultOf(info);
    *ppidOut = pid;
    return NO_ERROR;
}

APIRET DosKillProcess(USHORT fScope, PID pid)
{
    if (fScope > DKP_PROCESS)
        return ERROR_INVALID_PARAMETER;
    pid_t child = static_cast<pid_t>(pid);
    std::lock_guard<std::mutex> guard(childLock);
    if (child <= 1 || !IsListed(child))
        return ERROR_INVALID_PROCID;
    bool reached = kill(child, SIGKILL) == 0;
    if (fScope == DKP_PROCESSTREE)
        reached = kill(-child, SIGKILL) == 0 || reached;
    return reached ? NO_ERROR : ERROR_INVALID_PROCID;
}

APIRET DosSendSignal(PID pid, USHORT usSigNumber)
{
    if (usSigNumber != SIG_KILLPROCESS)
        return ERROR_INVALID_PARAMETER;
    pid_t child = static_cast<pid_t>(pid);
    std::lock_guard<std::mutex> guard(childLock);
    if (child <= 1 || !IsListed(child))
        return ERROR_INVALID_PROCID;
    bool reached = kill(child, SIGTERM) == 0;
    reached = kill(-child, SIGTERM) == 0 || reached;
    return reached ? NO_ERROR : ERROR_INVALID_PROCID;
}
