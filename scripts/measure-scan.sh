#!/bin/sh
# Prints the page scanner's figures against its goals: time against a memchr pass and against
# gumbo (Google Benchmark, page_scan_bench), instructions per byte under callgrind (scan_once,
# minus a run that only generates the page) and heap memory beyond the page.
#   scripts/measure-scan.sh [BENCHMARK_FILTER]
# The default filter runs every page (the 100 MB gumbo parse alone takes a few seconds).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QM_BENCH_BUILD:-$root/build-bench}
filter=${1:-.}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BENCH=ON \
    -DQM_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target page_scan_bench scan_once >/dev/null

# The repetitions of all rows are run in random order, so that a spell of load from other work
# on this shared machine falls on every row alike instead of on one.
echo "== Time (Google Benchmark, median of 5 interleaved runs; CPU time) =="
"$build/bench/page_scan_bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$out/bench.json" \
    --benchmark_out_format=json >/dev/null 2>"$out/bench.err"
# Other work on the machine slows every row alike only roughly: the load is printed with them.
grep -E "^Load Average" "$out/bench.err" || true
python3 - "$out/bench.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
times, sizes = {}, {}
for run in runs:
    if run.get("aggregate_name") != "median" or run.get("error_occurred"):
        continue
    kind, page = run["run_name"].split("/", 1)
    page = page.rsplit("/real_time", 1)[0]
    times.setdefault(page, {})[kind] = (run["cpu_time"], run["real_time"], run["time_unit"])
    if kind == "Memchr":  # the page's size, from the rate and the time of one pass
        seconds = run["real_time"] * {"us": 1e-6, "ms": 1e-3, "ns": 1e-9, "s": 1}[run["time_unit"]]
        sizes[page] = run["bytes_per_second"] * seconds
print(f"{'page':44} {'cleanup+scan':>13} {'memchr':>10} {'gumbo':>12} {'x memchr':>9} {'gumbo/x':>8}  goals")
for page, t in times.items():
    if "CleanupScan" not in t or "Memchr" not in t:
        continue
    scan, memchr = t["CleanupScan"][0], t["Memchr"][0]
    unit = t["CleanupScan"][2]
    vs_memchr = scan / memchr
    line = f"{page:44} {scan:10.1f} {unit:2} {memchr:7.1f} {unit:2} "
    if "Gumbo" in t:
        vs_gumbo = t["Gumbo"][0] / scan
        line += f"{t['Gumbo'][0]:9.0f} {unit:2} {vs_memchr:8.2f}x {vs_gumbo:7.1f}x "
    else:
        vs_gumbo = None
        line += f"{'-':>12} {vs_memchr:8.2f}x {'-':>8} "
    goals = []
    if sizes.get(page, 0) >= 1e6:
        goals.append("memchr<=4x " + ("met" if vs_memchr <= 4 else "MISSED"))
    if vs_gumbo is not None:
        goals.append("gumbo>=50x " + ("met" if vs_gumbo >= 50 else "MISSED"))
    print(line + " " + ", ".join(goals))
print("(the 4x goal applies to pages of 1 MB or more; smaller pages are listed for reference)")
PY

echo
echo "== Instructions (valgrind --tool=callgrind, scan_once; generation subtracted) =="
count() {  # count BYTES [args]: instructions of one scan_once run
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" "$build/bench/scan_once" "$@" \
        >/dev/null 2>&1
    sed -n 's/^summary: *//p;s/^totals: *//p' "$out/cg.out" | head -n 1
}
one=$((1 << 20)); ten=$((10 << 20))
full1=$(count $one); gen1=$(count $one --generate-only)
full10=$(count $ten); gen10=$(count $ten --generate-only)
python3 - "$one" "$full1" "$gen1" "$ten" "$full10" "$gen10" <<'PY'
import sys
one, full1, gen1, ten, full10, gen10 = map(int, sys.argv[1:])
i1, i10 = full1 - gen1, full10 - gen10
per_byte = i1 / one
ratio = i10 / i1
print(f"1 MB page:  {i1:,} instructions, {per_byte:.2f} per byte  (goal <= 12: {'met' if per_byte <= 12 else 'MISSED'})")
print(f"10 MB page: {i10:,} instructions, {i10 / ten:.2f} per byte")
print(f"10 MB / 1 MB: {ratio:.2f}  (goal <= 10.3: {'met' if ratio <= 10.3 else 'MISSED'})")
PY

echo
echo "== Heap beyond the page (scan_once counts operator new; 1 MB and 10 MB pages) =="
for bytes in $one $ten; do
    for place in plain link cart form; do
        printf '%9d bytes, selection %-5s: ' "$bytes" "$place"
        "$build/bench/scan_once" "$bytes" --selection "$place" | sed -n 's/^peak heap beyond the page //p'
    done
done
echo "(goal: at most one copy of the page; the copy's allocation is the page rounded to 4 KiB)"
echo
echo "== Peak resident memory (/usr/bin/time -v), 10 MB page, selection in a link =="
rss() { /usr/bin/time -v "$build/bench/scan_once" "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
gen=$(rss $ten --generate-only); full=$(rss $ten --selection link)
echo "generate only ${gen} KB, clean-up + scan ${full} KB: ${full} - ${gen} = $((full - gen)) KB beyond (page $((ten / 1024)) KB)"
