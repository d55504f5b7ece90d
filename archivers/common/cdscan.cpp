// End records, central directory entries and local headers read from the bytes of a ZIP file.
#include "cdscan.h"

#include "cp437.h"
#include "names.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace arch {

namespace {

// Each signature is compared with Get32 of a record's first four bytes, so it is written as the
// little-endian value of those bytes.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kUnicodePathId = 0x7075;
constexpr std::uint8_t kUnicodePathVersion = 1;
// The Unicode path field holds one version byte, then four CRC bytes, then the name.
constexpr std::size_t kUnicodePathHead = 5;  // version and the CRC-32 of the stored name
constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kStrongEncryptionFlag = 0x0040;
constexpr std::uint16_t kAesMethod = 99;
constexpr std::uint16_t kMax16 = 0xFFFF;
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;

// Values are assembled byte by byte as little-endian, whatever the host order, and need no
// alignment.
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const unsigned char* p) { return Get16(p) | (static_cast<std::uint32_t>(Get16(p + 2)) << 16); }
std::uint64_t Get64(const unsigned char* p) { return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32); }

// True when length bytes from offset lie inside file, without overflowing.
bool Fits(Bytes file, std::uint64_t offset, std::uint64_t length) {
  // The bound is written as a subtraction so that offset plus length cannot wrap. For example,
  // with size 100, offset 90 and length 20, 20 > 10 and the range is refused.
  return offset <= file.size() && length <= file.size() - offset;
}

std::string_view View(const unsigned char* p, std::size_t length) {
  return std::string_view(reinterpret_cast<const char*>(p), length);
}

// ---- strict reading ----

bool ReadZip64End(Bytes file, std::size_t endAt, DirectoryPlace& place) {
  // The caller has checked that endAt is at least 20, so the locator lies fully before the end
  // record.
  const unsigned char* locator = file.data() + endAt - kZip64LocatorSize;
  const std::uint64_t at = Get64(locator + 8);
  // The locator's disk number must be 0, and its total disk count at most 1.
  if (Get32(locator + 4) != 0 || Get32(locator + 16) > 1) return false;
  // The ZIP64 end record must lie fully before the locator: at + 56 must not pass the locator's
  // start.
  if (at > endAt - kZip64LocatorSize || endAt - kZip64LocatorSize - at < kZip64EndSize) return false;
  const unsigned char* z = file.data() + at;
  // Both disk numbers must be 0, and the entries on this disk must equal the total entries.
  if (Get32(z) != kZip64EndSignature || Get32(z + 16) != 0 || Get32(z + 20) != 0 || Get64(z + 24) != Get64(z + 32))
    return false;
  // endOffset becomes the ZIP64 record's position, so the directory must end before that record
  // rather than before the plain one.
  place = DirectoryPlace{Get64(z + 32), Get64(z + 48), Get64(z + 40), at};
  return true;
}

// The directory an end record at endAt describes; false when it cannot be taken as it stands.
bool ReadEnd(Bytes file, std::size_t endAt, DirectoryPlace& place) {
  const unsigned char* e = file.data() + endAt;
  const std::uint16_t disk = Get16(e + 4), directoryDisk = Get16(e + 6), onDisk = Get16(e + 8), count = Get16(e + 10);
  const std::uint32_t size = Get32(e + 12), offset = Get32(e + 16);
  const bool located = endAt >= kZip64LocatorSize && Get32(e - kZip64LocatorSize) == kZip64LocatorSignature;
  if (located) {
    if (!ReadZip64End(file, endAt, place)) return false;
    // Every plain value must agree with the ZIP64 one, or be the mark that sends a reader there.
    if ((disk != 0 && disk != kMax16) || (directoryDisk != 0 && directoryDisk != kMax16) ||
        (count != kMax16 && count != place.count) || (onDisk != kMax16 && onDisk != place.count) ||
        (size != kMax32 && size != place.size) || (offset != kMax32 && offset != place.offset))
      return false;
  } else {
    // Without ZIP64 data, only a single-disk archive is accepted, with every entry on that disk.
    if (disk != 0 || directoryDisk != 0 || onDisk != count) return false;
    // A field at its maximum with no ZIP64 record means the true value is missing.
    if (count == kMax16 || size == kMax32 || offset == kMax32) return false;
    place = DirectoryPlace{count, offset, size, endAt};
  }
  // The directory must end at or before endOffset. Each entry takes at least 46 bytes, so a size
  // of 460 allows at most 10 entries.
  return place.size <= place.endOffset && place.offset <= place.endOffset - place.size &&
         place.count <= place.size / kCentralSize;
}

// Extra fields must tile their space exactly (a few zero bytes of padding at the end allowed).
bool ExtraFieldsWellFormed(const unsigned char* p, std::size_t length) {
  std::size_t pos = 0;
  // Each field has a 4-byte header of id and size. For example, in 10 bytes a field of size 4
  // takes 8, and the 2 bytes left must be zero.
  while (length - pos >= 4) {
    const std::size_t size = Get16(p + pos + 2);
    if (size > length - pos - 4) return false;
    pos += 4 + size;
  }
  for (; pos < length; ++pos)
    if (p[pos] != 0) return false;
  return true;
}

// The first extra field with id, or false.
bool FindExtra(const unsigned char* p, std::size_t length, std::uint16_t id, const unsigned char*& field,
               std::size_t& size) {
  // In the strict walk, ExtraFieldsWellFormed has already been checked, so every field found lies
  // inside the extra space.
  for (std::size_t pos = 0; length - pos >= 4;) {
    size = Get16(p + pos + 2);
    if (Get16(p + pos) == id) {
      field = p + pos + 4;
      return true;
    }
    pos += 4 + size;
  }
  return false;
}

// Replaces the values the fixed fields mark as too large by those of the ZIP64 field, which must
// hold exactly them, in their fixed order.
bool ApplyZip64(const unsigned char* extra, std::size_t extraLength, std::uint16_t& disk, CentralEntry& entry) {
  const bool needSize = entry.size == kMax32, needComp = entry.compSize == kMax32;
  const bool needOffset = entry.localOffset == kMax32, needDisk = disk == kMax16;
  if (!needSize && !needComp && !needOffset && !needDisk) return true;
  const unsigned char* field = nullptr;
  std::size_t size = 0;
  if (!FindExtra(extra, extraLength, kZip64ExtraId, field, size)) return false;
  // If size and offset overflowed, the field must hold exactly 16 bytes; an overflowed disk number
  // adds 4.
  const std::size_t wanted = 8 * (needSize + needComp + needOffset) + 4 * needDisk;
  if (size != wanted) return false;
  if (needSize) entry.size = Get64(field), field += 8;
  if (needComp) entry.compSize = Get64(field), field += 8;
  if (needOffset) entry.localOffset = Get64(field), field += 8;
  // A disk number too large for 16 bits becomes kMax16, which Next then refuses because it is not
  // 0.
  if (needDisk) disk = Get32(field) > kMax16 ? kMax16 : static_cast<std::uint16_t>(Get32(field));
  return true;
}

// An Info-ZIP Unicode path field replaces the name when it was made for exactly this stored name
// and holds UTF-8.
std::string_view UnicodeName(const unsigned char* extra, std::size_t extraLength, std::string_view name) {
  const unsigned char* field = nullptr;
  std::size_t size = 0;
  if (!FindExtra(extra, extraLength, kUnicodePathId, field, size) || size <= kUnicodePathHead) return {};
  if (field[0] != kUnicodePathVersion) return {};
  // zlib's CRC-32 of the stored name bytes must equal the CRC the field was made for.
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
  if (Get32(field + 1) != crc) return {};
  const std::string_view text = View(field + kUnicodePathHead, size - kUnicodePathHead);
  // An empty view means the stored name stays in use.
  return ReadsAsUtf8(text) && text.find('\0') == std::string_view::npos ? text : std::string_view();
}

// ---- loose reading, for what libzip has already opened ----

bool LooseFind(Bytes file, DirectoryPlace& place) {
  if (file.size() < kEndSize) return false;
  const std::size_t tail = std::min<std::size_t>(file.size(), kEndSize + kMaxComment);
  // The scan runs backwards, from the last offset where a 22-byte record fits down to the earliest
  // one the longest comment allows. For a 100-byte file, i runs from 78 down to 0, and the record
  // found nearest the end wins.
  for (std::size_t i = file.size() - kEndSize + 1; i-- > file.size() - tail;) {
    const unsigned char* end = file.data() + i;
    if (Get32(end) != kEndSignature) continue;
    // Loose reading trusts the record: disks and comment length are not checked.
    place = DirectoryPlace{Get16(end + 10), Get32(end + 16), Get32(end + 12), i};
    const bool needs64 = place.count == kMax16 || place.size == kMax32 || place.offset == kMax32;
    DirectoryPlace wide;
    if (i >= kZip64LocatorSize && Get32(end - kZip64LocatorSize) == kZip64LocatorSignature &&
        ReadZip64End(file, i, wide)) {
      place = wide;
      return true;
    }
    // With overflowed fields and no readable ZIP64 record, the place cannot be known.
    return !needs64;
  }
  return false;
}

// The value at slot (counting the overflowed fixed fields before it) of a ZIP64 extra field.
std::uint64_t Zip64Value(const unsigned char* extra, std::size_t length, std::size_t slot) {
  const unsigned char* field = nullptr;
  std::size_t size = 0;
  // The slot counts the overflowed 8-byte values before this one. If size and compSize both
  // overflowed, the offset is slot 2, bytes 16 to 23.
  const std::size_t at = 8 * slot;
  if (!ExtraFieldsWellFormed(extra, length) || !FindExtra(extra, length, kZip64ExtraId, field, size) || size < at + 8)
    return kMax32;
  return Get64(field + at);
}

bool LooseWalk(Bytes file, std::uint64_t offset, std::uint64_t count, std::vector<RawEntry>& entries) {
  entries.clear();
  for (std::uint64_t i = 0, pos = offset; i < count; ++i) {
    if (!Fits(file, pos, kCentralSize) || Get32(file.data() + pos) != kCentralSignature) return false;
    const unsigned char* e = file.data() + pos;
    const std::size_t nameLength = Get16(e + 28), extraLength = Get16(e + 30), commentLength = Get16(e + 32);
    if (!Fits(file, pos, kCentralSize + nameLength + extraLength + commentLength)) return false;
    RawEntry entry;
    entry.flags = Get16(e + 8);
    // The date field at 14 forms the high half and the time at 12 the low half.
    entry.dosTime = (static_cast<std::uint32_t>(Get16(e + 14)) << 16) | Get16(e + 12);
    entry.crc = Get32(e + 16);
    entry.compSize = Get32(e + 20);
    entry.localOffset = Get32(e + 42);
    const unsigned char* extra = e + kCentralSize + nameLength;
    // In a ZIP64 field the order is size, then compSize, then offset, so the offset's slot counts
    // the two overflowed values before it.
    const std::size_t wideBefore = (Get32(e + 24) == kMax32) + (entry.compSize == kMax32);
    if (entry.localOffset == kMax32) entry.localOffset = Zip64Value(extra, extraLength, wideBefore);
    // compSize is slot 1 when the size overflowed, and slot 0 otherwise.
    if (entry.compSize == kMax32) entry.compSize = Zip64Value(extra, extraLength, Get32(e + 24) == kMax32);
    entries.push_back(entry);
    pos += kCentralSize + nameLength + extraLength + commentLength;
  }
  return true;
}

// Data in front of the archive (a self-extractor) shifts every offset by the same amount.
std::uint64_t Shift(const DirectoryPlace& place) {
  // The directory really starts size bytes before the end record. With end 1100, size 100 and
  // recorded offset 800, it starts at 1000 and the shift is 200. The min calls give 0 instead of
  // wrapping.
  const std::uint64_t start = place.endOffset - std::min(place.size, place.endOffset);
  return start - std::min(place.offset, start);
}

// What libzip accepts in a name flagged as UTF-8: valid UTF-8 whose only control characters are
// CR, LF and tab.
bool AcceptedAsUtf8(std::string_view name) {
  // Bytes below 0x20 other than CR, LF and tab make the name unacceptable.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t') return false;
  return IsValidUtf8(name);
}

// Walks count entries from offset, clearing refused flags; false when no walk fits.
bool ClearFlagsFrom(unsigned char* data, std::uint64_t size, std::uint64_t offset, std::uint64_t count,
                    std::uint64_t& cleared) {
  const Bytes file(data, size);
  for (std::uint64_t i = 0, pos = offset; i < count; ++i) {
    if (!Fits(file, pos, kCentralSize) || Get32(data + pos) != kCentralSignature) return false;
    unsigned char* e = data + pos;
    const std::size_t nameLength = Get16(e + 28), extraLength = Get16(e + 30), commentLength = Get16(e + 32);
    // Only the name is read, so only its range is checked; the extra and comment are passed over
    // by their lengths.
    if (!Fits(file, pos + kCentralSize, nameLength)) return false;
    if ((Get16(e + 8) & kUtf8Flag) != 0 && !AcceptedAsUtf8(View(e + kCentralSize, nameLength))) {
      // The flags are little-endian at offset 8, so the UTF-8 bit lies in the high byte e[9].
      e[9] = static_cast<unsigned char>(e[9] & ~(kUtf8Flag >> 8));
      ++cleared;
    }
    pos += kCentralSize + nameLength + extraLength + commentLength;
  }
  return true;
}

}  // namespace

// When the directory range does not fit, the walk starts failed, and Next returns false at once.
DirectoryWalk::DirectoryWalk(Bytes file, const DirectoryPlace& place)
    : directory_(Fits(file, place.offset, place.size) ? file.subspan(place.offset, place.size) : Bytes()),
      left_(place.count), failed_(!Fits(file, place.offset, place.size)) {}

bool DirectoryWalk::Next(CentralEntry& entry) {
  if (failed_ || left_ == 0) return false;
  // Every early return below leaves the walk failed; only a fully accepted entry resets it.
  failed_ = true;  // until the entry has been read whole
  if (directory_.size() - pos_ < kCentralSize) return false;
  const unsigned char* e = directory_.data() + pos_;
  if (Get32(e) != kCentralSignature) return false;
  const std::size_t nameLength = Get16(e + 28), extraLength = Get16(e + 30), commentLength = Get16(e + 32);
  // This is written as a subtraction so that the sum of offsets cannot wrap.
  if (directory_.size() - pos_ - kCentralSize < nameLength + extraLength + commentLength) return false;
  const unsigned char* extra = e + kCentralSize + nameLength;
  entry.madeBy = Get16(e + 4);
  entry.flags = Get16(e + 8);
  entry.method = Get16(e + 10);
  entry.dosTime = (static_cast<std::uint32_t>(Get16(e + 14)) << 16) | Get16(e + 12);
  entry.crc = Get32(e + 16);
  entry.compSize = Get32(e + 20);
  entry.size = Get32(e + 24);
  entry.externalAttributes = Get32(e + 38);
  entry.localOffset = Get32(e + 42);
  entry.name = View(e + kCentralSize, nameLength);
  std::uint16_t disk = Get16(e + 34);
  // Encryption schemes whose fields libzip reinterprets are left to it, as are names with NUL.
  if (entry.method == kAesMethod || (entry.flags & kStrongEncryptionFlag) != 0) return false;
  if (entry.name.find('\0') != std::string_view::npos) return false;
  if (!ExtraFieldsWellFormed(extra, extraLength) || !ApplyZip64(extra, extraLength, disk, entry) || disk != 0)
    return false;
  const std::string_view comment = View(extra + extraLength, commentLength);
  // A comment in an entry flagged as UTF-8 must also read as UTF-8.
  if ((entry.flags & kUtf8Flag) != 0 && !ReadsAsUtf8(comment)) return false;
  entry.unicodeName = UnicodeName(extra, extraLength, entry.name);
  // The walk advances only once the entry has been accepted whole.
  pos_ += kCentralSize + nameLength + extraLength + commentLength;
  --left_;
  failed_ = false;
  return true;
}

bool CheckDirectory(Bytes file, const DirectoryPlace& place) {
  DirectoryWalk walk(file, place);
  CentralEntry entry;
  // Entries are read only to be checked; the walk's final state is what counts.
  while (walk.Next(entry)) {
  }
  return walk.Complete();
}

bool LocateDirectory(Bytes file, DirectoryPlace& place) {
  if (file.size() < kEndSize) return false;
  const std::size_t tail = std::min<std::size_t>(file.size(), kEndSize + kMaxComment);
  int found = 0;
  for (std::size_t i = file.size() - kEndSize + 1; i-- > file.size() - tail;) {
    const unsigned char* end = file.data() + i;
    // The comment length at offset 20 must fit in the bytes after the record, or the match is
    // taken as chance bytes.
    if (Get32(end) != kEndSignature || Get16(end + 20) > file.size() - i - kEndSize) continue;
    DirectoryPlace candidate;
    if (!ReadEnd(file, i, candidate) || !CheckDirectory(file, candidate)) continue;
    // Two end records that both describe a readable directory leave the answer ambiguous, so
    // nothing is returned.
    if (++found > 1) return false;  // which one libzip would take is its own business
    place = candidate;
  }
  return found == 1;
}

DataPlace LocateMemberData(Bytes file, std::uint64_t localOffset, std::uint64_t compSize, Bytes& data) {
  if (!Fits(file, localOffset, kLocalSize)) return DataPlace::Truncated;
  const unsigned char* h = file.data() + localOffset;
  if (Get32(h) != kLocalSignature) return DataPlace::BadHeader;
  // The local name and extra lengths at 26 and 28 may differ from the central ones, so the data
  // start is taken from the local header.
  const std::uint64_t start = localOffset + kLocalSize + Get16(h + 26) + Get16(h + 28);
  if (!Fits(file, start, compSize)) return DataPlace::Truncated;
  data = file.subspan(start, compSize);
  return DataPlace::Found;
}

bool ScanCentralDirectory(Bytes file, std::uint64_t expectedCount, std::vector<RawEntry>& entries,
                          DirectorySpan* span) {
  DirectoryPlace place;
  // size <= endOffset lets Shift compute the directory's real start.
  if (!LooseFind(file, place) || place.count != expectedCount || place.size > place.endOffset) return false;
  std::uint64_t shift = 0;
  // Recorded offsets are tried first; only if that walk fails is the self-extractor shift tried,
  // and it is then also added to each entry's local offset.
  if (!LooseWalk(file, place.offset, place.count, entries)) {
    shift = Shift(place);
    if (shift == 0 || !LooseWalk(file, place.offset + shift, place.count, entries)) return false;
    for (RawEntry& entry : entries) entry.localOffset += shift;
  }
  // The span gives where the directory actually lies, shift included.
  if (span != nullptr) *span = DirectorySpan{place.offset + shift, place.size};
  return true;
}

std::uint64_t ClearRefusedUtf8Flags(unsigned char* data, std::uint64_t size) {
  DirectoryPlace place;
  const bool found = LooseFind(Bytes(data, size), place) && place.size <= place.endOffset;
  std::uint64_t cleared = 0;
  // A complete first walk returns its count. Otherwise the count restarts for the shifted walk.
  if (!found || ClearFlagsFrom(data, size, place.offset, place.count, cleared)) return cleared;
  const std::uint64_t shift = Shift(place);
  cleared = 0;
  // A shift of 0 would repeat the failed walk, so 0 is returned.
  if (shift != 0) ClearFlagsFrom(data, size, place.offset + shift, place.count, cleared);
  return cleared;
}

}  // namespace arch
