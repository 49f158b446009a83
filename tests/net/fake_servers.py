#!/usr/bin/python3
"""Local servers for the network tests: a hosted-cart web server answering from a table of
canned replies and recording every request, servers that misbehave, and an FTP server.

Usage: fake_servers.py MODE [options]; prints "PORTS p0 p1 ..." on one line once listening.
  http   --replies FILE --record FILE [--ports N]   canned replies, requests recorded as JSON lines
  silent                                            accepts and never answers
  close                                             sends half a reply and closes
  huge   [--megabytes N]                            answers an N MB body (default 50)
  ftp    --root DIR [--read-only]                   the support account on DIR
"""
import argparse
import json
import socket
import sys
import threading
import time


def listen(count):
    sockets = []
    for _ in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", 0))
        s.listen(16)
        sockets.append(s)
    return sockets


def announce(ports):
    print("PORTS " + " ".join(str(p) for p in ports), flush=True)


def read_request(conn):
    """The request head and body of one HTTP request (body by Content-Length)."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    method, target, _ = (lines[0].split(" ", 2) + ["", ""])[:3]
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0") or 0)
    while len(rest) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        rest += chunk
    return method, target, headers, rest[:length]


def serve_forever(sockets, handler):
    def accept_loop(index, s):
        while True:
            conn, _ = s.accept()
            threading.Thread(target=handler, args=(index, conn), daemon=True).start()
    for index, s in enumerate(sockets):
        threading.Thread(target=accept_loop, args=(index, s), daemon=True).start()
    while True:
        time.sleep(3600)


def run_http(args):
    sockets = listen(args.ports)
    ports = [s.getsockname()[1] for s in sockets]
    with open(args.replies, encoding="latin-1") as f:
        rules = json.load(f)
    lock = threading.Lock()

    def reply_for(index, target):
        for rule in rules:
            if "port" in rule and rule["port"] != index:
                continue
            if rule.get("contains", "") in target:
                text = rule["reply"]
                for i, p in enumerate(ports):
                    text = text.replace("{port%d}" % i, str(p))
                return text
        return "Error|No canned reply|"

    def handle(index, conn):
        with conn:
            request = read_request(conn)
            if request is None:
                return
            method, target, headers, body = request
            with lock, open(args.record, "a", encoding="latin-1") as rec:
                rec.write(json.dumps({"port": index, "method": method, "target": target,
                                      "agent": headers.get("user-agent", ""),
                                      "body": body.decode("latin-1")}) + "\n")
            payload = reply_for(index, target).encode("latin-1")
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n"
                         b"Connection: close\r\n\r\n" % len(payload) + payload)

    announce(ports)
    serve_forever(sockets, handle)


def run_fault(args):
    sockets = listen(1)

    def handle(_, conn):
        if args.mode == "silent":
            time.sleep(3600)
        elif args.mode == "close":
            read_request(conn)
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nSuccess|half")
            conn.close()
        elif args.mode == "huge":
            read_request(conn)
            size = args.megabytes * 1024 * 1024
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % size)
            block = b"Success|" + b"x" * 65528
            try:
                sent = 0
                while sent < size:
                    part = block[: min(len(block), size - sent)]
                    conn.sendall(part)
                    sent += len(part)
            except OSError:
                pass
            conn.close()

    announce([sockets[0].getsockname()[1]])
    serve_forever(sockets, handle)


def run_ftp(args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user("ftp-qmshops-support", "helpdsk", args.root,
                        perm="elr" if args.read_only else "elradfmw")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    announce([server.socket.getsockname()[1]])
    server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["http", "silent", "close", "huge", "ftp"])
    parser.add_argument("--replies")
    parser.add_argument("--record")
    parser.add_argument("--ports", type=int, default=1)
    parser.add_argument("--megabytes", type=int, default=50)
    parser.add_argument("--root")
    parser.add_argument("--read-only", action="store_true")
    args = parser.parse_args()
    if args.mode == "http":
        run_http(args)
    elif args.mode == "ftp":
        run_ftp(args)
    else:
        run_fault(args)


if __name__ == "__main__":
    sys.exit(main())
