// What an extraction will write, and whether that fits on the output directory's file system.
#pragma once

#include "members.h"
#include "request.h"
#include "select.h"

#include <cstdint>
#include <sys/stat.h>

namespace pkunzip {

// Bytes an unprivileged writer may still use on the file system of the open directory dirFd
// (f_bavail * f_frsize); false when the system cannot tell.
bool FreeBytes(int dirFd, std::uint64_t& bytes);

// Whether a member writes data at all: not a directory, and not skipped as encrypted or as using
// a method that cannot be read.
bool WritesData(const arch::Member& m);

// Whether an existing file (st) is replaced by the member under the request's -n and -o.
bool ReplacesExisting(const Request& request, const arch::Member& m, const struct stat& st);

// The free-space rule: the stated sizes of the chosen members that would be written (members
// whose existing files stay are left out) must not exceed the free bytes below rootFd. needed
// and free are set when it does not fit; true when it fits or the free space is unknown.
bool FitsFreeSpace(const Request& request, const std::vector<arch::Member>& members, const arch::Selection& selection,
                   int rootFd, std::uint64_t& needed, std::uint64_t& free);

}  // namespace pkunzip
