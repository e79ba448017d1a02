#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in a program's windows, read through AT-SPI (pyatspi).

  accessibility_tree.py check APP [WINDOW]   every control that shows in the program's
      windows (or the one whose name holds WINDOW) has a role and a name, and no two
      controls of one window share a name; prints what does not and exits 1
  accessibility_tree.py wait APP WINDOW      waits (up to 20 s) until a window of the program
      whose name holds WINDOW shows
  accessibility_tree.py read APP NAME        prints the name of the control whose name
      starts with NAME (a status pane: "State: Completed")
  accessibility_tree.py press APP WINDOW NAME presses the button named NAME in the window
      whose name holds WINDOW, as a screen reader's user does
  accessibility_tree.py focused APP          prints the role and name of what has the focus
  accessibility_tree.py dump APP             prints the tree, for a look
"""

import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# Controls a screen reader speaks of by name: each must have one.
NAMED_ROLES = {
    "push button", "toggle button", "radio button", "check box", "menu item", "page tab",
    "combo box", "text", "entry", "password text", "spin button", "slider", "progress bar",
    "tree", "tree table", "table", "list", "list box", "image", "frame", "dialog", "alert",
    "label", "separator", "tool bar", "scroll bar", "icon",
}
# Parts of a control (a table's rows and headers) are named by their control and may repeat
# from one control to the next.
PARTS = {"table cell", "table column header", "table row header", "list item", "tree item"}
# Roles that are no control: containers the reader passes through.
CONTAINERS = {"filler", "panel", "split pane", "status bar", "scroll pane", "viewport", "section",
              "application", "layered pane", "root pane", "redundant object"}
WAIT_SECONDS = 20
PRESS_REPLY_MS = 1500


def application(name):
    deadline = time.time() + WAIT_SECONDS
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"accessibility: no application '{name}' on the accessibility bus")


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def windows(app, title=None):
    found = [w for w in children(app) if showing(w) and (title is None or title in w.name)]
    return found


def controls(node, path=""):
    """The showing controls below `node`, with where they are."""
    for child in children(node):
        if not showing(child):
            continue
        role = child.getRoleName()
        here = f"{path}/{role}"
        yield child, here
        if role in ("table", "tree table", "tree", "list", "list box"):
            continue  # rows and headers belong to their control
        yield from controls(child, here)


def check(app_name, title):
    app = application(app_name)
    problems = []
    shown = windows(app, title)
    if not shown:
        problems.append(f"no window of {app_name}" + (f" named like '{title}'" if title else "") + " shows")
    for window in shown:
        names = {}
        nodes = [(window, window.getRoleName())] + list(controls(window))
        for node, where in nodes:
            role = node.getRoleName()
            name = node.name.strip()
            if role in PARTS or role in CONTAINERS:
                continue
            if role == "unknown":
                problems.append(f"'{window.name}': a control without a role at {where} (named '{name}')")
                continue
            if role in NAMED_ROLES and not name:
                problems.append(f"'{window.name}': a {role} without a name at {where}")
                continue
            if role in ("label", "image", "separator", "tool bar", "scroll bar", "frame", "dialog", "alert"):
                continue  # read as they come; a repeated text is no second command
            names.setdefault(name, []).append(where)
        for name, places in names.items():
            if len(places) > 1:
                problems.append(f"'{window.name}': {len(places)} controls named '{name}': {', '.join(places)}")
    for problem in problems:
        print("accessibility:", problem)
    print(f"accessibility: {app_name}: {len(shown)} window(s) read, "
          f"{'nothing to say' if not problems else str(len(problems)) + ' problem(s)'}")
    return 1 if problems else 0


def wait(app_name, title):
    deadline = time.time() + WAIT_SECONDS
    while time.time() < deadline:
        if windows(application(app_name), title):
            return 0
        time.sleep(0.2)
    print(f"accessibility: no window of {app_name} named like '{title}' came")
    return 1


def read(app_name, name):
    app = application(app_name)
    for window in windows(app):
        for node, _ in controls(window):
            if node.name.startswith(name):
                print(node.name)
                return 0
    print(f"accessibility: nothing named '{name}' in {app_name}", file=sys.stderr)
    return 1


def press(app_name, title, name):
    deadline = time.time() + WAIT_SECONDS
    while time.time() < deadline:
        for window in windows(application(app_name), title):
            for node, _ in controls(window):
                if node.name == name and node.getRoleName() in ("push button", "toggle button", "radio button"):
                    # A button that opens a modal dialog answers only once the dialog is
                    # closed: the press is made, its answer is not waited for.
                    Atspi.set_timeout(PRESS_REPLY_MS, -1)
                    try:
                        node.queryAction().doAction(0)
                    except GLib.GError as error:
                        if "reply" not in str(error):
                            raise
                    return 0
        time.sleep(0.2)
    print(f"accessibility: no button '{name}' in a window named like '{title}'", file=sys.stderr)
    return 1


def focused(app_name):
    for window in windows(application(app_name)):
        for node, _ in controls(window):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                print(f"{node.getRoleName()}: {node.name}")
                return 0
    print("nothing")
    return 1


def dump(app_name):
    def walk(node, depth):
        state = "" if showing(node) else " (not showing)"
        print("  " * depth + f"[{node.getRoleName()}] '{node.name}'{state}")
        if node.getRoleName() in ("table", "tree table", "tree"):
            return
        for child in children(node):
            walk(child, depth + 1)
    walk(application(app_name), 0)
    return 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    command, app = sys.argv[1], sys.argv[2]
    argument = sys.argv[3] if len(sys.argv) > 3 else None
    if command == "check":
        return check(app, argument)
    if command == "wait" and argument:
        return wait(app, argument)
    if command == "read" and argument:
        return read(app, argument)
    if command == "press" and argument and len(sys.argv) > 4:
        return press(app, argument, sys.argv[4])
    if command == "focused":
        return focused(app)
    if command == "dump":
        return dump(app)
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
