#!/usr/bin/env bash
# Builds Brushlume and runs every test: the normal build, the image textures
# under valgrind, then the same suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, then a short fuzz run of the OBJ/MTL reader.
# GL tests need a display, so one Xvfb serves the run.
#
# --quick: the normal build and its unit and in-process GL tests only, the
# loop to run while working; no end-to-end test (label e2e), nothing under
# valgrind, no sanitizer build, no fuzzing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

quick=false
case "$*" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"

jobs=$(nproc)

# Our own Xvfb, on a display number it picks itself (-displayfd), so runs
# side by side never share or steal one; stopped whatever way the script ends.
# -noreset: an X server resets when its last client leaves and refuses
# connections while it does, which a test starting at that moment would
# take for a missing display.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"
xdpyinfo >/dev/null 2>&1 || { echo "cannot reach Xvfb on $DISPLAY" >&2; exit 1; }
# Software GL everywhere, so results do not depend on the machine's GPU.
export LIBGL_ALWAYS_SOFTWARE=1

# A test that fails is run once more before the run fails: a few window
# tests wait on the window system, which a machine loaded with other work
# (and the sanitizers) can hold up past their patience. ctest still prints
# the first failure; a test that fails twice fails the run.
retry="--repeat until-pass:2"

echo "== normal build"
"$root/scripts/build.sh" build
if $quick; then
  (cd build && ctest --output-on-failure $retry -j"$jobs" --timeout 600 -LE 'e2e|valgrind')
  echo "== unit and in-process tests passed"
  exit 0
fi
(cd build && ctest --output-on-failure $retry -j"$jobs" --timeout 600 -LE valgrind)

echo "== the image textures under valgrind"
(cd build && ctest --output-on-failure -L valgrind)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
"$root/scripts/build.sh" build-asan -DBRUSHLUME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure $retry -j"$jobs" --timeout 900 -LE no_sanitizer)

if [ -x "$root/scripts/fuzz.sh" ]; then
  echo "== short fuzz run"
  "$root/scripts/fuzz.sh" 60
fi
echo "== all tests passed"
