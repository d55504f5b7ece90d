// Putting one extracted file or link into its directory without ever writing through a link.
#pragma once

#include "copy.h"
#include "members.h"
#include "source.h"

#include <string>

namespace pkunzip {

// Where a member went: its own name (a new file), or a temporary name beside the existing file,
// which CommitPlaced renames over it. A failed or stopped member leaves neither behind.
struct Placed {
  std::string written;
  bool replacing = false;
};

// A new file is created with O_EXCL|O_NOFOLLOW; an existing one is replaced by writing a
// temporary file beside it and renaming it over, so a failure keeps the old file and a link or
// hard link in its place is replaced, not written through. The member's time is set on the file.
// CreateNew tries the exclusive creation first (-1 with errno EEXIST when something is there);
// PlaceFile then fills that descriptor, or with newFd -1 writes the temporary file.
int CreateNew(int dirFd, const std::string& name, const arch::Member& member);
CopyResult PlaceFile(MemberData& data, const arch::Member& member, int dirFd, const std::string& name, int newFd,
                     Placed& placed);

// A symbolic-link member becomes a link with the stored target; it is never followed later,
// since every directory below the output directory is opened with O_NOFOLLOW.
CopyResult PlaceLink(MemberData& data, const arch::Member& member, int dirFd, const std::string& name, bool exists,
                     Placed& placed);

// Puts a placed member under its name (renaming a temporary file over the old one), or removes it.
CopyResult CommitPlaced(int dirFd, const Placed& placed, const std::string& name);
void DiscardPlaced(int dirFd, const Placed& placed);

}  // namespace pkunzip
