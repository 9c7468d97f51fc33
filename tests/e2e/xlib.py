"""Xlib through ctypes, the one binding of the end-to-end tests and of the
benchmarks that watch the running editor (bench/ finds this folder through
bench/running_editor.py): a connection of our own to an X server, asking
about its windows, grabbing their pixels, reading the keyboard's
indicators and sending input through XTest.

Calls go straight to libX11 in this process: a look at the screen costs no
process started, and a grab of a window's pixels is as fast as the server
answers, which the benchmarks' figures depend on.
"""

import ctypes
import ctypes.util


class XlibMissing(OSError):
    """libX11 (or libXtst, for input) is not installed."""


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _XImageFuncs(ctypes.Structure):
    _fields_ = [("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
                ("get_pixel", ctypes.c_void_p),
                ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p),
                ("add_pixel", ctypes.c_void_p)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _XImageFuncs)]


class _XClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_char_p), ("res_class", ctypes.c_char_p)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window that went away between two questions is an answer, not an error
# that ends the process.
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)

_IS_VIEWABLE = 2
_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF
_CLIENT_MESSAGE = 33
_XKB_USE_CORE_KBD = 0x100

_libs = {}


def _library(name):
    """The library, its functions declared, loaded once per process."""
    if name in _libs:
        return _libs[name]
    path = ctypes.util.find_library(name)
    if not path:
        raise XlibMissing("no lib" + name)
    lib = ctypes.CDLL(path)
    if name == "X11":
        _declare_x11(lib)
    else:
        lib.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        lib.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    _libs[name] = lib
    return lib


def _declare_x11(x):
    p, ulong, uint, cint = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_int
    x.XOpenDisplay.restype = p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XCloseDisplay.argtypes = [p]
    x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    x.XDefaultRootWindow.restype = ulong
    x.XDefaultRootWindow.argtypes = [p]
    x.XGetInputFocus.argtypes = [p, ctypes.POINTER(ulong), ctypes.POINTER(cint)]
    x.XGetWindowAttributes.argtypes = [p, ulong, ctypes.POINTER(_XWindowAttributes)]
    x.XQueryTree.argtypes = [p, ulong, ctypes.POINTER(ulong), ctypes.POINTER(ulong),
                             ctypes.POINTER(ctypes.POINTER(ulong)), ctypes.POINTER(uint)]
    x.XInternAtom.restype = ulong
    x.XInternAtom.argtypes = [p, ctypes.c_char_p, cint]
    x.XGetSelectionOwner.restype = ulong
    x.XGetSelectionOwner.argtypes = [p, ulong]
    x.XSendEvent.argtypes = [p, ulong, cint, ctypes.c_long, ctypes.POINTER(_XEvent)]
    x.XFetchName.argtypes = [p, ulong, ctypes.POINTER(ctypes.c_char_p)]
    x.XGetClassHint.argtypes = [p, ulong, ctypes.POINTER(_XClassHint)]
    x.XGetWindowProperty.argtypes = [p, ulong, ulong, ctypes.c_long, ctypes.c_long, cint, ulong,
                                     ctypes.POINTER(ulong), ctypes.POINTER(cint), ctypes.POINTER(ulong),
                                     ctypes.POINTER(ulong), ctypes.POINTER(p)]
    x.XGetImage.restype = ctypes.POINTER(_XImage)
    x.XGetImage.argtypes = [p, ulong, cint, cint, uint, uint, ulong, cint]
    x.XStringToKeysym.restype = ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [p, ulong]
    x.XkbGetIndicatorState.argtypes = [p, uint, ctypes.POINTER(uint)]
    x.XSync.argtypes = [p, cint]
    x.XFlush.argtypes = [p]
    x.XFree.argtypes = [p]
    x.XSetErrorHandler(_ignore_errors)


class Display:
    """A connection to the X server `display` (":5"); raises XlibMissing
    without libX11 and AssertionError when the server cannot be reached."""

    def __init__(self, display):
        self.x = _library("X11")
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise AssertionError("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self._atoms = {}

    def close(self):
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name):
        # An atom stays what it is for the server's life: asked once.
        if name not in self._atoms:
            self._atoms[name] = self.x.XInternAtom(self.dpy, name.encode(), 0)
        return self._atoms[name]

    # --- windows ---

    def attributes(self, wid):
        """The window's attributes, or None for a window that is gone."""
        a = _XWindowAttributes()
        return a if self.x.XGetWindowAttributes(self.dpy, wid, ctypes.byref(a)) else None

    def exists(self, wid):
        return self.attributes(wid) is not None

    def viewable(self, wid):
        a = self.attributes(wid)
        return a is not None and a.map_state == _IS_VIEWABLE

    def popup(self, wid):
        """A menu, a drop-down list: a window no window manager places and
        that never takes the focus."""
        a = self.attributes(wid)
        return a is not None and bool(a.override_redirect)

    def _tree(self, wid):
        """(parent, children) of the window; (0, []) for one that is gone."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.dpy, wid, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                                 ctypes.byref(count)):
            return 0, []
        children = [kids[i] for i in range(count.value)]
        if kids:
            self.x.XFree(kids)
        return parent.value, children

    def parent(self, wid):
        return self._tree(wid)[0]

    def children(self, wid):
        return self._tree(wid)[1]

    def focus(self):
        """The window that has the input focus (0 for none, 1 for
        PointerRoot)."""
        wid, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x.XGetInputFocus(self.dpy, ctypes.byref(wid), ctypes.byref(revert))
        return wid.value

    def within(self, wid, outer):
        """Whether the window is outer or lies inside it (a window
        manager's frame holds the window it frames)."""
        while wid > 1 and wid != self.root:
            if wid == outer:
                return True
            wid = self.parent(wid)
        return False

    def focus_in(self, wid):
        """Whether the focus is in the window or in one of its children."""
        return self.within(self.focus(), wid)

    def name(self, wid):
        """The window's title: _NET_WM_NAME (UTF-8), else WM_NAME."""
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.dpy, wid, self.atom("_NET_WM_NAME"), 0, 4096, 0, self.atom("UTF8_STRING"),
                                     ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                     ctypes.byref(after), ctypes.byref(data)) == 0 and data.value:
            text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
            self.x.XFree(data)
            if text:
                return text
        raw = ctypes.c_char_p()
        if not self.x.XFetchName(self.dpy, wid, ctypes.byref(raw)) or not raw.value:
            return ""
        return raw.value.decode("latin-1")

    def wm_class(self, wid):
        """WM_CLASS's first string (the instance name)."""
        hint = _XClassHint()
        if not self.x.XGetClassHint(self.dpy, wid, ctypes.byref(hint)):
            return ""
        # The strings are Xlib's; left to it (a few bytes per window).
        return (hint.res_name or b"").decode("utf-8", "replace")

    def selection_owner(self, name):
        return self.x.XGetSelectionOwner(self.dpy, self.atom(name))

    def send_delete(self, wid):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        ev = _XEvent()
        ev.xclient.type = _CLIENT_MESSAGE
        ev.xclient.window = wid
        ev.xclient.message_type = self.atom("WM_PROTOCOLS")
        ev.xclient.format = 32
        ev.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        self.x.XSendEvent(self.dpy, wid, 0, 0, ctypes.byref(ev))
        self.x.XFlush(self.dpy)

    def pixels(self, wid, x, y, w, h):
        """The bytes of the window's pixels in the area (ZPixmap, rows as
        the server pads them), or None when the window cannot be read."""
        image = self.x.XGetImage(self.dpy, wid, x, y, w, h, _ALL_PLANES, _ZPIXMAP)
        if not image:
            return None
        img = image.contents
        data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        img.f.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        return data

    # --- keyboard and input ---

    def indicators(self):
        """The keyboard's indicator bits (XKB's core keyboard)."""
        s = ctypes.c_uint(0)
        self.x.XkbGetIndicatorState(self.dpy, _XKB_USE_CORE_KBD, ctypes.byref(s))
        return s.value

    def keycode(self, keysym_name):
        """The key code of a keysym name ("End", "Control_L"), 0 for none."""
        return self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(keysym_name.encode()))

    def fake_key(self, code, down):
        _library("Xtst").XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)

    def fake_button(self, button, down):
        _library("Xtst").XTestFakeButtonEvent(self.dpy, button, 1 if down else 0, 0)

    def sync(self):
        self.x.XSync(self.dpy, 0)

    def flush(self):
        self.x.XFlush(self.dpy)
