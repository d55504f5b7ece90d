#!/usr/bin/env python3
"""The archives the listing benchmarks open, made with Python's zipfile and kept in a work directory.

Up to 999,999 members: small stored members of 0 to 96 bytes in 500 directories
(dirNNN/MemberNNNNNN.txt), as a large real archive has. From 1,000,000 members on: stored
members of five bytes in 1000 directories (dirNNN/fileNNNNNNN.txt), about 121 MB for a million,
the same archive the archivers' benchmark lists.

    listing_archives.py WORK MEMBERS     prints the archive's path, making it on first use
"""
import os
import sys
import zipfile

HUGE = 1_000_000


def archive_path(work, members):
    return os.path.join(work, "listing-%d.zip" % members)


def make(path, members):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        if members >= HUGE:
            for i in range(members):
                z.writestr("dir%03d/file%07d.txt" % (i % 1000, i), b"%05d" % (i % 100000))
        else:
            for i in range(members):
                z.writestr("dir%03d/Member%06d.txt" % (i % 500, i), "x" * (i % 97))


def ensure(work, members):
    os.makedirs(work, exist_ok=True)
    path = archive_path(work, members)
    if not os.path.exists(path):
        print("making an archive of %d members in %s ..." % (members, work), file=sys.stderr, flush=True)
        make(path + ".part", members)
        os.rename(path + ".part", path)
    return path


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: listing_archives.py WORK MEMBERS")
    print(ensure(sys.argv[1], int(sys.argv[2])))
