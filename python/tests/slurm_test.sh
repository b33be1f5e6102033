#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's Slurm way on a real one-host cluster: munged, slurmctld and slurmd from Debian's
# packages, configured in a temporary folder and reached on 127.0.0.1 only, run the README's
# job array (sbatch --array ... --wait); the shards merged by rmcodes-lab merge must equal one
# run of the same command. Every daemon is stopped and the folder removed on any way out.
# Exit 77 (skipped) where it cannot run: not root, or Slurm or munge not installed.
#   slurm_test.sh README RMCODES_LAB
set -euo pipefail
readme=$1
lab=$(realpath "$2")

skip() {
  echo "SKIPPED: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "slurmd runs jobs as their user and needs root; run as root"
for command in munged mungekey slurmctld slurmd sbatch sinfo; do
  command -v "$command" >/dev/null || skip "$command not found (apt-get install slurm-wlm munge)"
done

scratch=$(mktemp -d /tmp/rmcodes-slurm.XXXXXX)
chmod 755 "$scratch"
stop() {
  # Only the daemons this test started, by the ids they wrote; each given a moment to end.
  for name in slurmd slurmctld munged; do
    if [ -s "$scratch/$name.pid" ]; then
      pid=$(cat "$scratch/$name.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
      fi
    fi
  done
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 1' INT TERM

# The job's two blocks of the README: the job file, and the lines that submit it and merge.
extract() {
  awk -v marker="$1" '
    index($0, marker) { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$readme"
}
job=$(extract "<!-- slurm: the job file")
submit=$(extract "<!-- slurm: submit and merge")
[ -n "$job" ] && [ -n "$submit" ] || { echo "the README holds no Slurm blocks" >&2; exit 1; }
file=$(printf '%s\n' "$submit" | sed -n 's/^sbatch .* \([^ ]*\.sbatch\)$/\1/p')
[ -n "$file" ] || { echo "the README's lines submit no .sbatch file" >&2; exit 1; }

free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
mkdir -p "$scratch/state" "$scratch/spool" "$scratch/work" "$scratch/one"
mungekey --create --keyfile "$scratch/munge.key" --force
munged --key-file "$scratch/munge.key" --socket "$scratch/munge.socket" \
  --pid-file "$scratch/munged.pid" --log-file "$scratch/munged.log" \
  --seed-file "$scratch/munge.seed" --force

cat > "$scratch/slurm.conf" <<CONF
ClusterName=rmcodes-test
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
AuthType=auth/munge
AuthInfo=socket=$scratch/munge.socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SwitchType=switch/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
SchedulerType=sched/builtin
NodeName=rmnode NodeAddr=127.0.0.1 NodeHostname=$(hostname) CPUs=4 State=UNKNOWN
PartitionName=test Nodes=rmnode Default=YES MaxTime=10 State=UP
CONF
export SLURM_CONF=$scratch/slurm.conf
slurmctld -i
slurmd -N rmnode
for _ in $(seq 100); do
  sinfo -h -N -o %t 2>/dev/null | grep -q idle && break
  sleep 0.2
done
sinfo -h -N -o %t | grep -q idle || {
  echo "the node did not come up" >&2
  tail -n 20 "$scratch"/slurm*.log >&2
  exit 1
}
# Every socket of the daemons on the loopback address.
if ss -Hltnp 2>/dev/null | grep -E 'slurm(ctld|d)' | grep -v -E '127\.0\.0\.1:'; then
  echo "a daemon listens beyond the loopback address" >&2
  exit 1
fi

export PATH="$(dirname "$lab"):$PATH"
printf '%s\n' "$job" > "$scratch/work/$file"
(cd "$scratch/work" && timeout 120 sh -e -c "$submit")
merged=$(ls "$scratch/work/"*.csv | grep -v -- '-[0-9]*\.csv$' | head -1)

# One run: the job file's command as a single task of one shard.
cp "$scratch/work/$file" "$scratch/one/"
(cd "$scratch/one" && SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_COUNT=1 SLURM_CPUS_PER_TASK=2 \
  sh "$file")
without_time() { cut -d, -f1-20,22- "$1"; }  # us_per_word, the 21st, left out
shards=$(ls "$scratch/work/"*-[0-9]*.csv | wc -l)
[ "$shards" -gt 1 ] || { echo "the job array wrote $shards shard files" >&2; exit 1; }
if ! diff <(without_time "$merged") <(without_time "$(ls "$scratch/one/"*.csv)"); then
  echo "the merged shards differ from one run" >&2
  exit 1
fi
echo "the $shards shards of the job array, merged, equal one run ($(($(wc -l < "$merged") - 1)) rows)"
