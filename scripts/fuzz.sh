#!/bin/sh
# Builds the fuzzers with clang and runs each for SECONDS (default 30):
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (targets: scan hypertext_reader form_import
#                                               repair_markers check_data; default all)
# Any crash, leak, time-out or broken invariant fails the script and leaves the input in
# build-fuzz/artifacts/. The seeds of fuzz/seeds and the pages of ../shared/corpus (read-only,
# when present) start each run; new inputs go to fuzz/corpus-run/TARGET, kept between runs.
set -eu
seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=${*:-scan hypertext_reader form_import repair_markers check_data}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QM_FUZZ_BUILD:-$root/build-fuzz}
jobs=${QM_FUZZ_BUILD_JOBS:-2}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DQM_FUZZ=ON -DQM_TESTS=OFF >/dev/null
for target in $targets; do
  cmake --build "$build" -j "$jobs" --target "qm_${target}_fuzzer"
done

artifacts="$build/artifacts"
mkdir -p "$artifacts"
for target in $targets; do
  corpus="$root/fuzz/corpus-run/$target"
  mkdir -p "$corpus"
  set -- "$corpus" "$root/fuzz/seeds"
  [ -d "$root/../shared/corpus" ] && set -- "$@" "$root/../shared/corpus/real" "$root/../shared/corpus/messy"
  dict=
  [ "$target" = scan ] && dict="-dict=$root/fuzz/scan.dict"
  echo "== fuzzing $target for $seconds s"
  # Messages of the engine go to the fuzzer's hook; the environment answer is only a fallback.
  QUILLMART_MSGBOX_ANSWER=yes "$build/fuzz/qm_${target}_fuzzer" \
      -max_total_time="$seconds" -max_len="${QM_FUZZ_MAX_LEN:-65536}" -timeout=20 \
      -rss_limit_mb=2048 $dict -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$@"
done
