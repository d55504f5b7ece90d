// Internal: where the profile and desktop files live (XDG directories), and synced, atomic file writes.
#pragma once

#include <string>

// $XDG_CONFIG_HOME, $XDG_DATA_HOME (absolute values only, else the ~/.config and ~/.local/share
// defaults) and the user's home directory.
std::string PrfHomeDir();
std::string PrfConfigHome();
std::string PrfDataHome();

std::string PrfUserProfilePath();     // <config home>/VESKA/OS2.ini
std::string PrfSystemProfilePath();   // first <XDG_CONFIG_DIRS entry>/VESKA/OS2.ini that exists, or ""

// Reads a whole file. A missing file is empty content and success; any other failure sets why.
bool PrfReadFile(const std::string& path, std::string& content, bool& exists, std::string& why);

// Replaces path with content through a temporary file in the same directory (created with the
// missing directories), on disk before it returns. exclusive: fail when path exists already.
bool PrfWriteFileSynced(const std::string& path, const std::string& content, bool exclusive, std::string& why);

// Runs a read-modify-write of path while holding an exclusive lock beside it (path + ".lock"),
// so that two running programs never lose each other's writes.
class PrfFileLock {
public:
    explicit PrfFileLock(const std::string& path);
    ~PrfFileLock();
    PrfFileLock(const PrfFileLock&) = delete;
    PrfFileLock& operator=(const PrfFileLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    const std::string& Why() const { return why_; }
private:
    int fd_ = -1;
    std::string why_;
};
