#!/usr/bin/env python3
"""SIGKILL at random moments while quillmart rewrites a large page in place (convert --in-place
and add --in-place): afterwards the page is the original or the new page, and every backup
present is whole. Usage: quillmart_kill_test.py QUILLMART [RUNS]"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

QM = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 15
SETTINGS = "PayPal|s@x.com"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def environment(folder):
    return dict(os.environ, QUILLMART_REGISTRY=os.path.join(folder, "registry.db"),
                QUILLMART_RUNTIME=os.path.join(folder, "run"), XDG_DATA_HOME=os.path.join(folder, "data"),
                XDG_CONFIG_HOME=os.path.join(folder, "config"))


def large_page():
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "shop.html")) as f:
        shop = f.read()
    body = shop[shop.index("<table>"):shop.index("</table>") + 8]
    return ("<html><body>\r\n" + body * 4000 + "</body></html>\r\n").encode()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def backups(folder):
    found = [os.path.join(folder, n) for n in os.listdir(folder) if ".qmbk" in n]
    original = os.path.join(folder, "Original")
    if os.path.isdir(original):
        found += [os.path.join(original, n) for n in os.listdir(original) if not n.startswith(".")]
    return found


def kill_runs(name, args, page, new_page, seconds):
    whole_runs = 0
    for run in range(RUNS):
        folder = tempfile.mkdtemp()
        try:
            with open(os.path.join(folder, "big.html"), "wb") as f:
                f.write(page)
            process = subprocess.Popen([QM] + args, cwd=folder, env=environment(folder),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(random.uniform(0, seconds))
            process.send_signal(signal.SIGKILL)
            code = process.wait()
            whole_runs += code == 0
            now = read(os.path.join(folder, "big.html"))
            check(f"{name} run {run}: the page is the original or the new one", now in (page, new_page),
                  f"{len(now)} bytes")
            for backup in backups(folder):
                check(f"{name} run {run}: {os.path.basename(backup)} is whole", read(backup) == page,
                      f"{len(read(backup))} of {len(page)} bytes")
        finally:
            shutil.rmtree(folder)
    return whole_runs


def expected(args, page):
    """The new page and how long a whole run takes."""
    folder = tempfile.mkdtemp()
    try:
        with open(os.path.join(folder, "big.html"), "wb") as f:
            f.write(page)
        started = time.time()
        subprocess.run([QM] + args, cwd=folder, env=environment(folder), capture_output=True, check=True)
        return read(os.path.join(folder, "big.html")), time.time() - started
    finally:
        shutil.rmtree(folder)


page = large_page()
for name, args in (("convert", ["convert", "--settings", SETTINGS, "big.html", "--in-place"]),
                   ("add", ["add", "big.html", "--picture", "1", "--id", "K1", "--site-directory", "d",
                            "--in-place"])):
    new_page, seconds = expected(args, page)
    check(f"{name} changes the page", new_page != page)
    finished = kill_runs(name, args, page, new_page, seconds * 1.2)
    print(f"{name}: {RUNS} runs killed within {seconds * 1.2:.2f} s, {finished} finished first")
for failure in failures:
    print("FAIL", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
