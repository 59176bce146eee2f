"""The base body's geometry: every garment is drawn against these landmarks."""
from svglib import *

# Face outline: round cranium, soft cheeks, small chin. Centre (300, 212).
FACE = smooth(sym([(300, 90), (240, 102), (198, 146), (188, 205), (194, 262),
                   (220, 306), (262, 333), (300, 340)]))
EAR_L = ellipse_d(192, 226, 15, 23)
EAR_R = mirror_d(EAR_L)

# Neck and torso in one piece (so no seam at the neck).
TORSO_HALF = [(300, 300), (284, 300, 'c'), (283, 350), (264, 368), (240, 378), (229, 396),
              (235, 440), (246, 488), (252, 540), (245, 592), (239, 640, 'c'), (268, 672), (300, 690, 'c')]
TORSO = smooth(sym(TORSO_HALF))

# Left leg (viewer's left) with its foot; the right is mirrored.
LEG_L_PTS = [(246, 620), (238, 680), (244, 770), (254, 842), (251, 905), (259, 985),
             (266, 1036), (262, 1052), (246, 1064), (242, 1074, 'c'), (292, 1078, 'c'),
             (293, 1050), (290, 1000), (289, 905), (291, 842), (294, 770), (300, 700), (300, 620, 'c')]
LEG_L = smooth(LEG_L_PTS)
LEG_R = mirror_d(LEG_L)

# Arm centre line with widths: shoulder, elbow, wrist. Garments derive sleeves from it.
ARM = [(229, 388, 44), (214, 506, 32), (204, 618, 25)]


def arm_at(y):
    """Centre x and width of the left arm at height y."""
    a = ARM
    if y <= a[0][1]:
        return a[0][0], a[0][2]
    for (x0, y0, w0), (x1, y1, w1) in zip(a, a[1:]):
        if y <= y1:
            f = (y - y0) / (y1 - y0)
            return x0 + (x1 - x0) * f, w0 + (w1 - w0) * f
    return a[-1][0], a[-1][2]


def arm_shape(y_end, pad=0.0, flare=0.0, top_pad=0.0, hem_curve=6):
    """Left arm outline from the shoulder down to y_end, widened by pad (and flare at the hem)."""
    ys = [388, 430, 470, 506, 545, 585, 618]
    ys = [y for y in ys if y < y_end] + [y_end]
    outer, inner = [], []
    for y in ys:
        x, w = arm_at(y)
        f = flare * max(0.0, (y - ys[0]) / max(1.0, y_end - ys[0])) ** 2
        outer.append((x - w / 2 - pad - f, y))
        inner.append((x + w / 2 + pad + f * 0.6, y))
    x0, w0 = arm_at(388)
    top = [(x0 + 10, 374 - top_pad), (x0 - w0 / 2 - pad + 4, 384 - top_pad)]
    ox, oy = outer[-1]
    ix, iy = inner[-1]
    pts = top + outer[1:-1] + [(ox, oy, 'c'), ((ox + ix) / 2, oy + hem_curve), (ix, iy, 'c')] \
        + inner[1:-1][::-1] + [(inner[0][0], inner[0][1] + 14)]
    return smooth(pts)


ARM_L = arm_shape(622)
ARM_R = mirror_d(ARM_L)
HAND_L = smooth([(192, 612), (190, 640), (194, 668), (205, 680), (217, 672), (221, 648),
                 (218, 622), (206, 610)])
HAND_R = mirror_d(HAND_L)


def body_images():
    skin = Doc('bd_skin')
    for d in (LEG_L, LEG_R):
        skin.shaded(d, 12, 6)
    skin.shaded(TORSO, 16, 8)
    for d in (ARM_L, ARM_R, HAND_L, HAND_R):
        skin.shaded(d, 9, 6)
    # chin shadow on the neck
    skin.in_clip(TORSO, f'<path d="{ellipse_d(300, 336, 30, 26)}" fill="{SHADE}"/>')
    for d in (EAR_L, EAR_R):
        skin.shaded(d, 5, 4)
    skin.shaded(FACE, 16, 12)

    line = Doc('bd_line')
    shapes = [LEG_L, LEG_R, TORSO, ARM_L, ARM_R, HAND_L, HAND_R, EAR_L, EAR_R, FACE]
    line.outlines(shapes)
    # small details: navel, knees, fingers, inner ear, collarbones, cheeks
    dl = dict(w=2.5, op=0.55)
    line.stroke('M296 560 Q300 566 304 560', **dl)
    line.stroke('M262 838 Q271 846 282 838', **dl)
    line.stroke(mirror_d('M262 838 Q271 846 282 838'), **dl)
    line.stroke('M200 656 Q205 664 210 660', **dl)
    line.stroke(mirror_d('M200 656 Q205 664 210 660'), **dl)
    line.stroke('M190 218 Q198 226 192 238', **dl)
    line.stroke(mirror_d('M190 218 Q198 226 192 238'), **dl)
    line.stroke('M262 392 Q276 396 288 392', w=2.2, op=0.35)
    line.stroke(mirror_d('M262 392 Q276 396 288 392'), w=2.2, op=0.35)
    # cheek blush keeps its own colour
    line.add(f'<path d="{ellipse_d(238, 268, 20, 11)}" fill="#ff8f8f" fill-opacity="0.28"/>')
    line.add(f'<path d="{ellipse_d(362, 268, 20, 11)}" fill="#ff8f8f" fill-opacity="0.28"/>')
    line.add('<path d="M298 270 Q302 276 306 272" fill="none" stroke="#4a2820" stroke-opacity="0.45" '
             'stroke-width="2.5" stroke-linecap="round"/>')
    return {'skin_body': skin, 'line_body': line}


def torso_x(y):
    """Left edge of the torso at height y (linear between the outline's points)."""
    pts = [p for p in TORSO_HALF[3:12]]
    if y <= pts[0][1]:
        return pts[0][0]
    for a, b in zip(pts, pts[1:]):
        if y <= b[1]:
            f = (y - a[1]) / (b[1] - a[1])
            return a[0] + (b[0] - a[0]) * f
    return pts[-1][0]


def leg_x(y):
    """Outer and inner x of the left leg at height y."""
    outer = [p for p in LEG_L_PTS[:8]]
    inner = [p for p in LEG_L_PTS[10:][::-1]]
    def lerp(pts, y):
        pts = sorted(pts, key=lambda p: p[1])
        if y <= pts[0][1]:
            return pts[0][0]
        for a, b in zip(pts, pts[1:]):
            if y <= b[1]:
                f = (y - a[1]) / (b[1] - a[1] or 1)
                return a[0] + (b[0] - a[0]) * f
        return pts[-1][0]
    return lerp(outer, y), lerp(inner, y)
