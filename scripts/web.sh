#!/usr/bin/env bash
# Set-up and play in a browser: installs the packages, builds the page into build/web (emscripten)
# and serves it on the loopback address until Ctrl-C.  Usage: bash scripts/web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if ! [[ $port =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "usage: bash scripts/web.sh [PORT]   (PORT: 1-65535, default 8000)" >&2
  exit 2
fi
source scripts/deps.sh
hw_install_web_packages
cmake --preset web >/dev/null
cmake --build --preset web -j "${HW_JOBS:-$(nproc)}"
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)."
exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
