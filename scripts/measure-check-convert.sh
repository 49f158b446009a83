#!/bin/sh
# Prints the page check's and the page conversion's figures against their goals: time against
# a memchr pass and against gumbo (Google Benchmark, check_convert_bench), instructions per byte
# under callgrind, and "quillmart check" over the corpus pages against gumbo over the same files.
#   scripts/measure-check-convert.sh
# QM_SHARED_DIR names the shared folder (default: ../shared beside the checkout).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QM_BENCH_BUILD:-$root/build-bench}
shared=${QM_SHARED_DIR:-$root/../shared}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BENCH=ON \
    -DQM_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target check_convert_bench quillmart >/dev/null
bench=$build/bench/check_convert_bench

# The repetitions of all rows run in random order, so that load from other work on this shared
# machine falls on every row alike. Gumbo's parse of the 100 MB page takes minutes: it runs once.
echo "== Time (Google Benchmark, median of 5 interleaved runs; gumbo at 100 MB once; CPU time) =="
"$bench" --benchmark_filter=-BM_Gumbo/100 --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/bench.json" --benchmark_out_format=json >/dev/null 2>"$out/bench.err"
"$bench" --benchmark_filter=BM_Gumbo/100 --benchmark_out="$out/gumbo100.json" \
    --benchmark_out_format=json >/dev/null 2>/dev/null
grep -E "^Load Average" "$out/bench.err" || true
python3 - "$out/bench.json" "$out/gumbo100.json" <<'PY'
import json, sys
times = {}
runs = json.load(open(sys.argv[1]))["benchmarks"] + json.load(open(sys.argv[2]))["benchmarks"]
for run in runs:
    if run.get("aggregate_name", "median") != "median":
        continue
    name, size = run["run_name"].split("/")[:2]
    times.setdefault(int(size), {})[name.removeprefix("BM_")] = run["cpu_time"]
print(f"{'page':>6} {'memchr':>9} {'check':>9} {'convert':>9} {'gumbo':>10}  {'check/memchr':>12} {'gumbo/check':>11} {'gumbo/convert':>13}")
for size, t in sorted(times.items()):
    check, convert, gumbo, memchr = t["CheckData"], t["ConvertToHypertext"], t["Gumbo"], t["Memchr"]
    goal = lambda x: "met" if x >= 20 else "MISSED"
    print(f"{size:>3} MB {memchr:7.2f}ms {check:7.2f}ms {convert:7.2f}ms {gumbo:8.1f}ms  {check / memchr:11.2f}x "
          f"{gumbo / check:6.1f}x {goal(gumbo / check):>4} {gumbo / convert:7.1f}x {goal(gumbo / convert)}")
print("(goals: at least 20x faster than gumbo)")
PY

echo
echo "== Instructions (valgrind --tool=callgrind, the operation alone) =="
count() {  # count check|convert SIZE_MB
    function=$([ "$1" = check ] && echo 'qm::CheckData*' || echo 'qm::ConvertToHypertext*')
    valgrind --tool=callgrind --toggle-collect="$function" --callgrind-out-file="$out/cg.out" \
        "$bench" --once "$1" "$2" >/dev/null 2>&1
    sed -n 's/^summary: *//p;s/^totals: *//p' "$out/cg.out" | head -n 1
}
for operation in check convert; do
    one=$(count $operation 1); ten=$(count $operation 10)
    python3 - "$operation" "$one" "$ten" <<'PY'
import sys
operation, one, ten = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
per_byte, ratio = one / (1 << 20), ten / one
print(f"{operation:8} 1 MB: {per_byte:5.1f} per byte (goal <= 30: {'met' if per_byte <= 30 else 'MISSED'}), "
      f"10 MB / 1 MB: {ratio:.2f} (goal <= 10.3: {'met' if ratio <= 10.3 else 'MISSED'})")
PY
done

echo
echo "== quillmart check over the corpus pages against gumbo over the same files (CPU time) =="
if [ -d "$shared/corpus/messy" ] && [ -d "$shared/corpus/html5lib" ]; then
    python3 - "$build/quillmart" "$bench" "$shared/corpus" <<'PY'
import glob, resource, subprocess, sys
tool, bench, corpus = sys.argv[1:]
files = sorted(glob.glob(corpus + "/messy/*.html")) + sorted(glob.glob(corpus + "/html5lib/*.html"))
settings = "M42|http://www.quillmart.com/|shop|$|1|Shop|ReviewCheckout|Fixed"
def cpu(command):  # CPU seconds of the command and its children, process start-up included
    best = None
    for _ in range(3):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        spent = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best = spent if best is None else min(best, spent)
    return best
check = cpu([tool, "check", "--settings", settings, "--quiet", "--no", *files])
gumbo = cpu([bench, "--gumbo-files", *files])
ratio = gumbo / check
print(f"{len(files)} files: quillmart check {check * 1000:.0f} ms, gumbo {gumbo * 1000:.0f} ms: "
      f"{ratio:.1f}x (goal >= 10x: {'met' if ratio >= 10 else 'MISSED'}); best of 3 runs each")
PY
else
    echo "corpus not found under $shared: skipped"
fi
