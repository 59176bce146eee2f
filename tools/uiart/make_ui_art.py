#!/usr/bin/env python3
"""Writes the home screen's UI art and background as SVG sources under content/art/.

The SVG files it writes are the sources that are kept; run it again after changing a shape
or a colour here. Palette: warm cream panels, one rose accent, soft warm shadows, outlines a
darker warm tone of their fill.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")

CREAM = "#FFF8F1"
CREAM_EDGE = "#E9D6C4"
ACCENT = "#E8707A"
ACCENT_DARK = "#C2515C"
ACCENT_LIGHT = "#F6B3B7"
INK = "#6B4A40"
GEM = "#59B7C9"
GEM_DARK = "#2F8399"


def write(rel, svg, sprite=None):
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg.strip() + "\n")
    if sprite is not None:
        with open(os.path.join(ROOT, rel + ".sprite.json"), "w", encoding="utf-8") as f:
            json.dump(sprite, f)
            f.write("\n")


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{defs}</defs>{body}</svg>")


# ---- nine-slice panels and buttons -------------------------------------------------------

def rounded(name, size, radius, fill, edge, edge_width=3, border=None, inner=None):
    r = radius
    body = (f'<rect x="{edge_width/2+0.5}" y="{edge_width/2+0.5}" width="{size-edge_width-1}" height="{size-edge_width-1}" '
            f'rx="{r}" fill="{fill}" stroke="{edge}" stroke-width="{edge_width}"/>')
    if inner:
        body += (f'<rect x="{edge_width+4}" y="{edge_width+4}" width="{size-2*edge_width-8}" height="{(size-2*edge_width-8)*0.45}" '
                 f'rx="{r-6}" fill="{inner}" opacity="0.35"/>')
    b = border if border is not None else r + 4
    write("ui/" + name, svg(size, size, body), {"border": [b, b, b, b]})


def shadow(name, size, radius, blur):
    pad = blur * 3
    inner = size - 2 * pad
    defs = f'<filter id="b" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="{blur}"/></filter>'
    body = f'<rect x="{pad}" y="{pad}" width="{inner}" height="{inner}" rx="{radius}" fill="#7A4E3A" opacity="0.28" filter="url(#b)"/>'
    b = pad + radius
    write("ui/" + name, svg(size, size, body, defs), {"border": [b, b, b, b]})


# ---- glyphs (white, drawn on an accent or cream button) ----------------------------------

STROKE = 'fill="none" stroke="{c}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"'

GLYPHS = {
    "bag": '<path d="M22 38 h52 l-5 40 h-42 z" {s}/><path d="M36 38 v-8 a12 12 0 0 1 24 0 v8" {s}/>',
    "shop": '<path d="M18 40 l6 -18 h48 l6 18 z" {s}/><path d="M24 40 v34 h48 v-34" {s}/><path d="M42 74 v-18 h12 v18" {s}/>',
    "wardrobe": '<rect x="24" y="16" width="48" height="64" rx="6" {s}/><path d="M48 16 v64" {s}/><path d="M40 48 h0.1 M56 48 h0.1" {s}/>',
    "mirror": '<path d="M48 14 v68" {s} stroke-dasharray="6 8"/><path d="M38 30 l-18 18 l18 18 z" {s}/><path d="M58 30 l18 18 l-18 18 z" {s}/>',
    "home": '<path d="M18 46 l30 -26 l30 26" {s}/><path d="M26 42 v34 h44 v-34" {s}/>',
    "back": '<path d="M56 22 l-26 26 l26 26" {s}/>',
    "next": '<path d="M40 22 l26 26 l-26 26" {s}/>',
    "close": '<path d="M28 28 l40 40 M68 28 l-40 40" {s}/>',
    "check": '<path d="M24 50 l16 16 l32 -34" {s}/>',
    "refresh": '<path d="M70 40 a24 24 0 1 0 2 16" {s}/><path d="M72 22 v18 h-18" {s}/>',
    "heart": '<path d="M48 76 c-20 -14 -30 -24 -30 -36 a14 14 0 0 1 30 -6 a14 14 0 0 1 30 6 c0 12 -10 22 -30 36 z" {s}/>',
    "save": '<path d="M22 22 h42 l10 10 v42 h-52 z" {s}/><path d="M34 22 v16 h24 v-16" {s}/><rect x="34" y="52" width="28" height="16" rx="3" {s}/>',
    "load": '<path d="M48 20 v40" {s}/><path d="M32 46 l16 16 l16 -16" {s}/><path d="M22 72 h52" {s}/>',
    "trash": '<path d="M24 30 h48" {s}/><path d="M40 30 v-8 h16 v8" {s}/><path d="M30 30 l4 44 h28 l4 -44" {s}/>',
    "cloud_up": '<path d="M30 70 h-4 a14 14 0 0 1 2 -28 a20 20 0 0 1 38 -4 a14 14 0 0 1 4 32 h-6" {s}/><path d="M48 76 v-26 M38 58 l10 -10 l10 10" {s}/>',
    "cloud_down": '<path d="M30 70 h-4 a14 14 0 0 1 2 -28 a20 20 0 0 1 38 -4 a14 14 0 0 1 4 32 h-6" {s}/><path d="M48 48 v26 M38 66 l10 10 l10 -10" {s}/>',
    "palette": '<path d="M48 18 a30 30 0 1 0 0 60 c6 0 8 -6 4 -10 c-4 -4 -2 -10 4 -10 h8 a14 14 0 0 0 14 -14 c0 -14 -14 -26 -30 -26 z" {s}/><path d="M34 40 h0.1 M48 30 h0.1 M62 38 h0.1" {s}/>',
    "drop": '<path d="M48 16 c12 18 22 30 22 42 a22 22 0 0 1 -44 0 c0 -12 10 -24 22 -42 z" {s}/>',
    "skin": '<circle cx="48" cy="36" r="14" {s}/><path d="M22 78 a26 22 0 0 1 52 0" {s}/>',
    "unequip": '<path d="M48 30 a8 8 0 1 1 8 -8" {s}/><path d="M48 30 l-30 22 h60 z" {s}/><path d="M30 66 l36 12 M66 66 l-36 12" {s}/>',
    "fold_up": '<path d="M26 58 l22 -22 l22 22" {s}/>',
    "fold_down": '<path d="M26 38 l22 22 l22 -22" {s}/>',
    "person": '<circle cx="48" cy="30" r="12" {s}/><path d="M28 80 v-14 a20 20 0 0 1 40 0 v14" {s}/>',
    "camera": '<path d="M16 34 h14 l6 -10 h24 l6 10 h14 v42 h-64 z" {s}/><circle cx="48" cy="55" r="12" {s}/>',
    "share": '<circle cx="28" cy="48" r="8" {s}/><circle cx="68" cy="26" r="8" {s}/><circle cx="68" cy="70" r="8" {s}/><path d="M35 44 l26 -14 M35 52 l26 14" {s}/>',
    "expand": '<path d="M20 40 v-20 h20 M56 20 h20 v20 M76 56 v20 h-20 M40 76 h-20 v-20" {s}/>',
    "star": '<path d="M48 16 l9 20 l22 2 l-17 14 l5 22 l-19 -12 l-19 12 l5 -22 l-17 -14 l22 -2 z" {s}/>',
    "undo": '<path d="M30 40 h26 a18 18 0 0 1 0 36 h-14" {s}/><path d="M42 26 l-14 14 l14 14" {s}/>',
    "dice": '<rect x="20" y="20" width="56" height="56" rx="14" {s}/><path d="M36 36 h0.1 M60 36 h0.1 M48 48 h0.1 M36 60 h0.1 M60 60 h0.1" {s}/>',
    "lock": '<rect x="24" y="44" width="48" height="34" rx="8" {s}/><path d="M34 44 v-10 a14 14 0 0 1 28 0 v10" {s}/>',
    "unlock": '<rect x="24" y="44" width="48" height="34" rx="8" {s}/><path d="M34 44 v-10 a14 14 0 0 1 27 -5" {s}/>',
    "redo": '<path d="M66 40 h-26 a18 18 0 0 0 0 36 h14" {s}/><path d="M54 26 l14 14 l-14 14" {s}/>',
    "settings": '<circle cx="48" cy="48" r="20" {s}/><circle cx="48" cy="48" r="7" {s}/>'
                '<path d="M48 14 v8 M48 74 v8 M14 48 h8 M74 48 h8 M24 24 l6 6 M66 66 l6 6 M72 24 l-6 6 M30 66 l-6 6" {s}/>',
    "music": '<path d="M40 68 v-44 l32 -8 v44" {s}/><circle cx="31" cy="68" r="9" {s}/><circle cx="63" cy="60" r="9" {s}/>',
    "sound": '<path d="M18 40 h14 l18 -16 v48 l-18 -16 h-14 z" {s}/><path d="M62 36 a16 16 0 0 1 0 24 M70 26 a30 30 0 0 1 0 44" {s}/>',
    "globe": '<circle cx="48" cy="48" r="30" {s}/><path d="M18 48 h60 M48 18 c-16 18 -16 42 0 60 c16 -18 16 -42 0 -60" {s}/>',
    "chart": '<path d="M20 76 h56" {s}/><path d="M30 66 v-14 M46 66 v-30 M62 66 v-22" {s}/>',
    "power": '<path d="M34 28 a26 26 0 1 0 28 0" {s}/><path d="M48 16 v30" {s}/>',
    "update": '<path d="M48 72 v-44" {s}/><path d="M30 44 l18 -18 l18 18" {s}/><path d="M22 78 h52" {s}/>',
    "video": '<rect x="14" y="22" width="68" height="52" rx="12" {s}/><path d="M42 37 l16 11 l-16 11 z" {s}/>',
}


def glyph(name, path, color="#FFFFFF"):
    s = STROKE.format(c=color)
    write("ui/icon_" + name, svg(96, 96, path.replace("{s}", s)))


def gem_icon():
    body = (f'<path d="M20 36 l14 -16 h28 l14 16 l-28 40 z" fill="{GEM}" stroke="{GEM_DARK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M20 36 h56 M34 20 l6 16 l8 40 M62 20 l-6 16 l-8 40 M40 36 l8 -16 l8 16" fill="none" stroke="{GEM_DARK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M30 30 l6 -6" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
    write("ui/gem", svg(96, 96, body))


def dye_icon():
    body = (f'<path d="M34 30 h28 v10 c10 6 14 14 14 24 a28 20 0 0 1 -56 0 c0 -10 4 -18 14 -24 z" fill="#B58BD9" stroke="#7E59A3" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="36" y="16" width="24" height="14" rx="4" fill="#F3D9A4" stroke="#B88D4A" stroke-width="4"/>'
            f'<path d="M34 56 a14 10 0 0 0 10 12" stroke="#FFFFFF" stroke-width="4" fill="none" stroke-linecap="round" opacity="0.7"/>')
    write("ui/dye", svg(96, 96, body))


def gift_icon():
    body = (f'<rect x="18" y="40" width="60" height="40" rx="6" fill="{ACCENT_LIGHT}" stroke="{ACCENT_DARK}" stroke-width="4"/>'
            f'<rect x="14" y="30" width="68" height="14" rx="5" fill="{ACCENT}" stroke="{ACCENT_DARK}" stroke-width="4"/>'
            f'<path d="M48 30 v50" stroke="{ACCENT_DARK}" stroke-width="6"/>'
            f'<path d="M48 30 c-10 -18 -26 -10 -16 0 z M48 30 c10 -18 26 -10 16 0 z" fill="{ACCENT}" stroke="{ACCENT_DARK}" stroke-width="4" stroke-linejoin="round"/>')
    write("ui/gift", svg(96, 96, body))


def ring(name, color):
    body = f'<circle cx="48" cy="48" r="42" fill="none" stroke="{color}" stroke-width="6"/>'
    write("ui/" + name, svg(96, 96, body))


def swatch():
    body = ('<circle cx="48" cy="48" r="40" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="2"/>'
            '<path d="M24 34 a30 30 0 0 1 22 -14" stroke="#FFFFFF" stroke-width="6" fill="none" stroke-linecap="round" opacity="0.6"/>')
    write("ui/swatch", svg(96, 96, body))
    body = '<circle cx="48" cy="48" r="44" fill="none" stroke="#8A6558" stroke-width="4" opacity="0.5"/>'
    write("ui/swatch_edge", svg(96, 96, body))


def hue_wedges(size, outer, inner, steps):
    """An annulus of `steps` sectors, hue going round counterclockwise from red on the right
    (as the picker reads it: angle 0 on +x, y up)."""
    import colorsys
    import math
    c = size / 2
    body = ""
    for i in range(steps):
        # Each sector a little wider than its share, so no seam shows between neighbours.
        a0 = math.radians((i - 0.6) * 360 / steps)
        a1 = math.radians((i + 0.6) * 360 / steps)
        r, g, b = colorsys.hsv_to_rgb(i / steps, 1, 1)
        pts = [(c + outer * math.cos(a0), c - outer * math.sin(a0)), (c + outer * math.cos(a1), c - outer * math.sin(a1)),
               (c + inner * math.cos(a1), c - inner * math.sin(a1)), (c + inner * math.cos(a0), c - inner * math.sin(a0))]
        d = (f"M{pts[0][0]:.2f} {pts[0][1]:.2f} A{outer} {outer} 0 0 0 {pts[1][0]:.2f} {pts[1][1]:.2f} "
             f"L{pts[2][0]:.2f} {pts[2][1]:.2f} A{inner} {inner} 0 0 1 {pts[3][0]:.2f} {pts[3][1]:.2f} Z")
        body += f'<path d="{d}" fill="#{int(r*255):02X}{int(g*255):02X}{int(b*255):02X}"/>'
    return body


def color_picker():
    """The free colour picker: the hue ring (inner radius 0.72 of the picture's half size), the
    three layers of the saturation/value square, the knobs, and the dye menu's wheel button."""
    size, outer, inner = 512, 252, 184
    c = size / 2
    body = hue_wedges(size, outer, inner, 360)
    body += (f'<circle cx="{c}" cy="{c}" r="{outer}" fill="none" stroke="{CREAM_EDGE}" stroke-width="3"/>'
             f'<circle cx="{c}" cy="{c}" r="{inner}" fill="none" stroke="{CREAM_EDGE}" stroke-width="3"/>')
    write("ui/hue_ring", svg(size, size, body))
    write("ui/sv_base", svg(256, 256, '<rect x="0" y="0" width="256" height="256" rx="14" fill="#FFFFFF"/>'))
    defs = ('<linearGradient id="w" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
    write("ui/sv_white", svg(256, 256, '<rect x="0" y="0" width="256" height="256" rx="14" fill="url(#w)"/>', defs))
    defs = ('<linearGradient id="k" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#000000" stop-opacity="1"/></linearGradient>')
    write("ui/sv_black", svg(256, 256, f'<rect x="0" y="0" width="256" height="256" rx="14" fill="url(#k)"/>'
                                       f'<rect x="1.5" y="1.5" width="253" height="253" rx="13" fill="none" stroke="{CREAM_EDGE}" stroke-width="3"/>', defs))
    body = (f'<circle cx="48" cy="48" r="36" fill="none" stroke="{INK}" stroke-width="12" opacity="0.55"/>'
            '<circle cx="48" cy="48" r="36" fill="none" stroke="#FFFFFF" stroke-width="7"/>')
    write("ui/knob", svg(96, 96, body))
    body = hue_wedges(96, 44, 26, 48)
    body += (f'<circle cx="48" cy="48" r="44" fill="none" stroke="{CREAM_EDGE}" stroke-width="2"/>'
             f'<circle cx="48" cy="48" r="26" fill="none" stroke="{CREAM_EDGE}" stroke-width="2"/>')
    write("ui/color_wheel", svg(96, 96, body))


def spinner():
    dots = ""
    import math
    for i in range(8):
        a = i * math.pi / 4
        x = 48 + 30 * math.cos(a)
        y = 48 + 30 * math.sin(a)
        dots += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{4 + i * 0.9:.1f}" fill="{ACCENT}" opacity="{0.3 + i * 0.09:.2f}"/>'
    write("ui/spinner", svg(96, 96, dots))


def feather_body():
    return (f'<path d="M150 20 C 80 60 50 140 60 230 L 70 230 C 90 150 120 90 170 40 Z" fill="{ACCENT_LIGHT}" stroke="{ACCENT_DARK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M64 240 C 90 160 120 100 160 40" fill="none" stroke="{ACCENT_DARK}" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M110 110 l26 -8 M96 150 l24 -6 M86 190 l18 -4" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')


def feather():
    write("ui/feather", svg(220, 260, feather_body()))


def notices():
    # Welcome: an open wardrobe with clothes to pick, the start gems and dye beside it.
    dress = ('<path d="M-14 -30 h28 l4 14 l-6 6 l16 44 h-56 l16 -44 l-6 -6 z" fill="{f}" stroke="{e}" stroke-width="4" '
             'stroke-linejoin="round"/><path d="M-6 -10 l-8 30" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.6"/>')
    wardrobe = (f'<rect x="130" y="28" width="140" height="172" rx="14" fill="#F3D3B5" stroke="#B98A66" stroke-width="5"/>'
                f'<rect x="144" y="42" width="112" height="144" rx="8" fill="#FFF6EE" stroke="#B98A66" stroke-width="4"/>'
                f'<path d="M150 62 h100" stroke="#B98A66" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M176 62 v16 M226 62 v16" stroke="#B98A66" stroke-width="3" stroke-linecap="round"/>'
                + at(176, 104, 0.9, dress.format(f=LILAC, e=LILAC_DARK))
                + tee(226, 100, 0.5, ACCENT_LIGHT, ACCENT_DARK)
                + f'<path d="M130 40 l-30 12 v140 l30 8 z" fill="#EBC7A6" stroke="#B98A66" stroke-width="5" stroke-linejoin="round"/>'
                + f'<circle cx="120" cy="122" r="5" fill="#B98A66"/>')
    body = (f'<rect x="0" y="0" width="400" height="220" rx="28" fill="#FBE9E0"/>' + wardrobe
            + gem(60, 150, 0.7) + gem(86, 176, 0.55) + bottle(326, 150, 1.1) + heart(318, 66, 0.8)
            + sparkle(70, 60, 11) + sparkle(292, 24, 8) + sparkle(372, 98, 9))
    write("ui/notice_welcome", svg(400, 220, body))
    # Moving objects: a hand dragging a star to a new place, a bin for removing.
    body = (f'<rect x="0" y="0" width="400" height="220" rx="28" fill="#E5F1EE"/>'
            f'<path d="M90 150 C 150 60 230 60 280 110" fill="none" stroke="#7FB3A6" stroke-width="6" stroke-dasharray="10 12" stroke-linecap="round"/>'
            f'<path d="M80 120 l9 20 l22 2 l-17 14 l5 22 l-19 -12 l-19 12 l5 -22 l-17 -14 l22 -2 z" fill="#F7CF6B" stroke="#C89A3A" stroke-width="4" stroke-linejoin="round" opacity="0.5"/>'
            f'<path d="M290 80 l9 20 l22 2 l-17 14 l5 22 l-19 -12 l-19 12 l5 -22 l-17 -14 l22 -2 z" fill="#F7CF6B" stroke="#C89A3A" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M300 150 c0 -12 14 -12 14 0 v-26 c0 -10 14 -10 14 0 v30 c0 -8 12 -8 12 0 v20 c0 24 -18 32 -34 32 c-16 0 -24 -10 -30 -22 l-10 -20 c-4 -8 6 -14 12 -6 z" fill="#FFE2CF" stroke="#B47E62" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="30" y="30" width="56" height="60" rx="10" fill="#F2C2C2" stroke="#B86A6A" stroke-width="4"/><path d="M44 46 v30 M58 46 v30 M72 46 v30" stroke="#B86A6A" stroke-width="4" stroke-linecap="round"/>')
    write("ui/notice_move", svg(400, 220, body))
    # Editing a bubble: a speech bubble with a pencil.
    body = (f'<rect x="0" y="0" width="400" height="220" rx="28" fill="#EEE8F8"/>'
            f'<path d="M90 40 h180 a30 30 0 0 1 30 30 v50 a30 30 0 0 1 -30 30 h-120 l-40 30 l8 -30 h-28 a30 30 0 0 1 -30 -30 v-50 a30 30 0 0 1 30 -30 z" fill="#FFFFFF" stroke="#8E7BB8" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M100 84 h130 M100 112 h90" stroke="#C4B7E0" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M270 150 l60 -60 l20 20 l-60 60 l-28 8 z" fill="#F7CF6B" stroke="#B98A3A" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M320 100 l20 20" stroke="#B98A3A" stroke-width="4"/>')
    write("ui/notice_bubble", svg(400, 220, body))
    # News from the game: an opened letter with a card and a sparkle.
    body = (f'<rect x="0" y="0" width="400" height="220" rx="28" fill="#FDEFD9"/>'
            f'<path d="M120 100 l80 -56 l80 56 v86 h-160 z" fill="#F3D3B5" stroke="#B98A66" stroke-width="5" stroke-linejoin="round"/>'
            f'<rect x="140" y="52" width="120" height="96" rx="10" fill="#FFFFFF" stroke="#B98A66" stroke-width="4"/>'
            f'<path d="M158 78 h84 M158 100 h64 M158 122 h74" stroke="{ACCENT_LIGHT}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M120 100 l80 54 l80 -54 v86 h-160 z" fill="#F7DFC8" stroke="#B98A66" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M200 160 c-10 -7 -15 -12 -15 -18 a7 7 0 0 1 15 -3 a7 7 0 0 1 15 3 c0 6 -5 11 -15 18 z" fill="{ACCENT}" stroke="{ACCENT_DARK}" stroke-width="3"/>'
            f'<path d="M312 52 l6 14 l14 6 l-14 6 l-6 14 l-6 -14 l-14 -6 l14 -6 z" fill="#F7CF6B" stroke="#C89A3A" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M82 132 l4 9 l9 4 l-9 4 l-4 9 l-4 -9 l-9 -4 l9 -4 z" fill="#F7CF6B" stroke="#C89A3A" stroke-width="2.5" stroke-linejoin="round"/>')
    write("ui/notice_news", svg(400, 220, body))


# ---- the pictures of the popups' questions and notices -------------------------------------
# Each a 400 x 220 card like the first-run notices: a soft tinted ground, one or two objects in
# the flat two-tone style, light from the upper left. The global popups pick one by message.

GOLD, GOLD_DARK = "#F7CF6B", "#C89A3A"
WOOD, WOOD_DARK = "#F3D3B5", "#B98A66"
MINT, MINT_DARK = "#BFE3D6", "#5E9C8A"
LILAC, LILAC_DARK = "#D9CCF0", "#8E7BB8"
SKY, SKY_DARK = "#CFE6F2", "#5E93AD"


def at(x, y, s, body):
    return f'<g transform="translate({x} {y}) scale({s})">{body}</g>'


def sparkle(x, y, r, fill=GOLD, edge=GOLD_DARK):
    k = r * 0.28
    d = (f"M{x} {y - r} Q{x + k} {y - k} {x + r} {y} Q{x + k} {y + k} {x} {y + r} "
         f"Q{x - k} {y + k} {x - r} {y} Q{x - k} {y - k} {x} {y - r} z")
    return f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="3" stroke-linejoin="round"/>'


def heart(x, y, s, fill=ACCENT, edge=ACCENT_DARK):
    return at(x, y, s, f'<path d="M0 26 c-16 -11 -24 -19 -24 -29 a11 11 0 0 1 24 -5 a11 11 0 0 1 24 5 c0 10 -8 18 -24 29 z" '
                       f'fill="{fill}" stroke="{edge}" stroke-width="{4 / s:.2f}" stroke-linejoin="round"/>')


def gem(x, y, s, faded=False):
    """A cut gem (96-unit drawing, centred on x, y)."""
    if faded:
        body = (f'<path d="M-28 -12 l14 -16 h28 l14 16 l-28 40 z" fill="none" stroke="{GEM_DARK}" stroke-width="{4 / s:.2f}" '
                f'stroke-dasharray="{8 / s:.1f} {8 / s:.1f}" stroke-linejoin="round" opacity="0.55"/>')
    else:
        body = (f'<path d="M-28 -12 l14 -16 h28 l14 16 l-28 40 z" fill="{GEM}" stroke="{GEM_DARK}" stroke-width="{4 / s:.2f}" stroke-linejoin="round"/>'
                f'<path d="M-28 -12 l14 -16 h14 l-6 16 z" fill="#8FD3E0"/>'
                f'<path d="M-28 -12 h56 M-14 -28 l6 16 l8 40 M14 -28 l-6 16 l-8 40" fill="none" stroke="{GEM_DARK}" stroke-width="{3 / s:.2f}" stroke-linejoin="round"/>'
                f'<path d="M-18 -18 l6 -6" stroke="#FFFFFF" stroke-width="{4 / s:.2f}" stroke-linecap="round" opacity="0.85"/>')
    return at(x, y, s, body)


def bottle(x, y, s, fill="#B58BD9", edge="#7E59A3", level=1.0, tilt=0):
    """The dye bottle (as the dye icon) filled to `level`, tilted by `tilt` degrees."""
    liquid = ""
    if level > 0:
        # The liquid is the bottle's own shape cut at its level (one clip per picture is enough).
        top = 44 - 40 * level
        liquid = (f'<clipPath id="liquid"><path d="M-14 -18 h28 v10 c10 6 14 14 14 24 a28 20 0 0 1 -56 0 c0 -10 4 -18 14 -24 z"/></clipPath>'
                  f'<rect x="-30" y="{top:.1f}" width="60" height="60" fill="{fill}" clip-path="url(#liquid)"/>')
    body = (f'<path d="M-14 -18 h28 v10 c10 6 14 14 14 24 a28 20 0 0 1 -56 0 c0 -10 4 -18 14 -24 z" fill="#FFFFFF" opacity="0.9"/>'
            + liquid +
            f'<path d="M-14 -18 h28 v10 c10 6 14 14 14 24 a28 20 0 0 1 -56 0 c0 -10 4 -18 14 -24 z" fill="none" stroke="{edge}" stroke-width="{4 / s:.2f}" stroke-linejoin="round"/>'
            f'<rect x="-12" y="-32" width="24" height="14" rx="4" fill="#F3D9A4" stroke="#B88D4A" stroke-width="{4 / s:.2f}"/>'
            f'<path d="M-14 8 a14 10 0 0 0 10 12" stroke="#FFFFFF" stroke-width="{4 / s:.2f}" fill="none" stroke-linecap="round" opacity="0.75"/>')
    return f'<g transform="translate({x} {y}) rotate({tilt}) scale({s})">{body}</g>'


def cloud(x, y, s, fill="#FFFFFF", edge=SKY_DARK):
    d = "M-46 24 h-2 a22 22 0 0 1 2 -44 a32 32 0 0 1 60 -6 a24 24 0 0 1 8 50 z"
    return at(x, y, s, f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="{5 / s:.2f}" stroke-linejoin="round"/>'
                       f'<path d="M-30 -4 a20 20 0 0 1 18 -14" stroke="{SKY}" stroke-width="{6 / s:.2f}" fill="none" stroke-linecap="round"/>')


def badge(x, y, r, fill, edge, mark):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}" stroke="{edge}" stroke-width="4"/>'
            f'<g transform="translate({x - r * 0.62:.1f} {y - r * 0.62:.1f}) scale({r * 0.62 / 48:.3f})">'
            f'{mark.replace("{s}", STROKE.format(c="#FFFFFF"))}</g>')


def card(ground, body):
    return svg(400, 220, f'<rect x="0" y="0" width="400" height="220" rx="28" fill="{ground}"/>' + body)


def tee(x, y, s, fill, edge):
    """A T-shirt on its own (the clothes in the questions about clothes)."""
    d = "M-20 -40 q20 14 40 0 l30 14 l-10 26 l-14 -6 v50 h-52 v-50 l-14 6 l-10 -26 z"
    return at(x, y, s, f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="{5 / s:.2f}" stroke-linejoin="round"/>'
                       f'<path d="M-20 -40 q20 14 40 0" fill="none" stroke="{edge}" stroke-width="{4 / s:.2f}"/>'
                       f'<path d="M-16 -20 v40" stroke="#FFFFFF" stroke-width="{5 / s:.2f}" stroke-linecap="round" opacity="0.55"/>')


def popup_pictures():
    write("ui/sparkle", svg(96, 96, sparkle(48, 48, 42)))
    # Not enough gems: an open purse with one gem left and the outlines of the ones missing.
    purse = ('<path d="M150 104 h100 c18 0 30 16 30 40 c0 34 -28 56 -80 56 c-52 0 -80 -22 -80 -56 c0 -24 12 -40 30 -40 z" '
             f'fill="{ACCENT_LIGHT}" stroke="{ACCENT_DARK}" stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M140 116 h120" stroke="{ACCENT_DARK}" stroke-width="5" stroke-linecap="round"/>'
             f'<circle cx="186" cy="104" r="9" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/>'
             f'<circle cx="214" cy="104" r="9" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/>'
             '<path d="M140 150 c10 26 40 38 60 38" stroke="#FFFFFF" stroke-width="6" fill="none" stroke-linecap="round" opacity="0.6"/>')
    write("ui/popup_gems", card("#E4F3F6", gem(200, 78, 0.9) + purse + gem(92, 80, 0.8, True) + gem(308, 80, 0.8, True)
                                 + sparkle(250, 44, 10)))
    # Refreshing the shop: a striped stall with a turning arrow and the one gem it costs.
    stripes = "".join(f'<path d="M{118 + i * 33} 62 h33 v26 a16.5 12 0 0 1 -33 0 z" fill="{ACCENT if i % 2 == 0 else CREAM}"/>'
                      for i in range(5))
    stall = (f'<rect x="128" y="88" width="144" height="102" rx="8" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="5"/>'
             f'<rect x="150" y="112" width="100" height="56" rx="8" fill="#FFFFFF" stroke="{WOOD_DARK}" stroke-width="4"/>'
             + tee(200, 142, 0.42, ACCENT_LIGHT, ACCENT_DARK) + stripes +
             f'<path d="M118 62 h165 v26 M118 62 v26" fill="none" stroke="{ACCENT_DARK}" stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M112 62 l14 -26 h148 l14 26 z" fill="{ACCENT}" stroke="{ACCENT_DARK}" stroke-width="5" stroke-linejoin="round"/>')
    turn = (f'<path d="M330 96 a34 34 0 1 1 -18 -30" fill="none" stroke="{MINT_DARK}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M300 50 l14 16 l-18 10" fill="none" stroke="{MINT_DARK}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    write("ui/popup_refresh", card("#FBEDE6", stall + turn + gem(70, 120, 0.75)))
    # Taking everything off: a hanger with the clothes coming off it.
    hanger = (f'<path d="M200 40 a14 14 0 1 1 14 14 v10" fill="none" stroke="{WOOD_DARK}" stroke-width="6" stroke-linecap="round"/>'
              f'<path d="M214 64 l-90 46 h180 z" fill="none" stroke="{WOOD_DARK}" stroke-width="7" stroke-linejoin="round"/>')
    clothes = (tee(130, 160, 0.62, ACCENT_LIGHT, ACCENT_DARK) +
               at(292, 166, 0.62, f'<path d="M-30 -40 h60 l14 80 h-88 z" fill="{LILAC}" stroke="{LILAC_DARK}" stroke-width="8" stroke-linejoin="round"/>'
                                  f'<path d="M-30 -40 h60 v12 h-60 z" fill="{LILAC_DARK}" opacity="0.35"/>'
                                  '<path d="M-20 -20 l-6 50" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" opacity="0.55"/>'))
    motion = ''.join(f'<path d="M{x} {y} q-6 -12 0 -24" fill="none" stroke="{WOOD_DARK}" stroke-width="4" stroke-linecap="round" opacity="0.45"/>'
                     for x, y in ((104, 124), (118, 116), (322, 126), (306, 118)))
    write("ui/popup_unequip", card("#FBEDE6", hanger + motion + clothes + sparkle(350, 60, 12) + sparkle(56, 70, 9)))
    # Buying a look: a shopping bag with a heart, and a gem.
    bag = (f'<path d="M150 78 h100 l12 116 h-124 z" fill="{ACCENT_LIGHT}" stroke="{ACCENT_DARK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<path d="M174 78 v-12 a26 26 0 0 1 52 0 v12" fill="none" stroke="{ACCENT_DARK}" stroke-width="6" stroke-linecap="round"/>'
           f'<path d="M160 94 l-8 88" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.6"/>'
           + heart(200, 132, 1.1))
    write("ui/popup_buy", card("#FBEDE6", bag + gem(298, 124, 1.0) + sparkle(330, 60, 12) + sparkle(96, 84, 10)))
    # A dye finished: the bottle, a splash of colour and sparkles.
    drops = "".join(f'<path d="M{x} {y - 16} c6 9 11 15 11 21 a11 11 0 0 1 -22 0 c0 -6 5 -12 11 -21 z" fill="{c}" stroke="{e}" stroke-width="3.5"/>'
                    for x, y, c, e in ((260, 86, "#F6A5B8", ACCENT_DARK), (300, 120, "#9FD4C4", MINT_DARK),
                                       (276, 160, "#F7CF6B", GOLD_DARK), (320, 70, "#B9A4E6", LILAC_DARK)))
    write("ui/popup_dye_done", card("#F1EAF8", bottle(170, 118, 1.9) + drops + sparkle(110, 60, 12) + sparkle(230, 44, 9)
                                    + sparkle(350, 170, 10)))
    # No dye left: an empty bottle on its side and the outline of a missing drop.
    write("ui/popup_dye_empty", card("#F1EAF8", bottle(180, 136, 1.7, level=0.0, tilt=-62)
                                     + '<ellipse cx="186" cy="186" rx="70" ry="9" fill="#8E7BB8" opacity="0.18"/>'
                                     + f'<path d="M290 70 c12 18 22 30 22 42 a22 22 0 0 1 -44 0 c0 -12 10 -24 22 -42 z" fill="none" '
                                       f'stroke="{LILAC_DARK}" stroke-width="5" stroke-dasharray="10 9" stroke-linejoin="round"/>'))
    # Asked before dyeing: the bottle pouring onto a shirt.
    pour = (f'<path d="M204 100 c10 8 14 16 16 30" fill="none" stroke="#B58BD9" stroke-width="9" stroke-linecap="round"/>')
    write("ui/popup_dye_ask", card("#F1EAF8", tee(246, 150, 0.9, "#E4D8F6", LILAC_DARK)
                                   + f'<path d="M214 150 a32 24 0 0 0 64 0" fill="#B58BD9" opacity="0.75"/>'
                                   + bottle(168, 84, 1.1, tilt=112) + pour + sparkle(330, 60, 11) + sparkle(90, 160, 9)))
    # The cloud save worked / did not.
    write("ui/popup_cloud_ok", card("#E6F1F8", cloud(188, 118, 1.6) + badge(272, 150, 30, MINT_DARK, "#3F7566",
                                                                         GLYPHS["check"]) + sparkle(96, 62, 10)
                                    + sparkle(330, 60, 12)))
    write("ui/popup_cloud_fail", card("#E6F1F8", cloud(188, 118, 1.6, "#F1F5F8") + badge(272, 150, 30, ACCENT, ACCENT_DARK,
                                                                                  GLYPHS["close"])
                                      + '<path d="M150 176 l-10 18 M186 180 l-8 16 M222 176 l-10 18" stroke="#8FB7CC" stroke-width="6" stroke-linecap="round"/>'))
    # A picture that carries no look: a photo with a question mark.
    photo = (f'<g transform="rotate(-6 200 112)"><rect x="126" y="38" width="148" height="150" rx="10" fill="#FFFFFF" stroke="{WOOD_DARK}" stroke-width="5"/>'
             f'<rect x="140" y="52" width="120" height="96" rx="6" fill="#E9DDF4"/>'
             f'<path d="M140 148 l34 -40 l26 26 l18 -16 l42 30 z" fill="{LILAC}"/><circle cx="232" cy="78" r="10" fill="{GOLD}"/></g>')
    write("ui/popup_picture", card("#FDEFD9", photo + badge(282, 160, 30, ACCENT, ACCENT_DARK,
                                                          '<path d="M34 36 a14 14 0 1 1 20 12 c-6 3 -6 6 -6 12 M48 74 h0.1" {s}/>')))
    # Stored data that cannot be read or written: a notebook with a warning sign.
    book = (f'<rect x="136" y="36" width="128" height="156" rx="12" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="5"/>'
            f'<path d="M158 36 v156" stroke="{WOOD_DARK}" stroke-width="5"/>'
            f'<path d="M180 74 h62 M180 100 h48 M180 126 h56" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" opacity="0.8"/>'
            + heart(211, 160, 0.6))
    warn = (f'<path d="M282 112 l36 62 h-72 z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M282 134 v18 M282 164 h0.1" stroke="#8A5A1E" stroke-width="7" stroke-linecap="round"/>')
    write("ui/popup_save_warn", card("#FDEFD9", book + warn))
    # Removing a saved character: its card above an open bin.
    figure = (f'<rect x="112" y="34" width="112" height="150" rx="14" fill="#FFFFFF" stroke="{CREAM_EDGE}" stroke-width="5"/>'
              f'<circle cx="168" cy="84" r="24" fill="#FFE2CF" stroke="#B47E62" stroke-width="4"/>'
              f'<path d="M142 80 c4 -26 48 -26 52 0 c-10 -8 -34 -8 -52 0 z" fill="#A8745A"/>'
              f'<path d="M136 168 v-20 a32 24 0 0 1 64 0 v20 z" fill="{ACCENT_LIGHT}" stroke="{ACCENT_DARK}" stroke-width="4"/>')
    binn = (f'<path d="M252 104 h88" stroke="#B86A6A" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M280 104 v-10 h32 v10" fill="none" stroke="#B86A6A" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M260 112 l8 76 h56 l8 -76 z" fill="#F2C2C2" stroke="#B86A6A" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M282 128 v44 M296 128 v44 M310 128 v44" stroke="#B86A6A" stroke-width="4" stroke-linecap="round"/>')
    write("ui/popup_delete", card("#FBEDE6", f'<g transform="rotate(-8 168 110)">{figure}</g>' + binn
                                  + '<path d="M236 70 q22 -10 34 14" fill="none" stroke="#B86A6A" stroke-width="4" stroke-dasharray="8 8" stroke-linecap="round"/>'))
    # The question about personalised ads: a gift that a short video opens, and a heart.
    box = (f'<rect x="150" y="96" width="112" height="88" rx="10" fill="{ACCENT_LIGHT}" stroke="{ACCENT_DARK}" stroke-width="5"/>'
           f'<rect x="140" y="74" width="132" height="30" rx="8" fill="{ACCENT}" stroke="{ACCENT_DARK}" stroke-width="5"/>'
           f'<path d="M206 74 v110" stroke="{GOLD_DARK}" stroke-width="14"/><path d="M206 74 v110" stroke="{GOLD}" stroke-width="8"/>'
           f'<path d="M206 74 c-18 -30 -46 -18 -28 0 z M206 74 c18 -30 46 -18 28 0 z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4" stroke-linejoin="round"/>'
           f'<path d="M160 112 v56" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.6"/>')
    screen = (f'<rect x="44" y="60" width="96" height="70" rx="12" fill="#FFFFFF" stroke="{LILAC_DARK}" stroke-width="5"/>'
              f'<path d="M82 80 l22 15 l-22 15 z" fill="{LILAC_DARK}" stroke="{LILAC_DARK}" stroke-width="4" stroke-linejoin="round"/>'
              f'<path d="M140 100 q14 -4 22 4" fill="none" stroke="{LILAC_DARK}" stroke-width="4" stroke-dasharray="6 7" stroke-linecap="round"/>')
    write("ui/popup_consent", card("#F1EAF8", screen + box + heart(316, 112, 1.0) + sparkle(296, 56, 11)
                                   + sparkle(352, 168, 9) + sparkle(112, 168, 8)))
    # The defaults: a question (the feather and a question mark) and a notice (a letter).
    write("ui/popup_question", card("#FBEDE6", at(64, 10, 0.78, feather_body())
                                    + badge(272, 112, 52, ACCENT, ACCENT_DARK,
                                            '<path d="M34 36 a14 14 0 1 1 20 12 c-6 3 -6 6 -6 12 M48 74 h0.1" {s}/>')
                                    + sparkle(336, 50, 11) + sparkle(188, 184, 8)))
    write("ui/popup_notice", card("#FDEFD9", at(70, 14, 0.72, feather_body())
                                  + f'<rect x="190" y="56" width="150" height="110" rx="12" fill="#FFFFFF" stroke="{WOOD_DARK}" stroke-width="5"/>'
                                  + f'<path d="M190 68 l75 52 l75 -52" fill="none" stroke="{WOOD_DARK}" stroke-width="5" stroke-linejoin="round"/>'
                                  + heart(265, 132, 0.6) + sparkle(350, 44, 11)))


# ---- the title's logo --------------------------------------------------------------------

def logo():
    """The game's name drawn as thick rounded strokes, a plump feather standing in for the "l":
    a white halo so it reads on any backdrop, a dark rim, the rose fill and a highlight."""
    letters = ("M44 172 V52 M44 54 h30 a32 32 0 0 1 0 64 h-30"              # P
               " M216 104 v38 a27 27 0 0 0 54 0 v-38 M270 104 v68"           # u
               " M300 172 v-68 M300 130 a24 24 0 0 1 48 0 v42 M348 130 a24 24 0 0 1 48 0 v42"  # m
               " M420 140 H480 A31 33 0 1 0 470 163")                       # e

    def stroke(colour, width, extra=""):
        return (f'<path d="{letters}" fill="none" stroke="{colour}" stroke-width="{width}" '
                f'stroke-linecap="round" stroke-linejoin="round" {extra}/>')
    vane = "M170 12 C 214 44 210 124 160 166 C 120 124 126 46 170 12 z"
    quill = "M158 188 C 160 140 162 80 170 14"
    feather = (f'<path d="{vane}" fill="{ACCENT_LIGHT}" stroke="{ACCENT_DARK}" stroke-width="8" stroke-linejoin="round"/>'
               f'<path d="M166 40 C 150 60 146 100 152 130" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" opacity="0.75"/>'
               f'<path d="M190 70 l-14 10 M194 104 l-20 12 M134 96 l16 10" stroke="{ACCENT_DARK}" stroke-width="5" stroke-linecap="round"/>'
               f'<path d="{quill}" fill="none" stroke="{ACCENT_DARK}" stroke-width="9" stroke-linecap="round"/>')
    halo = (f'<path d="{vane}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="30" stroke-linejoin="round"/>'
            f'<path d="{quill}" fill="none" stroke="#FFFFFF" stroke-width="30" stroke-linecap="round"/>')
    defs = '<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="6"/></filter>'
    body = (f'<g transform="translate(0 8)" filter="url(#soft)" opacity="0.35">{stroke("#7A4E3A", 52)}{halo}</g>'
            + stroke("#FFFFFF", 58) + halo
            + stroke(ACCENT_DARK, 40) + stroke(ACCENT, 27)
            + '<g transform="translate(-4 -5)">' + stroke("#FFFFFF", 6, 'opacity="0.6" stroke-dasharray="26 70"') + '</g>'
            + feather + sparkle(222, 40, 14) + sparkle(508, 86, 11) + sparkle(22, 22, 9))
    write("ui/title_logo", svg(540, 220, body, defs))


# ---- the home background -----------------------------------------------------------------

def background():
    w, h = 720, 1280
    floor_y = 930
    stripes = "".join(
        f'<rect x="{x}" y="0" width="30" height="{floor_y}" fill="#F1E2D3"/>' for x in range(0, w, 60))
    boards = "".join(
        f'<path d="M0 {y} H{w}" stroke="#CFAF92" stroke-width="3"/>' for y in range(floor_y + 60, h, 70))
    seams = "".join(
        f'<path d="M{x} {floor_y + 60 + 70 * (i % 5)} v70" stroke="#CFAF92" stroke-width="3"/>'
        for i, x in enumerate(range(40, w, 130)))
    body = (
        f'<rect width="{w}" height="{h}" fill="#F6EBDF"/>' + stripes +
        # window with a soft garden view
        '<rect x="80" y="150" width="250" height="320" rx="120" fill="#DCEBE6" stroke="#D1B79C" stroke-width="10"/>'
        '<path d="M90 400 c40 -40 80 -30 110 -10 c30 -30 70 -40 120 0 v40 h-230 z" fill="#C9DEC9"/>'
        '<circle cx="140" cy="260" r="26" fill="#F7E6C4" opacity="0.9"/>'
        '<path d="M205 160 v310 M85 320 h240" stroke="#D1B79C" stroke-width="8"/>'
        '<rect x="60" y="470" width="290" height="22" rx="8" fill="#E6CFB6"/>'
        # curtains
        '<path d="M50 130 c30 120 10 260 30 360 h-40 v-360 z" fill="#EFC9C3" opacity="0.8"/>'
        '<path d="M360 130 c-30 120 -10 260 -30 360 h40 v-360 z" fill="#EFC9C3" opacity="0.8"/>'
        '<rect x="36" y="118" width="340" height="16" rx="8" fill="#D9BBA0"/>'
        # shelf with plants and books
        '<rect x="470" y="330" width="200" height="16" rx="6" fill="#D6B597"/>'
        '<rect x="490" y="270" width="22" height="60" rx="4" fill="#E8B7A8"/><rect x="516" y="280" width="20" height="50" rx="4" fill="#BFD4CF"/>'
        '<rect x="540" y="262" width="24" height="68" rx="4" fill="#EBD39F"/>'
        '<path d="M610 330 h40 l-6 -36 h-28 z" fill="#E3B79B"/><path d="M630 294 c-20 -30 -30 -40 -10 -50 c6 14 10 20 10 50 c2 -24 10 -40 26 -44 c4 20 -10 30 -26 44" fill="#A9C8A6"/>'
        # frame
        '<rect x="500" y="150" width="130" height="96" rx="10" fill="#FBF3EA" stroke="#D6B597" stroke-width="8"/>'
        '<path d="M520 226 l30 -36 l24 24 l16 -14 l24 26 z" fill="#E9CFC4"/><circle cx="596" cy="180" r="10" fill="#F4DFB5"/>'
        # floor, skirting, rug
        f'<rect x="0" y="{floor_y}" width="{w}" height="{h - floor_y}" fill="#E3C8AD"/>'
        f'<rect x="0" y="{floor_y - 18}" width="{w}" height="24" fill="#EAD5C0"/>' + boards + seams +
        f'<ellipse cx="360" cy="{floor_y + 150}" rx="300" ry="80" fill="#EFD0C6"/>'
        f'<ellipse cx="360" cy="{floor_y + 150}" rx="250" ry="58" fill="none" stroke="#F6E2DA" stroke-width="10"/>'
        # a pot plant on the floor at the right
        f'<path d="M590 {floor_y + 10} h70 l-10 70 h-50 z" fill="#DDAA8C"/>'
        f'<path d="M625 {floor_y + 10} c-40 -60 -60 -90 -30 -120 c14 30 24 60 30 120 c0 -60 20 -110 50 -130 c10 50 -20 90 -50 130" fill="#AFCBA9"/>'
        # a warm light from the upper left
        '<defs><radialGradient id="light" cx="0.2" cy="0.15" r="0.9"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.35"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
        f'<rect width="{w}" height="{h}" fill="url(#light)"/>'
    )
    write("backgrounds/home_room", svg(w, h, body))


def gift_box():
    """The gift box in two pieces (its lid flies off when it opens) and the glow behind it."""
    base = ('<rect x="58" y="118" width="184" height="150" rx="16" fill="#F6B3B7" stroke="#C2515C" stroke-width="8"/>'
            '<path d="M58 146 H242 V168 C180 178 120 178 58 168 Z" fill="#E99AA2"/>'
            '<rect x="132" y="118" width="36" height="150" fill="#FFF3B0" stroke="#D99A2B" stroke-width="6"/>'
            '<path d="M74 136 C80 130 92 128 100 132" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" opacity="0.85"/>')
    write("ui/gift_base", svg(300, 300, base))
    lid = ('<path d="M150 92 C128 50 86 44 84 72 C82 96 122 100 150 92 Z M150 92 C172 50 214 44 216 72 C218 96 178 100 150 92 Z" '
           'fill="#FFE27A" stroke="#D99A2B" stroke-width="7" stroke-linejoin="round"/>'
           f'<rect x="44" y="88" width="212" height="44" rx="12" fill="{ACCENT}" stroke="{ACCENT_DARK}" stroke-width="8"/>'
           '<rect x="130" y="88" width="40" height="44" fill="#FFF3B0" stroke="#D99A2B" stroke-width="6"/>'
           '<path d="M62 102 H100" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" opacity="0.8"/>')
    write("ui/gift_lid", svg(300, 300, lid))
    glow_defs = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF6C8" stop-opacity="0.95"/>'
                 '<stop offset="0.6" stop-color="#FFE9A8" stop-opacity="0.45"/><stop offset="1" stop-color="#FFE9A8" stop-opacity="0"/>'
                 '</radialGradient>')
    rays = "".join(f'<path d="{d}"/>' for d in (
        "M200 200 L186 10 L214 10 Z", "M200 200 L214 390 L186 390 Z", "M200 200 L10 214 L10 186 Z",
        "M200 200 L390 186 L390 214 Z", "M200 200 L56 66 L76 46 Z", "M200 200 L344 334 L324 354 Z",
        "M200 200 L46 324 L66 344 Z", "M200 200 L354 76 L334 56 Z"))
    glow = f'<g fill="#FFE7A0" fill-opacity="0.55">{rays}</g><circle cx="200" cy="200" r="200" fill="url(#g)"/>'
    write("ui/gift_glow", svg(400, 400, glow, glow_defs))


def reward_button_icons():
    """The gift button's play badge and its cool-down clock."""
    write("ui/icon_play", svg(96, 96, '<path d="M34 22 L76 48 L34 74 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="8" '
                                      'stroke-linejoin="round"/>'))
    clock = (f'<circle cx="48" cy="50" r="34" fill="{CREAM}" stroke="{INK}" stroke-width="7"/>'
             f'<path d="M48 30 V50 L62 58" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="M36 10 H60" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
    write("ui/icon_clock_ink", svg(96, 96, clock))


def main():
    rounded("panel", 96, 30, CREAM, CREAM_EDGE)
    rounded("panel_plain", 96, 30, "#FFFFFF", CREAM_EDGE, 2)
    rounded("pill", 96, 40, "#FFFFFF", CREAM_EDGE, 3, border=44)
    rounded("button", 96, 30, ACCENT, ACCENT_DARK, 4, inner="#FFFFFF")
    rounded("button_cream", 96, 30, CREAM, CREAM_EDGE, 4, inner="#FFFFFF")
    rounded("cell", 96, 24, "#FFFFFF", CREAM_EDGE, 3)
    rounded("cell_on", 96, 24, "#FFF1EF", ACCENT, 6)
    rounded("tab", 96, 26, "#F8EDE3", CREAM_EDGE, 3)
    rounded("tab_on", 96, 26, ACCENT, ACCENT_DARK, 4)
    shadow("shadow", 160, 30, 12)
    for name, path in GLYPHS.items():
        glyph(name, path)
        glyph(name + "_ink", path, INK)
    gem_icon()
    dye_icon()
    gift_icon()
    gift_box()
    reward_button_icons()
    ring("ring", ACCENT)
    swatch()
    color_picker()
    spinner()
    feather()
    notices()
    popup_pictures()
    logo()
    background()


if __name__ == "__main__":
    # Another art folder (the test that guards the kept sources writes into a temporary one).
    if len(sys.argv) > 1:
        ROOT = sys.argv[1]
    sys.exit(main())
