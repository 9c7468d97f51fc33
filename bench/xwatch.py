"""Watches an X server from inside the benchmark process (Xlib through
tests/e2e/xlib.py): finds top-level windows by name and tells when an
area of a window has stopped changing, without starting a process per look.

A screen counts as painted at the first moment from which it shows only
its final pictures: the last picture, or the two a blinking caret
alternates between. The time of that moment is taken from the grab that
first showed it, so the figure is as fine as one grab (a few ms).

Input goes from here too (XTest): a key or a wheel notch reaches the X
server the moment it is sent, so a figure is the program's time from the
event to its settled screen, not that of a tool started to send it.
"""

import time
import zlib

# bench/running_editor.py puts tests/e2e on the path.
from xlib import Display

# Modifier names as xdotool writes them ("ctrl+End").
_MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


class XWatch:
    def __init__(self, display):
        self._x = Display(display)

    def close(self):
        self._x.close()

    def _keycode(self, name):
        code = self._x.keycode(_MODIFIERS.get(name, name))
        if not code:
            raise ValueError("no key " + name)
        return code

    def key(self, combo):
        """Presses and releases a key with its modifiers ("ctrl+End") where
        the input focus is; returns the time.monotonic() of the key's press.
        The modifiers go down before that time: only the key is timed."""
        names = combo.split("+")
        mods, key = [self._keycode(n) for n in names[:-1]], self._keycode(names[-1])
        for m in mods:
            self._x.fake_key(m, True)
        self._x.sync()
        start = time.monotonic()
        self._x.fake_key(key, True)
        self._x.fake_key(key, False)
        for m in reversed(mods):
            self._x.fake_key(m, False)
        self._x.flush()
        return start

    def wheel(self, notches=1, button=5):
        """Turns the mouse wheel where the pointer is (button 5: down) by
        `notches`, all sent at once; returns the time.monotonic() of the
        first."""
        start = time.monotonic()
        for _ in range(notches):
            self._x.fake_button(button, True)
            self._x.fake_button(button, False)
        self._x.flush()
        return start

    def attributes(self, window):
        return self._x.attributes(window)

    def find(self, predicate):
        """A viewable window (top-level or one below a window manager's
        frame) whose name or class name (WM_CLASS's first string)
        satisfies the predicate, or None."""
        todo = self._x.children(self._x.root)
        for depth in range(2):
            below = []
            for w in todo:
                if not self._x.viewable(w):
                    continue
                if predicate(self._x.name(w)) or predicate(self._x.wm_class(w)):
                    return w
                below.extend(self._x.children(w))
            todo = below
        return None

    def wait_window(self, predicate, timeout=60.0, step=0.002):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            w = self.find(predicate)
            if w:
                return w
            time.sleep(step)
        raise TimeoutError("no window")

    def grab(self, window, area=None):
        """A checksum of the window's pixels in area (x, y, w, h; the whole
        window when None), or None when the window cannot be read."""
        a = self._x.attributes(window)
        if a is None:
            return None
        x, y, w, h = area or (0, 0, a.width, a.height)
        w, h = max(1, min(w, a.width - x)), max(1, min(h, a.height - y))
        data = self._x.pixels(window, x, y, w, h)
        return None if data is None else zlib.crc32(data)

    def settled(self, window, start, area=None, quiet=0.6, timeout=120.0):
        """Seconds from `start` (a time.monotonic() value) to the first
        grab of the screen's final pictures, once nothing but them has
        shown for `quiet` seconds."""
        seen = []  # (time, checksum) of each change
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            now = time.monotonic()
            crc = self.grab(window, area)
            if crc is not None and (not seen or seen[-1][1] != crc):
                seen.append((now, crc))
            if seen and now - seen[0][0] >= quiet:
                # What showed over the last `quiet` seconds: the picture
                # standing at its start and every change since.
                recent = [c for t, c in seen if t > now - quiet]
                before = [c for t, c in seen if t <= now - quiet]
                shown = before[-1:] + recent
                final = set(shown)
                # One picture, or two that alternate (a blinking caret:
                # A, B, A...), not a last change still too young.
                if before and (len(final) == 1 or (len(final) == 2 and len(shown) >= 3)):
                    i = len(seen) - 1
                    while i > 0 and seen[i - 1][1] in final:
                        i -= 1
                    return seen[i][0] - start
            time.sleep(0.001)
        raise TimeoutError("the screen kept changing")
