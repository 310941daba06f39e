#!/usr/bin/env bash
# Builds and runs the start-up bench: time to the first showing and memory, program vs a bare
# webview page, each in its own Xvfb.   benchmarks/startup/run.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bash "$here/scripts/build.sh" --target startup_bench
build="${QUILORA_BUILD_DIR:-$here/build}"
exec "$build/benchmarks/startup/startup_bench" "$@"
