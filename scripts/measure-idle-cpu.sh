#!/bin/sh
# CPU use of the game sitting idle in a window under Xvfb: the whole process (every thread,
# the GL driver's included) over a measured span after start-up.
#   scripts/measure-idle-cpu.sh [PROGRAM] [SECONDS] [extra plume options...]
# IDLE_SETTLE=S waits S seconds (default 3) after the start before measuring.
# Prints the share of one core, e.g. "idle CPU: 3.1 % of one core over 10 s".
set -eu
program=${1:-build/bin/plume}
span=${2:-10}
[ $# -ge 2 ] && shift 2 || shift $#
settle=${IDLE_SETTLE:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 800x1400x24" "$program" --data-dir "$data" --seconds $((span + settle + 3)) "$@" >/dev/null 2>&1 &
runner=$!
pid=""
for _ in $(seq 1 100); do
    pid=$(pgrep -n -f "^$program .*--data-dir $data" || true)
    [ -n "$pid" ] && break
    sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start" >&2; exit 1; }
sleep $settle
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
start=$(ticks "$pid")
t0=$(date +%s.%N)
sleep "$span"
end=$(ticks "$pid")
t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
wait "$runner" || true
awk -v a="$start" -v b="$end" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "idle CPU: %.1f %% of one core over %.1f s\n", (b - a) / hz / (t1 - t0) * 100, t1 - t0 }'
