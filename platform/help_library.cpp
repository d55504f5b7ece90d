// Reading the help library file, with a missing file told apart from an unusable one.
#include "help_internal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than any help text needs; a bigger file is not a help library.
constexpr off_t kMaxLibraryBytes = 16 * 1024 * 1024;

// Closes the descriptor on every return after a successful open.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

bool ReadAll(int fd, std::string& bytes)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried; any other error leaves errno for the caller.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // EFBIG is set as a marker so HelpLoadLibrary can tell the size limit from a real read
        // error and map it to HMERR_INVALID_LIB_FILE.
        if (bytes.size() + got > static_cast<std::size_t>(kMaxLibraryBytes)) {
            errno = EFBIG;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string Because(const char* path, const std::string& what)
{
    return std::string("help library ") + path + ": " + what;
}

}  // namespace

ULONG HelpLoadLibrary(const char* path, vskhelp::Library& library, std::string& why, bool& missing)
{
    missing = false;
    // A null or empty path counts as a missing file.
    if (!path || !*path) {
        missing = true;
        why = "no help library was named";
        return HMERR_OPEN_LIB_FILE;
    }
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a path that does not exist, or runs through a non-directory, counts as missing; a
        // permission error is an unusable file instead.
        missing = errno == ENOENT || errno == ENOTDIR;
        why = Because(path, std::strerror(errno));
        return HMERR_OPEN_LIB_FILE;
    }
    FileCloser closer{fd};
    struct stat info {};
    // Directories and devices are refused before any read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = Because(path, "not a regular file");
        return HMERR_OPEN_LIB_FILE;
    }
    std::string bytes;
    if (!ReadAll(fd, bytes)) {
        const int error = errno;
        why = Because(path, error == EFBIG ? "too large to be a help library" : std::strerror(error));
        return error == EFBIG ? HMERR_INVALID_LIB_FILE : HMERR_READ_LIB_FILE;
    }
    std::string reason;
    if (!vskhelp::ReadLibrary(bytes, library, reason)) {
        why = Because(path, reason);
        return HMERR_INVALID_LIB_FILE;
    }
    return 0;
}
