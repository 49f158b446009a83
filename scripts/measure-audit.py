#!/usr/bin/env python3
"""Prints the audit's figures against its goals: generated sites of 2 000 and 20 000 pages of
about 10 KB, the audit's time against as many `quillmart check` processes as it has workers
over an even split of the same files, the growth from 2 000 to 20 000 pages and the peak memory.

Usage: measure-audit.py QUILLMART [--pages 2000,20000] [--jobs N] [--rounds R]
The audit and the checks run interleaved, R times each (default 5), so that load from other
work falls on both alike; the medians are compared.
Memory, in a further run of its own: /usr/bin/time -v's maximum resident size (the largest
single process of the run) and the sum over the main process and its workers, sampled every
50 ms from /proc."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SETTINGS = "HT2041|http://www.quillmart.com/|hilltop"
FILLER = ("<P>Our workshop makes every piece by hand from local wood and finishes it with oil and wax. "
          "Orders ship within three days; ask us about engraving and gift wrapping.</P>\n")


def page(n):
    hosted = ('<A HREF="http://www.quillmart.com/cgi-bin/shopping.pl?MerchantID=HT2041&SiteDirectory=hilltop'
              '&itemID=W{0}-{1}&itemDescription=Wooden%20item%20{1}&itemPrice={2}.95"><IMG SRC="../images/item.gif" '
              'WIDTH=80 HEIGHT=60></A>\n')
    paypal = ('<A HREF="https://www.paypal.com/xclick/business=shop@example.com&item_number=P{0}&item_name=Gift%20{0}'
              '&amount=4.00">Buy</A>\n')
    body = []
    for part in range(3):
        body.append(FILLER * 15)
        body.append(hosted.format(n % 500, part, n % 7 + part))
    body.append(paypal.format(n % 300) if n % 10 == 0 else "")
    body.append(FILLER * 12)
    return "<HTML><HEAD><TITLE>Page {}</TITLE></HEAD>\n<BODY>\n{}</BODY></HTML>\n".format(n, "".join(body))


def make_site(root, pages):
    os.makedirs(os.path.join(root, "images"))
    with open(os.path.join(root, "images", "item.gif"), "wb") as f:
        f.write(b"GIF89a")
    names = []
    for n in range(pages):
        folder = "part{:03d}".format(n // 200)
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        name = "{}/page{:05d}.html".format(folder, n)
        with open(os.path.join(root, name), "w") as f:
            f.write(page(n))
        names.append(name)
    return names


def tree_rss_kb(pid):
    """Summed resident size of a process and its descendants, in KB."""
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        try:
            with open("/proc/{}/status".format(p)) as f:
                match = re.search(r"VmRSS:\s+(\d+)", f.read())
            total += int(match.group(1)) if match else 0
            for task in os.listdir("/proc/{}/task".format(p)):
                with open("/proc/{}/task/{}/children".format(p, task)) as f:
                    todo += [int(c) for c in f.read().split()]
        except (FileNotFoundError, ProcessLookupError, PermissionError):
            pass
    return total


def time_audit(tool, site, jobs, env):
    start = time.perf_counter()
    result = subprocess.run([tool, "audit", site, "--settings", SETTINGS, "--jobs", str(jobs)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    if result.returncode not in (0, 1):
        sys.exit("audit failed")
    return time.perf_counter() - start


def measure_audit_memory(tool, site, jobs, env):
    """The audit's peak memory, in a run of its own (the sampling would disturb the times)."""
    command = ["/usr/bin/time", "-v", tool, "audit", site, "--settings", SETTINGS, "--jobs", str(jobs)]
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    peak_sum = 0
    while process.poll() is None:
        peak_sum = max(peak_sum, tree_rss_kb(process.pid))
        time.sleep(0.05)
    stderr = process.stderr.read().decode()
    max_rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", stderr).group(1))
    if process.returncode not in (0, 1):
        sys.exit("audit failed: " + stderr)
    return max_rss, peak_sum


def run_checks(tool, site, names, jobs, env):
    parts = [names[k::jobs] for k in range(jobs)]
    start = time.perf_counter()
    processes = [subprocess.Popen([tool, "check", "--settings", SETTINGS, "--quiet", *part], cwd=site,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env) for part in parts]
    for process in processes:
        process.wait()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--pages", default="2000,20000")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    args.tool = os.path.abspath(args.tool)
    temp = tempfile.mkdtemp(prefix="qm-audit-bench-")
    env = dict(os.environ, QUILLMART_REGISTRY=os.path.join(temp, "registry.db"), XDG_DATA_HOME=os.path.join(temp, "data"),
               XDG_CONFIG_HOME=os.path.join(temp, "config"), QUILLMART_RUNTIME=os.path.join(temp, "runtime"))
    times = {}
    try:
        for pages in [int(p) for p in args.pages.split(",")]:
            site = os.path.join(temp, "site{}".format(pages))
            names = make_site(site, pages)
            size = sum(os.path.getsize(os.path.join(site, n)) for n in names) / pages / 1024
            checks, audits = [], []
            for _ in range(args.rounds):
                checks.append(run_checks(args.tool, site, names, args.jobs, env))
                audits.append(time_audit(args.tool, site, args.jobs, env))
            check = sorted(checks)[len(checks) // 2]
            audit = sorted(audits)[len(audits) // 2]
            max_rss, peak_sum = measure_audit_memory(args.tool, site, args.jobs, env)
            times[pages] = audit
            print("{} pages (~{:.1f} KB each), {} jobs, median of {} rounds: audit {:.2f} s, {} check processes {:.2f} s, ratio {:.2f} "
                  "(goal <= 1.2); max RSS of one process {:.1f} MB, summed over main process and workers {:.1f} MB "
                  "(goal < 200 MB)".format(pages, size, args.jobs, args.rounds, audit, args.jobs, check, audit / check,
                                           max_rss / 1024, peak_sum / 1024))
            shutil.rmtree(site)
        if len(times) == 2:
            (small, t1), (large, t2) = sorted(times.items())
            print("growth {} -> {} pages: {:.2f}x (goal <= {:.1f}x)".format(small, large, t2 / t1, large / small * 1.05))
    finally:
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
