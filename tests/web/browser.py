"""A small driver of Debian's Chromium through its DevTools protocol: a
headless browser with its own profile, one page, JavaScript evaluated in
it, and key and mouse input sent to it."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, program="chromium", timeout=30.0):
        self.profile = tempfile.mkdtemp(prefix="tolka-chromium-")
        self.process = subprocess.Popen(
            [program, "--headless=new", "--no-sandbox", "--disable-gpu",
             "--no-first-run", "--no-default-browser-check", "--mute-audio",
             "--autoplay-policy=no-user-gesture-required",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._wait_for_port(timeout)
        self.socket = websocket.create_connection(self._page_socket(port, timeout), timeout=timeout)
        self.next_id = 0
        self.events = []
        self.command("Runtime.enable")
        self.command("Page.enable")

    def _wait_for_port(self, timeout):
        active = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError("chromium ended at start (code %d)" % self.process.returncode)
            try:
                with open(active) as file:
                    return int(file.readline())
            except (OSError, ValueError):
                time.sleep(0.05)
        raise BrowserError("chromium opened no DevTools port")

    @staticmethod
    def _page_socket(port, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as answer:
                for target in json.load(answer):
                    if target.get("type") == "page":
                        return target["webSocketDebuggerUrl"]
            time.sleep(0.05)
        raise BrowserError("chromium shows no page")

    def command(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise BrowserError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", expression=expression, returnByValue=True,
                              awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise BrowserError("timed out waiting for " + what)

    def bytes_of(self, expression):
        """The bytes of a typed array or ArrayBuffer that `expression` gives."""
        text = self.evaluate(
            "(() => { const v = %s; const b = new Uint8Array(v.buffer || v, v.byteOffset || 0,"
            " v.byteLength); let s = ''; for (let i = 0; i < b.length; i += 8192)"
            " s += String.fromCharCode.apply(null, b.subarray(i, i + 8192)); return btoa(s); })()"
            % expression)
        return base64.b64decode(text)

    def console_messages(self):
        return [event["params"] for event in self.events
                if event.get("method") == "Runtime.consoleAPICalled"]

    def press(self, code, key, virtual_key):
        for kind in ("rawKeyDown", "keyUp"):
            self.command("Input.dispatchKeyEvent", type=kind, code=code, key=key,
                         windowsVirtualKeyCode=virtual_key)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.command("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                         clickCount=1)

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
