#!/usr/bin/env python3
"""Closing the running editor, on an X server of its own as the end-to-end
tests run it: by the Exit key (F12) and by the window's close button
(WM_DELETE_WINDOW), from the key or the message to the main window gone,
and from then to the process ended. Five runs of each; medians printed.

    python3 bench/close-in-editor.py [build dir, default build/release]

BQS_CLOSE_RUNS sets the number of runs of each.
"""

import os
import statistics
import sys
import time

from running_editor import EDITOR  # noqa: E402  (sets the paths)

os.environ.setdefault("BQS_EDITOR", EDITOR)

from desktop import Desktop, Editor, TITLE, XServer  # noqa: E402


def close_once(desktop, how):
    """Seconds to the window gone and from then to the process ended."""
    editor = Editor(desktop, ())
    try:
        editor.click_text()
        start = time.monotonic()
        if how == "F12":
            desktop.keys("F12")
        else:
            desktop.close_window(editor.main)
        desktop.wait_no_window(TITLE + "$", timeout=30)
        gone = time.monotonic()
        editor.proc.wait(30)
        ended = time.monotonic()
        if editor.proc.returncode != 0:
            raise SystemExit("the editor ended with %d after %s" % (editor.proc.returncode, how))
        return gone - start, ended - gone
    finally:
        editor.kill()


def main():
    if not os.path.exists(os.environ["BQS_EDITOR"]):
        print("no editor at %s: build the release configuration first" % os.environ["BQS_EDITOR"])
        return 0
    runs = int(os.environ.get("BQS_CLOSE_RUNS", "5"))
    server = XServer()
    desktop = Desktop(server)
    try:
        print("closing the editor (median of %d runs): to the window gone, then to the process ended" % runs)
        for how in ("F12", "close button"):
            times = [close_once(desktop, how) for _ in range(runs)]
            print("  %-12s window %6.0f ms   process %6.0f ms" % (
                how, statistics.median(t[0] for t in times) * 1000, statistics.median(t[1] for t in times) * 1000),
                flush=True)
    finally:
        desktop.stop()
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
