#!/usr/bin/env bash
# Installs what is missing, builds, and opens the Quilora window against the demo marketplace
# (or against $API_URL when it is set). The demo server is stopped when the window closes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build="${QUILORA_BUILD_DIR:-$here/build}"

program="$build/desktop/src/quilora"
if [ ! -x "$program" ]; then
  echo "The build did not produce $program; nothing to run." >&2
  exit 1
fi

server_pid=""
server_log=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
  if [ -n "$server_log" ]; then rm -f "$server_log"; fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -z "${API_URL:-}" ]; then
  server="$build/tools/mock_marketplace/demo/mock_marketplace"
  if [ ! -x "$server" ]; then
    echo "The demo marketplace is not built; set API_URL to use another server." >&2
    exit 1
  fi
  server_log="$(mktemp)"
  "$server" --host 127.0.0.1 --port 3000 >"$server_log" 2>&1 &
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
  echo "Demo marketplace on http://127.0.0.1:3000 (accounts: tools/mock_marketplace/demo/README.md)"
  export API_URL="http://127.0.0.1:3000"
fi

status=0
"$program" || status=$?
exit "$status"
