#!/usr/bin/python3
# Reads and drives the launcher through the accessibility bus, as a screen
# reader does. Commands:
#   press NAME            the accessible press action of the shown button NAME
#   focused               the role and name of the object that has the keyboard
#   wait-focus NAME       waits (5 s) until the object named NAME has the keyboard
#   describe WINDOW       the description of a shown window whose name contains WINDOW
#   fields WINDOW         every shown field, box, list and button of WINDOW as
#                         "role: name"; exits 1 when one has no name
#   exists NAME           exits 0 when an object named NAME is in the tree at all, shown or not
#   watch-focus SECONDS   prints the name of each object that gains the keyboard
#   centre ROLE NAME      the screen point "X Y" at the middle of the shown ROLE
#                         whose name is NAME or starts with NAME and a space or "-"
#                         (a cell "Q r1" by its key "Q", a page tab "2-工作" by "2")
import sys
import time

import pyatspi

# What a user reads or operates; containers (fillers, panels) are not asked for a name.
CONTROLS = {
    "push button", "check box", "radio button", "text", "password text", "entry", "list", "list item",
    "page tab", "page tab list", "combo box", "spin button", "menu bar", "menu item", "toggle button",
    "table", "table cell", "slider", "label",
}


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "varnholm":
            return a
    sys.exit("no launcher on the accessibility bus")


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def children(acc, only_showing=True):
    # A box that closes while it is read leaves holes (None) or controls that
    # are gone by the time they are asked: both are passed by.
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
            if child is None or (only_showing and not showing(child)):
                continue
        except Exception:
            continue
        yield child


def walk(acc, only_showing=True):
    for child in children(acc, only_showing):
        yield child
        yield from walk(child, only_showing)


def windows():
    return list(children(app()))


def window(name):
    for _ in range(50):
        for w in windows():
            try:
                if name in (w.name or ""):
                    return w
            except Exception:  # gone meanwhile
                pass
        time.sleep(0.1)
    sys.exit(f"no shown window named {name!r}: {[w.name for w in windows()]}")


def focused():
    # Qt marks the chosen page tab focused whatever has the keyboard: a tab
    # counts only when nothing else claims the focus.
    found = [acc for w in windows() for acc in [w, *walk(w)] if acc.getState().contains(pyatspi.STATE_FOCUSED)]
    others = [acc for acc in found if acc.getRoleName() != "page tab"]
    return (others or found or [None])[-1]


def main(command, *args):
    if command == "press":
        for w in windows():
            for acc in walk(w):
                if acc.name == args[0] and acc.getRoleName() == "push button":
                    action = acc.queryAction()
                    names = [action.getName(i) for i in range(action.nActions)]
                    action.doAction(names.index("Press"))
                    return 0
        sys.exit(f"no shown button named {args[0]!r}")
    if command == "focused":
        acc = focused()
        print(f"{acc.getRoleName()}: {acc.name}" if acc else "nothing")
        return 0
    if command == "wait-focus":
        for _ in range(50):
            acc = focused()
            if acc is not None and acc.name == args[0]:
                return 0
            time.sleep(0.1)
        acc = focused()
        sys.exit(f"{args[0]!r} never got the keyboard; {acc.getRoleName() + ': ' + acc.name if acc else 'nothing'} has it")
    if command == "describe":
        print(window(args[0]).description)
        return 0
    if command == "fields":
        w = window(args[0])
        unnamed = []
        for acc in walk(w):
            role = acc.getRoleName()
            if role not in CONTROLS:
                continue
            print(f"{role}: {acc.name}")
            if not acc.name.strip():
                unnamed.append(role)
        if unnamed:
            sys.exit(f"{len(unnamed)} shown controls of {w.name!r} have no name: {unnamed}")
        return 0
    if command == "centre":
        role, name = args
        for _ in range(30):
            try:
                shown = windows()
            except SystemExit:  # not on the bus yet
                shown = []
            for w in shown:
                for acc in walk(w):
                    label = acc.name or ""
                    if acc.getRoleName() == role and (label == name or label.startswith((name + " ", name + "-"))):
                        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                        print(e.x + e.width // 2, e.y + e.height // 2)
                        return 0
            time.sleep(0.1)
        sys.exit(f"no shown {role} named {name!r}")
    if command == "exists":
        a = app()
        return 0 if any(acc.name == args[0] for acc in walk(a, only_showing=False)) else 1
    if command == "watch-focus":
        def seen(event):
            if event.detail1 and event.source is not None:
                print(f"{event.source.getRoleName()}: {event.source.name}", flush=True)

        from gi.repository import GLib
        pyatspi.Registry.registerEventListener(seen, "object:state-changed:focused")
        GLib.timeout_add(int(float(args[0]) * 1000), pyatspi.Registry.stop)
        pyatspi.Registry.start()
        return 0
    if command == "watch-names":
        def renamed(event):
            if event.source is not None:
                print(f"{event.source.getRoleName()}: {event.source.name}", flush=True)

        from gi.repository import GLib
        pyatspi.Registry.registerEventListener(renamed, "object:property-change:accessible-name")
        GLib.timeout_add(int(float(args[0]) * 1000), pyatspi.Registry.stop)
        pyatspi.Registry.start()
        return 0
    sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
