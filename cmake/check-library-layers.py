#!/usr/bin/env python3
"""Holds each library's links against the library table of
docs/ARCHITECTURE.md, so that the page cannot drift from the build.

The table's rows name their targets in backticks in the "library" column
and what they may link in backticks in the "may depend on" column: the
project's own targets and the outside libraries (imported targets such as
`PNG::PNG`, or plain names such as `dl` and `X11`). Fails when
- a target the table names links something its row does not name,
- a library of the project (outside tests/, bench/ and fuzz/) has no row,
- the project's targets link one another in a cycle.

The links come from the build (cmake/BqsLibraryLayers.cmake): one line a
target, "name<TAB>type<TAB>folder<TAB>links separated by blanks".

Usage: check-library-layers.py --table ARCHITECTURE.md --links FILE
Exits 1 and names every fault.
"""
import argparse
import os
import re
import sys

NOT_CHECKED_FOLDERS = ("tests", "bench", "fuzz")


def read_table(text):
    """{target: set of allowed links} from the first table whose header has
    the columns "library" and "may depend on"."""
    rows = {}
    columns = None
    for line in text.splitlines():
        if not line.startswith("|"):
            if columns is not None and rows:
                break
            columns = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if columns is None:
            names = [c.lower() for c in cells]
            if "library" in names and "may depend on" in names:
                columns = (names.index("library"), names.index("may depend on"))
            continue
        if set(line.replace("|", "").strip()) <= set("-: "):
            continue
        targets = re.findall(r"`([^`]+)`", cells[columns[0]])
        allowed = set(re.findall(r"`([^`]+)`", cells[columns[1]]))
        for t in targets:
            rows[t] = allowed
    return rows


def link_name(item):
    """The name a link goes by in the table: generator wrappers and CMake's
    directory tags dropped, a library file by its bare name."""
    item = re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", item)
    item = re.sub(r"::@\([^)]*\)", "", item)
    item = re.sub(r"^::@\(.*", "", item)
    if "/" in item:
        base = os.path.basename(item)
        m = re.match(r"lib(.+?)\.(so|a)(\..*)?$", base)
        return m.group(1) if m else base
    return item


def read_links(text):
    """{target: (type, folder, [links])}."""
    targets = {}
    for line in text.splitlines():
        if not line.strip():
            continue
        parts = line.split("\t")
        name, kind, folder = parts[0], parts[1], parts[2]
        links = [link_name(x) for x in (parts[3].split() if len(parts) > 3 else [])]
        links = [x for x in links if x and not x.startswith("-")]
        targets[name] = (kind, folder, list(dict.fromkeys(links)))
    return targets


def find_cycle(targets):
    """One cycle among the project's targets, as a list of names, or None."""
    edges = {t: [x for x in links if x in targets and x != t] for t, (_, _, links) in targets.items()}
    state = {}
    stack = []

    def visit(t):
        state[t] = 1
        stack.append(t)
        for n in edges[t]:
            if state.get(n) == 1:
                return stack[stack.index(n):] + [n]
            if n not in state:
                found = visit(n)
                if found:
                    return found
        stack.pop()
        state[t] = 2
        return None

    for t in sorted(edges):
        if t not in state:
            found = visit(t)
            if found:
                return found
    # A target linking itself is a cycle too.
    for t, (_, _, links) in targets.items():
        if t in links:
            return [t, t]
    return None


def faults(table_text, links_text):
    table = read_table(table_text)
    targets = read_links(links_text)
    found = []
    for t, (kind, folder, links) in sorted(targets.items()):
        if t in table:
            for link in links:
                if link not in table[t]:
                    found.append(f"{t} links {link}, which its row of the library table does not name")
        elif kind != "EXECUTABLE" and folder.split("/")[0] not in NOT_CHECKED_FOLDERS:
            found.append(f"{t} ({folder}) has no row in the library table")
    cycle = find_cycle(targets)
    if cycle:
        found.append("the libraries link in a cycle: " + " -> ".join(cycle))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--links", required=True)
    args = parser.parse_args()
    with open(args.table, encoding="utf-8") as f:
        table_text = f.read()
    with open(args.links, encoding="utf-8") as f:
        links_text = f.read()
    found = faults(table_text, links_text)
    for line in found:
        print(f"{args.table}: {line}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
