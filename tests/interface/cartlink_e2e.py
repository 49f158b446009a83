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
        # a test runner may start us with the standard descriptors closed). The server resets when
        # the last program of a road leaves: with -noreset the focus the next road starts with is
        # a window gone, and the sessions of the later roads go wrong.
        wanted = ":%d" % random.randint(200, 2000)
        ready = open(self.log + ".display", "w+")
        self.xvfb = subprocess.Popen(["Xvfb", wanted, "-displayfd", str(ready.fileno()), "-screen", "0",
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
    wait_editors_gone(screen)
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
    """The argument file of the Dreamweaver extension asks for a checkout button at an offset."""
    wait_editors_gone(screen)
    page = os.path.join(site, "shop.html")
    shutil.copy(os.path.join(site, "original.html"), page)
    needle = '<img src="images/basket.gif"'
    at = original.index(needle) + 5
    arguments = '/Dreamweaver /Checkout "%s" /Offset=%d /SiteRoot="%s/"' % (page, at, site)
    with open(os.path.join(screen.env["QUILLMART_RUNTIME"], "shoppingcartarguments.txt"), "w") as f:
        f.write(arguments)
    cartlink = subprocess.Popen([os.path.join(BIN, "cartlink")], env=screen.env)
    dialog = screen.window("Checkout")
    check(dialog is not None, "argfile: qmeditor opens its checkout dialog")
    if dialog is None:
        return wait_exit(cartlink, 1)
    screen.focus(dialog)
    time.sleep(0.5)
    screen.shot("argfile-1-checkout")
    screen.run("xdotool", "key", "--window", dialog, "Return")  # OK, the default button
    check(wait_exit(cartlink) == 0, "argfile: cartlink ends after the session")
    screen.shot("argfile-2-done")
    text = check_page(page, original, needle, "BuyMethod=Checkout", "argfile")
    tag = original[original.index(needle):original.index(">", original.index(needle)) + 1]
    check("MerchantID=Demo" in text and tag + "</A>" in text, "argfile: the checkout link wraps the picture")
    done = os.path.join(screen.env["QUILLMART_RUNTIME"], "shoppingcartarguments.done")
    check(open(done).read() == arguments, "argfile: the arguments are kept as shoppingcartarguments.done")


def start_two_sessions(screen, site, original, step, answer):
    """On a fresh copy of the page, a first session on the beeswax picture, then a second start on
    the lantern picture that hands over, and `answer` to the abandon question; returns (first
    cartlink, first editor's process, the tool's command, the lantern picture and its line and
    column), None on failure."""
    wait_editors_gone(screen)
    page = os.path.join(site, "shop.html")
    shutil.copy(os.path.join(site, "original.html"), page)
    first_needle, second_needle = '<img src="images/beeswax.jpg"', '<img src="images/lantern.jpg"'
    _, line1, col1 = line_column(original, first_needle)
    _, line2, col2 = line_column(original, second_needle)
    tool = [os.path.join(BIN, "cartlink"), "/AddModify", "/UltraEdit", page]
    first = subprocess.Popen(tool + ["/Line=%d" % line1, "/Column=%d" % (col1 + 2)], env=screen.env)
    first_editor = screen.window("Add/Modify Shopping")
    check(first_editor is not None, step + ": the first session opens")
    if first_editor is None:
        wait_exit(first, 1)
        return None
    screen.focus(first_editor)
    screen.shot(step + "-1-first-session")
    # X reuses the window ids of a client that left: the editors are told apart by process.
    first_pid = (editor_pids(screen) or [0])[0]
    second = subprocess.Popen(tool + ["/Line=%d" % line2, "/Column=%d" % (col2 + 2)], env=screen.env)
    check(wait_exit(second, 10) == 0, step + ": the second start hands over and ends")
    question = screen.window("Quillmart Till Bench")
    check(question is not None, step + ": the running cartlink asks whether to abandon the first edit")
    if question is None:
        wait_exit(first, 1)
        return None
    time.sleep(0.3)
    screen.shot(step + "-2-abandon-question")
    screen.focus(question)
    screen.run("xdotool", "key", "--window", question, answer)
    return first, first_pid, tool, second_needle, line2, col2


def editor_pids(screen):
    """The qmeditor processes of this run (its runtime folder in their environment)."""
    mine = ("QUILLMART_RUNTIME=" + screen.env["QUILLMART_RUNTIME"]).encode()
    pids = []
    for name in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.path.basename(os.readlink("/proc/%s/exe" % name)) == "qmeditor" and \
                    mine in open("/proc/%s/environ" % name, "rb").read().split(b"\0"):
                pids.append(int(name))
        except OSError:
            pass
    return pids


def wait_editors_gone(screen, timeout=10):
    """A road starts once the editor of the one before has ended: cartlink ends as soon as its
    session is done, while its editor may still be closing and holding its one-instance lock."""
    end = time.time() + timeout
    while editor_pids(screen) and time.time() < end:
        time.sleep(0.1)


def process_runs(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def second_start_road(screen, site, original):
    # "No": the first session stays cancelled, no second one starts, and the page is kept.
    started = start_two_sessions(screen, site, original, "second", "n")
    if started is None:
        return
    first, _, tool, second_needle, line2, col2 = started
    page = tool[-1]
    time.sleep(1.0)
    screen.shot("second-3-answered-no")
    check(open(page).read() == original, "second: the page is unchanged")
    check(first.poll() is None, "second: the running cartlink stays for the next command")
    # A third start, now that the running cartlink is idle.
    if first.poll() is None:
        abandon_and_continue(screen, tool, first, page, original, second_needle, line2, col2)
    wait_exit(first, 1)


def second_start_yes_road(screen, site, original):
    """"Yes": the first editor ends and a new one opens on the second start's picture at once."""
    started = start_two_sessions(screen, site, original, "yes", "y")
    if started is None:
        return
    first, first_pid, tool, second_needle, _, _ = started
    page = tool[-1]
    end = time.time() + 10
    while process_runs(first_pid) and time.time() < end:
        time.sleep(0.1)
    check(first_pid > 0 and not process_runs(first_pid), "yes: the first editor ends")
    if fill_buy_button(screen, "yes", "LANTERN-6", "Lantern candles", "9.95"):
        check(wait_exit(first) == 0, "yes: cartlink ends after the new session")
        screen.shot("yes-3-done")
        check_page(page, original, second_needle, "LANTERN-6", "yes")
    wait_exit(first, 1)


def focus_watcher_road(screen, site, original):
    """/AlwaysOnTop: while the editor runs, another program taking the focus asks whether to
    cancel; No gives the focus back to the editor, Yes cancels and the page stays as it was."""
    wait_editors_gone(screen)
    page = os.path.join(site, "shop.html")
    shutil.copy(os.path.join(site, "original.html"), page)
    _, line, column = line_column(original, '<img src="images/beeswax.jpg"')
    cartlink = subprocess.Popen([os.path.join(BIN, "cartlink"), "/AddModify", "/UltraEdit", page, "/Line=%d" % line,
                                 "/Column=%d" % (column + 2), "/AlwaysOnTop"], env=screen.env)
    other = subprocess.Popen(["xlogo", "-geometry", "200x200+700+500"], env=screen.env)
    try:
        editor = screen.window("Add/Modify Shopping")
        logo = screen.window("xlogo")
        check(editor is not None and logo is not None, "focus: the editor and another program are up")
        if editor is None or logo is None:
            return wait_exit(cartlink, 1)
        screen.focus(editor)
        time.sleep(2.5)  # a tick of the watcher sees the editor with the focus
        for answer, step in [("n", "no"), ("y", "yes")]:
            screen.focus(logo)
            question = screen.window("Quillmart Till Bench", timeout=6)
            check(question is not None, "focus: another program with the focus asks to cancel (%s)" % step)
            if question is None:
                return wait_exit(cartlink, 1)
            time.sleep(0.3)
            screen.shot("focus-%s-question" % step)
            screen.focus(question)
            screen.run("xdotool", "key", "--window", question, answer)
            if answer == "n":
                time.sleep(0.5)
                screen.shot("focus-no-answered")
                focused = screen.run("xdotool", "getwindowfocus").stdout.strip()
                check(focused == editor, "focus: No gives the focus back to the editor")
        check(wait_exit(cartlink, 10) == 0, "focus: Yes cancels the session and cartlink ends")
        check(open(page).read() == original, "focus: the page is unchanged")
    finally:
        other.terminate()
        other.wait()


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
        second_start_yes_road(screen, site, original)
        focus_watcher_road(screen, site, original)
    finally:
        screen.close()
        shutil.rmtree(root, ignore_errors=True)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


sys.exit(main())
