// Where the profile and desktop files live (XDG directories), and synced, atomic file writes.
#include "prf_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t privateDirMode = 0700;
constexpr mode_t privateFileMode = 0600;
constexpr mode_t publicFileMode = 0644;

// Builds the text stored in a why argument from what, path and the strerror text of err. For
// example, ("cannot open", "/h/.config/VESKA/OS2.ini", EACCES) gives "cannot open
// /h/.config/VESKA/OS2.ini: Permission denied".
std::string Reason(const std::string& what, const std::string& path, int err)
{
    return what + " " + path + ": " + std::strerror(err);
}

// Only an absolute value counts. An unset, empty or relative variable yields "", which
// PrfConfigHome and PrfDataHome replace with the default under the home directory.
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Gives the parent of path: "/a/b/c" gives "/a/b", while "/a" and a path with no slash both give
// "/".
std::string DirOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Creates dir and every missing ancestor with mode 0700, parents first, by recursing on DirOf. A
// path that exists but is no directory fails with ENOTDIR. EEXIST from mkdir counts as success,
// since another process may create the directory between the stat and the mkdir.
bool MakeDirs(const std::string& dir, std::string& why)
{
    struct stat info;
    if (stat(dir.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        why = Reason("not a directory:", dir, ENOTDIR);
        return false;
    }
    if (dir != "/" && !MakeDirs(DirOf(dir), why))
        return false;
    if (mkdir(dir.c_str(), privateDirMode) != 0 && errno != EEXIST) {
        why = Reason("cannot create directory", dir, errno);
        return false;
    }
    return true;
}

// Loops because write may store fewer bytes than asked and EINTR interrupts it. Any other error,
// or a write that stores nothing, returns false.
bool WriteAll(int fd, const std::string& content)
{
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Flushes the directory entry itself, so that a name just created by rename or link survives a
// crash. A failure to open or sync the directory is ignored.
void SyncDir(const std::string& dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The new content goes to a temporary file first, so a crash or a full disk leaves the old
// file whole; rename replaces it, link creates it only when it does not exist.
bool WriteTemporary(const std::string& path, const std::string& content, std::string& temp, std::string& why)
{
    // mkostemp replaces the six X's in place, which is why temp is an out parameter: the caller
    // needs the final name to rename, link or unlink it.
    temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = Reason("cannot create", temp, errno);
        return false;
    }
    bool ok = WriteAll(fd, content) && fsync(fd) == 0;
    int err = errno;
    // The mode is set on the descriptor because mkostemp creates the file 0600. "…/OS2.ini" stays
    // private, while names such as "mimeapps.list" or "veska.desktop" become 0644. fchmod comes
    // first in the expression, so it runs even after a failed write.
    ok = fchmod(fd, path.ends_with(".ini") ? privateFileMode : publicFileMode) == 0 && ok;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The temporary file is removed on failure, so that no "path.XXXXXX" file is left beside the
    // target.
    if (!ok) {
        why = Reason("cannot write", path, err);
        unlink(temp.c_str());
    }
    return ok;
}

}  // namespace

std::string PrfHomeDir()
{
    // A set, non-empty HOME wins. Otherwise the password entry of the real user id is used, and
    // "/" when that has no directory.
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

std::string PrfConfigHome()
{
    std::string dir = AbsoluteEnv("XDG_CONFIG_HOME");
    return dir.empty() ? PrfHomeDir() + "/.config" : dir;
}

std::string PrfDataHome()
{
    std::string dir = AbsoluteEnv("XDG_DATA_HOME");
    return dir.empty() ? PrfHomeDir() + "/.local/share" : dir;
}

std::string PrfUserProfilePath() { return PrfConfigHome() + "/VESKA/OS2.ini"; }

std::string PrfSystemProfilePath()
{
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    // An unset or empty XDG_CONFIG_DIRS means "/etc/xdg". For "/a:/b" the loop checks
    // /a/VESKA/OS2.ini, then /b/VESKA/OS2.ini, and returns the first that is a regular file. Empty
    // or relative entries, such as one after a trailing colon (allowed by start <= size), are
    // skipped.
    std::string dirs = value && *value ? value : "/etc/xdg";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        std::string path = dir + "/VESKA/OS2.ini";
        struct stat info;
        if (!dir.empty() && dir[0] == '/' && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return path;
    }
    return std::string();
}

bool PrfReadFile(const std::string& path, std::string& content, bool& exists, std::string& why)
{
    content.clear();
    exists = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a missing directory on the way, is success with exists false and
        // empty content.
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        why = Reason("cannot open", path, errno);
        return false;
    }
    exists = true;
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = Reason("cannot read", path, errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool PrfWriteFileSynced(const std::string& path, const std::string& content, bool exclusive, std::string& why)
{
    std::string dir = DirOf(path);
    std::string temp;
    if (!MakeDirs(dir, why) || !WriteTemporary(path, content, temp, why))
        return false;
    // exclusive uses link, which fails with EEXIST when path already exists; otherwise rename
    // replaces path in one step. After a link both names refer to the file, so the temporary name
    // is removed. After a successful rename it is already gone.
    int rc = exclusive ? link(temp.c_str(), path.c_str()) : rename(temp.c_str(), path.c_str());
    int err = errno;
    if (exclusive || rc != 0)
        unlink(temp.c_str());
    if (rc != 0) {
        why = Reason(exclusive && err == EEXIST ? "already exists:" : "cannot replace", path, err);
        return false;
    }
    SyncDir(dir);
    return true;
}

PrfFileLock::PrfFileLock(const std::string& path)
{
    // The lock is a separate file, so the profile itself can be replaced by rename while the lock
    // is held.
    std::string lockPath = path + ".lock";
    if (!MakeDirs(DirOf(lockPath), why_))
        return;
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, privateFileMode);
    if (fd_ < 0) {
        why_ = Reason("cannot open", lockPath, errno);
        return;
    }
    int rc;
    // flock blocks until the exclusive lock is granted and is retried on EINTR. On failure fd_
    // stays -1 and why_ holds the reason, which Held and Why report.
    do
        rc = flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        why_ = Reason("cannot lock", lockPath, errno);
        close(fd_);
        fd_ = -1;
    }
}

PrfFileLock::~PrfFileLock()
{
    // Closing the descriptor releases the flock. The .lock file itself stays in place.
    if (fd_ >= 0)
        close(fd_);
}
