#!/usr/bin/python3
"""Reads the list of files that one program's open dialog shows, through the accessibility tree.

Usage: file_list.py PID TITLE. Needs the session bus the program runs on (DBUS_SESSION_BUS_ADDRESS).
Prints one JSON line: {"names": [...], "selected": N} for the dialog's list (the names in the list's order, N rows
selected), or {"names": null, "why": "..."} while there is no such dialog or list yet.
The dialog lists a folder a few entries at a time, so this is what a test waits on before it selects them all.
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from accessible_tree import children, first_with_role  # noqa: E402

LIST_ROLES = {Atspi.Role.TABLE, Atspi.Role.TREE_TABLE}
PID = int(sys.argv[1])
TITLE = sys.argv[2]


def first_list(node):
    """The first table under the node: the dialog's file list (its places are a list box, not a table)."""
    return first_with_role(node, LIST_ROLES)


def cell_text(cell):
    """The name cell holds an icon and a text, each a cell of its own."""
    if cell is None:
        return None
    return cell.get_name() or "".join(part.get_name() for part in children(cell))


def state():
    desktop = Atspi.get_desktop(0)
    program = next((app for app in children(desktop) if app.get_process_id() == PID), None)
    if program is None:
        return {"names": None, "why": "the program is not on the accessibility bus"}
    dialog = next((window for window in children(program) if window.get_name() == TITLE), None)
    if dialog is None:
        return {"names": None, "why": f'no "{TITLE}" window'}
    table = first_list(dialog)
    if table is None:
        return {"names": None, "why": "the dialog shows no list"}
    names = [cell_text(table.get_accessible_at(row, 0)) for row in range(table.get_n_rows())]
    return {"names": names, "selected": table.get_n_selected_rows()}


try:
    print(json.dumps(state()), flush=True)
except Exception as error:  # the dialog may close while it is read: say so, the caller asks again
    print(json.dumps({"names": None, "why": str(error)}), flush=True)
