// Test helpers: temporary directories, environment variables restored after a test, small file I/O.
#include "test_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

TempDir::TempDir()
{
    // mkdtemp replaces the trailing XXXXXX in place and creates the directory, so the pattern
    // string becomes the real path.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/vskdos.XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Owner permissions are added back first, so a directory that a test made unreadable or
    // unwritable can still be removed. Errors are ignored here so the destructor cannot throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
{
    // The old value is recorded before any change, so the destructor can restore it or unset the
    // variable if it was absent.
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

// The previous directory is captured before switching, and the destructor returns to it while
// ignoring errors.
ScopedCwd::ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path().string())
{
    std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd()
{
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes, unsigned mode)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    // The mode is applied after the content is written and closed.
    chmod(path.c_str(), mode);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool Exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow symbolic links, so a dangling link still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

void MakeDir(const std::string& path)
{
    // This creates missing parent directories as well, and an existing directory is not an error.
    std::filesystem::create_directories(path);
}
