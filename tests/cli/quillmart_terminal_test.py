#!/usr/bin/env python3
"""The quillmart command on a terminal (a pseudo-terminal): the library's question is asked and
"y" and "n" are taken; Ctrl-C during a long run over several pages leaves each page as it was or
fully converted, names the pages done, exits 130, and leaves no temporary file.
Usage: quillmart_terminal_test.py QUILLMART"""
import os
import pty
import select
import signal
import sys
import tempfile
import time

QM = os.path.abspath(sys.argv[1])
BROKEN = b"<HTML><BODY>\r\n<P>x</QuillmartShopCart></P>\r\n</BODY></HTML>\r\n"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def environment(folder):
    return dict(os.environ, QUILLMART_REGISTRY=os.path.join(folder, "registry.db"),
                QUILLMART_RUNTIME=os.path.join(folder, "run"), XDG_DATA_HOME=os.path.join(folder, "data"),
                XDG_CONFIG_HOME=os.path.join(folder, "config"), QUILLMART_SERVER="127.0.0.1:9",
                QUILLMART_FTP_SERVER="127.0.0.1:9", QUILLMART_CONNECT_TIMEOUT="1",
                QUILLMART_TRANSFER_TIMEOUT="2", QUILLMART_OPEN=os.path.join(folder, "open.sh"))


def spawn(args, folder):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        env = environment(folder)
        env.pop("QUILLMART_MSGBOX_ANSWER", None)
        os.execve(QM, [QM] + args, env)
    return pid, fd


def read_until(fd, text, seconds):
    seen = b""
    end = time.time() + seconds
    while text not in seen and time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    return seen


def finish(pid, fd):
    seen = read_until(fd, b"\x00never\x00", 10)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return os.waitstatus_to_exitcode(status), seen


def test_questions():
    for answer, expect_sent in ((b"n\r", False), (b"y\r", True)):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "c.html"), "wb") as f:
                f.write(BROKEN)
            # The support submission may end by opening the support page: the opener records it.
            opener = os.path.join(folder, "open.sh")
            with open(opener, "w") as f:
                f.write(f"#!/bin/sh\necho \"$1\" >> {folder}/opened\n")
            os.chmod(opener, 0o755)
            pid, fd = spawn(["cleanup", "c.html", "--in-place"], folder)
            asked = read_until(fd, b"[y/n] ", 10)
            check("the question is asked", b"submit your file" in asked and b"[y/n] " in asked, asked)
            os.write(fd, answer)
            code, rest = finish(pid, fd)
            trace = asked + rest
            check(f"answer {answer!r}: the page is repaired", code == 0 and b"repaired" in trace, trace)
            # Sending tries the upload (no server answers here) and may open the support page.
            sent = b"to upload" in rest or os.path.exists(os.path.join(folder, "opened"))
            check(f"answer {answer!r}: support upload {'tried' if expect_sent else 'not tried'}",
                  sent == expect_sent, rest)


def make_pages(folder, count):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "shop.html")) as f:
        shop = f.read()
    body = shop[shop.index("<table>"):shop.index("</table>") + 8]
    page = ("<html><body>\r\n" + body * 2500 + "</body></html>\r\n").encode()
    names = []
    for i in range(count):
        name = f"h{i}.html"
        with open(os.path.join(folder, name), "wb") as f:
            f.write(page)
        names.append(name)
    return page, names


def test_interrupt():
    settings = "PayPal|s@x.com"
    with tempfile.TemporaryDirectory() as folder:
        page, names = make_pages(folder, 6)
        # The converted page, from a run to standard output (which writes nothing).
        import subprocess
        converted = subprocess.run([QM, "convert", "--settings", settings, names[0]], cwd=folder, capture_output=True,
                                   env=environment(folder)).stdout
        check("the pages convert", converted and converted != page)
        pid, fd = spawn(["convert", "--settings", settings, "--in-place"] + names, folder)
        seen = read_until(fd, b"converted", 20)
        os.write(fd, b"\x03")  # Ctrl-C as the terminal sends it
        code, rest = finish(pid, fd)
        output = seen + rest
        check("Ctrl-C exits 130", code == 130, f"{code} {output}")
        check("the message names the pages done", b"interrupted; pages done: h0.html" in output, output)
        done = 0
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                now = f.read()
            check(f"{name} is whole", now in (page, converted), len(now))
            done += now == converted
        check("some pages were left as they were", 0 < done < len(names), done)
        left = [n for n in os.listdir(folder) if "qmtmp" in n or "qmnew" in n]
        left += [n for n in os.listdir(os.path.join(folder, "Original")) if "qmtmp" in n or "qmnew" in n]
        check("no temporary file is left", not left, left)
        for name in os.listdir(os.path.join(folder, "Original")):
            with open(os.path.join(folder, "Original", name), "rb") as f:
                check(f"the backup {name} is whole", f.read() == page)


test_questions()
test_interrupt()
for failure in failures:
    print("FAIL", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
