#!/usr/bin/env bash
# A single-node Slurm cluster of its own on loopback (a private munge key and socket, slurmctld and
# slurmd on ports of their own, state, spool and configuration in a temporary folder), four shards
# and their merge through scripts/fleet-slurm.sh, and the merge checked against one run of the same
# sessions, byte for byte. Everything it started is taken down again, also when a step fails.
# usage: slurm_fleet_test.sh SOURCE_DIR STUNT_FLEET
set -euo pipefail
src=$1 fleet=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in munged mungekey slurmctld slurmd sbatch scontrol sinfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

tmp=$(mktemp -d /tmp/slurm-fleet.XXXXXX)
pids=()
teardown() {
    local status=$? pid
    # Jobs still on the node are cancelled first, so that no job step outlives its slurmd.
    if [ -n "${SLURM_CONF:-}" ]; then
        scancel --full --quiet --user "$(id -un)" 2>/dev/null || true
        for _ in $(seq 50); do [ -z "$(squeue -h 2>/dev/null)" ] && break; sleep 0.1; done
        # A finished job's step still tidies up for a moment: slurmd knows while it does.
        for _ in $(seq 50); do [ -z "$(scontrol listpids 2>/dev/null | tail -n +2)" ] && break; sleep 0.1; done
    fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ]; then
        echo "--- logs in $tmp (kept) ---" >&2
        tail -n 20 "$tmp"/log/* "$tmp"/run/slurm/*.out 2>/dev/null >&2 || true
    else
        rm -rf "$tmp"
    fi
    exit "$status"
}
trap teardown EXIT

# Two free loopback ports, for slurmctld and slurmd.
read -r ctld_port d_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

mkdir -p "$tmp/munge" "$tmp/state" "$tmp/spool" "$tmp/log"
chmod 711 "$tmp/munge"
mungekey --create --keyfile "$tmp/munge.key"
chmod 400 "$tmp/munge.key"
# --force: munged refuses root and shared /tmp paths otherwise; this one is private to the test.
munged --foreground --force --socket "$tmp/munge/socket" --key-file "$tmp/munge.key" \
    --pid-file "$tmp/munge/munged.pid" --seed-file "$tmp/munge/seed" --log-file "$tmp/log/munged.log" \
    >"$tmp/log/munged.out" 2>&1 &
pids+=($!)

user=$(id -un)
host=$(hostname -s)  # slurmctld matches its own short name against SlurmctldHost
cat >"$tmp/slurm.conf" <<EOF
ClusterName=fleettest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$d_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$tmp/munge/socket
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
NodeName=fleetnode NodeHostname=$host NodeAddr=127.0.0.1 CPUs=4 State=UNKNOWN
PartitionName=fleet Nodes=fleetnode Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$tmp/slurm.conf

for _ in $(seq 50); do [ -S "$tmp/munge/socket" ] && break; sleep 0.1; done
[ -S "$tmp/munge/socket" ] || fail "munged did not start"
slurmctld -D -i -f "$SLURM_CONF" >"$tmp/log/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N fleetnode -f "$SLURM_CONF" >"$tmp/log/slurmd.out" 2>&1 &
pids+=($!)
for _ in $(seq 150); do
    [ "$(sinfo -h -n fleetnode -o %T 2>/dev/null)" = idle ] && break
    sleep 0.2
done
[ "$(sinfo -h -n fleetnode -o %T 2>/dev/null)" = idle ] || fail "the node did not come up"

cat >"$tmp/fill.json" <<'EOF'
{"attempts": 20, "networks": {"*": {"*": {"fill": 0.7, "load_seconds": [0.2, 1.5], "error": 0.1}}}}
EOF
cat >"$tmp/players.json" <<'EOF'
{"levels": [0, 1], "pauses": [0, 1], "home": 0.7, "quit_at_exit": 0.5, "watch_video": 0.5, "offline": 0.25, "max_seconds": 400}
EOF
models=(--fill-model "$tmp/fill.json" --player-model "$tmp/players.json")

"$src/scripts/fleet-slurm.sh" --out "$tmp/run" --fleet "$fleet" --shards 4 --sessions-per-shard 2 --seed 5 \
    --cpus-per-task 1 "${models[@]}" --wait >"$tmp/log/submit.out" 2>&1 || {
    cat "$tmp/log/submit.out" >&2
    fail "the cluster's run was not whole"
}
grep -q '^shards job [0-9]' "$tmp/log/submit.out" && grep -q '^merge job [0-9]' "$tmp/log/submit.out" ||
    fail "the job ids were not printed: $(cat "$tmp/log/submit.out")"

"$fleet" run --out "$tmp/single" --sessions 8 --seed 5 --workers 4 "${models[@]}" >"$tmp/log/single.out" 2>&1 ||
    fail "the single run failed: $(cat "$tmp/log/single.out")"
cmp "$tmp/run/summary.json" "$tmp/single/summary.json" || fail "the merge differs from the single run"
cmp "$tmp/run/sessions.jsonl" "$tmp/single/sessions.jsonl" || fail "the merged sessions.jsonl differs from the single run's"
for part in 0 1 2 3; do
    [ -f "$tmp/run/parts/part-000$part/summary.json" ] || fail "part $part left no summary"
done
# Whole sessions leave no folder in the shards (the default keeps the failed only).
kept=$(find "$tmp/run/parts" -mindepth 3 -maxdepth 3 -path '*/sessions/*' | wc -l)
failed=$(python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
print(len({f["session"] for f in s["violations"] + s["incomplete"]}))' "$tmp/run/summary.json")
[ "$kept" = "$failed" ] || fail "the shards kept $kept session folders for $failed failed sessions"
echo "PASS: four shards on Slurm merge to the single run"
