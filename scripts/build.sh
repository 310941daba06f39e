#!/usr/bin/env bash
# Configures and builds the project into build/ (or $QUILORA_BUILD_DIR), through ccache when it is
# installed.
#   bash scripts/build.sh                                  # everything, compiler output shown
#   bash scripts/build.sh --log FILE --target quilora ...  # only these, output kept in FILE
# With --log the compiler's output goes to FILE only, and its last lines are shown on failure.
# Other arguments go to the build (e.g. --target X). QUILORA_CMAKE_ARGS adds configure options
# (the sanitizer build of scripts/test.sh passes -DQUILORA_SANITIZE=ON).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILORA_BUILD_DIR:-$here/build}"
log=""
if [ "${1:-}" = "--log" ]; then
  log="$2"
  shift 2
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
read -r -a extra <<<"${QUILORA_CMAKE_ARGS:-}"

configure_and_build() {
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${extra[@]}" >/dev/null
  cmake --build "$build" -j "${QUILORA_JOBS:-$(nproc)}" "$@"
}

if [ -z "$log" ]; then
  configure_and_build "$@"
  exit 0
fi
mkdir -p "$(dirname "$log")"
if ! configure_and_build "$@" >"$log" 2>&1; then
  echo "--- last lines of $log ---" >&2
  tail -n 30 "$log" >&2
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi
