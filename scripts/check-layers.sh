#!/usr/bin/env bash
# Checks the include order of src/: a folder may include itself and what is below it, nothing else.
#
#   scripts/check-layers.sh [ROOT]     (ROOT: the checkout, by default this script's)
#
# Every `#include "..."` of every source file under ROOT/src is read. A name is looked up beside
# the including file, then under src/; names found in neither (a system library's header) are
# left alone. Each include against the order is printed as `file:line: FOLDER includes FOLDER
# ("name")` and the check fails (exit 1); so does a folder the order does not name.
set -euo pipefail

# The order, bottom to top. Edit these lines when the layers change.
PLATFORM="services engine content physics render ui animation"  # src/platform/<module>
GAME="core truck fields buildings skins flow tutorials"         # src/<folder>, above all of platform
# src/frontend (src/frontend/web with it): above the platform modules, knows no game folder.
# src/app: above everything.

if (($# > 1)); then
  echo "usage: $0 [ROOT]" >&2
  exit 2
fi
root=${1:-$(dirname "$0")/..}
PLATFORM=$PLATFORM GAME=$GAME exec python3 - "$root" <<'PYTHON'
import os
import re
import sys

PLATFORM_MODULES = ["platform/" + m for m in os.environ["PLATFORM"].split()]
GAME_FOLDERS = os.environ["GAME"].split()
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The layer folder of a path relative to src/ ("platform/engine", "core", "frontend"), or
    None when the order names none."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        name = "platform/" + parts[1]
        return name if name in PLATFORM_MODULES else None
    if parts[0] in ("frontend", "app") and len(parts) > 1:
        return parts[0]
    if parts[0] in GAME_FOLDERS and len(parts) > 1:
        return parts[0]
    return None


def below(includer, included):
    """True when `includer` may include `included`."""
    if includer == included or includer == "app":
        return True
    if included in PLATFORM_MODULES:
        if includer in PLATFORM_MODULES:
            return PLATFORM_MODULES.index(included) < PLATFORM_MODULES.index(includer)
        return True  # every game folder and the front end stand on all of platform
    if included in GAME_FOLDERS and includer in GAME_FOLDERS:
        return GAME_FOLDERS.index(included) < GAME_FOLDERS.index(includer)
    return False


def resolve(src, source_dir, name):
    """The included file relative to src/, or None when it lies outside src/."""
    for base in (source_dir, src):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, src)
            return None if relative.startswith("..") else relative.replace(os.sep, "/")
    return None


def check(root):
    src = os.path.join(root, "src")
    if not os.path.isdir(src):
        print(f"check-layers: no src/ folder in {root}", file=sys.stderr)
        return 2
    problems, includes, files = [], 0, 0
    for directory, subdirectories, names in os.walk(src):
        subdirectories.sort()
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            shown = os.path.relpath(path, root)
            includer = folder_of(relative)
            files += 1
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(src, directory, match.group(1))
                    if target is None:
                        continue
                    includes += 1
                    included = folder_of(target)
                    if includer is None:
                        problems.append(f"{shown}:{number}: {os.path.dirname(relative)} is a "
                                        f"folder the order does not name")
                        break
                    if included is None:
                        problems.append(f"{shown}:{number}: {includer} includes "
                                        f"{os.path.dirname(target)} (\"{match.group(1)}\"), a "
                                        f"folder the order does not name")
                    elif not below(includer, included):
                        problems.append(f"{shown}:{number}: {includer} includes {included} "
                                        f"(\"{match.group(1)}\")")
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} includes against the layer order "
              f"(the order is at the top of scripts/check-layers.sh)", file=sys.stderr)
        return 1
    print(f"check-layers: {includes} includes of {files} files follow the layer order")
    return 0


sys.exit(check(os.path.abspath(sys.argv[1])))
PYTHON
