#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the remote-service tests.

usage: scripted_http_server.py FOLDER

Serves FOLDER/root (GET, with a strong ETag of the content and If-None-Match -> 304) and takes
POSTs. What each path answers can be forced in FOLDER/control.json, read on every request:
  {"/path": {"status": 503, "headers": {"Retry-After": "120"}, "body": "...",
             "stall": 5.0, "truncate": true, "redirect": "http://..."}}
or a list of such entries, one per request in turn (the last repeats). Every request is
appended to FOLDER/requests.jsonl: method, path, lower-case headers, body, and the status sent.
The chosen port is written to FOLDER/port once the server listens.
"""
import hashlib
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]
ROOT = os.path.join(FOLDER, "root")
LOCK = threading.Lock()
COUNTS = {}


def control_for(path):
    try:
        with open(os.path.join(FOLDER, "control.json"), encoding="utf-8") as f:
            control = json.load(f)
    except (OSError, ValueError):
        return {}
    entry = control.get(path, {})
    if isinstance(entry, list):
        with LOCK:
            index = COUNTS.get(path, 0)
            COUNTS[path] = index + 1
        return entry[min(index, len(entry) - 1)] if entry else {}
    return entry


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body, status):
        line = json.dumps({"method": self.command, "path": self.path,
                           "headers": {k.lower(): v for k, v in self.headers.items()},
                           "body": body.decode("utf-8", "replace"), "status": status})
        with LOCK:
            with open(os.path.join(FOLDER, "requests.jsonl"), "a", encoding="utf-8") as f:
                f.write(line + "\n")

    def answer(self, body):
        path = self.path.split("?")[0]
        rule = control_for(path)
        status = rule.get("status", 200)
        headers = dict(rule.get("headers", {}))
        content = rule.get("body")
        content = content.encode("utf-8") if content is not None else None
        if "redirect" in rule:
            status = rule.get("status", 302)
            headers["Location"] = rule["redirect"]
            content = b""
        if content is None and self.command == "GET" and status == 200:
            file = os.path.normpath(os.path.join(ROOT, path.lstrip("/")))
            if not file.startswith(ROOT) or not os.path.isfile(file):
                status, content = 404, b"not found\n"
            else:
                with open(file, "rb") as f:
                    content = f.read()
        if content is None:
            content = b"" if status in (200, 204, 304) else ("error %d\n" % status).encode()
        if self.command == "GET" and status == 200 and "etag" not in {k.lower() for k in headers}:
            etag = '"%s"' % hashlib.sha256(content).hexdigest()[:16]
            headers["ETag"] = etag
            if self.headers.get("If-None-Match") == etag:
                status, content = 304, b""
        self.record(body, status)
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(content)))
        self.send_header("Connection", "close")
        self.end_headers()
        if status == 304 or self.command == "HEAD":
            return
        if rule.get("stall"):
            self.wfile.write(content[: len(content) // 2])
            self.wfile.flush()
            time.sleep(float(rule["stall"]))
            content = content[len(content) // 2:]
        if rule.get("truncate"):
            content = content[: len(content) // 2]
        try:
            self.wfile.write(content)
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        self.answer(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.answer(self.rfile.read(length))


def main():
    os.makedirs(ROOT, exist_ok=True)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    tmp = os.path.join(FOLDER, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(tmp, os.path.join(FOLDER, "port"))
    server.serve_forever()


if __name__ == "__main__":
    main()
