#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, then runs each one in turn.
#
#   bash scripts/fuzz.sh                 # every target, 60 s each
#   bash scripts/fuzz.sh 600 fuzz_url    # one target, 10 minutes
#   bash scripts/fuzz.sh --smoke         # every target, 3 s each (the test command's check)
#
# Each target starts from its seed corpus in tests/fuzz/corpus/<target>; what it learns goes to
# build-fuzz/corpus/<target> and a crashing input to build-fuzz/artifacts/, never into the
# repository. Build folder: $QUILORA_FUZZ_BUILD_DIR, default build-fuzz.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILORA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
jobs="${QUILORA_JOBS:-$(nproc)}"

seconds=60
if [ "${1:-}" = "--smoke" ]; then
  seconds=3
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_json_records fuzz_route fuzz_percent fuzz_url fuzz_manifest fuzz_update_keys)
fi

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
log="$build/build.log"
mkdir -p "$build"
echo "fuzz: building ${#targets[@]} targets with clang in $build (log: $log)"
if ! { cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
         -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
         -DQUILORA_FUZZ=ON &&
       cmake --build "$build" -j "$jobs" --target "${targets[@]}"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "fuzz: the build failed (full log: $log)" >&2
  exit 1
fi

status=0
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/artifacts"
  run_log="$build/$target.log"
  if "$build/tests/fuzz/$target" "$work" "$here/tests/fuzz/corpus/$target" \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/artifacts/$target-" >"$run_log" 2>&1; then
    echo "fuzz: $target ok ($(grep -o 'Done [0-9]* runs' "$run_log" | tail -n 1 | cut -d' ' -f2) runs in ${seconds} s)"
  else
    tail -n 40 "$run_log" >&2
    echo "fuzz: $target FAILED (log: $run_log, input: $build/artifacts/)" >&2
    status=1
  fi
done
exit "$status"
