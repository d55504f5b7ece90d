// What one run of pkzip2 was asked to do, read from its command line.
#pragma once

#include <string>
#include <vector>

namespace pkzip {

enum class Action { None, List, Add, Freshen, Update, Delete };
enum class SortKey { Original, Name, Extension, Date, Size };
enum class PathMode { NameOnly, Recursed, Specified };

constexpr int kDefaultLevel = 6;
constexpr int kBestLevel = 9;
constexpr int kFastestLevel = 1;

struct Request {
  Action action = Action::None;
  bool move = false;
  int level = kDefaultLevel;
  bool recurse = false;
  PathMode paths = PathMode::NameOnly;
  SortKey sort = SortKey::Original;
  bool reverse = false;
  bool help = false;
  std::string zipFile;
  std::vector<std::string> names;
};

// Fills request from argv; on a bad command line prints why (and the usage) and returns false.
bool ReadRequest(int argc, char** argv, Request& request);
void PrintPkzipUsage();

}  // namespace pkzip
