// Parallel deflate of whole files into blobs.
#include "compress.h"

#include "levels.h"
#include "stop.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

namespace pkzip {

namespace {

// 16 MiB for whole files, 1 MiB stream chunks, a 32 MiB per-blob memory cap and 512 MiB for all
// blobs. zlib's negative windowBits (-15) gives raw deflate with a 32 KiB window and no zlib
// header, as ZIP members carry.
constexpr std::uint64_t kWholeFileLimit = 16u << 20;    // read and deflated in one piece up to this size
constexpr std::size_t kStreamChunk = 1u << 20;
constexpr std::size_t kBlobMemoryLimit = 32u << 20;     // one blob larger than this goes to the spill file
constexpr std::uint64_t kMemoryBudget = 512ull << 20;   // all blobs together
constexpr int kRawDeflateBits = -15;
constexpr int kMemLevel = 8;
constexpr unsigned kMaxThreads = 16;
constexpr int kMaxLibdeflateLevel = 12;
constexpr int kFastestLibdeflateLevel = 1;

// Loops because read may return fewer bytes than asked, and retries EINTR. It returns 0 at end of
// file with done below count, or the errno otherwise. In both cases done holds the bytes read so
// far.
int ReadFully(int fd, unsigned char* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  while (done < count) {
    const ssize_t n = read(fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// fstat on the open descriptor checks the very file that will be read, not whatever the path names
// later. EINVAL is set so that callers storing errno get a nonzero code.
int OpenRegular(const std::string& path) {
  // O_NONBLOCK: a file swapped for a FIFO since it was found must not hang us.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// O_TMPFILE creates an unnamed file in dir. Where that fails, a named file is made and unlinked at
// once, so either way it disappears when closed. An empty dir becomes ".".
int OpenSpillFile(const std::string& dir) {
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = (dir.empty() ? std::string(".") : dir) + "/.vskspillXXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

// A pwrite returning 0 counts as failure, so a device that accepts nothing cannot loop forever.
bool WriteAllAt(int fd, const unsigned char* data, std::size_t count, std::uint64_t offset) {
  while (count > 0) {
    const ssize_t n = pwrite(fd, data, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace

// A spilled blob's bytes start at offset in a spill file that several blobs share. pread needs no
// seek, so reads of different blobs do not disturb one another.
bool Blob::Read(std::uint64_t pos, void* buffer, std::size_t count) const {
  if (spillFd < 0) {
    std::memcpy(buffer, memory.data() + pos, count);
    return true;
  }
  auto* out = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    const ssize_t n = pread(spillFd, out, count, static_cast<off_t>(offset + pos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    pos += static_cast<std::uint64_t>(n);
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// Levels 8 and up give 0x2, 2 gives 0x4, 1 gives 0x6, and every other level, 0 and 3 to 7
// included, gives 0.
std::uint16_t DeflateLevelFlags(int level) {
  if (level >= 8) return 0x2;  // maximum
  if (level == 2) return 0x4;  // fast
  if (level == 1) return 0x6;  // super fast
  return 0x0;                  // normal
}

// One thread's state: its compressors (libdeflate for whole files, zlib for streams), its
// buffers and its own spill file.
struct PackWorker {
  Packer& packer;
  z_stream z{};
  // Indexed by libdeflate level 0 to 12 and allocated on first use by Compressor.
  libdeflate_compressor* compressors[kMaxLibdeflateLevel + 1] = {};
  int spillFd = -1;
  // The next free offset in this worker's own spill file; only this worker appends to it, so it
  // needs no lock.
  std::uint64_t spillEnd = 0;
  std::vector<unsigned char> input;
  std::unique_ptr<unsigned char[]> output;
  std::size_t outputSize = 0;

  explicit PackWorker(Packer& p) : packer(p) {
    // One zlib stream per worker; PackStream resets it for each file.
    if (deflateInit2(&z, p.level_, Z_DEFLATED, kRawDeflateBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::bad_alloc();
  }
  ~PackWorker() {
    deflateEnd(&z);
    for (libdeflate_compressor* c : compressors) libdeflate_free_compressor(c);
  }

  libdeflate_compressor* Compressor(int level) {
    libdeflate_compressor*& c = compressors[level];
    if (c == nullptr) c = libdeflate_alloc_compressor(level);
    if (c == nullptr) throw std::bad_alloc();
    return c;
  }

  // How the got bytes in input compress at the fastest level, sampled. A file that is itself no
  // longer than its samples is not sampled when it is to be compressed at the fastest level anyway.
  DataKind KindOf(std::size_t got) {
    if (got < 3 * kSampleSize && packer.level_ <= kFastestLibdeflateLevel) return DataKind::Usual;
    Sample samples[3];
    // With less than three samples' worth, one sample covers the whole input from 0. Otherwise the
    // samples sit at the start, the middle and the end; for got = 10 × kSampleSize they start at
    // 0, 4.5 × kSampleSize and 9 × kSampleSize. A capacity one byte short makes a sample that does
    // not shrink return 0.
    const int count = got < 3 * kSampleSize ? 1 : 3;
    const std::size_t starts[3] = {0, got / 2 - kSampleSize / 2, got - kSampleSize};
    for (int i = 0; i < count; ++i) {
      samples[i].size = count == 1 ? got : kSampleSize;
      samples[i].compressed = libdeflate_deflate_compress(Compressor(kFastestLibdeflateLevel), input.data() + starts[i],
                                                          samples[i].size, Output(samples[i].size), samples[i].size - 1);
    }
    return KindOfSamples(samples, count);
  }

  // The buffer only grows and is reused for every later file.
  unsigned char* Output(std::size_t size) {
    if (size > outputSize) {
      output.reset(new unsigned char[size]);
      outputSize = size;
    }
    return output.get();
  }

  // The first spill of a blob moves its memory bytes to the end of the spill file and frees them.
  // This worker writes one blob at a time, so each blob lies in one contiguous range from
  // blob.offset.
  bool Spill(Blob& blob, const unsigned char* data, std::size_t count) {
    if (spillFd < 0) {
      spillFd = OpenSpillFile(packer.spillDir_);
      if (spillFd < 0) return false;
    }
    if (blob.spillFd < 0) {
      blob.spillFd = spillFd;
      blob.offset = spillEnd;
      if (!WriteAllAt(spillFd, blob.memory.data(), blob.memory.size(), spillEnd)) return false;
      spillEnd += blob.memory.size();
      packer.inMemory_ -= blob.memory.size();
      std::vector<unsigned char>().swap(blob.memory);
    }
    if (!WriteAllAt(spillFd, data, count, spillEnd)) return false;
    spillEnd += count;
    return true;
  }

  bool Append(Blob& blob, const unsigned char* data, std::size_t count) {
    blob.length += count;
    // A blob holding 31 MiB that receives a 2 MiB chunk would pass the 32 MiB cap, so the whole
    // blob moves to the spill file.
    if (blob.spillFd < 0 && blob.memory.size() + count <= kBlobMemoryLimit) {
      blob.memory.insert(blob.memory.end(), data, data + count);
      packer.inMemory_ += count;
      return true;
    }
    return Spill(blob, data, count);
  }

  // A finished blob leaves memory when all blobs together pass the budget.
  bool Settle(Blob& blob) {
    if (blob.spillFd >= 0 || packer.inMemory_.load() <= kMemoryBudget || blob.memory.empty()) return true;
    return Spill(blob, nullptr, 0);
  }

  void PackWhole(int fd, std::uint64_t expected, Packed& out) {
    // If all expected+1 bytes arrive, the file grew since it was found, and it is streamed instead
    // with those bytes already in input.
    input.resize(static_cast<std::size_t>(expected) + 1);  // one more byte shows a file that grew
    std::size_t got = 0;
    if ((out.error = ReadFully(fd, input.data(), input.size(), got)) != 0) return;
    if (got == input.size()) return PackStream(fd, out, got);
    out.size = got;
    out.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, input.data(), got));
    // Room for one byte less than the file: what does not fit would not have made it smaller.
    const DataKind kind = got == 0 ? DataKind::Incompressible : KindOf(got);
    unsigned char* deflated = Output(got);
    const std::size_t length = kind == DataKind::Incompressible ? 0
        : libdeflate_deflate_compress(Compressor(LibdeflateLevel(packer.level_, got, kind)), input.data(), got, deflated, got - 1);
    // libdeflate returns 0 when the output would not fit in got - 1 bytes.
    out.stored = length == 0;
    const unsigned char* kept = out.stored ? input.data() : deflated;
    out.data.length = out.stored ? got : length;
    out.data.memory.assign(kept, kept + out.data.length);
    packer.inMemory_ += out.data.length;
    // A failed spill leaves out.error at 0 and is reported through SpillError().
    if (!Settle(out.data)) packer.spillError_ = errno;
  }

  // A full output buffer means deflate may hold more output. With Z_FINISH it also keeps going
  // until Z_STREAM_END.
  bool Drain(Packed& out, int flush, std::vector<unsigned char>& buffer) {
    int status = Z_OK;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      status = deflate(&z, flush);
      if (status == Z_STREAM_ERROR) return false;
      const std::size_t produced = buffer.size() - z.avail_out;
      if (produced > 0 && !Append(out.data, buffer.data(), produced)) {
        packer.spillError_ = errno;
        return false;
      }
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
  }

  // Large files: read and deflate in chunks; alreadyRead bytes are waiting in input.
  void PackStream(int fd, Packed& out, std::size_t alreadyRead) {
    std::vector<unsigned char> buffer(kStreamChunk);
    deflateReset(&z);
    std::size_t got = alreadyRead;
    do {
      // A stop is checked once per chunk; EINTR marks the file as unfinished.
      if (arch::StopRequested()) return void(out.error = EINTR);
      // out is fresh for each job, so size and CRC add up from zero, beginning with the bytes
      // PackWhole or Pack already read.
      out.size += got;
      out.crc = static_cast<std::uint32_t>(libdeflate_crc32(out.crc, input.data(), got));
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(got);
      if (!Drain(out, Z_NO_FLUSH, buffer)) return void(out.error = EIO);
      input.resize(kStreamChunk);
      if ((out.error = ReadFully(fd, input.data(), input.size(), got)) != 0) return;
    } while (got > 0);
    if (!Drain(out, Z_FINISH, buffer)) return void(out.error = EIO);
    // Compressed data no smaller than the file is dropped. The file is then marked to be read
    // again from disk while writing, and only the in-memory bytes leave the memory count.
    if (out.data.length >= out.size) {
      out.stored = out.storedFromDisk = true;
      packer.inMemory_ -= out.data.memory.size();
      out.data = Blob{};
    }
  }

  void Pack(const PackJob& job, Packed& out) {
    const int fd = OpenRegular(job.path);
    if (fd < 0) return void(out.error = errno);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // The path is chosen by the size found while collecting; the sizes recorded come from the
    // bytes actually read.
    if (job.expectedSize <= kWholeFileLimit) {
      PackWhole(fd, job.expectedSize, out);
    } else {
      input.resize(kStreamChunk);
      std::size_t got = 0;
      if ((out.error = ReadFully(fd, input.data(), input.size(), got)) == 0) PackStream(fd, out, got);
    }
    close(fd);
    // A buffer grown past 32 MiB is freed, so the worker does not keep it through the remaining
    // jobs.
    if (input.capacity() > kWholeFileLimit * 2) std::vector<unsigned char>().swap(input);
  }
};

Packer::Packer(int level, std::string spillDir) : level_(level), spillDir_(std::move(spillDir)) {}

Packer::~Packer() {
  for (int fd : spillFds_) close(fd);
}

void Packer::PackAll(const std::vector<PackJob>& jobs, std::vector<Packed>& results,
                     const std::function<void(std::size_t)>& done) {
  results.clear();
  // Each job writes only its own slot of results, so the workers share no result lock.
  results.resize(jobs.size());
  // Largest first, so that no thread is left with one big file at the end.
  std::vector<std::size_t> order(jobs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return jobs[a].expectedSize > jobs[b].expectedSize; });
  // Each index k is handed out once, by the atomic increment.
  std::atomic<std::size_t> next{0};
  std::mutex spillMutex;
  auto work = [&](bool mainThread) {
    // Only the helper threads call BlockStopSignals; the calling thread keeps its signal mask.
    if (!mainThread) arch::BlockStopSignals();
    PackWorker worker(*this);
    for (std::size_t k; !arch::StopRequested() && (k = next++) < order.size();) {
      worker.Pack(jobs[order[k]], results[order[k]]);
      if (!arch::StopRequested()) done(order[k]);
    }
    // The spill descriptors outlive the worker because blobs still read from them. They stay open
    // in the Packer until its destructor.
    std::lock_guard<std::mutex> lock(spillMutex);
    if (worker.spillFd >= 0) spillFds_.push_back(worker.spillFd);
  };
  // An unknown core count (0) gives 1 thread, and 32 cores give 16. With 3 jobs on 8 cores, two
  // threads start and the calling thread is the third.
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxThreads));
  const std::size_t count = std::min<std::size_t>(cores, jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < count; ++t) threads.emplace_back(work, false);
  if (count > 0) work(true);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace pkzip
