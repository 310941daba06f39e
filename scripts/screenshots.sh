#!/usr/bin/env bash
# Writes screenshots of the Quilora window into a folder.
#   scripts/screenshots.sh OUT_DIR [NAME | NAME=SELECTOR]...
# NAME=SELECTOR clicks the element the CSS selector finds before shooting NAME.png, e.g.
#   scripts/screenshots.sh shots home cart='a[href="/cart"]' dark='.theme-toggle'
# The window runs in a private Xvfb against an in-process demo marketplace (or $API_URL).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 1 ]; then
  sed -n '2,6p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" --target e2e_screenshots
build="${QUILORA_BUILD_DIR:-$here/build}"
exec "$build/tests/e2e/e2e_screenshots" "$@"
