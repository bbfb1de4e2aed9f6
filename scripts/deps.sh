#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with. Sourced by play.sh and test.sh.
HW_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri libegl1 libegl-mesa0 libopengl0
  libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev libcli11-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
)

hw_install_packages() {
  local missing=()
  for p in "${HW_PACKAGES[@]}"; do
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
