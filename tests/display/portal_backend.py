#!/usr/bin/python3
# A desktop's global-shortcuts backend (org.freedesktop.impl.portal.GlobalShortcuts)
# for the tests, behind the real xdg-desktop-portal frontend: it writes down
# each call as a JSON line, accepts all shortcuts, all but the last, or none
# (as the mode file says), and presses a shortcut when the test asks it to.
# Usage: portal_backend.py LOG MODE_FILE
import json, os, sys
import dbus, dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IFACE = "org.freedesktop.impl.portal.GlobalShortcuts"
LOG = sys.argv[1]
MODE_FILE = sys.argv[2]

def log(entry):
    with open(LOG, "a") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")

class Session(dbus.service.Object):
    @dbus.service.method("org.freedesktop.impl.portal.Session", in_signature="", out_signature="")
    def Close(self):
        log({"call": "Close", "session": self._object_path})
        self.remove_from_connection()

class Backend(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.sessions = {}

    @dbus.service.method(IFACE, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        self.sessions[str(session_handle)] = Session(self.bus, session_handle)
        log({"call": "CreateSession", "session": str(session_handle), "app_id": str(app_id)})
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(IFACE, in_signature="ooa(sa{sv})sa{sv}", out_signature="ua{sv}")
    def BindShortcuts(self, handle, session_handle, shortcuts, parent_window, options):
        mode = open(MODE_FILE).read().strip() if os.path.exists(MODE_FILE) else "all"
        asked = [{"id": str(i), "description": str(d.get("description", "")),
                  "preferred_trigger": str(d.get("preferred_trigger", ""))} for i, d in shortcuts]
        log({"call": "BindShortcuts", "session": str(session_handle), "shortcuts": asked, "mode": mode})
        if mode == "refuse":
            return dbus.UInt32(2), dbus.Dictionary({}, signature="sv")
        kept = asked[:-1] if mode == "some" else asked
        result = dbus.Array([dbus.Struct((s["id"], dbus.Dictionary({"description": s["description"],
                 "trigger_description": s["preferred_trigger"]}, signature="sv"))) for s in kept], signature="(sa{sv})")
        return dbus.UInt32(0), dbus.Dictionary({"shortcuts": result}, signature="sv")

    @dbus.service.method(IFACE, in_signature="oo", out_signature="ua{sv}")
    def ListShortcuts(self, handle, session_handle):
        return dbus.UInt32(0), dbus.Dictionary({"shortcuts": dbus.Array([], signature="(sa{sv})")}, signature="sv")

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    # The test presses a shortcut: the last session bound hears it.
    @dbus.service.method("org.varnholm.TestControl", in_signature="s", out_signature="")
    def Press(self, shortcut_id):
        session = list(self.sessions)[-1]
        self.Activated(dbus.ObjectPath(session), shortcut_id, dbus.UInt64(1000),
                       dbus.Dictionary({"activation_token": "test-token"}, signature="sv"))

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return dbus.UInt32(1)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(1)}

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.impl.portal.desktop.varnholmtest", bus)
backend = Backend(bus)
GLib.MainLoop().run()
