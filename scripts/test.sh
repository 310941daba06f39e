#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test (unit, component and the
# end-to-end ones, which start their own Xvfb servers), then runs each fuzz target briefly.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build="${QUILORA_BUILD_DIR:-$here/build}"
(cd "$build" && ctest --output-on-failure -j "$(nproc)")

# --- fuzz smoke: each libFuzzer target built with clang and run for a few seconds ---
bash "$here/scripts/fuzz.sh" --smoke
# --- end of fuzz smoke ---
