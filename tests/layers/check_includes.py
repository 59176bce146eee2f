#!/usr/bin/env python3
"""Checks the include structure of the sources: layers only include downwards, and modules
never include each other in a cycle. See docs/ARCHITECTURE.md ("Layers and includes"). Also that
no source outside the file layer reads a file through a raw stream.

usage: check_includes.py SOURCE_ROOT | --self-test
A module is a folder directly under a layer folder (platform/bundle, lib/assets, game/state);
files directly in a layer folder (game/GameTypes.cpp) belong to the layer's top module.
"""
import pathlib
import re
import sys

# Lower layers first. A file may include its own layer and the layers before it.
LAYERS = ["platform", "lib", "game"]
# Inside the game layer the modules are ordered as well (state < view < screens); a file
# directly in game/ (the registration of every module's types) sits above them all.
GAME_ORDER = ["state", "view", "screens"]
# Cycles accepted for now (each a frozenset of modules), reported without failing; none today.
# Anything else (a new cycle, or a known one that grew) fails.
KNOWN_CYCLES = set()
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include\s*"([^"]+)"', re.M)
# Whole-file reads go through the file layer (platform/file), which refuses a FIFO or a device
# before opening it and caps the size; a raw stream or stdio read skips both.
RAW_READ = re.compile(r'\bstd::(?:i?fstream|basic_i?fstream)\b|\bfopen\s*\(|\bifstream\b')
FILE_LAYER = "platform/file/"
# Folders besides the layers whose reads the check covers.
READ_CHECKED = ["app", "tools", "bench"]
# Files still reading with a raw stream, each to be moved onto the file layer; none is new.
RAW_READ_ALLOWED = set()
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".inl"}


def module_of(path):
    parts = pathlib.PurePosixPath(path).parts
    if not parts or parts[0] not in LAYERS:
        return None
    if len(parts) == 2:  # a file directly in the layer folder
        return parts[0]
    return parts[0] + "/" + parts[1]


def rank(module):
    """(layer index, order inside the layer); modules of one layer without an order share one.
    The files directly in a layer folder (the layer's type registration) sit above its modules."""
    layer, _, name = module.partition("/")
    inner = 0
    if not name:
        inner = len(GAME_ORDER) + 1
    elif layer == "game":
        inner = GAME_ORDER.index(name) if name in GAME_ORDER else len(GAME_ORDER)
    return LAYERS.index(layer), inner


def self_test():
    """The check itself: it must refuse an upward include and a cycle, and name the files."""
    import contextlib
    import io
    import tempfile
    cases = [
        ({"platform/a/A.h": '#include "lib/core/B.h"\n', "lib/core/B.h": ""}, 1,
         'platform/a/A.h:1: includes "lib/core/B.h": platform/a may not include lib/core'),
        ({"game/state/S.cpp": '#include "game/view/V.h"\n', "game/view/V.h": ""}, 1,
         "game/state may not include game/view"),
        ({"lib/x/X.h": '#include "lib/y/Y.h"\n', "lib/y/Y.cpp": '\n#include "lib/x/X.h"\n'}, 1,
         "lib/y/Y.cpp:2: lib/y -> lib/x"),
        ({"platform/run/R.cpp": '#include "platform/PlatformTypes.h"\n', "platform/PlatformTypes.h": ""}, 1,
         "platform/run may not include platform"),
        ({"lib/x/X.cpp": 'void F() {\n    std::ifstream in("a");\n}\n'}, 1, "lib/x/X.cpp:2: reads a file with std::ifstream"),
        ({"tools/t/T.cpp": '// never std::ifstream here\nFILE* f = fopen("a", "r");\n'}, 1, "tools/t/T.cpp:2: reads a file with fopen"),
        ({"platform/file/FileIO.cpp": 'std::ifstream in("a");\n'}, 0, "include structure ok"),
        ({"lib/x/X.h": '#include "platform/p/P.h"\n', "platform/p/P.h": "", "platform/PlatformTypes.cpp":
          '#include "platform/p/P.h"\n', "game/GameTypes.cpp":
          '#include "game/view/V.h"\n', "game/view/V.h": '#include "game/state/S.h"\n', "game/state/S.h": ""}, 0,
         "include structure ok"),
    ]
    failures = 0
    for files, expected, fragment in cases:
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                path = pathlib.Path(folder) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check(pathlib.Path(folder))
            if code != expected or fragment not in out.getvalue():
                failures += 1
                print(f"self-test failed for {sorted(files)}: exit {code}, wanted {expected} with '{fragment}':")
                print(out.getvalue())
    print("self-test ok" if not failures else f"{failures} self-test case(s) failed")
    return 1 if failures else 0


def main():
    if sys.argv[1] == "--self-test":
        return self_test()
    return check(pathlib.Path(sys.argv[1]).resolve())


def raw_reads(root):
    """Raw file streams outside the file layer, as problems naming file and line."""
    problems = []
    for folder in LAYERS + READ_CHECKED:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            relative = path.relative_to(root).as_posix()
            if relative.startswith(FILE_LAYER) or relative in RAW_READ_ALLOWED:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in RAW_READ.finditer(text):
                line_start = text.rfind("\n", 0, match.start()) + 1
                if text[line_start:match.start()].lstrip().startswith("//"):
                    continue
                line = text.count("\n", 0, match.start()) + 1
                problems.append(f"{relative}:{line}: reads a file with {match.group(0).strip()}: whole-file reads go "
                                f"through platform/file/FileIO.h (ReadWhole, ReadText), which refuses FIFOs and caps the size")
    return problems


def check(root):
    edges = {}  # (from module, to module) -> [(file, line, included)]
    problems = raw_reads(root)
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or "/fuzz/" in path.as_posix():
                continue
            relative = path.relative_to(root).as_posix()
            source = module_of(relative)
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                included = match.group(1)
                target = module_of(included)
                if target is None:
                    if included.split("/")[0] in ("app", "tools", "tests", "bench"):
                        line = text.count("\n", 0, match.start(1)) + 1
                        problems.append(f"{relative}:{line}: includes \"{included}\": the library layers never "
                                        f"include executables, tools or tests")
                    continue
                if target == source:
                    continue
                line = text.count("\n", 0, match.start(1)) + 1
                edges.setdefault((source, target), []).append((relative, line, included))
                if rank(target) > rank(source) and not (source in LAYERS and target.startswith(source + "/")):
                    problems.append(f"{relative}:{line}: includes \"{included}\": {source} may not include "
                                    f"{target}, which is a layer above it (order: "
                                    f"{' < '.join(LAYERS)}; inside game: {' < '.join(GAME_ORDER)})")

    # Cycles between modules: strongly connected components of the module graph.
    graph = {}
    for (a, b) in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    for component in components:
        if frozenset(component) in KNOWN_CYCLES:
            print(f"note: known cycle between {', '.join(component)} (to be broken; see KNOWN_CYCLES)")
            continue
        lines = [f"modules {', '.join(component)} include each other in a cycle; the includes that close it:"]
        members = set(component)
        for (a, b), sites in sorted(edges.items()):
            if a in members and b in members:
                for file, line, included in sites[:3]:
                    lines.append(f"    {file}:{line}: {a} -> {b} (\"{included}\")")
                if len(sites) > 3:
                    lines.append(f"    ... and {len(sites) - 3} more {a} -> {b}")
        lines.append("  Move what both need into the lower module, or reach the upper one through an interface "
                     "or a registration the lower module owns.")
        problems.append("\n".join(lines))

    for problem in problems:
        print(problem)
    if problems:
        print(f"\n{len(problems)} include problem(s); the rule is in docs/ARCHITECTURE.md (Layers and includes).")
        return 1
    print(f"include structure ok: {len(graph)} modules, {len(edges)} module dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
