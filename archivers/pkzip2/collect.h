// Finding the files an add command names: patterns, directories, list-file lines, recursion.
#pragma once

#include "request.h"
#include "select.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace pkzip {

struct Candidate {
  std::string diskPath;    // the file as the program opens it
  std::string storedName;  // its member name; a directory's ends with '/'
  struct stat st {};       // the file's own data (symbolic links to files followed)
  bool directory = false;
  bool fromTree = false;   // a directory taken in whole: -m may remove it once empty
};

struct Problem {
  std::string path;
  std::string why;
};

struct Collected {
  std::vector<Candidate> items;
  std::vector<std::string> unmatched;  // names that found no file
  std::vector<Problem> problems;       // files found but not taken in
  std::vector<std::string> notes;      // things left out on purpose (linked directories)
};

struct CollectOptions {
  bool recurse = false;
  PathMode paths = PathMode::NameOnly;
  bool zipExists = false;
  struct stat zip {};      // never take in the archive itself
  struct stat zipDir {};   // ... nor a temporary file of it beside it
  std::string zipBase;
};

// Patterns (typed) may hold wildcards in their last component and ignore ASCII case; literals
// (list-file lines) name files exactly. Each file is collected once per name it matches.
void CollectFiles(const arch::NameList& names, const CollectOptions& options, Collected& collected);

// A member name that never begins with '/' and never holds "." or ".." components.
std::string CleanMemberPath(const std::string& path);

}  // namespace pkzip
