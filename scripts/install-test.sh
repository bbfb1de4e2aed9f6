#!/usr/bin/env bash
# The game as a player installs it: the release build's install step into a fresh DESTDIR, a
# level played headless from the installed files with this checkout (the source and the build
# trees) out of reach, and the Debian package's contents. test.sh runs it; it builds what it
# needs in build/release. HW_JOBS caps the parallel jobs.
#
# Out of reach: the run happens in a private mount namespace where an empty tmpfs covers the
# checkout (root, or a user namespace), from /, with HOME and the data folder in a temporary
# folder. Where no mount namespace can be made it says so and runs from / only.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$(pwd -P)
jobs=${HW_JOBS:-$(nproc)}
build=$checkout/build/release

fail() {
  echo "install test: FAILED: $*" >&2
  exit 1
}

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target haulwright hw_manual

tmp=$(mktemp -d /tmp/haulwright-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
case "$tmp" in "$checkout"/*) fail "the temporary folder $tmp is inside the checkout" ;; esac

# --- the install step ---------------------------------------------------------------------
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >/dev/null
installed=(
  usr/bin/haulwright
  usr/share/haulwright/content/assets.json
  usr/share/haulwright/content/scenes/boot.json
  usr/share/haulwright/content/scenes/clearing.json
  usr/share/applications/haulwright.desktop
  usr/share/metainfo/haulwright.metainfo.xml
  usr/share/icons/hicolor/48x48/apps/haulwright.png
  usr/share/icons/hicolor/256x256/apps/haulwright.png
  usr/share/icons/hicolor/scalable/apps/haulwright.svg
  usr/share/man/man6/haulwright.6.gz
  usr/share/doc/haulwright/copyright
)
for f in "${installed[@]}"; do
  [ -e "$tmp/root/$f" ] || fail "the install step left out /$f"
done
[ -x "$tmp/root/usr/bin/haulwright" ] || fail "/usr/bin/haulwright is not executable"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/root/usr/share/applications/haulwright.desktop" ||
    fail "the desktop entry does not validate"
fi
echo "ok - cmake --install puts the game, its content, the desktop entry, the icons and the manual under the prefix"

# --- runs with the checkout out of reach --------------------------------------------------
# hidden CMD...: CMD in a mount namespace where the checkout is an empty folder
hide=""
if unshare --mount true 2>/dev/null; then
  hide="unshare --mount"
elif unshare --mount --map-root-user true 2>/dev/null; then
  hide="unshare --mount --map-root-user"
fi
hidden() {
  local env=(env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" SDL_AUDIODRIVER=dummy)
  mkdir -p "$tmp/home" "$tmp/xdg"
  if [ -n "$hide" ]; then
    # shellcheck disable=SC2016  # $1 and $@ belong to the inner shell
    (cd / && $hide sh -c 'mount -t tmpfs -o size=1m none "$1" && shift && exec "$@"' sh \
      "$checkout" "${env[@]}" "$@")
  else
    (cd / && "${env[@]}" "$@")
  fi
}
if [ -n "$hide" ]; then
  [ "$(hidden ls -A "$checkout" | wc -l)" -eq 0 ] || fail "the checkout is still visible"
  where="the checkout $checkout hidden under an empty tmpfs"
else
  where="from / (no mount namespace here to hide the checkout $checkout)"
fi

exe=$tmp/root/usr/bin/haulwright
version=$(hidden "$exe" --version) || fail "haulwright --version failed"
[[ $version =~ ^haulwright\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $version"
echo "ok - the installed game says its version ($version)"

hidden "$exe" check >"$tmp/check.txt" 2>&1 || { cat "$tmp/check.txt"; fail "haulwright check refused the installed content"; }
grep -qF "haulwright check: $tmp/root/usr/share/haulwright/content: " "$tmp/check.txt" ||
  { cat "$tmp/check.txt"; fail "haulwright check did not check the installed content"; }
echo "ok - the installed game checks its installed content"

hidden "$exe" --headless --autopilot --levels 1 --report-every 0 --data-dir "$tmp/data" \
  >"$tmp/play.txt" 2>&1 || { cat "$tmp/play.txt"; fail "the installed game did not win a level"; }
grep -q "^autopilot: level 1 (clearing) won in" "$tmp/play.txt" ||
  { cat "$tmp/play.txt"; fail "no level won in the installed game's output"; }
[ -s "$tmp/data/prefs.sqlite" ] || fail "the installed game kept no store in --data-dir"
echo "ok - the installed game plays level 1 headless, $where"
sed 's/^/#   /' "$tmp/play.txt"

# --- the Debian package -------------------------------------------------------------------
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B "$build/packages" >/dev/null)
deb=$(ls "$build"/packages/haulwright_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/deb.txt"
for f in "${installed[@]}"; do
  grep -qx "/$f" "$tmp/deb.txt" || fail "the package lacks /$f"
done
! grep -q "$checkout" "$tmp/deb.txt" || fail "the package holds a path of the checkout"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2-2.0-0 libsqlite3-0 libgif7 fonts-dejavu-core; do
  [[ $depends == *"$d"* ]] || fail "the package does not depend on $d: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
dpkg-deb -x "$deb" "$tmp/deb"
[ "$(hidden "$tmp/deb/usr/bin/haulwright" --version)" = "$version" ] ||
  fail "the packaged game does not start"
echo "ok - $(basename "$deb"): $(wc -l <"$tmp/deb.txt") entries, Depends: $depends"
echo "install test: all passed"
