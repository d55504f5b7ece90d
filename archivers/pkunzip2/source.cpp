// Opening archives for extraction.
#include "source.h"

#include "names.h"
#include "report.h"
#include "zipname.h"

namespace pkunzip {

int OpenAndLoad(const std::string& zipName, OpenedArchive& opened) {
  opened.zipFile = arch::ResolveZipName(zipName);
  const std::string shown = arch::DisplayName(opened.zipFile);
  std::string why;
  arch::Failure f = opened.reader.Open(opened.zipFile, why);
  if (f == arch::Failure::None) f = arch::LoadMembers(opened.reader, opened.members, why);
  if (f == arch::Failure::None) return kOk;
  arch::Report("cannot read " + shown, why);
  return ExitFor(f);
}

bool ReadsOnAnyThread(OpenedArchive& opened, const arch::Member& m) {
  return opened.reader.Direct() && ReadsDirectly(m);
}

CopyResult MemberData::Libzip(zip_t*& za) {
  CopyResult result;
  result.failure = opened_.reader.Libzip(za, result.why);
  return result;
}

CopyResult MemberData::CopyTo(const arch::Member& m, int fd) {
  if (ReadsOnAnyThread(opened_, m)) return inflater_.CopyTo(opened_.reader.File(), m, fd);
  zip_t* za = nullptr;
  if (CopyResult r = Libzip(za); r.failure != arch::Failure::None) return r;
  return CopyMemberData(za, m.index, fd);
}

CopyResult MemberData::ReadSmall(const arch::Member& m, std::string& data, size_t limit) {
  if (ReadsOnAnyThread(opened_, m)) return inflater_.ReadSmall(opened_.reader.File(), m, data, limit);
  zip_t* za = nullptr;
  if (CopyResult r = Libzip(za); r.failure != arch::Failure::None) return r;
  return ReadSmallMember(za, m.index, data, limit);
}

}  // namespace pkunzip
