// Stored and deflated member data read from the archive's bytes.
#include "inflate.h"

#include "report.h"
#include "stop.h"

#include <algorithm>
#include <cerrno>
#include <libdeflate.h>
#include <zlib.h>

namespace pkunzip {

namespace {

// Members up to 32 MiB are inflated into one buffer with libdeflate; larger ones are streamed
// through zlib, which needs only one kChunk-sized output buffer.
constexpr std::uint64_t kWholeLimit = 32u << 20;  // inflated in one piece up to this size
constexpr size_t kChunk = 1u << 20;               // written (and checked for a stop) per piece
// zlib's avail_in is a uInt, so the input is handed over in slices of at most 1 GiB.
constexpr size_t kStreamInput = 1u << 30;         // zlib takes at most this much input at a time
// A negative windowBits tells zlib the data is raw deflate with no zlib header, using a 2^15-byte
// window.
constexpr int kRawDeflateBits = -15;

CopyResult Damaged(const std::string& why) {
  CopyResult result;
  result.failure = arch::Failure::Damaged;
  result.why = why;
  return result;
}

CopyResult Stopped() {
  CopyResult result;
  result.stopped = true;
  result.failure = arch::Failure::WriteFailed;
  result.why = "stopped";
  return result;
}

// An empty CopyResult means success; a mismatch is damage that also has the crc flag set.
CopyResult Checked(std::uint32_t crc, const arch::Member& m) {
  if (crc == m.crc) return CopyResult{};
  CopyResult result = Damaged("CRC error");
  result.crc = true;
  return result;
}

const char* const kWrongSize = kWrongSizeText;
const char* const kBadData = "compressed data is damaged";

// Finds the member's data after its local header. Truncated leaves the switch, and the code after
// it builds the result for a ZIP file that ends too early.
CopyResult Locate(arch::Bytes file, const arch::Member& m, arch::Bytes& data) {
  switch (arch::LocateMemberData(file, m.localOffset, m.compSize, data)) {
    case arch::DataPlace::Found: return CopyResult{};
    case arch::DataPlace::BadHeader: return Damaged(kMissingHeaderText);
    case arch::DataPlace::Truncated: break;
  }
  CopyResult result;
  result.failure = arch::Failure::Truncated;
  result.why = "unexpected end of the ZIP file";
  return result;
}

// Writes data to fd piece by piece, stopping early on request.
CopyResult WritePieces(const unsigned char* data, size_t size, int fd) {
  // A 2.5 MiB write goes out as 1, 1 and 0.5 MiB, with a stop checked before each piece, so a stop
  // takes effect within one piece.
  for (size_t done = 0; done < size; done += kChunk) {
    if (arch::StopRequested()) return Stopped();
    if (!WriteAll(fd, reinterpret_cast<const char*>(data + done), std::min(kChunk, size - done))) {
      CopyResult result;
      result.writing = true;
      result.failure = arch::ClassifySystemError(errno, true);
      result.why = arch::SystemText(errno);
      return result;
    }
  }
  return CopyResult{};
}

// The data is written before its CRC is compared, as libzip does: a viewer still shows damaged
// data, and an extracted file with a CRC error is removed afterwards.
CopyResult WriteChecked(const unsigned char* data, size_t size, const arch::Member& m, int fd) {
  if (CopyResult r = WritePieces(data, size, fd); r.failure != arch::Failure::None) return r;
  return Checked(static_cast<std::uint32_t>(libdeflate_crc32(0, data, size)), m);
}

// Stored data must already be exactly the member's size, so a different length is reported before
// anything is written.
CopyResult Store(arch::Bytes data, const arch::Member& m, int fd) {
  if (data.size() != m.size) return Damaged(kWrongSize);
  return WriteChecked(data.data(), data.size(), m, fd);
}

}  // namespace

bool ReadsDirectly(const arch::Member& m) {
  // Encrypted members and any other method are not read by this code.
  return !m.encrypted && (m.method == ZIP_CM_STORE || m.method == ZIP_CM_DEFLATE);
}

Inflater::Inflater() : decompressor_(libdeflate_alloc_decompressor()) {
  if (decompressor_ == nullptr) throw std::bad_alloc();
}

Inflater::~Inflater() { libdeflate_free_decompressor(decompressor_); }

unsigned char* Inflater::Buffer(size_t size) {
  // The buffer only grows and its old contents are dropped, because each use overwrites it from
  // the start.
  if (size > capacity_) {
    buffer_.reset(new unsigned char[size]);
    capacity_ = size;
  }
  return buffer_.get();
}

CopyResult Inflater::CopyTo(arch::Bytes file, const arch::Member& m, int fd) {
  arch::Bytes data;
  if (CopyResult r = Locate(file, m, data); r.failure != arch::Failure::None) return r;
  if (m.method == ZIP_CM_STORE) return Store(data, m, fd);
  // The member's recorded size picks the path: 32 MiB or less is inflated whole, and anything
  // larger is streamed.
  return m.size <= kWholeLimit ? InflateWhole(data, m, fd) : InflateStream(data, m, fd);
}

CopyResult Inflater::InflateWhole(arch::Bytes data, const arch::Member& m, int fd) {
  const auto size = static_cast<size_t>(m.size);
  // At least one byte is requested, so a zero-size member still gets a real buffer to pass to
  // libdeflate.
  unsigned char* out = Buffer(std::max<size_t>(size, 1));
  size_t produced = 0;
  const libdeflate_result r =
      libdeflate_deflate_decompress_ex(decompressor_, data.data(), data.size(), out, size, nullptr, &produced);
  if (r == LIBDEFLATE_BAD_DATA) return Damaged(kBadData);
  // The output space is exactly the recorded size. Data that inflates to more fails for lack of
  // space, and data that inflates to less leaves produced short; both count as a wrong size.
  if (r != LIBDEFLATE_SUCCESS || produced != size) return Damaged(kWrongSize);
  return WriteChecked(out, size, m, fd);
}

CopyResult Inflater::InflateStream(arch::Bytes data, const arch::Member& m, int fd) {
  z_stream z{};
  if (inflateInit2(&z, kRawDeflateBits) != Z_OK) throw std::bad_alloc();
  unsigned char* out = Buffer(kChunk);
  std::uint64_t total = 0;
  std::uint32_t crc = 0;
  size_t fed = 0;
  int status = Z_OK;
  CopyResult result;
  while (status != Z_STREAM_END && result.failure == arch::Failure::None) {
    // Input is refilled only once zlib has used up the previous slice; fed counts the bytes handed
    // over so far.
    if (z.avail_in == 0 && fed < data.size()) {
      z.next_in = const_cast<unsigned char*>(data.data() + fed);
      z.avail_in = static_cast<uInt>(std::min(kStreamInput, data.size() - fed));
      fed += z.avail_in;
    }
    z.next_out = out;
    z.avail_out = static_cast<uInt>(kChunk);
    status = inflate(&z, Z_NO_FLUSH);
    const size_t produced = kChunk - z.avail_out;
    // The running total is checked against the recorded size before a piece is written, so output
    // beyond that size never reaches the file.
    total += produced;
    // Besides damaged data, this catches Z_BUF_ERROR, which comes when the input runs out before
    // the stream ends.
    if (status != Z_OK && status != Z_STREAM_END) result = Damaged(kBadData);  // damaged or cut short
    else if (total > m.size) result = Damaged(kWrongSize);
    else if (produced > 0) result = WritePieces(out, produced, fd);
    crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, out, produced));
  }
  // inflateEnd runs on every way out of the loop, so zlib's state is freed after a failure too.
  inflateEnd(&z);
  if (result.failure != arch::Failure::None) return result;
  // A stream that ends short of the recorded size is a wrong size; only an exact total has its CRC
  // compared.
  return total == m.size ? Checked(crc, m) : Damaged(kWrongSize);
}

CopyResult Inflater::ReadSmall(arch::Bytes file, const arch::Member& m, std::string& data, size_t limit) {
  arch::Bytes raw;
  if (CopyResult r = Locate(file, m, raw); r.failure != arch::Failure::None) return r;
  // The size is checked against limit before any memory is allocated for it.
  if (m.size > limit) return Damaged("the link target stored for it is not valid");
  const auto size = static_cast<size_t>(m.size);
  // data is sized first and then filled in place: stored data is copied into it, and deflated data
  // is inflated directly into it.
  data.assign(size, '\0');
  if (m.method == ZIP_CM_STORE) {
    if (raw.size() != size) return Damaged(kWrongSize);
    std::copy(raw.begin(), raw.end(), data.begin());
  } else {
    size_t produced = 0;
    const libdeflate_result r =
        libdeflate_deflate_decompress_ex(decompressor_, raw.data(), raw.size(), data.data(), size, nullptr, &produced);
    if (r == LIBDEFLATE_BAD_DATA) return Damaged(kBadData);
    if (r != LIBDEFLATE_SUCCESS || produced != size) return Damaged(kWrongSize);
  }
  return Checked(libdeflate_crc32(0, data.data(), size), m);
}

}  // namespace pkunzip
