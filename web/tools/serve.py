#!/usr/bin/python3
"""Serves the browser build's folder: the right types for the game's files, brotli or gzip for browsers that
take it (the .br and .gz copies scripts/web-build writes, else gzip made here), an ETag on every answer, and
addresses named by their content ("?v=<hash>" of the file) kept by the browser for good; the rest (the page,
the service worker) is asked for anew each time, and answered "not modified" when it is the same."""
import argparse
import functools
import gzip
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
}
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".svg")
FOREVER = "public, max-age=31536000, immutable"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    # (path, mtime, size) -> (content hash, {encoding: body}); shared by every request of the server.
    cache = {}

    def body_for(self, path, encoding):
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size)
        entry = self.cache.get(key)
        if entry is None:
            with open(path, "rb") as f:
                raw = f.read()
            entry = (hashlib.sha256(raw).hexdigest()[:12], {"identity": raw})
            self.cache[key] = entry
        bodies = entry[1]
        if encoding not in bodies:
            copy = path + {"br": ".br", "gzip": ".gz"}[encoding]
            if os.path.isfile(copy) and os.path.getmtime(copy) >= stat.st_mtime:
                with open(copy, "rb") as f:
                    bodies[encoding] = f.read()
            elif encoding == "gzip":
                bodies[encoding] = gzip.compress(bodies["identity"], 6, mtime=0)
            else:
                return entry[0], None
        return entry[0], bodies[encoding]

    def accepted(self, path):
        if not path.endswith(COMPRESSIBLE):
            return ["identity"]
        offered = [p.split(";")[0].strip() for p in self.headers.get("Accept-Encoding", "").split(",")]
        return [e for e in ("br", "gzip") if e in offered] + ["identity"]

    def answer(self, head_only):
        url = urllib.parse.urlsplit(self.path)
        path = self.translate_path(url.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return self.send_error(404, "not found")
        for encoding in self.accepted(path):
            digest, body = self.body_for(path, encoding)
            if body is not None:
                break
        etag = '"%s-%s"' % (digest, encoding)
        version = urllib.parse.parse_qs(url.query).get("v", [""])[0]
        # Only the address that names this very content may be kept for good; an old page asking for an old
        # version gets today's file, to be checked again.
        cache_control = FOREVER if version == digest else "no-cache"
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", cache_control)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding != "identity":
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", cache_control)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if not head_only:
            self.wfile.write(body)

    def do_GET(self):
        self.answer(False)

    def do_HEAD(self):
        self.answer(True)

    def log_message(self, format, *args):
        sys.stderr.write("web-serve: %s %s\n" % (self.address_string(), format % args))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.dir)
    if args.quiet:
        Handler.log_message = lambda *a: None
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    host = "localhost" if args.bind == "127.0.0.1" else args.bind
    print(f"web-serve: http://{host}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
