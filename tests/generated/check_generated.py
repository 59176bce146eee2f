#!/usr/bin/env python3
"""Fails when a generated file kept in git is not what its generator writes from the kept sources.

Each generator runs into a temporary folder; every file it writes must match the kept copy
byte for byte, and the folders it owns outright must hold nothing it no longer writes (a
renamed shape or a dropped model leaves no stale file behind). Run after changing a generator
without regenerating, it names the generator to run.

usage: check_generated.py SOURCE_DIR [--self-test]
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def generators(source):
    content = os.path.join(source, "content")
    tools = os.path.join(source, "tools")
    # (name, command given the output folder, the kept folder it maps to, folders owned outright)
    return [
        ("home scene", lambda out: [os.path.join(tools, "scenes", "make_home_scene.py"), os.path.join(out, "home.scene.json")],
         os.path.join(content, "resources"), []),
        ("wardrobe art and catalogue", lambda out: [os.path.join(tools, "artgen", "wardrobe.py"), out],
         content, ["art/icons", "art/models", "resources/models"]),
        ("UI art", lambda out: [os.path.join(tools, "uiart", "make_ui_art.py"), out],
         os.path.join(content, "art"), ["ui/.", "backgrounds"]),
        ("title figure", lambda out: [os.path.join(tools, "artgen", "title.py"), out],
         os.path.join(content, "art", "ui", "title"), ["."]),
        ("global UI templates", lambda out: [os.path.join(tools, "uitemplates", "make_ui_templates.py"), out],
         os.path.join(content, "resources", "ui"), []),
        ("demo art", lambda out: [os.path.join(tools, "demoart", "make_demo_art.py"), out],
         os.path.join(content, "resources", "demo"), ["."]),
    ]


def files_under(folder, top_only=False):
    found = set()
    if not os.path.isdir(folder):
        return found
    for base, dirs, names in os.walk(folder):
        if top_only:
            dirs[:] = []
        for name in names:
            found.add(os.path.relpath(os.path.join(base, name), folder))
    return found


def check(name, command, kept, owned, work):
    out = os.path.join(work, name.replace(" ", "_"))
    os.makedirs(out)
    run = subprocess.run([sys.executable] + command(out), capture_output=True, text=True)
    if run.returncode != 0:
        return [f"{name}: {os.path.basename(command(out)[0])} failed ({run.returncode}): {run.stderr.strip()[-600:]}"]
    problems = []
    written = files_under(out)
    if not written:
        problems.append(f"{name}: the generator wrote nothing")
    for rel in sorted(written):
        copy = os.path.join(kept, rel)
        if not os.path.isfile(copy):
            problems.append(f"{name}: {rel} is written but not kept")
        elif not filecmp.cmp(os.path.join(out, rel), copy, shallow=False):
            problems.append(f"{name}: {rel} differs from what the generator writes")
    for folder in owned:
        # "ui/." owns only the files directly in ui/ (its subfolders belong to other generators).
        top_only = folder.endswith("/.")
        folder = folder.rstrip("/.")
        generated = {os.path.join(folder, r) for r in files_under(os.path.join(out, folder), top_only)}
        for rel in sorted({os.path.join(folder, r) for r in files_under(os.path.join(kept, folder), top_only)} - generated):
            problems.append(f"{name}: {rel} is kept but no longer written")
    if problems:
        problems.append(f"{name}: run {os.path.relpath(command(out)[0], SOURCE)} and commit what it writes")
    return problems


def self_test(source):
    """A changed and a stale kept file are both reported."""
    work = tempfile.mkdtemp(prefix="plume-generated-self-")
    try:
        kept = os.path.join(work, "kept")
        script = os.path.join(work, "gen.py")
        with open(script, "w") as f:
            f.write("import os, sys\nos.makedirs(os.path.join(sys.argv[1], 'a'), exist_ok=True)\n"
                    "open(os.path.join(sys.argv[1], 'a', 'one.txt'), 'w').write('one')\n")
        os.makedirs(os.path.join(kept, "a"))
        open(os.path.join(kept, "a", "one.txt"), "w").write("changed by hand")
        open(os.path.join(kept, "a", "gone.txt"), "w").write("stale")
        problems = check("sample", lambda out: [script, out], kept, ["a"], os.path.join(work, "out"))
        joined = "\n".join(problems)
        ok = "a/one.txt differs" in joined and "a/gone.txt is kept but no longer written" in joined
        open(os.path.join(kept, "a", "one.txt"), "w").write("one")
        os.remove(os.path.join(kept, "a", "gone.txt"))
        ok = ok and not check("sample", lambda out: [script, out], kept, ["a"], os.path.join(work, "out2"))
        print("self-test", "passed" if ok else "FAILED:\n" + joined)
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    global SOURCE
    SOURCE = os.path.abspath(sys.argv[1])
    if "--self-test" in sys.argv[2:]:
        return self_test(SOURCE)
    work = tempfile.mkdtemp(prefix="plume-generated-")
    try:
        problems = []
        for name, command, kept, owned in generators(SOURCE):
            problems += check(name, command, kept, owned, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for line in problems:
        print(line)
    print("generated files match their generators" if not problems else f"{len(problems)} problem(s)")
    return 1 if problems else 0


SOURCE = "."
if __name__ == "__main__":
    sys.exit(main())
