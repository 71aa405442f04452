#!/usr/bin/env bash
# Builds Brushlume and starts it in the sample-assets folder, so the panel's
# initial file names ("brush1.tga", "beachball.obj") load at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
cd "$root/assets"
exec "$root/build/brushlume"
