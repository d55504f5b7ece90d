// Opening the archive named on the command line and choosing the members a command names.
#pragma once

#include "archive.h"
#include "copy.h"
#include "exitcodes.h"
#include "inflate.h"
#include "members.h"
#include "select.h"

#include <string>
#include <vector>

namespace pkunzip {

struct OpenedArchive {
  std::string zipFile;
  arch::ArchiveReader reader;
  std::vector<arch::Member> members;
};

// Opens zipFile (".zip" completed) and reads its members; kOk or the exit code, reported. An
// archive whose members overlap each other or the central directory is refused as damaged.
int OpenAndLoad(const std::string& zipName, OpenedArchive& opened);

// Whether the data of m can be read on a worker thread: our own reading of the mapped archive.
bool ReadsOnAnyThread(OpenedArchive& opened, const arch::Member& m);

// The data of members, read ourselves where ReadsOnAnyThread, else through libzip (opened on
// first use; then only on the main thread).
class MemberData {
 public:
  MemberData(OpenedArchive& opened, Inflater& inflater) : opened_(opened), inflater_(inflater) {}
  CopyResult CopyTo(const arch::Member& m, int fd);
  // A small member whole (a link target); more than limit bytes counts as damage.
  CopyResult ReadSmall(const arch::Member& m, std::string& data, size_t limit);

 private:
  OpenedArchive& opened_;
  Inflater& inflater_;
  CopyResult Libzip(const arch::Member& m, zip_t*& za);
};

}  // namespace pkunzip
