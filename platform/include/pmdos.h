// Control-program services: environment, paths, files, modules, memory, pipes, child processes, semaphores, threads.
#pragma once

#include "pmtypes.h"

// ---------------------------------------------------------------------------------------------
// Return codes (APIRET). Values follow the documented control-program codes.
#define NO_ERROR                    0
#define ERROR_INVALID_FUNCTION      1
#define ERROR_FILE_NOT_FOUND        2
#define ERROR_PATH_NOT_FOUND        3
#define ERROR_TOO_MANY_OPEN_FILES   4
#define ERROR_ACCESS_DENIED         5
#define ERROR_INVALID_HANDLE        6
#define ERROR_NOT_ENOUGH_MEMORY     8
#define ERROR_INVALID_DRIVE         15
#define ERROR_NO_MORE_FILES         18
#define ERROR_WRITE_FAULT           29
#define ERROR_READ_FAULT            30
#define ERROR_FILE_EXISTS           80
#define ERROR_INVALID_PARAMETER     87
#define ERROR_NO_PROC_SLOTS         89
#define ERROR_INVALID_FREQUENCY     100
#define ERROR_BROKEN_PIPE           109
#define ERROR_BUFFER_OVERFLOW       111
#define ERROR_SEM_TIMEOUT           121
#define ERROR_INVALID_NAME          123
#define ERROR_INVALID_LEVEL         124
#define ERROR_PROC_NOT_FOUND        127
#define ERROR_WAIT_NO_CHILDREN      128
#define ERROR_CHILD_NOT_COMPLETE    129
#define ERROR_MAX_THRDS_REACHED     164
#define ERROR_BAD_EXE_FORMAT        193
#define ERROR_ENVVAR_NOT_FOUND      203
#define ERROR_FILENAME_EXCED_RANGE  206
#define ERROR_INVALID_PROCID        303
#define ERROR_CRITSEC_OVERFLOW      309
#define ERROR_CRITSEC_UNDERFLOW     310

typedef ULONG HFILE;              // a file descriptor number
typedef HFILE* PHFILE;
typedef ULONG PID;                // a process id (Linux ids need more than 16 bits)
typedef PID*  PPID;
typedef ULONG TID;
typedef TID*  PTID;
typedef HMODULE* PHMODULE;
typedef void (*PFN)(void);
typedef PFN* PPFN;

// ---------------------------------------------------------------------------------------------
// Process start hook: call first thing in main, before any thread exists. Sets COMSPEC to the
// `cmd` beside the running executable when the environment has none (and that file exists),
// appends the executable's directory to PATH when it holds pkzip2 and pkunzip2, and keeps
// argc/argv for DosGetEnv's command line.
void DosInitProcess(int argc, char** argv);

// ---------------------------------------------------------------------------------------------
// Process-wide switches and ending.
#define HARDERROR_DISABLE 0
#define HARDERROR_ENABLE  1
APIRET DosError(USHORT fEnable);          // no hard-error pop-ups exist on Linux: only checked

#define EXIT_THREAD  0
#define EXIT_PROCESS 1
// EXIT_PROCESS ends at once (_exit): no destructors, no atexit handlers, whatever threads run.
[[noreturn]] void DosExit(USHORT fTerminate, USHORT usExitCode);

APIRET DosBeep(USHORT usFrequency, USHORT usDuration);   // 37..32767 Hz

// Critical sections: one process-wide (recursive) mutex, since threads cannot be suspended.
APIRET DosEnterCritSec(void);
APIRET DosExitCritSec(void);

// ---------------------------------------------------------------------------------------------
// Environment. DosScanEnv gives a pointer into the process environment (valid until it changes).
APIRET DosScanEnv(PCSZ pszVarName, PCSZ* ppszResult);

// DosGetEnv: a segment whose command line (at *poffCmd) is the real path of the running
// executable, a zero byte, the arguments joined by blanks, two zero bytes. The environment
// part of that segment is empty: look variables up with DosScanEnv.
APIRET DosGetEnv(PUSHORT pselEnv, PUSHORT poffCmd);

// ---------------------------------------------------------------------------------------------
// Paths and files. There are no drives: the whole file system is one drive, number 3.
#define DSP_IMPLIEDCUR   0x0001   // accepted but never honoured: the current directory is not searched
#define DSP_PATHREF      0x0002   // pszPathOrName names an environment variable holding the path
#define DSP_IGNORENETERR 0x0004

// Searches each absolute directory of the ':'-separated path in turn (empty and relative
// entries are skipped: they would name the current directory) for a regular file pszFilename.
// A name holding '/' is taken as it stands. The full name goes to pBuf.
APIRET DosSearchPath(USHORT usControl, PCSZ pszPathOrName, PCSZ pszFilename,
                     PBYTE pBuf, USHORT cbBuf);

#define FAPPTYP_NOTSPEC         0x0000
#define FAPPTYP_NOTWINDOWCOMPAT 0x0001
#define FAPPTYP_WINDOWCOMPAT    0x0002
#define FAPPTYP_WINDOWAPI       0x0003
#define FAPPTYP_BOUND           0x0008
#define FAPPTYP_DLL             0x0010
#define FAPPTYP_DOS             0x0020
// A program that can run here (executable by the user, and an ELF program for this machine or
// a "#!" script) gives FAPPTYP_WINDOWCOMPAT; any other existing file gives FAPPTYP_DOS.
APIRET DosQAppType(PCSZ pszPrgName, PUSHORT pusType);

#define FIL_QUERYFULLNAME 5
#define FIL_NAMEISVALID   6
// FIL_NAMEISVALID: not empty, every component at most 255 bytes, the whole below PATH_MAX.
// FIL_QUERYFULLNAME: the absolute, lexically normalised name into pBuf; need not exist.
APIRET DosQPathInfo(PCSZ pszPath, USHORT usInfoLevel, PBYTE pBuf, USHORT cbBuf, ULONG ulReserved);

#define FILE_NORMAL    0x0000
#define FILE_READONLY  0x0001
#define FILE_HIDDEN    0x0002
#define FILE_SYSTEM    0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED  0x0020

#define HDIR_SYSTEM 0x0001
#define HDIR_CREATE 0xFFFF
typedef USHORT HDIR;
typedef HDIR* PHDIR;

// A file's identity: device, inode, size and modification time (nanoseconds). Two readings
// that differ mean the file was replaced, changed or moved in between. FALSE (and zeros) when
// the file cannot be found or read.
typedef struct _PMFILEID {
    unsigned long long dev, ino, size, mtime;
} PMFILEID, *PPMFILEID;
BOOL PmQueryFileIdentity(PCSZ pszPath, PPMFILEID pid);
BOOL PmSameFileIdentity(const PMFILEID* a, const PMFILEID* b);

#define CCHMAXPATHCOMP 256
typedef struct _FDATE { USHORT date; } FDATE;   // day 0-4, month 5-8, years since 1980 9-15
typedef struct _FTIME { USHORT time; } FTIME;   // two-seconds 0-4, minutes 5-10, hours 11-15
typedef struct _FILEFINDBUF {
    FDATE  fdateCreation;
    FTIME  ftimeCreation;
    FDATE  fdateLastAccess;
    FTIME  ftimeLastAccess;
    FDATE  fdateLastWrite;
    FTIME  ftimeLastWrite;
    ULONG  cbFile;
    ULONG  cbFileAlloc;
    USHORT attrFile;
    UCHAR  cchName;
    CHAR   achName[CCHMAXPATHCOMP];
} FILEFINDBUF, *PFILEFINDBUF;

// One name, no wildcards (stat): a directory is found only when usAttribute has
// FILE_DIRECTORY. Nothing found: ERROR_NO_MORE_FILES. There is nothing to find next.
APIRET DosFindFirst(PCSZ pszFileName, PHDIR phdir, USHORT usAttribute, PFILEFINDBUF pfindbuf,
                    USHORT cbBuf, PUSHORT pcSearch, ULONG ulReserved);
APIRET DosFindClose(HDIR hdir);

// The current directory as an absolute path ("/home/user"); *pcbBuf receives the size needed
// (with the zero) when the buffer is too small. usDrive must be 0 (current) or 3.
APIRET DosQCurDir(USHORT usDrive, PBYTE pszPathBuf, PUSHORT pcbPathBuf);
#define PM_ONLY_DRIVE 3
APIRET DosQCurDisk(PUSHORT pusDrive, PULONG pulLogicalDrives);
APIRET DosSelectDisk(USHORT usDrive);
APIRET DosChDir(PCSZ pszDirPath, ULONG ulReserved);

#define Q_MAX_PATH_LENGTH 0
APIRET DosQSysInfo(USHORT usIndex, PBYTE pbSysInfo, USHORT cbSysInfo);

// ---------------------------------------------------------------------------------------------
// Modules (dlopen/dlsym). On failure pszFailName receives the loader's reason.
APIRET DosLoadModule(PSZ pszFailName, USHORT cbFailName, PCSZ pszModName, PHMODULE phmod);
APIRET DosGetProcAddr(HMODULE hmod, PCSZ pszProcName, PPFN ppfn);
APIRET DosFreeModule(HMODULE hmod);

// ---------------------------------------------------------------------------------------------
// Segments: zero-filled blocks behind a 16-bit selector. Sizes above 64 KB are allowed (a drop
// of many paths needs them); a size of 0 stands for 65536.
typedef USHORT SEL;
typedef SEL* PSEL;
#define SEG_NONSHARED   0x0000
#define SEG_GIVEABLE    0x0001
#define SEG_GETTABLE    0x0002
#define SEG_DISCARDABLE 0x0004
APIRET DosAllocSeg(ULONG cbSize, PSEL psel, USHORT fsAlloc);
APIRET DosFreeSeg(SEL sel);

PVOID  PmSegmentAddress(SEL sel, ULONG offset);  // null for an unknown selector
SEL    PmSegmentOf(const void* p);               // 0 when p lies in no segment
ULONG  PmSegmentOffset(const void* p);
#define MAKEP(sel, off)  PmSegmentAddress((SEL)(sel), (ULONG)(off))
#define SELECTOROF(p)    PmSegmentOf((const void*)(p))
#define OFFSETOF(p)      PmSegmentOffset((const void*)(p))

// ---------------------------------------------------------------------------------------------
// Files and pipes. Every descriptor made here is close-on-exec.
APIRET DosMakePipe(PHFILE phfRead, PHFILE phfWrite, USHORT cbPipe);   // cbPipe 0: the default
// Reads what is there, up to cbBuf bytes; *pcbBytesRead 0 means end of file.
APIRET DosRead(HFILE hf, PVOID pBuf, USHORT cbBuf, PUSHORT pcbBytesRead);
APIRET DosWrite(HFILE hf, const void* pBuf, USHORT cbBuf, PUSHORT pcbBytesWritten);
APIRET DosClose(HFILE hf);
APIRET DosPutMessage(HFILE hf, USHORT cbMsg, const CHAR* pchMsg);      // hf 2: standard error

// Opening files. Only what the program needs is offered: creating a new file for writing, in
// which case an existing file or symbolic link of that name is never opened or followed
// (ERROR_FILE_EXISTS) and the new file is readable and writable by its owner alone.
#define OPEN_ACTION_FAIL_IF_EXISTS   0x0000
#define OPEN_ACTION_CREATE_IF_NEW    0x0010
#define OPEN_ACCESS_WRITEONLY        0x0001
#define OPEN_SHARE_DENYREADWRITE     0x0010
#define FILE_CREATED                 2
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PUSHORT pusAction, ULONG ulFileSize,
               USHORT usAttribute, USHORT fsOpenFlags, USHORT fsOpenMode, ULONG ulReserved);
// Removes a file (never a directory); a symbolic link is removed itself, not its target.
APIRET DosDelete(PCSZ pszFileName, ULONG ulReserved);

// ---------------------------------------------------------------------------------------------
// Child processes. The child starts in a process group of its own, with its standard output
// AND standard error both on hfOutput and its standard input on /dev/null; no other descriptor
// of this process reaches it, and this process's own standard handles are never touched (the
// call is safe while other threads print). apszArgs is argv: apszArgs[0] is the program's own
// name, the vector ends with a null pointer. pszProgram is a path, not searched on PATH.
APIRET DosExecPgmToPipe(PCSZ pszProgram, PCSZ const apszArgs[], HFILE hfOutput, PPID ppid);

typedef struct _RESULTCODES {
    USHORT codeTerminate;   // TC_*
    USHORT codeResult;      // exit code; 128 + signal number when a signal ended the child
} RESULTCODES, *PRESULTCODES;
#define TC_EXIT        0
#define TC_HARDERROR   1
#define TC_TRAP        2
#define TC_KILLPROCESS 3

#define DCWA_PROCESS     0
#define DCWA_PROCESSTREE 1   // also waits until no process of the child's group is left
#define DCWW_WAIT        0
#define DCWW_NOWAIT      1
// pid: a child started by DosExecPgmToPipe and not yet waited for.
APIRET DosCwait(USHORT fScope, USHORT fWait, PRESULTCODES pres, PPID ppidOut, PID pid);

#define DKP_PROCESSTREE 0    // the child and its whole process group
#define DKP_PROCESS     1
// Kills (SIGKILL) only children started here and not yet waited for.
APIRET DosKillProcess(USHORT fScope, PID pid);

// The catchable request to end (SIGTERM): the program may tidy up before it exits.
#define SIG_KILLPROCESS 3
// Sends the signal to the child and its whole process group; only to children started here
// and not yet waited for, like DosKillProcess.
APIRET DosSendSignal(PID pid, USHORT usSigNumber);

// ---------------------------------------------------------------------------------------------
// RAM semaphores used as events: a 32-bit word, zero (clear) before first use, declared by the
// user (e.g. `static RAMSEM DoneSem;`). Set: not available; Clear: every waiter goes on.
// A word in use holds a small event of the platform; DosCloseSem gives it back (and zeroes the
// word) when the word's memory is about to go, e.g. for semaphores made anew per command.
typedef ULONG RAMSEM;
typedef RAMSEM* PRAMSEM;
#define SEM_INDEFINITE_WAIT  (-1L)
#define SEM_IMMEDIATE_RETURN 0L
APIRET DosSemSet(PRAMSEM psem);
APIRET DosSemClear(PRAMSEM psem);
APIRET DosSemWait(PRAMSEM psem, LONG lTimeout);   // ms; ERROR_SEM_TIMEOUT when it stays set
APIRET DosCloseSem(PRAMSEM psem);                 // no waiter may be left

// ---------------------------------------------------------------------------------------------
// Threads (std::thread, detached). The stack size of the documented calls is not ours to set.
// A thread that cannot be started gives ERROR_MAX_THRDS_REACHED and nothing runs.
typedef void (*PFNTHREAD)(PVOID pArg);
APIRET DosCreateThread(PFNTHREAD pfn, PVOID pArg, PTID ptid);
