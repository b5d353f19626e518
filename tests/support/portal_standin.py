#!/usr/bin/python3
"""A stand-in for the desktop's global shortcuts portal, for tests on a private bus.

Serves org.freedesktop.portal.GlobalShortcuts (version 1) at
/org/freedesktop/portal/desktop under the name org.freedesktop.portal.Desktop,
as xdg-desktop-portal does: CreateSession and BindShortcuts return a request
handle whose Response signal carries the answer; sessions are closed through
org.freedesktop.portal.Session.Close; Activated and Deactivated go to the
session that bound the shortcut. It binds what it is asked for, unless told
otherwise on the command line:

  --refuse            answer every BindShortcuts with response 1 (the user cancelled)
  --trigger ID=TEXT   describe shortcut ID's trigger as TEXT (the desktop chose another key)

Commands on standard input, one a line: "press ID", "release ID" (to every
session that bound ID), "forge ID" (an Activated signal for every session,
sent from another connection than the portal's); each is answered with
{"done": ...} once carried out, any other line only so. What it is asked for goes to
standard output, one JSON object a line; "ready" once it owns its name.
Runs with Debian's python3-dbus and python3-gi, so with the system interpreter.
"""
import argparse
import json
import os
import sys

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
OBJECT = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"


def tell(**event):
    print(json.dumps(event), flush=True)


def not_found(what):
    return dbus.exceptions.DBusException(what, name="org.freedesktop.portal.Error.NotFound")


class Request(dbus.service.Object):
    """One call's handle; answers once, from the main loop, after the call has returned."""

    def __init__(self, connection, path):
        super().__init__(connection, path)

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST)
    def Close(self):
        self.remove_from_connection()

    def answer(self, response, results):
        def send():
            self.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            self.remove_from_connection()
            return False
        GLib.idle_add(send)


class Session(dbus.service.Object):
    def __init__(self, portal, path, owner):
        super().__init__(portal.connection, path)
        self.portal, self.path, self.owner, self.bound = portal, path, owner, []

    @dbus.service.method(SESSION, sender_keyword="sender")
    def Close(self, sender=None):
        if sender != self.owner:
            raise not_found("no such session")
        tell(call="Close", session=self.path)
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass


class Portal(dbus.service.Object):
    def __init__(self, connection, refuse, triggers):
        super().__init__(connection, OBJECT)
        self.refuse, self.triggers = refuse, triggers
        self.sessions = {}
        self.tokens = 0

    def handle(self, kind, sender, token):
        if not token:
            self.tokens += 1
            token = "t%d" % self.tokens
        return "%s/%s/%s/%s" % (OBJECT, kind, sender[1:].replace(".", "_"), token)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        if interface == INTERFACE and prop == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException(prop, name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(1)} if interface == INTERFACE else {}

    @dbus.service.method(INTERFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        request = Request(self.connection, self.handle("request", sender, options.get("handle_token")))
        path = self.handle("session", sender, options.get("session_handle_token"))
        self.sessions[path] = Session(self, path, sender)
        tell(call="CreateSession", session=path)
        request.answer(0, {"session_handle": dbus.String(path)})
        return dbus.ObjectPath(request.__dbus_object_path__)

    @dbus.service.method(INTERFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session_handle, shortcuts, parent_window, options, sender=None):
        session = self.sessions.get(str(session_handle))
        if session is None or session.owner != sender:
            raise not_found("no such session")
        request = Request(self.connection, self.handle("request", sender, options.get("handle_token")))
        asked = [[str(sid), str(props.get("preferred_trigger", "")), str(props.get("description", ""))]
                 for sid, props in shortcuts]
        tell(call="BindShortcuts", session=session.path, shortcuts=asked)
        if self.refuse:
            request.answer(1, {})
        else:
            session.bound = [sid for sid, _, _ in asked]
            request.answer(0, {"shortcuts": self.described(asked)})
        return dbus.ObjectPath(request.__dbus_object_path__)

    @dbus.service.method(INTERFACE, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def ListShortcuts(self, session_handle, options, sender=None):
        session = self.sessions.get(str(session_handle))
        if session is None or session.owner != sender:
            raise not_found("no such session")
        request = Request(self.connection, self.handle("request", sender, options.get("handle_token")))
        request.answer(0, {"shortcuts": self.described([[sid, "", ""] for sid in session.bound])})
        return dbus.ObjectPath(request.__dbus_object_path__)

    def described(self, asked):
        return dbus.Array([dbus.Struct((sid, dbus.Dictionary(
            {"description": description, "trigger_description": self.triggers.get(sid, trigger)},
            signature="sv")), signature=None) for sid, trigger, description in asked], signature="(sa{sv})")

    @dbus.service.signal(INTERFACE, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(INTERFACE, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    def signal_bound(self, emit, shortcut_id):
        for path, session in list(self.sessions.items()):
            if shortcut_id in session.bound:
                emit(dbus.ObjectPath(path), shortcut_id, dbus.UInt64(GLib.get_monotonic_time() // 1000), {})


def forge(address, portal, shortcut_id):
    """Activated for every session, as another client on the bus could send it."""
    other = dbus.bus.BusConnection(address)
    for path in portal.sessions:
        message = dbus.lowlevel.SignalMessage(OBJECT, INTERFACE, "Activated")
        message.append(dbus.ObjectPath(path), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature="sv"),
                       signature="osta{sv}")
        other.send_message(message)
    other.flush()
    other.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--refuse", action="store_true")
    parser.add_argument("--trigger", action="append", default=[])
    args = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    connection = dbus.bus.BusConnection(address)
    portal = Portal(connection, args.refuse, dict(t.split("=", 1) for t in args.trigger))
    name = dbus.service.BusName(NAME, connection, do_not_queue=True)
    loop = GLib.MainLoop()

    pending = b""

    def commands(source, condition):
        nonlocal pending
        data = os.read(sys.stdin.fileno(), 4096)
        if not data:
            loop.quit()
            return False
        pending += data
        while b"\n" in pending:
            line, _, pending = pending.partition(b"\n")
            run(line.decode().strip())
        return True

    def run(line):
        verb, _, shortcut_id = line.partition(" ")
        if verb == "press":
            portal.signal_bound(portal.Activated, shortcut_id)
        elif verb == "release":
            portal.signal_bound(portal.Deactivated, shortcut_id)
        elif verb == "forge":
            forge(address, portal, shortcut_id)
        tell(done=line)

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, commands)
    tell(ready=name.get_name())
    loop.run()


if __name__ == "__main__":
    main()
