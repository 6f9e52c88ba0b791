#!/usr/bin/env python3
"""Serves the page's site on this machine, as ./web does:

    serve.py SITE [--port N] [--bind ADDRESS]

SITE is the folder of the page's own files (build-web/site/, or a folder
./web --dist wrote). Only the files there are served, a folder as its
index.html and never as a listing, each answer with the headers in HEADERS.
The tests of the page serve it through the same handler.
"""

import argparse
import functools
import http.server
import os
import sys


def site_headers(path):
    """The headers of the _headers file at path, for every answer: its
    lines "  Name: value" under "/*"."""
    headers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("  ") and ":" in line:
                name, _, value = line.strip().partition(":")
                headers[name.strip()] = value.strip()
    return headers


# Every answer's headers, as the site's _headers file lists them; a header
# the page comes to need is added there.
HEADERS = site_headers(os.path.join(os.path.dirname(os.path.abspath(__file__)), "_headers"))
CONTENT_SECURITY_POLICY = HEADERS["Content-Security-Policy"]


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """The site's files, with HEADERS, and no folder listed."""

    # WebAssembly as such, so that the browser compiles it as it arrives.
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})

    headers = HEADERS

    def end_headers(self):
        for name, value in self.headers_sent().items():
            self.send_header(name, value)
        super().end_headers()

    def headers_sent(self):
        return SiteHandler.headers

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None


def main():
    p = argparse.ArgumentParser(description="Serves the page's site on this machine.")
    p.add_argument("site", help="the folder of the page's files")
    p.add_argument("--port", type=int, default=8000)
    p.add_argument("--bind", default="127.0.0.1")
    a = p.parse_args()
    handler = functools.partial(SiteHandler, directory=a.site)
    with http.server.ThreadingHTTPServer((a.bind, a.port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
