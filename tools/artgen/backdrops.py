"""The backdrops: whole scenes behind the character, one picture each on a 720 x 1280 board
(the reference screen). Same hand as the figure but quieter: soft flat shapes, one shade tone,
thin warm lines, light from the upper left, and a floor or ground line where the feet stand so
the character never floats. Values stay lighter and greyer than the clothes so the figure reads
first; the night scenes are dark but low in contrast."""
import math
import random

from svglib import Doc, smooth, circle_d, ellipse_d, fmt

BW, BH = 720, 1280
# Where the figure's feet stand on the screen at home (the floor's front edge is below it).
FLOOR = 930


def darker(c, f=0.88):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return '#%02x%02x%02x' % (int(r * f), int(g * f), int(b * f))


class Scene:
    def __init__(self, name):
        self.doc = Doc('bg_' + name, BW, BH)

    def add(self, s):
        self.doc.add(s)

    def rect(self, x, y, w, h, fill, rx=0, op=None, stroke=None, sw=3):
        o = f' fill-opacity="{op}"' if op is not None else ''
        st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ''
        self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" fill="{fill}"{o}{st}/>')

    def path(self, d, fill='none', stroke=None, sw=3, op=None, sop=None, cap='round'):
        o = f' fill-opacity="{op}"' if op is not None else ''
        st = ''
        if stroke:
            st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="{cap}"'
            if sop is not None:
                st += f' stroke-opacity="{sop}"'
        self.add(f'<path d="{d}" fill="{fill}"{o}{st}/>')

    def shaded(self, d, base, shade, dx=10, dy=8, line=None, sw=3):
        """Two-tone: the shade tone on the lower-right rim, as on the figure."""
        cid = self.doc.clip(d)
        self.path(d, shade)
        self.add(f'<g clip-path="url(#{cid})"><path d="{d}" fill="{base}" transform="translate({-dx} {-dy})"/></g>')
        if line:
            self.path(d, stroke=line, sw=sw, sop=0.55)

    def gradient(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.doc.nid('g')
        st = ''.join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.doc.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f'url(#{gid})'

    def light(self, op=0.35, cx=0.2, cy=0.12):
        gid = self.doc.nid('l')
        self.doc.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="0.95"><stop offset="0" '
                             f'stop-color="#ffffff" stop-opacity="{op}"/><stop offset="1" stop-color="#ffffff" '
                             f'stop-opacity="0"/></radialGradient>')
        self.rect(0, 0, BW, BH, f'url(#{gid})')

    def vignette(self, color='#3a2430', op=0.18):
        gid = self.doc.nid('v')
        self.doc.defs.append(f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.75"><stop offset="0.6" '
                             f'stop-color="{color}" stop-opacity="0"/><stop offset="1" stop-color="{color}" '
                             f'stop-opacity="{op}"/></radialGradient>')
        self.rect(0, 0, BW, BH, f'url(#{gid})')

    def glow(self, cx, cy, r, color, op=0.5):
        gid = self.doc.nid('w')
        self.doc.defs.append(f'<radialGradient id="{gid}"><stop offset="0" stop-color="{color}" stop-opacity="{op}"/>'
                             f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>')
        self.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="url(#{gid})"/>')

    def star(self, cx, cy, r, fill, inner=0.45, op=None):
        pts = []
        for i in range(10):
            a = math.pi * i / 5 - math.pi / 2
            rr = r if i % 2 == 0 else r * inner
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.path(smooth(pts, t=0.12), fill, op=op)

    def sparkle(self, cx, cy, r, fill, op=None):
        d = (f'M{fmt(cx)} {fmt(cy - r)} Q{fmt(cx + r * 0.18)} {fmt(cy - r * 0.18)} {fmt(cx + r)} {fmt(cy)} '
             f'Q{fmt(cx + r * 0.18)} {fmt(cy + r * 0.18)} {fmt(cx)} {fmt(cy + r)} '
             f'Q{fmt(cx - r * 0.18)} {fmt(cy + r * 0.18)} {fmt(cx - r)} {fmt(cy)} '
             f'Q{fmt(cx - r * 0.18)} {fmt(cy - r * 0.18)} {fmt(cx)} {fmt(cy - r)}Z')
        self.path(d, fill, op=op)

    def cloud(self, cx, cy, s, fill, shade):
        d = smooth([(cx - 90 * s, cy + 20 * s, 'c'), (cx - 80 * s, cy - 10 * s), (cx - 45 * s, cy - 30 * s),
                    (cx - 10 * s, cy - 55 * s), (cx + 35 * s, cy - 45 * s), (cx + 60 * s, cy - 20 * s),
                    (cx + 90 * s, cy - 5 * s), (cx + 95 * s, cy + 20 * s, 'c')], t=0.9)
        self.shaded(d, fill, shade, 8 * s, 8 * s)

    def tree(self, x, y, s, leaf, leaf_shade, trunk='#c79f83', line=None):
        self.path(f'M{fmt(x - 10 * s)} {fmt(y)} L{fmt(x - 7 * s)} {fmt(y - 120 * s)} L{fmt(x + 7 * s)} '
                  f'{fmt(y - 120 * s)} L{fmt(x + 10 * s)} {fmt(y)}Z', trunk)
        crown = smooth([(x, y - 260 * s), (x + 60 * s, y - 235 * s), (x + 80 * s, y - 175 * s),
                        (x + 60 * s, y - 120 * s), (x, y - 105 * s), (x - 62 * s, y - 118 * s),
                        (x - 82 * s, y - 175 * s), (x - 58 * s, y - 236 * s)], t=0.8)
        self.shaded(crown, leaf, leaf_shade, 16 * s, 12 * s, line=line)

    def rug(self, cx, cy, rx, ry, fill, rim):
        self.path(ellipse_d(cx, cy, rx, ry), fill)
        self.path(ellipse_d(cx, cy, rx - 40, ry - 18), stroke=rim, sw=9)

    def svg(self):
        return self.doc


def room():
    """The cosy room the game starts in (also the home screen's own background)."""
    s = Scene('room')
    s.rect(0, 0, BW, BH, '#f6ebdf')
    for x in range(0, BW, 60):
        s.rect(x, 0, 30, FLOOR, '#f1e2d3')
    # window with a soft garden view
    s.rect(80, 150, 250, 320, '#dcebe6', rx=120, stroke='#d1b79c', sw=10)
    s.path('M90 400 c40 -40 80 -30 110 -10 c30 -30 70 -40 120 0 v40 h-230 z', '#c9dec9')
    s.path(circle_d(140, 260, 26), '#f7e6c4', op=0.9)
    s.path('M205 160 v310 M85 320 h240', stroke='#d1b79c', sw=8)
    s.rect(60, 470, 290, 22, '#e6cfb6', rx=8)
    s.path('M50 130 c30 120 10 260 30 360 h-40 v-360 z', '#efc9c3', op=0.8)
    s.path('M360 130 c-30 120 -10 260 -30 360 h40 v-360 z', '#efc9c3', op=0.8)
    s.rect(36, 118, 340, 16, '#d9bba0', rx=8)
    # shelf with books and a plant
    s.rect(470, 330, 200, 16, '#d6b597', rx=6)
    s.rect(490, 270, 22, 60, '#e8b7a8', rx=4)
    s.rect(516, 280, 20, 50, '#bfd4cf', rx=4)
    s.rect(540, 262, 24, 68, '#ebd39f', rx=4)
    s.path('M610 330 h40 l-6 -36 h-28 z', '#e3b79b')
    s.path('M630 294 c-20 -30 -30 -40 -10 -50 c6 14 10 20 10 50 c2 -24 10 -40 26 -44 c4 20 -10 30 -26 44', '#a9c8a6')
    # a picture frame
    s.rect(500, 150, 130, 96, '#fbf3ea', rx=10, stroke='#d6b597', sw=8)
    s.path('M520 226 l30 -36 l24 24 l16 -14 l24 26 z', '#e9cfc4')
    s.path(circle_d(596, 180, 10), '#f4dfb5')
    # floor, skirting, rug
    s.rect(0, FLOOR, BW, BH - FLOOR, '#e3c8ad')
    s.rect(0, FLOOR - 18, BW, 24, '#ead5c0')
    for y in range(FLOOR + 60, BH, 70):
        s.path(f'M0 {y} H{BW}', stroke='#cfaf92', sw=3)
    for i, x in enumerate(range(40, BW, 130)):
        s.path(f'M{x} {FLOOR + 60 + 70 * (i % 5)} v70', stroke='#cfaf92', sw=3)
    s.rug(360, FLOOR + 150, 300, 80, '#efd0c6', '#f6e2da')
    s.path(f'M590 {FLOOR + 10} h70 l-10 70 h-50 z', '#ddaa8c')
    s.path(f'M625 {FLOOR + 10} c-40 -60 -60 -90 -30 -120 c14 30 24 60 30 120 c0 -60 20 -110 50 -130 '
           f'c10 50 -20 90 -50 130', '#afcba9')
    s.light()
    return s.svg()


def bedroom_night():
    s = Scene('bedroom_night')
    s.rect(0, 0, BW, BH, '#4b4a78')
    for x in range(0, BW, 72):
        s.rect(x + 30, 0, 12, FLOOR, '#54538a', op=0.8)
    # tall window: moon and stars outside
    s.rect(230, 130, 260, 380, '#2f3563', rx=130, stroke='#7b74a6', sw=10)
    s.glow(410, 230, 110, '#fff4c8', 0.35)
    moon = 'M420 190 A46 46 0 1 0 452 270 A38 38 0 1 1 420 190Z'
    s.path(moon, '#fbefc4')
    rnd = random.Random(3)
    for _ in range(16):
        x, y = rnd.uniform(250, 470), rnd.uniform(160, 480)
        if (x - 430) ** 2 + (y - 230) ** 2 > 70 ** 2:
            s.sparkle(x, y, rnd.uniform(3, 7), '#fff7dc', op=0.9)
    s.path('M360 140 v370 M236 330 h250', stroke='#7b74a6', sw=8)
    s.rect(212, 506, 296, 22, '#6a6496', rx=8)
    # curtains, lit softly by the moon
    s.shaded('M200 116 C236 240 214 380 236 520 L186 520 L186 116Z', '#8e7fb9', '#76689f', 8, 0)
    s.shaded('M520 116 C484 240 506 380 484 520 L534 520 L534 116Z', '#8e7fb9', '#76689f', 8, 0)
    s.rect(176, 104, 368, 16, '#a196c8', rx=8)
    # fairy lights along the wall
    s.path('M0 90 Q180 150 360 96 Q540 150 720 92', stroke='#7e76a8', sw=2.5)
    for i in range(13):
        t = i / 12
        x = t * 720
        y = (90 + 50 * math.sin(t * 2 * math.pi) * 0) + (60 * (1 - (2 * (t * 2 % 1) - 1) ** 2)) + 92
        c = ['#ffd98a', '#ffb3c7', '#b8e3ff'][i % 3]
        s.glow(x, y, 26, c, 0.55)
        s.path(circle_d(x, y, 6), c)
    # bed on the left, its end in view
    s.shaded(smooth([(0, 700, 'c'), (150, 690), (200, 720), (204, 930, 'c'), (0, 930, 'c')]), '#7d8fcf', '#6676b4', 10, 8)
    s.shaded(smooth([(0, 760, 'c'), (176, 750), (214, 780, 'c'), (220, 900), (0, 910, 'c')]), '#f2c6d8', '#d9a9c0', 10, 8)
    for y in (790, 830, 870):
        s.path(f'M0 {y} Q100 {y - 8} 210 {y + 2}', stroke='#d49fb7', sw=3)
    s.shaded(smooth([(20, 690), (120, 676), (150, 720), (60, 736)]), '#f7f1fb', '#d9d0e8', 6, 6)
    # bedside lamp on the right with a warm pool of light
    s.rect(560, 760, 120, 170, '#8c7aa8', rx=10)
    s.rect(572, 790, 96, 10, '#7a6996', rx=5)
    s.glow(620, 660, 190, '#ffd9a0', 0.45)
    s.path('M610 760 L612 700 L628 700 L630 760Z', '#c9b8de')
    s.shaded('M574 700 L590 630 L650 630 L666 700Z', '#ffe3b0', '#f2c98c', 6, 4)
    # a sleepy star cushion on the floor
    s.rect(0, FLOOR, BW, BH - FLOOR, '#3f3d66')
    s.rect(0, FLOOR - 16, BW, 22, '#5d5a8e')
    for y in range(FLOOR + 70, BH, 80):
        s.path(f'M0 {y} H{BW}', stroke='#37355c', sw=3)
    s.rug(360, FLOOR + 160, 300, 84, '#5f5b96', '#6f6aa8')
    s.star(612, FLOOR + 70, 40, '#f6d98f')
    s.path('M600 980 Q606 974 612 980 M620 980 Q626 974 632 980', stroke='#8a6a40', sw=2.5)
    s.light(op=0.12, cx=0.55, cy=0.2)
    s.vignette('#14122e', 0.35)
    return s.svg()


def cafe():
    s = Scene('cafe')
    s.rect(0, 0, BW, BH, '#f3e3cf')
    # wainscot
    s.rect(0, 640, BW, FLOOR - 640, '#d9b99a')
    for x in range(20, BW, 64):
        s.rect(x, 664, 44, FLOOR - 700, '#d1af8f', rx=6)
    s.rect(0, 630, BW, 18, '#c59e7d')
    # chalkboard menu
    s.rect(430, 170, 230, 300, '#5f7468', rx=14, stroke='#b38a66', sw=12)
    for i, w in enumerate((150, 110, 130, 90, 140)):
        s.path(f'M460 {230 + i * 46} h{w}', stroke='#eef3ea', sw=4, sop=0.7)
        s.path(circle_d(630, 230 + i * 46, 5), '#f6d5a8', op=0.8)
    s.path('M470 210 q30 -20 60 0', stroke='#f6c6c6', sw=4)
    # shop window with an awning
    s.rect(60, 200, 300, 300, '#d9ece9', rx=12, stroke='#c59e7d', sw=10)
    s.path('M210 206 v290 M66 350 h288', stroke='#c59e7d', sw=7)
    s.path('M70 470 q40 -40 80 -10 q40 -40 90 -10 q50 -30 110 10 v24 h-280z', '#c7dfc3')
    for i in range(7):
        c = '#f2a7a0' if i % 2 == 0 else '#fdf4ec'
        s.path(f'M{40 + i * 48} 150 h48 v40 q-24 22 -48 0z', c)
    s.rect(36, 140, 344, 14, '#d88f86', rx=6)
    # pendant lamps
    for x in (150, 560):
        s.path(f'M{x} 0 V80', stroke='#9b7a60', sw=3)
        s.glow(x, 130, 120, '#ffe1a8', 0.4)
        s.shaded(f'M{x - 40} 120 Q{x - 36} 80 {x} 80 Q{x + 36} 80 {x + 40} 120Z', '#e9a58f', '#cf8a76', 5, 4)
    # counter with cups and a cake stand
    s.shaded(smooth([(400, 600, 'c'), (720, 600, 'c'), (720, 640, 'c'), (400, 640, 'c')], t=0.1), '#b98d6a', '#a27757', 4, 4)
    for x, c in ((440, '#f7f1e8'), (490, '#cfe3ee'), (540, '#f7d6d6')):
        s.shaded(f'M{x} 560 h34 v28 q0 12 -12 12 h-10 q-12 0 -12 -12z', c, '#d9cfc5', 4, 3)
        s.path(f'M{x + 34} 568 q12 0 12 10 q0 10 -12 10', stroke='#c2ad9b', sw=4)
        s.path(f'M{x + 10} 548 q6 -10 0 -20 M{x + 22} 548 q6 -10 0 -20', stroke='#ffffff', sw=3, sop=0.7)
    s.path('M620 600 v-24 M586 576 h68', stroke='#c8b8a8', sw=5)
    s.shaded('M594 576 Q596 528 620 524 Q644 528 646 576Z', '#f7c5cf', '#e5a6b4', 5, 4)
    s.path(circle_d(620, 518, 8), '#e3576a')
    # floor tiles
    s.rect(0, FLOOR, BW, BH - FLOOR, '#e7d6c3')
    s.rect(0, FLOOR - 14, BW, 20, '#c59e7d')
    for i, y in enumerate(range(FLOOR, BH, 58)):
        for j, x in enumerate(range(-58 if i % 2 else 0, BW, 116)):
            s.rect(x, y + 6, 58, 52, '#d8c1aa', op=0.55)
    # a little round table and chair in front at the right
    s.path(ellipse_d(620, FLOOR + 40, 90, 20), '#c7a487', op=0.5)
    s.path('M616 880 V960 M590 964 h52', stroke='#9b7a60', sw=7)
    s.shaded(ellipse_d(616, 876, 84, 18), '#fbf3ea', '#e6d6c4', 5, 4)
    s.shaded('M596 862 h28 v-20 q0 -8 -8 -8 h-12 q-8 0 -8 8z', '#f6d6a8', '#e2bd89', 3, 3)
    # plant by the door
    s.path('M30 930 h70 l-8 -70 h-54z', '#d99f86')
    for a in (-40, -15, 10, 35):
        r = math.radians(a - 90)
        tx, ty = 65 + 120 * math.cos(r), 860 + 120 * math.sin(r)
        s.path(smooth([(65, 860, 'c'), (65 + 60 * math.cos(r) - 16, 860 + 60 * math.sin(r)), (tx, ty, 'c'),
                       (65 + 60 * math.cos(r) + 16, 860 + 60 * math.sin(r))]), '#a6c79c')
    s.light(op=0.3)
    s.vignette('#5a3a2a', 0.16)
    return s.svg()


def park():
    s = Scene('park')
    s.rect(0, 0, BW, BH, s.gradient([(0, '#bfe0f2'), (0.6, '#e4f1ee'), (1, '#f5f2e0')]))
    s.glow(140, 150, 160, '#fff6d6', 0.7)
    s.path(circle_d(140, 150, 46), '#fff3c7')
    s.cloud(470, 170, 1.1, '#ffffff', '#e6eef6')
    s.cloud(230, 300, 0.7, '#ffffff', '#e6eef6')
    # far hills and a row of trees
    s.path('M0 620 Q180 540 360 600 Q540 540 720 610 V760 H0Z', '#cfe4c4')
    for x, sc in ((60, 0.8), (190, 0.95), (540, 0.9), (660, 0.8)):
        s.tree(x, 720, sc, '#a9d19b', '#8fbb84')
    s.path('M0 700 Q360 650 720 700 V1280 H0Z', '#bfdcaa')
    # the path the character stands on
    s.path('M250 700 Q300 800 160 1280 H560 Q420 800 470 700Z', '#efe2c8')
    s.path('M250 700 Q300 800 160 1280', stroke='#dccaa8', sw=4)
    s.path('M470 700 Q420 800 560 1280', stroke='#dccaa8', sw=4)
    # lamp post and a bench
    s.path('M610 920 V640', stroke='#7c8a96', sw=10)
    s.shaded('M584 640 Q610 600 636 640Z', '#9aa8b4', '#7f8c98', 3, 3)
    s.glow(610, 650, 60, '#fff1c2', 0.6)
    s.rect(40, 830, 170, 18, '#c59574', rx=6)
    s.rect(40, 790, 170, 16, '#c59574', rx=6)
    s.path('M56 848 V900 M194 848 V900', stroke='#8d6a55', sw=7)
    # flowers in the grass
    rnd = random.Random(7)
    for _ in range(26):
        x = rnd.choice([rnd.uniform(10, 230), rnd.uniform(500, 710)])
        y = rnd.uniform(960, 1250)
        c = rnd.choice(['#f7b6c8', '#fff1a8', '#ffffff', '#c9b8f0'])
        for k in range(5):
            a = k * 2 * math.pi / 5
            s.path(circle_d(x + 7 * math.cos(a), y + 7 * math.sin(a), 5.5), c)
        s.path(circle_d(x, y, 3.5), '#f2b84b')
    for _ in range(30):
        x, y = rnd.uniform(0, 720), rnd.uniform(740, 1270)
        if 170 < x < 550 and y > 760:
            continue
        s.path(f'M{fmt(x)} {fmt(y)} q3 -12 8 -16 M{fmt(x)} {fmt(y)} q-2 -10 -6 -14', stroke='#9cc58c', sw=3)
    # a tree close by on the left, cut by the edge
    s.tree(-10, 980, 1.7, '#9ccc8e', '#7fb474', line='#6e9a68')
    s.light(op=0.3)
    return s.svg()


def beach():
    s = Scene('beach')
    s.rect(0, 0, BW, BH, s.gradient([(0, '#9fd3ef'), (0.55, '#d8eef5'), (1, '#fdf1df')]))
    s.glow(560, 170, 170, '#fff2c8', 0.8)
    s.path(circle_d(560, 170, 54), '#fff0b8')
    s.cloud(170, 210, 0.9, '#ffffff', '#e4eff6')
    # the sea and its waves
    s.rect(0, 600, BW, 220, s.gradient([(0, '#7cc6d9'), (1, '#a9dde3')]))
    for i, y in enumerate(range(630, 800, 34)):
        for x in range(-40 + (i % 2) * 40, BW, 90):
            s.path(f'M{x} {y} q22 -10 44 0', stroke='#e8f8f8', sw=3.5, sop=0.8)
    s.path('M0 800 Q90 780 180 800 T360 800 T540 800 T720 800 V840 H0Z', '#f4f9f6')
    # sand
    s.path('M0 820 Q360 790 720 820 V1280 H0Z', '#f6e2bf')
    rnd = random.Random(11)
    for _ in range(60):
        s.path(circle_d(rnd.uniform(0, 720), rnd.uniform(860, 1270), rnd.uniform(1.5, 3)), '#e5cc9f', op=0.8)
    # a striped umbrella and a towel on the right
    s.path('M600 980 L560 640', stroke='#b88b6a', sw=7)
    umb = 'M430 700 Q480 590 580 590 Q680 600 720 690Z'
    s.shaded(umb, '#fbf4ea', '#ead9c6', 8, 6)
    cid = s.doc.clip(umb)
    s.add(f'<g clip-path="url(#{cid})">' + ''.join(
        f'<path d="M{576 + (k - 2) * 8} 586 L{430 + k * 58} 710 L{460 + k * 58} 710Z" fill="#f2a7a0"/>'
        for k in range(0, 6, 2)) + '</g>')
    s.path(umb, stroke='#c9a48a', sw=3, sop=0.6)
    s.shaded('M470 1040 L700 1000 L720 1080 L500 1130Z', '#bfe3ea', '#a3ccd6', 6, 5)
    for k in range(3):
        s.path(f'M{490 + k * 8} {1060 + k * 24} L{706 + k * 5} {1020 + k * 20}', stroke='#ffffff', sw=6)
    # a palm leaning in from the left
    s.path('M40 1000 Q60 800 150 600', stroke='#c7996f', sw=22)
    for a in (-150, -110, -60, -20, 20):
        r = math.radians(a)
        tip = (150 + 150 * math.cos(r), 600 + 120 * math.sin(r) + 40)
        s.shaded(smooth([(150, 600, 'c'), ((150 + tip[0]) / 2 + 20 * math.sin(r), (600 + tip[1]) / 2 - 30),
                         (tip[0], tip[1], 'c'), ((150 + tip[0]) / 2, (600 + tip[1]) / 2 + 8)]), '#9ccf8f', '#7db472', 6, 6)
    # shells and a starfish
    s.star(140, 1150, 30, '#f5b08f', inner=0.5)
    s.shaded('M600 1180 q20 -40 40 0z', '#fbe3e0', '#efc5c0', 3, 3)
    s.shaded('M90 1230 q16 -30 32 0z', '#fff2d8', '#ecd6b0', 3, 3)
    s.light(op=0.25)
    return s.svg()


def stage():
    s = Scene('stage')
    s.rect(0, 0, BW, BH, '#4a3050')
    # the back curtain, softly pleated
    for x in range(0, BW, 60):
        s.rect(x, 0, 30, FLOOR, '#553659')
    # a spotlight on the middle
    s.path(f'M300 0 L420 0 L640 {FLOOR} L80 {FLOOR}Z', '#fff3d6', op=0.16)
    s.path(ellipse_d(360, FLOOR + 40, 260, 60), '#fff3d6', op=0.22)
    # garland of stars across the top
    s.path('M0 160 Q360 260 720 160', stroke='#c9a2c6', sw=3)
    for i in range(9):
        t = (i + 0.5) / 9
        x = t * 720
        y = 160 + 100 * 4 * t * (1 - t) * 1.0 - 8
        s.star(x, y + 18, 16, '#f6d98f' if i % 2 == 0 else '#f3b2c8')
    # side curtains, swagged
    for side in (1, -1):
        def X(x):
            return x if side == 1 else BW - x
        d = (f'M{X(0)} 0 L{X(170)} 0 C{X(150)} 300 {X(80)} 520 {X(130)} 640 C{X(100)} 760 {X(80)} 900 '
             f'{X(120)} {FLOOR + 40} L{X(0)} {FLOOR + 40}Z')
        s.shaded(d, '#c45d72', '#a4495f', 14 * side, 0)
        for k in (40, 80):
            s.path(f'M{X(k)} 40 C{X(k + 10)} 300 {X(k - 10)} 600 {X(k)} {FLOOR}', stroke='#9c4158', sw=4, sop=0.6)
        s.path(ellipse_d(X(120), 640, 26, 12), '#f2c46b')
    # valance
    s.path('M0 0 H720 V90 ' + ''.join(f'Q{720 - i * 90 - 45} 140 {720 - (i + 1) * 90} 90 ' for i in range(8)) + 'Z', '#b24f66')
    s.path('M0 86 ' + ''.join(f'Q{i * 90 + 45} 136 {(i + 1) * 90} 86 ' for i in range(8)), stroke='#f2c46b', sw=5)
    # the wooden stage and its footlights
    s.rect(0, FLOOR, BW, BH - FLOOR, '#b98560')
    s.rect(0, FLOOR, BW, 14, '#d7a57c')
    for y in range(FLOOR + 50, BH - 120, 52):
        s.path(f'M0 {y} H{BW}', stroke='#a37351', sw=3)
    s.rect(0, BH - 120, BW, 120, '#5a3a4a')
    for x in range(60, BW, 120):
        s.glow(x, BH - 120, 70, '#ffe2a0', 0.55)
        s.path(f'M{x - 26} {BH - 120} q26 -26 52 0z', '#f6d08c')
    s.vignette('#1e1020', 0.35)
    return s.svg()


def classroom():
    s = Scene('classroom')
    s.rect(0, 0, BW, BH, '#eef0e2')
    s.rect(0, 640, BW, FLOOR - 640, '#d9d3bb')
    s.rect(0, 632, BW, 14, '#c5b995')
    # the chalkboard with doodles
    s.rect(70, 200, 580, 300, '#5f806f', rx=10, stroke='#b69a74', sw=14)
    s.rect(70, 500, 580, 16, '#b69a74', rx=6)
    s.path('M120 270 q40 -40 80 0 t80 0', stroke='#f2f5ef', sw=4, sop=0.75)
    s.path('M120 330 h150 M120 370 h110 M120 410 h170', stroke='#f2f5ef', sw=4, sop=0.6)
    s.star(470, 300, 38, 'none')
    s.path(smooth([(470, 262), (481, 290), (508, 292), (486, 310), (494, 338), (470, 322), (446, 338),
                   (454, 310), (432, 292), (459, 290)], t=0.1), stroke='#f7e3a0', sw=4, sop=0.85)
    s.path('M540 420 q20 -30 40 0 q-20 30 -40 0z M560 405 v-25', stroke='#f6c6cf', sw=4, sop=0.85)
    s.path('M560 470 h30 M150 490 h20', stroke='#ffffff', sw=6, sop=0.7)
    # clock and pennants
    s.path(circle_d(620, 110, 40), '#fbf8ee')
    s.path(circle_d(620, 110, 40), stroke='#b69a74', sw=6)
    s.path('M620 110 V84 M620 110 L638 120', stroke='#7a6a5a', sw=4)
    s.path('M20 40 Q260 110 520 40', stroke='#b9ad94', sw=2.5)
    for i in range(8):
        t = (i + 0.5) / 8
        x = 20 + t * 500
        y = 40 + 70 * 4 * t * (1 - t) * 0.9
        c = ['#f2a7a0', '#ffe08a', '#a9d4c2', '#b9b1e8'][i % 4]
        s.path(f'M{fmt(x - 18)} {fmt(y - 4)} L{fmt(x + 18)} {fmt(y - 4)} L{fmt(x)} {fmt(y + 36)}Z', c)
    # desks in rows, the nearest at the sides
    def desk(x, y, w, sc):
        s.shaded(f'M{x} {y} h{w} l{8 * sc} {22 * sc} h{-w - 16 * sc}z', '#e2c29a', '#cba77d', 4, 4)
        s.path(f'M{x + 6 * sc} {y + 22 * sc} v{60 * sc} M{x + w - 6 * sc} {y + 22 * sc} v{60 * sc}', stroke='#8d9aa6', sw=5 * sc)
    desk(20, 700, 150, 1)
    desk(550, 700, 150, 1)
    s.rect(0, FLOOR, BW, BH - FLOOR, '#d8bf9f')
    s.rect(0, FLOOR - 14, BW, 20, '#c5b995')
    for y in range(FLOOR + 60, BH, 66):
        s.path(f'M0 {y} H{BW}', stroke='#c6aa88', sw=3)
    desk(-60, 1000, 200, 1.5)
    desk(580, 1000, 200, 1.5)
    # a globe on the desk at the right and books at the left
    s.shaded(circle_d(610, 660, 34), '#b8dcea', '#94c0d2', 6, 5)
    s.path('M590 640 q20 10 14 30 q18 -6 26 10', stroke='#9cc58c', sw=6)
    s.path('M610 694 v8 M590 704 h40', stroke='#8d9aa6', sw=5)
    for k, c in enumerate(('#f2a7a0', '#a9d4c2', '#ffe08a')):
        s.rect(40 + k * 4, 686 - k * 14, 90, 14, c, rx=3)
    s.light(op=0.35)
    s.vignette('#3a3420', 0.12)
    return s.svg()


def starry_sky():
    s = Scene('starry_sky')
    s.rect(0, 0, BW, BH, s.gradient([(0, '#272a5c'), (0.55, '#5a4f8e'), (1, '#c496b8')]))
    # a soft ribbon of light across the sky
    s.path('M-40 420 C160 300 400 460 760 260 L760 360 C420 560 180 400 -40 520Z', '#9fd6d0', op=0.18)
    s.path('M-40 470 C200 360 420 520 760 330 L760 380 C420 560 200 420 -40 510Z', '#f3b6d6', op=0.14)
    rnd = random.Random(5)
    for _ in range(120):
        x, y = rnd.uniform(0, 720), rnd.uniform(0, 880)
        r = rnd.choice([1.2, 1.6, 2.2])
        s.path(circle_d(x, y, r), '#fff8e6', op=rnd.uniform(0.5, 0.95))
    for _ in range(14):
        x, y = rnd.uniform(20, 700), rnd.uniform(30, 760)
        s.sparkle(x, y, rnd.uniform(6, 12), '#fff3cf', op=0.95)
    # the moon
    s.glow(560, 200, 150, '#fff1c8', 0.4)
    s.path('M548 130 A72 72 0 1 0 616 250 A58 58 0 1 1 548 130Z', '#fcefc3')
    # a shooting star
    s.path('M120 140 L300 230', stroke='#fff3cf', sw=4, sop=0.5)
    s.sparkle(300, 232, 14, '#fffaf0')
    # hills with a small lit house and a meadow where the figure stands
    s.path('M0 820 Q200 720 400 800 Q560 740 720 790 V1280 H0Z', '#3d3a6e')
    s.path('M520 760 h60 v-40 l-30 -26 l-30 26z', '#5a5490')
    s.rect(540, 730, 14, 14, '#ffd98a')
    s.glow(547, 737, 30, '#ffd98a', 0.6)
    s.path(f'M0 {FLOOR - 40} Q360 {FLOOR - 90} 720 {FLOOR - 40} V1280 H0Z', '#4f4a86')
    for _ in range(40):
        x, y = rnd.uniform(0, 720), rnd.uniform(FLOOR, 1270)
        s.path(f'M{fmt(x)} {fmt(y)} q3 -12 8 -16 M{fmt(x)} {fmt(y)} q-2 -10 -6 -14', stroke='#6b66a4', sw=3)
    for _ in range(10):
        x, y = rnd.uniform(20, 700), rnd.uniform(FLOOR + 40, 1250)
        s.glow(x, y, 22, '#f6ef9a', 0.6)
        s.path(circle_d(x, y, 3.5), '#fbf6c0')
    s.vignette('#120f2a', 0.3)
    return s.svg()


def garden():
    s = Scene('garden')
    s.rect(0, 0, BW, BH, s.gradient([(0, '#cde9f0'), (0.7, '#f1f4e4'), (1, '#f1f4e4')]))
    s.cloud(520, 150, 1.0, '#ffffff', '#e8f0f4')
    # a white arbour with roses
    s.path('M140 930 V420 Q360 220 580 420 V930', stroke='#fbf8f2', sw=26)
    s.path('M140 930 V420 Q360 220 580 420 V930', stroke='#e2d9cc', sw=3)
    rnd = random.Random(9)
    for _ in range(46):
        t = rnd.uniform(0, 1)
        if t < 0.3:
            x, y = 140 + rnd.uniform(-18, 18), 930 - t / 0.3 * 510
        elif t < 0.7:
            a = math.pi * (1 - (t - 0.3) / 0.4)
            x, y = 360 + 220 * math.cos(a) + rnd.uniform(-14, 14), 420 - 190 * math.sin(a) + rnd.uniform(-14, 14)
        else:
            x, y = 580 + rnd.uniform(-18, 18), 420 + (t - 0.7) / 0.3 * 510
        if rnd.random() < 0.45:
            s.path(ellipse_d(x, y, 14, 9), '#9fcf92')
        else:
            s.shaded(circle_d(x, y, 12), rnd.choice(['#f6b3c4', '#fbd4dc', '#fff0e4']), '#e89aae', 3, 3)
    # hedges and a lawn
    s.path('M0 700 Q80 640 160 690 Q240 640 320 700 V930 H0Z', '#a9d19b')
    s.path('M400 700 Q480 640 560 690 Q640 640 720 700 V930 H400Z', '#a9d19b')
    s.rect(0, 860, BW, BH - 860, '#c2e0ad')
    # stepping stones toward the arbour
    for k, (x, y, r) in enumerate(((360, 1200, 70), (330, 1080, 56), (372, 980, 44))):
        s.shaded(ellipse_d(x, y, r, r * 0.36), '#eee7da', '#d6ccbb', 4, 4)
    # a watering can and tulips
    s.shaded('M560 1100 h90 v-70 q-45 -20 -90 0z', '#b8dcea', '#94c0d2', 5, 4)
    s.path('M560 1050 L510 1010', stroke='#94c0d2', sw=10)
    s.path('M650 1050 q30 -30 0 -60', stroke='#94c0d2', sw=8)
    for x in (60, 110, 160, 210):
        s.path(f'M{x} 1180 V1090', stroke='#7fb474', sw=5)
        s.shaded(f'M{x - 16} 1090 q0 -36 16 -40 q16 4 16 40 q-16 10 -32 0z', '#f5a6a0', '#e0847f', 3, 3)
    s.light(op=0.3)
    return s.svg()


def snow_town():
    s = Scene('snow_town')
    s.rect(0, 0, BW, BH, s.gradient([(0, '#a9bfe0'), (1, '#e8eef7')]))
    # houses with warm windows
    houses = ((-20, 720, 180, '#e9b7a8'), (170, 680, 170, '#c9d8e8'), (390, 700, 160, '#f1d7a9'), (560, 660, 190, '#d6c3e6'))
    for x, y, w, c in houses:
        s.shaded(f'M{x} 930 V{y} L{x + w / 2} {y - 110} L{x + w} {y} V930Z', c, darker(c), 8, 6)
        s.path(f'M{x - 12} {y + 4} L{x + w / 2} {y - 122} L{x + w + 12} {y + 4}', stroke='#ffffff', sw=18)
        for wx in (x + 30, x + w - 70):
            s.glow(wx + 20, y + 90, 50, '#ffd98a', 0.5)
            s.rect(wx, y + 60, 40, 56, '#ffe3a0', rx=6, stroke='#ffffff', sw=5)
    # snow on the ground and a tree with lights
    s.path('M0 880 Q360 840 720 880 V1280 H0Z', '#f8fbff')
    s.path('M0 880 Q360 840 720 880', stroke='#d7e2f0', sw=4)
    tree = 'M110 1000 L170 860 L140 860 L190 760 L164 760 L210 660 L256 760 L230 760 L280 860 L250 860 L310 1000Z'
    s.shaded(tree, '#8fc2a4', '#74a98b', 8, 6)
    s.path('M200 1000 v30', stroke='#b08868', sw=16)
    for k, (x, y) in enumerate(((170, 950), (240, 900), (190, 850), (230, 800), (205, 720), (150, 980), (270, 960))):
        c = ['#ffd98a', '#f6a6b8', '#b8e3ff'][k % 3]
        s.glow(x, y, 18, c, 0.7)
        s.path(circle_d(x, y, 5), c)
    s.star(210, 650, 20, '#ffe08a')
    # a snowman on the right
    s.shaded(circle_d(610, 1080, 70), '#ffffff', '#dde6f2', 10, 8)
    s.shaded(circle_d(610, 970, 48), '#ffffff', '#dde6f2', 8, 6)
    s.path('M610 972 l26 6 l-26 6z', '#f4a36b')
    s.path(circle_d(594, 958, 5), '#4a3a40')
    s.path(circle_d(626, 958, 5), '#4a3a40')
    s.path('M566 1012 q44 22 88 0', stroke='#e86a72', sw=14)
    # falling snow
    rnd = random.Random(13)
    for _ in range(90):
        s.path(circle_d(rnd.uniform(0, 720), rnd.uniform(0, 1280), rnd.uniform(2, 5)), '#ffffff', op=rnd.uniform(0.6, 0.95))
    s.light(op=0.25)
    return s.svg()


SCENES = {'room': room, 'bedroom_night': bedroom_night, 'cafe': cafe, 'park': park, 'beach': beach,
          'stage': stage, 'classroom': classroom, 'starry_sky': starry_sky, 'garden': garden,
          'snow_town': snow_town}


def backdrop(style):
    """The model's images: one untinted picture."""
    return {'scene': SCENES[style]()}
