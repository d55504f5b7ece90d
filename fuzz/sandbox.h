// A private scratch directory for the file-based fuzz targets: the input is written there as a
// ZIP file, and whatever lands beside the allowed entries counts as a write outside the output
// directory and aborts the run. (The current directory stays: libFuzzer reads its corpus by the
// paths it was given.)
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {

inline void Die(const char* what) {
  std::fprintf(stderr, "fuzz sandbox: %s: %s\n", what, std::strerror(errno));
  std::abort();
}

// Removes path and everything below it, making directories writable first (an extracted
// directory may carry mode 0 from its member).
inline void RemoveTree(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    chmod(path.c_str(), S_IRWXU);
    if (DIR* dir = opendir(path.c_str())) {
      while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) RemoveTree(path + "/" + e->d_name);
      }
      closedir(dir);
    }
    if (rmdir(path.c_str()) != 0) Die("cannot remove a scratch directory");
  } else if (unlink(path.c_str()) != 0) {
    Die("cannot remove a scratch file");
  }
}

// The names directly inside dir.
inline std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) Die("cannot read the sandbox");
  while (const dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.insert(e->d_name);
  }
  closedir(d);
  return names;
}

class Sandbox {
 public:
  // Under $VESKA_FUZZ_SCRATCH, else /dev/shm (memory), else /tmp. Standard output goes to
  // /dev/null (the archivers print a line per member).
  Sandbox() {
    const char* base = std::getenv("VESKA_FUZZ_SCRATCH");
    if (base == nullptr || *base == '\0') base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    mkdir(base, S_IRWXU);
    std::string pattern = std::string(base) + "/veska-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Die("cannot make the sandbox");
    root_ = pattern;
    archive_ = Path(kArchive);
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) Die("cannot silence standard output");
    close(null);
  }
  ~Sandbox() { RemoveTree(root_); }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The absolute path of name in the sandbox.
  std::string Path(const char* name) const { return root_ + "/" + name; }

  // Writes the input as in.zip; returns its path, the name the archivers are given.
  const std::string& WriteArchive(const unsigned char* data, size_t size) {
    const int fd = open(archive_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    if (fd < 0) Die("cannot write the archive");
    for (size_t done = 0; done < size;) {
      const ssize_t n = write(fd, data + done, size - done);
      if (n <= 0) Die("cannot write the archive");
      done += static_cast<size_t>(n);
    }
    close(fd);
    return archive_;
  }

  // Aborts unless the sandbox holds exactly the allowed names and the archive is unchanged.
  void Check(const std::set<std::string>& allowed, const unsigned char* data, size_t size) const {
    if (Entries(root_) != allowed) {
      std::fprintf(stderr, "fuzz sandbox: something was written outside the output directory\n");
      std::abort();
    }
    struct stat st {};
    if (stat(archive_.c_str(), &st) != 0 || static_cast<size_t>(st.st_size) != size) {
      std::fprintf(stderr, "fuzz sandbox: the archive was changed\n");
      std::abort();
    }
    std::string back(size, '\0');
    const int fd = open(archive_.c_str(), O_RDONLY);
    if (fd < 0 || read(fd, back.data(), size) != static_cast<ssize_t>(size) || std::memcmp(back.data(), data, size) != 0) {
      std::fprintf(stderr, "fuzz sandbox: the archive was changed\n");
      std::abort();
    }
    close(fd);
  }

  static constexpr const char* kArchive = "in.zip";

 private:
  std::string root_, archive_;
};

}  // namespace fuzz
