// Locating and walking the central directory (with ZIP64 end records).
#include "cdscan.h"

#include "names.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arch {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kCentralSize = 46;
constexpr size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint64_t kMaxDirectorySize = std::uint64_t{1} << 32;
constexpr std::uint16_t kUtf8Flag = 0x0800;

std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const unsigned char* p) { return Get16(p) | (static_cast<std::uint32_t>(Get16(p + 2)) << 16); }
std::uint64_t Get64(const unsigned char* p) { return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32); }

bool ReadAt(int fd, std::uint64_t offset, size_t length, std::vector<unsigned char>& data) {
  data.resize(length);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(fd, data.data() + done, length - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

struct Directory {
  std::uint64_t count = 0, size = 0, offset = 0, endOffset = 0;
};

bool ReadZip64End(int fd, std::uint64_t locatorOffset, Directory& dir) {
  std::vector<unsigned char> data;
  if (!ReadAt(fd, locatorOffset, kZip64LocatorSize, data) || Get32(data.data()) != kZip64LocatorSignature) return false;
  const std::uint64_t endOffset = Get64(data.data() + 8);
  if (!ReadAt(fd, endOffset, kZip64EndSize, data) || Get32(data.data()) != kZip64EndSignature) return false;
  dir.count = Get64(data.data() + 32);
  dir.size = Get64(data.data() + 40);
  dir.offset = Get64(data.data() + 48);
  dir.endOffset = endOffset;
  return true;
}

bool FindDirectory(int fd, std::uint64_t fileSize, Directory& dir) {
  if (fileSize < kEndSize) return false;
  const size_t tail = static_cast<size_t>(std::min<std::uint64_t>(fileSize, kEndSize + kMaxComment));
  std::vector<unsigned char> data;
  if (!ReadAt(fd, fileSize - tail, tail, data)) return false;
  for (size_t i = tail - kEndSize + 1; i-- > 0;) {
    const unsigned char* end = data.data() + i;
    if (Get32(end) != kEndSignature) continue;
    const std::uint64_t endOffset = fileSize - tail + i;
    dir.count = Get16(end + 10);
    dir.size = Get32(end + 12);
    dir.offset = Get32(end + 16);
    dir.endOffset = endOffset;
    const bool needs64 = dir.count == 0xFFFF || dir.size == 0xFFFFFFFF || dir.offset == 0xFFFFFFFF;
    if (endOffset >= kZip64LocatorSize && ReadZip64End(fd, endOffset - kZip64LocatorSize, dir)) return true;
    return !needs64;
  }
  return false;
}

// The compressed size from a ZIP64 extra field when the fixed field overflowed.
std::uint64_t Zip64CompSize(const unsigned char* extra, size_t length, bool uncompInExtra) {
  for (size_t pos = 0; pos + 4 <= length;) {
    const std::uint16_t id = Get16(extra + pos);
    const std::uint16_t size = Get16(extra + pos + 2);
    if (pos + 4 + size > length) break;
    const size_t at = uncompInExtra ? 8 : 0;
    if (id == kZip64ExtraId && size >= at + 8) return Get64(extra + pos + 4 + at);
    pos += 4 + size;
  }
  return 0xFFFFFFFF;
}

bool WalkDirectory(const std::vector<unsigned char>& data, std::uint64_t count, std::vector<RawEntry>& entries) {
  entries.clear();
  entries.reserve(count);
  size_t pos = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (pos + kCentralSize > data.size()) return false;
    const unsigned char* e = data.data() + pos;
    if (Get32(e) != kCentralSignature) return false;
    const size_t nameLength = Get16(e + 28), extraLength = Get16(e + 30), commentLength = Get16(e + 32);
    if (pos + kCentralSize + nameLength + extraLength + commentLength > data.size()) return false;
    RawEntry entry;
    entry.flags = Get16(e + 8);
    entry.dosTime = (static_cast<std::uint32_t>(Get16(e + 14)) << 16) | Get16(e + 12);
    entry.crc = Get32(e + 16);
    entry.compSize = Get32(e + 20);
    if (entry.compSize == 0xFFFFFFFF)
      entry.compSize = Zip64CompSize(e + kCentralSize + nameLength, extraLength, Get32(e + 24) == 0xFFFFFFFF);
    entries.push_back(entry);
    pos += kCentralSize + nameLength + extraLength + commentLength;
  }
  return true;
}

// What libzip accepts in a name flagged as UTF-8: valid UTF-8 whose only control characters are
// CR, LF and tab.
bool AcceptedAsUtf8(std::string_view name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t') return false;
  return IsValidUtf8(name);
}

// Walks count entries from offset in data, clearing refused flags; false when no walk fits.
bool ClearFlagsFrom(unsigned char* data, std::uint64_t size, std::uint64_t offset, std::uint64_t count,
                    std::uint64_t& cleared) {
  for (std::uint64_t i = 0, pos = offset; i < count; ++i) {
    if (pos > size || size - pos < kCentralSize || Get32(data + pos) != kCentralSignature) return false;
    unsigned char* e = data + pos;
    const size_t nameLength = Get16(e + 28), extraLength = Get16(e + 30), commentLength = Get16(e + 32);
    if (size - pos - kCentralSize < nameLength) return false;
    const std::string_view name(reinterpret_cast<const char*>(e + kCentralSize), nameLength);
    if ((Get16(e + 8) & kUtf8Flag) != 0 && !AcceptedAsUtf8(name)) {
      e[9] = static_cast<unsigned char>(e[9] & ~(kUtf8Flag >> 8));
      ++cleared;
    }
    pos += kCentralSize + nameLength + extraLength + commentLength;
  }
  return true;
}

}  // namespace

std::uint64_t ClearRefusedUtf8Flags(const std::string& path, unsigned char* data, std::uint64_t size) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  Directory dir;
  const bool found = FindDirectory(fd, size, dir) && dir.size <= dir.endOffset;
  close(fd);
  std::uint64_t cleared = 0;
  if (!found || ClearFlagsFrom(data, size, dir.offset, dir.count, cleared)) return cleared;
  // Data in front of the archive (a self-extractor) shifts every offset by the same amount.
  const std::uint64_t shift = dir.endOffset - dir.size - std::min(dir.offset, dir.endOffset - dir.size);
  cleared = 0;
  if (shift != 0) ClearFlagsFrom(data, size, dir.offset + shift, dir.count, cleared);
  return cleared;
}

bool ScanCentralDirectory(const std::string& path, std::uint64_t expectedCount, std::vector<RawEntry>& entries) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  Directory dir;
  bool ok = fstat(fd, &st) == 0 && FindDirectory(fd, static_cast<std::uint64_t>(st.st_size), dir) &&
            dir.count == expectedCount && dir.size < kMaxDirectorySize && dir.size <= dir.endOffset;
  if (ok) {
    // Data in front of the archive (a self-extractor) shifts every offset by the same amount.
    const std::uint64_t shift = dir.endOffset - dir.size - std::min(dir.offset, dir.endOffset - dir.size);
    std::vector<unsigned char> data;
    ok = (ReadAt(fd, dir.offset, static_cast<size_t>(dir.size), data) && WalkDirectory(data, dir.count, entries)) ||
         (shift != 0 && ReadAt(fd, dir.offset + shift, static_cast<size_t>(dir.size), data) &&
          WalkDirectory(data, dir.count, entries));
  }
  close(fd);
  return ok;
}

}  // namespace arch
