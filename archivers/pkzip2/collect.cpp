// Walking the file system for pkzip2's add actions.
#include "collect.h"

#include "match.h"
#include "names.h"
#include "report.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pkzip {

namespace {

// ".XXXXXX" is seven characters: a dot followed by six characters.
constexpr size_t kTempSuffixLength = 7;  // libzip's ".XXXXXX" after the archive's name

struct Walker {
  const CollectOptions& options;
  Collected& out;
};

// Where a file's stored name starts: specDir is the directory part as typed (for -P), relPath
// the path below the point the name was given at (for -p).
std::string StoredName(const Walker& w, const std::string& specDir, const std::string& relPath) {
  // NameOnly keeps the text after the last '/', or the whole path if there is none: "a/b.c" gives
  // "b.c". Specified prefixes the typed directory before cleaning, so "../x/" with "a/b.c" gives
  // "x/a/b.c".
  switch (w.options.paths) {
    case PathMode::NameOnly: return relPath.substr(relPath.rfind('/') + 1);
    case PathMode::Recursed: return CleanMemberPath(relPath);
    case PathMode::Specified: return CleanMemberPath(specDir + relPath);
  }
  return relPath;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The archive itself is matched by device and inode. A temporary file matches when it is named
// zipBase, a dot and six characters, and sits in the archive's directory. For example, with
// zipBase "a.zip" the 12-character name "a.zip.Ab12Cd" matches.
bool IsArchiveOrItsTemp(const Walker& w, const std::string& diskPath, const struct stat& st) {
  if (!w.options.zipExists && w.options.zipBase.empty()) return false;
  if (w.options.zipExists && SameFile(st, w.options.zip)) return true;
  const std::string_view name = arch::FileNamePart(diskPath);
  if (name.size() != w.options.zipBase.size() + kTempSuffixLength || name.substr(0, w.options.zipBase.size()) != w.options.zipBase ||
      name[w.options.zipBase.size()] != '.')
    return false;
  const size_t slash = diskPath.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : diskPath.substr(0, slash + 1);
  struct stat dirSt {};
  return stat(dir.c_str(), &dirSt) == 0 && SameFile(dirSt, w.options.zipDir);
}

// A file whose stored name cleans down to nothing is recorded as a problem instead of being added.
void AddFile(Walker& w, const std::string& diskPath, const struct stat& st, const std::string& specDir,
             const std::string& relPath) {
  if (IsArchiveOrItsTemp(w, diskPath, st)) return;
  Candidate c;
  c.diskPath = diskPath;
  c.storedName = StoredName(w, specDir, relPath);
  c.st = st;
  if (c.storedName.empty()) {
    w.out.problems.push_back({diskPath, "no name left to store"});
    return;
  }
  w.out.items.push_back(std::move(c));
}

// Directory entries are made only with recursion and stored paths. The starting directory "."
// cleans to an empty name and is skipped silently; every other name gets a trailing '/'.
void AddDirectory(Walker& w, const std::string& diskPath, const struct stat& st, const std::string& specDir,
                  const std::string& relPath) {
  if (!w.options.recurse || w.options.paths == PathMode::NameOnly) return;
  Candidate c;
  c.diskPath = diskPath;
  c.storedName = StoredName(w, specDir, relPath);
  c.st = st;
  c.directory = true;
  c.fromTree = true;
  if (c.storedName.empty()) return;  // "." itself
  c.storedName += '/';
  w.out.items.push_back(std::move(c));
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

// An empty dir means the current directory. Names are returned without "." and "..", and err is 0
// on success or the errno from opendir.
std::vector<std::string> ReadDirectoryNames(const std::string& dir, int& err) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) {
    err = errno;
    return names;
  }
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());  // archives come out the same on every file system
  err = 0;
  return names;
}

// Classifies path: 'f' file, 'd' directory, 'l' linked directory (not followed), 0 problem.
char Classify(Walker& w, const std::string& path, struct stat& st, bool report) {
  if (stat(path.c_str(), &st) != 0) {
    if (report) {
      struct stat lst {};
      const bool dangling = lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
      w.out.problems.push_back({path, dangling ? "symbolic link to nothing" : arch::SystemText(errno)});
    }
    return 0;
  }
  if (S_ISDIR(st.st_mode)) {
    struct stat lst {};
    return lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) ? 'l' : 'd';
  }
  if (S_ISREG(st.st_mode)) return 'f';
  if (report) w.out.problems.push_back({path, "not a regular file"});
  return 0;
}

void Scan(Walker& w, const std::string& dir, const std::string& specDir, const std::string& relDir,
          const std::string* pattern, bool tree) {
  int err = 0;
  const std::vector<std::string> names = ReadDirectoryNames(dir, err);
  if (err != 0) {
    w.out.problems.push_back({dir.empty() ? "." : dir, arch::SystemText(err)});
    return;
  }
  // With recursion, names that do not match the pattern are still classified, silently, so that
  // directories can be descended. The pattern then applies to file names at every level.
  for (const std::string& name : names) {
    const std::string path = Join(dir, name);
    const bool wanted = pattern == nullptr || arch::WildcardMatch(*pattern, name);
    if (!wanted && !w.options.recurse) continue;
    struct stat st {};
    const char kind = Classify(w, path, st, wanted);
    if (kind == 'f' && wanted) AddFile(w, path, st, specDir, relDir + name);
    if (kind == 'l' && w.options.recurse) w.out.notes.push_back(path + ": symbolic link to a directory, not followed");
    // Without recursion subdirectories are skipped. tree is false for wildcard scans, so those
    // create no directory entries.
    if (kind != 'd' || !w.options.recurse) continue;
    if (tree) AddDirectory(w, path, st, specDir, relDir + name);
    Scan(w, path, specDir, relDir + name + "/", pattern, tree);
  }
}

// A directory named on its own: its files (all below it with -r), stored under its name.
void TakeTree(Walker& w, const std::string& specDir, const std::string& name, const struct stat& st) {
  // A name ending in '/' arrives here as empty, so relDir stays "" and the files are stored
  // without a directory prefix.
  const std::string path = specDir + name;
  if (w.options.recurse) AddDirectory(w, path, st, specDir, name);
  Scan(w, path, specDir, name.empty() ? "" : name + "/", nullptr, true);
}

// A name that exists: a file, or a directory taken whole (followed even when it is a link, since
// the user named it); anything else is reported as a problem.
bool TakeExisting(Walker& w, const std::string& specDir, const std::string& name) {
  // Always returns true: a name that exists counts as matched even when Classify records it as a
  // problem.
  struct stat st {};
  const char kind = Classify(w, specDir + name, st, true);
  if (kind == 'f') AddFile(w, specDir + name, st, specDir, name);
  if (kind == 'd' || kind == 'l') TakeTree(w, specDir, name, st);
  return true;
}

// A typed name without wildcards that is not there as typed: the same name in another case.
bool TakeIgnoringCase(Walker& w, const std::string& specDir, const std::string& name) {
  int err = 0;
  bool found = false;
  // Every entry equal to name regardless of ASCII case is taken, so "readme" can pick up both
  // "README" and "ReadMe".
  for (const std::string& entry : ReadDirectoryNames(specDir, err))
    if (arch::EqualIgnoringAsciiCase(entry, name)) found = TakeExisting(w, specDir, entry) || found;
  return found;
}

// The directory part of a typed name, each missing component looked up regardless of ASCII case.
std::string ResolveDirectoryCase(const std::string& dir) {
  struct stat st {};
  if (dir.empty() || stat(dir.c_str(), &st) == 0) return dir;
  std::string resolved = dir[0] == '/' ? "/" : "";
  size_t start = dir[0] == '/' ? 1 : 0;
  while (start < dir.size()) {
    size_t end = dir.find('/', start);
    if (end == std::string::npos) end = dir.size();
    std::string part = dir.substr(start, end - start);
    start = end + 1;
    if (!part.empty() && stat((resolved + part).c_str(), &st) != 0) {
      int err = 0;
      for (const std::string& entry : ReadDirectoryNames(resolved, err))
        if (arch::EqualIgnoringAsciiCase(entry, part)) {
          part = entry;
          break;
        }
    }
    resolved += part + "/";
  }
  return resolved;
}

// "a/b/c.txt" gives dir "a/b/" and name "c.txt". A spec without '/' gives an empty dir.
void SplitSpec(const std::string& spec, std::string& dir, std::string& name) {
  const size_t slash = spec.rfind('/');
  dir = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
  name = slash == std::string::npos ? spec : spec.substr(slash + 1);
}

bool TakePattern(Walker& w, std::string spec) {
  // Backslashes are converted to slashes before the spec is split, so "a\b" and "a/b" name the
  // same file.
  std::replace(spec.begin(), spec.end(), '\\', '/');
  std::string dir, name;
  SplitSpec(spec, dir, name);
  dir = ResolveDirectoryCase(dir);
  if (name.empty()) return TakeExisting(w, dir, "");
  if (!arch::HasWildcard(name)) {
    struct stat st {};
    // lstat lets a dangling link count as existing, so Classify reports it instead of the name
    // being listed as unmatched.
    if (stat((dir + name).c_str(), &st) == 0 || lstat((dir + name).c_str(), &st) == 0) return TakeExisting(w, dir, name);
    return TakeIgnoringCase(w, dir, name);
  }
  // Wildcards are matched only in the last component; a pattern in the directory part matches
  // nothing.
  if (arch::HasWildcard(dir)) return false;
  const size_t before = w.out.items.size() + w.out.problems.size();
  // "*.*" is widened to "*", so names without a dot are matched too. The result is true when the
  // scan added or reported anything.
  const std::string pattern = name == "*.*" ? "*" : name;
  Scan(w, dir, dir, "", &pattern, false);
  return w.out.items.size() + w.out.problems.size() > before;
}

// List-file paths are taken as given: no backslash conversion and no lookup in another case.
bool TakeLiteral(Walker& w, const std::string& path) {
  std::string dir, name;
  SplitSpec(path, dir, name);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return false;
  return TakeExisting(w, dir, name);
}

}  // namespace

// Empty, "." and ".." parts are dropped without resolving, so "./a//../b" gives "a/b".
std::string CleanMemberPath(const std::string& path) {
  std::string clean;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + start, end - start);
    if (!part.empty() && part != "." && part != "..") {
      if (!clean.empty()) clean += '/';
      clean.append(part);
    }
    start = end + 1;
  }
  return clean;
}

void CollectFiles(const arch::NameList& names, const CollectOptions& options, Collected& collected) {
  Walker w{options, collected};
  // All patterns are taken before any literals, so items appear in that order whatever order the
  // names were given in.
  for (const std::string& spec : names.patterns)
    if (!TakePattern(w, spec)) collected.unmatched.push_back(spec);
  for (const std::string& path : names.literals)
    if (!TakeLiteral(w, path)) collected.unmatched.push_back(path);
}

}  // namespace pkzip
