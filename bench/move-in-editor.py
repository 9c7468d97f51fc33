#!/usr/bin/env python3
"""Moving through a large document in the running editor, beside vim in an
xterm of 120 x 50 (`vim -u NONE -N -n`) when both are installed, on an X
server of its own. Each program opens the document from its command line;
then, from the input event to the screen painted (bench/xwatch.py sends the
event through XTest and watches the picture until it stops changing, both
from inside this process, so no tool's own time is counted):
- the first Ctrl+End, 3 s after the document was opened (the editor colours
  its lines while idle), after a key sent before any program started (the
  server's keyboard becomes the synthetic one at its first key, and every
  program then reloads its keymap, as none does at a user's first key);
- PageDown, one step; one mouse-wheel notch; 200 notches at once (from
  the top);
- Find Next of a word that occurs only on the last line, from the top (the
  editor through its find dialog, vim through "/"; the word is typed
  first, the Return that finds it is timed);
- a key typed at the end of a line of 10 MB (a document of its own).
The programs take turns (five sessions of each, by default), each session
a fresh start; a figure is the median of all its repeats.

    python3 bench/move-in-editor.py [build dir, default build/release]

BQS_MOVE_MB sets the document's size (default 50), BQS_MOVE_ROUNDS the
sessions of each program; BQS_MOVE_ONLY=scroll times only PageDown and the
wheel, BQS_MOVE_ONLY=find only the first Ctrl+End and Find Next.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time
import shutil

# running_editor sets the paths.
from running_editor import (EDITOR, add_to_table, editor_area, have_editor, have_vim, is_editor,  # noqa: E402
                            pin_watcher, pinned, vim_in_xterm, write_document)
from xwatch import XWatch  # noqa: E402
from desktop import Desktop, XServer  # noqa: E402

RARE = "zanzibarquux"
LONG_LINE_MB = 10


class Program:
    def __init__(self, desktop, watch, argv, is_window, area, ready=None):
        self.desktop, self.watch = desktop, watch
        self.proc = subprocess.Popen(pinned(argv), env=desktop.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = watch.wait_window(is_window, 120)
        self.area = area(watch.attributes(self.window))
        desktop.focus(self.window)
        # vim makes `ready` once it has read its file (vim_in_xterm).
        while ready and not os.path.exists(ready):
            time.sleep(0.005)
        self.settle()

    def settle(self):
        self.watch.settled(self.window, time.monotonic(), self.area, quiet=0.4, timeout=300)

    def key(self, combo, focus=None):
        """Seconds from the key (sent to `focus`, by default the program's
        window) to the painted screen."""
        self.desktop.focus(focus or self.window)
        return self.watch.settled(self.window, self.watch.key(combo), self.area, quiet=0.4, timeout=300)

    def wheel(self, notches):
        return self.watch.settled(self.window, self.watch.wheel(notches), self.area, quiet=0.4, timeout=300)

    def close(self):
        self.proc.kill()
        self.proc.wait()


def measure(program, ready_find, wheel_at):
    """Adds the figures of one session to `out`. ready_find types the word
    to find and returns the window the Return goes to; it runs after the
    wheel, as the editor's dialog may stand where the wheel is turned."""
    out = {}
    only = os.environ.get("BQS_MOVE_ONLY")
    time.sleep(3.0)
    if only != "scroll":
        out["first Ctrl+End, 3 s after opening"] = [program.key("ctrl+End")]
        program.key("ctrl+Home")
    if only != "find":
        out["PageDown, one step"] = [program.key("Next") for _ in range(5)]
        x, y = wheel_at
        program.desktop.xdo("mousemove", "--window", str(program.window), str(x), str(y))
        program.key("ctrl+Home")
        # A notch is a few ms, near the watcher's grain (a grab of the
        # window): nine of them.
        out["wheel, one notch"] = [program.wheel(1) for _ in range(9)]
        bursts = []
        for _ in range(3):
            program.key("ctrl+Home")
            bursts.append(program.wheel(200))
        out["200 wheel notches at once"] = bursts
    if only != "scroll":
        finds = []
        for _ in range(3):
            program.key("ctrl+Home")
            focus = ready_find()
            finds.append(program.key("Return", focus))
        out["Find Next of a word on the last line"] = finds
    return out


def key_at_line_end(program):
    """A key typed at the end of the long line (the document's last),
    five times."""
    program.key("ctrl+End")
    return {"a key at the end of a %d MB line" % LONG_LINE_MB: [program.key("x") for _ in range(5)]}


def main():
    if not have_editor():
        return 0
    mb = float(os.environ.get("BQS_MOVE_MB", "50"))
    rounds = int(os.environ.get("BQS_MOVE_ROUNDS", "5"))
    vim = have_vim()
    server = XServer()
    pin_watcher(server)
    work = tempfile.mkdtemp(prefix="bqs-move-")
    try:
        desktop = Desktop(server)
        desktop.env["QT_QPA_PLATFORM"] = "xcb"
        desktop.env["HOME"] = work
        watch = XWatch(server.display)
        # The X server's core keyboard takes the synthetic keyboard's keymap
        # at the first synthetic key, and every program on it reloads its
        # keymap then: a user's keyboard has long been the server's. One key
        # before any program starts does it.
        watch.key("Shift_L")
        doc = os.path.join(work, "move.html")
        write_document(doc, int(mb * 1048576), b"<p>" + RARE.encode() + b"</p>")
        long_doc = os.path.join(work, "long.html")
        with open(long_doc, "wb") as f:
            f.write(b"<p>" + b"word " * (LONG_LINE_MB * 1048576 // 5) + b"</p>")
        results = {"editor": {}, "vim": {}}

        def keep(label, figures):
            for what, seconds in figures.items():
                results[label].setdefault(what, []).extend(seconds)

        def editor_session():
            editor = Program(desktop, watch, [EDITOR, doc], is_editor, editor_area)

            dialog = []

            def ready_find():
                # The find dialog stays open with the word in it.
                if not dialog:
                    desktop.focus(editor.window)
                    desktop.keys("ctrl+q")
                    dialog.append(desktop.wait_window("^Найти$"))
                    desktop.focus(dialog[0])
                    desktop.type(RARE)
                return dialog[0]

            try:
                keep("editor", measure(editor, ready_find, (300, 300)))
            finally:
                editor.close()
            if os.environ.get("BQS_MOVE_ONLY"):
                return
            editor = Program(desktop, watch, [EDITOR, long_doc], is_editor, editor_area)
            try:
                keep("editor", key_at_line_end(editor))
            finally:
                editor.close()

        def vim_session():
            ready = os.path.join(work, "vim-read")

            def start(path):
                if os.path.exists(ready):
                    os.remove(ready)
                return Program(desktop, watch, vim_in_xterm("bqs-move-vim", ready, "-c", "set mouse=a", path),
                               lambda n: n == "bqs-move-vim", lambda a: None, ready)

            prog = start(doc)

            def ready_find():
                desktop.focus(prog.window)
                desktop.type("/" + RARE)
                prog.settle()
                return None

            try:
                keep("vim", measure(prog, ready_find, (300, 300)))
            finally:
                prog.close()
            if os.environ.get("BQS_MOVE_ONLY"):
                return
            prog = start(long_doc)
            try:
                # Typing goes in insert mode, at the end of the line.
                prog.key("ctrl+End")
                desktop.type("A")
                prog.settle()
                keep("vim", {"a key at the end of a %d MB line" % LONG_LINE_MB: [prog.key("x") for _ in range(5)]})
            finally:
                prog.close()

        for run in range(rounds):
            sessions = [editor_session] + ([vim_session] if vim else [])
            for session in (sessions if run % 2 == 0 else sessions[::-1]):
                session()
        watch.close()
        print("moving through %g MB, input event to painted screen (ms, median of %d sessions each):"
              % (mb, rounds))
        labels = [l for l in results if results[l]]
        print("  %-40s" % "" + "".join("%12s" % l for l in labels) + ("       ratio" if len(labels) > 1 else ""))
        for what in results["editor"]:
            ms = {l: statistics.median(results[l][what]) * 1000 for l in labels if what in results[l]}
            line = "  %-40s" % what + "".join("%12.1f" % ms[l] for l in labels if l in ms)
            if "vim" in ms:
                line += "%12.2f" % (ms["editor"] / ms["vim"])
            print(line, flush=True)
            add_to_table(what, ms["editor"], ms.get("vim"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
