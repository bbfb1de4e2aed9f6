#!/usr/bin/env bash
# Soak runs of the headless autopilot (not part of CI; see the README).
#
#   scripts/soak.sh [crash] [--kills N] [--levels N] [--max-delay S] [--data-dir DIR] [--exe PATH]
#     Kills the autopilot with SIGKILL at a random moment (0 to --max-delay seconds after its
#     start), N times (default 200), restarting it on the same data folder each time. After
#     every kill the store must open, the level number must not have gone down, a site once
#     complete must stay complete (with no remaining count), and nothing paid must be lost: no
#     stored key disappears, no amount a site or a locked building still needs goes back up,
#     the money and the truck's upgrades never go down. The killed runs play on; after the last
#     kill one run without a kill must win the levels asked for (--levels N, default 12),
#     ending N levels further on.
#
#     Before the kills, two runs the random kills cannot reach (both also alone: the modes
#     `purchase` and `second`):
#       purchase  a shop purchase (tests/scenarios/shop_buy.jsonl with money to spend) is
#                 stopped under gdb between its writes (after the payment, after the unlock)
#                 and killed there: the store must hold the purchase whole or not at all (the
#                 skin unlocked exactly when the money was paid); skipped without gdb;
#       second    a second autopilot is started on the folder while the first plays: it must
#                 say that it saves nothing, `prefs set` must be refused meanwhile, nothing may
#                 go back in the store while both play, and the level must end exactly where
#                 the first run's wins put it.
#
#   scripts/soak.sh memory [--levels N] [--every N] [--data-dir DIR] [--exe PATH]
#     Plays N levels (default 1000) in one run of the sanitizer build (build/asan) and reads the
#     process's resident memory at every --every-th level (default 100): from the second reading
#     to the last it must stay flat (within 16 MB or 10 %; the first is the warm-up), and the
#     run must end cleanly (the leak checker finds nothing).
#
# Exit status: 0 when every check held, 1 when one failed (what and where is printed), 2 for a
# bad command line. A missing build is made first (cmake presets release or asan).
set -uo pipefail
cd "$(dirname "$0")/.."

mode=crash
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  mode=$1
  shift
fi
kills=200 levels="" every=100 maxDelay=0.5 dataDir="" exe=""
while [ $# -gt 0 ]; do
  case $1 in
    --kills) kills=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --every) every=$2; shift 2 ;;
    --max-delay) maxDelay=$2; shift 2 ;;
    --data-dir) dataDir=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    -h|--help) sed -n '2,33p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
case $mode in
  crash|purchase|second) preset=release; levels=${levels:-12} ;;
  memory) preset=asan; levels=${levels:-1000} ;;
  *) echo "soak: unknown mode $mode: crash, purchase, second or memory" >&2; exit 2 ;;
esac
for n in "$kills" "$levels" "$every"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "soak: $n is not a count" >&2; exit 2; }
done
[[ $maxDelay =~ ^[0-9]*\.?[0-9]+$ ]] || { echo "soak: --max-delay takes seconds" >&2; exit 2; }

if [ -z "$exe" ]; then
  exe=build/$preset/src/haulwright
  if [ ! -x "$exe" ]; then
    echo "soak: building $exe"
    { cmake --preset "$preset" && cmake --build --preset "$preset" -j 6 --target haulwright; } \
      >/dev/null || { echo "soak: the $preset build failed" >&2; exit 1; }
  fi
fi
[ -x "$exe" ] || { echo "soak: no executable $exe" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/hw_soak.XXXXXX")
keepWork=0
cleanup() {
  [ -n "${pilotPid:-}" ] && kill -KILL "$pilotPid" 2>/dev/null
  [ "$keepWork" -eq 0 ] && rm -rf "$work"
}
trap cleanup EXIT
[ -n "$dataDir" ] || dataDir=$work/data
mkdir -p "$dataDir"

# An autopilot without --levels plays by frames instead: in the crash mode each run plays at
# most ten minutes of game time and the last run is left out; in the memory mode a progress
# line (ten seconds of game time) stands for a level.
hasLevels=0
"$exe" --help 2>/dev/null | grep -q -- '--levels' && hasLevels=1
quiet=()
"$exe" --help 2>/dev/null | grep -q -- '--quiet' && quiet=(--quiet)

fail() {
  keepWork=1
  echo "soak: FAILED: $*"
  echo "soak: the data folder and the last run's output are kept in $work"
  exit 1
}

# The store as KEY<TAB>VALUE lines; fails when it does not open.
snapshot() {
  local out=$1
  "$exe" prefs list --data-dir "$dataDir" >"$out.raw" 2>"$work/prefs.err" ||
    fail "the store did not open after $2: $(head -c 400 "$work/prefs.err")"
  sed 's/=/\t/' "$out.raw" | LC_ALL=C sort >"$out"
  if compgen -G "$dataDir/*.corrupt-*" >/dev/null; then
    fail "the store was found damaged and moved aside after $2: $(ls "$dataDir")"
  fi
}

value() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$2"; }

# Compares two snapshots; prints one line per broken rule and fails when there is one.
compare() {
  awk -F'\t' '
    function kind(k) {
      if (k == "RLN" || k == "PlayerMoney") return "rises"
      if (k ~ /_(rw|rs|rwp|rb)$/) return "falls"                              # a site still needs
      if (k ~ /^L[0-9]+_.+_(Wood|Stone|WoodPlank|Brick)$/) return "falls"     # a building is owed
      if (k ~ /^L[0-9]+_TruckSpecs$/) return "upgrades"
      if (k ~ /_(start|Active|Unlock)$/ || k ~ /Tutorial$/ || k ~ /^[0-9]+_/) return "flag"
      return "free"                                                         # settings, selection
    }
    function numbers(text, out,   n) {
      n = 0
      while (match(text, /-?[0-9]+/)) {
        out[++n] = substr(text, RSTART, RLENGTH) + 0
        text = substr(text, RSTART + RLENGTH)
      }
      return n
    }
    BEGIN {
      while ((getline line < ARGV[1]) > 0) {
        tab = index(line, "\t")
        if (tab > 0) before[substr(line, 1, tab - 1)] = substr(line, tab + 1)
      }
      close(ARGV[1])
      ARGV[1] = ""  # read: not again as input
    }
    { after[$1] = $2 }
    END {
      bad = 0
      for (k in before) {
        if (!(k in after)) { print "lost " k " (was " before[k] ")"; bad = 1; continue }
        b = before[k]; a = after[k]; t = kind(k)
        if (t == "rises" && a + 0 < b + 0) { print k " went down: " b " -> " a; bad = 1 }
        if (t == "falls" && a + 0 > b + 0) { print k " went back up: " b " -> " a; bad = 1 }
        if (t == "flag" && b == "1" && a != "1") { print k " was undone: " b " -> " a; bad = 1 }
        if (t == "upgrades") {
          nb = numbers(b, xb); na = numbers(a, xa)
          if (nb != na) { print k " changed shape: " b " -> " a; bad = 1 }
          else for (i = 1; i <= nb; ++i)
            if (xa[i] < xb[i]) { print k " lost an upgrade: " b " -> " a; bad = 1; break }
        }
      }
      # a site stored complete holds no remaining count: the counts are written first
      split("rw rs rwp rb", names, " ")
      for (k in after) {
        if (k !~ /^[0-9]+_/ || kind(k) != "flag" || k ~ /_start$/ || after[k] != "1") continue
        for (i = 1; i <= 4; ++i) {
          c = k "_" names[i]
          if ((c in after) && after[c] + 0 != 0) {
            print k " is complete but " c " is " after[c]; bad = 1
          }
        }
      }
      exit bad
    }' "$1" "$2"
}

completeSites() { awk -F'\t' '$1 ~ /^[0-9]+_/ && $1 !~ /_(rw|rs|rwp|rb|start)$/ && $2 == "1"' "$1" | wc -l; }

levelOf() { local l; l=$(value RLN "$1"); echo "${l:-1}"; }
money() { local m; m=$(value PlayerMoney "$1"); echo "${m:-0}"; }

randomDelay() {  # seconds, 0 to maxDelay, with millisecond steps
  awk -v max="$maxDelay" -v seed="$RANDOM$RANDOM" 'BEGIN { srand(seed); printf "%.3f", rand() * max }'
}

# A purchase stopped between its writes and killed there.
purchaseKills() {
  if ! command -v gdb >/dev/null; then
    echo "soak: purchase: skipped: no gdb to stop the game between the writes of a purchase"
    return 0
  fi
  local fn n=0 d out money unlocked selected
  # Called between the writes of OnBuyBtn, whichever it makes first.
  for fn in 'hw::Skin::Unlock' 'hw::PlayerSkin::Select' 'hw::Skin::SetSelected'; do
    n=$((n + 1))
    d=$work/purchase$n
    mkdir -p "$d"
    "$exe" prefs set PlayerMoney 1000 --data-dir "$d" >/dev/null 2>&1 ||
      fail "purchase: could not prepare $d"
    out=$(timeout 120 gdb -q -batch -nx -ex 'set pagination off' -ex 'set non-stop on' \
      -ex 'set confirm off' -ex "break $fn" -ex run -ex 'shell sleep 0.5' -ex kill \
      --args "$exe" run --scene clearing --frames 60 --input tests/scenarios/shop_buy.jsonl \
      --data-dir "$d" 2>&1)
    grep -q 'hit Breakpoint' <<<"$out" ||
      fail "purchase: the purchase never reached $fn: $(tail -n 5 <<<"$out")"
    dataDir=$d snapshot "$work/purchase" "a kill in a purchase at $fn"
    money=$(money "$work/purchase")
    unlocked=$(value skin_Lagoon_Unlock "$work/purchase")
    selected=$(value skin_Lagoon_Selected "$work/purchase")
    if [ "$money" = 1000 ] && [ -z "$unlocked$selected" ]; then
      :
    elif [ "$money" = 700 ] && [ "$unlocked" = 1 ] && [ "$selected" = 1 ]; then
      :
    else
      fail "purchase: killed at $fn, the store holds half a purchase: money $money," \
        "skin_Lagoon_Unlock=${unlocked:-absent}, skin_Lagoon_Selected=${selected:-absent}"
    fi
  done
  # The same purchase without a kill is whole, so the runs above did stop inside it.
  d=$work/purchase0
  mkdir -p "$d"
  "$exe" prefs set PlayerMoney 1000 --data-dir "$d" >/dev/null 2>&1
  "$exe" run --scene clearing --frames 60 --input tests/scenarios/shop_buy.jsonl --data-dir "$d" \
    >/dev/null 2>&1 || fail "purchase: the purchase run failed"
  dataDir=$d snapshot "$work/purchase" "the purchase"
  [ "$(money "$work/purchase")" = 700 ] && [ "$(value skin_Lagoon_Unlock "$work/purchase")" = 1 ] ||
    fail "purchase: the purchase without a kill did not buy the skin"
  echo "soak: purchase: killed between the writes of a purchase $n times; each time the store" \
    "held all of it or none"
}

# A second game started on the folder while the first plays.
secondInstance() {
  local d=$work/second first second before after code target checks=0 refused=0
  mkdir -p "$d"
  dataDir=$d snapshot "$work/second.prev" "nothing ran"
  before=$(levelOf "$work/second.prev")
  target=$((before + 100))
  "$exe" --headless --autopilot "${quiet[@]}" --levels 100 --data-dir "$d" \
    >"$work/first.log" 2>&1 &
  first=$!
  pilotPid=$first
  sleep 1
  # Started later and playing longer: a writer, it would write its own level last.
  "$exe" --headless --autopilot "${quiet[@]}" --levels 100 --data-dir "$d" \
    >"$work/second.log" 2>&1 &
  second=$!
  while kill -0 "$first" 2>/dev/null; do
    dataDir=$d snapshot "$work/second.cur" "a look while two games played"
    problems=$(compare "$work/second.prev" "$work/second.cur") ||
      fail "second: while two games played: $problems"
    mv "$work/second.cur" "$work/second.prev"
    checks=$((checks + 1))
    if [ "$refused" -eq 0 ]; then
      if "$exe" prefs set SoakProbe 1 --data-dir "$d" >"$work/set.log" 2>&1; then
        kill -0 "$first" 2>/dev/null && fail "second: prefs set was taken while a game played"
      else
        grep -q 'is playing on' "$work/set.log" ||
          fail "second: prefs set failed for another reason: $(cat "$work/set.log")"
        refused=1
      fi
    fi
    sleep 0.2
  done
  wait "$first"
  code=$?
  pilotPid=$second
  [ "$code" -eq 0 ] || fail "second: the first run ended with status $code: $(tail -n 5 "$work/first.log")"
  wait "$second"
  code=$?
  pilotPid=""
  [ "$code" -eq 0 ] ||
    fail "second: the second run ended with status $code: $(tail -n 5 "$work/second.log")"
  grep -q 'is playing on the data directory' "$work/second.log" &&
    grep -q 'saves nothing' "$work/second.log" ||
    fail "second: the second run did not say it saves nothing: $(head -c 400 "$work/second.log")"
  dataDir=$d snapshot "$work/second.cur" "both runs"
  problems=$(compare "$work/second.prev" "$work/second.cur") || fail "second: after both runs: $problems"
  after=$(levelOf "$work/second.cur")
  [ "$after" -eq "$target" ] ||
    fail "second: the level is $after, not $target: the second run wrote into the first one's folder"
  [ "$refused" -eq 1 ] || echo "soak: second: (the first run ended before prefs set could be tried)"
  echo "soak: second: a second game on the folder said it saves nothing and wrote nothing;" \
    "prefs set was refused; $checks looks while both played, nothing went back;" \
    "level $before -> $after"
}

if [ "$mode" = purchase ]; then
  purchaseKills
  exit 0
fi
if [ "$mode" = second ]; then
  secondInstance
  exit 0
fi

if [ "$mode" = crash ]; then
  purchaseKills
  secondInstance
  echo "soak: crash: $kills kills of $exe --headless --autopilot, data in $dataDir"
  snapshot "$work/prev" "nothing ran"
  start=$(levelOf "$work/prev")
  startMoney=$(money "$work/prev")
  # The killed runs play on (no level count): each one is stopped by its kill alone.
  playArgs=()
  [ "$hasLevels" -eq 1 ] || playArgs=(--frames 36000)
  killed=0 ended=0
  began=$SECONDS
  for ((i = 1; i <= kills; ++i)); do
    "$exe" --headless --autopilot "${quiet[@]}" "${playArgs[@]}" --data-dir "$dataDir" \
      >"$work/run.log" 2>&1 &
    pilotPid=$!
    sleep "$(randomDelay)"
    kill -KILL "$pilotPid" 2>/dev/null
    wait "$pilotPid" 2>/dev/null  # no "Killed" line from the shell
    status=$?
    pilotPid=""
    if [ "$status" -eq 137 ]; then
      killed=$((killed + 1))
    elif [ "$status" -eq 0 ]; then
      ended=$((ended + 1))
    else
      fail "run $i ended by itself with status $status: $(tail -n 5 "$work/run.log")"
    fi
    snapshot "$work/cur" "kill $i"
    problems=$(compare "$work/prev" "$work/cur") || fail "after kill $i: $problems"
    mv "$work/cur" "$work/prev"
    if [ $((i % 20)) -eq 0 ] || [ "$i" -eq "$kills" ]; then
      echo "soak: $i/$kills: level $(levelOf "$work/prev"), $(completeSites "$work/prev") sites" \
        "complete, money $(money "$work/prev")"
    fi
  done
  afterKills=$(levelOf "$work/prev")
  finalLine="the level count is not checked: this haulwright has no --levels"
  if [ "$hasLevels" -eq 1 ]; then
    target=$((afterKills + levels))
    t0=$SECONDS
    "$exe" --headless --autopilot "${quiet[@]}" --levels "$levels" --data-dir "$dataDir" \
      >"$work/run.log" 2>&1 ||
      fail "the last run did not win $levels levels from level $afterKills: $(tail -n 5 "$work/run.log")"
    snapshot "$work/cur" "the last run"
    problems=$(compare "$work/prev" "$work/cur") || fail "after the last run: $problems"
    mv "$work/cur" "$work/prev"
    now=$(levelOf "$work/prev")
    [ "$now" -eq "$target" ] || fail "the last run ended on level $now, not $target"
    finalLine="then a run without a kill won the $levels levels asked for, $afterKills -> $now,"
    finalLine+=" in $((SECONDS - t0)) s"
  fi
  echo "soak: passed: $killed killed mid-run, $ended ended before their kill; the store opened" \
    "every time and nothing went back"
  echo "soak: level $start -> $afterKills under the kills, $(completeSites "$work/prev") sites" \
    "complete, money $startMoney -> $(money "$work/prev"); $finalLine; $((SECONDS - began)) s"
  exit 0
fi

# memory
echo "soak: memory: $levels levels in one run of $exe, resident memory every $every levels"
# A smaller quarantine of freed memory than the sanitizer's 256 MB fills within the first
# levels, so the readings after it show what the game itself keeps.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=64}
if [ "$hasLevels" -eq 1 ]; then
  args=(--levels "$levels")
  unit=level
else  # until --levels: a progress line (10 s of game time) stands for a level
  args=(--frames $((levels * 600)))
  unit=line
fi
began=$SECONDS
coproc PILOT { exec "$exe" --headless --autopilot "${args[@]}" --data-dir "$dataDir" 2>"$work/run.err"; }
pilotPid=$PILOT_PID
exec {pilotOut}<&"${PILOT[0]}"  # bash drops PILOT once the run ends; the copy stays readable
readings=() marks=() lines=0 won=0
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pilotPid/status" 2>/dev/null; }
while IFS= read -r line <&"$pilotOut"; do
  echo "$line" >>"$work/run.log"
  lines=$((lines + 1))
  if [ "$unit" = level ]; then  # one line says each level won
    [[ $line =~ (^|[^[:alpha:]])won([^[:alpha:]]|$) ]] || continue
    won=$((won + 1))
    mark=$won
  else
    mark=$lines
  fi
  if [ $((mark % every)) -eq 0 ]; then
    kb=$(rss)
    [ -n "$kb" ] || continue
    readings+=("$kb")
    marks+=("$mark")
    echo "soak: $unit $mark: $((kb / 1024)) MB resident"
  fi
done
wait "$pilotPid"
status=$?
pilotPid=""
[ "$status" -eq 0 ] ||
  fail "the run ended with status $status: $(tail -n 20 "$work/run.err") $(tail -n 3 "$work/run.log")"
[ ${#readings[@]} -ge 3 ] ||
  fail "only ${#readings[@]} readings of the memory: the run played too little (see $work/run.log)"
# The first reading is the warm-up (the sanitizer's quarantine of freed memory still filling);
# the memory is compared from the second on.
low=${readings[1]} high=${readings[-1]}
growth=$((high - low))
limit=$((low / 10 > 16384 ? low / 10 : 16384))
summary="$((low / 1024)) MB at $unit ${marks[1]}, $((high / 1024)) MB at $unit ${marks[-1]}"
summary+=" (growth $((growth / 1024)) MB, limit $((limit / 1024)) MB)"
[ "$growth" -le "$limit" ] || fail "the memory grew: $summary"
echo "soak: passed: the memory stayed flat: $summary; the leak checker found nothing;" \
  "$((SECONDS - began)) s"
