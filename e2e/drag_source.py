#!/usr/bin/python3
"""A small window at the top-left corner of the screen that lets one file be dragged out of it, as a file
manager would: the drop target receives the file's address as text/uri-list. Prints "ready" once shown."""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

uri = GLib.filename_to_uri(sys.argv[1], None)
window = Gtk.Window(title="kesto drag source")
window.set_default_size(160, 160)
window.move(0, 0)
box = Gtk.EventBox()
box.add(Gtk.Label(label="drag me"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
box.drag_source_add_uri_targets()
box.connect("drag-data-get", lambda _w, _c, data, _i, _t: data.set_uris([uri]))
box.connect("drag-end", lambda *_: GLib.timeout_add(500, Gtk.main_quit))
window.connect("map-event", lambda *_: print("ready", flush=True))
window.connect("destroy", Gtk.main_quit)
window.show_all()
GLib.timeout_add_seconds(30, Gtk.main_quit)
Gtk.main()
