#!/usr/bin/env bash
# Installs what is missing, builds only what the run needs, and opens the Quilora window against
# the demo marketplace (or against $API_URL when it is set). The demo server is stopped when the
# window closes.
#
#   bash scripts/run.sh                        # the demo: window + demo marketplace on 127.0.0.1:3000
#   bash scripts/run.sh --offer-update 0.2.3   # the demo marketplace also offers a signed demo update
#   API_URL=https://... bash scripts/run.sh    # the released program against another server
#
# The demo runs quilora-demo: the same program whose update check asks the demo marketplace and
# trusts its demo key (tools/mock_marketplace/demo/README.md). It is built in the same build
# folder as everything else, so a later scripts/test.sh only compiles what the run did not need.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILORA_BUILD_DIR:-$here/build}"
log="$build/run-build.log"

offer_update=""
while [ $# -gt 0 ]; do
  case "$1" in
    --offer-update) offer_update="${2:?--offer-update needs a version}"; shift 2 ;;
    --offer-update=*) offer_update="${1#*=}"; shift ;;
    *) echo "usage: bash scripts/run.sh [--offer-update VERSION]" >&2; exit 2 ;;
  esac
done

started=$SECONDS
step() { echo "[run] $*"; }

step "checking the system packages"
bash "$here/scripts/install-deps.sh"

if [ -z "${API_URL:-}" ]; then
  program="$build/tools/mock_marketplace/demo/quilora-demo"
  server="$build/tools/mock_marketplace/demo/mock_marketplace"
  targets=(quilora-demo mock_marketplace)
else
  program="$build/desktop/src/quilora"
  server=""
  targets=(quilora)
fi
step "building ${targets[*]} in $build (compiler output: $log)"
bash "$here/scripts/build.sh" --log "$log" --target "${targets[@]}"
step "built in $((SECONDS - started)) s"

server_pid=""
server_log=""
lock=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
  if [ -n "$server_log" ]; then rm -f "$server_log"; fi
  if [ -n "$lock" ]; then rm -f "$lock"; fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -n "$server" ]; then
  server_args=(--host 127.0.0.1 --port 3000)
  if [ -n "$offer_update" ]; then
    server_args+=(--offer-update "$offer_update" --update-build "$program")
  fi
  server_log="$(mktemp)"
  "$server" "${server_args[@]}" >"$server_log" 2>&1 &
  server_pid=$!
  # Wait (at most 10 s) for the server to say it listens, or to fail.
  for _ in $(seq 100); do
    if grep -q "^listening on" "$server_log"; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      cat "$server_log" >&2
      echo "The demo marketplace did not start (is 127.0.0.1:3000 in use? set API_URL to use that server)." >&2
      server_pid=""
      exit 1
    fi
    sleep 0.1
  done
  if ! grep -q "^listening on" "$server_log"; then
    echo "The demo marketplace did not answer within 10 s." >&2
    exit 1
  fi
  step "demo marketplace on http://127.0.0.1:3000 (accounts: tools/mock_marketplace/demo/README.md)"
  if [ -n "$offer_update" ]; then step "it offers a demo update to $offer_update, signed with the demo key"; fi
  export API_URL="http://127.0.0.1:3000"
fi

step "opening the window"
# The program holds a shared lock on an inherited descriptor; after "Update and restart" the new
# build inherits it too, so the server stays up until the last window of this run has closed.
lock="$(mktemp)"
status=0
( exec 9>"$lock"; flock -s 9; exec "$program" ) || status=$?
flock -x "$lock" true
exit "$status"
