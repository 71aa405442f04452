#!/usr/bin/env bash
# The soak run: painterly frames at 20000 strokes with orientation on for
# SECONDS (default 600) through the program's own frame loop and actions,
# then every movie it wrote decoded with ffmpeg and its frames counted.
# Usage: scripts/soak.sh [SECONDS [OUT_DIR]]
# Needs build/brushlume-bench (scripts/build.sh builds it; BRUSHLUME_BENCH
# names another).  Without DISPLAY
# the benchmark starts its own Xvfb.  Exits non-zero when resident memory
# grew after the first minute, a movie does not decode completely, holds
# another number of frames than was captured, or a frame failed to append.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
out=${2:-$(mktemp -d -t brushlume-soak-XXXXXX)}
mkdir -p "$out"
bench=${BRUSHLUME_BENCH:-$root/build/brushlume-bench}
[ -x "$bench" ] || { echo "soak: $bench is missing; run scripts/build.sh first" >&2; exit 2; }

status=0
"$bench" --model "$root/assets/beachball.obj" --brush "$root/assets/brush1.tga" \
  --strokes 20000 --orient --soak "$seconds" --out "$out" >"$out/soak.log" 2>&1 || status=$?
grep -E '^(rss_|frames |movies )' "$out/soak.log" || true
[ "$status" -eq 0 ] || echo "soak: the benchmark exited with status $status (see $out/soak.log)"

if grep -q "Appending frame failed!" "$out/soak.log"; then
  echo "soak: a frame failed to append"
  status=1
fi

checked=0
bad=0
while read -r path frames; do
  if [ "$frames" -eq 0 ]; then
    # A recording that captured nothing leaves no file.
    if [ -e "$path" ]; then echo "soak: $path exists but no frame was captured"; bad=$((bad + 1)); fi
    continue
  fi
  counted=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
              -of csv=p=0 "$path" 2>&1) || counted="ffprobe failed: $counted"
  errors=$(ffmpeg -nostdin -v error -i "$path" -f null - 2>&1) || errors="ffmpeg failed. $errors"
  if [ "$counted" != "$frames" ] || [ -n "$errors" ]; then
    echo "soak: $path: $counted frames decoded, $frames captured${errors:+; $errors}"
    bad=$((bad + 1))
  fi
  checked=$((checked + 1))
done <"$out/movies.txt"
echo "movies_decoded_completely $((checked - bad)) of $checked"
[ "$bad" -eq 0 ] || status=1
echo "soak: output in $out"
exit "$status"
