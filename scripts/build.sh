#!/usr/bin/env bash
# Configures and builds the project into build/ (or $QUILORA_BUILD_DIR), through ccache when it is
# installed. Extra arguments go to the build (e.g. --target X). QUILORA_CMAKE_ARGS adds configure
# options (the sanitizer build of scripts/test.sh passes -DQUILORA_SANITIZE=ON).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILORA_BUILD_DIR:-$here/build}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
read -r -a extra <<<"${QUILORA_CMAKE_ARGS:-}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${extra[@]}" >/dev/null
cmake --build "$build" -j "${QUILORA_JOBS:-$(nproc)}" "$@"
