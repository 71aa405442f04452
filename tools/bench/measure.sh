#!/usr/bin/env bash
# Measures the main table of docs/performance.md with brushlume-bench: the
# painterly frame (sample ball, 20000 strokes, orientation on) fast against
# reference and the share of its CPU stages; seeding 20000 anchors on a sphere
# of about 10^6 faces fast against reference (same anchors checked); the plain
# view of that sphere from arrays against immediate mode (same pixels
# checked); loading it against tinyobjloader; the resident memory with that
# sphere loaded, drawn in both views and loaded again.
#
# Usage: tools/bench/measure.sh [SESSIONS]   (default 5)
# Each session runs every frame measurement once, fast and reference one after
# the other; each figure is the median over the sessions of each run's own
# median.  Needs build/brushlume-bench (BRUSHLUME_BENCH names another).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
sessions=${1:-5}
bench=${BRUSHLUME_BENCH:-$root/build/brushlume-bench}
[ -x "$bench" ] || { echo "measure: $bench is missing; run scripts/build.sh first" >&2; exit 2; }
work=$(mktemp -d -t brushlume-measure-XXXXXX)
trap 'rm -rf "$work"' EXIT
ball="$root/assets/beachball.obj"
sphere="$work/sphere.obj"
"$bench" --make-mesh "$sphere" 1000000 >/dev/null
results="$work/results"
: >"$results"

# run LABEL ARGS...: appends "LABEL stage median_ms" for each stage line and
# keeps the check lines.
run() {
  local label=$1
  shift
  "$bench" "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; echo "measure: $label failed" >&2; exit 1; }
  awk -v label="$label" '/^[a-z_]+ -?[0-9.]+$/ { print label, $1, $2 }' "$work/out" >>"$results"
  grep '^check_' "$work/out" | sed "s/^/$label /" >>"$work/checks" || true
}

for _ in $(seq "$sessions"); do
  run painterly_fast --model "$ball" --strokes 20000 --orient --frames 9 --runs 1
  run painterly_reference --model "$ball" --strokes 20000 --orient --frames 9 --runs 1 --reference
  run plain_fast --model "$sphere" --strokes 50 --plain --frames 5 --runs 1
  run plain_reference --model "$sphere" --strokes 50 --plain --frames 5 --runs 1 --reference
done
run painterly_check --model "$ball" --strokes 20000 --orient --jitter 0 --frames 1 --runs 1 --check
run plain_check --model "$sphere" --strokes 50 --plain --frames 1 --runs 1 --check
run big_fast --model "$sphere" --strokes 20000 --frames 0 --runs 5 --tinyobj --check
run big_reference --model "$sphere" --strokes 20000 --frames 0 --runs 5 --reference
run memory --model "$sphere" --memory --frames 5

echo "cores (nproc): $(nproc); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "${GLIBC_TUNABLES:+GLIBC_TUNABLES=$GLIBC_TUNABLES}"
awk '
  { key = $1 " " $2; n[key]++; v[key, n[key]] = $3 }
  function median(key,   m, i, j, t, a) {
    m = n[key]
    if (m == 0) return 0
    for (i = 1; i <= m; i++) a[i] = v[key, i]
    for (i = 2; i <= m; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
  }
  END {
    ff = median("painterly_fast frame"); lf = median("painterly_reference frame")
    cpu = median("painterly_fast smooth") + median("painterly_fast edges") + median("painterly_fast order") \
        + median("painterly_fast orientation") + median("painterly_fast attributes")
    printf "| measurement | fast ms | reference ms | ratio | target |\n"
    printf "|---|---|---|---|---|\n"
    printf "| painterly frame, ball, 20000 strokes, orientation on | %.1f | %.1f | %.2fx | >= 5x |\n", ff, lf, lf / ff
    printf "| CPU stages of the fast frame (smooth %.1f, edges %.1f, order %.1f, orientation %.1f, attributes %.1f) | %.1f | | %.1f%% of the frame | <= 15%% |\n", \
      median("painterly_fast smooth"), median("painterly_fast edges"), median("painterly_fast order"), \
      median("painterly_fast orientation"), median("painterly_fast attributes"), cpu, 100 * cpu / ff
    printf "| GL stages of the fast frame (capture %.1f, strokes less attributes %.1f) | %.1f | | | |\n", \
      median("painterly_fast capture"), median("painterly_fast strokes") - median("painterly_fast attributes"), \
      median("painterly_fast capture") + median("painterly_fast strokes") - median("painterly_fast attributes")
    fs = median("big_fast seed"); ls = median("big_reference seed")
    printf "| seeding 20000 anchors, 10^6-face sphere | %.1f | %.1f | %.0fx | >= 100x |\n", fs, ls, ls / fs
    fp = median("plain_fast plain"); lp = median("plain_reference plain")
    printf "| plain view, 10^6-face sphere, as the program draws it / immediate mode | %.1f | %.1f | %.2fx | >= 2x |\n", fp, lp, lp / fp
    fl = median("big_fast load"); tl = median("big_fast tinyobj_load")
    printf "| loading the 10^6-face OBJ, load_obj / tinyobjloader | %.1f | %.1f | %.2fx | >= 1x |\n", fl, tl, tl / fl
    printf "| resident memory with it, plain / painted / loaded again (peak) | %.0f / %.0f / %.0f MB (%.0f) | | %+.1f%% on reload | < 400 MB, <= +5%% |\n", \
      median("memory rss_plain_kb") / 1024, median("memory rss_painterly_kb") / 1024, \
      median("memory rss_reload_painterly_kb") / 1024, median("memory rss_peak_kb") / 1024, \
      median("memory rss_reload_added_percent")
  }' "$results"
echo
cat "$work/checks"
