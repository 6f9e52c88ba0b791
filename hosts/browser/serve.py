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
import sys

# The content security policy the page works under: its own scripts,
# styles and pictures, the game's WebAssembly compiled, requests to its own
# site alone (the data, a script named by ?input=), its manifest and its
# service worker, no plug-ins, no forms, and no page of another site around
# it.
CONTENT_SECURITY_POLICY = "; ".join([
    "default-src 'none'",
    "script-src 'self' 'wasm-unsafe-eval'",
    "style-src 'self'",
    "img-src 'self' data:",
    "connect-src 'self'",
    "manifest-src 'self'",
    "worker-src 'self'",
    "base-uri 'none'",
    "form-action 'none'",
    "frame-ancestors 'none'",
])

# Every answer's headers; a header the page comes to need is added here.
HEADERS = {
    "Content-Security-Policy": CONTENT_SECURITY_POLICY,
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """The site's files, with HEADERS, and no folder listed."""

    # WebAssembly as such, so that the browser compiles it as it arrives.
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})

    def end_headers(self):
        for name, value in HEADERS.items():
            self.send_header(name, value)
        super().end_headers()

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
