#!/usr/bin/env bash
# Installs what is missing, builds what the game needs (Release, into build/; not the tests or
# benchmarks) and starts the game. With no display the game runs headless for a few seconds,
# writes a picture of the home screen and says where.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
plume_install_deps
mkdir -p build
PLUME_BUILD_TARGET=plume_runtime plume_build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$PWD/build/home.png"
  echo "No display found: running Plume headless for 3 seconds."
  build/bin/plume --headless --seconds 3 --screenshot "$shot" "$@"
  echo "A picture of the home screen is in $shot"
  exit 0
fi
exec build/bin/plume "$@"
