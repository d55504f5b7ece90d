// Reading list files.
#include "listfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arch {

namespace {
constexpr size_t kReadChunk = 1 << 16;
}  // namespace

void SplitListText(const std::string& text, std::vector<std::string>& lines) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool lineFeed = end != std::string::npos;
    if (!lineFeed) end = text.size();
    size_t stop = end;
    if (lineFeed && stop > start && text[stop - 1] == '\r') --stop;  // only a CR that ends the line
    if (stop > start) lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
}

bool ReadListFile(const std::string& path, std::vector<std::string>& lines) {
  // O_NONBLOCK: a list file that turns out to be a FIFO must not hang the program.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = err;
    return false;
  }
  std::string text;
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      errno = err;
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  SplitListText(text, lines);
  return true;
}

}  // namespace arch
