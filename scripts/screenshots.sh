#!/usr/bin/env bash
# Takes the reference screenshots of the game into docs/screens/: in the window (SDL's offscreen
# driver, 720 x 1280, kept at half size) and in the browser (Debian's chromium, headless, a
# 390 x 844 phone at two device pixels a point, kept at 390 x 844), in 256 colours; each
# moment brought about by a scripted input of tests/scenarios/ on a store set up for it. Also
# retakes the README's level pictures (docs/levels/, 240 x 427) and its GIF (docs/autopilot.gif).
#
#   bash scripts/screenshots.sh [window|browser|readme|all]     (default: all)
#
# The window shots need the release build (HW_EXE, else build/release/src/haulwright); the
# browser shots need the page (build/web: cmake --preset web && cmake --build --preset web) and
# the browser test's npm packages (tests/web/node_modules). Stores go to a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
exe=${HW_EXE:-build/release/src/haulwright}
out=docs/screens
scenarios=tests/scenarios
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen

# shot NAME SCENE FRAMES SCRIPT [KEY=VALUE...]: a fresh store with the values, then a run
shot() {
  local name=$1 scene=$2 frames=$3 script=$4
  shift 4
  local data="$tmp/$name"
  mkdir -p "$data"
  for kv in "$@"; do "$exe" prefs set "${kv%%=*}" "${kv#*=}" --data-dir "$data" >/dev/null; done
  local input=()
  [ -n "$script" ] && input=(--input "$scenarios/$script")
  "$exe" --data-dir "$data" --scene "$scene" --frames "$frames" "${input[@]}" \
    --screenshot "$tmp/$name.png" >"$tmp/$name.log" 2>&1 ||
    { echo "screenshots: $name failed:" >&2; cat "$tmp/$name.log" >&2; exit 1; }
  shrink "$tmp/$name.png" "$out/window/$name.png" 360 640
  echo "window/$name.png"
}

window() {
  mkdir -p "$out/window"
  local levels=(clearing quarry sawmill kiln workshop harbour) n=1
  for scene in "${levels[@]}"; do  # the first view, the start screen just tapped away
    shot "level$n-$scene" "$scene" 13 tap_to_start.jsonl "RLN=$n"
    n=$((n + 1))
  done
  shot first-cut clearing 455 cut_screenshot.jsonl
  shot full-truck clearing 870 full_truck.jsonl
  shot unloading boot 1125 clearing_cabin.jsonl
  shot victory boot 1560 clearing_cabin.jsonl
  shot shop clearing 40 shop_buy.jsonl PlayerMoney=450
  shot upgrade-panel workshop 110 upgrade_panel_drag.jsonl RLN=5 UpgradeBuilding_Active=1 \
    L5_UpgradeBuilding_Wood=0
}

browser() {
  mkdir -p "$out/browser" "$tmp/browser"
  node tests/web/screenshots.mjs "$tmp/browser"
  for png in "$tmp"/browser/*.png; do  # taken at twice the phone's size, kept at its size
    shrink "$png" "$out/browser/$(basename "$png")" 390 844
  done
}

# shrink IN OUT W H: a PNG (8-bit RGB or RGBA) averaged down to W x H, written as RGB
shrink() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
src, dst, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
data = open(src, 'rb').read()
pos, idat, width, height = 8, b'', 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        assert depth == 8 and colour in (2, 6), 'an 8-bit RGB or RGBA picture'
        bpp = 4 if colour == 6 else 3
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
raw, stride = zlib.decompress(idat), width * bpp
rows, prev = [], bytearray(stride)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
# averaged, then on the picture's own palette: its 256 commonest colours at 5 bits a channel,
# every other colour taken to the nearest of them
means = []
for y in range(h):
    y0, y1 = y * height // h, max((y + 1) * height // h, y * height // h + 1)
    for x in range(w):
        x0, x1 = x * width // w, max((x + 1) * width // w, x * width // w + 1)
        n = (y1 - y0) * (x1 - x0)
        means.append(tuple(sum(rows[yy][xx * bpp + ch] for yy in range(y0, y1)
                               for xx in range(x0, x1)) // n for ch in range(3)))
counts = {}
for m in means:
    key = (m[0] >> 3, m[1] >> 3, m[2] >> 3)
    counts[key] = counts.get(key, 0) + 1
common = sorted(counts, key=counts.get, reverse=True)[:256]
colours = [tuple(c * 8 + 4 for c in key) for key in common]
nearest = {}
def index_of(key):
    if key not in nearest:
        c = tuple(k * 8 + 4 for k in key)
        nearest[key] = min(range(len(colours)),
                           key=lambda i: sum((a - b) ** 2 for a, b in zip(colours[i], c)))
    return nearest[key]
out = bytearray()
for y in range(h):
    out.append(0)
    for x in range(w):
        m = means[y * w + x]
        out.append(index_of((m[0] >> 3, m[1] >> 3, m[2] >> 3)))
palette = bytes(v for c in colours for v in c)
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 3, 0, 0, 0))
png += chunk(b'PLTE', bytes(palette)) + chunk(b'IDAT', zlib.compress(bytes(out), 9))
png += chunk(b'IEND', b'')
open(dst, 'wb').write(png)
PY
}

readme() {
  mkdir -p docs/levels
  local n=1
  for scene in clearing quarry sawmill kiln workshop harbour; do
    mkdir -p "$tmp/readme-$scene"
    "$exe" prefs set RLN "$n" --data-dir "$tmp/readme-$scene" >/dev/null
    "$exe" --data-dir "$tmp/readme-$scene" --scene "$scene" --frames 28 \
      --input "$scenarios/tap_to_start.jsonl" --screenshot "$tmp/$scene.png" >/dev/null 2>&1
    shrink "$tmp/$scene.png" "docs/levels/$scene.png" 240 427
    echo "levels/$scene.png"
    n=$((n + 1))
  done
  # the GIF: from the first frame the level is drawn (no empty sky), the autopilot driving in
  mkdir -p "$tmp/gif"
  "$exe" --autopilot --quiet --data-dir "$tmp/gif" --scene clearing --frames 240 \
    --gif docs/autopilot.gif \
    >/dev/null 2>&1
  echo "autopilot.gif"
}

case $what in
  window) window ;;
  browser) browser ;;
  readme) readme ;;
  all) window; browser; readme ;;
  *) echo "usage: bash scripts/screenshots.sh [window|browser|readme|all]" >&2; exit 2 ;;
esac
