// vskhlpc: compiles the help sources into the help library veska.hlp (build-time tool).
#include "hlpc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// The exit status: 0 written, 1 errors or write failure, 2 bad command line.
constexpr int kExitOk = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;
constexpr const char* kUsage = "usage: vskhlpc -o <library> <source file or directory>...\n";
constexpr const char* kSourceSuffix = ".help";

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened leaves the stream failed, so the
// result is false and Compile records "cannot read".
bool ReadFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return in.good() || in.eof();
}

// A directory stands for its *.help files, in name order so that builds are repeatable.
std::vector<fs::path> ExpandSources(const std::vector<std::string>& args, hlpc::Diagnostics& diag)
{
    std::vector<fs::path> files;
    for (const std::string& arg : args) {
        std::error_code ec;
        // Anything that is not a directory, including a path that does not exist, is passed on as
        // a file, and its read failure is reported later.
        if (!fs::is_directory(arg, ec)) {
            files.emplace_back(arg);
            continue;
        }
        std::vector<fs::path> found;
        // Only the directory's own entries whose extension is exactly ".help" are taken;
        // subdirectories are not searched, and a listing error is recorded but the files found so
        // far are still used.
        for (const auto& entry : fs::directory_iterator(arg, ec))
            if (entry.path().extension() == kSourceSuffix)
                found.push_back(entry.path());
        if (ec)
            diag.errors.push_back(arg + ": " + ec.message());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// Written beside the target and renamed over it, so a failed build never leaves half a library.
bool WriteOutput(const fs::path& out, const std::string& bytes)
{
    // The file stream is closed at the end of the inner block, before the rename.
    fs::path temp = out;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << bytes;
        if (!file.flush()) {
            std::cerr << "vskhlpc: cannot write " << temp.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, out, ec);
    if (ec) {
        std::cerr << "vskhlpc: cannot create " << out.string() << ": " << ec.message() << "\n";
        // A failed rename removes the temporary file so nothing is left beside the target.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Every source is read and parsed even after an error, so all problems are reported together;
// whether the library is written depends only on BuildLibrary's result.
int Compile(const std::string& output, const std::vector<std::string>& args)
{
    hlpc::Diagnostics diag;
    std::vector<hlpc::SourcePanel> panels;
    for (const fs::path& file : ExpandSources(args, diag)) {
        std::string text;
        if (!ReadFile(file, text)) {
            diag.errors.push_back(file.string() + ": cannot read");
            continue;
        }
        hlpc::ParseSource(file.string(), text, panels, diag);
    }
    vskhelp::Library library;
    bool built = hlpc::BuildLibrary(panels, library, diag);
    std::error_code ec;
    if (!built) {
        for (const std::string& error : diag.errors)
            std::cerr << error << "\n";
        std::cerr << "vskhlpc: " << diag.errors.size() << " error(s); " << output << " not written\n";
        fs::remove(output, ec);   // a stale library must not pass for this build's
        return kExitErrors;
    }
    return WriteOutput(output, vskhelp::WriteLibrary(library)) ? kExitOk : kExitErrors;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> sources;
    // -o takes the next argument, and a later -o replaces an earlier one; a trailing "-o" with
    // nothing after it, or any other argument starting with '-', ends with usage, e.g. "vskhlpc
    // -o" returns 2.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return std::cerr << kUsage, kExitUsage;
        else
            sources.push_back(arg);
    }
    // Both an output and at least one source are required.
    if (output.empty() || sources.empty())
        return std::cerr << kUsage, kExitUsage;
    return Compile(output, sources);
}
