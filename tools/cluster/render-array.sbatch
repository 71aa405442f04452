#!/usr/bin/env bash
# A Slurm array job: each array task renders one range of a turntable run
# (render-range.sh), task N the frames from N x LENGTH on.  Submit it with
# submit.sh, which sizes the array and queues the join after it; or by hand:
#
#   sbatch --array=0-9 render-array.sbatch TOTAL LENGTH OUT_DIR MODEL.obj [options...]
#
# and re-run one failed task alone with --array=N.  Every task needs the
# model, its material library and texture, the brush and style files on
# storage all nodes share, and EGL (Mesa); no display.
#SBATCH --job-name=brushlume-range
#SBATCH --ntasks=1
#SBATCH --output=brushlume-range-%A_%a.out
set -euo pipefail
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "render-array.sbatch: run as an array job (sbatch --array=...)" >&2
  exit 2
fi
total=$1 length=$2 out_dir=$3
shift 3
here=${BRUSHLUME_CLUSTER_TOOLS:-$(dirname -- "$(readlink -f -- "$0")")}
exec "$here/render-range.sh" "$total" "$length" "$out_dir" "$SLURM_ARRAY_TASK_ID" "$@"
