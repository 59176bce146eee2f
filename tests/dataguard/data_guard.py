#!/usr/bin/env python3
"""Checks that a test run left a data folder as it found it.

    data_guard.py snapshot LIST FOLDER [--clear]
                                         record every file and folder under FOLDER (size, time);
                                         --clear removes FOLDER first (a folder of the build's own)
    data_guard.py compare LIST           fail (status 1) naming what was added, removed or changed

A folder that does not exist is recorded as absent; creating it counts as a change.
"""
import os
import shutil
import sys


def entries(folder):
    found = {}
    if not os.path.lexists(folder):
        return found
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            try:
                st = os.lstat(path)
            except FileNotFoundError:
                continue
            # A folder's own time changes with what is in it, which the entries already show.
            kind = "d" if os.path.isdir(path) and not os.path.islink(path) else "f"
            found[os.path.relpath(path, folder)] = (kind, st.st_size if kind == "f" else 0,
                                                    st.st_mtime_ns if kind == "f" else 0)
    found["."] = ("d", 0, 0)
    return found


def snapshot(listing, folder):
    with open(listing, "w", encoding="utf-8", errors="surrogateescape") as out:
        out.write(os.path.abspath(folder) + "\n")
        for path, (kind, size, mtime) in sorted(entries(folder).items()):
            out.write(f"{kind}\t{size}\t{mtime}\t{path}\n")
    return 0


def compare(listing):
    with open(listing, encoding="utf-8", errors="surrogateescape") as inp:
        folder = inp.readline().rstrip("\n")
        before = {}
        for line in inp:
            kind, size, mtime, path = line.rstrip("\n").split("\t", 3)
            before[path] = (kind, int(size), int(mtime))
    after = entries(folder)
    added = sorted(set(after) - set(before))
    removed = sorted(set(before) - set(after))
    changed = sorted(p for p in set(before) & set(after) if before[p] != after[p])
    if not (added or removed or changed):
        print(f"{folder}: unchanged ({max(len(after) - 1, 0)} entries)")
        return 0
    print(f"The tests changed the data folder {folder}; a test or benchmark must use its own.")
    for title, paths in (("added", added), ("removed", removed), ("changed", changed)):
        if paths:
            print(f"  {title}: {len(paths)}")
            for path in paths[:20]:
                print(f"    {path}")
    return 1


def main(argv):
    if len(argv) in (4, 5) and argv[1] == "snapshot" and argv[4:] in ([], ["--clear"]):
        if argv[4:]:
            shutil.rmtree(argv[3], ignore_errors=True)
        return snapshot(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == "compare":
        return compare(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
