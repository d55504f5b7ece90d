// Child processes with captured output, and file helpers for the archiver tests.
#include "harness.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace archtest {

namespace {

// Runs in the child after fork. dup2 gives the pipe ends descriptors 0 to 2 without close-on-exec,
// while the originals close at exec. Exit code 120 marks a failed chdir, apart from the 127 of a
// failed exec.
void ChildSetup(const RunOptions& options, int in, int out, int err) {
  dup2(in, 0);
  dup2(out, 1);
  dup2(options.merged ? out : err, 2);
  if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(120);
  if (options.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
    // Writes beyond the limit fail with EFBIG and raise SIGXFSZ, which kills a program that does
    // not ignore it.
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  for (const std::string& entry : options.env) putenv(const_cast<char*>(entry.c_str()));
}

// One read per call. Returns true when bytes were appended or the read was interrupted. At end of
// file or on an error it closes fd and sets it to -1, which callers check before polling it again.
bool Drain(int& fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  close(fd);
  fd = -1;
  return false;
}

void OpenPipes(int in[2], int out[2], int err[2]) {
  // Close-on-exec keeps these pipes out of other programs started meanwhile, where a stray write
  // end would hold back end of file.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
}

// In the forked child: its standard streams and directory set up, then the program itself.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const RunOptions& options, int in, int out, int err) {
  ChildSetup(options, in, out, err);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

int RemoveEntry(const char* path, const struct stat*, int type, FTW*) {
  if (type == FTW_DP) chmod(path, 0700);
  // With FTW_DEPTH a directory comes after its contents, so remove finds it empty; a nonzero
  // return stops nftw at the first failure.
  return remove(path);
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  int in[2], out[2], err[2];
  OpenPipes(in, out, err);
  const pid_t pid = fork();
  if (pid == 0) ExecChild(argv, options, in[0], out[1], err[1]);
  // The parent must close its copies of the child's ends, or end of file never arrives on out and
  // err; in[1] stays open until the child is reaped.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  int fds[2] = {out[0], err[0]};
  // Both pipes are polled together, so a child that fills one pipe while the other is being waited
  // on cannot deadlock.
  while (fds[0] >= 0 || fds[1] >= 0) {
    pollfd polls[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(polls, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (fds[0] >= 0 && (polls[0].revents & (POLLIN | POLLHUP))) Drain(fds[0], result.out);
    if (fds[1] >= 0 && (polls[1].revents & (POLLIN | POLLHUP))) Drain(fds[1], result.err);
  }
  for (int fd : fds)
    if (fd >= 0) close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  close(in[1]);
  // For example, the SIGKILL of a timeout gives 128 + 9 = 137.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

namespace {
constexpr int kSmallPipe = 4096;
constexpr int kReadTimeoutMs = 20000;
}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  int in[2], out[2], err[2];
  OpenPipes(in, out, err);
  // Set on the write end before fork, so the child's standard output has this small capacity from
  // its first write.
  fcntl(out[1], F_SETPIPE_SZ, kSmallPipe);
  pid_ = fork();
  if (pid_ == 0) {
    // setpgid runs in both processes, so the group exists whichever of them runs first; Signal and
    // the destructor send to -pid_.
    setpgid(0, 0);  // its own group, as VESKA starts its commands
    ExecChild(argv, options, in[0], out[1], err[1]);
  }
  setpgid(pid_, pid_);
  close(in[0]);
  // Unlike RunProgram, standard input is closed at once, so the program reads end of file.
  close(in[1]);
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

RunningProgram::~RunningProgram() {
  if (!ended_) {
    kill(-pid_, SIGKILL);
    Finish();
  }
}

// Reads what is there (standard error too, so the program never waits on it); false at the end.
bool RunningProgram::Fill() {
  pollfd polls[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  // A poll timeout or error returns false. ReadLine takes that as the end, and Finish takes it as
  // a hang because out_ is still open. With err_ closed, only standard output is polled.
  if (poll(polls, err_ >= 0 ? 2 : 1, kReadTimeoutMs) <= 0) return false;
  if (err_ >= 0 && (polls[1].revents & (POLLIN | POLLHUP))) Drain(err_, errText_);
  if (polls[0].revents & (POLLIN | POLLHUP)) return Drain(out_, pending_);
  return true;
}

bool RunningProgram::ReadLine(std::string& line) {
  for (;;) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      // A last line without a line feed is never returned; it stays in pending_ and ends up in the
      // result of Finish.
      pending_.erase(0, end + 1);
      return true;
    }
    if (out_ < 0 || !Fill()) return false;
  }
}

bool RunningProgram::ReadUntil(const std::string& text) {
  std::string line;
  while (ReadLine(line))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool RunningProgram::Running() {
  if (ended_) return false;
  const pid_t done = waitpid(pid_, &status_, WNOHANG);
  // Once the child is reaped, status_ holds its status, so Finish does not wait for it again.
  ended_ = done == pid_;
  return !ended_;
}

void RunningProgram::Signal(int signal, bool wholeGroup) { kill(wholeGroup ? -pid_ : pid_, signal); }

RunResult RunningProgram::Finish() {
  RunResult result;
  // Each Fill waits up to kReadTimeoutMs, so output that keeps coming keeps this loop going; only
  // a wait that long without output counts as a hang.
  while (out_ >= 0 && Fill()) {
  }
  if (out_ >= 0) {  // no end of output within the time limit: a hang (of it or of what it started)
    result.timedOut = true;
    kill(-pid_, SIGKILL);
  }
  while (err_ >= 0 && Drain(err_, errText_)) {
  }
  if (out_ >= 0) close(out_);
  out_ = -1;
  if (!ended_) waitpid(pid_, &status_, 0);
  ended_ = true;
  result.out = pending_;
  result.err = errText_;
  result.code = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  return result;
}

std::string ProgramDir() { return VSK_ARCHIVER_DIR; }
std::string Program(const std::string& name) { return ProgramDir() + "/" + name; }

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // TMPDIR counts only when set and non-empty. mkdtemp replaces the Xs in place, so the string
  // must be writable.
  std::string pattern = std::string(base != nullptr && *base ? base : "/tmp") + "/vskarchXXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// FTW_PHYS removes symbolic links themselves rather than following them into their targets.
TempDir::~TempDir() { nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) MakeDirs(path.substr(0, slash));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

void MakeDirs(const std::string& path) {
  // The search starts at index 1, so the leading slash of an absolute path does not ask for an
  // empty name. "/t/a/b" makes "/t", "/t/a" and "/t/a/b" in turn, and errors such as an existing
  // directory are ignored.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
    if (slash == std::string::npos) return;
  }
}

void SetMtime(const std::string& path, time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

time_t Mtime(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mtime;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

namespace {
// The nftw callback takes no user data, so the output and prefix length of a walk live here, and
// only one Tree walk may run at a time.
std::vector<std::string>* treeOut = nullptr;
size_t treeRootLength = 0;
int CollectEntry(const char* path, const struct stat*, int type, FTW*) {
  // Strips the root and its slash: with root "/t", "/t/docs/a.txt" becomes "docs/a.txt", and the
  // root itself becomes empty and is skipped.
  std::string rel = std::string(path).substr(std::min(treeRootLength, std::strlen(path)));
  if (rel.empty()) return 0;
  if (type == FTW_D || type == FTW_DP) rel += '/';
  treeOut->push_back(rel);
  return 0;
}
}  // namespace

std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> entries;
  treeOut = &entries;
  treeRootLength = root.size() + 1;
  nftw(root.c_str(), CollectEntry, 16, FTW_PHYS);
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace archtest
