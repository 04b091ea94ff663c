"""Walking the accessibility tree, shared by the e2e helpers that read a program's windows through it."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402,F401


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


def first_with_role(node, roles):
    """The node itself or its first descendant, depth first, whose role is one of `roles`; None when none is."""
    if node.get_role() in roles:
        return node
    for child in children(node):
        found = first_with_role(child, roles)
        if found is not None:
            return found
    return None
