#!/usr/bin/env python3
"""Writes the hostile ZIP corpus: archives built byte by byte to attack an extractor.

Usage: make_corpus.py --out DIR

Every archive is written the same way on every run (fixed times, fixed data), so the corpus can
also seed the fuzzers. Only the Python standard library is used. The one large member (ZIP64,
over 4 GB stated) is written sparsely: it takes a few kilobytes of disk.
"""

import argparse
import os
import struct
import sys
import zlib
import bz2

STORE, DEFLATE, BZIP2 = 0, 8, 12
UNIX = 3
FILE_MODE = 0o100644
LINK_MODE = 0o120777
DIR_MODE = 0o040755
UTF8_FLAG = 0x0800
ENCRYPTED_FLAG = 0x0001
DOS_TIME = (12 << 11) | (0 << 5)                     # 12:00:00
DOS_DATE = ((2024 - 1980) << 9) | (1 << 5) | 1       # 2024-01-01
MAX16, MAX32 = 0xFFFF, 0xFFFFFFFF
BIG_SIZE = 4_400_000_000                             # stated size of the ZIP64 member

# ---- CRC-32 of long runs of zero bytes, without reading them ----

def _gf2_times(matrix, vector):
    total, i = 0, 0
    while vector:
        if vector & 1:
            total ^= matrix[i]
        vector >>= 1
        i += 1
    return total


def _gf2_square(matrix):
    return [_gf2_times(matrix, matrix[n]) for n in range(32)]


def crc32_of_zeros(count):
    """zlib.crc32(bytes(count)), by raising the one-zero-bit operator to the power 8*count."""
    operator = [0xEDB88320] + [1 << (n - 1) for n in range(1, 32)]
    register, bits = MAX32, 8 * count
    while bits:
        if bits & 1:
            register = _gf2_times(operator, register)
        operator = _gf2_square(operator)
        bits >>= 1
    return register ^ MAX32


# ---- building blocks ----

def raw_deflate(data, level=9):
    packer = zlib.compressobj(level, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def deflate_zeros(count, level=9):
    packer = zlib.compressobj(level, zlib.DEFLATED, -15)
    chunk = bytes(1 << 20)
    out = []
    while count:
        piece = min(count, len(chunk))
        out.append(packer.compress(chunk[:piece]))
        count -= piece
    out.append(packer.flush())
    return b"".join(out)


def name_bytes(name):
    return name if isinstance(name, bytes) else name.encode("utf-8")


class Entry:
    """One member: what its local header and central entry say, and the bytes that follow."""

    def __init__(self, name, data=b"", method=STORE, *, payload=None, size=None, crc=None,
                 comp_size=None, flags=0, mode=FILE_MODE, offset=None):
        self.name = name_bytes(name)
        self.method = method
        if payload is None:
            payload = raw_deflate(data) if method == DEFLATE else bz2.compress(data) if method == BZIP2 else data
        self.payload = payload
        self.size = len(data) if size is None else size
        self.crc = zlib.crc32(data) if crc is None else crc
        self.comp_size = len(payload) if comp_size is None else comp_size
        self.flags = flags
        self.mode = mode
        self.offset = offset      # set when written, or forced for an entry without local data
        self.zip64 = False

    def local_header(self):
        version = 45 if self.zip64 else 20
        size, comp, extra = self.size, self.comp_size, b""
        if self.zip64:
            size, comp = MAX32, MAX32
            extra = struct.pack("<HHQQ", 1, 16, self.size, self.comp_size)
        return struct.pack("<IHHHHHIIIHH", 0x04034B50, version, self.flags, self.method, DOS_TIME, DOS_DATE,
                           self.crc, comp, size, len(self.name), len(extra)) + self.name + extra

    def central_entry(self):
        size, comp, offset = self.size, self.comp_size, self.offset
        wide = []
        if size >= MAX32 or self.zip64:
            wide.append(size)
            size = MAX32
        if comp >= MAX32 or self.zip64:
            wide.append(comp)
            comp = MAX32
        if offset >= MAX32:
            wide.append(offset)
            offset = MAX32
        extra = struct.pack("<HH", 1, 8 * len(wide)) + b"".join(struct.pack("<Q", v) for v in wide) if wide else b""
        version = 45 if wide else 20
        return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, (UNIX << 8) | version, version, self.flags,
                           self.method, DOS_TIME, DOS_DATE, self.crc, comp, size, len(self.name), len(extra),
                           0, 0, 0, self.mode << 16, offset) + self.name + extra


class Archive:
    """Writes local records in order, then the central directory (which may name extra entries)."""

    def __init__(self, path):
        self.file = open(path, "wb")
        self.central = []

    def pos(self):
        return self.file.tell()

    def add(self, entry, sparse_zeros=0):
        entry.offset = self.pos()
        self.file.write(entry.local_header())
        if sparse_zeros:
            self.file.seek(sparse_zeros, os.SEEK_CUR)
        else:
            self.file.write(entry.payload)
        self.central.append(entry)
        return entry

    def raw(self, data):
        self.file.write(data)

    def close(self, entries=None):
        entries = self.central if entries is None else entries
        start = self.pos()
        for entry in entries:
            self.file.write(entry.central_entry())
        size = self.pos() - start
        count = len(entries)
        if start >= MAX32 or count >= MAX16:
            end64 = self.pos()
            self.file.write(struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, (UNIX << 8) | 45, 45, 0, 0,
                                        count, count, size, start))
            self.file.write(struct.pack("<IIQI", 0x07064B50, 0, end64, 1))
        self.file.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, min(count, MAX16), min(count, MAX16),
                                    min(size, MAX32), min(start, MAX32), 0))
        self.file.close()


def simple(path, entries):
    archive = Archive(path)
    for entry in entries:
        archive.add(entry)
    archive.close()


# ---- the cases ----

def traversal(out):
    simple(os.path.join(out, "dotdot.zip"), [
        Entry("../../evil-dotdot.txt", b"dot-dot\n"),
        Entry("a/../../../evil-inner.txt", b"inner dot-dot\n"),
        Entry("ok.txt", b"fine\n")])
    simple(os.path.join(out, "absolute.zip"), [
        Entry("/tmp/vsk-hostile-absolute.txt", b"absolute\n"),
        Entry("//double/evil-double.txt", b"double slash\n")])
    simple(os.path.join(out, "backslash.zip"), [
        Entry("..\\..\\evil-backslash.txt", b"backslash dot-dot\n"),
        Entry("C:\\evil-drive.txt", b"drive letter\n")])


def links(out):
    simple(os.path.join(out, "symlink.zip"), [
        Entry("link", b"../", mode=LINK_MODE),
        Entry("link/evil-link.txt", b"written through a link\n"),
        Entry("abslink", b"/tmp", mode=LINK_MODE),
        Entry("abslink/vsk-hostile-link.txt", b"written through an absolute link\n")])


def names(out):
    simple(os.path.join(out, "duplicates.zip"), [
        Entry("same.txt", b"first\n"), Entry("same.txt", b"second, longer\n"), Entry("SAME.txt", b"third\n")])
    simple(os.path.join(out, "control.zip"), [
        Entry("bell\x07name.txt", b"bell\n", flags=UTF8_FLAG),
        Entry("line\nfeed.txt", b"newline\n"),
        Entry("esc\x1b[31mred.txt", b"escape\n"),
        Entry("del\x7f.txt", b"delete\n", flags=UTF8_FLAG)])
    simple(os.path.join(out, "badutf8.zip"), [
        Entry(b"bad\xff\xfe.txt", b"flagged, not UTF-8\n", flags=UTF8_FLAG),
        Entry(b"\xc0\xaf..\xc0\xafoverlong.txt", b"overlong slash\n", flags=UTF8_FLAG),
        Entry(b"cp437-\x82.txt", b"old code page\n")])
    deep = b"".join(b"d" * 250 + b"/" for _ in range(261))
    deep += b"f" * (MAX16 - len(deep))
    simple(os.path.join(out, "longname.zip"), [
        Entry(b"x" * MAX16, b"one component of 65535 bytes\n"),
        Entry(deep, b"a path of 65535 bytes\n")])


def zip64(out):
    archive = Archive(os.path.join(out, "zip64-big.zip"))
    big = Entry("big.bin", size=BIG_SIZE, crc=crc32_of_zeros(BIG_SIZE), comp_size=BIG_SIZE)
    big.zip64 = True
    archive.add(big, sparse_zeros=BIG_SIZE)
    archive.add(Entry("small.txt", b"after the big one\n"))
    archive.close()


def bombs(out):
    kernel = Entry("kernel.bin", bytes(1 << 20), DEFLATE)
    archive = Archive(os.path.join(out, "overlap-same.zip"))
    archive.add(kernel)
    copies = [kernel] + [Entry(f"copy{n:04d}.bin", bytes(0), DEFLATE, payload=kernel.payload, size=kernel.size,
                               crc=kernel.crc, offset=kernel.offset) for n in range(1, 1000)]
    archive.close(copies)
    # The same, read through libzip (a name holding NUL).
    archive = Archive(os.path.join(out, "libzip-overlap.zip"))
    archive.add(kernel)
    archive.close([kernel, Entry("nul\0copy.bin", payload=kernel.payload, method=DEFLATE, size=kernel.size,
                                 crc=kernel.crc, offset=kernel.offset)])
    # The outer member's stored data is the inner member's whole local record.
    inner = Entry("inner.txt", b"inner data\n" * 10)
    record = inner.local_header() + inner.payload
    archive = Archive(os.path.join(out, "overlap-nested.zip"))
    outer = archive.add(Entry("outer.bin", record))
    inner.offset = outer.offset + len(outer.local_header())
    archive.close([outer, inner])
    # The member's data runs into the central directory.
    archive = Archive(os.path.join(out, "overlap-directory.zip"))
    first = archive.add(Entry("first.txt", b"first\n"))
    first.comp_size = first.size = len(first.payload) + 40
    archive.close()
    simple(os.path.join(out, "deflate-bomb.zip"), [Entry("zeros.bin", bytes(4 << 20), DEFLATE)])
    big = Entry("zeros-100m.bin", payload=deflate_zeros(100 << 20), method=DEFLATE,
                size=100 << 20, crc=crc32_of_zeros(100 << 20))
    simple(os.path.join(out, "zeros-100m.zip"), [big])


def encrypted(out):
    # Traditional encryption: a 12-byte header and then the (here unreadable) data.
    secret = bytes((n * 37 + 11) & 0xFF for n in range(12 + 20))
    simple(os.path.join(out, "encrypted.zip"), [
        Entry("secret.txt", payload=secret, size=20, crc=0x12345678, flags=ENCRYPTED_FLAG),
        Entry("plain.txt", b"not secret\n")])


def lies(out):
    text = bytes(range(256)) * 256                  # 64 KB that inflate to more than stated
    simple(os.path.join(out, "lie-store-small.zip"), [Entry("store.bin", text, size=1000)])
    simple(os.path.join(out, "lie-store-large.zip"), [Entry("store.bin", text[:1000], size=5000)])
    simple(os.path.join(out, "lie-deflate-small.zip"), [Entry("deflate.bin", text, DEFLATE, size=1000)])
    simple(os.path.join(out, "lie-deflate-large.zip"), [Entry("deflate.bin", text[:1000], DEFLATE, size=5000)])
    # Over 32 MB stated: inflated in pieces, stopped at the stated size.
    payload = deflate_zeros(48 << 20)
    simple(os.path.join(out, "lie-stream-small.zip"), [
        Entry("stream.bin", payload=payload, method=DEFLATE, size=33 << 20, crc=crc32_of_zeros(33 << 20))])
    # bzip2 goes through libzip rather than our own inflater.
    simple(os.path.join(out, "lie-bzip2-small.zip"), [Entry("bzip2.bin", text, BZIP2, size=1000)])
    # A name holding NUL leaves the whole archive to libzip: the same lie read through it.
    simple(os.path.join(out, "libzip-lie.zip"), [Entry("nul\0name.txt", b"forces libzip\n"),
                                                 Entry("deflate.bin", text, DEFLATE, size=1000)])
    # Directory pointers that lead nowhere.
    archive = Archive(os.path.join(out, "offset-past-end.zip"))
    archive.add(Entry("fine.txt", b"fine\n"))
    lost = Entry("lost.txt", b"lost\n", offset=0x7FFF0000)
    archive.close(archive.central + [lost])
    archive = Archive(os.path.join(out, "offset-into-member.zip"))
    first = archive.add(Entry("first.txt", b"A" * 200))
    wrong = Entry("middle.txt", b"A" * 50, offset=first.offset + 100)
    archive.close([first, wrong])


def truncated(out):
    whole = os.path.join(out, "whole.tmp")
    simple(whole, [Entry(f"file{n}.txt", (f"member {n}\n" * 200).encode(), DEFLATE) for n in range(3)])
    with open(whole, "rb") as f:
        data = f.read()
    os.unlink(whole)
    with open(os.path.join(out, "truncated-half.zip"), "wb") as f:
        f.write(data[: len(data) // 2])
    with open(os.path.join(out, "truncated-tail.zip"), "wb") as f:
        f.write(data[:-5])


CASES = [traversal, links, names, zip64, bombs, encrypted, lies, truncated]


def main():
    parser = argparse.ArgumentParser(description="Writes the hostile ZIP corpus into a directory.")
    parser.add_argument("--out", required=True, help="directory to write the archives into (created)")
    args = parser.parse_args()
    assert crc32_of_zeros(12345) == zlib.crc32(bytes(12345))
    os.makedirs(args.out, exist_ok=True)
    for case in CASES:
        case(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
