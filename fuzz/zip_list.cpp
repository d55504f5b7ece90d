// Fuzz target: arbitrary bytes read as a ZIP file's central directory (our own reader on the bytes
// alone) and listed by pkzip2 -v in archive order and sorted, and loaded through libzip.
#include "archive.h"
#include "cdscan.h"
#include "listing.h"
#include "members.h"
#include "report.h"
#include "request.h"
#include "sandbox.h"

#include <new>
#include <vector>

namespace {

constexpr std::uint64_t kEntryLimit = 1 << 16;  // ScanCentralDirectory's expected count

// Every byte-span reader, on the input as it is.
void ReadDirectly(arch::Bytes file) {
  arch::DirectoryPlace place;
  if (arch::LocateDirectory(file, place)) {
    arch::CheckDirectory(file, place);
    arch::DirectoryWalk walk(file, place);
    arch::CentralEntry entry;
    while (walk.Next(entry)) {
      arch::Bytes data;
      arch::LocateMemberData(file, entry.localOffset, entry.compSize, data);
      arch::Member member;
      arch::MemberFromEntry(entry, 0, member);
    }
    std::vector<arch::RawEntry> raw;
    arch::ScanCentralDirectory(file, place.count < kEntryLimit ? place.count : kEntryLimit, raw);
  }
  std::vector<unsigned char> copy(file.begin(), file.end());
  arch::ClearRefusedUtf8Flags(copy.data(), copy.size());
}

void List(const std::string& zip, pkzip::SortKey sort, bool reverse, std::vector<std::string> names) {
  pkzip::Request request;
  request.action = pkzip::Action::List;
  request.zipFile = zip;
  request.sort = sort;
  request.reverse = reverse;
  request.names = std::move(names);
  pkzip::ListArchive(request);
}

void LoadThroughLibzip(const std::string& zip) {
  arch::ArchiveHandle archive;
  std::string why;
  if (arch::OpenArchive(zip, ZIP_RDONLY, archive.Get(), why) != arch::Failure::None) return;
  std::vector<arch::Member> members;
  arch::LoadMembers(archive.Get(), zip, members, why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static fuzz::Sandbox sandbox;
  static const bool started = (arch::StartProgram("pkzip2"), true);
  (void)started;
  ReadDirectly(arch::Bytes(data, size));
  const std::string& zip = sandbox.WriteArchive(data, size);
  // Running out of memory ends in a message, as in main(); any other exception that gets this
  // far would be an "internal error" there and is left to fail the run.
  try {
    List(zip, pkzip::SortKey::Original, false, {});
    // The last byte picks the order and whether names select members, the same for each input.
    const unsigned variant = size > 0 ? data[size - 1] : 0;
    std::vector<std::string> names;
    if (variant & 16) names = {"*.TXT", "a*"};
    List(zip, static_cast<pkzip::SortKey>(variant % 5), variant & 8, names);
    LoadThroughLibzip(zip);
  } catch (const std::bad_alloc&) {
  }
  sandbox.Check({fuzz::Sandbox::kArchive}, data, size);
  return 0;
}
