// The file-open dialog's view of the file system: directory listings, the filter and paths.
#pragma once

#include <string>
#include <vector>

struct DirectoryListing {
    std::vector<std::string> Files;         // regular files matching the filter, sorted
    std::vector<std::string> Directories;   // subdirectories, ".." first unless at the root
};

// True when name matches pattern ('*' any run, '?' one character), ASCII case ignored.
bool MatchesFilter(const std::string& name, const std::string& pattern);

// Reads directory; false (reason in why) when it cannot be read. Hidden entries (a leading
// '.') are left out; they can still be typed.
bool ReadDirectory(const std::string& directory, const std::string& filter,
                   DirectoryListing& listing, std::string& why);

// The absolute, lexically normalised form of name seen from directory (name may be absolute).
std::string ResolveName(const std::string& directory, const std::string& name);

// What a resolved name is.
enum class NameKind { Missing, Directory, File, Other };
NameKind KindOf(const std::string& path);

// The last component of a path ("" for the root).
std::string BaseName(const std::string& path);

// The text shown for a directory in at most width characters: the path itself, or "..."
// followed by its end.
std::string FitDirectory(const std::string& directory, std::size_t width);
