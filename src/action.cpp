// The add command line, the list files that name members or dropped files, and the view marks.
#include "action.h"

#include "cmd.h"
#include "diag.h"
#include "globals.h"
#include "list.h"
#include "options.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstdio>
#include <cstring>

// Set by CreateListFile for both kinds of list; DeleteListFile clears it even when the removal
// fails, so a list is never deleted twice.
USHORT ListFileWritten;

namespace {

const char ModuleAction[] = "action";
constexpr USHORT LineRemoveList = 67;

const char ListFilePrefix[] = "vsk";
const char FallbackTemporaryDirectory[] = "/tmp";
constexpr ULONG ListFileNumbers = 100000;   // "vsk" and five digits: eight characters
// Names taken by other files are skipped; a directory full of them is given up on rather
// than searched for ever.
constexpr int CreateAttempts = 1000;
constexpr USHORT WriteChunk = 32768;

const char CannotCreate[] = "Cannot create a list file in %s: %s.\n\rThe command was not run.";
const char CannotWrite[] = "Cannot write the list file %s: %s.\n\rThe command was not run.";
const char DirectoryTooLong[] = "The temporary directory %s is too long for a list file name.\n\r"
                                "The command was not run.";

// Starts at zero, so the first name ends in 00001; MakeListFileName and CreateListFile advance the
// same counter.
ULONG ListFileCounter;

struct Reason {
    APIRET Code;
    const char* Text;
};

// Any code not listed here gets the general text from ReasonText.
constexpr Reason Reasons[] = {
    {ERROR_PATH_NOT_FOUND, "the directory does not exist"},
    {ERROR_FILE_NOT_FOUND, "the directory does not exist"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {ERROR_WRITE_FAULT, "the disk is full"},
    {ERROR_FILE_EXISTS, "every free name is taken"},
    {ERROR_TOO_MANY_OPEN_FILES, "too many open files"},
    {ERROR_FILENAME_EXCED_RANGE, "the name is too long"},
};

const char* ReasonText(APIRET code)
{
    for (const Reason& reason : Reasons)
        if (reason.Code == code)
            return reason.Text;
    return "the system refused it";
}

void Tell(HWND owner, const char* format, const char* name, const char* reason)
{
    // snprintf cuts a longer message short instead of overrunning the buffer.
    char message[2 * PathBufferSize + 128];
    std::snprintf(message, sizeof message, format, name, reason);
    ShowMessage(message, owner, MB_OK | MB_ICONEXCLAMATION);
}

// TMP, else TMPDIR, else /tmp: the directory every list file goes to.
const char* const TemporaryVariables[] = {"TMP", "TMPDIR"};

const char* TemporaryDirectory()
{
    for (const char* variable : TemporaryVariables) {
        PCSZ value = nullptr;
        if (DosScanEnv(variable, &value) == NO_ERROR && value != nullptr && value[0] != '\0')
            return value;
    }
    return FallbackTemporaryDirectory;
}

BOOL ComposeListFileName(const char* directory)
{
    char name[PathBufferSize];
    // The directory must not be empty, which TemporaryDirectory ensures; a trailing slash avoids a
    // doubled one, so "/tmp/" and "/tmp" both give "/tmp/vsk00001".
    const char* separator = directory[std::strlen(directory) - 1] == '/' ? "" : "/";
    // Cycles through 1 to 99999: after 99999 comes 99999 % 99999 + 1 = 1, so the number always has
    // five digits and is never 0.
    ListFileCounter = ListFileCounter % (ListFileNumbers - 1) + 1;
    int length = std::snprintf(name, sizeof name, "%s%s%s%05lu", directory, separator,
                               ListFilePrefix, static_cast<unsigned long>(ListFileCounter));
    // A result that snprintf had to cut is refused, so a truncated path is never opened.
    if (length < 0 || length >= PathBufferSize)
        return FALSE;
    return CopyText(ListFileName, PathBufferSize, name);
}

// A new list file under a fresh name: never an existing file or a link someone planted,
// readable by the user alone.
BOOL CreateListFile(HWND owner, HFILE* file)
{
    const char* directory = TemporaryDirectory();
    // Starting at ERROR_FILE_EXISTS makes the loop run at least once. Only a taken name leads to
    // another try; any other error ends the loop at once. After 1000 taken names the code is still
    // ERROR_FILE_EXISTS, and the message says every free name is taken.
    APIRET result = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < CreateAttempts && result == ERROR_FILE_EXISTS; ++attempt) {
        if (!ComposeListFileName(directory)) {
            Tell(owner, DirectoryTooLong, directory, "");
            return FALSE;
        }
        USHORT action = 0;
        // With OPEN_ACTION_FAIL_IF_EXISTS an existing name fails with ERROR_FILE_EXISTS instead of
        // being opened.
        result = DosOpen(ListFileName, file, &action, 0, FILE_NORMAL,
                         OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
                         OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE, 0);
    }
    if (result != NO_ERROR) {
        Tell(owner, CannotCreate, directory, ReasonText(result));
        return FALSE;
    }
    // Set only after a successful create, so DeleteListFile removes only a file made here.
    ListFileWritten = 1;
    return TRUE;
}

// Collects the lines and writes them in large pieces; the first failure is kept and ends
// all writing.
class ListWriter {
public:
    explicit ListWriter(HFILE file) : file_(file) {}
    // Copies into the buffer and flushes each time it fills. For example, 40000 bytes into an
    // empty buffer: 32768 are written at once and 7232 wait for the next flush. After a failure
    // the rest is dropped.
    void Put(const char* text, std::size_t length)
    {
        while (length > 0 && failure_ == NO_ERROR) {
            std::size_t room = WriteChunk - used_;
            std::size_t part = length < room ? length : room;
            std::memcpy(buffer_ + used_, text, part);
            used_ += part;
            text += part;
            length -= part;
            if (used_ == WriteChunk)
                Flush();
        }
    }
    void PutLine(const char* text)
    {
        Put(text, std::strlen(text));
        Put("\n", 1);
    }
    APIRET Finish()
    {
        Flush();
        APIRET closed = DosClose(file_);
        // The file is closed either way; a write failure is reported in preference to a close
        // error.
        return failure_ != NO_ERROR ? failure_ : closed;
    }

private:
    void Flush()
    {
        if (used_ == 0 || failure_ != NO_ERROR)
            return;
        USHORT written = 0;
        // used_ is at most WriteChunk, 32768, which fits a USHORT.
        failure_ = DosWrite(file_, buffer_, static_cast<USHORT>(used_), &written);
        // A short write counts as a full disk.
        if (failure_ == NO_ERROR && written != used_)
            failure_ = ERROR_WRITE_FAULT;
        used_ = 0;
    }
    HFILE file_;
    APIRET failure_ = NO_ERROR;
    std::size_t used_ = 0;
    char buffer_[WriteChunk];
};

// The callback receives only the entry, so the writer is passed through this pointer, which is
// valid only during WriteListFile's walk.
ListWriter* SelectedWriter;

void WriteSelectedEntry(ArchiveEntry* entry)
{
    SelectedWriter->PutLine(entry->Path);
}

// A list that could not be written whole is removed at once: no command may ever run against
// a partial list.
BOOL Finished(HWND owner, ListWriter& writer)
{
    APIRET result = writer.Finish();
    if (result == NO_ERROR)
        return TRUE;
    char name[PathBufferSize];
    CopyText(name, PathBufferSize, ListFileName);
    // Removed before the message box, which waits for the user.
    DeleteListFile();
    Tell(owner, CannotWrite, name, ReasonText(result));
    return FALSE;
}

// Once one piece does not fit, fits stays FALSE and later pieces are skipped, so the overflow is
// reported only once.
void AppendSwitch(char* line, BOOL wanted, const char* text, BOOL& fits)
{
    if (wanted && fits)
        fits = AppendText(line, PathBufferSize, text);
}

const char* ActionLetter()
{
    switch (Options.AddAction) {
    case AddActionAdd:
        return "a";
    case AddActionFreshen:
        return "f";
    default:
        // Any AddAction other than add or freshen gives update.
        return "u";
    }
}

}  // namespace

BOOL BuildAddCommand(HWND owner)
{
    // The line is built here and copied at the end, so CommandLine is unchanged when it does not
    // fit. For example: the program, " -ma -ex -r ", then the ZIP name.
    char line[PathBufferSize] = "";
    BOOL fits = AppendCommandName(line, PathBufferSize, PkzipProgram);
    AppendSwitch(line, TRUE, " -", fits);
    AppendSwitch(line, Options.DeleteAfterAdd, "m", fits);
    AppendSwitch(line, TRUE, ActionLetter(), fits);
    AppendSwitch(line, TRUE, Options.Compression == CompressionSize ? " -ex " : " -es ", fits);
    AppendSwitch(line, Options.RecurseSubdirs, "-r ", fits);
    AppendSwitch(line, Options.StoreRecursedPaths, "-p ", fits);
    AppendSwitch(line, Options.StoreSpecifiedPaths, "-P ", fits);
    if (fits)
        fits = AppendCommandName(line, PathBufferSize, ZipFileName);
    if (!fits) {
        ReportCommandTooLong(owner);
        return FALSE;
    }
    return CopyText(CommandLine, PathBufferSize, line);
}

void MakeListFileName()
{
    // Too long a name leaves an empty ListFileName and shows no message.
    if (!ComposeListFileName(TemporaryDirectory()))
        ListFileName[0] = '\0';
}

BOOL WriteListFile(HWND owner)
{
    HFILE file = 0;
    if (!CreateListFile(owner, &file))
        return FALSE;
    ListWriter writer(file);
    SelectedWriter = &writer;
    ForEachSelectedEntry(WriteSelectedEntry);
    SelectedWriter = nullptr;
    return Finished(owner, writer);
}

BOOL WriteDroppedList(const char* text)
{
    HFILE file = 0;
    if (!CreateListFile(ClientWindow, &file))
        return FALSE;
    ListWriter writer(file);
    // Written as given; no line end is added.
    writer.Put(text, std::strlen(text));
    return Finished(ClientWindow, writer);
}

void DeleteListFile()
{
    if (!ListFileWritten)
        return;
    // A failed removal is reported but not retried.
    if (DosDelete(ListFileName, 0) != NO_ERROR)
        ReportInternalError(ModuleAction, LineRemoveList);
    ListFileWritten = 0;
}

void MarkSelectedEntries()
{
    // Entries that are not selected keep whatever mark they had.
    ForEachSelectedEntry([](ArchiveEntry* entry) { entry->Marked = 1; });
}
