// Environment: variable look-up, the command-line segment and the process start hook (COMSPEC, PATH).
#include "dos_util.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* commandProcessorName = "cmd";
constexpr const char* archiverNames[] = { "pkzip2", "pkunzip2" };

std::string savedArguments;   // the arguments after the program name, joined by blanks

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool PathHasDirectory(const std::string& path, const std::string& dir)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, dir) == 0 && end - start == dir.size())
            return true;
        start = end + 1;
    }
    return false;
}

// A missing `cmd` leaves COMSPEC unset, so the runner can say "Command processor not found"
// instead of failing to start a program that is not there.
void SetDefaultComspec(const std::string& programDir)
{
    if (std::getenv("COMSPEC"))
        return;
    std::string comspec = programDir + "/" + commandProcessorName;
    if (IsExecutableFile(comspec))
        setenv("COMSPEC", comspec.c_str(), 1);
}

// A fresh install finds its own archivers on the first run; an existing PATH entry keeps
// precedence, so the user's choice of archiver is never overridden.
void AppendArchiverDirToPath(const std::string& programDir)
{
    for (const char* name : archiverNames)
        if (!IsExecutableFile(programDir + "/" + name))
            return;
    const char* path = std::getenv("PATH");
    std::string value = path ? path : "";
    if (PathHasDirectory(value, programDir))
        return;
    value = value.empty() ? programDir : value + ":" + programDir;
    setenv("PATH", value.c_str(), 1);
}

std::string CommandLineBlock()
{
    std::string block(1, '\0');                 // an empty environment part
    block += DosExecutablePath();
    block.push_back('\0');
    block += savedArguments;
    block.append(2, '\0');
    return block;
}

}  // namespace

void DosInitProcess(int argc, char** argv)
{
    savedArguments.clear();
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        if (i > 1)
            savedArguments.push_back(' ');
        savedArguments += argv[i];
    }
    std::string programDir = DirectoryOf(DosExecutablePath());
    if (programDir.empty())
        return;
    SetDefaultComspec(programDir);
    AppendArchiverDirToPath(programDir);
}

APIRET DosScanEnv(PCSZ pszVarName, PCSZ* ppszResult)
{
    if (!pszVarName || !*pszVarName || !ppszResult)
        return ERROR_INVALID_PARAMETER;
    const char* value = std::getenv(pszVarName);
    if (!value)
        return ERROR_ENVVAR_NOT_FOUND;
    *ppszResult = value;
    return NO_ERROR;
}

// The block is made once and kept for the whole run, as the documented environment segment is.
APIRET DosGetEnv(PUSHORT pselEnv, PUSHORT poffCmd)
{
    static std::once_flag once;
    static SEL selector = 0;
    static APIRET made = NO_ERROR;
    if (!pselEnv || !poffCmd)
        return ERROR_INVALID_PARAMETER;
    std::call_once(once, [] {
        std::string block = CommandLineBlock();
        made = DosAllocSeg(block.size(), &selector, SEG_NONSHARED);
        if (made == NO_ERROR)
            std::memcpy(MAKEP(selector, 0), block.data(), block.size());
    });
    if (made != NO_ERROR)
        return made;
    *pselEnv = selector;
    *poffCmd = 1;
    return NO_ERROR;
}
