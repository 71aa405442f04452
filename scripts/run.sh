#!/usr/bin/env bash
# Builds Brushlume and starts it.
#
# Without arguments: in a working folder of its own outside the source tree
# ($BRUSHLUME_WORK_DIR, by default ~/brushlume, made when missing), with the
# sample beach ball and its brush loaded, so that the first run shows
# something and its movies and pictures land there, not among the sources.
# With arguments: in the folder it is called from, the arguments handed to
# the program (brushlume [MODEL.obj] [--brush IMAGE]), relative names taken
# from there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
if [ $# -gt 0 ]; then
  exec "$root/build/brushlume" "$@"
fi
work=${BRUSHLUME_WORK_DIR:-$HOME/brushlume}
mkdir -p "$work"
cd "$work"
echo "Brushlume runs in $work: movies and pictures are written there."
exec "$root/build/brushlume" "$root/assets/beachball.obj" --brush "$root/assets/brush1.tga"
