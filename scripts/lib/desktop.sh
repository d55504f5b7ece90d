# Shell functions for running VESKA on a virtual X display: settings of its own past the first
# run, Xvfb with a window manager, waiting for windows and for VESKA to be idle, screenshots,
# and stopping everything that was started. Sourced by scripts/run-veska, scripts/tour-*.
# The caller sets WORK (a directory for logs) and, once VESKA runs, VESKA_PID.

# Every process started here or by the caller (appended to PIDS) is ended by stop_started.
PIDS=()

stop_started() {
  local pid
  for pid in "${PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}

# require_tools NAME TOOL...: exits 77 (skipped) naming the first tool that is not installed.
require_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: skipped, $tool is not installed"
      exit 77
    fi
  done
}

# use_own_settings DIR: VESKA's settings, desktop files and log go below DIR.
use_own_settings() {
  mkdir -p "$1"/{config,data,state}
  export XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_STATE_HOME="$1/state"
}

# write_first_run_profile WRITER: the settings the first run stores after the Introduction:
# version 3, the distribution defaults of the 50-byte settings record, an empty extraction
# directory and the archivers found on the path. WRITER is named in the file's comment.
write_first_run_profile() {
  mkdir -p "$XDG_CONFIG_HOME/VESKA"
  python3 - "$XDG_CONFIG_HOME/VESKA/OS2.ini" "$1" <<'PY'
import struct, sys
SORT_ORIGINAL, COMPRESSION_SPEED, ADD_ACTION_ADD = 15, 18, 1
fields = [SORT_ORIGINAL, COMPRESSION_SPEED, ADD_ACTION_ADD, 0, 0, 0, 0, 0,
          1,  # UsePathnames
          1,  # LowercaseNames
          1,  # Reserved
          0, 0, 0, 0, 0]
options = struct.pack('<16H', *fields) + bytes(18)
assert len(options) == 50
values = {
    'ExtractTo': b'\0',
    'Options': options,
    'PKUNZIP': b'pkunzip2\0',
    'PKZIP': b'pkzip2\0',
    'Version': struct.pack('<H', 3),
}
def escape(data):
    return ''.join('\\\\' if c == 0x5C else chr(c) if 0x20 <= c <= 0x7E else '\\x%02X' % c
                   for c in data)
with open(sys.argv[1], 'w') as f:
    f.write('; VESKA profile written by %s: past the first run.\n\n[VESKA]\n' % sys.argv[2])
    for key in sorted(values):
        f.write('%s=%s\n' % (key, escape(values[key])))
PY
}

# start_virtual_display NAME CODE: Xvfb on a free display number, then openbox (without a
# window manager windows cannot be activated and synthetic keys are ignored). When the display
# does not come up within ten seconds: exit CODE, as "skipped" when CODE is 77.
start_virtual_display() {
  local name=$1 code=$2 fdfile="$WORK/display" tries=0
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fdfile" 2>"$WORK/xvfb.log" &
  PIDS+=($!)
  while [ ! -s "$fdfile" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
      if [ "$code" -eq 77 ]; then
        echo "$name: skipped, the virtual display did not start"
      else
        echo "$name: the virtual display did not start" >&2
      fi
      exit "$code"
    fi
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$fdfile")"
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  PIDS+=($!)
  sleep 1
}

# wait_for_window PATTERN [TENTHS] [first|last]: prints the first (or last) visible window whose
# title matches PATTERN, waiting up to TENTHS tenths of a second (default 150); fails when none
# came or VESKA (VESKA_PID, when set) has ended meanwhile.
wait_for_window() {
  local pattern=$1 limit=${2:-150} pick=${3:-first} window tries=0
  while [ $tries -lt "$limit" ]; do
    window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true)
    if [ "$pick" = last ]; then window=$(printf '%s\n' "$window" | tail -n1); else window=$(printf '%s\n' "$window" | head -n1); fi
    [ -n "$window" ] && { printf '%s\n' "$window"; return 0; }
    if [ -n "${VESKA_PID:-}" ]; then
      kill -0 "$VESKA_PID" 2>/dev/null || return 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  return 1
}

# wait_for_children [TENTHS]: waits until no archiver VESKA started (a child process of
# VESKA_PID) is left running, up to TENTHS tenths of a second (default 300).
wait_for_children() {
  local limit=${1:-300} tries=0
  while pgrep -P "$VESKA_PID" >/dev/null && [ $tries -lt "$limit" ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
}

# screenshot_window WINDOW FILE: the window with its frame, else the whole screen.
screenshot_window() {
  import -window "$1" -frame "$2" 2>/dev/null || import -window root "$2"
}

# wait_for_exit: waits up to five seconds for VESKA to end.
wait_for_exit() {
  for _ in $(seq 50); do
    kill -0 "$VESKA_PID" 2>/dev/null || break
    sleep 0.1
  done
}

# close_veska WINDOW: Alt+F4 ends the program the ordinary way, which stores its settings.
close_veska() {
  xdotool windowactivate --sync "$1" key alt+F4 2>/dev/null || true
  wait_for_exit
}
