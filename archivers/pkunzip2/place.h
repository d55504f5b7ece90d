// Putting one extracted file or link into its directory without ever writing through a link.
#pragma once

#include "copy.h"
#include "members.h"

#include <string>

namespace pkunzip {

// A new file is created with O_EXCL|O_NOFOLLOW; an existing one is replaced by writing a
// temporary file beside it and renaming it over, so a failure keeps the old file and a link or
// hard link in its place is replaced, not written through. The member's time is set on the file.
// CreateNew tries the exclusive creation first (-1 with errno EEXIST when something is there);
// PlaceFile then fills that descriptor, or with newFd -1 replaces the existing file.
int CreateNew(int dirFd, const std::string& name, const arch::Member& member);
CopyResult PlaceFile(zip_t* za, const arch::Member& member, int dirFd, const std::string& name, int newFd);

// A symbolic-link member becomes a link with the stored target; it is never followed later,
// since every directory below the output directory is opened with O_NOFOLLOW.
CopyResult PlaceLink(zip_t* za, const arch::Member& member, int dirFd, const std::string& name, bool exists);

}  // namespace pkunzip
