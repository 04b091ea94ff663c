#!/usr/bin/python3
"""Watches the accessibility tree for popup menus that one program shows, for as long as it runs.

Usage: menu_watcher.py PID. Needs the session bus the program runs on (DBUS_SESSION_BUS_ADDRESS).
Prints "ready" once it listens, then one JSON line per menu shown (the names of its items, separators left out)
and "hidden" when one closes. Event driven, so a menu that shows and closes at once is still reported.
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from accessible_tree import children, first_with_role  # noqa: E402

MENU_ROLES = {Atspi.Role.MENU, Atspi.Role.POPUP_MENU}
ITEM_ROLES = {Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.RADIO_MENU_ITEM, Atspi.Role.MENU}
PID = int(sys.argv[1])


def menu_in(node):
    """The menu a popup window holds: GTK puts it right under the window."""
    return first_with_role(node, MENU_ROLES)


def on_visible(event):
    try:
        source = event.source
        # A popup menu is a window of its own; the program's main window holds no menu.
        if source.get_role() != Atspi.Role.WINDOW or source.get_process_id() != PID:
            return
        menu = menu_in(source)
        if menu is None:
            return
        if event.detail1 == 1:
            print(json.dumps([item.get_name() for item in children(menu) if item.get_role() in ITEM_ROLES]), flush=True)
        else:
            print("hidden", flush=True)
    except Exception as error:  # the menu may be gone already: say so rather than stay silent
        print(json.dumps({"error": str(error)}), flush=True)


listener = Atspi.EventListener.new(on_visible)
listener.register("object:state-changed:visible")
print("ready", flush=True)
Atspi.event_main()
