#!/bin/sh
# Builds the page fuzzer with clang and runs it for SECONDS (default 30); any crash, leak,
# time-out or broken invariant fails the script and leaves the input in build-fuzz/artifacts/.
# The seeds of fuzz/seeds and the pages of ../shared/corpus (read-only, when present) start the
# run; new inputs go to fuzz/corpus-run/, kept between runs.
set -eu
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QM_FUZZ_BUILD:-$root/build-fuzz}
jobs=${QM_FUZZ_BUILD_JOBS:-2}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DQM_FUZZ=ON -DQM_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target qm_scan_fuzzer

corpus="$root/fuzz/corpus-run"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
set -- "$corpus" "$root/fuzz/seeds"
[ -d "$root/../shared/corpus" ] && set -- "$@" "$root/../shared/corpus"

# Messages of the engine go to the fuzzer's hook; the environment answer is only a fallback.
QUILLMART_MSGBOX_ANSWER=yes "$build/fuzz/qm_scan_fuzzer" \
    -max_total_time="$seconds" -max_len="${QM_FUZZ_MAX_LEN:-65536}" -timeout=20 \
    -rss_limit_mb=2048 -dict="$root/fuzz/scan.dict" -print_final_stats=1 -artifact_prefix="$artifacts/" "$@"
