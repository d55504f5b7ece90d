// The members of an open archive as both programs see them.
#pragma once

#include "archive.h"
#include "cdscan.h"
#include "match.h"
#include "ziptime.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arch {

constexpr std::uint64_t kUnknownOffset = ~std::uint64_t{0};

struct Member {
  zip_uint64_t index = 0;
  std::string name;  // UTF-8; names of old archives arrive converted from CP437
  zip_uint64_t size = 0, compSize = 0;
  std::uint64_t localOffset = 0;  // of its local header; kUnknownOffset when our own reading did not place it
  zip_uint32_t crc = 0;
  zip_uint16_t method = 0;
  zip_uint16_t flags = 0;  // general purpose bits, when the central directory could be read raw
  DosTime dosTime = 0;
  unsigned mode = 0;       // permission bits to give an extracted file
  bool encrypted = false, directory = false, symlink = false, readOnly = false;

  // The member's time as libzip gives it (the ZIP time in local time).
  std::time_t Time() const { return UnixFromDosTime(dosTime); }
  // The name as printed: control characters as '?'. Kept only when it differs from the name.
  const std::string& Display() const { return shown_.empty() ? name : shown_; }
  void SetName(std::string_view utf8);
  void SetPrintableName(std::string_view ascii) { name = ascii; shown_.clear(); }
  // From libzip's converted name and the stored bytes (see the definition).
  void SetName(std::string_view converted, std::string_view raw);

 private:
  std::string shown_;
};

// Fills member from our own reading of its central directory entry, as libzip would describe it.
void MemberFromEntry(const CentralEntry& entry, zip_uint64_t index, Member& member);

// Reads members through libzip one at a time. file is the archive's bytes when they are mapped
// (else the file at path is mapped for the raw look at flags and times).
class MemberReader {
 public:
  MemberReader(zip_t* za, const std::string& path, Bytes file);
  zip_uint64_t Count() const { return count_; }
  Failure Read(zip_uint64_t index, Member& member, std::string& why) const;
  // Where the directory lies, when our own loose reading found it (else false).
  bool Directory(DirectorySpan& span) const;

 private:
  zip_t* za_;
  zip_uint64_t count_;
  std::vector<RawEntry> raw_;
  DirectorySpan span_;
};

// The members of an archive opened for reading, in archive order, one at a time (a listing in
// archive order needs no more than one in memory). They come from our own reading of the central
// directory when it reads the archive with certainty, which takes a fraction of libzip's time and
// memory; any other archive is read through libzip, which reports it as it always has.
class ArchiveReader {
 public:
  Failure Open(const std::string& path, std::string& why);
  zip_uint64_t Count() const { return count_; }
  Failure Next(Member& member, std::string& why);
  // The members come from our own reading: their data lies in File() after their local headers.
  bool Direct() const { return walk_.has_value(); }
  Bytes File() { return handle_.Mapping().Data(); }
  // libzip's view of the archive, opened on first use.
  Failure Libzip(zip_t*& za, std::string& why);
  // Where the central directory lies in File(); false when our own reading could not tell.
  bool Directory(DirectorySpan& span) const;

 private:
  std::string path_;
  ArchiveHandle handle_;
  std::optional<DirectoryWalk> walk_;
  std::optional<MemberReader> reader_;
  DirectorySpan span_;  // of a directory read directly
  zip_uint64_t count_ = 0, next_ = 0;
};

// Every member of an archive read through libzip (opened from path, for changing it).
Failure LoadMembers(zip_t* za, const std::string& path, std::vector<Member>& members, std::string& why);
// Every member that reader has still to give.
Failure LoadMembers(ArchiveReader& reader, std::vector<Member>& members, std::string& why);

// The stored and printed names, for selection by name; views into members.
MemberNames NamesOf(const std::vector<Member>& members);

// Short method name for the listing column (at most seven characters).
const char* MethodName(zip_uint16_t method, zip_uint16_t flags);
const char* MethodName(const Member& member);

}  // namespace arch
