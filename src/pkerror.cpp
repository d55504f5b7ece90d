// The archivers' exit codes explained in words.
#include "pkerror.h"

#include "cmd.h"
#include "dlg.h"
#include "diag.h"
#include "globals.h"
#include "progress.h"
#include "winstate.h"

#include <cstdio>

const ExitCodeEntry PkzipExitCodes[] = {
    {1, "Bad file name or file specification"},
    {2, "Error in ZIP file"},
    {3, nullptr},
    {4, "Insufficient Memory"},
    {5, nullptr},
    {6, nullptr},
    {7, nullptr},
    {8, nullptr},
    {9, nullptr},
    {10, nullptr},
    {11, nullptr},
    {12, "No files found for specified action"},
    {13, "File not found"},
    {14, "Disk full"},
    {15, "ZIP file is read-only and can not be modified"},
    {16, "Bad or illegal parameters specified"},
    {17, "Too many files"},
    {0, nullptr},
};

const ExitCodeEntry PkunzipExitCodes[] = {
    {1, "Warning error (such as failed CRC check)"},
    {2, "Error in ZIP file"},
    {3, nullptr},
    {4, "Insufficient Memory"},
    {5, nullptr},
    {6, nullptr},
    {7, nullptr},
    {8, nullptr},
    {9, "File not found"},
    {10, "Bad or illegal parameters specified"},
    {11, "No files found for action"},
    {50, "Disk full"},
    {51, "Unexpected EOF in ZIP file"},
    {0, nullptr},
};

void FormatExitCodeText(const ExitCodeEntry* table, USHORT code, char* buffer, int size)
{
    const char* message = nullptr;
    for (const ExitCodeEntry* entry = table; entry->Code != 0; ++entry) {
        if (entry->Message != nullptr)
            message = entry->Message;
        if (entry->Code == code) {
            std::snprintf(buffer, size, "Error %u:\n%s", static_cast<unsigned>(code), message);
            return;
        }
    }
    std::snprintf(buffer, size, "Unknown error %d", static_cast<int>(code));
}

// What a stopped command left behind, in the user's words: the archivers never leave a file
// half written, and after adding or deleting the list is read again.
struct StoppedText {
    USHORT Action;
    const char* Text;
};

const StoppedText StoppedTexts[] = {
    {ProgressAdding, "Stopped.\nThe list shows what the ZIP file holds now."},
    {ProgressDeleting, "Stopped.\nThe list shows what the ZIP file holds now."},
    {ProgressExtracting, "Stopped.\nEvery file extracted before the stop is complete."},
    {ProgressListing, "Stopped.\nThe list of the ZIP file was not read."},
};

void ReportStopped()
{
    const char* text = "Stopped.";
    for (const StoppedText& stopped : StoppedTexts)
        if (stopped.Action == CommandStopped)
            text = stopped.Text;
    Trace(text);
    ClearBusy();
    ShowMessage(text, ClientWindow, MB_OK | MB_ICONASTERISK);
}

// Once the user has closed the program during a command, the killed command's code is not
// explained: a dialog then would only hold up the ending. A command the user stopped has no
// failure to explain, whatever code it ended with.
void ReportExitCode(const ExitCodeEntry* table)
{
    if (QuitReceived)
        return;
    if (CommandStopped) {
        ReportStopped();
        return;
    }
    FormatExitCodeText(table, ExitCode, MessageBuffer, PathBufferSize);
    ShowErrorDialog(MessageBuffer);
}

void ReportPkzipError() { ReportExitCode(PkzipExitCodes); }

void ReportPkunzipError() { ReportExitCode(PkunzipExitCodes); }
