#!/usr/bin/env python3
"""Draws the demo scene's art (small PNGs) into content/resources/demo/.

Plain shapes, drawn with 4x4 supersampling so the edges are smooth. Run it again after changing
a shape; the PNGs are committed.
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "resources", "demo")
SS = 4  # samples per pixel along each axis


def write_png(path, width, height, pixels):
    """pixels: list of rows (top first) of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 or None, with y measured from the top."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shade(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c:
                        r, g, b, a = c
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                r, g, b = (acc[i] / acc[3] for i in range(3))
            else:
                r = g = b = 0
            row.append(tuple(int(round(max(0, min(1, v)) * 255)) for v in (r, g, b, a)))
        rows.append(row)
    return rows


def rounded_box(x, y, w, h, radius):
    """Signed distance to a rounded rectangle [0,w]x[0,h]; negative inside."""
    qx = abs(x - w / 2) - (w / 2 - radius)
    qy = abs(y - h / 2) - (h / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def panel():
    # White rounded panel with a soft grey rim; nine-slice borders of 16 keep the corners.
    size = 48

    def shade(x, y):
        d = rounded_box(x, y, size, size, 14)
        if d > 0:
            return None
        if d > -3:
            return (0.82, 0.80, 0.86, 1)
        return (1, 1, 1, 1)

    write_png(os.path.join(OUT, "panel.png"), size, size, render(size, size, shade))
    with open(os.path.join(OUT, "panel.sprite.json"), "w") as f:
        f.write('{ "border": [16, 16, 16, 16] }\n')


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(n * 2):
        angle = -math.pi / 2 + i * math.pi / n
        radius = outer if i % 2 == 0 else inner
        pts.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return pts


def inside_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def icons():
    # A sheet of white icons (tinted in the scene): star, heart, dot, check.
    cell = 64
    star = star_points(32, 34, 29, 12)

    def heart(x, y):
        # Implicit heart curve, scaled into the cell.
        u = (x - 32) / 26
        v = (30 - y) / 26
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0

    def check(x, y):
        def seg(ax, ay, bx, by, w):
            dx, dy = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - ax - t * dx, y - ay - t * dy) <= w
        return seg(12, 34, 26, 48, 6) or seg(26, 48, 53, 16, 6)

    shapes = [
        lambda x, y: inside_polygon(x, y, star),
        heart,
        lambda x, y: math.hypot(x - 32, y - 32) <= 26,
        check,
    ]

    def shade(x, y):
        index = int(x // cell)
        if index >= len(shapes):
            return None
        return (1, 1, 1, 1) if shapes[index](x - index * cell, y) else None

    width = cell * len(shapes)
    write_png(os.path.join(OUT, "icons.png"), width, cell, render(width, cell, shade))
    names = ["star", "heart", "dot", "check"]
    entries = ",\n".join(
        '    "%s": { "region": [%d, 0, %d, %d] }' % (name, i * cell, cell, cell) for i, name in enumerate(names))
    with open(os.path.join(OUT, "icons.sheet.json"), "w") as f:
        f.write('{ "sprites": {\n' + entries + "\n} }\n")


def character():
    # A little figure in a dress holding a balloon on her right (our left): clearly one-sided, so
    # a mirrored copy is easy to see.
    w, h = 160, 240
    skin = (0.99, 0.86, 0.75, 1)
    hair = (0.36, 0.22, 0.16, 1)
    dress = (0.93, 0.42, 0.58, 1)
    dress_dark = (0.80, 0.30, 0.46, 1)
    balloon = (0.30, 0.62, 0.95, 1)
    shoe = (0.25, 0.20, 0.30, 1)

    def seg_dist(x, y, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy)

    def shade(x, y):
        # Balloon and its string, to the left.
        if math.hypot((x - 34) / 24, (y - 44) / 30) <= 1:
            if math.hypot(x - 26, y - 34) < 6:
                return (0.75, 0.88, 1, 1)
            return balloon
        if seg_dist(x, y, 34, 74, 52, 132) < 1.2:
            return (0.3, 0.3, 0.35, 1)
        # Head.
        if math.hypot(x - 92, y - 66) <= 24:
            if math.hypot(x - 84, y - 66) < 3 or math.hypot(x - 100, y - 66) < 3:
                return (0.2, 0.15, 0.2, 1)
            if seg_dist(x, y, 86, 77, 98, 77) < 1.4:
                return (0.85, 0.35, 0.4, 1)
            if y < 52 and math.hypot((x - 92) / 27, (y - 50) / 16) <= 1:
                return hair
            return skin
        # Hair behind the head.
        if math.hypot((x - 92) / 30, (y - 62) / 32) <= 1 and y < 84:
            return hair
        # Neck.
        if 87 <= x <= 97 and 88 <= y <= 98:
            return skin
        # Arms: the raised one to the balloon string, the other hanging.
        if seg_dist(x, y, 76, 104, 52, 132) < 5.5:
            return skin
        if seg_dist(x, y, 110, 104, 124, 150) < 5.5:
            return skin
        # Dress: a trapezoid with a hem stripe.
        if 96 <= y <= 196:
            t = (y - 96) / 100
            half = 16 + t * 40
            if abs(x - 92) <= half:
                if y > 184:
                    return dress_dark
                return dress
        # Legs and shoes.
        for lx in (80, 104):
            if abs(x - lx) <= 5 and 196 <= y <= 226:
                return skin
            if math.hypot((x - lx - 3) / 10, (y - 228) / 6) <= 1:
                return shoe
        return None

    write_png(os.path.join(OUT, "character.png"), w, h, render(w, h, shade))
    with open(os.path.join(OUT, "character.sprite.json"), "w") as f:
        f.write('{ "pivot": [0.5, 0] }\n')


def background():
    # A soft vertical gradient, stretched over the screen.
    w, h = 8, 128
    top = (0.99, 0.93, 0.88)
    bottom = (0.86, 0.90, 0.99)

    def shade(x, y):
        t = y / h
        return tuple(top[i] * (1 - t) + bottom[i] * t for i in range(3)) + (1,)

    write_png(os.path.join(OUT, "background.png"), w, h, render(w, h, shade))


if __name__ == "__main__":
    # Another folder (the test that guards the kept files writes into a temporary one).
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    panel()
    icons()
    character()
    background()
    print("wrote", os.path.normpath(OUT))
