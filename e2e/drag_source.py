#!/usr/bin/python3
"""A small window at the top-left corner of the screen that lets one file be dragged out of it, as a file
manager would: the drop target receives the file's address as text/uri-list. With --text TEXT it offers that
text instead, as a text editor's selection would. Prints "ready" once shown, then the
drag's events as they come ("begin", "action N", "data" when the target reads the file, "finished" or "failed N",
"dropped" or "not dropped", "end"), and ends when it is closed."""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

offered_text = sys.argv[2] if sys.argv[1] == "--text" else None
uri = None if offered_text is not None else GLib.filename_to_uri(sys.argv[1], None)
window = Gtk.Window(title="kesto drag source")
window.set_default_size(160, 160)
window.move(0, 0)
box = Gtk.EventBox()
box.add(Gtk.Label(label="drag me"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
if offered_text is not None:
    box.drag_source_add_text_targets()
else:
    box.drag_source_add_uri_targets()


def say(text):
    print(text, flush=True)


def on_begin(_widget, context):
    # The target's answers to the pointer's moves: the action it would take, if it took the drop.
    context.connect("action-changed", lambda _c, action: say(f"action {int(action)}"))
    context.connect("dnd-finished", lambda _c: say("finished"))
    say("begin")


def on_data_get(_widget, _context, data, _info, _time):
    if offered_text is not None:
        data.set_text(offered_text, -1)
    else:
        data.set_uris([uri])
    say("data")


box.connect("drag-data-get", on_data_get)
box.connect("drag-begin", on_begin)
box.connect("drag-failed", lambda _w, _c, result: say(f"failed {int(result)}") or False)
def on_end(_widget, context):
    # Whether the target said it completed the drop (XDND's finished message with its success flag): only a drop
    # the target took says "dropped"; a refused or lost one says "not dropped".
    say("dropped" if Gdk.drag_drop_succeeded(context) else "not dropped")
    say("end")


box.connect("drag-end", on_end)
window.connect("map-event", lambda *_: say("ready"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
GLib.timeout_add_seconds(30, Gtk.main_quit)
Gtk.main()
