// The internal-error prompt after a failed platform call or a broken assumption, from any thread.
#include "diag.h"

#include "globals.h"
#include "ids.h"
#include "pmdos.h"
#include "pmwin.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::atomic<USHORT> PmErrorReported;   // set on the main thread, read by any
thread_local bool OnWorkerThread;
HWND ReportWindow;

const char PromptFormat[] = "Internal error\n\rAssert in %s line %d\n\rLast error: %s";
const char PromptQuestion[] = "\n\rAbort VESKA?";
const char NoLastError[] = "n/a";
const char UnknownLastError[] = "unknown";
const char ReportClass[] = "VeskaReports";
const char ModuleMisc[] = "misc";
constexpr USHORT PromptStyle = MB_SYSTEMMODAL | MB_YESNO;
constexpr USHORT AbortExitCode = 1;

// A worker's question, answered on the main thread. One question is out at a time, and its
// semaphore lives as long as the process: a semaphore closed right after its wait could be
// freed while the main thread is still inside the call that cleared it.
struct PromptRequest {
    const char* Text;
    USHORT Answer;
};
std::mutex PromptLock;
RAMSEM PromptAnswered;

// The first message of an error-information block.
const char* FirstErrorMessage(PERRINFO info)
{
    if (info->cDetailLevel == 0)
        return UnknownLastError;
    const char* block = reinterpret_cast<const char*>(info);
    USHORT offsets[1];
    std::memcpy(offsets, block + info->offaoffszMsg, sizeof offsets);
    return block + offsets[0];
}

MRESULT REPORTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_SHOWPROMPT)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    auto* request = static_cast<PromptRequest*>(PVOIDFROMMP(mp1));
    request->Answer = ShowMessage(request->Text, HWND_DESKTOP, PromptStyle);
    DosSemClear(&PromptAnswered);
    return MRFROMSHORT(0);
}

// A worker never touches a window: it hands the prompt to the main thread and waits. When
// the main thread cannot be reached, the prompt goes to standard error and the run carries
// on as after "No".
USHORT AskFromWorker(const char* prompt)
{
    std::lock_guard<std::mutex> oneAtATime(PromptLock);
    PromptRequest request = {prompt, MBID_NO};
    DosSemSet(&PromptAnswered);
    if (ReportWindow == NULLHANDLE
        || !WinPostMsg(ReportWindow, WM_SHOWPROMPT, MPFROMP(&request), MPVOID)) {
        std::fprintf(stderr, "%s\n", prompt);
        return MBID_NO;
    }
    DosSemWait(&PromptAnswered, SEM_INDEFINITE_WAIT);
    return request.Answer;
}

}  // namespace

void MarkWorkerThread() { OnWorkerThread = true; }

void PrepareWorkerReports()
{
    if (ReportWindow != NULLHANDLE && WinIsWindow(AnchorBlock, ReportWindow))
        return;
    WinRegisterClass(AnchorBlock, ReportClass, REPORTWNDPROC, 0, 0);
    ReportWindow = WinCreateWindow(HWND_OBJECT, ReportClass, "", 0, 0, 0, 0, 0, NULLHANDLE,
                                   HWND_BOTTOM, 0, nullptr, nullptr);
}

void FormatInternalError(const char* module, USHORT line, const char* lastError, char* prompt)
{
    constexpr std::size_t QuestionLength = sizeof PromptQuestion - 1;
    std::snprintf(prompt, InternalErrorSize - QuestionLength, PromptFormat, module,
                  static_cast<int>(line), lastError);
    std::strcat(prompt, PromptQuestion);
}

USHORT ReportInternalError(const char* module, USHORT line)
{
    PERRINFO info = nullptr;
    const char* lastError = NoLastError;
    if (PmErrorReported) {
        info = WinGetErrorInfo(AnchorBlock);
        lastError = info != nullptr ? FirstErrorMessage(info) : UnknownLastError;
    }
    char prompt[InternalErrorSize];
    DosEnterCritSec();
    FormatInternalError(module, line, lastError, prompt);
    DosExitCritSec();
    if (info != nullptr)
        WinFreeErrorInfo(info);
    USHORT answer = OnWorkerThread ? AskFromWorker(prompt)
                                   : ShowMessage(prompt, HWND_DESKTOP, PromptStyle);
    if (answer == MBID_YES)
        DosExit(EXIT_PROCESS, AbortExitCode);
    return answer;
}

USHORT ReportPmFailure(const char* module, USHORT line)
{
    PmErrorReported = 1;
    return ReportInternalError(module, line);
}

void CheckDos(APIRET code)
{
    if (code != NO_ERROR)
        ReportInternalError(ModuleMisc, __LINE__);
}

void* CheckAlloc(void* pointer)
{
    if (pointer == nullptr)
        ReportInternalError(ModuleMisc, __LINE__);
    return pointer;
}
