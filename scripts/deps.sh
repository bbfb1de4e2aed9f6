#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, and those its package is made and
# checked with (dpkg-dev: the package's library dependencies; desktop-file-utils: the desktop
# entry's check). Sourced by play.sh, test.sh and web.sh.
HW_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri libegl1 libegl-mesa0 libopengl0
  libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev libcli11-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  dpkg-dev desktop-file-utils
)
# The browser page (emscripten, with the header-only libraries and the font it packs) and its
# test (chromium, driven by playwright-core from npm; python3 serves the page in web.sh).
HW_WEB_PACKAGES=(
  cmake ninja-build emscripten libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  chromium nodejs npm python3
)
# Packages that count as present when their command is: a Node.js or Python from outside
# Debian is used as it is rather than replaced.
declare -A HW_PACKAGE_COMMANDS=([nodejs]=node [npm]=npm [python3]=python3)

hw_install_list() {
  local missing=()
  for p in "$@"; do
    local cmd=${HW_PACKAGE_COMMANDS[$p]:-}
    [ -n "$cmd" ] && command -v "$cmd" >/dev/null 2>&1 && continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}

hw_install_packages() {
  hw_install_list "${HW_PACKAGES[@]}"
}

hw_install_web_packages() {
  hw_install_list "${HW_WEB_PACKAGES[@]}"
}

# The browser test's npm packages (tests/web/package-lock.json); the browser is Debian's.
hw_install_web_test_modules() {
  (cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
}
