// Application type: whether an existing file is a program that can run here (ELF for this machine or "#!").
#include "dos_util.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first bytes of an ELF header say what it is: identification (16 bytes), type, machine.
constexpr size_t headerSize = 20;
constexpr size_t typeOffset = 16;
constexpr size_t machineOffset = 18;

struct Header {
    unsigned char bytes[headerSize];
    size_t length = 0;
};

bool ReadHeader(const char* path, Header& header)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n = read(fd, header.bytes, headerSize);
    close(fd);
    header.length = n > 0 ? static_cast<size_t>(n) : 0;
    return n >= 0;
}

bool IsElf(const Header& h)
{
    return h.length == headerSize && std::memcmp(h.bytes, ELFMAG, SELFMAG) == 0;
}

// Same class, byte order and machine as this very program, and a type the loader runs.
bool IsElfForThisMachine(const Header& h)
{
    static Header self;
    static bool selfRead = ReadHeader("/proc/self/exe", self) && IsElf(self);
    if (!selfRead || !IsElf(h))
        return false;
    if (h.bytes[EI_CLASS] != self.bytes[EI_CLASS] || h.bytes[EI_DATA] != self.bytes[EI_DATA])
        return false;
    if (std::memcmp(h.bytes + machineOffset, self.bytes + machineOffset, 2) != 0)
        return false;
    bool little = h.bytes[EI_DATA] == ELFDATA2LSB;
    unsigned type = little ? h.bytes[typeOffset] | h.bytes[typeOffset + 1] << 8
                           : h.bytes[typeOffset] << 8 | h.bytes[typeOffset + 1];
    return type == ET_EXEC || type == ET_DYN;
}

bool IsScript(const Header& h)
{
    return h.length >= 2 && h.bytes[0] == '#' && h.bytes[1] == '!';
}

}  // namespace

// A program that the user may execute but not read (mode 0711) is trusted to the loader: it
// cannot be a script, and the kernel is the judge of the rest.
APIRET DosQAppType(PCSZ pszPrgName, PUSHORT pusType)
{
    if (!pszPrgName || !*pszPrgName || !pusType)
        return ERROR_INVALID_PARAMETER;
    struct stat info;
    if (stat(pszPrgName, &info) != 0)
        return DosErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode))
        return ERROR_ACCESS_DENIED;
    bool executable = faccessat(AT_FDCWD, pszPrgName, X_OK, AT_EACCESS) == 0;
    Header header;
    bool readable = ReadHeader(pszPrgName, header);
    bool runnable = executable && (!readable || IsElfForThisMachine(header) || IsScript(header));
    *pusType = runnable ? FAPPTYP_WINDOWCOMPAT : FAPPTYP_DOS;
    return NO_ERROR;
}
