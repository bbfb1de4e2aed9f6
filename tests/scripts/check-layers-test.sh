#!/usr/bin/env bash
# The include-order check on two small trees of its own: one that keeps the order (it passes and
# says how much it read) and the same tree with an include of each wrong kind (it fails, naming
# every one of them and nothing else).
#   tests/scripts/check-layers-test.sh scripts/check-layers.sh
set -euo pipefail
checker=$(realpath "$1")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# put FILE LINE...: writes the lines to $tree/FILE.
put() {
  local file=$tree/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}
fail() {
  echo "check-layers-test: $*" >&2
  exit 1
}

put src/platform/engine/Object.h '#pragma once' '#include <vector>'
put src/platform/engine/Object.cpp '#include "Object.h"'
put src/platform/physics/Body.h '#pragma once' '#include "platform/engine/Object.h"'
put src/core/Values.h '#pragma once' '#include "platform/physics/Body.h"'
put src/flow/Levels.h '#pragma once' '#include "core/Values.h"' '#include "platform/engine/Object.h"'
put src/flow/Levels.cpp '#include "Levels.h"' '// #include "app/Main.h" in a comment is no include'
put src/frontend/Window.h '#pragma once' '#include "stb_truetype.h"  // a library header'
put src/frontend/web/Page.cpp '#include "frontend/Window.h"' '#include "platform/physics/Body.h"'
put src/app/Main.cpp '#include "flow/Levels.h"' '#include "frontend/Window.h"'

out=$(bash "$checker" "$tree" 2>&1) || fail "a tree that keeps the order failed: $out"
[[ $out == "check-layers: 10 includes of 9 files follow the layer order" ]] ||
  fail "unexpected report of a good tree: $out"

put src/platform/engine/Object.h '#pragma once' '#include "platform/physics/Body.h"'
put src/core/Values.h '#pragma once' '#include "platform/physics/Body.h"' '#include "flow/Levels.h"'
put src/flow/Levels.cpp '#include "Levels.h"' '  #  include "../app/Main.cpp"'
put src/frontend/web/Page.cpp '#include "frontend/Window.h"' '#include "core/Values.h"'
put src/tools/Tool.cpp '#include "core/Values.h"'

set +e
out=$(bash "$checker" "$tree" 2>/dev/null)
code=$?
set -e
[[ $code == 1 ]] || fail "a tree against the order gave exit code $code, not 1"
expected='src/core/Values.h:3: core includes flow ("flow/Levels.h")
src/flow/Levels.cpp:2: flow includes app ("../app/Main.cpp")
src/frontend/web/Page.cpp:2: frontend includes core ("core/Values.h")
src/platform/engine/Object.h:2: platform/engine includes platform/physics ("platform/physics/Body.h")
src/tools/Tool.cpp:1: tools is a folder the order does not name'
[[ $out == "$expected" ]] || fail "a tree against the order was reported as
$out
and not as
$expected"
echo "check-layers-test: both trees reported as expected"
