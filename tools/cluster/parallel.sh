#!/usr/bin/env bash
# The same run on a handful of machines over ssh, with GNU parallel: one
# range at a time on each machine of HOSTS (a file of ssh logins, one a
# line, as parallel's --sshloginfile reads it), then the join on this one.
# This folder, the model, brush and style files and OUT_DIR must have the
# same paths on every machine (shared storage).
#
#   parallel.sh HOSTS TOTAL LENGTH OUT_DIR MOVIE.avi|.mp4 MODEL.obj [brushlume-render options...]
#
# A range that failed is listed in OUT_DIR/parallel.log; running the same
# command again renders only the ranges that did not end well (--resume-failed).
set -euo pipefail
here=$(dirname -- "$(readlink -f -- "$0")")
. "$here/checks.sh"
need_arguments parallel.sh 6 "HOSTS TOTAL LENGTH OUT_DIR MOVIE.avi|.mp4 MODEL.obj [options...]" "$#"
hosts=$1 total=$2 length=$3 out_dir=$4 movie=$5
shift 5
whole_numbers parallel.sh 1 "$total" "$length"
tasks=$(( (10#$total + 10#$length - 1) / 10#$length ))
mkdir -p -- "$out_dir"
# --quote: every word reaches the remote shell as it is, spaces and all.
seq 0 $((tasks - 1)) | parallel --jobs 1 --sshloginfile "$hosts" --joblog "$out_dir/parallel.log" --resume-failed \
  --env BRUSHLUME_RENDER --quote "$here/render-range.sh" "$total" "$length" "$out_dir" {} "$@"
BRUSHLUME_CLUSTER_TOOLS=$here exec "$here/join.sbatch" "$total" "$out_dir" "$movie"
