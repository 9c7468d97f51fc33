#!/usr/bin/env python3
"""The table of the editor's first seconds, beside vim and the floor (a bare
Qt 6 window), in one run: the start with no file, with 1 MB, 50 MB of
ASCII HTML and 50 MB of Windows-1251 HTML and the resident memory
(bench/start-on-xvfb.py); the first Ctrl+End, PageDown, a wheel notch,
200 notches and Find Next to the end in 50 MB, and a key at the end of a
10 MB line (bench/move-in-editor.py); Replace All in 50 MB and its undo
(bench/replace-all-beside-vim.py). Each script prints its own lines as it
goes; the table comes last.

    python3 bench/first-seconds.py [build dir, default build/release]
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "release")
SCRIPTS = [("start-on-xvfb.py", {}),
           ("move-in-editor.py", {}),
           ("replace-all-beside-vim.py", {"BQS_REPLACE_MB": "50", "BQS_WHOLE_MB": ""})]


def ratio(a, b):
    return "%.2fx" % (a / b) if a is not None and b else ""


def main():
    fd, table = tempfile.mkstemp(prefix="bqs-table-", suffix=".jsonl")
    os.close(fd)
    try:
        for script, extra in SCRIPTS:
            env = dict(os.environ, BQS_TABLE=table, **extra)
            subprocess.run([sys.executable, os.path.join(HERE, script), BUILD], env=env, check=True)
        with open(table) as f:
            rows = [json.loads(line) for line in f]
    finally:
        os.remove(table)
    print()
    print("| work | editor | vim | floor | editor / vim | editor / floor |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        cell = ["%.1f %s" % (r[k], r["unit"]) if r[k] is not None else "" for k in ("editor", "vim", "floor")]
        print("| %s | %s | %s | %s | %s | %s |" % (r["work"], cell[0], cell[1], cell[2], ratio(r["editor"], r["vim"]),
                                                  ratio(r["editor"], r["floor"])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
