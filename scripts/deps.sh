#!/usr/bin/env bash
# Installs the Debian packages Plume needs, only those that are missing.
# Sourced by run.sh and test.sh; quiet when nothing is missing.
PLUME_PACKAGES=(
  cmake g++ make ninja-build pkg-config mold
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2 xvfb xauth
  fonts-noto-cjk fonts-wqy-microhei fonts-dejavu-core
  clang libclang-rt-14-dev python3
  librsvg2-bin vorbis-tools libpcre2-dev
  apache2 rclone syncthing util-linux iproute2
)

plume_missing_packages() {
  local p missing=()
  for p in "${PLUME_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

plume_install_deps() {
  local missing
  missing=$(plume_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Plume needs these Debian packages. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    return 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null || { echo "apt-get update failed" >&2; return 1; }
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null || { echo "apt-get install failed" >&2; return 1; }
}

# Configures and builds one build folder. Args: DIR [extra cmake args...]
# PLUME_BUILD_TARGET, when set, builds that target only (run.sh: plume_runtime).
plume_build() {
  local dir=$1; shift
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  local targets=()
  [ -n "${PLUME_BUILD_TARGET:-}" ] && targets=(--target "$PLUME_BUILD_TARGET")
  # In CI and on small machines each layer compiles as one unit: least CPU in all, and a
  # file-scope name that two files of a layer share fails here whatever the batches are.
  local batch=8
  if [ "${CI:-}" = "true" ] || [ "$jobs" -le 4 ]; then batch=0; fi
  set -- -DPLUME_UNITY_BATCH="$batch" "$@"
  # Ninja lets a layer's and the tests' sources compile while the layer below still builds
  # (make waits for each library whole, leaving a core idle); a folder keeps its first generator.
  local generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@" >"$dir.configure.log" 2>&1 \
      || { cat "$dir.configure.log" >&2; return 1; }
  else
    cmake "$dir" "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; return 1; }
  fi
  if ! cmake --build "$dir" -j "$jobs" "${targets[@]}" >"$dir.build.log" 2>&1; then
    grep -E -A3 "error|Error" "$dir.build.log" | head -80 >&2
    echo "Build failed in $dir (full log: $dir.build.log)" >&2
    return 1
  fi
  grep -E "warning:" "$dir.build.log" | sort -u | head -20 >&2 || true
}
