// Opening archives for extraction.
#include "source.h"

#include "names.h"
#include "overlap.h"
#include "report.h"
#include "zipname.h"

namespace pkunzip {

namespace {

// Members sharing bytes with each other or with the directory: a few kilobytes of such an archive
// can stand for gigabytes of output. Archives that only libzip could read keep libzip's checks.
arch::Overlap FindOverlap(OpenedArchive& opened) {
  arch::DirectorySpan span;
  if (!opened.reader.Directory(span)) return arch::Overlap::None;
  std::vector<arch::MemberExtent> extents;
  extents.reserve(opened.members.size());
  for (const arch::Member& m : opened.members) extents.push_back({m.localOffset, m.compSize});
  return arch::FindOverlap(opened.reader.File(), extents, span.start, span.size);
}

}  // namespace

int OpenAndLoad(const std::string& zipName, OpenedArchive& opened) {
  opened.zipFile = arch::ResolveZipName(zipName);
  const std::string shown = arch::DisplayName(opened.zipFile);
  std::string why;
  arch::Failure f = opened.reader.Open(opened.zipFile, why);
  if (f == arch::Failure::None) f = arch::LoadMembers(opened.reader, opened.members, why);
  if (f == arch::Failure::None) {
    const arch::Overlap overlap = FindOverlap(opened);
    if (overlap == arch::Overlap::None) return kOk;
    f = arch::Failure::Damaged;
    why = arch::OverlapText(overlap);
  }
  arch::Report("cannot read " + shown, why);
  return ExitFor(f);
}

bool ReadsOnAnyThread(OpenedArchive& opened, const arch::Member& m) {
  return opened.reader.Direct() && ReadsDirectly(m);
}

// libzip reads a member from wherever its local header's lengths point without checking that a
// local header is there at all. Our own reading refuses such a member and so does this path:
// the overlap rule leaves such members out, counting on their reading to fail.
CopyResult MemberData::Libzip(const arch::Member& m, zip_t*& za) {
  CopyResult result;
  arch::Bytes data;
  if (m.localOffset != arch::kUnknownOffset &&
      arch::LocateMemberData(opened_.reader.File(), m.localOffset, m.compSize, data) == arch::DataPlace::BadHeader) {
    result.failure = arch::Failure::Damaged;
    result.why = kMissingHeaderText;
    return result;
  }
  result.failure = opened_.reader.Libzip(za, result.why);
  return result;
}

CopyResult MemberData::CopyTo(const arch::Member& m, int fd) {
  if (ReadsOnAnyThread(opened_, m)) return inflater_.CopyTo(opened_.reader.File(), m, fd);
  zip_t* za = nullptr;
  if (CopyResult r = Libzip(m, za); r.failure != arch::Failure::None) return r;
  return CopyMemberData(za, m.index, m.size, fd);
}

CopyResult MemberData::ReadSmall(const arch::Member& m, std::string& data, size_t limit) {
  if (ReadsOnAnyThread(opened_, m)) return inflater_.ReadSmall(opened_.reader.File(), m, data, limit);
  zip_t* za = nullptr;
  if (CopyResult r = Libzip(m, za); r.failure != arch::Failure::None) return r;
  return ReadSmallMember(za, m.index, data, limit);
}

}  // namespace pkunzip
