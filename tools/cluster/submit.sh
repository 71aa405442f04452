#!/usr/bin/env bash
# Queues a turntable run on a Slurm cluster: an array of one task per range
# of LENGTH frames, and the join of their movies into MOVIE once all of them
# have ended well.  Prints the two job ids.
#
#   submit.sh TOTAL LENGTH OUT_DIR MOVIE.avi|.mp4 MODEL.obj [brushlume-render options...]
#
# OUT_DIR, MOVIE and the model, brush and style files lie on storage every
# node shares; the jobs run in the folder this is run in.  Extra sbatch options
# (a partition, a time limit) go in SBATCH_ARGS, as separate words.
set -euo pipefail
here=$(dirname -- "$(readlink -f -- "$0")")
. "$here/checks.sh"
need_arguments submit.sh 5 "TOTAL LENGTH OUT_DIR MOVIE.avi|.mp4 MODEL.obj [options...]" "$#"
total=$1 length=$2 out_dir=$3 movie=$4
shift 4
whole_numbers submit.sh 1 "$total" "$length"
tasks=$(( (10#$total + 10#$length - 1) / 10#$length ))
read -r -a extra <<< "${SBATCH_ARGS:-}"
mkdir -p -- "$out_dir"
# The scripts are found beside this one, wherever Slurm keeps its copy.
export BRUSHLUME_CLUSTER_TOOLS="$here"
# The jobs run in this folder, so relative paths mean what they mean here;
# their output goes beside the ranges.
array=$(sbatch --parsable "${extra[@]}" --array="0-$((tasks - 1))" --output="$out_dir/brushlume-range-%A_%a.out" \
  "$here/render-array.sbatch" "$total" "$length" "$out_dir" "$@")
array=${array%%;*}
# A failed range cancels the join; once it is re-run, queue join.sbatch again.
join=$(sbatch --parsable "${extra[@]}" --dependency="afterok:$array" --kill-on-invalid-dep=yes \
  --output="$out_dir/brushlume-join-%j.out" "$here/join.sbatch" "$total" "$out_dir" "$movie")
join=${join%%;*}
echo "array $array ($tasks ranges of $length frames), join $join"
