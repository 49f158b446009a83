#!/usr/bin/env python3
"""Generated buttons clicked in headless Chromium: each service's stand-in on 127.0.0.1 must
receive exactly the record's values.

usage: browser_buttons_test.py LIBRARY CHROMIUM

The buttons come from the installed library (BstrAddModifyShopping through ctypes). A page
server on 127.0.0.1 serves one page per button; the page clicks its button when loaded. The
hosted cart's stand-in is the same server (its address is the processing URL); the PayPal,
2Checkout and NOCHEX addresses are mapped by Chromium's host rules to an HTTPS stand-in with a
certificate made for the run. Prints 'N passed, N failed'.
"""
import ctypes
import http.server
import os
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

# Every character a link or form must carry: quote, hash, equals, ampersand, plus, apostrophe,
# percent, blank and an 8-bit letter (the pages are windows-1252).
DESCRIPTION = "Kid's 12\" ruler & set #2 = best +5% \u00e9"
ITEM_ID = "RB 7"
PRICE = "4.50"
PIXEL = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c6360f8cf0000000301010018dd8db40000000049454e44ae426082")


class Library:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        self.lib.SysStringByteLen.restype = ctypes.c_uint32
        self.lib.SysStringByteLen.argtypes = [ctypes.c_void_p]
        self.lib.SysFreeString.argtypes = [ctypes.c_void_p]
        for name in ("BstrCallingProgram", "BstrAddModifyShopping"):
            getattr(self.lib, name).restype = ctypes.c_void_p
        self.hook = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_uint32, ctypes.c_char_p,
                                     ctypes.c_char_p, ctypes.c_uint32)(lambda *a: 1)
        self.lib.QmSetMessageBoxHook(self.hook, None)

    def take(self, bstr):
        size = self.lib.SysStringByteLen(bstr)
        text = ctypes.string_at(bstr, size).decode("latin-1")
        self.lib.SysFreeString(bstr)
        return text

    def call(self, name, *texts):
        args = [None if t is None else t.encode("latin-1") for t in texts]
        fn = getattr(self.lib, name)
        fn.argtypes = [ctypes.c_char_p] * len(args)
        return self.take(fn(*args))

    def button(self, action, settings, output, method, processing_url):
        args = [None] * 40
        args[0], args[1], args[2] = action, '<IMG SRC="pixel.png" WIDTH=80 HEIGHT=60>', "shop.html"
        args[3], args[4], args[5] = processing_url, "shop1", settings
        args[6], args[7], args[8], args[9] = ITEM_ID, DESCRIPTION, "True", PRICE
        args[25], args[26], args[27] = "pixel.png", "80", "60"
        args[30], args[31], args[33], args[37] = method, "Fixed", "1", output
        return self.call("BstrAddModifyShopping", *args)


class Recorder:
    def __init__(self):
        self.requests = []
        self.lock = threading.Lock()

    def add(self, method, path, body):
        with self.lock:
            self.requests.append((method, path, body))

    def find(self, prefix):
        with self.lock:
            return next((r for r in self.requests if r[1].startswith(prefix)), None)


def make_handler(pages, recorder):
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def reply(self, body, kind="text/html"):
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            name = self.path.lstrip("/")
            if name in pages:
                return self.reply(pages[name].encode("latin-1"))
            if name == "pixel.png":
                return self.reply(PIXEL, "image/png")
            recorder.add("GET", self.path, b"")
            self.reply(b"<html><body>recorded</body></html>")

        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            recorder.add("POST", self.path, body)
            self.reply(b"<html><body>recorded</body></html>")
    return Handler


def serve(server):
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return thread


HOSTED_PATH = "/cgi-bin/shopping.pl"


def undo_link_encoding(value):
    # The hosted cart's program undoes the library's own escapes after the URL decoding; the
    # payment services know only the standard decoding.
    return value.replace("0x22", '"').replace("0x23", "#").replace("0x3D", "=")


def fields_of(request, after=None):
    method, path, body = request
    if method == "POST":
        return {k: v for k, v in urllib.parse.parse_qsl(body.decode("latin-1"), keep_blank_values=True,
                                                       encoding="latin-1")}
    query = path.split(after, 1)[1] if after else urllib.parse.urlsplit(path).query
    hosted = path.startswith(HOSTED_PATH)
    return {k: undo_link_encoding(v) if hosted else v
            for k, v in urllib.parse.parse_qsl(query, keep_blank_values=True, encoding="latin-1")}


PAGE = """<html><head><title>{name}</title>
<script>
function QuillmartBuy() {{}}
function openWindowSubmit(form, width, height) {{ form.submit(); }}
window.onload = function () {{
  var button = document.querySelector("a, input[type=image]");
  button.click();
}};
</script></head><body>
{code}
</body></html>
"""


def main():
    library_path, chromium = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="qm-browser-")
    recorder = Recorder()
    pages = {}
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(pages, recorder))
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(pages, recorder))
    cert, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                    "/CN=stand-in", "-keyout", key, "-out", cert], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    serve(plain)
    serve(secure)
    base = "http://127.0.0.1:%d/" % plain.server_address[1]
    secure_port = secure.server_address[1]

    lib = Library(library_path)
    lib.call("BstrCallingProgram", "QuillmartEditor", work, "", "", "")
    hosted = {"SiteDirectory": "shop1", "itemID": ITEM_ID, "itemDescription": DESCRIPTION, "itemPrice": PRICE}
    cases = [
        # name, action, settings, output, buy method, path the service receives, fields after, expected
        ("hosted-form", "BuyQuillmart", "M100", "Form", "StayPut", "/cgi-bin/shopping.pl", None,
         dict(hosted, MerchantID="M100", BuyMethod="StayPut")),
        ("hosted-link", "BuyQuillmart", "M100", "Hypertext", "ReviewCheckout", "/cgi-bin/shopping.pl", None,
         dict(hosted, MerchantID="M100", BuyMethod="AddAndCheckout")),
        ("popup-link", "AddToOrder", "M100", "Hypertext", "AddPopUp", "/cgi-bin/shopping.pl", None,
         dict(hosted, BuyMethod="AddPopUp", popupWidth="550")),
        ("paypal-link", "BuyPayPal", "PayPal|seller@example.com", "Hypertext", "ReviewCheckout", "/xclick/",
         "/xclick/", {"business": "seller@example.com", "item_number": ITEM_ID, "item_name": DESCRIPTION,
                      "amount": PRICE, "cmd": "_cart"}),
        ("2checkout-link", "Buy2Checkout", "2Checkout|||12345", "Hypertext", "ReviewCheckout",
         "/cgi-bin/Abuyers/purchase.2c", None,
         {"x_Login": "12345", "x_Invoice_Num": ITEM_ID, "x_Description": DESCRIPTION, "x_Amount": PRICE}),
        ("nochex-link", "BuyNOCHEX", "NOCHEX|shop@example.com", "Hypertext", "ReviewCheckout",
         "/nochex.dll/checkout", None,
         {"email": "shop@example.com", "itemID": ITEM_ID, "description": DESCRIPTION, "amount": PRICE}),
    ]
    rules = ", ".join("MAP %s 127.0.0.1:%d" % (host, secure_port)
                      for host in ("www.paypal.com", "www.2checkout.com", "www.nochex.com"))
    passed = failed = 0
    for name, action, settings, output, method, path, after, expected in cases:
        code = lib.button(action, settings, output, method, base)
        pages[name + ".html"] = PAGE.format(name=name, code=code)
        recorder.requests.clear()
        profile = tempfile.mkdtemp(prefix="profile-", dir=work)
        browser = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--disable-popup-blocking", "--ignore-certificate-errors",
             "--host-resolver-rules=" + rules, base + name + ".html"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        request = None
        deadline = time.time() + 30
        while time.time() < deadline and request is None:
            time.sleep(0.2)
            request = recorder.find(path)
        os.killpg(browser.pid, signal.SIGTERM)
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(browser.pid, signal.SIGKILL)
            browser.wait()
        if request is None:
            print("FAIL %s: no request reached %s" % (name, path))
            failed += 1
            continue
        fields = fields_of(request, after)
        wrong = {k: (fields.get(k), v) for k, v in expected.items() if fields.get(k) != v}
        if wrong:
            print("FAIL %s: %s (request %s %s)" % (name, wrong, request[0], request[1][:300]))
            failed += 1
        else:
            print("ok   %s: %s %s" % (name, request[0], path))
            passed += 1
    plain.shutdown()
    secure.shutdown()
    shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
