#!/usr/bin/env bash
# Builds Brushlume and runs every test: the normal build, then the same suite
# under AddressSanitizer + UndefinedBehaviorSanitizer, then a short fuzz run of
# the OBJ/MTL reader.  GL tests need a display, so one Xvfb serves the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

jobs=$(nproc)

# Our own Xvfb on a free display number; stopped whatever way the script ends.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# Software GL everywhere, so results do not depend on the machine's GPU.
export LIBGL_ALWAYS_SOFTWARE=1

echo "== normal build"
"$root/scripts/build.sh" build
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
"$root/scripts/build.sh" build-asan -DBRUSHLUME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -j"$jobs" --timeout 900 -LE no_sanitizer)

if [ -x "$root/scripts/fuzz.sh" ]; then
  echo "== short fuzz run"
  "$root/scripts/fuzz.sh" 60
fi
echo "== all tests passed"
