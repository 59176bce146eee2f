"""Headwear, accessories, free-standing objects, speech bubbles and the part tab icons."""
from svglib import *
from clothes import build
from body import on_head


def headwear(style):
    return on_head(_headwear(style))


def _headwear(style):
    u = 'hw_' + style
    if style == 'beret':
        cap = smooth([(178, 120), (196, 70), (260, 38), (340, 34), (410, 56), (438, 92), (424, 118),
                      (360, 112), (300, 110), (230, 118)])
        band = smooth([(186, 112), (300, 102), (420, 110), (420, 128), (300, 120), (184, 132)])
        return build(u, [cap, band], details=['M312 40 L318 26'],
                     fixed=[(circle_d(318, 24, 7), '#6b4b3e')], fixed_lines=False)
    if style == 'beanie':
        cap = smooth([(174, 150), (180, 96), (226, 56), (300, 44), (374, 56), (420, 96), (426, 150)])
        band = smooth([(168, 136), (300, 120), (432, 136), (434, 176, 'c'), (300, 160), (166, 176, 'c')])
        pom = circle_d(300, 40, 26)
        return build(u, [pom, cap, band], details=[(f'M{x} 132 L{x} 168', 2, 0.35) for x in range(190, 420, 18)])
    if style == 'sunhat':
        brim = ellipse_d(300, 126, 186, 40)
        crown = smooth([(206, 120), (212, 64), (256, 36), (344, 36), (388, 64), (394, 120), (300, 132)])
        out = build(u, [brim, crown], shade=(16, 8), details=['M240 92 Q300 84 360 92'])
        rib = Doc(u + '_r')
        rd = smooth([(208, 98), (300, 90), (392, 98), (394, 118), (300, 112), (206, 120)])
        bow = smooth([(350, 104), (380, 84), (398, 100), (384, 124)])
        rib.shaded(rd, 4, 4)
        rib.shaded(bow, 4, 4)
        rl = Doc(u + '_rl')
        rl.outlines([rd, bow])
        out['dye_ribbon'] = rib
        out['line_ribbon'] = rl
        return out
    if style == 'catears':
        band = 'M182 150 Q300 40 418 150 L408 156 Q300 56 192 156Z'
        ear = smooth([(196, 120, 'c'), (196, 20, 'c'), (268, 74, 'c')])
        inner = smooth([(212, 104, 'c'), (210, 48, 'c'), (252, 80, 'c')])
        return build(u, [band, ear, mirror_d(ear)], shade=(6, 5),
                     fixed=[(inner, '#f6b3c2'), (mirror_d(inner), '#f6b3c2')], fixed_lines=False)
    if style == 'flowers':
        line = Doc(u + '_l')
        col = Doc(u + '_f')
        vine = 'M176 150 Q300 70 424 150'
        col.stroke(vine, w=8, color='#7fb069', op=1)
        petals = ['#f6a6b8', '#ffe08a', '#b9a7ee', '#ffffff', '#f6a6b8', '#ffe08a', '#b9a7ee']
        for k, c in enumerate(petals):
            t = k / (len(petals) - 1)
            x = 176 + 248 * t
            y = 150 - 4 * 80 * t * (1 - t) * 0.9 - 6
            for a in range(5):
                ang = a * 2 * math.pi / 5 - math.pi / 2
                pd = circle_d(x + 11 * math.cos(ang), y + 11 * math.sin(ang), 9)
                col.fill(pd, c)
                line.stroke(pd, w=2.2, op=0.6, hide=None)
            col.fill(circle_d(x, y, 6), '#f2b84b')
        for x, y in ((214, 122), (300, 96), (386, 122)):
            lf = smooth([(x, y), (x + 10, y - 12), (x + 20, y - 4), (x + 10, y + 4)])
            col.fill(lf, '#8cc276')
            line.stroke(lf, w=2, op=0.6)
        return {'fixed_flowers': col, 'line_flowers': line}
    raise KeyError(style)


def accessory(style):
    if style in HEAD_ACCESSORIES:
        return on_head(_accessory(style))
    return _accessory(style)


# accessories drawn in head space (the rest sit on the body)
HEAD_ACCESSORIES = ('ribbon', 'glasses', 'cap', 'earring')


def _accessory(style):
    u = 'ac_' + style
    if style == 'ribbon':
        l = smooth([(372, 96), (334, 58), (318, 88), (336, 120)])
        r = smooth([(372, 96), (418, 64), (428, 104), (396, 120)])
        k = smooth([(360, 86), (382, 88), (384, 108), (362, 108)])
        t1 = smooth([(364, 106), (352, 160, 'c'), (366, 150), (372, 108)])
        t2 = smooth([(378, 106), (396, 158, 'c'), (404, 144), (384, 106)])
        return build(u, [t1, t2, l, r, k], shade=(6, 5), details=['M340 80 Q350 92 356 96', 'M412 80 Q400 92 390 96'])
    if style == 'glasses':
        fr = Doc(u + '_d')
        ln = Doc(u + '_l')
        lens = []
        for cx in (255, 345):
            lens.append(smooth([(cx - 34, 222), (cx, 208), (cx + 34, 222), (cx + 30, 262), (cx, 272), (cx - 30, 262)]))
        for d in lens:
            ln.fill(d, '#dff1ff', op=0.25)
            fr.stroke(d, w=7, color=BASE, op=1)
        fr.stroke('M289 228 Q300 220 311 228', w=6, color=BASE, op=1)
        fr.stroke('M221 224 L192 218', w=6, color=BASE, op=1)
        fr.stroke('M379 224 L408 218', w=6, color=BASE, op=1)
        for d in lens:
            ln.stroke(d, w=1.8, op=0.6)
        ln.stroke('M232 236 L246 224', w=3, color='#ffffff', op=0.8)
        ln.stroke(mirror_d('M368 236 L354 224'), w=3, color='#ffffff', op=0.8)
        return {'dye_frames': fr, 'line_frames': ln}
    if style == 'cap':
        crown = smooth([(180, 130), (188, 80), (240, 44), (300, 36), (360, 44), (412, 80), (420, 130), (300, 120)])
        brim = smooth([(196, 128), (300, 112), (404, 128), (420, 146, 'c'), (300, 138), (180, 146, 'c')])
        return build(u, [crown, brim], details=['M300 38 L300 118', 'M244 50 Q220 90 216 126', mirror_d('M244 50 Q220 90 216 126')],
                     fixed=[(circle_d(300, 38, 7), '#fbf3e6')])
    if style == 'earring':
        out = {}
        fx = Doc(u + '_f')
        ln = Doc(u + '_l')
        for cx in (190, 410):
            ln.stroke(f'M{cx} 244 L{cx} 262', w=2.6, op=0.8)
            drop = smooth([(cx, 258), (cx + 13, 280), (cx, 298), (cx - 13, 280)])
            fx.fill(drop, BASE)
            fx.highlight(drop, 4, 4, op=0.6)
            ln.stroke(drop, w=2.4, op=0.7)
        return {'dye_gem': fx, 'line_gem': ln}
    if style == 'scarf':
        wrap = smooth(sym([(300, 382), (264, 384), (244, 396), (238, 424), (264, 444), (300, 448)]))
        tail = smooth([(318, 424), (346, 426, 'c'), (354, 520), (362, 570, 'c'), (328, 574, 'c'), (326, 510)])
        return build(u, [wrap, tail], details=['M256 414 Q300 426 344 414', 'M330 570 L332 586', 'M340 572 L342 588',
                                               'M350 570 L352 586'])
    if style == 'necklace':
        ln = Doc(u + '_l')
        g = Doc(u + '_g')
        ln.stroke('M268 410 Q272 462 300 478 Q328 462 332 410', w=2.6, color='#b88b3d', op=0.9)
        heart = 'M300 504 C270 484 276 464 292 468 Q298 470 300 476 Q302 470 308 468 C324 464 330 484 300 504Z'
        g.shaded(heart, 4, 3)
        ln.stroke(heart, w=2.6, op=0.75)
        ln.stroke('M290 476 Q292 472 296 474', w=2, color='#ffffff', op=0.8)
        return {'dye_pendant': g, 'line_pendant': ln}
    if style == 'bag':
        strap = 'M244 428 L254 420 L372 648 L360 656Z'
        bag = smooth([(330, 646, 'c'), (410, 646, 'c'), (414, 710), (404, 726, 'c'), (336, 726, 'c'), (326, 710)])
        flap = smooth([(328, 648, 'c'), (412, 648, 'c'), (408, 680), (370, 692), (332, 680)])
        return build(u, [strap, bag, flap], shade=(8, 6), fixed=[(circle_d(370, 684, 6), '#e5c15a')])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- free-standing objects

OBJECT_BOARDS = {'cat': (240, 230), 'plant': (200, 280), 'balloon': (170, 330), 'star': (180, 180),
                 'teddy': (210, 230), 'cupcake': (180, 190), 'heart': (170, 160)}


def _obj(style, parts, details=(), highlight=None):
    w, h = OBJECT_BOARDS[style]
    col = Doc('ob_' + style + '_c', w, h)
    ln = Doc('ob_' + style + '_l', w, h)
    ds = []
    for d, base, shade in parts:
        cid = col.clip(d)
        col.add(f'<path d="{d}" fill="{shade}"/>')
        col.add(f'<g clip-path="url(#{cid})"><path d="{d}" fill="{base}" transform="translate(-8 -7)"/></g>')
        ds.append(d)
    ln.outlines(ds)
    for det in details:
        if isinstance(det, tuple):
            ln.add(det[0])
        else:
            ln.stroke(det, w=2.6, op=0.6)
    if highlight:
        ln.highlight(highlight, 6, 6, op=0.5)
    return {'color_' + style: col, 'line_' + style: ln}


def obj(style):
    if style == 'cat':
        body = smooth([(70, 220, 'c'), (60, 150), (84, 100), (120, 96), (156, 100), (178, 150), (172, 220, 'c')])
        head = smooth([(74, 96), (70, 56), (78, 18, 'c'), (104, 40), (136, 40), (162, 18, 'c'), (170, 56), (166, 96),
                       (120, 116)])
        tail = smooth([(166, 200), (208, 188), (226, 140), (214, 110), (204, 124), (208, 160), (170, 184)])
        return _obj('cat', [(tail, '#f6c28b', '#d99a63'), (body, '#f6c28b', '#d99a63'), (head, '#f6c28b', '#d99a63')],
                    details=['M96 70 Q102 64 108 70', 'M132 70 Q138 64 144 70', 'M114 84 Q120 90 126 84',
                             'M64 80 L90 84', 'M64 92 L90 90', 'M176 80 L150 84', 'M176 92 L150 90',
                             'M100 214 L100 190', 'M140 214 L140 190',
                             (f'<path d="{ellipse_d(120, 80, 5, 3.5)}" fill="#f08a8a"/>',),
                             (f'<path d="M84 36 L92 52 L102 42Z" fill="#f6a6b8"/><path d="M156 36 L148 52 L138 42Z" fill="#f6a6b8"/>',)])
    if style == 'plant':
        pot = smooth([(50, 190, 'c'), (150, 190, 'c'), (138, 268, 'c'), (62, 268, 'c')])
        rim = smooth([(42, 180, 'c'), (158, 180, 'c'), (158, 204, 'c'), (42, 204, 'c')])
        leaves = []
        for ang, ln_ in ((-60, 110), (-20, 120), (20, 120), (60, 110), (0, 150)):
            a = math.radians(ang - 90)
            tip = (100 + ln_ * math.cos(a), 184 + ln_ * math.sin(a))
            n = (-math.sin(a) * 26, math.cos(a) * 26)
            mid = (100 + ln_ * 0.5 * math.cos(a), 184 + ln_ * 0.5 * math.sin(a))
            leaves.append(smooth([(100, 184, 'c'), (mid[0] + n[0], mid[1] + n[1]), (tip[0], tip[1], 'c'),
                                  (mid[0] - n[0], mid[1] - n[1])]))
        return _obj('plant', [(l, '#8fd18a', '#64a868') for l in leaves] +
                    [(pot, '#f0a27a', '#c97b58'), (rim, '#f5b48e', '#d98e68')])
    if style == 'balloon':
        b = smooth([(85, 10), (148, 50), (150, 120), (110, 190), (85, 204), (60, 190), (20, 120), (22, 50)])
        knot = smooth([(85, 202), (96, 216, 'c'), (74, 216, 'c')])
        return _obj('balloon', [(b, '#ff8fa3', '#e0647f'), (knot, '#ff8fa3', '#e0647f')],
                    details=['M85 216 Q70 260 92 290 Q108 310 84 326'], highlight=b)
    if style == 'star':
        pts = []
        for i in range(10):
            a = math.pi * i / 5 - math.pi / 2
            r = 82 if i % 2 == 0 else 38
            pts.append((90 + r * math.cos(a), 96 + r * math.sin(a)))
        st = smooth(pts, t=0.12)
        return _obj('star', [(st, '#ffe07a', '#f2b84b')],
                    details=['M74 96 Q78 90 82 96', 'M98 96 Q102 90 106 96', 'M82 110 Q90 118 98 110'], highlight=st)
    if style == 'teddy':
        earl, earr = circle_d(60, 40, 24), circle_d(150, 40, 24)
        head = ellipse_d(105, 80, 60, 52)
        body = smooth([(50, 220, 'c'), (46, 160), (70, 126), (140, 126), (164, 160), (160, 220, 'c')])
        snout = ellipse_d(105, 96, 22, 16)
        return _obj('teddy', [(earl, '#d9a577', '#b07f55'), (earr, '#d9a577', '#b07f55'), (body, '#d9a577', '#b07f55'),
                              (head, '#d9a577', '#b07f55'), (snout, '#f3dcc0', '#dcbf9e')],
                    details=[(f'<path d="{circle_d(84, 72, 5)}" fill="#3b2520"/><path d="{circle_d(126, 72, 5)}" fill="#3b2520"/>'
                              f'<path d="{ellipse_d(105, 90, 7, 5)}" fill="#3b2520"/>',),
                             'M98 104 Q105 110 112 104', (f'<path d="{ellipse_d(105, 180, 28, 26)}" fill="#f3dcc0"/>',)])
    if style == 'cupcake':
        cup = smooth([(36, 110, 'c'), (144, 110, 'c'), (128, 184, 'c'), (52, 184, 'c')])
        cream = smooth([(28, 112), (40, 74), (70, 50), (90, 28), (112, 50), (140, 70), (152, 112), (90, 124)])
        cherry = circle_d(92, 26, 14)
        return _obj('cupcake', [(cup, '#9fd3f0', '#74acd0'), (cream, '#fff3f6', '#f6c8d4'), (cherry, '#f0506b', '#c8364f')],
                    details=['M62 118 L68 182', 'M90 120 L90 184', 'M118 118 L112 182', 'M92 12 Q98 2 108 0',
                             (''.join(f'<path d="{ellipse_d(x, y, 4, 2)}" fill="{c}"/>' for x, y, c in
                                      ((58, 86, '#ffd36e'), (84, 70, '#9fd3f0'), (116, 88, '#b9a7ee'), (130, 100, '#ffd36e'),
                                       (70, 104, '#8fd18a'))),)], highlight=cherry)
    if style == 'heart':
        h = 'M85 150 C20 104 6 64 30 34 C52 8 80 18 85 44 C90 18 118 8 140 34 C164 64 150 104 85 150Z'
        return _obj('heart', [(h, '#ff8fa3', '#e0647f')], highlight=h)
    raise KeyError(style)


# ---------------------------------------------------------------------------------- speech bubbles

BUBBLE_BOARDS = {'round': (340, 220), 'cloud': (360, 240), 'note': (320, 230), 'shout': (360, 250)}


def bubble(style):
    w, h = BUBBLE_BOARDS[style]
    col = Doc('mb_' + style + '_c', w, h)
    ln = Doc('mb_' + style + '_l', w, h)
    if style == 'round':
        d = smooth([(170, 14), (300, 30), (326, 96), (300, 160), (200, 176), (150, 212, 'c'), (152, 176), (40, 160),
                    (14, 96), (40, 30)])
        base, shade = '#ffffff', '#e7e2ef'
    elif style == 'cloud':
        pts = []
        for i in range(14):
            a = 2 * math.pi * i / 14
            r = 1.0 if i % 2 == 0 else 0.86
            pts.append((180 + 160 * r * math.cos(a), 104 + 86 * r * math.sin(a)))
        d = smooth(pts, t=0.9)
        base, shade = '#fffaf0', '#efe3cf'
    elif style == 'note':
        d = smooth([(24, 20, 'c'), (296, 14, 'c'), (304, 200, 'c'), (40, 210, 'c')], t=0.1)
        base, shade = '#fff3a8', '#f0d977'
    else:
        pts = []
        for i in range(18):
            a = 2 * math.pi * i / 18
            r = 1.0 if i % 2 == 0 else 0.8
            pts.append((180 + 168 * r * math.cos(a), 124 + 112 * r * math.sin(a), 'c'))
        d = smooth(pts)
        base, shade = '#ffffff', '#ffe0e6'
    cid = col.clip(d)
    col.add(f'<path d="{d}" fill="{shade}"/>')
    col.add(f'<g clip-path="url(#{cid})"><path d="{d}" fill="{base}" transform="translate(-7 -7)"/></g>')
    if style == 'cloud':
        for cx, cy, r in ((46, 214, 12), (22, 232, 7)):
            col.fill(circle_d(cx, cy, r), base)
            ln.stroke(circle_d(cx, cy, r), w=3)
    if style == 'note':
        col.fill('M140 4 L182 4 L184 34 L138 36Z', '#f4b6c2', op=0.85)
    ln.stroke(d)
    return {'color_bubble': col, 'line_bubble': ln}


# ---------------------------------------------------------------------------------- tab icons

ICON_COLOR = '#7a5c8f'


def icon(name):
    """96 x 96 glyphs in one style: a rounded line drawing with a soft fill."""
    doc = Doc('ic_' + name, 96, 96)
    fill = '#e9def5'
    s = 1.0
    def g(d, f=True, w=5):
        if f:
            doc.fill(d, fill)
        doc.add(f'<path d="{d}" fill="none" stroke="{ICON_COLOR}" stroke-width="{w}" stroke-linejoin="round" '
                f'stroke-linecap="round"/>')
    if name == 'hair_front':
        g('M18 58 Q14 18 48 14 Q82 18 78 58 Q70 40 60 44 Q54 34 46 42 Q36 32 30 46 Q24 42 18 58Z')
    elif name == 'hair_back':
        g('M22 84 Q12 40 24 24 Q48 4 72 24 Q84 40 74 84 Q66 70 62 84 L34 84 Q30 70 22 84Z')
        doc.add(f'<path d="{ellipse_d(48, 46, 18, 22)}" fill="#ffffff" stroke="{ICON_COLOR}" stroke-width="4"/>')
    elif name == 'eyes':
        g('M10 50 Q48 14 86 50 Q48 84 10 50Z')
        doc.add(f'<path d="{circle_d(48, 50, 13)}" fill="{ICON_COLOR}"/><path d="{circle_d(43, 45, 4)}" fill="#fff"/>')
    elif name == 'brows':
        g('M12 52 Q30 30 44 40', f=False, w=9)
        g('M52 40 Q66 30 84 52', f=False, w=9)
    elif name == 'cheeks':
        g(circle_d(48, 48, 36))
        for cx in (30, 66):
            doc.add(f'<path d="{ellipse_d(cx, 58, 10, 6)}" fill="#f5a3b5"/>')
        for cx in (34, 62):
            doc.add(f'<path d="{circle_d(cx, 42, 4.5)}" fill="{ICON_COLOR}"/>')
        doc.add(f'<path d="M40 64 Q48 70 56 64" fill="none" stroke="{ICON_COLOR}" stroke-width="4" stroke-linecap="round"/>')
    elif name == 'mouth':
        g('M16 40 Q48 44 80 40 Q74 76 48 76 Q22 76 16 40Z')
        doc.add(f'<path d="M26 46 L70 46" stroke="{ICON_COLOR}" stroke-width="3" stroke-linecap="round"/>')
    elif name == 'top':
        g('M34 14 Q48 24 62 14 L86 30 L76 46 L68 40 L68 84 L28 84 L28 40 L20 46 L10 30Z')
    elif name == 'bottom':
        g('M26 12 L70 12 L84 84 L58 84 L48 40 L38 84 L12 84Z')
    elif name == 'onepiece':
        g('M36 10 L40 30 Q48 34 56 30 L60 10 L64 32 Q60 42 64 50 L84 86 L12 86 L32 50 Q36 42 32 32Z')
    elif name == 'socks':
        g('M30 10 L54 10 L54 58 L76 68 Q84 76 76 84 L40 84 Q28 80 30 68Z')
        doc.add(f'<path d="M30 22 L54 22" stroke="{ICON_COLOR}" stroke-width="4" stroke-linecap="round"/>')
    elif name == 'shoes':
        g('M10 46 Q12 34 24 36 Q36 46 48 44 L62 52 Q86 58 86 72 L86 78 L10 78Z')
        doc.add(f'<path d="M10 70 L86 70" stroke="{ICON_COLOR}" stroke-width="4"/>')
    elif name == 'headwear':
        g('M8 66 Q48 52 88 66 Q90 78 48 78 Q6 78 8 66Z')
        g('M24 62 Q24 22 48 20 Q72 22 72 62 Q48 56 24 62Z')
    elif name == 'accessory':
        g('M48 50 L20 30 Q10 50 20 70Z')
        g('M48 50 L76 30 Q86 50 76 70Z')
        doc.add(f'<path d="{circle_d(48, 50, 9)}" fill="{fill}" stroke="{ICON_COLOR}" stroke-width="5"/>')
    elif name == 'object':
        pts = []
        for i in range(10):
            a = math.pi * i / 5 - math.pi / 2
            r = 38 if i % 2 == 0 else 17
            pts.append(f'{fmt(48 + r * math.cos(a))} {fmt(52 + r * math.sin(a))}')
        g('M' + 'L'.join(pts) + 'Z')
    elif name == 'message':
        g('M14 20 Q14 12 22 12 L74 12 Q82 12 82 20 L82 56 Q82 64 74 64 L40 64 L24 80 L28 64 L22 64 Q14 64 14 56Z')
        for x in (34, 48, 62):
            doc.add(f'<path d="{circle_d(x, 38, 4)}" fill="{ICON_COLOR}"/>')
    elif name == 'backdrop':
        g('M10 20 Q10 12 18 12 L78 12 Q86 12 86 20 L86 76 Q86 84 78 84 L18 84 Q10 84 10 76Z')
        doc.add(f'<path d="M14 74 L38 46 L54 62 L64 52 L82 72" fill="none" stroke="{ICON_COLOR}" stroke-width="5" '
                f'stroke-linejoin="round" stroke-linecap="round"/>')
        doc.add(f'<path d="{circle_d(64, 32, 8)}" fill="{ICON_COLOR}"/>')
    elif name == 'body':
        g('M48 8 A14 14 0 1 1 47.9 8Z M30 88 L30 50 Q30 36 48 36 Q66 36 66 50 L66 88Z')
    else:
        raise KeyError(name)
    return doc
