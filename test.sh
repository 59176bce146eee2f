#!/usr/bin/env bash
# Installs what is missing, builds Release into build/, runs every test with ctest.
# In CI (CI=true) the unit tests and the windowed ones (under xvfb) also run under
# AddressSanitizer + UBSan (build-asan/). Prints how long each stage took, and fails if the
# player's data folder changed while the tests ran.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

stages=()
stage_start=$SECONDS
stage_done() {
  stages+=("$(printf '%-17s %3d:%02d' "$1" $(((SECONDS - stage_start) / 60)) $(((SECONDS - stage_start) % 60)))")
  stage_start=$SECONDS
}
print_stages() {
  local status=$?
  rm -f "${guard_list:-}"
  [ "${#stages[@]}" -gt 0 ] || return "$status"
  echo "Stage times (min:s):"
  printf '  %s\n' "${stages[@]}"
  printf '  %-17s %3d:%02d\n' total $((SECONDS / 60)) $((SECONDS % 60))
  return "$status"
}
trap print_stages EXIT

plume_install_deps
stage_done install

# The player's data folder, as the game finds it; the tests run with their own.
player_data="${XDG_DATA_HOME:-$HOME/.local/share}/plume"
guard_list=$(mktemp)
python3 tests/dataguard/data_guard.py snapshot "$guard_list" "$player_data"

jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
plume_build build
stage_done "Release build"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
stage_done "Release tests"
if [ "${CI:-}" = "true" ] || [ "${PLUME_TEST_SANITIZE:-}" = "1" ]; then
  mkdir -p build-asan
  plume_build build-asan -DPLUME_SANITIZE=ON -DPLUME_BENCH=OFF
  stage_done "sanitizer build"
  (cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 900 -L 'unit|xvfb')
  stage_done "sanitizer tests"
fi

if ! guard=$(python3 tests/dataguard/data_guard.py compare "$guard_list"); then
  echo "$guard" >&2
  exit 1
fi
