#!/usr/bin/env python3
"""Times pkzip2 and pkunzip2 against Info-ZIP zip and unzip on data built at run time.

Data: an archive of 100,000 small members, and a tree of about 200 MB of mixed text and
binary files. Each pair of commands runs several times, alternating, on a fresh output each
time; the medians and their ratio (ours / Info-ZIP) are printed, with the compressed sizes.
"""
import argparse
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

MEMBERS = 100_000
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


def make_tree(root):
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
    return total, n


def prepare(work):
    os.makedirs(work, exist_ok=True)
    many, tree = os.path.join(work, "many.zip"), os.path.join(work, "tree")
    if not os.path.exists(many):
        print("building an archive of %d members ..." % MEMBERS, flush=True)
        make_many(many + ".part")
        os.rename(many + ".part", many)
    if not os.path.exists(os.path.join(work, "tree.done")):
        shutil.rmtree(tree, ignore_errors=True)
        print("building a tree of about %d MB ..." % (TREE_BYTES >> 20), flush=True)
        total, n = make_tree(tree)
        open(os.path.join(work, "tree.done"), "w").write("%d bytes in %d files\n" % (total, n))
    return many, tree


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(argv, cwd, before=None):
    """Wall-clock and CPU (user + system, all threads) seconds of one run."""
    if before:
        before()
    cpu, start = cpu_of_children(), time.perf_counter()
    result = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    elapsed, cpu = time.perf_counter() - start, cpu_of_children() - cpu
    if result.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), result.returncode, result.stderr.decode(errors="replace")))
    return elapsed, cpu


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
    wall = [statistics.median(t[0] for t in times) for times in (mine, ref)]
    cpu = [statistics.median(t[1] for t in times) for times in (mine, ref)]
    print("%-36s %8.3f s  %8.3f s  %6.2f   %8.3f s  %8.3f s  %6.2f"
          % (name, wall[0], wall[1], wall[0] / wall[1], cpu[0], cpu[1], cpu[0] / cpu[1]), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--programs", required=True, help="directory holding pkzip2 and pkunzip2")
    parser.add_argument("--work", required=True, help="directory for the data (kept between runs)")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    programs = os.path.abspath(args.programs)
    pkzip2, pkunzip2 = os.path.join(programs, "pkzip2"), os.path.join(programs, "pkunzip2")
    work = os.path.abspath(args.work)
    many, _ = prepare(work)
    ours_zip, info_zip = os.path.join(work, "ours.zip"), os.path.join(work, "info.zip")
    ours_out, info_out = os.path.join(work, "out-ours"), os.path.join(work, "out-info")
    print("medians of %d runs; %s" % (args.runs, open(os.path.join(work, "tree.done")).read().strip()))
    print("%-36s %10s  %10s  %6s   %10s  %10s  %6s" % ("", "wall ours", "Info-ZIP", "ratio", "CPU ours", "Info-ZIP", "ratio"))
    compare("pkzip2 -vo / unzip -v (100k members)", ([pkzip2, "-vo", many], work), (["unzip", "-v", many], work), args.runs)
    compare("pkunzip2 -d -o / unzip -o -q", ([pkunzip2, "-d", "-o", many, ours_out + "/"], work, remove(ours_out)),
            (["unzip", "-o", "-q", many, "-d", info_out], work, remove(info_out)), args.runs)
    compare("pkzip2 -a -ex -r -p / zip -9 -r -q", ([pkzip2, "-a", "-ex", "-r", "-p", ours_zip, "tree"], work, remove(ours_zip)),
            (["zip", "-9", "-r", "-q", info_zip, "tree"], work, remove(info_zip)), args.runs)
    a, b = os.path.getsize(ours_zip), os.path.getsize(info_zip)
    print("%-36s %10d  %10d  %6.4f" % ("compressed size of the tree (bytes)", a, b, a / b))
    for path in (ours_out, info_out):
        remove(path)()


if __name__ == "__main__":
    main()
