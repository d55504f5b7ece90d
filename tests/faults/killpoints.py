#!/usr/bin/env python3
# Kills pkzip2 with SIGKILL at moments spread over add, freshen, delete and move on a large archive
# and checks that the archive at its name is always the old or the new one, whole, and that a move
# never loses an original.
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

MEMBERS = 300              # random files in the starting archive
ARCHIVE_BYTES = 58 << 20   # their total size; every tenth member is text and shrinks, so the archive is ~55 MB
NEW_FILES = 12             # files added by add and move
CHANGED = 40               # members replaced by freshen
DELETED = 60               # members removed by delete
SPREAD = 20
MIN_KILLS = 24             # kill points per operation at least
AROUND_COMMIT = 8          # extra kills around the moment the new archive takes the name
FOLLOW_UP_EVERY = 3        # after every third kill that left a temporary file, a following run must work beside it


class Failure(Exception):
    pass


def run(argv, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kw)


def write_file(path, data, mtime):
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (mtime, mtime))


class Bench:
    """The working tree: source files, the starting archive and its member facts."""

    def __init__(self, root, pkzip):
        self.root, self.pkzip = root, pkzip
        self.src = os.path.join(root, "src")
        self.new = os.path.join(root, "new")
        os.makedirs(self.src)
        os.makedirs(self.new)
        self.crc = {}
        rng = random.Random(20261213)
        sizes = [rng.randint(1, 2 * ARCHIVE_BYTES // MEMBERS) for _ in range(MEMBERS)]
        scale = ARCHIVE_BYTES / sum(sizes)
        old = time.time() - 86400 * 30
        for i, size in enumerate(sizes):
            name = "m%03d.dat" % i
            # Most members are incompressible; every tenth is text, so some members are deflated.
            data = os.urandom(int(size * scale)) if i % 10 else (b"line %d of a text member\n" % i) * (size // 24 + 1)
            write_file(os.path.join(self.src, name), data, old)
            self.crc[name] = zlib.crc32(data)
        for i in range(NEW_FILES):
            name = "n%02d.dat" % i
            data = os.urandom(400 << 10) if i % 3 else b"new text\n" * 40000
            write_file(os.path.join(self.new, name), data, old)
            self.crc[name] = zlib.crc32(data)
        self.base = os.path.join(root, "base.zip")
        r = run([pkzip, "-a", "-es", self.base, os.path.join(self.src, "*")])
        if r.returncode != 0:
            raise Failure("making the starting archive failed: %s" % r.stdout.decode(errors="replace"))
        self.base_names = names_of(self.base)
        self.base_stat = os.stat(self.base)


def names_of(path):
    with zipfile.ZipFile(path) as z:
        return sorted(i.filename for i in z.infolist())


def crcs_of(path):
    with zipfile.ZipFile(path) as z:
        return {i.filename: i.CRC for i in z.infolist()}


class Operation:
    """One pkzip2 command run on a fresh copy of the starting archive in its own directory."""

    def __init__(self, bench, name, options, operands, new_names, root=None):
        self.bench, self.name, self.options, self.operands = bench, name, options, operands
        self.new_names, self.moved = sorted(new_names), []
        self.dir = os.path.join(root or bench.root, name)
        self.base, self.base_stat = bench.base, bench.base_stat
        if root is not None:  # a file system of its own needs its own copy to link to
            os.makedirs(self.dir)
            self.base = os.path.join(self.dir, "base.zip")
            shutil.copy2(bench.base, self.base)
            self.base_stat = os.stat(self.base)
        self.zip = os.path.join(self.dir, "a.zip")
        self.kills = self.old = self.new = self.left_behind = self.follow_ups = self.missed = 0
        self.deleting = 0  # kills that found a move's originals partly deleted
        self.outcomes = []  # (delay, whether the new archive was at the name)

    def prepare(self):
        # The archive at the name is a hard link to the starting one: libzip never writes it in
        # place, so setting up costs nothing, and an untouched archive is recognised by its inode.
        if os.path.exists(self.zip):
            os.unlink(self.zip)
        os.makedirs(self.dir, exist_ok=True)
        os.link(self.base, self.zip)
        for path in self.moved:
            stage = os.path.join(self.dir, "stage", os.path.basename(path))
            if not os.path.exists(path):
                shutil.copy2(stage, path)

    def stage_originals(self):
        os.makedirs(os.path.join(self.dir, "stage"), exist_ok=True)
        for path in self.moved:
            shutil.copy2(path, os.path.join(self.dir, "stage", os.path.basename(path)))

    def start(self):
        return subprocess.Popen([self.bench.pkzip] + self.options + [self.zip] + self.operands,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def measure(self):
        durations = []
        for _ in range(3):
            self.prepare()
            began = time.monotonic()
            code = self.start().wait()
            durations.append(time.monotonic() - began)
            if code != 0:
                raise Failure("%s: an uninterrupted run exited %d" % (self.name, code))
            self.check_whole(expect_new=True)
        return sorted(durations)[1]

    def temp_files(self):
        return [n for n in os.listdir(self.dir) if n.startswith("a.zip.")]

    def check_whole(self, expect_new=None):
        try:
            st = os.stat(self.zip)
        except FileNotFoundError:
            raise Failure("%s: no archive at its name" % self.name)
        untouched = st.st_ino == self.base_stat.st_ino
        if untouched:
            if st.st_size != self.base_stat.st_size or st.st_mtime_ns != self.base_stat.st_mtime_ns:
                raise Failure("%s: the old archive was changed in place" % self.name)
            names = self.bench.base_names  # its bytes are tested whole once at the end
        else:
            t = run(["unzip", "-tqq", self.zip])
            if t.returncode != 0:
                raise Failure("%s: unzip -t fails on the archive at its name: %s" % (self.name, t.stdout.decode(errors="replace")))
            names = names_of(self.zip)
        if names == self.bench.base_names and (untouched or self.new_names != self.bench.base_names):
            is_new = False
        elif names == self.new_names:
            is_new = True
        else:
            raise Failure("%s: the member list is neither the old nor the new one (%d members)" % (self.name, len(names)))
        if expect_new is not None and is_new != expect_new:
            raise Failure("%s: expected the %s archive" % (self.name, "new" if expect_new else "old"))
        self.check_originals(is_new)
        return is_new

    def check_originals(self, is_new):
        crcs = crcs_of(self.zip) if self.moved else {}
        gone = [p for p in self.moved if not os.path.exists(p)]
        self.deleting += 0 < len(gone) < len(self.moved)
        for path in gone:
            name = os.path.basename(path)
            if not is_new or crcs.get(name) != self.bench.crc[name]:
                raise Failure("%s: the original %s is gone and the archive does not hold it" % (self.name, name))

    def follow_up(self):
        """A later pkzip2 run beside the leftovers still works and takes none of them in."""
        before = names_of(self.zip)
        extra = os.path.join(self.dir, "later.txt")
        write_file(extra, b"written after a kill\n", time.time())
        # A pattern over the directory that holds the leftovers: they must not be taken in.
        r = run([self.bench.pkzip, "-a", self.zip, os.path.join(self.dir, "*")])
        if r.returncode != 0:
            raise Failure("%s: pkzip2 after a kill exited %d: %s" % (self.name, r.returncode, r.stdout.decode(errors="replace")))
        t = run(["unzip", "-tqq", self.zip])
        names = names_of(self.zip)
        if t.returncode != 0 or set(names) != set(before) | {"later.txt"}:
            raise Failure("%s: the archive after a following run holds %s" % (self.name, sorted(set(names) ^ set(before))))
        self.follow_ups += 1

    def kill_at(self, delay):
        self.prepare()
        process = self.start()
        if delay > 0:
            time.sleep(delay)
        process.send_signal(signal.SIGKILL)
        if process.wait() != -signal.SIGKILL:
            self.missed += 1  # it had ended (whole, checked below), so this was no kill point
        else:
            self.kills += 1
        is_new = self.check_whole()
        if process.returncode == -signal.SIGKILL:
            self.new += is_new
            self.old += not is_new
        self.outcomes.append((delay, is_new))
        left = self.temp_files()
        if left:
            self.left_behind += 1
            if self.left_behind % FOLLOW_UP_EVERY == 1:
                self.follow_up()
        for n in left:
            os.unlink(os.path.join(self.dir, n))
        if self.temp_files():
            raise Failure("%s: a temporary file appeared after the following run" % self.name)


def kill_times(duration):
    spread = [duration * i / SPREAD for i in range(1, SPREAD)]
    start = [0.0, 0.001, 0.005]
    end = [duration * f for f in (0.95, 0.98, 1.0, 1.05, 1.1)]
    return start + spread + end


def commit_times(outcomes):
    """More kills around the moment the new archive took the name (the rename and, for a move,
    the deletions), found from the kills so far; the machine's jitter spreads them further."""
    old = [d for d, is_new in outcomes if not is_new]
    new = [d for d, is_new in outcomes if is_new]
    if not old or not new:
        return []
    low, high = max(old), min(new)
    low, high = min(low, high) - 0.003, max(low, high) + 0.003
    return [low + (high - low) * i / (AROUND_COMMIT - 1) for i in range(AROUND_COMMIT)]


def make_move(bench, name, new_files, added, root=None):
    move = Operation(bench, name, ["-ma", "-es"], [], added, root)
    move_dir = os.path.join(move.dir, "tomove")
    os.makedirs(move_dir)
    for p in new_files:
        shutil.copy2(p, move_dir)
    move.moved = sorted(os.path.join(move_dir, os.path.basename(p)) for p in new_files)
    move.operands = list(move.moved)
    move.stage_originals()
    return move


def operations(bench, disk_root):
    base = bench.base_names
    new_files = sorted(os.path.join(bench.new, n) for n in os.listdir(bench.new))
    added = sorted(set(base) | {os.path.basename(p) for p in new_files})
    changed = base[::len(base) // CHANGED][:CHANGED]
    deleted = base[1::len(base) // DELETED][:DELETED]
    freshen = Operation(bench, "freshen", ["-f"], [os.path.join(bench.src, n) for n in changed], base)
    now = time.time()
    for n in changed:
        os.utime(os.path.join(bench.src, n), (now, now))
    ops = [
        Operation(bench, "add", ["-a"], new_files, added),
        freshen,
        Operation(bench, "delete", ["-d"], deleted, sorted(set(base) - set(deleted))),
        make_move(bench, "move", new_files, added),
        Operation(bench, "add-deflate9", ["-a", "-ex"], new_files, added),
    ]
    if disk_root is not None:
        # On a real disk the move's flush of the written archive takes long enough for kills to
        # land between the rename and the deletions.
        ops.append(make_move(bench, "move-on-disk", new_files, added, disk_root))
    return ops


def fresh_roots():
    """A memory file system for speed where there is one, and the temporary directory's disk."""
    shm = "/dev/shm"
    disk = tempfile.mkdtemp(prefix="vskfaults")
    if os.path.isdir(shm) and shutil.disk_usage(shm).free > (1 << 30):
        return tempfile.mkdtemp(prefix="vskfaults", dir=shm), disk
    return disk, None


def main():
    pkzip = os.path.join(sys.argv[1], "pkzip2")
    root, disk_root = fresh_roots()
    try:
        bench = Bench(root, pkzip)
        results = []
        spare = random.Random(7)
        for op in operations(bench, disk_root):
            duration = op.measure()
            for delay in kill_times(duration):
                op.kill_at(delay)
            for delay in commit_times(op.outcomes):
                op.kill_at(delay)
            # Signals that came after the end were no kill points: make up for them.
            for _ in range(2 * MIN_KILLS):
                if op.kills >= MIN_KILLS:
                    break
                op.kill_at(spare.uniform(0, 0.95 * duration))
            if op.kills < MIN_KILLS:
                raise Failure("%s: only %d of the signals came while pkzip2 ran" % (op.name, op.kills))
            results.append((op, duration))
        t = run(["unzip", "-tqq", bench.base])
        if t.returncode != 0 or os.stat(bench.base).st_mtime_ns != bench.base_stat.st_mtime_ns:
            raise Failure("the starting archive was changed by a killed run")
    except Failure as e:
        print("FAULT:", e)
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
        if disk_root is not None:
            shutil.rmtree(disk_root, ignore_errors=True)
    size = bench.base_stat.st_size
    total = sum(op.kills for op, _ in results)
    for op, duration in results:
        print("%-13s %2d kills over %.2f s: %2d old archive, %2d new archive; %2d left a temporary file, "
              "%d following runs beside one fine; %d signals came after the end" %
              (op.name, op.kills, duration, op.old, op.new, op.left_behind, op.follow_ups, op.missed) +
              ("; %d found the originals partly deleted" % op.deleting if op.moved else ""))
    print("kill points: %d on a %.1f MB archive of %d members (%s); all whole, no original lost"
          % (total, size / 1e6, len(bench.base_names),
             ", ".join("%s %d" % (op.name, op.kills) for op, _ in results)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
