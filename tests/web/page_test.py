#!/usr/bin/python3
"""tolka's web page in Debian's headless Chromium, against the desktop
tools: the first frame equals tolka-snap's picture at time 0 pixel for
pixel, Right shows the art tolka-snap shows after Right, S puts the next
song's title into the lower scroller, and the first seconds the worklet
played equal tolka-render's render of the first song sample for sample.
A page that tolka-pack --web wrote for another pack, with a manifest,
shows that pack as tolka-snap does, in the manifest's order and with its
title. A page whose pack files are missing or damaged still runs and shows
"No File Loaded".

usage: page_test.py --page build/web --snap TOLKA_SNAP --render TOLKA_RENDER
                    --pack pack --song pack/music/brisk/tideline.xm
                    --tolka-pack TOLKA_PACK --page-files build/web-wasm/page
"""

import argparse
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import zlib

from browser import Browser

WIDTH, HEIGHT = 842, 567
ART_WIDTH = 650  # the art canvas; the side panel is right of it and moves
CAPTURE_SECONDS = 2
AUDIO_RATE = 48000


def png_rgb(path):
    """The RGB bytes of an 8-bit, non-interlaced RGB or RGBA PNG."""
    data = open(path, "rb").read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("%s: unexpected PNG form" % path)
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row) if channels == 3 else bytes(b for j, b in enumerate(row) if j % 4 != 3))
        previous = row
    return width, height, b"".join(rows)


def rgba_to_rgb(rgba):
    return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)


def art_area(rgb):
    return b"".join(rgb[y * WIDTH * 3:(y * WIDTH + ART_WIDTH) * 3] for y in range(HEIGHT))


def differing_pixels(a, b):
    return sum(1 for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3])


def snap(args, folder, *options, pack=None):
    png = os.path.join(folder, "snap.png")
    result = subprocess.run([args.snap, "--root", pack or args.pack, "--png", png, "--state",
                             *options],
                            check=True, capture_output=True, text=True)
    return png_rgb(png)[2], json.loads(result.stdout.strip().splitlines()[-1])


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def canvas_rgb(browser):
    return rgba_to_rgb(browser.bytes_of(
        "document.getElementById('tolka').getContext('2d').getImageData(0, 0, %d, %d).data"
        % (WIDTH, HEIGHT)))


def title_line(browser):
    return browser.evaluate("Module.UTF8ToString(Module._tolka_web_title_line())")


class Checks:
    def __init__(self):
        self.failed = 0

    def check(self, ok, what, detail=""):
        print("%s: %s%s" % ("ok" if ok else "FAILED", what, (" (" + detail + ")") if detail else ""))
        self.failed += 0 if ok else 1


def check_pack_page(browser, url, args, scratch, checks):
    browser.command("Page.navigate", url=url + "index.html?capture=%d" % CAPTURE_SECONDS)
    browser.wait_for("window.tolkaPage && tolkaPage.firstFrame !== null", 30, "the first frame")
    first = rgba_to_rgb(browser.bytes_of("tolkaPage.firstFrame.data"))
    expected_first, _ = snap(args, scratch, "--ms", "0")
    checks.check(first == expected_first, "the first frame equals tolka-snap --ms 0",
                 "%d pixels differ" % differing_pixels(first, expected_first))
    checks.check(browser.evaluate("document.getElementById('status').textContent")
                 == "click or press a key for sound", "the page asks for a click or key for sound")

    browser.click(100, 100)
    browser.wait_for("tolkaPage.audioCapture !== null", 30, "the worklet's first seconds")
    played = browser.bytes_of("tolkaPage.audioCapture")
    render = subprocess.run([args.render, "--raw", "--seconds", str(CAPTURE_SECONDS), args.song,
                             "-"], check=True, capture_output=True).stdout
    checks.check(played == render and len(played) == CAPTURE_SECONDS * AUDIO_RATE * 4,
                 "the worklet played what tolka-render renders, sample for sample",
                 "%d of %d bytes" % (len(played), len(render)))

    browser.evaluate("window.shownBefore = tolkaPage.frames")
    browser.press("ArrowRight", "ArrowRight", 0x27)
    expected_art, start_state = snap(args, scratch, "--key", "Right@50", "--ms", "400")
    browser.wait_for("tolkaPage.frames > window.shownBefore + 30", 10, "frames after Right")
    shown = canvas_rgb(browser)
    checks.check(art_area(shown) == art_area(expected_art), "Right shows the next art",
                 "%d art pixels differ" % differing_pixels(art_area(shown), art_area(expected_art)))

    before = title_line(browser)
    _, after_state = snap(args, scratch, "--key", "S@50", "--ms", "400")
    browser.press("KeyS", "s", ord("S"))
    expected = after_state["title_line"]
    browser.wait_for("Module.UTF8ToString(Module._tolka_web_title_line()) === %s"
                     % json.dumps(expected), 10, "the next song's title")
    checks.check(before == start_state["title_line"] and before != expected,
                 "S changes the lower scroller's title", expected.strip())


def check_listed_pack(browser, args, scratch, checks):
    """Another pack, with a manifest, made into a page by tolka-pack --web."""
    pack = os.path.join(scratch, "listed")
    os.makedirs(os.path.join(pack, "art"))
    os.makedirs(os.path.join(pack, "tunes"))
    with open(os.path.join(pack, "art", "hello.ans"), "wb") as art:
        art.write(b"\x1b[1;33mhello \x1b[44mfrom the web\x1b[0m\r\n" * 30)
    music = os.path.dirname(args.song)
    shutil.copy(os.path.join(music, "copperleaf.xm"), os.path.join(pack, "tunes", "a.xm"))
    shutil.copy(os.path.join(music, "nightbus.xm"), os.path.join(pack, "tunes", "b.xm"))
    with open(os.path.join(pack, "tolka.toml"), "w") as manifest:
        manifest.write('title = "Web Test"\nplaylist = ["tunes/b.xm", "tunes/a.xm"]\n')
    page = os.path.join(scratch, "listed-page")
    subprocess.run([args.tolka_pack, "--web", pack, "-o", page, "--viewer", args.page_files],
                   check=True, capture_output=True)
    expected_first, _ = snap(args, scratch, "--ms", "0", pack=pack)
    _, expected_state = snap(args, scratch, "--ms", "400", pack=pack)
    server, url = serve(page)
    try:
        browser.command("Page.navigate", url=url + "index.html?capture=1")
        browser.wait_for("window.tolkaPage && tolkaPage.firstFrame !== null", 30, "the first frame")
        first = rgba_to_rgb(browser.bytes_of("tolkaPage.firstFrame.data"))
        checks.check(first == expected_first, "another pack's page: the first frame equals tolka-snap's",
                     "%d pixels differ" % differing_pixels(first, expected_first))
        browser.wait_for("Module.UTF8ToString(Module._tolka_web_title_line()) === %s"
                         % json.dumps(expected_state["title_line"]), 10, "the manifest's first song")
        caption = browser.evaluate("document.title")
        checks.check(caption == "tolka :: Web Test", "the manifest's title and playlist order",
                     caption + ", " + expected_state["title_line"].strip())
    finally:
        server.shutdown()


def check_damaged_pack(browser, page_folder, scratch, checks):
    """Pack files that are missing or damaged: the viewer still runs."""
    folder = os.path.join(scratch, "damaged")
    os.makedirs(os.path.join(folder, "pack", "music"))
    for name in ("index.html", "tolka-page.js", "tolka-audio.js", "tolka.js", "tolka.wasm"):
        shutil.copy(os.path.join(page_folder, name), folder)
    with open(os.path.join(folder, "pack", "music", "broken.xm"), "wb") as song:
        song.write(b"Extended Module: " + bytes(40))
    with open(os.path.join(folder, "pack.list"), "w") as listing:
        listing.write("tolka-web-pack 1\nfile 4000 art/missing.ans\nfile 57 music/broken.xm\n")
    server, url = serve(folder)
    try:
        browser.command("Page.navigate", url=url + "index.html")
        browser.wait_for("window.tolkaPage && tolkaPage.frames > 20", 30, "frames of a damaged pack")
        checks.check(title_line(browser).strip() == "current song :",
                     "missing art and a damaged song: the viewer runs without a song")
    finally:
        server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    for option in ("--page", "--snap", "--render", "--pack", "--song", "--tolka-pack",
                   "--page-files"):
        parser.add_argument(option, required=True)
    parser.add_argument("--chromium", default="chromium")
    args = parser.parse_args()
    checks = Checks()
    scratch = tempfile.mkdtemp(prefix="tolka-web-test-")
    server, url = serve(args.page)
    browser = Browser(args.chromium)
    try:
        check_pack_page(browser, url, args, scratch, checks)
        check_listed_pack(browser, args, scratch, checks)
        check_damaged_pack(browser, args.page, scratch, checks)
    finally:
        for message in browser.console_messages():
            if message["type"] in ("error", "warning"):
                print("page console:", " ".join(str(a.get("value")) for a in message["args"]))
        browser.close()
        server.shutdown()
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
