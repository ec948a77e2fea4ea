#!/usr/bin/python3
"""Drops files on an X window as a file manager does, through the XDND
protocol (version 5): enter, position, drop, then the file list handed over
as text/uri-list when the target asks for the selection, until the target
says it has finished. Exit code 0 once it has, 1 when it refused the drop or
did not answer within 10 s.

    xdnd_drop.py WINDOW_ID PATH...
"""
import sys
import time
import urllib.parse

from Xlib import X, display
from Xlib.protocol import event

TIMEOUT_S = 10


def client_message(d, target, source, name, data):
    message = event.ClientMessage(window=target, client_type=d.intern_atom(name),
                                  data=(32, data + [0] * (5 - len(data))))
    target.send_event(message, event_mask=0)
    d.flush()


def next_event(d, wanted):
    """The next event for which wanted(event) holds, or None at the time-out."""
    deadline = time.time() + TIMEOUT_S
    while time.time() < deadline:
        while d.pending_events():
            e = d.next_event()
            if wanted(e):
                return e
        time.sleep(0.01)
    return None


def main():
    d = display.Display()
    target = d.create_resource_object("window", int(sys.argv[1], 0))
    uris = "".join("file://" + urllib.parse.quote(path) + "\r\n" for path in sys.argv[2:])
    source = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    selection = d.intern_atom("XdndSelection")
    uri_list = d.intern_atom("text/uri-list")
    source.set_selection_owner(selection, X.CurrentTime)
    geometry = target.get_geometry()
    origin = target.translate_coords(d.screen().root, 0, 0)
    x = -origin.x + geometry.width // 2
    y = -origin.y + geometry.height // 2

    client_message(d, target, source, "XdndEnter", [source.id, 5 << 24, uri_list])
    client_message(d, target, source, "XdndPosition",
                   [source.id, 0, (x << 16) | y, X.CurrentTime, d.intern_atom("XdndActionCopy")])
    status = next_event(d, lambda e: e.type == X.ClientMessage and
                        e.client_type == d.intern_atom("XdndStatus"))
    if status is None or (status.data[1][1] & 1) == 0:
        print("xdnd_drop: the window did not accept the drop", file=sys.stderr)
        return 1
    client_message(d, target, source, "XdndDrop", [source.id, 0, X.CurrentTime])
    request = next_event(d, lambda e: e.type == X.SelectionRequest)
    if request is None:
        print("xdnd_drop: the window never asked for the files", file=sys.stderr)
        return 1
    request.requestor.change_property(request.property, uri_list, 8, uris.encode())
    notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                   selection=request.selection, target=request.target,
                                   property=request.property)
    request.requestor.send_event(notify, event_mask=0)
    d.flush()
    finished = next_event(d, lambda e: e.type == X.ClientMessage and
                          e.client_type == d.intern_atom("XdndFinished"))
    if finished is None:
        print("xdnd_drop: the window did not finish the drop", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
