// Compressing the files to add, several at a time, before the archive is written.
//
// libzip compresses one member after another while it writes the archive. We compress every
// file first, on all cores, and hand libzip the finished deflate data, which it copies as is.
// Knowing each result beforehand also lets a file that deflate would enlarge be stored instead.
// Whole files (up to 16 MB) go through libdeflate, which is several times faster than zlib at
// the same level and compresses a little better; larger files are streamed through zlib.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pkzip {

// Compressed bytes, in memory or, past the memory budget, in an unnamed spill file.
struct Blob {
  std::vector<unsigned char> memory;
  int spillFd = -1;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool Read(std::uint64_t pos, void* buffer, std::size_t count) const;
};

struct Packed {
  int error = 0;                // errno: the file could not be read
  bool stored = false;          // deflate would not have made it smaller
  bool storedFromDisk = false;  // stored, and too large to keep: read again while writing
  std::uint64_t size = 0;       // bytes read
  std::uint32_t crc = 0;
  Blob data;
  std::uint64_t CompressedSize() const { return stored ? size : data.length; }
};

struct PackJob {
  std::string path;
  std::uint64_t expectedSize = 0;
};

class Packer {
 public:
  // spillDir: where spill files may go (the archive's own directory, which needs the room anyway).
  Packer(int level, std::string spillDir);
  ~Packer();
  Packer(const Packer&) = delete;
  Packer& operator=(const Packer&) = delete;

  // Compresses every job on all cores; done(i) is called (on the thread that did it) as soon as
  // job i is finished. A stop request ends the work early, leaving the rest undone.
  void PackAll(const std::vector<PackJob>& jobs, std::vector<Packed>& results,
               const std::function<void(std::size_t)>& done);
  int SpillError() const { return spillError_.load(); }  // errno of a failed spill write, or 0
  int Level() const { return level_; }

 private:
  friend struct PackWorker;
  int level_;
  std::string spillDir_;
  std::vector<int> spillFds_;
  std::atomic<std::uint64_t> inMemory_{0};
  std::atomic<int> spillError_{0};
};

// General purpose bits 1-2 that tell a reader which deflate level class made the data.
std::uint16_t DeflateLevelFlags(int level);

}  // namespace pkzip
