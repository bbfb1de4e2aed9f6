#!/usr/bin/env bash
# Set-up and play: installs the packages, builds the release game and starts it. Without a
# display it plays headless with the autopilot and prints its progress.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
hw_install_packages
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target haulwright
exe=build/release/src/haulwright
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
else
  echo "No display: playing headless with the autopilot."
  exec "$exe" --headless --autopilot "$@"
fi
