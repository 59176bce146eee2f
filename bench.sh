#!/usr/bin/env bash
# Runs the budget benchmarks and prints one table: each measure, its goal, the measured min and
# median of several runs, and min / goal (at most 1 meets a goal). The machine should be quiet:
# these are wall and CPU times.
#   ./bench.sh            everything, the random player's session an hour of game time
#   ./bench.sh --quick    the session 5 minutes of game time (its row says so)
#   ./bench.sh --no-build use build/ as it is
# BENCH_RUNS=N sets the runs per measure (default 5; start-up takes 2 N).
set -euo pipefail
cd "$(dirname "$0")"
quick=0
build=1
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --no-build) build=0 ;;
    *) echo "usage: ./bench.sh [--quick] [--no-build]" >&2; exit 2 ;;
  esac
done
if [ "$build" = 1 ]; then
  source scripts/deps.sh
  plume_install_deps
  mkdir -p build
  for target in plume_runtime bench_startup bench_session bench_device_load bench_game_state; do
    PLUME_BUILD_TARGET=$target plume_build build
  done
fi
BENCH_QUICK=$quick exec python3 scripts/bench-table.py build
