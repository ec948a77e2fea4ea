#!/usr/bin/python3
"""The web page's figures beside the desktop viewer's (bench/compare.py):
time from the navigation's start to the first frame put on the canvas
(median of cold loads, each in a new browser profile so nothing is cached,
and of warm loads, the page loaded again in one browser), and the CPU time of the browser's processes while the page plays
its first song, as a share of one core: the page's renderer process (the
program, the canvas and the audio worklet) and the whole browser.

usage: bench/web_page.py [--page build/web] [--loads 10] [--seconds 20]
(run scripts/web first; Debian's python3 for python3-websocket)
"""

import argparse
import functools
import http.server
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser  # noqa: E402


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def browser_processes(root_pid):
    """The browser and its children, and which of them are renderers."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    renderers = []
    for pid in found:
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                if b"--type=renderer" in cmdline.read():
                    renderers.append(pid)
        except OSError:
            pass
    return found, renderers


def total_cpu(pids):
    total = 0.0
    for pid in pids:
        try:
            total += cpu_seconds(pid)
        except OSError:
            pass
    return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default="build/web")
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    handler = functools.partial(QuietHandler, directory=args.page)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]

    def first_frame_ms(browser):
        browser.command("Page.navigate", url=url)
        browser.wait_for("window.tolkaPage && tolkaPage.firstFrameMs !== null", 30, "a frame")
        return browser.evaluate("tolkaPage.firstFrameMs")

    cold, warm = [], []
    for _ in range(args.loads):
        browser = Browser()
        try:
            cold.append(first_frame_ms(browser))
            warm.append(first_frame_ms(browser))
        finally:
            browser.close()

    browser = Browser()
    try:
        browser.command("Page.navigate", url=url)
        browser.wait_for("window.tolkaPage && tolkaPage.frames > 0", 30, "a frame")
        browser.click(100, 100)
        browser.wait_for("tolkaPage.sound && tolkaPage.sound.node !== undefined", 30, "sound")
        time.sleep(1)
        everything, renderers = browser_processes(browser.process.pid)
        before_all, before_page = total_cpu(everything), total_cpu(renderers)
        time.sleep(args.seconds)
        used_all = total_cpu(everything) - before_all
        used_page = total_cpu(renderers) - before_page
    finally:
        browser.close()
        server.shutdown()

    print("page: navigation to first frame, cold %.1f ms (%.1f-%.1f), warm %.1f ms (%.1f-%.1f), "
          "medians of %d; CPU while playing over %g s: page %.1f %%, whole browser %.1f %% of one core"
          % (statistics.median(cold), min(cold), max(cold), statistics.median(warm), min(warm),
             max(warm), len(cold), args.seconds, 100 * used_page / args.seconds,
             100 * used_all / args.seconds))


if __name__ == "__main__":
    main()
