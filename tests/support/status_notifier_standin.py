#!/usr/bin/python3
"""A StatusNotifierItem watcher and host, as a desktop's panel runs them.

Started by the end-to-end tests on their private session bus (never the
user's), with Debian's python3 and its python3-dbus and python3-gi. It owns
org.kde.StatusNotifierWatcher, counts itself as the host, reads every item
that registers (again on each of the item's change signals) and does on
request what a panel does when the user clicks: Activate, and for the menu
AboutToShow, GetLayout and Event "clicked".

The test sends one JSON request a line on standard input and reads one JSON
answer a line from standard output:
  {"op": "items"}                      -> {"items": [{"id", "props"}]}
  {"op": "activate", "item": ID}       -> {"ok": true}
  {"op": "menu", "item": ID}           -> {"layout": {"id", "props", "children"}}
  {"op": "click", "item": ID, "id": N} -> {"ok": true}
Failures answer {"error": TEXT}. The first line it writes is {"ready": true}.
"""
import base64
import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
ITEM_CHANGES = ("NewTitle", "NewIcon", "NewAttentionIcon", "NewOverlayIcon", "NewToolTip", "NewStatus")

# Qt reads the host flag as a property, which it only knows from the introspection data.
WATCHER_XML = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/><arg name="values" type="a{sv}" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="data" type="s" direction="out"/></method>
  </interface>
</node>
"""


def plain(value):
    """A D-Bus value as JSON can hold it; byte arrays become base64 text."""
    if isinstance(value, (bytes, bytearray)):
        return base64.b64encode(bytes(value)).decode()
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, int):
        return int(value)
    if isinstance(value, float):
        return float(value)
    return str(value)


def menu_node(node):
    """A dbusmenu layout node (id, properties, children) as a dict."""
    ident, props, children = node
    return {"id": int(ident), "props": plain(props), "children": [menu_node(c) for c in children]}


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.items = {}  # "service/path" -> {"props": what was read last, "owner": bus name}
        self.hosts = {bus.get_unique_name()}  # this process is the host
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged", "org.freedesktop.DBus",
                                path="/org/freedesktop/DBus")
        for change in ITEM_CHANGES:
            bus.add_signal_receiver(self.item_changed, change, ITEM, sender_keyword="sender", path_keyword="path")

    # -- the watcher --------------------------------------------------------
    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender):
        # A path names an object of the caller; a bus name that name's /StatusNotifierItem.
        if service.startswith("/"):
            service, path = sender, service
        else:
            path = "/StatusNotifierItem"
        ident = service + path
        if ident not in self.items:
            self.items[ident] = {"props": None, "owner": sender}
            self.StatusNotifierItemRegistered(ident)
            self.read_item(ident)

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierHost(self, service, sender):
        if sender not in self.hosts:
            self.hosts.add(sender)
            self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface != WATCHER:
            raise dbus.exceptions.DBusException("no interface " + interface,
                                                name="org.freedesktop.DBus.Error.UnknownInterface")
        return {"RegisteredStatusNotifierItems": dbus.Array(list(self.items), signature="s"),
                "IsStatusNotifierHostRegistered": dbus.Boolean(bool(self.hosts)),
                "ProtocolVersion": dbus.Int32(0)}

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return WATCHER_XML

    def name_owner_changed(self, name, old, new):
        if new:
            return
        for ident in [i for i, item in self.items.items() if item["owner"] == name or i.startswith(name + "/")]:
            del self.items[ident]
            self.StatusNotifierItemUnregistered(ident)

    # -- the host -----------------------------------------------------------
    def proxy(self, ident):
        service, _, path = ident.partition("/")
        return self.bus.get_object(service, "/" + path, introspect=False)

    def read_item(self, ident):
        def done(props):
            if ident in self.items:
                self.items[ident]["props"] = plain(props)
        self.proxy(ident).GetAll(ITEM, dbus_interface=dbus.PROPERTIES_IFACE, byte_arrays=True,
                                 reply_handler=done, error_handler=lambda e: None)

    def item_changed(self, *args, sender=None, path=None):
        for ident, item in self.items.items():
            if item["owner"] == sender or ident == sender + path:
                self.read_item(ident)

    # -- requests from the test ---------------------------------------------
    def request(self, line, answer):
        req = json.loads(line)
        fail = lambda e: answer({"error": str(e)})
        op = req["op"]
        if op == "items":
            answer({"items": [{"id": i, "props": it["props"]} for i, it in self.items.items()]})
        elif op == "activate":
            self.proxy(req["item"]).Activate(0, 0, dbus_interface=ITEM,
                                             reply_handler=lambda: answer({"ok": True}), error_handler=fail)
        elif op in ("menu", "click"):
            item = self.proxy(req["item"])

            def with_menu(path):
                menu = self.bus.get_object(item.bus_name, path, introspect=False)
                if op == "click":
                    menu.Event(dbus.Int32(req["id"]), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                               dbus_interface=MENU, reply_handler=lambda: answer({"ok": True}), error_handler=fail)
                    return
                # A panel asks the program to bring its menu up to date before it shows it.
                menu.AboutToShow(dbus.Int32(0), dbus_interface=MENU, reply_handler=lambda _: menu.GetLayout(
                    dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"), dbus_interface=MENU,
                    reply_handler=lambda _rev, root: answer({"layout": menu_node(root)}), error_handler=fail),
                    error_handler=fail)
            item.Get(ITEM, "Menu", dbus_interface=dbus.PROPERTIES_IFACE, reply_handler=with_menu,
                     error_handler=fail)
        else:
            fail("unknown op " + op)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    bus.request_name(WATCHER, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    bus.request_name("org.kde.StatusNotifierHost-%d" % os.getpid(), dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    loop = GLib.MainLoop()

    def answer(obj):
        sys.stdout.write(json.dumps(obj) + "\n")
        sys.stdout.flush()

    def on_input(channel, condition):
        line = channel.readline()
        if not line:  # the test closed its end: stop
            loop.quit()
            return False
        try:
            watcher.request(line, answer)
        except Exception as e:  # a bad request is answered, not fatal
            answer({"error": repr(e)})
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_input)
    answer({"ready": True})
    loop.run()


if __name__ == "__main__":
    main()
