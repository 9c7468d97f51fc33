#!/usr/bin/env python3
"""Checks that every program which loads one of the platform's modules
exports every symbol the module takes from it.

A module (libbqs-qtweb.so and the others, opened by ModuleSymbol) leaves
undefined what its own libraries do not give: the toolkit layer it takes
from the executable that loads it (-rdynamic). A program that happens not
to link one of those objects loads the module only to fail at the first
page; this finds it at build time instead.

A program loads a module when its bytes hold the module's file name.

Usage: check-module-symbols.py --modules M... --programs P...
Exits 1 and names every missing symbol when one is missing.
"""
import argparse
import mmap
import os
import re
import subprocess
import sys


def dynamic_symbols(paths, undefined):
    """The names in the files' dynamic symbol tables, version tags dropped:
    the strong undefined ones, or the defined ones."""
    flag = "--undefined-only" if undefined else "--defined-only"
    out = subprocess.run(["nm", "-D", flag, *paths], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        # Lines of one word name the file that follows.
        if len(parts) < 2:
            continue
        kind, name = parts[-2], parts[-1]
        # Weak references (w, v) may stay unresolved.
        if undefined and kind != "U":
            continue
        names.add(name.split("@")[0])
    return names


def needed_libraries(path):
    """The shared libraries a file loads with it, as ldd resolves them."""
    out = subprocess.run(["ldd", path], check=True, capture_output=True, text=True).stdout
    libs = []
    for line in out.splitlines():
        m = re.search(r"=>\s+(/\S+)", line) or re.match(r"\s*(/\S+)", line)
        if m:
            libs.append(m.group(1))
    return libs


def taken_from_program(module):
    """What a module leaves for the program that loads it to give."""
    return dynamic_symbols([module], undefined=True) - dynamic_symbols(needed_libraries(module), undefined=False)


def loads(program, module_name):
    with open(program, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as data:
        return data.find(module_name.encode()) >= 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--modules", nargs="*", default=[])
    parser.add_argument("--programs", nargs="*", default=[])
    args = parser.parse_args()
    wanted = {m: None for m in args.modules}
    missing = []
    for program in args.programs:
        exported = None
        for module in args.modules:
            if not loads(program, os.path.basename(module)):
                continue
            if wanted[module] is None:
                wanted[module] = taken_from_program(module)
            if exported is None:
                exported = dynamic_symbols([program], undefined=False)
            for name in sorted(wanted[module] - exported):
                missing.append(f"{os.path.basename(program)} does not export {name}, "
                               f"which {os.path.basename(module)} takes from it")
    for line in missing:
        print(line, file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
