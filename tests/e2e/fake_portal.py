#!/usr/bin/python3
"""A stand-in for the desktop portal's Settings interface on a private session bus.

It answers Read for org.freedesktop.appearance color-scheme with the value given as the first argument,
prints "ready" once it owns the portal's name, and for every number read from standard input changes the
value and emits SettingChanged, as a desktop does when the user switches between light and dark.
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
NAMESPACE = "org.freedesktop.appearance"
KEY = "color-scheme"
XML = f"""<node><interface name="{INTERFACE}">
  <method name="Read">
    <arg type="s" name="namespace" direction="in"/><arg type="s" name="key" direction="in"/>
    <arg type="v" name="value" direction="out"/>
  </method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
</interface></node>"""

scheme = int(sys.argv[1])
connection = None


def on_call(_conn, _sender, _path, _interface, method, parameters, invocation):
    if method == "Read" and tuple(parameters.unpack()) == (NAMESPACE, KEY):
        # Read wraps the value in one variant more than the signal does.
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", GLib.Variant("u", scheme)),)))
    else:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")


def on_bus(conn, _name):
    global connection
    connection = conn
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    conn.register_object(PATH, info, on_call, None, None)


def on_name(_conn, _name):
    print("ready", flush=True)


def on_input(source, _condition):
    global scheme
    line = source.readline()
    if not line:
        loop.quit()
        return False
    scheme = int(line)
    changed = GLib.Variant("(ssv)", (NAMESPACE, KEY, GLib.Variant("u", scheme)))
    connection.emit_signal(None, PATH, INTERFACE, "SettingChanged", changed)
    connection.flush_sync(None)
    return True


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, lambda *_: loop.quit())
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
loop.run()
