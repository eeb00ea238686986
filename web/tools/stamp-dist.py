#!/usr/bin/python3
"""Names every file of the built page by its content: the page's references to its files get "?v=<hash>", so
a browser may keep them for good (web-serve marks such addresses immutable) and a new build changes exactly the
addresses of what changed. index.html and sw.js are the two entry points and keep plain addresses. Then writes
a gzip copy and, with the brotli tool, a brotli copy of every compressible file beside it."""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".svg")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:12]


def stamp(dist):
    hashes = {}

    def hashed(name):
        if name not in hashes:
            hashes[name] = digest(os.path.join(dist, name))
        return name + "?v=" + hashes[name]

    # The manifest names the icons and screenshots, so it is stamped after them.
    manifest_path = os.path.join(dist, "manifest.webmanifest")
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    for entry in manifest.get("icons", []) + manifest.get("screenshots", []):
        entry["src"] = hashed(entry["src"])
    with open(manifest_path, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")

    index_path = os.path.join(dist, "index.html")
    with open(index_path, encoding="utf-8") as f:
        index = f.read()
    names = sorted(n for n in os.listdir(dist) if n not in ("index.html", "sw.js"))
    for name in names:
        index = re.sub(r'(href|src)="%s"' % re.escape(name), lambda m: '%s="%s"' % (m.group(1), hashed(name)), index)
    files = {n: hashes.get(n) or digest(os.path.join(dist, n)) for n in ("brinvale.js", "brinvale.wasm", "brinvale.data")}
    version = hashlib.sha256("".join(digest(os.path.join(dist, n)) for n in sorted(os.listdir(dist))).encode()).hexdigest()[:12]
    build = {"version": version, "files": files, "wasmBytes": os.path.getsize(os.path.join(dist, "brinvale.wasm")),
             "dataBytes": os.path.getsize(os.path.join(dist, "brinvale.data"))}
    index = index.replace("@BUILD@", json.dumps(build))
    with open(index_path, "w", encoding="utf-8") as f:
        f.write(index)

    sw_path = os.path.join(dist, "sw.js")
    with open(sw_path, encoding="utf-8") as f:
        sw = f.read()
    with open(sw_path, "w", encoding="utf-8") as f:
        f.write(sw.replace("@BUILD_VERSION@", version))
    return version


def compress(dist):
    brotli = shutil.which("brotli")
    for name in sorted(os.listdir(dist)):
        path = os.path.join(dist, name)
        if not name.endswith(COMPRESSIBLE) or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            body = f.read()
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(body, 9, mtime=0))
        if brotli:
            subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dist", required=True)
    args = parser.parse_args()
    version = stamp(args.dist)
    compress(args.dist)
    print(version)


if __name__ == "__main__":
    sys.exit(main())
