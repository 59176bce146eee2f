#!/usr/bin/env bash
# Installs what is missing, builds Release into build/, runs every test with ctest.
# In CI (CI=true) the unit tests and the windowed ones (under xvfb) also run under
# AddressSanitizer + UBSan (build-asan/).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
plume_install_deps
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
plume_build build
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
if [ "${CI:-}" = "true" ] || [ "${PLUME_TEST_SANITIZE:-}" = "1" ]; then
  mkdir -p build-asan
  plume_build build-asan -DPLUME_SANITIZE=ON -DPLUME_BENCH=OFF
  (cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 900 -L 'unit|xvfb')
fi
