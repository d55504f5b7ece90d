// The log file, the trace on standard error, the fatal pop-up and the one message-box helper.
#include "diag.h"

#include "pmdos.h"
#include "pmwin.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::FILE* LogFile;
USHORT AuxTraceEnabled;

const char MessageTitle[] = "VESKA";
const char LogDirectory[] = "/veska";
const char LogName[] = "/veska.log";
constexpr USHORT FatalBeepHz = 750;
constexpr USHORT FatalBeepMs = 200;
constexpr std::size_t StandardError = 2;
constexpr std::size_t PutMessageChunk = 0xFFFF;

// The state directory of the XDG base directories: an absolute $XDG_STATE_HOME, otherwise
// ~/.local/state (a relative value is to be ignored).
bool StateDirectory(std::string& directory)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        directory = state;
        return true;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return false;
    directory = std::string(home) + "/.local/state";
    return true;
}

void PutStandardError(const char* text, std::size_t length)
{
    while (length > 0) {
        std::size_t piece = length < PutMessageChunk ? length : PutMessageChunk;
        DosPutMessage(StandardError, static_cast<USHORT>(piece), text);
        text += piece;
        length -= piece;
    }
}

}  // namespace

BOOL LogFilePath(char* path, int size)
{
    std::string directory;
    if (!StateDirectory(directory))
        return FALSE;
    std::string full = directory + LogDirectory + LogName;
    if (full.size() >= static_cast<std::size_t>(size))
        return FALSE;
    full.copy(path, full.size());
    path[full.size()] = '\0';
    return TRUE;
}

void OpenLog()
{
    if (LogFile != nullptr)
        return;
    char path[4096];
    if (!LogFilePath(path, sizeof path))
        return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    LogFile = std::fopen(path, "a");
    if (LogFile == nullptr)
        return;
    std::setvbuf(LogFile, nullptr, _IONBF, 0);
    Trace("*");
}

void CloseLog()
{
    if (LogFile != nullptr)
        std::fclose(LogFile);
    LogFile = nullptr;
}

// A text longer than a traced line is meant to be is written whole: the log is the record of
// what ran, and a cut command line would misstate it.
void Trace(const char* text)
{
    std::string line = std::string(text) + "\n";
    if (LogFile != nullptr)
        std::fwrite(line.data(), 1, line.size(), LogFile);
    WriteAuxTrace(line.c_str());
}

void InitAuxTrace()
{
    PCSZ value = nullptr;
    if (DosScanEnv("VESKAAUX", &value) == NO_ERROR)
        AuxTraceEnabled = 1;
}

void WriteAuxTrace(const char* text)
{
    if (AuxTraceEnabled)
        PutStandardError(text, std::string_view(text).size());
}

// Standard error stands in for the text-mode screen: the text goes there once (through the
// trace when that is on, which adds no line end), then a message box without an owner waits
// for the user's acknowledgement.
void FatalPopup(const char* text)
{
    DosBeep(FatalBeepHz, FatalBeepMs);
    if (AuxTraceEnabled) {
        WriteAuxTrace(text);
    } else {
        std::string line = std::string(text) + "\n";
        PutStandardError(line.data(), line.size());
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, MessageTitle, 0,
                  MB_OK | MB_ICONHAND | MB_SYSTEMMODAL | MB_MOVEABLE);
}

USHORT ShowMessage(const char* text, HWND owner, USHORT style)
{
    return WinMessageBox(HWND_DESKTOP, owner, text, MessageTitle, 0, style | MB_MOVEABLE);
}
