#!/usr/bin/env bash
# The Slurm job that joins the ranges of a run into one movie, queued by
# submit.sh to start once every array task has ended well
# (--dependency=afterok).  Refused, writing nothing, when a range is
# missing or incomplete: re-run that task, then this job.
#
#   sbatch join.sbatch TOTAL OUT_DIR MOVIE.avi|.mp4
#SBATCH --job-name=brushlume-join
#SBATCH --ntasks=1
#SBATCH --output=brushlume-join-%j.out
set -euo pipefail
total=$1 out_dir=$2 movie=$3
render=${BRUSHLUME_RENDER:-brushlume-render}
shopt -s nullglob
ranges=("$out_dir"/range-*.avi)
if [ "${#ranges[@]}" -eq 0 ]; then
  echo "join.sbatch: no ranges in $out_dir" >&2
  exit 7
fi
exec "$render" --join "${ranges[@]}" --frames "$total" --quiet -o "$movie"
