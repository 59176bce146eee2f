"""The base body's geometry: every garment is drawn against these landmarks.

Proportions lean towards a chibi figure: the head is about a third of the standing height, the
body below it is short with rounded limbs (knees, calves and ankles on the legs, an elbow on each
arm) and small hands with a thumb. Feet stand on y = 1080 of the 600 x 1100 artboard.
"""
from svglib import *

# ---- the head -------------------------------------------------------------------------------
# Head pieces (face, ears, eyes, brows, mouths, hair, headwear) are drawn in head space, a
# 250-unit face centred on (300, 212), and placed on the artboard by HEAD: scaled by HEAD_SCALE
# about the artboard's top centre, so everything above the crown stays on the artboard.
HEAD_SCALE = 1.15
HEAD = f'translate({fmt(CX * (1 - HEAD_SCALE))} 0) scale({HEAD_SCALE})'


def head_xy(x, y):
    """A head-space point on the artboard."""
    return CX + (x - CX) * HEAD_SCALE, y * HEAD_SCALE


def head_d(d):
    """A head-space path (absolute M/L/C/Q/A/Z) in artboard coordinates."""
    return xform_d(d, HEAD_SCALE, CX * (1 - HEAD_SCALE), 0)


def on_head(images):
    """Places the head-space images of a model on the artboard (line weights kept)."""
    for doc in images.values():
        doc.place(HEAD, HEAD_SCALE)
    return images


# Face outline in head space: round cranium, soft cheeks, small chin.
FACE_HS = smooth(sym([(300, 90), (240, 102), (198, 146), (188, 205), (194, 262),
                      (220, 306), (262, 333), (300, 340)]))
EAR_HS = ellipse_d(192, 226, 15, 23)
FACE = head_d(FACE_HS)
EAR_L = head_d(EAR_HS)
EAR_R = mirror_d(EAR_L)
CHIN_Y = head_xy(300, 340)[1]          # 391
CROWN_Y = head_xy(300, 90)[1]          # 103.5

# ---- landmarks below the head (artboard coordinates) -----------------------------------------
NECK_X = 282            # left edge of the neck
NECK_BASE_Y = 414       # where the neck meets the shoulders
SHOULDER_Y = 446        # the shoulder's outer point, over the arm
CHEST_Y = 490
WAIST_Y = 578
HIP_Y = 664
CROTCH_Y = 738
KNEE_Y = 890
ANKLE_Y = 1042
SOLE_Y = 1080

# Neck and torso in one piece (so no seam at the neck); the top is hidden under the chin. The
# shoulders' round is the top of each arm, which continues the torso's shoulder line.
TORSO_HALF = [(300, 350), (NECK_X, 350, 'c'), (NECK_X, 398), (272, 415), (250, 424), (242, 436),
              (237, 462), (237, 478), (240, CHEST_Y), (245, 532), (252, WAIST_Y),
              (249, 620), (239, HIP_Y, 'c'), (266, 712), (300, CROTCH_Y + 2, 'c')]
TORSO = smooth(sym(TORSO_HALF))
# the torso's left side from the armpit down (what torso_x follows)
_TORSO_SIDE = [p[:2] for p in TORSO_HALF[7:13]]

# Left leg (viewer's left) with its foot; the right is mirrored. Rounded thigh, a knee, a calf
# that swells and narrows into the ankle, a small foot.
LEG_L_PTS = [(242, 640), (233, 726), (238, 800), (248, 860), (251, KNEE_Y), (248, 918),
             (243, 962), (250, 1006), (261, ANKLE_Y), (255, 1056), (245, 1068), (248, SOLE_Y, 'c'),
             (296, SOLE_Y, 'c'), (297, 1062), (290, ANKLE_Y), (290, 1006), (294, 962), (292, 918),
             (289, KNEE_Y), (291, 860), (296, 800), (299, 760), (300, 640, 'c')]
LEG_L = smooth(LEG_L_PTS)
LEG_R = mirror_d(LEG_L)
_LEG_OUTER = [p[:2] for p in LEG_L_PTS[:9]]
_LEG_INNER = [p[:2] for p in LEG_L_PTS[14:][::-1]]

# Arm centre line with widths: shoulder, elbow, wrist. Relaxed: the elbow bends a little out,
# the forearm comes back towards the hip. Garments derive sleeves from it.
ARM = [(230, 452, 36), (213, 556, 28), (220, 650, 22)]
SHOULDER_TOP = 430       # the arm's cap, where a sleeve starts
ELBOW_Y = ARM[1][1]
WRIST_Y = ARM[2][1]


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


def arm_y(f):
    """Height at fraction f of the arm, from the shoulder (0) through the elbow (0.5) to the wrist (1)."""
    if f <= 0.5:
        return ARM[0][1] + (ARM[1][1] - ARM[0][1]) * f * 2
    return ARM[1][1] + (ARM[2][1] - ARM[1][1]) * (f - 0.5) * 2


def arm_shape(y_end, pad=0.0, flare=0.0, top_pad=0.0, hem_curve=6):
    """Left arm outline from the shoulder down to y_end, widened by pad (and flare at the hem).
    Its top is a rounded cap over the shoulder, so a sleeve covers the shoulder seam."""
    y0 = ARM[0][1]
    ys = [y0, y0 + 30, (y0 + ELBOW_Y) / 2 + 8, ELBOW_Y, ELBOW_Y + 34, WRIST_Y - 26, WRIST_Y]
    ys = [y for y in ys if y < y_end] + [y_end]
    outer, inner = [], []
    for y in ys:
        x, w = arm_at(y)
        f = flare * max(0.0, (y - ys[0]) / max(1.0, y_end - ys[0])) ** 2
        outer.append((x - w / 2 - pad - f, y))
        inner.append((x + w / 2 + pad + f * 0.6, y))
    x0, w0 = arm_at(y0)
    top = [(x0 + 20, SHOULDER_TOP - 6 - top_pad - pad * 0.3),
           (x0 + 2 - pad * 0.3, SHOULDER_TOP + 1 - top_pad * 1.2 - pad * 0.6),
           (x0 - w0 / 2 - pad + 4, SHOULDER_Y - top_pad - pad * 0.2)]
    ox, oy = outer[-1]
    ix, iy = inner[-1]
    pts = top + outer[1:-1] + [(ox, oy, 'c'), ((ox + ix) / 2, oy + hem_curve), (ix, iy, 'c')] \
        + inner[1:-1][::-1] + [(inner[0][0] + 2, inner[0][1] + 8)]
    return smooth(pts)


ARM_L = arm_shape(WRIST_Y + 4)
ARM_R = mirror_d(ARM_L)
# A small hand: a rounded palm with the fingers together, and a thumb on the side facing the body.
HAND_L = smooth([(211, 644), (205, 662), (205, 684), (211, 700), (221, 706), (230, 700),
                 (233, 684), (232, 662), (229, 644)])
THUMB_L = smooth([(226, 656), (236, 660), (240, 672), (235, 682), (228, 680)])
HAND_R = mirror_d(HAND_L)
THUMB_R = mirror_d(THUMB_L)


def body_images():
    skin = Doc('bd_skin')
    for d in (LEG_L, LEG_R):
        skin.shaded(d, 10, 6)
    skin.shaded(TORSO, 14, 8)
    for d in (ARM_L, ARM_R):
        skin.shaded(d, 8, 5)
    for d in (HAND_L, HAND_R, THUMB_L, THUMB_R):
        skin.shaded(d, 6, 5)
    # chin shadow on the neck
    skin.in_clip(TORSO, f'<path d="{ellipse_d(300, CHIN_Y - 6, 30, 26)}" fill="{SHADE}"/>')
    for d in (EAR_L, EAR_R):
        skin.shaded(d, 6, 5)
    skin.shaded(FACE, 18, 14)

    line = Doc('bd_line')
    shapes = [LEG_L, LEG_R, TORSO, ARM_L, ARM_R, HAND_L, HAND_R, THUMB_L, THUMB_R, EAR_L, EAR_R, FACE]
    # the arm's inner line stops at the armpit: above it the arm and the chest are one surface
    # (faded in towards the armpit); a hand's top line, where the wrist runs into it, is hidden too
    pit = 'M262 420 L254 423 L244 430 L238 440 L234 490 L266 490Z'
    wrist = f'M200 {WRIST_Y - 12} L240 {WRIST_Y - 12} L240 {WRIST_Y + 4} L200 {WRIST_Y + 4}Z'
    fade = line.nid('g')
    line.defs.append(f'<linearGradient id="{fade}" gradientUnits="userSpaceOnUse" x1="0" y1="468" x2="0" y2="490">'
                     '<stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient>')
    extra = {ARM_L: [(pit, fade)], ARM_R: [(mirror_d(pit), fade)], HAND_L: [(wrist, None)],
             HAND_R: [(mirror_d(wrist), None)]}
    for i, d in enumerate(shapes):
        line.stroke(d, hide=shapes[i + 1:] + extra.get(d, []))
    dl = dict(w=2.5, op=0.5)
    for d, kw in (
            (f'M258 {KNEE_Y - 4} Q268 {KNEE_Y + 4} 280 {KNEE_Y - 4}', dl),   # knees
            ('M262 1030 Q268 1036 272 1030', dict(w=2.2, op=0.35)),  # ankle bones
            ('M205 552 Q212 558 220 554', dict(w=2.2, op=0.4)),      # elbows
            ('M212 688 Q217 696 223 694', dict(w=2.2, op=0.45)),     # fingers
            ('M262 440 Q276 444 288 440', dict(w=2.2, op=0.3)),      # collarbones
            ('M296 606 Q300 612 304 606', dl),                       # navel
            (head_d('M190 218 Q198 226 192 238'), dl)):              # inner ears
        line.stroke(d, **kw)
        line.stroke(mirror_d(d), **kw)
    # a faint cheek blush keeps its own colour (stronger blush and freckles are face details)
    for cx in (238, 362):
        line.add(f'<path d="{head_d(ellipse_d(cx, 268, 20, 11))}" fill="#ff8f8f" fill-opacity="0.28"/>')
    line.add('<path d="' + head_d('M298 270 Q302 276 306 272') + '" fill="none" stroke="#4a2820" '
             'stroke-opacity="0.45" stroke-width="2.5" stroke-linecap="round"/>')
    return {'skin_body': skin, 'line_body': line}


def _lerp(pts, y):
    pts = sorted(pts, key=lambda p: p[1])
    if y <= pts[0][1]:
        return pts[0][0]
    for a, b in zip(pts, pts[1:]):
        if y <= b[1]:
            f = (y - a[1]) / (b[1] - a[1] or 1)
            return a[0] + (b[0] - a[0]) * f
    return pts[-1][0]


def torso_x(y):
    """Left edge of the torso at height y (linear between the outline's points)."""
    return _lerp(_TORSO_SIDE, y)


def leg_x(y):
    """Outer and inner x of the left leg at height y."""
    return _lerp(_LEG_OUTER, y), _lerp(_LEG_INNER, y)
