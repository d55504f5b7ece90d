// The members of an open archive as both programs see them.
#pragma once

#include "archive.h"
#include "cdscan.h"
#include "match.h"
#include "ziptime.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace arch {

struct Member {
  zip_uint64_t index = 0;
  std::string name;  // UTF-8; names of old archives arrive converted from CP437
  zip_uint64_t size = 0, compSize = 0;
  zip_uint32_t crc = 0;
  zip_uint16_t method = 0;
  zip_uint16_t flags = 0;  // general purpose bits, when the central directory could be read raw
  DosTime dosTime = 0;
  std::time_t mtime = 0;
  unsigned mode = 0;       // permission bits to give an extracted file
  bool encrypted = false, directory = false, symlink = false, readOnly = false;

  // The name as printed: control characters as '?'. Kept only when it differs from the name.
  const std::string& Display() const { return shown_.empty() ? name : shown_; }
  void SetName(const char* utf8);
  // From libzip's converted name and the stored bytes (see the definition).
  void SetName(const char* converted, const char* raw);

 private:
  std::string shown_;
};

// Reads members one at a time (a listing in archive order needs no more than one in memory).
class MemberReader {
 public:
  MemberReader(zip_t* za, const std::string& path);
  zip_uint64_t Count() const { return count_; }
  Failure Read(zip_uint64_t index, Member& member, std::string& why) const;

 private:
  zip_t* za_;
  zip_uint64_t count_;
  std::vector<RawEntry> raw_;
};

Failure LoadMembers(zip_t* za, const std::string& path, std::vector<Member>& members, std::string& why);

// The stored and printed names, for selection by name; views into members.
MemberNames NamesOf(const std::vector<Member>& members);

// Short method name for the listing column (at most seven characters).
const char* MethodName(const Member& member);

}  // namespace arch
