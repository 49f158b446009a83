#!/usr/bin/env python3
"""A second cartlink start that only hands its command line over, against a program that links
Qt Widgets and returns at once, interleaved in one run. Usage: cartlink_handover.py CARTLINK EMPTY [RUNS]"""
import os, statistics, subprocess, sys, tempfile, time

cartlink, empty = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 40
root = tempfile.mkdtemp(prefix="cartlink-bench-")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QUILLMART_RUNTIME=os.path.join(root, "run"),
           QUILLMART_REGISTRY=os.path.join(root, "registry.db"), XDG_DATA_HOME=os.path.join(root, "data"),
           XDG_CONFIG_HOME=os.path.join(root, "cfg"), QUILLMART_WINDIR=os.path.join(root, "win"))
first = subprocess.Popen([cartlink], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window_ready():
    folder = os.path.join(root, "run")
    return os.path.isdir(folder) and any(n.startswith("hwnd-") for n in os.listdir(folder))


deadline = time.time() + 20
while time.time() < deadline and not window_ready():
    time.sleep(0.05)
time.sleep(0.5)


def timed(command):
    start = time.perf_counter()
    code = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    return time.perf_counter() - start, code


hand_over, baseline, failed = [], [], 0
try:
    for _ in range(runs):
        seconds, code = timed([cartlink, "/AddNewButtons"])
        hand_over.append(seconds)
        failed += code != 0
        baseline.append(timed([empty])[0])
finally:
    first.terminate()
    first.wait()
h, b = statistics.median(hand_over), statistics.median(baseline)
print("second start (hand-over): median %.2f ms, min %.2f ms" % (h * 1000, min(hand_over) * 1000))
print("Qt Widgets program returning at once: median %.2f ms, min %.2f ms" % (b * 1000, min(baseline) * 1000))
print("ratio %.2f (goal at most 2.00), %d hand-over(s) failed, %d runs each" % (h / b, failed, runs))
sys.exit(0 if failed == 0 and h <= 2 * b else 1)
