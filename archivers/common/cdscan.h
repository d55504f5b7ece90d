// Reading ZIP structures straight from the bytes of a ZIP file: the end records, the central
// directory entries and the local headers. Every function works on a byte span alone (no file,
// no libzip), never reads outside it and refuses whatever it cannot read with certainty: damaged
// or unusual archives are then left to libzip, which reads and reports them as it always has.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace arch {

using Bytes = std::span<const unsigned char>;

// Where the central directory lies, as the end record (and a ZIP64 end record) says.
struct DirectoryPlace {
  std::uint64_t count = 0;      // entries
  std::uint64_t offset = 0;     // of the first entry
  std::uint64_t size = 0;       // bytes of all entries
  std::uint64_t endOffset = 0;  // of the end record that follows the directory (the ZIP64 one, if any)
};

// One central directory entry with its ZIP64 values resolved; the views point into the file.
struct CentralEntry {
  std::uint16_t madeBy = 0, flags = 0, method = 0;
  std::uint32_t dosTime = 0, crc = 0, externalAttributes = 0;
  std::uint64_t compSize = 0, size = 0, localOffset = 0;
  std::string_view name;          // as stored
  std::string_view unicodeName;   // from an Info-ZIP Unicode path field that applies, else empty
};

// Finds the one end record whose directory reads cleanly from end to end. False when there is
// none, when several would, or when the end records disagree or name other disks.
bool LocateDirectory(Bytes file, DirectoryPlace& place);

// Reads the entries of a located directory one after the other.
class DirectoryWalk {
 public:
  DirectoryWalk(Bytes file, const DirectoryPlace& place);
  // The next entry; false after the last one or at one that cannot be read (then Failed()).
  bool Next(CentralEntry& entry);
  bool Failed() const { return failed_; }
  // True when every entry was read and they filled the directory exactly.
  bool Complete() const { return !failed_ && left_ == 0 && pos_ == directory_.size(); }

 private:
  Bytes directory_;
  std::size_t pos_ = 0;
  std::uint64_t left_ = 0;
  bool failed_ = false;
};

// Whether every entry of the directory at place can be read (the first pass before any output).
bool CheckDirectory(Bytes file, const DirectoryPlace& place);

// Where a member's compressed bytes lie: after its local header at localOffset.
enum class DataPlace { Found, BadHeader, Truncated };
DataPlace LocateMemberData(Bytes file, std::uint64_t localOffset, std::uint64_t compSize, Bytes& data);

// The flags, ZIP time, CRC and compressed size of each entry, for archives read through libzip.
struct RawEntry {
  std::uint16_t flags = 0;
  std::uint32_t dosTime = 0;
  std::uint32_t crc = 0;
  std::uint64_t compSize = 0;
  std::uint64_t localOffset = 0;  // in file, data in front of the archive allowed for
};

// Where a loosely read central directory lies in file.
struct DirectorySpan {
  std::uint64_t start = 0, size = 0;
};

// Reads the central directory in file loosely (data in front of the archive allowed); false when
// it cannot be found or does not hold exactly expectedCount entries (the caller then does without).
bool ScanCentralDirectory(Bytes file, std::uint64_t expectedCount, std::vector<RawEntry>& entries,
                          DirectorySpan* span = nullptr);

// libzip refuses a whole archive when one name flagged as UTF-8 holds a control character or
// broken UTF-8, though other programs write such names. In data, a writable private copy of the
// whole file, clears the UTF-8 flag of every such name so that the archive opens (the names are
// then read raw); returns how many flags were cleared.
std::uint64_t ClearRefusedUtf8Flags(unsigned char* data, std::uint64_t size);

}  // namespace arch
