"""quillmart audit end to end: a generated test site (text, JSON and HTML reports), bad input,
the shared corpus and bad usage. Usage: audit_test.py QUILLMART [CORPUS]"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import make_site

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = None
CORPUS = None
SETTINGS = "HT2041|http://www.quillmart.com/|hilltop"

# Every finding of the test site: kind and its places (page:line:column).
EXPECTED = [
    ("item-conflict", ["names/one.php:4:1", "names/two.asp:4:1"]),
    ("item-conflict", ["prices/one.html:5:1", "prices/two.htm:6:1"]),
    ("other-cart", ["caught-form.html:5:1", "dead-form.html:5:1", "escapes.html:4:1", "paypal.shtml:5:1"]),
    ("other-cart", ["nochex.html:5:1"]),
    ("other-cart", ["other-merchant.html:5:1"]),
    ("other-cart", ["twocheckout.html:4:1"]),
    ("old-code", ["caught-form.html:5:1"]),
    ("old-code", ["dead-form.html:5:1"]),
    ("old-code", ["old-block.html:4:1"]),
    ("old-code", ["twocheckout.html:4:1"]),
    ("check", ["escapes.html:4:1"]),
    ("check", ["markers.html:5:14"]),
    ("check", ["nochex.html:5:1"]),
    ("check", ["old-block.html:4:1"]),
    ("check", ["other-merchant.html:5:1"]),
    ("check", ["paypal.shtml:5:1"]),
    ("check", ["twocheckout.html:4:1"]),
    ("no-item", ["no-item.html:5:1"]),
    ("bad-price", ["bad-price.html:5:1"]),
    ("long-link", ["long-link.html:4:1"]),
    ("private-escapes", ["escapes.html:4:1"]),
    ("dead-form", ["dead-form.html:5:1"]),
    ("commented", ["commented-other.html:7:1"]),
    ("commented", ["commented.html:6:1"]),
    ("missing-image", ["missing-image.cfm:5:141"]),
]


def run(*args, env=None, user=None):
    command = [TOOL, "audit", *args]
    if user:
        command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", *command]
    return subprocess.run(command, capture_output=True, env=env, timeout=120)


def place_text(place):
    return "{}:{}:{}".format(place["page"], place["line"], place["column"]) if place["line"] else place["page"]


def tree_digest(root):
    """Names, sizes and contents (first MB) of everything under root, links not followed."""
    digest = hashlib.sha256()
    for folder, dirs, files in os.walk(root):
        for name in sorted(dirs + files):
            path = os.path.join(folder, name)
            info = os.lstat(path)
            digest.update(os.fsencode(path) + str((info.st_size, info.st_mtime_ns, info.st_mode)).encode())
            if os.path.isfile(path) and not os.path.islink(path) and os.access(path, os.R_OK):
                with open(path, "rb") as f:
                    digest.update(f.read(1 << 20))
    return digest.hexdigest()


class Environment(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="qm-audit-")
        os.chmod(self.temp, 0o755)
        self.env = dict(os.environ)
        for name, sub in (("QUILLMART_REGISTRY", "registry.db"), ("QUILLMART_RUNTIME", "runtime"),
                          ("XDG_DATA_HOME", "data"), ("XDG_CONFIG_HOME", "config"), ("QUILLMART_WINDIR", "windows")):
            self.env[name] = os.path.join(self.temp, sub)
        self.site = os.path.join(self.temp, "site")

    def tearDown(self):
        shutil.rmtree(self.temp, ignore_errors=True)


class TestSite(Environment):
    def setUp(self):
        super().setUp()
        make_site.make(self.site)

    def test_text_report_lists_each_finding_with_its_places(self):
        before = tree_digest(self.site)
        result = run(self.site, "--settings", SETTINGS, "--jobs", "3", env=self.env)
        self.assertEqual(result.returncode, 1, result.stderr)
        with open(os.path.join(HERE, "expected-site.txt"), encoding="utf-8") as f:
            self.assertEqual(result.stdout.decode(), f.read())
        self.assertEqual(tree_digest(self.site), before, "the audit changed a file")

    def test_json_report_has_findings_and_inventory(self):
        result = run(self.site, "--settings", SETTINGS, "--json", env=self.env)
        self.assertEqual(result.returncode, 1, result.stderr)
        report = json.loads(result.stdout)
        found = [(f["kind"], [place_text(p) for p in f["places"]]) for f in report["findings"]]
        self.assertEqual(found, EXPECTED)
        self.assertEqual(report["pages"], 40)
        self.assertEqual(report["services"], {"Quillmart": 18, "PayPal": 4, "NOCHEX": 1, "2Checkout": 1})
        items = {}
        for button in report["buttons"]:
            items.setdefault(button["item"], button)
        self.assertNotIn("Z1", items, "a button in a comment entered the inventory")
        self.assertNotIn("T1", items, "a file that is no page was read")
        self.assertEqual((items["B1"]["kind"], items["B1"]["price"], items["B1"]["account"]), ("block", "7.00", "HT2041"))
        self.assertEqual((items["Y1"]["service"], items["Y1"]["account"], items["Y1"]["description"]),
                         ("PayPal", "shop@example.com", "Yoyo"))
        self.assertEqual((items["D1"]["description"], items["D1"]["page"], items["D1"]["line"]), ("Red Hat", "names/one.php", 4))
        for item, service, account, price in (("K1", "2Checkout", "90210", "12.00"), ("N1", "NOCHEX", "shop@example.com", "1.00"),
                                              ("F1", "PayPal", "shop@example.com", "9.00")):
            self.assertEqual((items[item]["service"], items[item]["account"], items[item]["price"]), (service, account, price))

    def test_paypal_default_with_the_account_in_the_second_field(self):
        result = run(self.site, "--settings", "PayPal|shop@example.com", "--json", env=self.env)
        report = json.loads(result.stdout)
        others = {f["message"]: [place_text(p) for p in f["places"]] for f in report["findings"] if f["kind"] == "other-cart"}
        self.assertNotIn('buttons for PayPal "shop@example.com"; the site\'s default is PayPal "shop@example.com"', others)
        self.assertIn("index.html:5:1", others['buttons for Quillmart "HT2041"; the site\'s default is PayPal "shop@example.com"'])

    def test_html_report_is_one_page_with_every_finding(self):
        report = os.path.join(self.temp, "report.html")
        result = run(self.site, "--settings", SETTINGS, "--html", report, env=self.env)
        self.assertEqual(result.returncode, 1, result.stderr)
        with open(report, encoding="utf-8") as f:
            html = f.read()
        self.assertIsNone(re.search(r"<(script|img|link|iframe)[^>]*\b(src|href)=", html, re.I), "refers to other files")
        for kind, places in EXPECTED:
            for place in places:
                self.assertIn(place, html)
        self.assertEqual(html.count("<tr><td class=kind>"), len(EXPECTED))
        self.assertEqual(html.count("<tr><td class=where>"), 24)
        self.assertIn("Filter findings", html)

    def test_paypal_default_with_the_stored_account(self):
        for key, name, value in (("HKLM\\SOFTWARE\\Quillmart\\FrontPageAddin", "DefaultPPEmail", "shop@example.com"),
                                 ("HKLM\\SOFTWARE\\Quillmart\\FP\\PayPal\\shop@example.com", "PayPalEmail", "shop@example.com")):
            subprocess.run([TOOL, "reg", "set", key, name, value], env=self.env, check=True, capture_output=True)
        report = json.loads(run(self.site, "--settings", "PayPal", "--json", env=self.env).stdout)
        self.assertEqual(report["defaults"], {"service": "PayPal", "account": "shop@example.com"})
        others = [f["message"] for f in report["findings"] if f["kind"] == "other-cart"]
        self.assertFalse([m for m in others if m.startswith("buttons for PayPal")], others)

    def test_html_report_filters_in_a_browser(self):
        chromium = shutil.which("chromium")
        if not chromium:
            self.skipTest("no chromium")
        report = os.path.join(self.temp, "report.html")
        run(self.site, "--settings", SETTINGS, "--html", report, env=self.env)
        profile = os.path.join(self.temp, "profile")
        dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                              "--disable-component-update", "--disable-sync", "--no-first-run", "--user-data-dir=" + profile,
                              "--dump-dom", "file://" + report + "#q=paypal"], capture_output=True, timeout=60).stdout.decode()
        shown = lambda table: [row for row in re.findall(r"<tr[^>]*>", dom.split('id="' + table + '"')[1].split("</table>")[0])
                               if "display: none" not in row]
        self.assertEqual(len(shown("findings")) - 1, 2)  # the heading row, then the rows with "paypal"
        self.assertEqual(len(shown("buttons")) - 1, 4)

    def test_clean_site_exits_zero_and_settings_come_from_the_store(self):
        clean = os.path.join(self.temp, "clean")
        os.makedirs(clean)
        shutil.copytree(os.path.join(self.site, "about"), os.path.join(clean, "about"))
        shutil.copytree(os.path.join(self.site, "images"), os.path.join(clean, "images"))
        for key, name, value in (("HKLM\\SOFTWARE\\Quillmart\\FrontPageAddin", "ShoppingCart", "Quillmart"),
                                 ("HKLM\\SOFTWARE\\Quillmart\\FrontPageAddin", "DefaultSCID", "HT2041")):
            subprocess.run([TOOL, "reg", "set", key, name, value], env=self.env, check=True)
        result = run(clean, env=self.env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(b"No findings.\n", result.stdout)
        self.assertIn(b'default cart: Quillmart "HT2041"', result.stdout)
        subprocess.run([TOOL, "reg", "set", "HKLM\\SOFTWARE\\Quillmart\\FrontPageAddin", "DefaultSCID", "OTHER1"],
                       env=self.env, check=True)
        result = run(clean, env=self.env)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b'buttons for Quillmart "HT2041"; the site\'s default is Quillmart "OTHER1"', result.stdout)


class TestBadInput(Environment):
    def test_bad_pages_are_findings_and_the_audit_goes_on(self):
        os.makedirs(os.path.join(self.site, "sub"))
        make_site.write(self.site, "good.html", make_site.link("itemID=G1&itemDescription=Good&itemPrice=1.00", image="x.gif"))
        with open(os.path.join(self.site, "x.gif"), "wb") as f:
            f.write(b"GIF89a")
        make_site.write(self.site, "secret.html", "<P>private</P>")
        os.chmod(os.path.join(self.site, "secret.html"), 0o000)
        with open(os.path.join(self.site, "binary.html"), "wb") as f:
            f.write(bytes(range(256)) * 16)
        os.symlink("loop-b.html", os.path.join(self.site, "loop-a.html"))
        os.symlink("loop-a.html", os.path.join(self.site, "loop-b.html"))
        os.symlink("..", os.path.join(self.site, "sub", "up"))
        os.symlink("/etc", os.path.join(self.site, "outside"))
        os.symlink("good.html", os.path.join(self.site, "also-good.html"))
        with open(os.path.join(self.site, "huge.html"), "wb") as f:
            f.truncate(200 << 20)
        make_site.write(self.site, "with blank.html", "<P>blank</P>")
        with open(os.path.join(self.site, "stray.html"), "wb") as f:
            f.write(("<P>x</P>\n" + make_site.link("itemID=S1&itemDescription=Seen&itemPrice=1.00", image="x.gif") +
                     "\n<P>y</P>\x00\n" + make_site.link("itemID=S2&itemDescription=Cut&itemPrice=1.00", image="x.gif")).encode())
        os.mkfifo(os.path.join(self.site, "pipe.html"))
        with open(os.path.join(os.fsencode(self.site), b"bad\xff name.html"), "wb") as f:
            f.write(b"<P>caf\xe9</P>" + make_site.link("itemID=W1&itemDescription=Caf\xe9&itemPrice=1.00", image="x.gif")
                    .encode("latin-1"))
        before = tree_digest(self.site)
        result = run(self.site, "--settings", SETTINGS, "--json", env=self.env, user=os.geteuid() == 0)
        after = tree_digest(self.site)
        os.unlink(os.path.join(self.site, "huge.html"))
        self.assertEqual(after, before, "the audit changed a file")
        self.assertEqual(result.returncode, 1, result.stderr)
        report = json.loads(result.stdout)
        found = sorted((f["kind"], place_text(f["places"][0])) for f in report["findings"])
        self.assertEqual(found, sorted([
            ("unreadable", "secret.html"), ("binary", "binary.html"), ("too-large", "huge.html"),
            ("link-loop", "loop-a.html"), ("link-loop", "loop-b.html"), ("link-loop", "sub/up"),
            ("link-outside", "outside"), ("unreadable", "pipe.html"), ("nul-bytes", "stray.html:3:9"), ("awkward-name", "with blank.html"), ("awkward-name", "bad\u00ff name.html"),
        ]))
        items = {b["item"]: b for b in report["buttons"]}
        self.assertEqual(set(items), {"G1", "W1", "S1"})
        self.assertEqual([b["page"] for b in report["buttons"] if b["item"] == "G1"], ["good.html"],
                         "a page reached through a link is audited once, under its own name")
        self.assertEqual(items["W1"]["description"], "Caf\u00e9")
        self.assertEqual((report["pages"], report["pagesRead"]), (7, 7))

    def test_bad_usage_exits_two(self):
        os.makedirs(self.site)
        for args in ([], [self.site, "--jobs", "0"], [self.site, "--frobnicate"], [os.path.join(self.site, "none")],
                     [self.site, self.site]):
            self.assertEqual(run(*args, env=self.env).returncode, 2, args)


class TestCorpus(Environment):
    def test_corpus_as_one_site(self):
        if not CORPUS or not os.path.isdir(CORPUS):
            self.skipTest("no corpus at " + str(CORPUS))
        result = run(CORPUS, "--settings", SETTINGS, "--json", env=self.env)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["pagesRead"], report["pages"])
        self.assertGreater(len(report["buttons"]), 0)
        self.assertFalse([f for f in report["findings"] if "stopped" in f["message"]], "a worker died")


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv.pop(1))
    if len(sys.argv) > 1:
        CORPUS = sys.argv.pop(1)
    unittest.main()
