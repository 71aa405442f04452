#!/usr/bin/env bash
# Renders one range of a turntable run: task INDEX of a run of TOTAL frames
# cut into ranges of LENGTH frames (the last one may be shorter), written to
# OUT_DIR/range-FIRST.avi with FIRST, the range's first frame, in six digits
# so that the names sort in frame order.  The rest of the arguments are
# brushlume-render's (the model, --painterly, --strokes, ...), the same for
# every task and for the whole run.
#
#   render-range.sh TOTAL LENGTH OUT_DIR INDEX MODEL.obj [brushlume-render options...]
#
# BRUSHLUME_RENDER names the program (default: brushlume-render on PATH).
set -euo pipefail
. "$(dirname -- "$(readlink -f -- "$0")")/checks.sh"
need_arguments render-range.sh 5 "TOTAL LENGTH OUT_DIR INDEX MODEL.obj [options...]" "$#"
total=$1 length=$2 out_dir=$3 index=$4
shift 4
whole_numbers render-range.sh 1 "$total" "$length"
whole_numbers render-range.sh 0 "$index"
first=$((10#$index * 10#$length))
if [ "$first" -ge "$((10#$total))" ]; then
  echo "render-range.sh: task $index starts at frame $first, past the run's $total frames" >&2
  exit 2
fi
count=$((10#$length))
if [ "$((first + count))" -gt "$((10#$total))" ]; then count=$((10#$total - first)); fi
render=${BRUSHLUME_RENDER:-brushlume-render}
mkdir -p -- "$out_dir"
exec "$render" "$@" --frames "$total" --first-frame "$first" --frame-count "$count" --quiet \
  -o "$(printf '%s/range-%06d.avi' "$out_dir" "$first")"
