#!/usr/bin/env bash
# bench.sh [OLD] [NEW] : builds two revisions of the game and measures them on this machine,
# interleaved (old, new, new, old, ...) so that both see the same load, then prints the median
# of each figure for both and the ratio new / old.
#
#   OLD, NEW   git revisions (default: main and HEAD). NEW may be "." for the work tree as it is,
#              uncommitted changes included.
#
# Figures: level_bench (the autopilot playing levels 1 to 6 headless: frames per CPU-second,
# heap allocations per quiet frame), the window in harbour under Xvfb at 720x1280 with the
# autopilot driving (average fps, the slowest frame after the first, frames over 33 ms, and
# draw calls and allocations per frame where the revision reports them), and the start-up
# times: the whole run of `--headless --frames 1`, and of `--frames 1` in a window offscreen
# and under Xvfb.
#
# Settings (environment): ROUNDS (default 5), FRAMES (window frames per run, default 600),
# JOBS (build jobs, default 4), KEEP=1 keeps the builds and logs in the folder it prints,
# LP_NUM_THREADS (llvmpipe's threads) and CPUS (a taskset list such as 0-1, to run every
# measurement on those CPUs only: a 2-core machine on a larger one).
# Needs: git, cmake, ninja, Xvfb, python3; a display is not needed.
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
old_rev=${1:-main}
new_rev=${2:-HEAD}
rounds=${ROUNDS:-5}
frames=${FRAMES:-600}
jobs=${JOBS:-4}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/hw-bench.XXXXXX")
xvfb_pid=""

cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  for side in old new; do  # the checkouts go in any case; KEEP keeps the builds and logs
    if [[ -d $tmp/$side && ! -L $tmp/$side ]]; then
      git -C "$repo" worktree remove --force "$tmp/$side" 2>/dev/null || true
    fi
  done
  if [[ ${KEEP:-0} == 1 ]]; then echo "builds and logs kept in $tmp" >&2; else rm -rf "$tmp"; fi
}
trap cleanup EXIT

for tool in git cmake ninja Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "bench.sh: needs $tool on the PATH" >&2; exit 2; }
done

# --- the two builds ---------------------------------------------------------------------

checkout() {  # side rev
  local side=$1 rev=$2
  if [[ $rev == . ]]; then
    ln -s "$repo" "$tmp/$side"
  else
    local sha
    sha=$(git -C "$repo" rev-parse --verify "$rev^{commit}") ||
      { echo "bench.sh: no revision '$rev'" >&2; exit 2; }
    git -C "$repo" worktree add --detach --quiet "$tmp/$side" "$sha"
  fi
}

build() {  # side
  local tree=$tmp/$1 dir=$tmp/build-$1
  echo "building $1 ($(git -C "$tree" log -1 --format='%h %s' | cut -c1-70))" >&2
  cmake -S "$tree" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHW_BUILD_TESTS=OFF >"$tmp/$1-configure.log" 2>&1 ||
    { echo "bench.sh: configuring $1 failed, see $tmp/$1-configure.log" >&2; KEEP=1; exit 1; }
  cmake --build "$dir" -j "$jobs" --target haulwright level_bench >"$tmp/$1-build.log" 2>&1 ||
    { echo "bench.sh: building $1 failed, see $tmp/$1-build.log" >&2; KEEP=1; exit 1; }
}

checkout old "$old_rev"
checkout new "$new_rev"
build old
build new

# --- measuring --------------------------------------------------------------------------

pin=()
[[ -n ${CPUS:-} ]] && pin=(taskset -c "$CPUS")

# one Xvfb for every window run: its start is not part of any figure
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $tmp/display ]] && break; sleep 0.1; done
[[ -s $tmp/display ]] || { echo "bench.sh: Xvfb did not start, see $tmp/xvfb.log" >&2; exit 1; }
display=:$(head -1 "$tmp/display")

exe() { echo "$tmp/build-$1/src/haulwright"; }
content() { echo "$tmp/$1/content"; }

# Appends "figure value" lines to $tmp/<side>.figures.
record() { echo "$2 $3" >>"$tmp/$1.figures"; }

wall_ms() {  # command...: its wall time in milliseconds
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  python3 -c "print(round(($EPOCHREALTIME - $start) * 1000, 1))"
}

measure() {  # side
  local side=$1 data out
  # level_bench: the figures of its last iteration
  out=$("${pin[@]}" "$tmp/build-$side/bench/level_bench" --benchmark_format=json 2>/dev/null)
  python3 - "$out" >>"$tmp/$side.figures" <<'EOF'
import json, sys
b = json.loads(sys.argv[1])["benchmarks"][0]
print("level_bench_frames_per_cpu_s", b["all_frames_per_cpu_s"])
print("level_bench_allocs_per_quiet_frame", b["all_allocs_per_quiet_frame"])
worst = max(v for k, v in b.items() if k.endswith("_allocs_worst_quiet_frame"))
print("level_bench_allocs_worst_quiet_frame", worst)
for k, v in sorted(b.items()):
    if k.endswith("_frames_per_cpu_s") and not k.startswith("all"):
        print("level_bench_" + k, v)
EOF
  # the window in harbour, the autopilot driving
  data=$(mktemp -d "$tmp/data.XXXXXX")
  out=$(cd "$tmp" && DISPLAY=$display SDL_AUDIODRIVER=dummy "${pin[@]}" "$(exe "$side")" \
    --scene harbour --autopilot --quiet --frames "$frames" --frame-stats --data-dir "$data" \
    --content "$(content "$side")" 2>/dev/null | grep '^frame stats' || true)
  rm -rf "$data"
  python3 - "$out" >>"$tmp/$side.figures" <<'EOF'
import re, sys
line = sys.argv[1]
def grab(name, pattern):
    m = re.search(pattern, line)
    if m: print(name, m.group(1))
grab("window_fps", r"([0-9.]+) fps on average")
grab("window_slowest_ms", r"slowest ([0-9.]+) ms \(frame")
grab("window_slowest_ms_after_first", r"slowest after the first ([0-9.]+) ms")
grab("window_p99_ms", r"99% within ([0-9.]+) ms")
grab("window_frames_over_33ms", r"([0-9]+) over 33.3 ms")
grab("window_draw_calls_per_frame", r"([0-9.]+) draw calls per frame")
grab("window_allocs_per_frame", r"([0-9.]+) allocations per frame")
grab("window_allocs_worst_frame", r"allocations per frame[^;]*?, ([0-9]+) at most")
EOF
  # start-up: the whole run of one frame
  data=$(mktemp -d "$tmp/data.XXXXXX")
  record "$side" startup_headless_ms "$(wall_ms "${pin[@]}" "$(exe "$side")" --headless --frames 1 \
    --data-dir "$data" --content "$(content "$side")")"
  rm -rf "$data"
  data=$(mktemp -d "$tmp/data.XXXXXX")
  record "$side" startup_window_offscreen_ms "$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    wall_ms "${pin[@]}" "$(exe "$side")" --frames 1 --data-dir "$data" --content "$(content "$side")")"
  rm -rf "$data"
  data=$(mktemp -d "$tmp/data.XXXXXX")
  record "$side" startup_window_xvfb_ms "$(DISPLAY=$display SDL_AUDIODRIVER=dummy \
    wall_ms "${pin[@]}" "$(exe "$side")" --frames 1 --data-dir "$data" --content "$(content "$side")")"
  rm -rf "$data"
}

for r in $(seq "$rounds"); do
  echo "round $r of $rounds" >&2
  if ((r % 2)); then measure old; measure new; else measure new; measure old; fi
done

# --- the table --------------------------------------------------------------------------

python3 - "$tmp/old.figures" "$tmp/new.figures" "$old_rev" "$new_rev" "$rounds" <<'EOF'
import statistics, sys
def read(path):
    figures = {}
    for line in open(path):
        name, value = line.split()
        figures.setdefault(name, []).append(float(value))
    return figures
old, new = read(sys.argv[1]), read(sys.argv[2])
names = list(dict.fromkeys(list(old) + list(new)))
print(f"old: {sys.argv[3]}, new: {sys.argv[4]}; medians of {sys.argv[5]} interleaved rounds")
print(f"{'figure':44} {'old':>12} {'new':>12} {'new/old':>8}")
for name in names:
    o = statistics.median(old[name]) if name in old else None
    n = statistics.median(new[name]) if name in new else None
    ratio = f"{n / o:8.2f}" if o and n is not None else f"{'':>8}"
    fmt = lambda v: f"{'n/a':>12}" if v is None else f"{v:12.1f}" if abs(v) >= 100 else f"{v:12.3f}"
    print(f"{name:44} {fmt(o)} {fmt(n)} {ratio}")
EOF
