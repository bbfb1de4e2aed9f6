#!/usr/bin/env bash
# Set-up and every test: checks the include order of src/, installs the packages, builds with
# AddressSanitizer and UBSan, runs CTest, installs the release build into a fresh DESTDIR and
# plays it with this checkout out of reach and checks the Debian package (install-test.sh),
# then builds the browser page and runs its test in headless chromium, which replays the page's
# recording with the sanitizer build. HW_JOBS caps the parallel jobs (default: every core);
# arguments go to CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-layers.sh
source scripts/deps.sh
hw_install_packages
jobs=${HW_JOBS:-$(nproc)}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --preset asan -j "$jobs" "$@"

echo "The installed game and its Debian package:"
HW_JOBS=$jobs scripts/install-test.sh

echo "The browser page (emscripten) and its test in headless chromium:"
hw_install_web_packages
hw_install_web_test_modules
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
HW_EXE=build/asan/src/haulwright node tests/web/browser-test.mjs
