#!/usr/bin/env python3
"""Finds include cycles between the units of the source tree.

A unit is a header and its source file (menus/exit_menu.h and menus/exit_menu.cpp); unit A depends on unit B when
either file of A includes B's header ("folder/name.h"). A cycle is a chain of such dependencies that comes back
to where it started. By default only cycles whose units all lie in one folder are reported; --across reports
cycles between folders too.

    python3 scripts/check-include-cycles.py [--across] [SOURCE_DIR]

Prints each cycle found and exits 1 when there is one, 0 when there is none.
"""
import os
import re
import sys

FOLDERS = ["app", "engine", "platform", "assets", "sprites", "core", "play", "pieces", "online", "menus", "promo",
           "shell", "harness", "forge", "server", "editor", "levelkit", "common", "texts"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units(root):
    """unit name (folder/stem) -> the set of units its files include."""
    deps = {}
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, _, files in os.walk(top):
            for name in files:
                stem, ext = os.path.splitext(name)
                if ext not in (".h", ".cpp"):
                    continue
                path = os.path.join(dirpath, name)
                unit = os.path.relpath(os.path.join(dirpath, stem), root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                targets = deps.setdefault(unit, set())
                for included in INCLUDE.findall(text):
                    target = os.path.splitext(included)[0]
                    if target != unit:
                        targets.add(target)
    return {unit: {t for t in targets if t in deps} for unit, targets in deps.items()}


def cycles(deps, same_folder):
    """Each strongly connected set of more than one unit, as a sorted list (Tarjan's algorithm)."""
    if same_folder:
        deps = {u: {t for t in ts if os.path.dirname(t) == os.path.dirname(u)} for u, ts in deps.items()}
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(deps[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(deps[child]))))
                elif child in on_stack:
                    low[unit] = min(low[unit], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == unit:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for unit in sorted(deps):
        if unit not in index:
            visit(unit)
    return sorted(found)


def main(argv):
    across = "--across" in argv
    args = [a for a in argv if a != "--across"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = cycles(units(root), same_folder=not across)
    for group in found:
        print("include cycle: " + " <-> ".join(group))
    if not found:
        print("no include cycle" + (" between units" if across else " inside any folder"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
