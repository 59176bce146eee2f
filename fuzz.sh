#!/usr/bin/env bash
# Runs one libFuzzer target for a while: ./fuzz.sh TARGET SECONDS
# TARGET is a short name (base64, encrypt_prefs, prefs_file, nrbf, ...). Builds with clang
# into build-fuzz/, seeds from tests/fixtures, keeps the growing corpus in
# build-fuzz/fuzz-work/TARGET and crash inputs in build-fuzz/fuzz-crashes/TARGET.
# A crash found belongs in tests/fuzz/regressions/TARGET/ so every test run replays it.
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
source scripts/deps.sh
plume_install_deps
dir=build-fuzz
mkdir -p "$dir"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUME_FUZZ=ON \
    -DPLUME_TESTS=ON -DPLUME_BENCH=OFF >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
else
  # Re-glob, so a target added since the last configure is known.
  cmake "$dir" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
fi
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target "fuzz_$target" >"$dir.build.log" 2>&1 \
  || { grep -E -A3 "error" "$dir.build.log" | head -60 >&2; echo "build failed (log: $dir.build.log)" >&2; exit 1; }
python3 tests/fuzz/make_corpus.py tests/fixtures "$dir/fuzz-corpus" content
work="$dir/fuzz-work/$target"
crashes="$dir/fuzz-crashes/$target"
mkdir -p "$work" "$crashes"
inputs=("$work" "$dir/fuzz-corpus/$target")
[ -d "tests/fuzz/regressions/$target" ] && inputs+=("tests/fuzz/regressions/$target")
exec "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -artifact_prefix="$crashes/" "${inputs[@]}"
