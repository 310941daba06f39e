#!/usr/bin/env bash
# Installs what is missing, builds, and opens the Quilora window against the demo marketplace
# (or against $API_URL when it is set).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
echo "The Quilora window is not built yet; nothing to run." >&2
exit 1
