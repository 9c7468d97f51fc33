"""What the benchmarks of the running editor share: the built editor (the
build folder is the first argument, default build/release), the height of
its status bar (whose clock and mouse panels change on their own, so the
watched picture stops above it), the HTML documents they open, vim in an
xterm beside it, the floor (a bare Qt window, bench/start_floor), the cores
they run on and the table they add their figures to.

The programs run on cores of their own (BQS_BENCH_CPUS, default the last
two), the X server and this process on the two before them: other work on
the machine then disturbs the figures less, though it still shares the
caches and the memory bus."""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "release")
EDITOR = os.path.abspath(os.path.join(BUILD, "bin", "brindel-quillet-studio"))
FLOOR = os.path.abspath(os.path.join(BUILD, "bin", "start_floor"))
FLOOR_TITLE = "bqs-start-floor"
STATUS_BAR = 40
TITLE = " - Brindel Quillet Studio"
LINE = b'<div class="c%d"><p>line %d <b>text</b> &amp; more words</p></div>\r\n'


def write_document(path, size, last_line=None):
    """size bytes of HTML lines (whole lines), then last_line if given."""
    chunks, total, n = [], 0, 0
    while total < size:
        block = b"".join(LINE % (i % 100, i) for i in range(n, n + 10000))
        chunks.append(block)
        total += len(block)
        n += 10000
    data = b"".join(chunks)[:size]
    data = data[:data.rfind(b"\r\n") + 2]
    if last_line is not None:
        data += last_line + b"\r\n"
    with open(path, "wb") as f:
        f.write(data)


def editor_area(attributes):
    """The part of the editor's window a benchmark watches: all of it above
    the status bar."""
    return (0, 0, attributes.width, max(1, attributes.height - STATUS_BAR))


def have_editor():
    """Whether the editor is built; says so when it is not."""
    if os.path.exists(EDITOR):
        return True
    print("no editor at %s: build the release configuration first" % EDITOR)
    return False


def is_editor(name):
    """Whether a window's name is the editor's main window's."""
    return name.endswith(TITLE)


def have_vim():
    """Whether vim and xterm are installed; says so when they are not."""
    if shutil.which("vim") and shutil.which("xterm"):
        return True
    print("no vim or xterm: the editor alone (apt-get install vim xterm)")
    return False


def vim_in_xterm(title, ready, *args):
    """The command line of vim (`vim -u NONE -N -n`, then args: commands
    and the document) in an xterm of 120 x 50 titled `title`. Once vim has
    read the document and run the commands it makes the file `ready`: a
    terminal may show a picture that holds while the program in it still
    reads."""
    return (["xterm", "-T", title, "-geometry", "120x50", "-e", "vim", "-u", "NONE", "-N", "-n"] + list(args)
            + ["-c", "call writefile([], '%s')" % ready])


def _cpus():
    n = os.cpu_count() or 1
    wanted = os.environ.get("BQS_BENCH_CPUS")
    mine = [int(c) for c in wanted.split(",")] if wanted else [max(0, n - 2), n - 1]
    rest = [c for c in range(n) if c not in mine]
    return mine, (rest[-2:] or mine)


def pinned(argv):
    """The command line that runs argv on the programs' cores."""
    return ["taskset", "-c", ",".join(map(str, _cpus()[0]))] + list(argv)


def pin_watcher(server):
    """Puts this process and the X server on the cores beside the
    programs'."""
    cores = set(_cpus()[1])
    os.sched_setaffinity(0, cores)
    os.sched_setaffinity(server.proc.pid, cores)


def resident_mib(pid):
    """Resident memory of a process and of all its descendants (an xterm
    with the vim in it), in MiB."""
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        try:
            with open("/proc/%d/status" % p) as f:
                total += next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
            with open("/proc/%d/task/%d/children" % (p, p)) as f:
                todo += [int(c) for c in f.read().split()]
        except (OSError, StopIteration):
            pass
    return total / 1024.0


def add_to_table(work, editor, vim=None, floor=None, unit="ms"):
    """Adds a row to the table of bench/first-seconds.py (the JSON lines
    file BQS_TABLE names), when one is being made."""
    path = os.environ.get("BQS_TABLE")
    if not path:
        return
    with open(path, "a") as f:
        f.write(json.dumps({"work": work, "editor": editor, "vim": vim, "floor": floor, "unit": unit}) + "\n")
