#!/usr/bin/env python3
"""What the progress path costs RefreshListing of a large archive, counted in instructions.

Runs bench_progress_cost under callgrind: it lists an archive of MEMBERS members RUNS times,
each listing counted on its own (every thread of VESKA's process, not the archiver). Under
callgrind each listing runs for seconds, so the progress window shows and is refreshed every
time: the worst case. Prints, per listing, the instructions of the whole listing, those of the
progress path and its share:

- the runner's progress functions (BeginProgress, ProgressTimer with the line scan and the
  window's making and updates, EndProgress);
- all painting done during the listing (the main window is painted between listings, so what
  is painted during one is the progress window);
- not the reader's part, a lock and two stores per block read, which the compiler folds into
  the reader's loop (about 2,000 blocks for the 8 MB of a listing of 100,000 members).

The listing's instructions are VESKA's own and, in a second column, those of the command
processor and the archiver it runs (counted by callgrind too); the progress path's share is
given of both.

    python3 bench/progress_cost.py --programs build/bin [--members 100000] [--runs 3]
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

PROGRESS_FUNCTIONS = ['BeginProgress(', 'ProgressTimer(', 'EndProgress(']
PAINTING = 'QWidgetRepaintManager::paintAndFlush()'
SCAN = 'ScanProgressLines('
# Qt rasterizes each glyph of a font once per process; the first window to show a character
# pays for it.
GLYPHS = 'QFontEngineFT::loadGlyph('


def inclusive(dump):
    """Inclusive instructions per function name of one callgrind dump, and the total."""
    out = subprocess.run(['callgrind_annotate', '--inclusive=yes', '--threshold=100', dump],
                         capture_output=True, text=True, check=True).stdout
    total = 0
    functions = {}
    for line in out.splitlines():
        match = re.match(r'\s*([\d,]+) \([ \d.]+%\)\s+(.*)$', line)
        if not match:
            continue
        count = int(match.group(1).replace(',', ''))
        name = match.group(2)
        if name.startswith('PROGRAM TOTALS'):
            total = count
        elif name.endswith(']'):   # one line per function with its object file
            functions[name] = max(functions.get(name, 0), count)
    return total, functions


def pick(functions, part):
    return sum(count for name, count in functions.items() if part in name.split(' [')[0])


def calls_of(dump, part):
    """How often the functions whose name holds part were called, from the raw dump."""
    names, calls, callee = {}, 0, None
    with open(dump) as f:
        for line in f:
            match = re.match(r'(c?fn)=\((\d+)\)(?: (.*))?', line)
            if match:
                kind, number, name = match.groups()
                if name:
                    names[number] = name
                callee = names.get(number) if kind == 'cfn' else None
                continue
            match = re.match(r'calls=(\d+)', line)
            if match and callee and part in callee:
                calls += int(match.group(1))
    return calls


def is_listing_command(dump):
    with open(dump) as f:
        for line in f:
            if line.startswith('cmd:'):
                return '/cmd ' in line or '/pkzip2 ' in line
    return False


def total_of(dump):
    return inclusive(dump)[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--programs', required=True)
    parser.add_argument('--members', type=int, default=100000)
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        # The command processor and the archiver are counted too, each in a file of its own;
        # the Python that makes the archive is not.
        subprocess.run(['valgrind', '--tool=callgrind', '--trace-children=yes',
                        '--trace-children-skip=*python*',
                        '--callgrind-out-file=' + os.path.join(work, 'cg.%p'),
                        os.path.join(args.programs, 'bench_progress_cost'), str(args.members),
                        str(args.runs)], check=True, capture_output=True)
        files = os.listdir(work)
        parent = min(int(f.split('.')[1]) for f in files)
        dumps = sorted((f for f in files if f.startswith('cg.%d.' % parent)),
                       key=lambda f: int(f.rsplit('.', 1)[1]))
        children = sorted((f for f in files if f.count('.') == 1 and f != 'cg.%d' % parent
                           and is_listing_command(os.path.join(work, f))),
                          key=lambda f: int(f.split('.')[1]))
        per_listing = len(children) // max(len(dumps), 1)
        print('listing  VESKA       +archiver    progress path  share of VESKA  share of all'
              '  (window, painting [of it new glyphs], scan of the lines; refreshes; without the window)')
        for number, dump in enumerate(dumps, 1):
            total, functions = inclusive(os.path.join(work, dump))
            archiver = sum(total_of(os.path.join(work, c))
                           for c in children[(number - 1) * per_listing:number * per_listing])
            runner = sum(pick(functions, f) for f in PROGRESS_FUNCTIONS)
            painting = pick(functions, PAINTING)
            scan = pick(functions, SCAN)
            glyphs = pick(functions, GLYPHS)
            progress = runner + painting
            refreshes = calls_of(os.path.join(work, dump), 'ShowProgress(')
            # What a listing that never shows the window pays: starting and stopping its timer.
            bare = (pick(functions, 'BeginProgress(') + pick(functions, 'EndProgress(')
                    - pick(functions, 'CloseProgressWindow('))
            print('%7d  %11s  %11s  %13s  %13.2f%%  %11.2f%%  (%s, %s [%s], %s; %d; %s)' % (
                number, format(total, ','), format(archiver, ','), format(progress, ','),
                100.0 * progress / total, 100.0 * progress / (total + archiver),
                format(runner - scan, ','), format(painting, ','), format(glyphs, ','),
                format(scan, ','), refreshes, format(bare, ',')))


if __name__ == '__main__':
    sys.exit(main())
