#!/usr/bin/env bash
# Set-up and play: installs the Debian packages, builds the release game and starts it. Without
# a display it plays one cycle of the six levels headless with the autopilot and says how to play
# in a window. See --help.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'TEXT'
usage: bash scripts/play.sh [--help] [HAULWRIGHT OPTIONS]

Installs the Debian packages the game needs (root; else it prints the apt-get line), builds
the release game in build/release and plays it:

  with a display (X11 or Wayland)  the game window; drag with the mouse or a finger, or drive
                                   with W A S D, the arrow keys or a gamepad
  without one                      the autopilot plays one cycle of the six levels headless on
                                   a fresh store (your own progress is not touched), prints a
                                   line per level won (game time, money) and a summary, then
                                   how to play in a window, and exits 0 when every level was won

HAULWRIGHT OPTIONS go to the game (build/release/src/haulwright --help lists them), e.g.
--size 540x960, --data-dir DIR, --record session.jsonl; without a display they come after the
autopilot's, so the last one given wins.
TEXT
}
for arg in "$@"; do
  case "$arg" in -h | --help) usage; exit 0 ;; esac
done

source scripts/deps.sh
hw_install_packages
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target haulwright
exe=build/release/src/haulwright
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi

echo "No display: the autopilot plays one cycle of the six levels headless, on a fresh store."
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
status=0
"$exe" --headless --autopilot --levels 6 --report-every 0 --data-dir "$store" "$@" || status=$?
cat <<TEXT

To play in a window, run this again on a desktop (X11 or Wayland): bash scripts/play.sh
(or start $exe there). Over SSH, forward the display (ssh -X) or play in a browser:
bash scripts/web.sh, then open the address it prints.
TEXT
exit "$status"
