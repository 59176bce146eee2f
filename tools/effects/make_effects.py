#!/usr/bin/env python3
"""Writes the feedback effects: their particle art as SVG sources under content/art/ui/fx/ and
their pooled templates under content/resources/fx/.

Both are the kept sources; run this again after changing a shape, a colour or a setting here.
The art follows the rest of the UI: flat shapes with one shadow tone and a highlight (light from
the upper left), outlines a darker warm tone of their fill. Pieces that the game tints (the dye
splash, the confetti) are drawn in light neutral greys, so the tint multiplies in cleanly and the
outline stays a darker tone of it. UI art is not trimmed, so sheets keep their frame grid.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "..", "content", "art", "ui", "fx")
TEMPLATES = os.path.join(HERE, "..", "..", "content", "resources", "fx")

# The effects' render layer (the game names it "Effects").
LAYER_EFFECTS = 8
FRAME = 96  # each picture (or sheet frame) is 96 x 96


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{defs}</defs>{body}</svg>\n")


def write_art(name, text):
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def star_points(cx, cy, outer, inner, points=4, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi / points * i - math.pi / 2 + turn
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def sparkle():
    c = FRAME / 2
    star = star_points(c, c, 40, 11)
    # The shadow tone on the lower right half, a highlight near the upper-left tip.
    body = (f'<polygon points="{star}" fill="#FFE6A1" stroke="#D89A3E" stroke-width="4" stroke-linejoin="round"/>'
            f'<clipPath id="s"><polygon points="{star}"/></clipPath>'
            f'<polygon points="{c},{c} {c + 44},{c - 44} {c + 60},{c + 60} {c - 44},{c + 44}" fill="#F8C463" '
            f'clip-path="url(#s)" opacity="0.9"/>'
            f'<polygon points="{star}" fill="none" stroke="#D89A3E" stroke-width="4" stroke-linejoin="round"/>'
            f'<polygon points="{star_points(c - 4, c - 10, 9, 3)}" fill="#FFFBEF"/>')
    write_art("sparkle", svg(FRAME, FRAME, body))


def glint():
    c = FRAME / 2
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.35" stop-color="#FFFFFF" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    write_art("glint", svg(FRAME, FRAME, f'<circle cx="{c}" cy="{c}" r="{c - 2}" fill="url(#g)"/>', defs))


def heart_path(cx, cy, s):
    # A round-lobed heart of half-width s centred at (cx, cy).
    return (f"M {cx} {cy + 0.95 * s} "
            f"C {cx - 0.25 * s} {cy + 0.7 * s} {cx - 1.0 * s} {cy + 0.25 * s} {cx - 1.0 * s} {cy - 0.3 * s} "
            f"C {cx - 1.0 * s} {cy - 0.8 * s} {cx - 0.55 * s} {cy - 1.0 * s} {cx - 0.3 * s} {cy - 1.0 * s} "
            f"C {cx - 0.1 * s} {cy - 1.0 * s} {cx} {cy - 0.85 * s} {cx} {cy - 0.6 * s} "
            f"C {cx} {cy - 0.85 * s} {cx + 0.1 * s} {cy - 1.0 * s} {cx + 0.3 * s} {cy - 1.0 * s} "
            f"C {cx + 0.55 * s} {cy - 1.0 * s} {cx + 1.0 * s} {cy - 0.8 * s} {cx + 1.0 * s} {cy - 0.3 * s} "
            f"C {cx + 1.0 * s} {cy + 0.25 * s} {cx + 0.25 * s} {cy + 0.7 * s} {cx} {cy + 0.95 * s} Z")


def heart():
    c = FRAME / 2
    shape = heart_path(c, c + 2, 40)
    body = (f'<clipPath id="h"><path d="{shape}"/></clipPath>'
            f'<path d="{shape}" fill="#FF9DB6"/>'
            f'<ellipse cx="{c + 22}" cy="{c + 26}" rx="44" ry="34" fill="#EF7D9D" clip-path="url(#h)"/>'
            f'<path d="{shape}" fill="none" stroke="#CF5A7E" stroke-width="4" stroke-linejoin="round"/>'
            f'<ellipse cx="{c - 19}" cy="{c - 16}" rx="9" ry="6" transform="rotate(-35 {c - 19} {c - 16})" fill="#FFE3EA"/>')
    write_art("heart", svg(FRAME, FRAME, body))


def puff():
    c = FRAME / 2
    blobs = [(c - 16, c + 6, 20), (c + 14, c + 8, 22), (c, c - 10, 24), (c + 2, c + 16, 18)]
    union = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in blobs)
    outline = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="#BCA9B0" stroke-width="8"/>'
                      for x, y, r in blobs)
    body = (f'<clipPath id="p">{union}</clipPath>'
            # The outline drawn under the fill, so only its outer half shows: one silhouette.
            f'{outline}'
            f'<g fill="#FFFFFF">{union}</g>'
            f'<circle cx="{c + 18}" cy="{c + 26}" r="34" fill="#E6DDE0" clip-path="url(#p)"/>'
            f'<circle cx="{c - 8}" cy="{c - 18}" r="7" fill="#FFFFFF" opacity="0.9"/>')
    write_art("puff", svg(FRAME, FRAME, body))


def drop():
    c = FRAME / 2
    # A round drop with a short tail, pointing up (its flight turns it); neutral greys for the tint.
    shape = (f"M {c} {c - 40} C {c + 10} {c - 22} {c + 30} {c - 4} {c + 30} {c + 14} "
             f"C {c + 30} {c + 32} {c + 16} {c + 42} {c} {c + 42} C {c - 16} {c + 42} {c - 30} {c + 32} {c - 30} {c + 14} "
             f"C {c - 30} {c - 4} {c - 10} {c - 22} {c} {c - 40} Z")
    body = (f'<clipPath id="d"><path d="{shape}"/></clipPath>'
            f'<path d="{shape}" fill="#F4F4F4"/>'
            f'<ellipse cx="{c + 16}" cy="{c + 26}" rx="30" ry="26" fill="#C9C9C9" clip-path="url(#d)"/>'
            f'<path d="{shape}" fill="none" stroke="#8E8E8E" stroke-width="4" stroke-linejoin="round"/>'
            f'<ellipse cx="{c - 12}" cy="{c + 6}" rx="6" ry="10" transform="rotate(20 {c - 12} {c + 6})" fill="#FFFFFF"/>')
    write_art("drop", svg(FRAME, FRAME, body))


def confetti():
    """Four frames: a strip, a disc, a triangle, a curl; light greys for the palette's tint."""
    fill, shade, line = "#F7F7F7", "#D2D2D2", "#9A9A9A"
    c = FRAME / 2
    frames = [
        f'<rect x="{c - 12}" y="{c - 30}" width="24" height="60" rx="5" fill="{fill}" stroke="{line}" stroke-width="4"/>'
        f'<rect x="{c + 1}" y="{c - 27}" width="9" height="54" rx="3" fill="{shade}"/>',
        f'<circle cx="{c}" cy="{c}" r="24" fill="{fill}" stroke="{line}" stroke-width="4"/>'
        f'<path d="M {c + 14} {c - 14} A 20 20 0 0 1 {c - 14} {c + 14} A 24 24 0 0 0 {c + 14} {c - 14} Z" fill="{shade}"/>',
        f'<polygon points="{c},{c - 28} {c + 28},{c + 22} {c - 28},{c + 22}" fill="{fill}" stroke="{line}" '
        f'stroke-width="4" stroke-linejoin="round"/>'
        f'<polygon points="{c + 4},{c - 14} {c + 20},{c + 17} {c + 2},{c + 17}" fill="{shade}"/>',
        f'<path d="M {c - 30} {c + 8} q 10 -24 20 0 t 20 0 t 20 0" fill="none" stroke="{line}" stroke-width="16" '
        f'stroke-linecap="round"/>'
        f'<path d="M {c - 30} {c + 8} q 10 -24 20 0 t 20 0 t 20 0" fill="none" stroke="{fill}" stroke-width="8" '
        f'stroke-linecap="round"/>',
    ]
    body = "".join(f'<g transform="translate({i * FRAME} 0)">{f}</g>' for i, f in enumerate(frames))
    write_art("confetti", svg(FRAME * len(frames), FRAME, body))


def twinkle():
    """Four frames of one twinkle: it opens, flashes its rays, and closes."""
    c = FRAME / 2
    frames = []
    for i, (outer, rays) in enumerate([(16, 0), (30, 0.5), (40, 1.0), (24, 0.4)]):
        inner = outer * 0.3
        star = star_points(c, c, outer, inner)
        ray = ""
        if rays:
            ray = (f'<g stroke="#FFFFFF" stroke-linecap="round" opacity="{rays:.2f}" stroke-width="3">'
                   f'<line x1="{c - 44}" y1="{c}" x2="{c - outer - 2}" y2="{c}"/><line x1="{c + outer + 2}" y1="{c}" x2="{c + 44}" y2="{c}"/>'
                   f'<line x1="{c}" y1="{c - 44}" x2="{c}" y2="{c - outer - 2}"/><line x1="{c}" y1="{c + outer + 2}" x2="{c}" y2="{c + 44}"/></g>')
        frames.append(ray + f'<polygon points="{star}" fill="#FFF3C4" stroke="#E0A948" stroke-width="3" stroke-linejoin="round"/>'
                      f'<circle cx="{c - outer * 0.12}" cy="{c - outer * 0.18}" r="{max(2, outer * 0.14):.1f}" fill="#FFFFFF"/>')
    body = "".join(f'<g transform="translate({i * FRAME} 0)">{f}</g>' for i, f in enumerate(frames))
    write_art("twinkle", svg(FRAME * len(frames), FRAME, body))


# ---- the effects ----------------------------------------------------------------------------

def system(name, fields, children=()):
    base = {"m_playOnEnable": True, "m_simulationSpace": 1, "m_rateOverTime": 0}
    base.update(fields)
    return {"name": name, "layer": LAYER_EFFECTS, "rect": {"m_sizeDelta": [0, 0]},
            "components": [{"type": "Engine.ParticleSystem", "fields": base}], "children": list(children)}


def fade(hold=0.6):
    return {"alphaKeys": [{"time": 0, "alpha": 1}, {"time": hold, "alpha": 1}, {"time": 1, "alpha": 0}]}


def pop_size(peak=0.15, end=0.0):
    return [{"time": 0, "value": 0.2}, {"time": peak, "value": 1.0}, {"time": 1, "value": end}]


def burst(time, low, high=None, cycles=1, interval=0.1):
    return {"time": time, "minCount": low, "maxCount": high if high is not None else low, "cycles": cycles,
            "interval": interval}


EFFECTS = {
    # A purchase: gold stars burst out and settle, with a dust of glints.
    "Sparkle": system("Sparkle", {
        "m_duration": 0.3, "m_maxParticles": 40, "m_bursts": [burst(0, 14, 16), burst(0.12, 6, 8)],
        "m_shape": 1, "m_shapeRadius": 30, "m_radial": True, "m_spread": 30,
        "m_startSpeed": [200, 460], "m_drag": 3.2, "m_gravity": [0, -80], "m_startLifetime": [0.55, 0.9],
        "m_startSize": [22, 44], "m_startSpin": [-220, 220], "m_startRotation": [-20, 20],
        "m_sizeOverLife": pop_size(0.12, 0.0), "m_sprite": "art/ui/fx/sparkle"}, [
        system("Glints", {
            "m_duration": 0.3, "m_maxParticles": 40, "m_bursts": [burst(0, 18, 24), burst(0.15, 8)],
            "m_shape": 1, "m_shapeRadius": 50, "m_spread": 360, "m_startSpeed": [40, 260], "m_drag": 2.5,
            "m_startLifetime": [0.4, 0.85], "m_startSize": [8, 18], "m_startColor": [1, 0.97, 0.85, 1],
            "m_startColor2": [1, 0.85, 0.9, 1], "m_colorOverLife": fade(0.5), "m_sizeOverLife": pop_size(0.2, 0.3),
            "m_sprite": "art/ui/fx/glint"})]),
    # A dye: drops of the new colour fly out and fall (the game tints them with the dye).
    "Splash": system("Splash", {
        "m_duration": 0.2, "m_maxParticles": 40, "m_bursts": [burst(0, 16, 20), burst(0.08, 6, 8)],
        "m_shape": 1, "m_shapeRadius": 24, "m_radial": True, "m_spread": 40, "m_startSpeed": [260, 560],
        "m_gravity": [0, -1100], "m_drag": 1.2, "m_startLifetime": [0.5, 0.8], "m_startSize": [20, 38],
        "m_alignToVelocity": True, "m_colorOverLife": fade(0.7),
        "m_sizeOverLife": [{"time": 0, "value": 0.4}, {"time": 0.1, "value": 1}, {"time": 1, "value": 0.6}],
        "m_sprite": "art/ui/fx/drop"}, [
        system("Ring", {
            "m_duration": 0.1, "m_maxParticles": 12, "m_bursts": [burst(0, 10)], "m_shape": 1,
            "m_shapeRadius": 40, "m_emitFromEdge": True, "m_radial": True, "m_startSpeed": [120, 160],
            "m_drag": 4, "m_startLifetime": [0.35, 0.45], "m_startSize": [16, 20],
            "m_colorOverLife": fade(0.3), "m_sizeOverLife": pop_size(0.2, 0.2), "m_sprite": "art/ui/fx/glint"})]),
    # A drop on the remove area: a soft cloud puffs out and fades.
    "Puff": system("Puff", {
        "m_duration": 0.1, "m_maxParticles": 16, "m_bursts": [burst(0, 9, 11)], "m_shape": 1,
        "m_shapeRadius": 26, "m_radial": True, "m_spread": 50, "m_startSpeed": [100, 240], "m_drag": 3.0,
        "m_gravity": [0, 40], "m_startLifetime": [0.5, 0.75], "m_startSize": [56, 92], "m_startSpin": [-60, 60],
        "m_startRotation": [0, 360], "m_startColor": [1, 1, 1, 0.95], "m_startColor2": [0.93, 0.9, 0.97, 0.95],
        "m_colorOverLife": fade(0.45),
        "m_sizeOverLife": [{"time": 0, "value": 0.35}, {"time": 0.3, "value": 1.0}, {"time": 1, "value": 1.2}],
        "m_sprite": "art/ui/fx/puff"}),
    # A saved slot: hearts rise from it and fade.
    "Hearts": system("Hearts", {
        "m_duration": 0.45, "m_maxParticles": 16, "m_bursts": [burst(0, 3, 4, 3, 0.15)], "m_shape": 3,
        "m_shapeSize": [90, 0], "m_direction": 90, "m_spread": 50, "m_startSpeed": [200, 330],
        "m_gravity": [0, 80], "m_drag": 0.9, "m_startLifetime": [0.9, 1.3], "m_startSize": [26, 44],
        "m_startRotation": [-18, 18], "m_startSpin": [-25, 25], "m_colorOverLife": fade(0.65),
        "m_sizeOverLife": pop_size(0.18, 0.8), "m_sprite": "art/ui/fx/heart"}),
    # A reward: twinkles open and close around it.
    "Twinkle": system("Twinkle", {
        "m_duration": 0.6, "m_maxParticles": 24, "m_bursts": [burst(0, 4, 5, 4, 0.14)], "m_shape": 2,
        "m_shapeSize": [150, 90], "m_spread": 360, "m_startSpeed": [0, 24], "m_startLifetime": [0.45, 0.7],
        "m_startSize": [30, 54], "m_startRotation": [-15, 15], "m_startColor": [1, 1, 1, 1],
        "m_startColor2": [1, 0.9, 0.95, 1], "m_sprite": "art/ui/fx/twinkle", "m_sheetColumns": 4,
        "m_sheetMode": 0}),
    # A gift box opening: confetti shoots up, flutters and falls.
    "Confetti": system("Confetti", {
        "m_duration": 0.2, "m_maxParticles": 120, "m_bursts": [burst(0, 60, 70), burst(0.1, 30, 36)],
        "m_shape": 3, "m_shapeSize": [120, 0], "m_direction": 90, "m_spread": 100, "m_startSpeed": [700, 1250],
        "m_gravity": [0, -950], "m_drag": 1.5, "m_startLifetime": [1.6, 2.2], "m_startSize": [22, 36],
        "m_startRotation": [0, 360], "m_startSpin": [-540, 540], "m_flutter": 1.6, "m_colorOverLife": fade(0.8),
        "m_startPalette": [[1.0, 0.62, 0.72, 1], [0.56, 0.86, 0.76, 1], [1.0, 0.86, 0.45, 1],
                           [0.74, 0.66, 0.95, 1], [0.55, 0.78, 0.98, 1]],
        "m_sprite": "art/ui/fx/confetti", "m_sheetColumns": 4, "m_sheetMode": 2}),
}


def write_templates():
    os.makedirs(TEMPLATES, exist_ok=True)
    for name, root in EFFECTS.items():
        root = dict(root)
        root["components"] = root["components"] + [
            {"type": "Vireo.ManagedParticle", "fields": {"m_bUnscaledTime": True}}]
        with open(os.path.join(TEMPLATES, name + ".template.json"), "w", encoding="utf-8") as f:
            json.dump({"objects": [root]}, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    sparkle()
    glint()
    heart()
    puff()
    drop()
    confetti()
    twinkle()
    write_templates()
