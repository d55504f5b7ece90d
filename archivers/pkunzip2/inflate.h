// Reading member data ourselves from the mapped archive, safe to run on several threads at once:
// stored data as it is, deflated data inflated with libdeflate (whole members) or zlib (very large
// ones); size and CRC are checked as libzip checks them.
#pragma once

#include "copy.h"
#include "members.h"

#include <memory>
#include <string>

struct libdeflate_decompressor;

namespace pkunzip {

// Stored or deflated and not encrypted: data we read ourselves.
bool ReadsDirectly(const arch::Member& m);

// One per thread.
class Inflater {
 public:
  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Writes the data of m, found in file after its local header, to fd; stops early on request.
  CopyResult CopyTo(arch::Bytes file, const arch::Member& m, int fd);
  // The data of a small member (a link target) in data; more than limit bytes is damage.
  CopyResult ReadSmall(arch::Bytes file, const arch::Member& m, std::string& data, size_t limit);

 private:
  libdeflate_decompressor* decompressor_;
  std::unique_ptr<unsigned char[]> buffer_;
  size_t capacity_ = 0;
  unsigned char* Buffer(size_t size);
  CopyResult InflateWhole(arch::Bytes data, const arch::Member& m, int fd);
  CopyResult InflateStream(arch::Bytes data, const arch::Member& m, int fd);
};

}  // namespace pkunzip
