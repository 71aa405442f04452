#!/usr/bin/env bash
# Queues a turntable run on a Slurm cluster: an array of one task per range
# of LENGTH frames, and the join of their movies into MOVIE once all of them
# have ended well.  Prints the two job ids.
#
#   submit.sh TOTAL LENGTH OUT_DIR MOVIE.avi|.mp4 MODEL.obj [brushlume-render options...]
#
# OUT_DIR and MOVIE lie on storage every node shares.  Extra sbatch options
# (a partition, a time limit) go in SBATCH_ARGS, as separate words.
set -euo pipefail
if [ "$#" -lt 5 ]; then
  echo "usage: submit.sh TOTAL LENGTH OUT_DIR MOVIE.avi|.mp4 MODEL.obj [options...]" >&2
  exit 2
fi
total=$1 length=$2 out_dir=$3 movie=$4
shift 4
for value in "$total" "$length"; do
  case $value in
    ''|*[!0-9]*|0) echo "submit.sh: \"$value\" is not a whole number above 0" >&2; exit 2 ;;
  esac
done
here=$(dirname -- "$(readlink -f -- "$0")")
tasks=$(( (10#$total + 10#$length - 1) / 10#$length ))
read -r -a extra <<< "${SBATCH_ARGS:-}"
mkdir -p -- "$out_dir"
# The scripts are found beside this one, wherever Slurm keeps its copy.
export BRUSHLUME_CLUSTER_TOOLS="$here"
array=$(sbatch --parsable "${extra[@]}" --array="0-$((tasks - 1))" --chdir="$out_dir" \
  "$here/render-array.sbatch" "$total" "$length" "$out_dir" "$@")
array=${array%%;*}
join=$(sbatch --parsable "${extra[@]}" --dependency="afterok:$array" --chdir="$out_dir" \
  "$here/join.sbatch" "$total" "$out_dir" "$movie")
join=${join%%;*}
echo "array $array ($tasks ranges of $length frames), join $join"
