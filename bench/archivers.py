#!/usr/bin/env python3
"""Times pkzip2 and pkunzip2 against Info-ZIP zip and unzip on data built at run time.

Data: an archive of 100,000 small members, one of 1,000,000 tiny members, a tree of about
200 MB of mixed text and binary files and Info-ZIP's archive of that tree. Each pair of commands
runs several times, alternating, on a fresh output each time; the medians of wall-clock time,
CPU time and peak memory and their ratios (ours / Info-ZIP) are printed, with the compressed sizes.
"""
import argparse
import multiprocessing
import os
import random
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

MEMBERS = 100_000
HUGE_MEMBERS = 1_000_000
TREE_BYTES = 200 * 1024 * 1024
WORDS = ("archive member listing extract deflate window dialog option profile record buffer "
         "program directory pattern literal update freshen column header total rule compress "
         "the a of to and in is it for on with as by at from this that be are was").split()


def make_many(path):
    rng = random.Random(1)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for i in range(MEMBERS):
            text = " ".join(rng.choices(WORDS, k=rng.randint(10, 60))).encode()
            z.writestr("dir%03d/file%06d.txt" % (i % 500, i), text)


def make_huge(path):
    # 1,000,000 stored members of five bytes: about 121 MB, most of it headers and names.
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for i in range(HUGE_MEMBERS):
            z.writestr("dir%03d/file%07d.txt" % (i % 1000, i), b"%05d" % (i % 100000))


def text_block(rng, size):
    lines, total = [], 0
    while total < size:
        line = " ".join(rng.choices(WORDS, k=12)) + "\n"
        lines.append(line)
        total += len(line)
    return "".join(lines).encode()[:size]


def binary_block(rng, size, kind):
    if kind == 0:  # noise: incompressible
        return rng.randbytes(size)
    record = rng.randbytes(64)  # records with small changes: compressible binary
    out = bytearray()
    while len(out) < size:
        out += record[:56] + len(out).to_bytes(8, "little")
    return bytes(out[:size])


def make_tree(done):
    root = os.path.join(os.path.dirname(done), "tree")
    rng = random.Random(2)
    total, n = 0, 0
    sizes = [4 << 10, 16 << 10, 64 << 10, 256 << 10, 1 << 20, 4 << 20, 16 << 20]
    weights = [30, 25, 20, 12, 8, 4, 1]  # mostly small files, a few large ones
    while total < TREE_BYTES:
        size = rng.choices(sizes, weights)[0]
        sub = os.path.join(root, "part%02d" % (n % 17), "sub%d" % (n % 5))
        os.makedirs(sub, exist_ok=True)
        kind = n % 5
        if kind < 3:
            data, name = text_block(rng, size), "doc%05d.txt" % n
        else:
            data, name = binary_block(rng, size, kind - 3), "data%05d.bin" % n
        with open(os.path.join(sub, name), "wb") as f:
            f.write(data)
        total += size
        n += 1
    with open(done, "w") as f:
        f.write("%d bytes in %d files\n" % (total, n))


def build_once(path, what, make):
    # In a child process: the peak memory of this one would otherwise be inherited by every
    # program it starts and spoil their figures.
    if not os.path.exists(path):
        print("building %s ..." % what, flush=True)
        builder = multiprocessing.Process(target=make, args=(path + ".part",))
        builder.start()
        builder.join()
        if builder.exitcode != 0:
            sys.exit("building %s failed" % what)
        os.rename(path + ".part", path)


def zip_tree(path):
    subprocess.run(["zip", "-q", "-r", os.path.abspath(path), "tree"], cwd=os.path.dirname(os.path.abspath(path)), check=True)


def prepare(work):
    os.makedirs(work, exist_ok=True)
    tree = os.path.join(work, "tree")
    build_once(os.path.join(work, "many.zip"), "an archive of %d members" % MEMBERS, make_many)
    build_once(os.path.join(work, "huge.zip"), "an archive of %d members" % HUGE_MEMBERS, make_huge)
    if not os.path.exists(os.path.join(work, "tree.done")):
        shutil.rmtree(tree, ignore_errors=True)
        build_once(os.path.join(work, "tree.done"), "a tree of about %d MB" % (TREE_BYTES >> 20), make_tree)
    build_once(os.path.join(work, "tree.zip"), "Info-ZIP's archive of the tree", zip_tree)


def timed(argv, cwd, before=None):
    """Wall-clock seconds, CPU seconds (user + system, all threads) and peak memory (MB) of one run."""
    if before:
        before()
    with open(os.path.join(cwd, "stderr.txt"), "w+b") as err:
        start = time.perf_counter()
        child = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            err.seek(0)
            sys.exit("%s failed (%d): %s" % (" ".join(argv), child.returncode, err.read().decode(errors="replace")))
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def remove(path):
    def clean():
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
    return clean


def compare(name, ours, theirs, runs):
    mine, ref = [], []
    for _ in range(runs):
        mine.append(timed(*ours))
        ref.append(timed(*theirs))
    med = [[statistics.median(t[k] for t in times) for k in range(3)] for times in (mine, ref)]
    print("%-22s %7.3f s %7.3f s %5.2f  %7.3f s %7.3f s %5.2f  %6.0f MB %6.0f MB"
          % (name, med[0][0], med[1][0], med[0][0] / med[1][0], med[0][1], med[1][1], med[0][1] / med[1][1],
             med[0][2], med[1][2]), flush=True)


def size_line(name, ours, theirs):
    a, b = os.path.getsize(ours), os.path.getsize(theirs)
    print("%-22s %12d %12d  %6.4f" % (name, a, b, a / b), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--programs", required=True, help="directory holding pkzip2 and pkunzip2")
    parser.add_argument("--work", required=True, help="directory for the data (kept between runs)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", default="", help="comma-separated pairs to run (list,huge,sorted,tree,many,best,fast)")
    args = parser.parse_args()
    programs = os.path.abspath(args.programs)
    pkzip2, pkunzip2 = os.path.join(programs, "pkzip2"), os.path.join(programs, "pkunzip2")
    work = os.path.abspath(args.work)
    prepare(work)
    many, huge, tree_zip = (os.path.join(work, name) for name in ("many.zip", "huge.zip", "tree.zip"))
    ours_zip, info_zip = os.path.join(work, "ours.zip"), os.path.join(work, "info.zip")
    ours_out, info_out = os.path.join(work, "out-ours"), os.path.join(work, "out-info")
    pairs = [
        ("list", "list 100k members", ([pkzip2, "-vo", many], work), (["unzip", "-v", many], work)),
        ("huge", "list 1M members", ([pkzip2, "-vo", huge], work), (["unzip", "-v", huge], work)),
        ("sorted", "list 1M by name", ([pkzip2, "-vn", huge], work), (["unzip", "-v", huge], work)),
        ("tree", "extract the tree", ([pkunzip2, "-d", "-o", tree_zip, ours_out + "/"], work, remove(ours_out)),
         (["unzip", "-o", "-q", tree_zip, "-d", info_out], work, remove(info_out))),
        ("many", "extract 100k files", ([pkunzip2, "-d", "-o", many, ours_out + "/"], work, remove(ours_out)),
         (["unzip", "-o", "-q", many, "-d", info_out], work, remove(info_out))),
        ("best", "compress -ex / -9", ([pkzip2, "-a", "-ex", "-r", "-p", ours_zip, "tree"], work, remove(ours_zip)),
         (["zip", "-9", "-r", "-q", info_zip, "tree"], work, remove(info_zip))),
        ("fast", "compress -es / -1", ([pkzip2, "-a", "-es", "-r", "-p", ours_zip, "tree"], work, remove(ours_zip)),
         (["zip", "-1", "-r", "-q", info_zip, "tree"], work, remove(info_zip))),
    ]
    only = set(filter(None, args.only.split(",")))
    print("medians of %d runs on %d cores; tree: %s" % (args.runs, os.cpu_count(), open(os.path.join(work, "tree.done")).read().strip()))
    print("%-22s %9s %9s %5s  %9s %9s %5s  %9s %9s" % ("", "wall ours", "Info-ZIP", "ratio", "CPU ours", "Info-ZIP",
                                                        "ratio", "peak ours", "Info-ZIP"))
    for key, name, ours, theirs in pairs:
        if only and key not in only:
            continue
        compare(name, ours, theirs, args.runs)
        if key in ("best", "fast"):
            size_line("  size in bytes", ours_zip, info_zip)
    for path in (ours_out, info_out, os.path.join(work, "stderr.txt")):
        remove(path)()


if __name__ == "__main__":
    main()
