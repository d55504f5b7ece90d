// Test helpers for the help library: a scratch directory, files in it, and running vskhlpc.
#pragma once

#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace helptest {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "vskhelp-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    fs::path Write(const std::string& name, const std::string& text) const
    {
        fs::path file = path_ / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    fs::path path_;
};

inline std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct CompileResult {
    int exitCode = -1;
    std::string errors;   // what vskhlpc printed on standard error
};

// Runs the real compiler as the build does: vskhlpc -o <out> <sources...>.
inline CompileResult RunCompiler(const fs::path& out, const std::string& sources, const fs::path& errFile)
{
    std::string command = std::string("'") + VSKHLPC + "' -o '" + out.string() + "' " + sources + " 2>'"
                          + errFile.string() + "'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(errFile)};
}

}  // namespace helptest
