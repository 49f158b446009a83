#!/usr/bin/env python3
"""The road of one button through the real programs, as separate processes under Xvfb:
cartlink started as an editor's tool starts qmeditor on the picture at the cursor; the test
types into the real window and presses OK with xdotool; the page on disk then holds the button.
A screenshot of the screen is saved at each step. Usage: cartlink_e2e.py STAGE SHOTS FIXTURE."""
import os, random, shutil, subprocess, sys, tempfile, time

STAGE, SHOTS, FIXTURE = sys.argv[1:4]
BIN = os.path.join(STAGE, "bin")
os.makedirs(SHOTS, exist_ok=True)
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


class Screen:
    """An Xvfb display of its own (-displayfd), and the environment every program gets."""

    def __init__(self, root):
        self.env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.log = os.path.join(root, "xvfb.log")
        for _ in range(5):  # another test may take the same display number at the same moment
            if self.start_xvfb():
                break
        else:
            raise SystemExit("Xvfb could not be started")
        print("display " + self.env["DISPLAY"], flush=True)
        for name, sub in [("QUILLMART_RUNTIME", "run"), ("XDG_DATA_HOME", "data"), ("XDG_CONFIG_HOME", "cfg"),
                          ("QUILLMART_WINDIR", "win"), ("QUILLMART_PROGRAM_FILES", "pf")]:
            os.makedirs(os.path.join(root, sub), mode=0o700)
            self.env[name] = os.path.join(root, sub)
        self.env.update(QUILLMART_REGISTRY=os.path.join(root, "registry.db"), QUILLMART_SERVER="127.0.0.1:9",
                        QUILLMART_OPEN="true", QUILLMART_CONNECT_TIMEOUT="1", QUILLMART_TRANSFER_TIMEOUT="2")
        self.env.pop("XDG_RUNTIME_DIR", None)

    def start_xvfb(self):
        # Other runs may not share this /tmp (its lock files) but do share the abstract X sockets,
        # so the display is a random free one, confirmed ready through -displayfd (a file here:
        # a test runner may start us with the standard descriptors closed).
        wanted = ":%d" % random.randint(200, 2000)
        ready = open(self.log + ".display", "w+")
        self.xvfb = subprocess.Popen(["Xvfb", wanted, "-displayfd", str(ready.fileno()), "-noreset", "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp"], pass_fds=[ready.fileno()],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(self.log, "w"))
        number = ""
        for _ in range(100):
            ready.seek(0)
            number = ready.read().strip()
            if number or self.xvfb.poll() is not None:
                break
            time.sleep(0.05)
        ready.close()
        self.env["DISPLAY"] = ":" + number
        probe = self.run("xdotool", "getdisplaygeometry")
        if ":" + number == wanted and self.xvfb.poll() is None and probe.returncode == 0:
            return True
        print("Xvfb on %s: exit %s, probe %s, %s" % (wanted, self.xvfb.poll(), probe.stderr.strip(),
                                                    open(self.log).read()[-300:]), flush=True)
        self.close()
        return False

    def run(self, *args, **kw):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=30, **kw)

    def shot(self, name):
        self.run("import", "-window", "root", os.path.join(SHOTS, name + ".png"))

    def window(self, title, timeout=20, other_than=()):
        end = time.time() + timeout
        while time.time() < end:
            found = [w for w in self.run("xdotool", "search", "--name", title).stdout.split() if w not in other_than]
            if found:
                return found[0]
            time.sleep(0.2)
        return None

    def focus(self, window):
        # No window manager runs here: the window gets the focus as a click would give it.
        self.run("xdotool", "windowfocus", "--sync", window)

    def click(self, window, x, y):
        self.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")

    def type(self, text):
        self.run("xdotool", "type", "--delay", "20", text)

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()


def wait_exit(process, timeout=20):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def fill_buy_button(screen, step, item, description, price, other_than=()):
    editor = screen.window("Add/Modify Shopping", other_than=other_than)
    check(editor is not None, step + ": qmeditor opens on the picture")
    if editor is None:
        return False
    screen.focus(editor)
    time.sleep(0.5)
    screen.shot(step + "-1-editor")
    screen.click(editor, 370, 64)  # Item ID
    screen.type(item)
    screen.click(editor, 370, 92)  # Description
    screen.type(description)
    screen.click(editor, 370, 120)  # Price
    screen.type(price)
    time.sleep(0.3)
    screen.shot(step + "-2-typed")
    screen.click(editor, 385, 454)  # OK
    return True


def line_column(text, needle):
    at = text.index(needle)
    line = text.count("\n", 0, at) + 1
    return at, line, at - (text.rfind("\n", 0, at) + 1) + 1


def check_page(path, original, needle, item, step):
    page = open(path, "rb").read().decode("latin-1")
    start = original.index(needle)
    tag_end = original.index(">", start) + 1
    check(page.startswith(original[:start]), step + ": the page before the picture is unchanged")
    tail = original[tag_end:]
    check(page.endswith(tail), step + ": the page after the picture is unchanged")
    button = page[start:len(page) - len(tail)]
    check(item in button and "shopping.pl" in button, step + ": the button holds " + item)
    leftovers = [n for n in os.listdir(os.path.dirname(path)) if n.startswith(".")]
    check(not leftovers, step + ": no temporary file is left beside the page")
    return page


def ultraedit_road(screen, site, original):
    page = os.path.join(site, "shop.html")
    needle = '<img src="images/beeswax.jpg"'
    _, line, column = line_column(original, needle)
    cartlink = subprocess.Popen([os.path.join(BIN, "cartlink"), "/AddModify", "/UltraEdit", page,
                                 "/Line=%d" % line, "/Column=%d" % (column + 3)], env=screen.env)
    if fill_buy_button(screen, "ultraedit", "CANDLE-1", "Beeswax pillar", "12.50"):
        check(wait_exit(cartlink) == 0, "ultraedit: cartlink ends after the session")
        screen.shot("ultraedit-3-done")
        check_page(page, original, needle, "CANDLE-1", "ultraedit")
    else:
        wait_exit(cartlink, 1)


def argument_file_road(screen, site, original):
    page = os.path.join(site, "shop.html")
    shutil.copy(os.path.join(site, "original.html"), page)
    needle = '<img src="images/lantern.jpg"'
    at = original.index(needle) + 5
    arguments = '/Dreamweaver /AddModify "%s" /Offset=%d /SiteRoot="%s/"' % (page, at, site)
    with open(os.path.join(screen.env["QUILLMART_RUNTIME"], "shoppingcartarguments.txt"), "w") as f:
        f.write(arguments)
    cartlink = subprocess.Popen([os.path.join(BIN, "cartlink")], env=screen.env)
    if fill_buy_button(screen, "argfile", "LANTERN-6", "Lantern candles", "9.95"):
        check(wait_exit(cartlink) == 0, "argfile: cartlink ends after the session")
        screen.shot("argfile-3-done")
        check_page(page, original, needle, "LANTERN-6", "argfile")
        done = os.path.join(screen.env["QUILLMART_RUNTIME"], "shoppingcartarguments.done")
        check(open(done).read() == arguments, "argfile: the arguments are kept as shoppingcartarguments.done")
    else:
        wait_exit(cartlink, 1)


def second_start_road(screen, site, original):
    page = os.path.join(site, "shop.html")
    shutil.copy(os.path.join(site, "original.html"), page)
    first_needle, second_needle = '<img src="images/beeswax.jpg"', '<img src="images/lantern.jpg"'
    _, line1, col1 = line_column(original, first_needle)
    _, line2, col2 = line_column(original, second_needle)
    tool = [os.path.join(BIN, "cartlink"), "/AddModify", "/UltraEdit", page]
    first = subprocess.Popen(tool + ["/Line=%d" % line1, "/Column=%d" % (col1 + 2)], env=screen.env)
    first_editor = screen.window("Add/Modify Shopping")
    if first_editor is not None:
        screen.focus(first_editor)
    if first_editor is None:
        check(False, "second: the first session opens")
        return wait_exit(first, 1)
    screen.shot("second-1-first-session")
    second = subprocess.Popen(tool + ["/Line=%d" % line2, "/Column=%d" % (col2 + 2)], env=screen.env)
    check(wait_exit(second, 10) == 0, "second: the second start hands over and ends")
    question = screen.window("Quillmart Till Bench")
    check(question is not None, "second: the running cartlink asks whether to abandon the first edit")
    if question is None:
        return wait_exit(first, 1)
    time.sleep(0.3)
    screen.shot("second-2-abandon-question")
    # "No": the first session stays cancelled, no second one starts, and the page is kept.
    screen.focus(question)
    screen.run("xdotool", "key", "--window", question, "n")
    time.sleep(1.0)
    screen.shot("second-3-answered-no")
    check(open(page).read() == original, "second: the page is unchanged")
    check(first.poll() is None, "second: the running cartlink stays for the next command")
    # A third start, now that the running cartlink is idle.
    if first.poll() is None:
        abandon_and_continue(screen, tool, first, page, original, second_needle, line2, col2)
    wait_exit(first, 1)


def abandon_and_continue(screen, tool, first, page, original, needle, line, column):
    """After "No" the running cartlink takes the next start's command line: no session runs any
    more, so the new session starts without a question and writes its button."""
    start = subprocess.Popen(tool + ["/Line=%d" % line, "/Column=%d" % (column + 2)], env=screen.env)
    check(wait_exit(start, 10) == 0, "next: the start hands over and ends")
    if fill_buy_button(screen, "next", "LANTERN-6", "Lantern candles", "9.95"):
        check(wait_exit(first) == 0, "next: cartlink ends after the session")
        screen.shot("next-3-done")
        check_page(page, original, needle, "LANTERN-6", "next")


def main():
    if not os.access(os.path.join(BIN, "qmeditor"), os.X_OK):
        print("qmeditor is not installed in " + BIN)
        return 1
    root = tempfile.mkdtemp(prefix="cartlink-e2e-")
    screen = Screen(root)
    try:
        for name, value in [("ShoppingCart", "Quillmart"), ("DefaultSCID", "Demo")]:
            screen.run(os.path.join(BIN, "quillmart"), "reg", "set", "HKLM\\SOFTWARE\\Quillmart\\FrontPageAddin",
                       name, value)
        site = os.path.join(root, "site")
        os.makedirs(site)
        original = open(FIXTURE, "rb").read().decode("latin-1")
        shutil.copy(FIXTURE, os.path.join(site, "shop.html"))
        shutil.copy(FIXTURE, os.path.join(site, "original.html"))
        ultraedit_road(screen, site, original)
        argument_file_road(screen, site, original)
        second_start_road(screen, site, original)
    finally:
        screen.close()
        shutil.rmtree(root, ignore_errors=True)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


sys.exit(main())
