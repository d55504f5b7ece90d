// Mapping a file into memory.
#include "mapping.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arch {

// data_ stays null until Map succeeds, so only a real mapping is unmapped, and with the size it
// was mapped with.
MappedFile::~MappedFile() {
  if (data_ != nullptr) munmap(data_, size_);
}

bool MappedFile::Map(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  void* data = MAP_FAILED;
  // EINVAL reports a file that is not regular or is empty; a failing fstat or mmap sets its own
  // errno instead, and that value is saved across close.
  errno = EINVAL;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  const int err = errno;
  close(fd);
  errno = err;
  if (data == MAP_FAILED) return false;
  data_ = data;
  size_ = static_cast<size_t>(st.st_size);
  return true;
}

bool MappedFile::MakeWritable() { return data_ != nullptr && mprotect(data_, size_, PROT_READ | PROT_WRITE) == 0; }

}  // namespace arch
