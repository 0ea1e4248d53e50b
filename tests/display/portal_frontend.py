#!/usr/bin/python3
# A desktop portal of a newer desktop (org.freedesktop.portal.GlobalShortcuts,
# version 2, with ConfigureShortcuts), for the tests, standing in for the
# xdg-desktop-portal frontend that this system's packages do not yet have.
# It answers as the frontend does, each request by a Response signal on the
# request's own path, accepts every shortcut, and writes down each call as a
# JSON line.
# Usage: portal_frontend.py LOG
import json, sys
import dbus, dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IFACE = "org.freedesktop.portal.GlobalShortcuts"
PATH = "/org/freedesktop/portal/desktop"
LOG = sys.argv[1]

def log(entry):
    with open(LOG, "a") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")

class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass

class Session(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Session", in_signature="", out_signature="")
    def Close(self):
        log({"call": "Close", "session": self._object_path})
        self.remove_from_connection()

class Frontend(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.serial = 0

    def path(self, kind, sender, token):
        return "%s/%s/%s/%s" % (PATH, kind, sender[1:].replace(".", "_"), token)

    def answer(self, sender, options, results):
        # The answer comes after the call returns, on the path the caller listens to.
        self.serial += 1
        handle = self.path("request", sender, str(options.get("handle_token", "t%d" % self.serial)))
        request = Request(self.bus, handle)
        def respond():
            request.Response(dbus.UInt32(0), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
        GLib.timeout_add(50, respond)
        return dbus.ObjectPath(handle)

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        session = self.path("session", sender, str(options["session_handle_token"]))
        Session(self.bus, session)
        log({"call": "CreateSession", "session": session})
        return self.answer(sender, options, {"session_handle": session})

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        bound = [dbus.Struct((i, dbus.Dictionary({"description": d.get("description", ""),
                 "trigger_description": d.get("preferred_trigger", "")}, signature="sv"))) for i, d in shortcuts]
        log({"call": "BindShortcuts", "session": str(session), "ids": [str(i) for i, _ in shortcuts]})
        return self.answer(sender, options, {"shortcuts": dbus.Array(bound, signature="(sa{sv})")})

    @dbus.service.method(IFACE, in_signature="osa{sv}", out_signature="")
    def ConfigureShortcuts(self, session, parent_window, options):
        log({"call": "ConfigureShortcuts", "session": str(session)})

    @dbus.service.method("org.freedesktop.host.portal.Registry", in_signature="sa{sv}", out_signature="")
    def Register(self, app_id, options):
        log({"call": "Register", "app_id": str(app_id)})

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return dbus.UInt32(2)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(2)}

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
frontend = Frontend(bus)
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
GLib.MainLoop().run()
