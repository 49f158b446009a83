#!/usr/bin/env python3
"""The quillmart command as a person and a script use it: each case runs the built tool as a
separate process and checks its exit code, standard output and error, and the files on disk
before and after. Usage: quillmart_faults_test.py QUILLMART"""
import json
import os
import stat
import subprocess
import sys
import tempfile

QM = os.path.abspath(sys.argv[1])
CRLF = "\r\n"
SHOP = (
    "<HTML><HEAD><TITLE>Shop</TITLE></HEAD><BODY>\r\n"
    "<P><IMG SRC=\"ball.gif\" WIDTH=40 HEIGHT=30> Red ball</P>\r\n"
    "<P><A HREF=\"x.html\"><IMG SRC=\"kite.gif\"></A> Kite</P>\r\n"
    "</BODY></HTML>\r\n")
# A page in ISO-8859-1 that names its set, with one 8-bit character.
LATIN = (b"<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"
         b"</HEAD><BODY>\r\n<P><IMG SRC=\"caf\xe9.gif\"> Caf\xe9 cr\xe8me</P>\r\n</BODY></HTML>\r\n")
BROKEN = "<HTML><BODY>\r\n<P>x</QuillmartShopCart></P>\r\n</BODY></HTML>\r\n"
# A PayPal sign-up link and a search form name a cart domain but are no buttons.
NOT_BUTTONS = (
    "<HTML><BODY>\r\n<A HREF=\"https://www.paypal.com/signup\">Sign up</A>\r\n"
    "<FORM ACTION=\"https://www.paypal.com/search\"><INPUT NAME=q></FORM>\r\n"
    "<A HREF=\"https://www.paypal.com/xclick/cmd=_cart&business=s@x.com&item_number=K1&item_name=Kite"
    "&amount=5\"><IMG SRC=\"k.gif\"></A>\r\n</BODY></HTML>\r\n")
SETTINGS = "HT2041|http://www.quillmart.com/|hilltop"

failures = []


def run(args, cwd, stdin=subprocess.DEVNULL):
    env = dict(os.environ, QUILLMART_REGISTRY=os.path.join(cwd, "registry.db"),
               QUILLMART_RUNTIME=os.path.join(cwd, "run"), XDG_DATA_HOME=os.path.join(cwd, "data"),
               XDG_CONFIG_HOME=os.path.join(cwd, "config"), QUILLMART_SERVER="127.0.0.1:9",
               QUILLMART_FTP_SERVER="127.0.0.1:9", QUILLMART_CONNECT_TIMEOUT="1")
    env.pop("QUILLMART_MSGBOX_ANSWER", None)
    done = subprocess.run([QM] + args, cwd=cwd, stdin=stdin, capture_output=True, env=env, timeout=60)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace"), done.stdout


def listing(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            if rel.startswith(("registry.db", "data", "run", "config")):
                continue
            with open(path, "rb") as f:
                found[rel] = f.read()
    return found


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


# Each case: name, files {name: bytes or text}, arguments, exit code, texts the standard output
# must hold, texts standard error must hold, texts it must not hold, and a check of the files
# after (the files before given): "same" means nothing on disk changed.
CASES = [
    ("1 cleanup without a terminal answers no and sends nothing",
     {"c.html": BROKEN}, ["cleanup", "c.html"], 0, [],
     ["(no terminal: answered no", "quillmart: c.html: Do you want to submit"],
     ["answered yes", "Clean Up Data", "to upload"],
     "same"),
    ("2 a read-only page is refused", {"p.html": SHOP}, [
        "add", "p.html", "--picture", "1", "--id", "B1", "--site-directory", "d", "--in-place"], 1, [],
     ["p.html is read-only"], [], "same"),
    ("5 convert to standard output writes nothing", {"p.html": SHOP},
     ["convert", "--settings", "PayPal|s@x.com", "p.html"], 0, ["<HTML>"], [], [], "same"),
    ("5 cleanup to standard output writes nothing", {"c.html": BROKEN}, ["cleanup", "c.html", "--no"], 0,
     ["<P>x</P>"], [], [], "same"),
    ("6 scan numbers from 1 and says what each record is", {"p.html": SHOP}, ["scan", "p.html"], 0,
     ["#1 picture", "#2 picture"], [], [], "same"),
    ("8 remove on a plain picture", {"p.html": SHOP}, ["remove", "p.html", "--picture", "1", "--in-place"], 1, [],
     ["picture 1 is not a button"], [], "same"),
    ("9 scan on a folder", {"sub/p.html": SHOP}, ["scan", "sub"], 2, [], ["sub: is a folder"], [], "same"),
    ("11 a price that is not a number", {"p.html": SHOP}, [
        "add", "p.html", "--picture", "1", "--id", "B1", "--price", "abc", "--site-directory", "d", "--in-place"],
     2, [], ["--price: \"abc\" is not a number"], [], "same"),
    ("11 a quantity that is not a number", {"p.html": SHOP}, [
        "add", "p.html", "--picture", "1", "--id", "B1", "--qty", "abc", "--site-directory", "d"],
     2, [], ["--qty: \"abc\" is not a number"], [], "same"),
    ("11 a decimal comma is a price", {"p.html": SHOP}, [
        "add", "p.html", "--picture", "1", "--id", "B1", "--price", "12,50", "--site-directory", "d"],
     0, ["itemPrice=12,50"], [], [], "same"),
    ("11 --service takes any case", {"p.html": SHOP}, [
        "add", "p.html", "--picture", "2", "--service", "PayPal", "--seller", "s@x.com", "--id", "K"],
     0, ["paypal.com"], [], [], "same"),
    ("11 --version", {}, ["--version"], 0, ["quillmart "], [], [], "same"),
    ("11 add --help lists options with examples", {}, ["add", "--help"], 0,
     ["--price P", "e.g. --price 12,50", "--replace", "--force", "numbered from 1"], [], [], "same"),
    ("11 check --help explains SETTINGS", {}, ["check", "--help"], 0,
     ["MERCHANT-ID|PROCESSING-URL|SITE-DIRECTORY", "just 'PayPal' to name the account stored"], [], [], "same"),
    ("12 a library message names the file, not the window", {"p.html": SHOP},
     ["convert", "--settings", "x" * 1200, "p.html"], 0, [],
     ["quillmart: p.html: Convert To Hypertext, invalid Site Settings."], ["Quillmart Utility DLL"], "same"),
    ("13 a character the page's set cannot hold is refused", {"l.html": LATIN}, [
        "add", "l.html", "--picture", "1", "--id", "E1", "--description", "Euro \u20ac", "--site-directory", "d",
        "--in-place"], 2, [], ["character set (iso-8859-1) cannot hold \"\u20ac\""], [], "same"),
    ("13 settings the page's set cannot hold are refused", {"l.html": LATIN},
     ["convert", "--settings", "PayPal|caf\u00e9\u20ac@x.com", "l.html", "--in-place"], 2, [],
     ["l.html: the page's character set cannot hold \"\u20ac\""], [], "same"),
    ("16 convert tells which buttons it left and why",
     {"l.html": "<p>x</p><form action=\"https://www.paypal.com/cgi-bin/webscr\">\r\n"
                "<input type=hidden name=item_name value=Cap><input type=image src=b.gif></form>"},
     ["convert", "--settings", "HT2041|http://www.quillmart.com/|hilltop", "l.html", "--in-place"], 0, [],
     ["quillmart: l.html: button at byte 8 left as it was: the form names no item number: "
      "<form action=\"https://www.paypal.com/cgi-bin/webscr\">",
      "quillmart: l.html: nothing to convert; left as it was"], [], "same"),
    ("15 read --all lists only buttons and counts the rest", {"n.html": NOT_BUTTONS}, ["read", "--all", "n.html"], 0,
     ["buttons: 1, other cart links and forms skipped: 2"], [], [], "same"),
    ("15 read --all lists a PayPal cart form without item number: account, name, price, titles",
     {"f.html": "<form action=\"https://www.paypal.com/cgi-bin/webscr\" method=\"post\">\r\n"
                "<input type=hidden name=cmd value=_cart><input type=hidden name=add value=1>\r\n"
                "<input type=hidden name=business value=\"s@x.com\"><input type=hidden name=item_name value=\"Blue tea\">\r\n"
                "<input type=hidden name=amount value=3.50><input type=hidden name=on0 value=Color>\r\n"
                "<select name=os0><option>Red<option>Blue</select><input type=image src=b.gif></form>\r\n"},
     ["read", "--all", "--json", "f.html"], 0,
     ["\"merchantID\": \"PayPal|s@x.com\"", "\"description\": \"Blue tea\"", "\"price\": \"3.50\"",
      "\"attribute1Title\": \"Color\""], [], [], "same"),
    ("17 import without a mapping reads a PayPal form as reading does: titles and account",
     {"f.html": "<form action=\"https://www.paypal.com/cgi-bin/webscr\" method=\"post\">\r\n"
                "<input type=hidden name=business value=\"s@x.com\"><input type=hidden name=item_number value=T1>\r\n"
                "<input type=hidden name=on0 value=Color><select name=os0><option>Red<option>Blue</select>\r\n"
                "<input type=image src=b.gif></form>\r\n"},
     ["import", "f.html"], 0, ["\"PayPal|s@x.com\",\"T1\"", "\"Color\",\"DESC:|DROPDOWN|||Red|Blue"], [], [], "same"),
    ("15 import --all skips forms that are no buttons", {"n.html": NOT_BUTTONS}, ["import", "--all", "n.html"], 0,
     ["forms: 0, other forms skipped: 1"], [], [], "same"),
]


def write_files(folder, files):
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content if isinstance(content, bytes) else content.encode())


def run_table():
    for name, files, args, code, outs, errs, not_errs, after in CASES:
        with tempfile.TemporaryDirectory() as folder:
            write_files(folder, files)
            if name.startswith("2 "):
                os.chmod(os.path.join(folder, "p.html"), 0o444)
            before = listing(folder)
            got, out, err, _ = run(args, folder)
            check(name, got == code, f"exit {got}, expected {code}; stderr {err!r}")
            for text in outs:
                check(name, text in out, f"standard output lacks {text!r}: {out[:400]!r}")
            for text in errs:
                check(name, text in err, f"standard error lacks {text!r}: {err!r}")
            for text in not_errs:
                check(name, text not in err, f"standard error holds {text!r}: {err!r}")
            if after == "same":
                check(name, listing(folder) == before, f"files changed: {sorted(listing(folder))}")


def test_read_only_force_and_modes():
    with tempfile.TemporaryDirectory() as folder:
        write_files(folder, {"p.html": SHOP, "q.html": SHOP})
        page, other = os.path.join(folder, "p.html"), os.path.join(folder, "q.html")
        os.chmod(page, 0o444)
        os.chmod(other, 0o640)
        add = ["--picture", "1", "--id", "B1", "--site-directory", "d", "--in-place"]
        code, _, err, _ = run(["add", "p.html", "--force"] + add, folder)
        check("2 --force rewrites a read-only page", code == 0, err)
        check("2 the rewritten page keeps mode 0444", stat.S_IMODE(os.stat(page).st_mode) == 0o444,
              oct(os.stat(page).st_mode))
        check("2 the backup holds the page before", open(os.path.join(folder, "~p.qmbk0"), "rb").read() == SHOP.encode())
        code, _, err, _ = run(["add", "q.html"] + add, folder)
        check("2 a page of 0640 stays 0640", code == 0 and stat.S_IMODE(os.stat(other).st_mode) == 0o640,
              f"{code} {err} {oct(os.stat(other).st_mode)}")


def test_numbering_and_editing():
    with tempfile.TemporaryDirectory() as folder:
        write_files(folder, {"p.html": SHOP})
        base = ["--site-directory", "hilltop", "--merchant", "HT2041", "--in-place"]
        code, _, err, _ = run(["add", "p.html", "--picture", "1", "--page-block", "--id", "RB-1",
                               "--description", "Red ball", "--price", "5.00", "--not-taxable"] + base, folder)
        check("6 add a page block", code == 0, err)
        made = open(os.path.join(folder, "p.html"), "rb").read()
        code, _, err, _ = run(["add", "p.html", "--picture", "1", "--id", "X"] + base, folder)
        check("6 add on a button needs --replace", code == 1 and "record 1 is already a buy button" in err, err)
        check("6 the button was not overwritten", open(os.path.join(folder, "p.html"), "rb").read() == made)
        code, _, err, _ = run(["add", "p.html", "--block", "1", "--price", "15.00", "--in-place"], folder)
        check("7 editing the price keeps the rest", code == 0, err)
        edited = open(os.path.join(folder, "p.html"), encoding="latin-1").read()
        for text in ("VALUE=\"15.00\"", "VALUE=\"RB-1\"", "VALUE=\"Red ball\"", "NAME=\"SiteDirectory\"       VALUE=\"hilltop\""):
            check("7 the edited button", text in edited, f"lacks {text}: {edited}")
        check("7 not taxable stays", "itemTaxable\"         VALUE=\"1\"" not in edited, edited)
        code, _, err, _ = run(["add", "p.html", "--block", "2", "--price", "1"], folder)
        check("6 --block on a picture", code == 1 and "record 2 is a picture, not a button" in err, err)


def test_json():
    with tempfile.TemporaryDirectory() as folder:
        write_files(folder, {"l.html": LATIN, "e.html": "", "n.html": NOT_BUTTONS, "p.html": SHOP})
        code, _, _, raw = run(["scan", "--json", "l.html"], folder)
        scan = json.loads(raw.decode("utf-8"))
        check("14 scan --json decodes ISO-8859-1", code == 0 and scan["records"][0]["src"] == "caf\u00e9.gif", scan)
        check("14 taxable is a boolean", isinstance(scan["records"][0]["taxable"], bool), scan)
        check("14 numbers from 1", scan["records"][0]["number"] == 1, scan)
        for args in (["read", "--all", "--json", "n.html"], ["read", "--all", "--json", "e.html"],
                     ["import", "--all", "--json", "e.html"], ["scan", "--json", "e.html"]):
            code, _, err, raw = run(args, folder)
            try:
                document = json.loads(raw.decode("utf-8"))
            except ValueError as error:
                check("14 one JSON document: " + " ".join(args), False, f"{error}: {raw!r}")
                continue
            check("14 " + " ".join(args), code == 0, err)
            if args[:2] == ["read", "--all"] and args[-1] == "e.html":
                check("14 an empty result is an empty array", document["buttons"] == [], document)
            if args[-1] == "n.html":
                check("15 only the button", len(document["buttons"]) == 1 and document["skipped"] == 2, document)
                record = document["buttons"][0]["record"]
                check("14 one type per field", isinstance(record["taxable"], bool) and
                      isinstance(record["noRepeat"], bool) and record["id"] == "K1", record)


def test_arguments_in_the_page_charset():
    with tempfile.TemporaryDirectory() as folder:
        write_files(folder, {"l.html": LATIN})
        code, _, err, raw = run(["add", "l.html", "--picture", "1", "--page-block", "--id", "C1", "--description",
                                 "Cr\u00e8me br\u00fbl\u00e9e", "--site-directory", "d"], folder)
        check("13 the description is written in ISO-8859-1", code == 0 and b"Cr\xe8me br\xfbl\xe9e" in raw and
              "Cr\u00e8me".encode() not in raw, f"{code} {err} {raw[-600:]!r}")


def test_check_words():
    with tempfile.TemporaryDirectory() as folder:
        old = "<HTML><BODY>\r\n<QuillmartShopCart,R1,x>\r\n<IMG SRC=\"a.gif\">\r\n</QuillmartShopCart>\r\n</BODY></HTML>\r\n"
        write_files(folder, {"old.html": old, "plain.html": SHOP, "c.html": BROKEN})
        code, out, err, _ = run(["check", "--settings", SETTINGS, "old.html", "plain.html", "c.html"], folder)
        check("10 check exits 1 when a page needs attention", code == 1, f"{code} {err}")
        check("10 check says what and how", "plain.html: in order" in out and
              "c.html: needs attention: its cart block markers are broken\n    fix: quillmart cleanup c.html --in-place"
              in out, out)
        check("10 no tokens", "CONVERT_" not in out and "CLEANUP" not in out and "Success" not in out, out)
        code, out, err, _ = run(["check", "--json", "--settings", SETTINGS, "c.html", "plain.html"], folder)
        pages = json.loads(out)
        check("10 --json keeps the raw answer", code == 1 and pages[0]["answer"] == "CLEANUP" and
              pages[1]["inOrder"] is True, pages)
        code, out, _, _ = run(["check", "--settings", SETTINGS, "plain.html"], folder)
        check("10 check exits 0 when every page is in order", code == 0, out)


def test_scan_limit():
    with tempfile.TemporaryDirectory() as folder:
        pictures = "".join(f"<IMG SRC=\"p{i}.gif\">\r\n" for i in range(520))
        write_files(folder, {"big.html": "<HTML><BODY>\r\n" + pictures + "</BODY></HTML>\r\n"})
        code, out, err, _ = run(["scan", "big.html"], folder)
        check("9 scan says only 500 records were read", code == 0 and "only the first 500 records" in err, err)
        code, _, err, _ = run(["add", "big.html", "--picture", "510", "--id", "Z"], folder)
        check("9 numbers past 500 are refused with the reason", code == 2 and "only the first 500" in err, err)


def test_in_place_backups():
    with tempfile.TemporaryDirectory() as folder:
        write_files(folder, {"p.html": SHOP, "c.html": BROKEN})
        code, _, err, _ = run(["convert", "--settings", "PayPal|s@x.com", "p.html", "--in-place"], folder)
        files = listing(folder)
        if "nothing to convert" not in err:
            check("4 convert --in-place keeps the original", code == 0 and files.get("Original/p.html") == SHOP.encode(),
                  f"{err} {sorted(files)}")
        code, _, err, _ = run(["cleanup", "c.html", "--in-place"], folder)
        files = listing(folder)
        check("4 cleanup --in-place keeps NAME.bak", code == 0 and files.get("c.html.bak") == BROKEN.encode(),
              f"{err} {sorted(files)}")
        check("3 no temporary file is left", not any("qmtmp" in f or "qmnew" in f for f in files), sorted(files))


for test in (run_table, test_read_only_force_and_modes, test_arguments_in_the_page_charset, test_numbering_and_editing, test_json, test_check_words,
             test_scan_limit, test_in_place_backups):
    try:
        test()
    except (OSError, ValueError, KeyError, IndexError, TypeError) as error:  # a missing file, bad JSON, ...
        check(test.__name__, False, repr(error))
for failure in failures:
    print("FAIL", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
