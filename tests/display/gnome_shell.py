#!/usr/bin/python3
# Drives a running GNOME Shell as a person at its keyboard would, and reads
# what it shows, for the GNOME Shell display test. Two commands:
#   serve         reads requests from stdin, one a line, and answers each with
#                 one line on stdout ("ok ..." or "error ..."):
#     ready              waits for the shell, leaves the overview, opens the keyboard;
#                        answers the shell's DISPLAY, WAYLAND_DISPLAY and XAUTHORITY
#     keys COMBO...      presses each combination (ctrl+shift+n, Return, q) in turn
#     held COMBO         the shell's action for the combination, 0 when nobody holds it
#     state PID TITLE    the window of process PID whose title starts with TITLE:
#                        focused, shown, away (minimised or hidden) or none, then
#                        "attention" when it asks for it
#     focus              the window with the keyboard: "wayland|x11 TITLE", or none
#     titles PID         the titles of the windows of process PID, as JSON
#     windows            every window the shell manages, as JSON
#     box PID TITLE      the text of the shown box of PID titled TITLE,
#                        read from the accessibility bus as a screen reader reads it
#     activate TITLE     gives the keyboard to the window of that title, as a click would
#     screenshot PNG     the whole screen into PNG
#   window TITLE  shows a native Wayland window of that title until it is ended
# The keyboard is mutter's remote-desktop session: one for the whole run, as a
# second one would hold keys of its own.
import json
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

MODIFIERS = {  # keysym, and the shell's modifier bit
    "ctrl": ("Control_L", 1 << 2), "shift": ("Shift_L", 1 << 0), "alt": ("Alt_L", 1 << 3), "super": ("Super_L", 1 << 6),
}

WINDOWS = (
    "JSON.stringify(global.display.list_all_windows().map(w => ({"
    "title: w.get_title() || '', pid: w.get_pid(),"
    "wayland: w.get_client_type() === imports.gi.Meta.WindowClientType.WAYLAND,"
    "focus: w === global.display.focus_window, minimized: w.minimized, attention: w.demands_attention,"
    "type: w.get_window_type(), rect: [w.get_frame_rect().x, w.get_frame_rect().y, w.get_frame_rect().width, w.get_frame_rect().height],"
    "shown: !w.minimized && !w.is_hidden() && w.showing_on_its_workspace()})))")


def window(title):
    gi.require_version("Gtk", "3.0")
    from gi.repository import Gtk

    w = Gtk.Window(title=title)
    w.set_default_size(400, 300)
    w.add(Gtk.Label(label=title))
    w.connect("destroy", Gtk.main_quit)
    w.show_all()
    Gtk.main()


def combination(text):
    # "ctrl+shift+n": the modifiers (in any case), then the key by its keysym name
    *mods, key = text.split("+")
    return [m.lower() for m in mods], key


def keysym(name):
    value = Gdk.keyval_from_name(MODIFIERS[name][0] if name in MODIFIERS else name)
    if value in (0, Gdk.KEY_VoidSymbol):
        raise ValueError(f"no key named {name!r}")
    return value


class Shell:
    def __init__(self):
        import dbus

        self.dbus = dbus
        self.bus = dbus.SessionBus()
        self.session = None
        self.keymap = None

    def proxy(self, name, path, interface):
        return self.dbus.Interface(self.bus.get_object(name, path), interface)

    def eval(self, script):
        ok, answer = self.proxy("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell").Eval(script, timeout=10)
        if not ok:
            raise RuntimeError(f"the shell refused {script[:60]!r}: {answer}")
        return json.loads(answer) if answer else None

    def ready(self):
        # Eval answers once the shell is on the bus with the unsafe-mode extension
        # on; the shell starts in the overview, which would take the keys.
        deadline = time.monotonic() + 45
        while True:
            try:
                if self.eval("Main.layoutManager._startingUp") is False:
                    break
                error = "still starting"
            except Exception as e:  # not on the bus yet, or Eval still closed
                error = str(e)
            if time.monotonic() > deadline:
                raise RuntimeError(f"the shell never came up: {error}")
            time.sleep(0.3)
        self.eval("Main.overview.hide()")
        while self.eval("Main.overview.visible || Main.overview.animationInProgress"):
            if time.monotonic() > deadline:
                raise RuntimeError("the overview did not close")
            time.sleep(0.2)
        names = self.eval("['DISPLAY', 'WAYLAND_DISPLAY', 'XAUTHORITY'].map(n => imports.gi.GLib.getenv(n) || '-')")
        # The shell's own keymap, to tell which key codes a combination is held on.
        Gdk.set_allowed_backends("wayland")
        display = Gdk.Display.open(names[1])
        if display is None:
            raise RuntimeError(f"no Wayland display {names[1]}")
        self.keymap = Gdk.Keymap.get_for_display(display)
        manager = self.proxy("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                             "org.gnome.Mutter.RemoteDesktop")
        path = manager.CreateSession(timeout=10)
        self.session = self.proxy("org.gnome.Mutter.RemoteDesktop", path, "org.gnome.Mutter.RemoteDesktop.Session")
        self.session.Start(timeout=10)
        time.sleep(0.3)
        self.press(["shift"])  # the first key after the start is lost
        return " ".join(names)

    def press(self, names):
        syms = [keysym(n) for n in names]
        for s in syms:
            self.session.NotifyKeyboardKeysym(self.dbus.UInt32(s), True, timeout=10)
            time.sleep(0.03)
        for s in reversed(syms):
            self.session.NotifyKeyboardKeysym(self.dbus.UInt32(s), False, timeout=10)
            time.sleep(0.03)

    def keys(self, combos):
        for combo in combos:
            mods, key = combination(combo)
            self.press(mods + [key])
            time.sleep(0.2)
        return ""

    def held(self, combo):
        mods, key = combination(combo)
        found, keys = self.keymap.get_entries_for_keyval(keysym(key))
        if not found:
            raise ValueError(f"no key code for {key!r}")
        mask = sum(MODIFIERS[m][1] for m in mods)
        return str(self.eval(f"global.display.get_keybinding_action({keys[0].keycode}, {mask})"))

    def windows(self):
        return json.loads(self.eval(WINDOWS))

    def state(self, pid, title):
        found = [w for w in self.windows() if w["pid"] == int(pid) and w["title"].startswith(title)]
        if not found:
            return "none"
        w = found[0]
        word = "focused" if w["focus"] else "shown" if w["shown"] else "away"
        return word + (" attention" if w["attention"] else "")

    def focus(self):
        for w in self.windows():
            if w["focus"]:
                return ("wayland " if w["wayland"] else "x11 ") + w["title"]
        return "none"

    def titles(self, pid):
        return json.dumps([w["title"] for w in self.windows() if w["pid"] == int(pid)], ensure_ascii=False)

    def box(self, pid, title):
        import pyatspi

        deadline = time.monotonic() + 5
        while True:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is None or app.get_process_id() != int(pid):
                    continue
                for j in range(app.childCount):
                    w = app.getChildAtIndex(j)
                    if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
                        return " ".join((w.description or "").split())
            if time.monotonic() > deadline:
                raise RuntimeError(f"no shown box {title!r} of process {pid} on the accessibility bus")
            time.sleep(0.2)

    def activate(self, title):
        self.eval("global.display.list_all_windows().find(w => w.get_title() === " + json.dumps(title) +
                  ").activate(global.get_current_time())")
        return ""

    def screenshot(self, path):
        shot = self.proxy("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot")
        ok, written = shot.Screenshot(False, False, path, timeout=15)
        if not ok:
            raise RuntimeError("the shell took no screenshot")
        return str(written)

    def handle(self, line):
        command, _, rest = line.partition(" ")
        words = rest.split(" ", 1)
        handlers = {
            "ready": lambda: self.ready(),
            "keys": lambda: self.keys(rest.split()),
            "held": lambda: self.held(rest),
            "state": lambda: self.state(*words),
            "focus": lambda: self.focus(),
            "titles": lambda: self.titles(rest),
            "windows": lambda: json.dumps(self.windows(), ensure_ascii=False),
            "box": lambda: self.box(*words),
            "activate": lambda: self.activate(rest),
            "screenshot": lambda: self.screenshot(rest),
        }
        if command not in handlers:
            raise ValueError(f"unknown request {command!r}")
        return handlers[command]()


def serve():
    shell = Shell()
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            answer = "ok " + shell.handle(line)
        except Exception as e:  # told to the test, which decides what it means
            answer = "error " + " ".join(str(e).split())
        print(answer.rstrip(), flush=True)


if __name__ == "__main__":
    if sys.argv[1:2] == ["serve"]:
        serve()
    elif sys.argv[1:2] == ["window"] and len(sys.argv) == 3:
        window(sys.argv[2])
    else:
        sys.exit(f"usage: {sys.argv[0]} serve | window TITLE")
