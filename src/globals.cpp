// Process-wide buffers, state words and window handles that the modules share.
#include "globals.h"

#include <cstring>

// Each buffer holds PathBufferSize bytes including the terminator; writers pass that size to
// CopyText or AppendText.
char ZipFileName[PathBufferSize];
char PkzipProgram[PathBufferSize];
char PkunzipProgram[PathBufferSize];
char ExtractTo[PathBufferSize];
char CommandLine[PathBufferSize];
char ListFileName[PathBufferSize];
char FileIdBuffer[PathBufferSize];
char MessageBuffer[PathBufferSize];

// Empty means no program directory is known; LoadFileDialogLibrary then looks in the current
// directory.
const char* ProgramDir = "";

USHORT ExitCode;
USHORT ListInvalid;
USHORT CommandRunning;
USHORT Busy;
USHORT LimitOutput;

HAB AnchorBlock;
HWND FrameWindow;
HWND ClientWindow;
HWND MainListBox;
HWND HelpInstance;

HPOINTER WaitPointer;
HPOINTER ArrowPointer;
HPOINTER CurrentPointer;

BOOL CopyText(char* buffer, int size, const char* text)
{
    std::size_t length = std::strlen(text);
    // All or nothing: a text of size-1 characters fits, while size or more is refused and buffer
    // is left untouched.
    if (length >= static_cast<std::size_t>(size))
        return FALSE;
    std::memcpy(buffer, text, length + 1);
    return TRUE;
}

BOOL AppendText(char* buffer, int size, const char* text)
{
    std::size_t used = std::strlen(buffer);
    std::size_t length = std::strlen(text);
    // buffer must already be terminated; with size 270 and 265 characters used, a 5-character text
    // is refused because 270 >= 270, so a chain of appends stops without overflowing.
    if (used + length >= static_cast<std::size_t>(size))
        return FALSE;
    std::memcpy(buffer + used, text, length + 1);
    return TRUE;
}
