#!/usr/bin/env bash
# Builds and runs the start-up bench: the program (its own paint mark) and a bare webview page
# painting on the CPU as the program does (plus one with WebKit's default policy, the earlier
# yardstick), in interleaved rounds after a warm-up, each run in its own Xvfb; per-round ratios of
# the time to the content painted and of the UI and web processes' memory.
#   benchmarks/startup/run.sh [ROUNDS [PROGRAM [BASELINE]]]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bash "$here/scripts/build.sh" --target startup_bench
build="${QUILORA_BUILD_DIR:-$here/build}"
exec "$build/benchmarks/startup/startup_bench" "$@"
