#!/usr/bin/env bash
# Runs a fleet on a Slurm cluster: the shards as one job array (each task a range of session
# numbers, as many workers as the task has cores) and a merge job that waits for all of them and
# merges the folder of parts. Prints the two job ids; with --wait, waits for the merge and exits
# with its status. See docs/ads.md, "A fleet on a cluster".
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/fleet-slurm.sh --out DIR --fill-model FILE --player-model FILE [options]
  --out DIR               the run's folder, on storage every node sees: DIR/parts/part-NNNN/ per shard,
                          DIR/summary.json the merge, DIR/slurm/ the jobs' scripts and output
  --shards N              how many array tasks (default 4)
  --sessions-per-shard M  sessions per task (default 250)
  --first K               the first session's number (default 0)
  --seed S                the run's seed (default 1)
  --fill-model FILE, --player-model FILE   the models
  --docs DIR, --doc ATTR=VALUE (repeatable)  the configuration, as to stunt-fleet run
  --keep-timelines all|failed   what each shard keeps of its sessions (default failed)
  --cpus-per-task C       cores per shard (default 4): the shard's --workers
  --partition P           the Slurm partition (default: the cluster's default)
  --fleet FILE            the stunt-fleet program (default: build/app/stunt-fleet beside this script)
  --wait                  wait for the merge and exit with its status
Exit status: 0 submitted (with --wait: the merge was whole), 1 a job failed or the merge was
incomplete, 2 bad usage.
EOF
}

die() { echo "fleet-slurm: $*" >&2; exit 2; }

root=$(cd "$(dirname "$0")/.." && pwd)
out="" fill="" players="" docs="" partition="" fleet="$root/build/app/stunt-fleet"
shards=4 per=250 first=0 seed=1 cpus=4 keep=failed wait=0
doc_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --out) out=${2:?}; shift ;;
        --shards) shards=${2:?}; shift ;;
        --sessions-per-shard) per=${2:?}; shift ;;
        --first) first=${2:?}; shift ;;
        --seed) seed=${2:?}; shift ;;
        --fill-model) fill=${2:?}; shift ;;
        --player-model) players=${2:?}; shift ;;
        --docs) docs=${2:?}; shift ;;
        --doc) doc_args+=(--doc "${2:?}"); shift ;;
        --keep-timelines) keep=${2:?}; shift ;;
        --cpus-per-task) cpus=${2:?}; shift ;;
        --partition) partition=${2:?}; shift ;;
        --fleet) fleet=${2:?}; shift ;;
        --wait) wait=1 ;;
        -h|--help) usage; exit 0 ;;
        *) usage >&2; die "unknown option $1" ;;
    esac
    shift
done
[ -n "$out" ] && [ -n "$fill" ] && [ -n "$players" ] || { usage >&2; die "--out, --fill-model and --player-model are needed"; }
for n in "$shards" "$per" "$cpus"; do [[ $n =~ ^[1-9][0-9]*$ ]] || die "--shards, --sessions-per-shard and --cpus-per-task need a number above 0"; done
for n in "$first" "$seed"; do [[ $n =~ ^[0-9]+$ ]] || die "--first and --seed need a whole number"; done
[ -x "$fleet" ] || { echo "fleet-slurm: cannot run $fleet (build first, or give --fleet)" >&2; exit 1; }
command -v sbatch >/dev/null || { echo "fleet-slurm: no sbatch: this machine is not a Slurm client" >&2; exit 1; }

# Every path absolute: the jobs run on other nodes, in other folders.
abs() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
mkdir -p "$out/parts" "$out/slurm"
out=$(cd "$out" && pwd)
fill=$(abs "$fill")
players=$(abs "$players")
fleet=$(abs "$fleet")
common=(--seed "$seed" --fill-model "$fill" --player-model "$players" "${doc_args[@]}")
[ -n "$docs" ] && common+=(--docs "$(cd "$docs" && pwd)")
# A part folder for every shard before any runs: a shard that never ran is a folder without a
# summary, which the merge reports, as it does any range of sessions no part holds.
for ((i = 0; i < shards; i++)); do mkdir -p "$out/parts/$(printf 'part-%04d' "$i")"; done

# The jobs' settings live in their scripts, so that a shard or the merge can be submitted again by
# hand (sbatch --array=17 slurm/shard.sh; sbatch slurm/merge.sh).
directives() {  # NAME CPUS OUTPUT
    echo '#!/usr/bin/env bash'
    echo "#SBATCH --job-name=$1"
    echo "#SBATCH --cpus-per-task=$2"
    echo "#SBATCH --chdir=$out"
    echo "#SBATCH --output=$3"
    [ -z "$partition" ] || echo "#SBATCH --partition=$partition"
}
{
    directives fleet-shards "$cpus" "$out/slurm/shard-%a.out"
    echo 'set -euo pipefail'
    printf 'first=$(( %d + SLURM_ARRAY_TASK_ID * %d ))\n' "$first" "$per"
    printf 'exec %q run --out %q/parts/$(printf part-%%04d "$SLURM_ARRAY_TASK_ID") --first "$first" --sessions %d' \
        "$fleet" "$out" "$per"
    printf ' --workers "${SLURM_CPUS_PER_TASK:-1}" --keep-timelines %q' "$keep"
    printf ' %q' "${common[@]}"
    echo
} >"$out/slurm/shard.sh"
{
    directives fleet-merge 1 "$out/slurm/merge.out"
    printf 'exec %q merge --out %q/summary.json --first %d --sessions %d %q/parts\n' \
        "$fleet" "$out" "$first" $((shards * per)) "$out"
} >"$out/slurm/merge.sh"

array=$(sbatch --parsable --array "0-$((shards - 1))" "$out/slurm/shard.sh")
array=${array%%;*}
# afterany: the merge runs whatever the shards came to, and says which ranges are missing.
merge=$(sbatch --parsable --dependency "afterany:$array" "$out/slurm/merge.sh")
merge=${merge%%;*}
echo "shards job $array (array 0-$((shards - 1)), $per sessions each, $cpus cores each)"
echo "merge job $merge (after the shards): $out/summary.json"
[ "$wait" = 1 ] || exit 0

while :; do
    state=$(scontrol show job "$merge" 2>/dev/null | grep -o 'JobState=[A-Z_]*' | cut -d= -f2 || true)
    case "$state" in
        COMPLETED) cat "$out/slurm/merge.out"; exit 0 ;;
        FAILED|CANCELLED|TIMEOUT|NODE_FAIL|OUT_OF_MEMORY|PREEMPTED|BOOT_FAIL|DEADLINE)
            cat "$out/slurm/merge.out" 2>/dev/null || true
            echo "fleet-slurm: the merge job ended $state" >&2
            exit 1 ;;
        "") echo "fleet-slurm: the cluster no longer knows job $merge" >&2; exit 1 ;;
    esac
    sleep 1
done
