// Counting the bytes an extraction writes and the room there is for them.
#include "space.h"

#include "safepath.h"
#include "saturate.h"
#include "ziptime.h"

#include <fcntl.h>
#include <sys/statvfs.h>

namespace pkunzip {

namespace {

// The file a member would land on exists and stays as it is.
bool KeepsExisting(const Request& request, const arch::Member& m, int rootFd) {
  const SafePath path = MakeSafePath(m.name, request.paths);
  if (path.parts.empty()) return true;
  struct stat st {};
  const std::string relative = JoinParts(path.parts, path.parts.size());
  return fstatat(rootFd, relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !ReplacesExisting(request, m, st);
}

// The stated sizes of the chosen members that write data; with rootFd >= 0, only of those whose
// file does not stay as it is.
std::uint64_t StatedBytes(const Request& request, const std::vector<arch::Member>& members,
                          const arch::Selection& selection, int rootFd) {
  std::uint64_t total = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const arch::Member& m = members[i];
    if (!selection.chosen[i] || !WritesData(m) || (rootFd >= 0 && KeepsExisting(request, m, rootFd))) continue;
    total = arch::AddSaturating(total, m.size);
  }
  return total;
}

}  // namespace

bool FreeBytes(int dirFd, std::uint64_t& bytes) {
  struct statvfs vfs {};
  if (fstatvfs(dirFd, &vfs) != 0 || vfs.f_frsize == 0) return false;
  const std::uint64_t blocks = vfs.f_bavail, blockSize = vfs.f_frsize;
  bytes = blocks > ~std::uint64_t{0} / blockSize ? ~std::uint64_t{0} : blocks * blockSize;
  return true;
}

bool WritesData(const arch::Member& m) {
  return !m.directory && !m.encrypted && zip_compression_method_supported(m.method, 0) != 0;
}

bool ReplacesExisting(const Request& request, const arch::Member& m, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return false;
  if (!request.newer) return request.overwrite;
  // Writers differ in how they fit an odd second into the archive's two: Info-ZIP rounds up,
  // we cut down. Rounding the file's time up as well means a member from the same moment
  // never counts as newer, whichever way it was stored.
  const time_t fileTime = st.st_mtime + (st.st_mtime & 1);
  return m.dosTime > arch::DosTimeFromUnix(fileTime);
}

bool FitsFreeSpace(const Request& request, const std::vector<arch::Member>& members, const arch::Selection& selection,
                   int rootFd, std::uint64_t& needed, std::uint64_t& free) {
  if (!FreeBytes(rootFd, free)) return true;
  needed = StatedBytes(request, members, selection, -1);
  if (needed <= free) return true;
  // Short of room: only now is it worth a look at which files already exist and stay.
  needed = StatedBytes(request, members, selection, rootFd);
  return needed <= free;
}

}  // namespace pkunzip
