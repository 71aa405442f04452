#!/usr/bin/env bash
# Builds Brushlume and starts it in the sample-assets folder, so the panel's
# initial file names ("brush1.tga", "beachball.obj") load at once.  Its
# arguments go to the program (brushlume [MODEL.obj] [--brush IMAGE]);
# relative names are then taken from that folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
cd "$root/assets"
exec "$root/build/brushlume" "$@"
