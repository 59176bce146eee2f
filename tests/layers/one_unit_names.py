#!/usr/bin/env python3
"""Compiles each layer's sources as one unit (syntax only), as the small-machine build does.

The unity batches of a normal build pair files by position, so a file-scope name that two files
of a layer share (an anonymous-namespace helper, a static) breaks the build only when the batches
happen to put them together. This check puts every file together and fails on any such clash.

Usage: one_unit_names.py BUILD_DIR
"""
import json
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def layer_units(build_dir):
    """Maps each layer's unity folder to (a compile command of it, every source it batches)."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    layers = {}
    for entry in commands:
        path = entry["file"]
        if "/Unity/unity_" not in path or not path.endswith("_cxx.cxx"):
            continue
        folder = os.path.dirname(path)
        with open(path, encoding="utf-8") as f:
            sources = INCLUDE.findall(f.read())
        command, listed = layers.get(folder, (entry, []))
        layers[folder] = (command, listed + sources)
    return layers


def check(folder, entry, sources, scratch):
    name = os.path.basename(os.path.dirname(folder))
    unit = os.path.join(scratch, name + ".cxx")
    with open(unit, "w", encoding="utf-8") as f:
        f.writelines(f'#include "{s}"\n' for s in sorted(set(sources)))
    # The batch's own command, pointed at the whole layer, checking syntax only.
    command = entry["command"].replace(entry["file"], unit)
    command = re.sub(r"\s-o\s+\S+", " -o /dev/null", command)
    command = re.sub(r"\s-M[DT]?\s+\S+|\s-MD\b|\s-MF\s+\S+", " ", command)
    result = subprocess.run(command + " -fsyntax-only", shell=True, cwd=entry["directory"],
                            capture_output=True, text=True)
    return name, len(set(sources)), result.returncode, result.stderr


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    layers = layer_units(sys.argv[1])
    if not layers:
        print("no unity batches in the build (configured with PLUME_UNITY=OFF?): nothing to check")
        return 0
    failed = False
    with tempfile.TemporaryDirectory(prefix="plume-one-unit-") as scratch, ThreadPoolExecutor(3) as pool:
        jobs = [pool.submit(check, folder, entry, sources, scratch)
                for folder, (entry, sources) in sorted(layers.items())]
        for job in jobs:
            name, count, status, errors = job.result()
            if status != 0:
                failed = True
                print(f"{name}: its {count} sources do not compile as one unit; a file-scope name is "
                      f"shared by two of its files (rename one):")
                clashes = [line for line in errors.splitlines() if "error:" in line]
                print("\n".join(clashes[:40]) or errors[-4000:])
            else:
                print(f"{name}: {count} sources compile as one unit")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
