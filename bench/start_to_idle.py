#!/usr/bin/env python3
"""Times `veska ARCHIVE` from its start until the listing is shown and it waits for input, from outside.

VESKA runs with settings of its own that are past the first run, on Qt's offscreen platform
or (--xvfb) on a virtual X display. It counts as idle once the archiver it started has ended
and its own threads have used no CPU for a while; the time to idle is the moment its threads
last ran. Its peak memory is the kernel's high-water mark of its resident set (VmHWM), its CPU
the user and system time of all its threads (the archiver's not included). Each run is
followed by `unzip -v` of the same archive, and `pkzip2 -vo` alone is timed too, so that the
archiver's share of the start is seen apart from the program's. Medians of all runs are printed.

    start_to_idle.py --programs build/bin --work /tmp/vsk-bench-gui --members 100000 --runs 5
"""
import argparse
import glob
import os
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import listing_archives  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POLL = 0.002          # seconds between looks at the process
QUIET = 0.5           # no CPU for this long after the archiver has ended: idle
LIMIT = 120.0         # a start that takes longer is reported as failed
TICKS = os.sysconf("SC_CLK_TCK")


def thread_runtime(pid):
    """Nanoseconds all threads of pid have run (the scheduler's own, finer than ticks)."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def has_children(pid):
    for path in glob.glob("/proc/%d/task/*/children" % pid):
        try:
            with open(path) as f:
                if f.read().strip():
                    return True
        except OSError:
            pass
    return False


def status_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """User and system time of pid's own threads, and of them with the children it has waited for."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    own = (int(fields[11]) + int(fields[12])) / TICKS
    return own, own + (int(fields[13]) + int(fields[14])) / TICKS


def settings(work):
    """XDG directories holding a profile that is past the first run."""
    home = os.path.join(work, "settings")
    env = dict(os.environ, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_STATE_HOME=home + "/state")
    if not os.path.exists(os.path.join(home, "config", "VESKA", "OS2.ini")):
        for sub in ("config", "data", "state"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        subprocess.run(["bash", "-c", ". scripts/lib/desktop.sh && write_first_run_profile start_to_idle"],
                       cwd=REPO, env=env, check=True)
    return env


def start_display(work):
    fd_read, fd_write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(fd_write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            pass_fds=(fd_write,), stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(fd_write)
    number = os.read(fd_read, 16).decode().strip()
    os.close(fd_read)
    if not number:
        sys.exit("the virtual display did not start")
    return xvfb, ":" + number


def one_start(veska, archive, env):
    """Seconds to idle, CPU seconds (own, and with the command processor and archiver), peak memory in MB."""
    start = time.perf_counter()
    child = subprocess.Popen([veska, archive], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid, last_run, last_change, archiver_seen = child.pid, -1, start, False
    try:
        while True:
            time.sleep(POLL)
            now = time.perf_counter()
            if child.poll() is not None:
                sys.exit("veska ended by itself (%d)" % child.returncode)
            runtime = thread_runtime(pid)
            if runtime != last_run:
                last_run, last_change = runtime, now
            busy = has_children(pid)
            archiver_seen = archiver_seen or busy
            if archiver_seen and not busy and now - last_change >= QUIET:
                break
            if now - start > LIMIT:
                sys.exit("veska did not become idle within %.0f s" % LIMIT)
        own, with_archiver = cpu_seconds(pid)
        return last_change - start, own, with_archiver, status_kb(pid, "VmHWM") / 1024
    finally:
        child.send_signal(signal.SIGKILL)
        child.wait()


def timed(argv):
    """Wall-clock seconds, CPU seconds and peak memory in MB of one command, output thrown away."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed" % " ".join(argv))
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def noto_installed():
    result = subprocess.run(["fc-list", "Noto Sans Mono"], capture_output=True, text=True)
    return bool(result.stdout.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--programs", required=True, help="directory holding veska, cmd and the archivers")
    parser.add_argument("--work", required=True, help="directory for the archives and settings (kept between runs)")
    parser.add_argument("--members", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--xvfb", action="store_true", help="a virtual X display instead of the offscreen platform")
    args = parser.parse_args()
    programs, work = os.path.abspath(args.programs), os.path.abspath(args.work)
    archive = listing_archives.ensure(work, args.members)
    env = settings(work)
    env["PATH"] = programs + os.pathsep + env.get("PATH", "")
    env.pop("COMSPEC", None)
    xvfb = None
    if args.xvfb:
        xvfb, env["DISPLAY"] = start_display(work)
        env["QT_QPA_PLATFORM"] = "xcb"
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    runs = []
    try:
        for run in range(args.runs):
            idle, cpu, cpu_all, peak = one_start(os.path.join(programs, "veska"), archive, env)
            unzip, unzip_cpu, _ = timed(["unzip", "-v", archive])
            pkzip, _, pkzip_peak = timed([os.path.join(programs, "pkzip2"), "-vo", archive])
            runs.append((idle, unzip, idle / unzip, cpu, peak, pkzip, pkzip_peak, cpu_all, unzip_cpu, cpu_all / unzip_cpu))
            print("run %d: start to idle %.3f s (CPU %.3f s own, %.3f s with the archiver; peak %.0f MB); "
                  "unzip -v %.3f s (CPU %.3f s), ratio %.2f; pkzip2 -vo alone %.3f s, %.0f MB"
                  % (run + 1, idle, cpu, cpu_all, peak, unzip, unzip_cpu, idle / unzip, pkzip, pkzip_peak), flush=True)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    med = [statistics.median(r[k] for r in runs) for k in range(10)]
    print("%d members, %s, %d cores, Noto Sans Mono %s, medians of %d runs:"
          % (args.members, "Xvfb" if args.xvfb else "offscreen", os.cpu_count(),
             "installed" if noto_installed() else "not installed", args.runs))
    print("  start to idle %.3f s, unzip -v %.3f s, ratio %.2f (aim: at most 2.0)" % (med[0], med[1], med[2]))
    print("  CPU: VESKA %.3f s, with the command processor and archiver %.3f s, unzip -v %.3f s, ratio %.2f"
          % (med[3], med[7], med[8], med[9]))
    print("  peak memory of VESKA %.0f MB; pkzip2 -vo alone %.3f s, %.0f MB" % (med[4], med[5], med[6]))


if __name__ == "__main__":
    main()
