#!/usr/bin/env bash
# Installs what is missing, builds Release into build/, starts the game.
# With no display the game runs headless for a few seconds and exits.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
plume_install_deps
mkdir -p build
plume_build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running Plume headless for 3 seconds."
  exec build/bin/plume --headless --seconds 3 "$@"
fi
exec build/bin/plume "$@"
