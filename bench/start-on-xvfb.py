#!/usr/bin/env python3
"""Start of the real editor on an X server of its own (Xvfb, the xcb
platform): from exec to the first painted screen, with no file, with 1 MB
and 50 MB of plain ASCII HTML and with 50 MB of Windows-1251 HTML full of
Russian text (the document `highlighting_bench --write-document` writes),
beside vim in an xterm of 120 x 50 (`vim -u NONE -N -n`) and the floor: a
bare Qt 6 window that draws one line (bench/start_floor), which shows what
any Qt widget program pays to start. The runs of the programs interleave
(the order turns from run to run), seven of each; medians are printed with
their ratios. With no file, the resident memory of each program once its
screen is painted (vim's with its xterm's).

A screen is painted when its picture stops changing (bench/xwatch.py grabs
it from inside this process): the editor's window above its status bar,
whose clock and mouse panels change on their own, the whole xterm and the
whole floor window.

    python3 bench/start-on-xvfb.py [build dir, default build/release]

BQS_START_DOCS lists the documents ("0 1 50 cp1251": no file, sizes in MB,
and the Windows-1251 one); BQS_START_RUNS sets the number of runs of each;
BQS_START_KIND=empty-lines makes the sized documents of empty lines (LF
breaks only, one line per byte) instead.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# running_editor sets the paths.
from running_editor import (BUILD, EDITOR, FLOOR, FLOOR_TITLE, add_to_table, editor_area, have_editor,  # noqa: E402
                            have_vim, is_editor, pin_watcher, pinned, resident_mib, vim_in_xterm, write_document)
from xwatch import XWatch  # noqa: E402
from desktop import XServer  # noqa: E402

SCAN_BENCH = os.path.abspath(os.path.join(BUILD, "bin", "highlighting_bench"))


def write_start_document(path, what):
    """The document opened at start, and its label: HTML lines of the size
    given in MB, or with BQS_START_KIND=empty-lines as many empty lines (LF)
    as bytes; "cp1251" is the scanner benchmark's Windows-1251 page."""
    if what == "cp1251":
        subprocess.run([SCAN_BENCH, "--write-document=" + path], check=True, stdout=subprocess.DEVNULL)
        return "%.0f MB Windows-1251 HTML" % (os.path.getsize(path) / 1e6)
    size = int(float(what) * 1048576)
    if os.environ.get("BQS_START_KIND") == "empty-lines":
        with open(path, "wb") as f:
            f.write(b"\n" * size)
        return "%s MB of empty lines" % what
    write_document(path, size)
    return "%s MB ASCII HTML" % what


def run_once(watch, env, argv, is_window, area, ready=None):
    """Seconds from exec to the painted screen and the resident MiB then.
    `ready` names a file the program makes once it has read its document
    (vim_in_xterm): the screen counts from then on."""
    if ready and os.path.exists(ready):
        os.remove(ready)
    start = time.monotonic()
    proc = subprocess.Popen(pinned(argv), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = watch.wait_window(is_window, timeout=120)
        a = watch.attributes(window)
        while ready and not os.path.exists(ready):
            time.sleep(0.001)
        seconds = watch.settled(window, start, area(a) if a else None)
        return seconds, resident_mib(proc.pid)
    finally:
        proc.kill()
        proc.wait()
        # The next run must not find this one's window.
        end = time.monotonic() + 10
        while watch.find(is_window) and time.monotonic() < end:
            time.sleep(0.005)


def main():
    if not have_editor():
        return 0
    docs = os.environ.get("BQS_START_DOCS", "0 1 50 cp1251").split()
    runs = int(os.environ.get("BQS_START_RUNS", "7"))
    vim = have_vim()
    floor = os.path.exists(FLOOR)
    server = XServer()
    pin_watcher(server)
    work = tempfile.mkdtemp(prefix="bqs-start-")
    try:
        env = server.env()
        env["QT_QPA_PLATFORM"] = "xcb"
        env["HOME"] = work
        watch = XWatch(env["DISPLAY"])
        ready = os.path.join(work, "vim-read")
        programs = [("editor", lambda doc: run_once(watch, env, [EDITOR] + doc, is_editor, editor_area))]
        if vim:
            programs.append(("vim", lambda doc: run_once(watch, env, vim_in_xterm("bqs-start-vim", ready, *doc),
                                                         lambda n: n == "bqs-start-vim", lambda a: None, ready)))
        if floor:
            programs.append(("floor", lambda doc: run_once(watch, env, [FLOOR], lambda n: n == FLOOR_TITLE,
                                                           lambda a: None)))
        print("exec to the first painted screen (median of %d runs, interleaved): %s"
              % (runs, ", ".join(name for name, _ in programs)))
        for what in docs:
            doc, label = [], "no file"
            if what != "0":
                doc = [os.path.join(work, "start-%s.html" % what)]
                label = write_start_document(doc[0], what)
            seconds = {name: [] for name, _ in programs}
            memory = {name: [] for name, _ in programs}
            for run in range(runs):
                turn = programs[run % len(programs):] + programs[:run % len(programs)]
                for name, start in turn:
                    # The floor opens no document: its start is the same for all.
                    if name == "floor" and doc:
                        continue
                    s, mib = start(doc)
                    seconds[name].append(s * 1000)
                    memory[name].append(mib)
            ms = {n: statistics.median(v) for n, v in seconds.items() if v}
            line = "  %-26s editor %6.0f ms" % (label, ms["editor"])
            for other in ("vim", "floor"):
                if other in ms:
                    line += "   %s %6.0f ms (%.2fx)" % (other, ms[other], ms["editor"] / ms[other])
            print(line, flush=True)
            add_to_table("start, " + label, ms["editor"], ms.get("vim"), ms.get("floor"))
            if not doc:
                mib = {n: statistics.median(v) for n, v in memory.items() if v}
                line = "  %-26s editor %6.1f MiB" % ("resident memory, no file", mib["editor"])
                for other in ("vim", "floor"):
                    if other in mib:
                        line += "   %s %6.1f MiB (%.2fx)" % (other + (" + xterm" if other == "vim" else ""),
                                                            mib[other], mib["editor"] / mib[other])
                print(line, flush=True)
                add_to_table("resident memory, no file", mib["editor"], mib.get("vim"), mib.get("floor"), "MiB")
            for d in doc:
                os.remove(d)
        watch.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
