"""Serves the browser build's folder on 127.0.0.1 as a static web server
would, for scripts/run --web:

  serve_web.py DIR PORT [TRICKLE_SECONDS]

With TRICKLE_SECONDS, each .tar.gz (a sound pack) trickles out over that
long, as over a slow network, so a download can be watched (and taken a
picture of) in the window: tools/screenshots.sh serves the build's packs so.

A file with a .br (or .gz) copy beside it is sent as that copy, with
Content-Encoding, when the request's Accept-Encoding takes it; Vary says
so. The browser keeps what it gets but asks again each time (a copy it
has is confirmed unchanged, 304), so a new build is seen at once.
"""

import email.utils
import http.server
import os
import sys
import time

ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".js": "text/javascript"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    trickle = 0.0  # seconds a pack archive takes to send; 0: at once

    def copyfile(self, source, outputfile):
        if not self.trickle or not self.path.split("?")[0].endswith(".tar.gz"):
            return super().copyfile(source, outputfile)
        data = source.read()
        steps = 50
        for i in range(steps):
            outputfile.write(data[len(data) * i // steps:len(data) * (i + 1) // steps])
            outputfile.flush()
            time.sleep(self.trickle / steps)

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        if os.path.isfile(path):
            for encoding, suffix in ENCODINGS:
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, path, encoded, encoding):
        f = open(encoded, "rb")
        modified = int(os.fstat(f.fileno()).st_mtime)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(email.utils.parsedate_to_datetime(since).timestamp()) >= modified:
                    f.close()
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass  # an unreadable date: the whole file
        self.send_response(200)
        self.send_header("Last-Modified", self.date_time_string(modified))
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: serve_web.py DIR PORT [TRICKLE_SECONDS]")
    folder, port = sys.argv[1], int(sys.argv[2])
    Handler.trickle = float(sys.argv[3]) if len(sys.argv) == 4 else 0.0
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
