// The file-open dialog's view of the file system: directory listings, the filter and paths.
#include "fileopen_dir.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char ParentName[] = "..";
const char Ellipsis[] = "...";

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Recursive: a '*' tries each suffix of name from the whole name on, so "*.zip" against "a.ZIP"
// fails with the star matching nothing, then succeeds at ".ZIP" because letters are folded.
bool MatchFrom(const char* name, const char* pattern)
{
    for (; *pattern != '\0'; ++pattern) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (MatchFrom(rest, pattern + 1))
                    return true;
                if (*rest == '\0')
                    return false;
            }
        }
        // A pattern character with no name left fails, so '?' needs exactly one character.
        if (*name == '\0')
            return false;
        if (*pattern != '?' && Folded(*pattern) != Folded(*name))
            return false;
        ++name;
    }
    // With the pattern used up, a match needs the name used up too, so "*.zip" does not match
    // "a.zipx".
    return *name == '\0';
}

// Case-blind order first, so that Backup.zip and archive.zip sort as a user reads them.
bool NameBefore(const std::string& a, const std::string& b)
{
    auto fold = [](const std::string& s) {
        std::string out = s;
        std::transform(out.begin(), out.end(), out.begin(), Folded);
        return out;
    };
    std::string fa = fold(a);
    std::string fb = fold(b);
    // Names equal when folded fall back to byte order, so "A.zip" sorts before "a.zip" and the
    // order stays strict.
    return fa != fb ? fa < fb : a < b;
}

}  // namespace

bool MatchesFilter(const std::string& name, const std::string& pattern)
{
    return MatchFrom(name.c_str(), pattern.c_str());
}

bool ReadDirectory(const std::string& directory, const std::string& filter,
                   DirectoryListing& listing, std::string& why)
{
    // Cleared first, so a failed read leaves an empty listing.
    listing = DirectoryListing{};
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) {
        why = error.message();
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // An error part-way through ends the loop, and what was read so far is still returned as
        // success.
        if (error)
            break;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code ignored;
        // Entries whose type cannot be read are skipped; directories are listed whatever the
        // filter.
        if (it->is_directory(ignored))
            listing.Directories.push_back(name);
        else if (it->is_regular_file(ignored) && MatchesFilter(name, filter))
            listing.Files.push_back(name);
    }
    std::sort(listing.Files.begin(), listing.Files.end(), NameBefore);
    std::sort(listing.Directories.begin(), listing.Directories.end(), NameBefore);
    // ".." is added after sorting so it stays first; "/" and forms such as "/." that normalise to
    // it get none.
    if (fs::path(directory).lexically_normal() != fs::path("/"))
        listing.Directories.insert(listing.Directories.begin(), ParentName);
    return true;
}

std::string ResolveName(const std::string& directory, const std::string& name)
{
    fs::path path(name);
    if (path.is_relative())
        path = fs::path(directory) / path;
    // Purely lexical: "/home/u" with "../x" gives "/home/x" without looking at links.
    std::string text = path.lexically_normal().string();
    // "a/b/" and "a/b/.." normalise with a trailing separator; the dialog names directories
    // without one, except the root.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

NameKind KindOf(const std::string& path)
{
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    // fs::status follows links, so a link to a file counts as File; a status that cannot be read
    // counts as Missing.
    if (error || !fs::exists(status))
        return NameKind::Missing;
    if (fs::is_directory(status))
        return NameKind::Directory;
    if (fs::is_regular_file(status))
        return NameKind::File;
    return NameKind::Other;
}

std::string BaseName(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    // "/a/b.zip" gives "b.zip", and "/" gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FitDirectory(const std::string& directory, std::size_t width)
{
    std::size_t keep = sizeof Ellipsis - 1;
    // A width of 3 or less cannot hold the ellipsis and anything more, so the path is returned
    // whole.
    if (directory.size() <= width || width <= keep)
        return directory;
    // E.g. a 50-byte path at width 34: start is 50 - 31 = 19, giving "..." plus 31 bytes; skipping
    // continuation bytes may leave it shorter.
    std::size_t start = directory.size() - (width - keep);
    // Never start inside a UTF-8 sequence.
    while (start < directory.size() && (static_cast<unsigned char>(directory[start]) & 0xC0) == 0x80)
        ++start;
    return Ellipsis + directory.substr(start);
}
