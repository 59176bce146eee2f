#!/usr/bin/env python3
"""Builds the fuzz targets' seed corpora from the reference data in tests/fixtures.

usage: make_corpus.py FIXTURES_DIR OUT_DIR [CONTENT_DIR]
Writes OUT_DIR/<target>/ for each target; the fixtures themselves stay where they are.
"""
import hashlib
import json
import pathlib
import struct
import sys
import zlib

GETTER_OF_TYPE = {"int": 0, "short": 1, "long": 2, "float": 3, "double": 4, "bool": 5, "string": 6}


def crc32c(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x82F63B78 if crc & 1 else crc >> 1
    return crc ^ 0xFFFFFFFF


def store_file(entries):
    """A preference store file image (see platform/prefs/file/PrefsFileFormat.h)."""
    body = bytearray(b"PLUMEPRF") + struct.pack("<II", 1, len(entries))
    for key, value in sorted((k.encode(), v.encode()) for k, v in entries.items()):
        body += struct.pack("<I", len(key)) + key + struct.pack("<I", len(value)) + value
    return bytes(body + struct.pack("<I", crc32c(body)))


def device_file(body, schema=1):
    """A cloud device file image (see platform/cloud/sync/DeviceFile.h)."""
    text = json.dumps(body, separators=(",", ":"), sort_keys=True, ensure_ascii=False)
    head = json.dumps({"length": len(text.encode()), "schema": schema, "sha256": hashlib.sha256(text.encode()).hexdigest()},
                      separators=(",", ":"), sort_keys=True)
    return (head[:-1] + ',"body":' + text + "}\n").encode()


def picture_file(texts):
    """A 1 x 1 PNG with an uncompressed international text chunk per entry."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
    for keyword, text in texts.items():
        out += chunk(b"iTXt", keyword.encode() + b"\0\0\0\0\0" + text)
    out += chunk(b"IDAT", zlib.compress(b"\0\xff\xff\xff\xff")) + chunk(b"IEND", b"")
    return out


def bundle_file(entries):
    """A bundle image (see platform/bundle/Bundle.h): entries in name order, offsets from the data."""
    index, data = bytearray(), bytearray()
    for name, body in sorted(entries.items()):
        raw = name.encode()
        index += struct.pack("<H", len(raw)) + raw + struct.pack("<QQ", len(data), len(body))
        data += body
    return bytes(b"PLBN" + struct.pack("<II", 1, len(entries)) + index + data)


SCRIPT_SEED = b"""# a comment, then a blank line

{"step": "tap", "at": [10, 20.5]}
{"step": "tap", "on": "Canvas/Button"}
{"step": "drag", "from": [1, 2], "to": "Canvas/Bin", "seconds": 0.5}
{"step": "back"}
{"step": "type", "text": "\xed\x95\x9c\xea\xb8\x80", "confirm": true, "ime": true}
{"step": "wait", "seconds": 1.5}
{"step": "wait", "frames": 3}
{"step": "screenshot", "file": "shot.png"}
{"step": "expect", "object": "Canvas/Panel", "active": false}
{"step": "expect", "text": "Canvas/Field/Text", "equals": "hello"}
{"step": "dump", "file": "tree.json"}
{"step": "monkey", "seconds": 0.5, "seed": 7}
"""

HASH = "0123456789abcdef0123456789abcdef"


def content_seeds(content, seeds):
    """Seeds for the asset-layer, scene, catalogue and input-script targets."""
    for target in ("bundle", "bundle_info", "scene_file", "catalogue", "input_script"):
        seeds[target] = {}
    resources = content / "resources" if content else None
    seeds["bundle"]["empty"] = bundle_file({})
    seeds["bundle"]["two"] = bundle_file({"a/one.txt": b"one", "b/two.json": b'{"x": 2}'})
    seeds["bundle_info"]["manifest"] = json.dumps({"version": 1, "bundles": [
        {"name": "X", "hash": HASH, "dependencies": [], "allDependencies": []},
        {"name": "Y", "hash": HASH, "dependencies": ["X"], "allDependencies": ["X"]}]}).encode()
    seeds["bundle_info"]["bundle_info"] = json.dumps({
        "X": {"name": "X", "preload": False, "size": 120, "crc": 305419896},
        "Y": {"name": "Y", "preload": True, "size": 64, "crc": 1}, "Z": None}).encode()
    seeds["bundle_info"]["bundle_list_info"] = json.dumps({"streamingBundleList": ["X", "vireo_assetinfo"]}).encode()
    seeds["input_script"]["steps"] = SCRIPT_SEED
    if resources and resources.is_dir():
        for path in sorted(resources.glob("*.scene.json")):
            seeds["scene_file"][path.name] = path.read_bytes()
        for path in sorted((resources / "models").glob("*.template.json"))[:8]:
            seeds["scene_file"][path.name] = path.read_bytes()
        catalogue = resources / "catalogue" / "CharacterParts.json"
        if catalogue.is_file():
            seeds["catalogue"]["CharacterParts"] = catalogue.read_bytes()
        files = {p.relative_to(resources).as_posix(): p.read_bytes()
                 for p in sorted(resources.rglob("*.json"))[:6]}
        seeds["bundle"]["content"] = bundle_file(files)


def main():
    fixtures = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    content = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else None
    seeds = {"base64": {}, "encrypt_prefs": {}, "prefs_file": {}, "nrbf": {}, "csv": {}, "device_file": {},
             "picture": {}}
    content_seeds(content, seeds)
    # The scripted playthroughs beside the fixtures are real input scripts.
    for path in sorted((fixtures.parent / "playthroughs").glob("*.jsonl")):
        seeds["input_script"][path.stem] = path.read_bytes()
    seeds["csv"]["crlf"] = "KEY_TEXT,TEXT_ENG\r\nA,x\r\nB,\"y,z\"\r\n".encode()
    seeds["csv"]["lf"] = "KEY_TEXT,TEXT_ENG\nA,\"\"\"q\"\"\"\nB,".encode()
    seeds["csv"]["cr"] = "a\rb,\r,\"\",\"".encode()

    vectors = json.loads((fixtures / "prefs" / "vectors.json").read_text(encoding="utf-8"))
    for entry in vectors["entries"]:
        name = f"{entry['index']:02d}"
        value = entry["storeValue"]
        seeds["base64"][f"value{name}"] = value[:-2].encode()
        seeds["base64"][f"key{name}"] = entry["storeKey"].encode()
        seeds["encrypt_prefs"][f"entry{name}"] = bytes([GETTER_OF_TYPE[entry["type"]]]) + value.encode()
        seeds["encrypt_prefs"][f"raw{name}"] = bytes([7]) + value[:-2].encode()
    seeds["prefs_file"]["vectors"] = store_file({e["storeKey"]: e["storeValue"] for e in vectors["entries"]})
    seeds["prefs_file"]["plain"] = store_file({"PREFS_KEY_LANGUAGE": "ko", "PREFS_KEY_FUNNEL_STEP": "3", "": ""})
    seeds["prefs_file"]["empty"] = store_file({})

    for path in sorted((fixtures / "nrbf").glob("*.b64")):
        seeds["base64"][path.stem] = path.read_bytes().strip()
    for path in sorted((fixtures / "nrbf").glob("*.bin")):
        seeds["nrbf"][path.stem] = path.read_bytes()
    # Pictures that carry a character (and the text alone), one without any.
    for path in sorted((fixtures / "nrbf").glob("char_*.b64")):
        text = json.dumps({"catalogue": 1, "character": path.read_text().strip(), "dyes": [[1000, 1]]}).encode()
        seeds["picture"][path.stem] = picture_file({"Plume.Character": text})
        seeds["picture"][path.stem + "_text"] = text
    seeds["picture"]["plain"] = picture_file({})

    body = {"device": "dev-a", "sequence": 3, "clock": [1700000000000, 1],
            "strings": {"saveData000": ["AAEAAAD/////", 1700000000000, 0, "dev-a"], "userData": ["", 1690000000000, 2, "dev-b"]},
            "ints": {"cloudPopupCheckNo": [4, 1700000000000, 1, "dev-a"]},
            "currencies": {"cloudGem": {"dev-a": [15, 2], "dev-b": [0, 9]}}}
    seeds["device_file"]["good"] = device_file(body)
    seeds["device_file"]["empty"] = device_file({"device": "x", "sequence": 0, "clock": [0, 0], "strings": {}, "ints": {},
                                                 "currencies": {}})
    seeds["device_file"]["future"] = device_file(body, schema=2)
    seeds["device_file"]["torn"] = device_file(body)[:120]

    for target, files in seeds.items():
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (folder / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
