// A read-only memory mapping of a whole file.
#pragma once

#include "cdscan.h"

#include <string>

namespace arch {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps path (private, read-only); false with errno set when it cannot be opened or mapped
  // (an empty file cannot be mapped).
  bool Map(const std::string& path);
  // Lets the pages be written (they stay private copies); false when that is not allowed.
  bool MakeWritable();
  Bytes Data() const { return Bytes(static_cast<const unsigned char*>(data_), size_); }
  unsigned char* WritableData() const { return static_cast<unsigned char*>(data_); }
  bool Mapped() const { return data_ != nullptr; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace arch
