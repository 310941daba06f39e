#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test (unit, component and the
# end-to-end ones, which start their own Xvfb servers), then runs each fuzz target briefly. Then
# builds the unit and component tests again with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, or $QUILORA_ASAN_BUILD_DIR) and runs them: any sanitizer report fails the run.
# Ends with CTest's summary lines; the exit status is non-zero when any step failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build="${QUILORA_BUILD_DIR:-$here/build}"
status=0
(cd "$build" && ctest --output-on-failure -j "${QUILORA_JOBS:-$(nproc)}") || status=1

# --- fuzz smoke: each libFuzzer target built with clang and run for a few seconds ---
bash "$here/scripts/fuzz.sh" --smoke || status=1
# --- end of fuzz smoke ---

echo "== unit and component tests under AddressSanitizer and UndefinedBehaviorSanitizer"
asan_build="${QUILORA_ASAN_BUILD_DIR:-$here/build-asan}"
QUILORA_BUILD_DIR="$asan_build" QUILORA_CMAKE_ARGS="-DQUILORA_SANITIZE=ON" \
  bash "$here/scripts/build.sh" --target sanitize_tests
# halt_on_error and the non-recovering UBSan make the first report fail its test.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Only what sanitize_tests built: the end-to-end executables are left out (placeholders *_NOT_BUILT).
(cd "$asan_build" && ctest --output-on-failure -LE e2e -E '_NOT_BUILT$' -j "${QUILORA_JOBS:-$(nproc)}") || status=1
exit $status
