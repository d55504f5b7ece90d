#!/usr/bin/env python3
# The archivers on a full disk and on a read-only file system (small tmpfs mounts, so root is
# needed; exit 77 to skip otherwise): the documented exit codes, the old archive unchanged, no
# temporary or partial file left, and no original deleted by a move.
import hashlib
import os
import resource
import signal
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
PKZIP_DISK_FULL, PKZIP_READ_ONLY = 14, 15
PKUNZIP_DISK_FULL, PKUNZIP_WARNING = 50, 1
FREE_LEFT = 512 << 10     # what the filler leaves free on the full disk
BIG = 3 << 20             # a file that cannot fit into what is left


class Failure(Exception):
    pass


def run(argv, cwd=None, file_limit=None):
    def limit():
        # A file-size limit makes a write fail part way (EFBIG) although the disk has room, as a
        # disk that fills up while the file is written does.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))
    r = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=cwd,
                       preexec_fn=limit if file_limit is not None else None)
    return r.returncode, r.stdout.decode(errors="replace")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def mount_tmpfs(path, megabytes):
    os.makedirs(path)
    if os.geteuid() != 0:
        return False
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dm" % megabytes, "tmpfs", path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return r.returncode == 0


def umount(path):
    subprocess.run(["umount", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def fill(directory, leave):
    """Writes a filler file until only `leave` bytes stay free."""
    free = shutil.disk_usage(directory).free
    with open(os.path.join(directory, "filler"), "wb") as f:
        f.write(b"\0" * max(0, free - leave))
    if shutil.disk_usage(directory).free > leave + (64 << 10):
        raise Failure("could not fill %s" % directory)


def expect(condition, what):
    if not condition:
        raise Failure(what)


class Check:
    def __init__(self, root, bindir):
        self.root, self.pkzip, self.pkunzip = root, os.path.join(bindir, "pkzip2"), os.path.join(bindir, "pkunzip2")
        self.outside = os.path.join(root, "outside")
        os.makedirs(self.outside)
        self.big = os.path.join(self.outside, "big.dat")
        write(self.big, os.urandom(BIG))
        self.lines = []

    def archive_in(self, directory):
        zip_path = os.path.join(directory, "a.zip")
        small = os.path.join(self.outside, "small.txt")
        write(small, b"a small member\n" * 100)
        middle = os.path.join(self.outside, "middle.dat")  # more than the full disk has left
        if not os.path.exists(middle):
            write(middle, os.urandom(2 * FREE_LEFT))
        code, out = run([self.pkzip, "-a", zip_path, small, middle])
        expect(code == 0, "making the archive failed: " + out)
        return zip_path

    def no_strays(self, directory, allowed):
        stray = sorted(set(os.listdir(directory)) - set(allowed))
        expect(not stray, "left in %s: %s" % (directory, stray))

    def note(self, case, code, out):
        message = out.strip().splitlines()[-1] if out.strip() else ""
        self.lines.append("%-42s exit %2d  %s" % (case, code, message))

    def add_on_full_disk(self, disk):
        zip_path = self.archive_in(disk)
        before = digest(zip_path)
        fill(disk, FREE_LEFT)
        for case, options in (("add onto a full disk", ["-a"]), ("add -ex onto a full disk", ["-a", "-ex"])):
            code, out = run([self.pkzip] + options + [zip_path, self.big])
            self.note(case, code, out)
            expect(code == PKZIP_DISK_FULL, "%s: exit %d, not %d: %s" % (case, code, PKZIP_DISK_FULL, out))
            expect(digest(zip_path) == before, case + ": the archive changed")
            expect(run(["unzip", "-tqq", zip_path])[0] == 0, case + ": the archive is not whole")
            self.no_strays(disk, ["a.zip", "filler"])
        code, out = run([self.pkzip, "-d", zip_path, "small.txt"])
        self.note("delete (-d) on a full disk", code, out)
        expect(code == PKZIP_DISK_FULL, "delete: exit %d: %s" % (code, out))
        expect(digest(zip_path) == before, "delete: the archive changed")
        self.no_strays(disk, ["a.zip", "filler"])

    def move_on_full_disk(self, disk):
        zip_path = os.path.join(disk, "a.zip")
        before = digest(zip_path)
        originals = os.path.join(self.root, "originals")
        os.makedirs(originals)
        names = ["one.dat", "two.dat"]
        contents = {n: os.urandom(BIG // 2) for n in names}
        for n in names:
            write(os.path.join(originals, n), contents[n])
        code, out = run([self.pkzip, "-ma", zip_path] + [os.path.join(originals, n) for n in names])
        self.note("move (-ma) onto a full disk", code, out)
        expect(code == PKZIP_DISK_FULL, "move: exit %d: %s" % (code, out))
        expect(digest(zip_path) == before, "move: the archive changed")
        for n in names:
            path = os.path.join(originals, n)
            expect(os.path.exists(path) and open(path, "rb").read() == contents[n], "move lost " + n)
        self.no_strays(disk, ["a.zip", "filler"])

    def extract_on_full_disk(self, disk):
        zip_path = os.path.join(self.outside, "x.zip")
        code, out = run([self.pkzip, "-a", zip_path, self.big])
        expect(code == 0, "making the extraction archive failed: " + out)
        before = digest(zip_path)
        target = os.path.join(disk, "target")
        os.makedirs(target)
        code, out = run([self.pkunzip, "-o", zip_path, target + "/"])
        self.note("extract onto a full disk", code, out)
        expect(code == PKUNZIP_DISK_FULL, "extract: exit %d, not %d: %s" % (code, PKUNZIP_DISK_FULL, out))
        expect(os.listdir(target) == [], "extract left %s" % os.listdir(target))
        expect(digest(zip_path) == before, "extract changed the archive")
        return zip_path

    def filling_while_written(self):
        """Enough room when checked, none part way through the writing."""
        directory = os.path.join(self.root, "filling")
        os.makedirs(os.path.join(directory, "target"))
        zip_path = self.archive_in(directory)
        before = digest(zip_path)
        code, out = run([self.pkzip, "-a", zip_path, self.big], file_limit=BIG // 2)
        self.note("add, the disk filling during the write", code, out)
        expect(code == PKZIP_DISK_FULL, "add while filling: exit %d: %s" % (code, out))
        expect(digest(zip_path) == before, "add while filling: the archive changed")
        self.no_strays(directory, ["a.zip", "target"])
        x_zip = os.path.join(self.outside, "x.zip")
        code, out = run([self.pkunzip, "-o", x_zip, os.path.join(directory, "target") + "/"], file_limit=BIG // 2)
        self.note("extract, the disk filling during the write", code, out)
        expect(code == PKUNZIP_DISK_FULL, "extract while filling: exit %d: %s" % (code, out))
        expect(os.listdir(os.path.join(directory, "target")) == [], "extract while filling left a partial file")

    def read_only(self, disk, x_zip):
        zip_path = os.path.join(disk, "a.zip")
        code, out = run([self.pkzip, "-a", zip_path, os.path.join(self.outside, "small.txt")])
        expect(code == 0, "making the read-only archive failed: " + out)
        os.makedirs(os.path.join(disk, "target"))
        before = digest(zip_path)
        r = subprocess.run(["mount", "-o", "remount,ro", disk], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        expect(r.returncode == 0, "remount read-only failed")
        originals = os.path.join(self.root, "ro-originals")
        os.makedirs(originals)
        moved = os.path.join(originals, "keep.dat")
        write(moved, b"kept\n")
        cases = [
            ("add into a read-only directory", [self.pkzip, "-a", zip_path, self.big], PKZIP_READ_ONLY),
            ("delete in a read-only directory", [self.pkzip, "-d", zip_path, "small.txt"], PKZIP_READ_ONLY),
            ("move (-ma) into a read-only directory", [self.pkzip, "-ma", zip_path, moved], PKZIP_READ_ONLY),
            ("extract into a read-only directory", [self.pkunzip, "-o", x_zip, os.path.join(disk, "target") + "/"],
             PKUNZIP_WARNING),
        ]
        for case, argv, wanted in cases:
            code, out = run(argv)
            self.note(case, code, out)
            expect(code == wanted, "%s: exit %d, not %d: %s" % (case, code, wanted, out))
            expect("read-only" in out.lower(), "%s: the message does not say read-only: %s" % (case, out))
        expect(digest(zip_path) == before, "the read-only archive changed")
        expect(os.path.exists(moved), "a move into a read-only directory deleted its original")
        code, out = run([self.pkunzip, "-o", zip_path, os.path.join(self.outside, "from-ro") + "/"])
        expect(code == 0, "reading the archive on the read-only disk failed: " + out)


def main():
    root = tempfile.mkdtemp(prefix="vskfull")
    mounts = [os.path.join(root, "full"), os.path.join(root, "ro")]
    try:
        if not all(mount_tmpfs(m, 8) for m in mounts):
            print("skipped: mounting a tmpfs needs root")
            return SKIP
        check = Check(root, sys.argv[1])
        check.add_on_full_disk(mounts[0])
        check.move_on_full_disk(mounts[0])
        os.unlink(os.path.join(mounts[0], "filler"))
        fill(mounts[0], FREE_LEFT)  # the archive is no longer needed on this disk, but still there
        x_zip = check.extract_on_full_disk(mounts[0])
        check.filling_while_written()
        check.read_only(mounts[1], x_zip)
        for line in check.lines:
            print(line)
        print("full disk and read-only: %d cases, every archive unchanged and whole, no file lost or left" % len(check.lines))
        return 0
    except Failure as e:
        print("FAULT:", e)
        return 1
    finally:
        for m in mounts:
            umount(m)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
