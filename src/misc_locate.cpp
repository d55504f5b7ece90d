// Finding the program's own directory and the archiver programs, and checking named ones.
#include "locate.h"

#include "diag.h"
#include "globals.h"
#include "options.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Programs on this host have no file-name suffix, where the documented names end in ".EXE".
const char ProgramSuffix[] = "";
const char PathVariable[] = "PATH";
// The current directory is never searched: opening a downloaded folder must not make a
// program lying in it run as the archiver.
constexpr USHORT SearchControl = DSP_IMPLIEDCUR | DSP_PATHREF;

struct CandidateSet {
    const char* Names[3];
    const char* NotFound;
    const char* CannotRun;
};

const CandidateSet ArchiverCandidates = {
    {"pkzip2", "pkzipf", "pkzip"},
    "PKZIP not found in your path",
    "PKZIP cannnt be run under OS/2",
};

const CandidateSet ExtractorCandidates = {
    {"pkunzip2", "pkunzipf", "pkunzip"},
    "PKUNZIP not found in your path",
    "PKUNZIP cannnt be run under OS/2",
};

const char CouldNotFind[] = "Could not find %s";
const char CannotBeRun[] = "%s cannot be run under OS/2";

BOOL SearchPath(const char* name)
{
    return DosSearchPath(SearchControl, PathVariable, name, reinterpret_cast<PBYTE>(MessageBuffer),
                         PathBufferSize) == NO_ERROR;
}

// Usable; not found when the type cannot be read (no such file); cannot run when the file
// is no program for this host.
USHORT QueryType(const char* fullName)
{
    USHORT type = 0;
    if (DosQAppType(fullName, &type) != NO_ERROR)
        return ArchiverNotFound;
    return (type & FAPPTYP_DOS) ? ArchiverCannotRun : ArchiverUsable;
}

// Tries the candidates in order into buffer; the last one's failure is reported.
BOOL FindCandidate(const CandidateSet& set, char* buffer)
{
    for (std::size_t i = 0; i < std::size(set.Names); ++i) {
        CopyText(buffer, PathBufferSize, set.Names[i]);
        USHORT result = TryArchiver(buffer);
        if (result == ArchiverUsable)
            return TRUE;
        if (i + 1 == std::size(set.Names)) {
            const char* text = result == ArchiverNotFound ? set.NotFound : set.CannotRun;
            ShowMessage(text, ClientWindow, MB_ICONEXCLAMATION);
        }
    }
    return FALSE;
}

char* CopyOf(const char* text, std::size_t length)
{
    auto* copy = static_cast<char*>(CheckAlloc(std::malloc(length + 1)));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// ProgramDir points here once found; finding it again (a test, a restart) frees the old copy.
char* OwnedProgramDir = nullptr;

void SetProgramDir(char* copy)
{
    if (copy == nullptr)
        return;
    std::free(OwnedProgramDir);
    OwnedProgramDir = copy;
    ProgramDir = copy;
}

}  // namespace

// Without any '/' in the program's name ProgramDir is empty, so the names built from it are
// relative to the current directory.
void FindProgramDir()
{
    PCSZ value = nullptr;
    if (DosScanEnv("VESKADIR", &value) == NO_ERROR && value != nullptr) {
        SetProgramDir(CopyOf(value, std::strlen(value)));
        return;
    }
    USHORT selector = 0;
    USHORT offset = 0;
    CheckDos(DosGetEnv(&selector, &offset));
    const char* program = static_cast<const char*>(MAKEP(selector, offset));
    if (program == nullptr)
        return;
    const char* slash = std::strrchr(program, '/');
    if (slash == nullptr)
        return;
    SetProgramDir(CopyOf(program, static_cast<std::size_t>(slash - program) + 1));
}

USHORT FindArchivers()
{
    CopyText(PkunzipProgram, PathBufferSize, ExtractorCandidates.Names[2]);
    if (!FindCandidate(ArchiverCandidates, PkzipProgram))
        return 0;
    if (!FindCandidate(ExtractorCandidates, PkunzipProgram))
        return 0;
    AppendText(PkzipProgram, PathBufferSize, ProgramSuffix);
    AppendText(PkunzipProgram, PathBufferSize, ProgramSuffix);
    SaveProgramLocations();
    return 1;
}

USHORT TryArchiver(const char* name)
{
    char candidate[PathBufferSize];
    if (!CopyText(candidate, sizeof candidate, name)
        || !AppendText(candidate, sizeof candidate, ProgramSuffix) || !SearchPath(candidate))
        return ArchiverNotFound;
    return QueryType(MessageBuffer) == ArchiverUsable ? ArchiverUsable : ArchiverCannotRun;
}

USHORT CheckArchiverFile(const char* name)
{
    if (std::strchr(name, '/') != nullptr) {
        if (!CopyText(MessageBuffer, PathBufferSize, name))
            return ArchiverNotFound;
    } else if (!SearchPath(name)) {
        return ArchiverNotFound;
    }
    return QueryType(MessageBuffer);
}

USHORT CheckArchiverEntry(HWND owner, const char* name)
{
    USHORT result = CheckArchiverFile(name);
    if (result == ArchiverUsable)
        return result;
    // The name may fill a whole path buffer, so the message gets room of its own.
    char text[PathBufferSize + sizeof CannotBeRun];
    std::snprintf(text, sizeof text, result == ArchiverNotFound ? CouldNotFind : CannotBeRun, name);
    ShowMessage(text, owner, MB_ICONEXCLAMATION);
    return result;
}

USHORT CheckArchivers(HWND owner, const char* first, const char* second)
{
    if (CheckArchiverEntry(owner, first) != ArchiverUsable)
        return 0;
    if (CheckArchiverEntry(owner, second) != ArchiverUsable)
        return 0;
    return 1;
}
