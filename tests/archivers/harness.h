// Running the archivers and the reference tools as programs, in temporary directories.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace archtest {

struct RunResult {
  int code = -1;       // exit code, or 128 + signal
  std::string out;     // standard output (or both, when merged)
  std::string err;     // standard error
  bool timedOut = false;
};

struct RunOptions {
  std::string cwd;                 // empty: the test's current directory
  bool merged = false;             // standard error into the same pipe as standard output
  long fileSizeLimit = -1;         // RLIMIT_FSIZE in bytes, to make writes fail
  std::vector<std::string> env;    // extra NAME=value entries
  int timeoutSeconds = 60;
};

// Runs argv[0] (a path, or a name searched in PATH). Standard input is a pipe that is never
// written nor closed, so a program that reads it hangs and the time limit catches it.
RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// A program left running while the test reads its output line by line and signals it. Its
// standard output is a pipe of one page: once that is full and unread, the program waits in its
// next write, so a test can hold it at a known point of its work.
class RunningProgram {
 public:
  RunningProgram(const std::vector<std::string>& argv, const RunOptions& options = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The next line of standard output (without its line feed); false at the end of the output.
  bool ReadLine(std::string& line);
  // Reads lines until one contains text; false when the output ends first.
  bool ReadUntil(const std::string& text);
  // Whether the program has not ended yet (it may be waiting for its output to be read).
  bool Running();
  void Signal(int signal, bool wholeGroup = false);
  // Reads the rest of the output and waits for the end; the result holds what was not read.
  RunResult Finish();

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string pending_, errText_;
  int status_ = -1;
  bool ended_ = false;
  bool Fill();
};

// The directory of the built archivers.
std::string ProgramDir();
std::string Program(const std::string& name);  // ProgramDir() + "/" + name

// A fresh directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool Exists(const std::string& path);
void MakeDirs(const std::string& path);
void SetMtime(const std::string& path, time_t when);
time_t Mtime(const std::string& path);
std::vector<std::string> Lines(const std::string& text);
// Relative paths of every file and directory below root (directories end with '/'), sorted.
std::vector<std::string> Tree(const std::string& root);

}  // namespace archtest
