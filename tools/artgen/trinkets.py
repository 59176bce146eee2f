"""More headwear, accessories, props and speech bubbles. Head pieces sit on the hair's crown
(hair.CROWN, which every hairstyle shares) and the face's width; neck and wrist pieces on the
body's landmarks."""
from svglib import *
import body, hair
from clothes import build
from extras import _obj, OBJECT_BOARDS, BUBBLE_BOARDS
# neck and wrist pieces are drafted on the same reference figure as the later garments
from garments import fit_images, arm_at, torso_x, NECK_Y, WRIST_Y

# Head pieces are drawn in head space, as the hair and the face are, and placed with them.
on_head = getattr(body, 'on_head', lambda images: images)
CROWN_TOP = hair.CROWN[0][1]          # top of the hair
HEAD_L = hair.CROWN[-1][0]            # the hair's outer edge at the temples
HEAD_R = 2 * CX - HEAD_L
TEMPLE_Y = hair.CROWN[-1][1]
EAR_Y = 226                           # the ears' middle, in head space
GOLD, GOLD_D = '#f2cf6d', '#d8ad45'


def _band(y_mid, lift=96, w=9):
    """An alice band over the crown, from temple to temple."""
    l, r = HEAD_L + 8, HEAD_R - 8
    return (f'M{l} {y_mid} Q300 {CROWN_TOP - lift + 96 - 70} {r} {y_mid} L{r - w} {y_mid + 6} '
            f'Q300 {CROWN_TOP - lift + 96 - 70 + w * 1.6} {l + w} {y_mid + 6}Z')


def headwear(style):
    return on_head(_headwear(style))


def _headwear(style):
    u = 'hq_' + style
    top = CROWN_TOP
    if style == 'bunny_ears':
        band = _band(TEMPLE_Y - 50)
        # leaning out so they stay tall and still inside the artboard's top edge
        tip = 6 - top
        ear = smooth([(244, top + 24, 'c'), (206, top + tip * 0.55), (206, top + tip), (228, top + tip * 0.9),
                      (272, top + 16, 'c')])
        inner = smooth([(248, top + 8, 'c'), (218, top + tip * 0.5), (216, top + tip * 0.8), (230, top + tip * 0.72),
                        (262, top + 4, 'c')])
        return build(u, [ear, mirror_d(ear), band], shade=(6, 5),
                     fixed=[(inner, '#f6b3c2'), (mirror_d(inner), '#f6b3c2')], fixed_lines=False)
    if style == 'bucket':
        crown = smooth([(HEAD_L + 22, top + 70), (HEAD_L + 30, top + 10), (260, top - 22), (340, top - 22), (HEAD_R - 30, top + 10),
                        (HEAD_R - 22, top + 70)])
        brim = smooth([(HEAD_L - 6, top + 96), (HEAD_L + 18, top + 62), (300, top + 52), (HEAD_R - 18, top + 62), (HEAD_R + 6, top + 96),
                       (300, top + 86)])
        return build(u, [crown, brim], shade=(12, 8), details=[f'M{HEAD_L + 26} {top + 54} Q300 {top + 40} {HEAD_R - 26} {top + 54}',
                                                               (f'M{HEAD_L + 4} {top + 82} Q300 {top + 70} {HEAD_R - 4} {top + 82}', 2, 0.35)])
    if style == 'tiara':
        base = f'M232 {top + 28} Q300 {top + 6} 368 {top + 28} L364 {top + 38} Q300 {top + 18} 236 {top + 38}Z'
        peaks = smooth([(236, top + 30, 'c'), (252, top - 4, 'c'), (270, top + 14), (300, top - 30, 'c'), (330, top + 14),
                        (348, top - 4, 'c'), (364, top + 30, 'c'), (300, top + 12)], t=0.2)
        gems = Doc(u + '_g')
        for x, y, r in ((300, top - 10, 9), (254, top + 10, 6), (346, top + 10, 6)):
            gems.shaded(circle_d(x, y, r), 3, 3)
        gl = Doc(u + '_gl')
        for x, y, r in ((300, top - 10, 9), (254, top + 10, 6), (346, top + 10, 6)):
            gl.stroke(circle_d(x, y, r), w=2, op=0.6)
            gl.fill(circle_d(x - r * 0.35, y - r * 0.35, r * 0.3), '#ffffff')
        metal = Doc(u + '_m')
        for d in (peaks, base):
            metal.add(f'<path d="{d}" fill="{GOLD_D}"/>')
            metal.add(f'<path d="{d}" fill="{GOLD}" transform="translate(-3 -3)"/>')
        metal.outlines([peaks, base], w=2.8)
        return {'fixed_tiara': metal, 'dye_gems': gems, 'line_gems': gl}
    if style == 'bow_band':
        band = _band(TEMPLE_Y - 40, w=12)
        bx, by = 370, top + 28
        l = smooth([(bx, by), (bx - 50, by - 40), (bx - 60, by + 6), (bx - 40, by + 34)])
        r = smooth([(bx, by), (bx + 50, by - 44), (bx + 64, by + 2), (bx + 42, by + 34)])
        k = circle_d(bx, by, 12)
        return build(u, [band, l, r, k], shade=(6, 5), details=[f'M{bx - 40} {by - 14} Q{bx - 26} {by - 4} {bx - 14} {by}',
                                                                f'M{bx + 40} {by - 18} Q{bx + 26} {by - 6} {bx + 14} {by}'])
    if style == 'witch':
        brim = ellipse_d(300, top + 60, 200, 34)
        # its bent tip stays inside the artboard's top edge
        cone = smooth([(206, top + 56, 'c'), (246, top - 10), (280, 40), (330, 8), (392, 4, 'c'), (336, 48), (350, top - 10),
                       (394, top + 56, 'c'), (300, top + 66)])
        band = smooth([(214, top + 32), (300, top + 22), (386, top + 32), (390, top + 54), (300, top + 46), (210, top + 54)])
        return build(u, [brim, cone], shade=(14, 8), details=[], fixed=[(band, '#b39ddb'),
                                                                   (smooth([(292, top + 26, 'c'), (320, top + 26, 'c'),
                                                                            (320, top + 50, 'c'), (292, top + 50, 'c')]), GOLD)])
    if style == 'bear_ears':
        band = _band(TEMPLE_Y - 50)
        ear = circle_d(214, top + 16, 34)
        inner = circle_d(216, top + 18, 18)
        return build(u, [ear, mirror_d(ear), band], shade=(7, 6),
                     fixed=[(inner, '#f3d2bd'), (mirror_d(inner), '#f3d2bd')], fixed_lines=False)
    if style == 'earmuffs':
        arc = f'M{HEAD_L + 4} {EAR_Y - 20} Q300 {top - 70} {HEAD_R - 4} {EAR_Y - 20}'
        line = Doc(u + '_a')
        line.stroke(arc, w=12, color='#b9b4c4', op=1)
        line.stroke(arc, w=3, op=0.5)
        muff = circle_d(HEAD_L + 4, EAR_Y, 38)
        out = build(u, [muff, mirror_d(muff)], shade=(8, 7),
                    details=[(f'M{HEAD_L - 20} {EAR_Y - 10} Q{HEAD_L - 10} {EAR_Y - 22} {HEAD_L + 2} {EAR_Y - 26}', 2.4, 0.4)])
        return {'fixed_band': line, **out}
    if style == 'crown':
        cr = smooth([(252, top + 20, 'c'), (248, top - 40, 'c'), (274, top - 14), (300, top - 54, 'c'), (326, top - 14),
                     (352, top - 40, 'c'), (348, top + 20, 'c')], t=0.2)
        band = smooth([(250, top + 4, 'c'), (350, top + 4, 'c'), (350, top + 24, 'c'), (250, top + 24, 'c')])
        out = build(u, [cr, band], shade=(5, 4), details=[])
        gems = Doc(u + '_j')
        for x, c in ((270, '#f28a9b'), (300, '#8fc7f0'), (330, '#f28a9b')):
            gems.fill(circle_d(x, top + 14, 5), c)
            gems.stroke(circle_d(x, top + 14, 5), w=1.8, op=0.6)
        for x, y in ((248, top - 40), (300, top - 54), (352, top - 40)):
            gems.fill(circle_d(x, y, 6), '#fff3c4')
            gems.stroke(circle_d(x, y, 6), w=1.8, op=0.6)
        out['line_gems'] = gems
        return out
    if style == 'boater':
        brim = ellipse_d(300, top + 50, 170, 30)
        crown = smooth([(226, top + 50, 'c'), (230, top - 14, 'c'), (370, top - 14, 'c'), (374, top + 50, 'c')], t=0.15)
        out = build(u, [brim, crown], shade=(12, 8), details=[(f'M{x} {top + 40} L{x + 4} {top + 74}', 1.6, 0.3) for x in range(150, 460, 22)])
        rib = Doc(u + '_r')
        rd = f'M228 {top + 18} L372 {top + 18} L373 {top + 40} L227 {top + 40}Z'
        rib.shaded(rd, 3, 3)
        rl = Doc(u + '_rl')
        rl.outlines([rd])
        out['dye_ribbon'] = rib
        out['line_ribbon'] = rl
        return out
    raise KeyError(style)


HEAD_PIECES = ('star_clip', 'sunglasses', 'flower_pin')


def accessory(style):
    images = _accessory(style)
    return on_head(images) if style in HEAD_PIECES else fit_images(images)


def _accessory(style):
    u = 'aq_' + style
    if style == 'star_clip':
        out = {}
        d = Doc(u + '_d')
        l = Doc(u + '_l')
        for cx, cy, r in ((HEAD_L + 40, CROWN_TOP + 70, 20), (HEAD_L + 20, CROWN_TOP + 108, 14)):
            pts = []
            for i in range(10):
                a = math.pi * i / 5 - math.pi / 2
                rr = r if i % 2 == 0 else r * 0.48
                pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
            st = smooth(pts, t=0.12)
            d.shaded(st, 3, 3)
            l.stroke(st, w=2.4, op=0.7)
            l.highlight(st, 3, 3, op=0.5)
        return {'dye_star': d, 'line_star': l}
    if style == 'pearls':
        g = Doc(u + '_p')
        for k in range(15):
            t = k / 14
            x = 262 + 76 * t
            y = 372 + 46 * math.sin(math.pi * t)
            g.fill(circle_d(x, y, 5.5), '#fbf6ee')
            g.stroke(circle_d(x, y, 5.5), w=1.6, op=0.45)
            g.fill(circle_d(x - 1.8, y - 1.8, 1.8), '#ffffff')
        return {'fixed_pearls': g}
    if style == 'choker':
        band = f'M276 {NECK_Y - 22} Q300 {NECK_Y - 14} 324 {NECK_Y - 22} L324 {NECK_Y - 10} Q300 {NECK_Y - 2} 276 {NECK_Y - 10}Z'
        charm = 'M300 {0} C290 {1} 292 {2} 298 {3} Q300 {4} 300 {5} Q300 {4} 302 {3} C308 {2} 310 {1} 300 {0}Z'.format(
            NECK_Y + 22, NECK_Y + 14, NECK_Y + 4, NECK_Y + 4, NECK_Y + 6, NECK_Y + 8)
        return build(u, [band], shade=(3, 3), fixed=[(charm, GOLD)])
    if style == 'sunglasses':
        fr = Doc(u + '_d')
        ln = Doc(u + '_l')
        lens = []
        for cx in (255, 345):
            h = f'M{cx} {272} C{cx - 44} {250} {cx - 44} {214} {cx - 22} {212} Q{cx - 6} {212} {cx} {226} Q{cx + 6} {212} {cx + 22} {212} C{cx + 44} {214} {cx + 44} {250} {cx} {272}Z'
            lens.append(h)
        for d in lens:
            ln.fill(d, '#5a3a52', op=0.55)
            fr.stroke(d, w=7, color=BASE, op=1)
        fr.stroke('M289 224 Q300 216 311 224', w=6, color=BASE, op=1)
        for d in lens:
            ln.stroke(d, w=1.8, op=0.6)
        ln.stroke('M228 236 L242 224', w=3, color='#ffffff', op=0.7)
        ln.stroke('M318 236 L332 224', w=3, color='#ffffff', op=0.7)
        return {'dye_frames': fr, 'line_frames': ln}
    if style == 'bangles':
        d = Doc(u + '_d')
        l = Doc(u + '_l')
        for k, y in enumerate((WRIST_Y - 30, WRIST_Y - 18)):
            x, w = arm_at(y)
            e = ellipse_d(x, y, w / 2 + 6, 6)
            inner = ellipse_d(x, y - 1, w / 2 + 1, 3)
            for dd in (e, mirror_d(e)):
                d.fill(dd, BASE)
            for dd in (inner, mirror_d(inner)):
                d.fill(dd, SHADE)
            for dd in (e, mirror_d(e)):
                l.stroke(dd, w=2.2, op=0.7)
        return {'dye_bangles': d, 'line_bangles': l}
    if style == 'bowtie':
        y = NECK_Y + 14
        l = smooth([(300, y), (266, y - 18, 'c'), (266, y + 18, 'c')])
        k = smooth([(292, y - 8, 'c'), (308, y - 8, 'c'), (308, y + 8, 'c'), (292, y + 8, 'c')])
        return build(u, [l, mirror_d(l), k], shade=(4, 3), details=[f'M276 {y - 6} L286 {y}', mirror_d(f'M276 {y - 6} L286 {y}')])
    if style == 'flower_pin':
        col = Doc(u + '_f')
        ln = Doc(u + '_l')
        cx, cy = HEAD_R - 30, CROWN_TOP + 84
        for a in range(5):
            ang = a * 2 * math.pi / 5 - math.pi / 2
            pd = circle_d(cx + 17 * math.cos(ang), cy + 17 * math.sin(ang), 14)
            col.shaded(pd, 3, 3)
            ln.stroke(pd, w=2.2, op=0.6)
        centre = Doc(u + '_c')
        centre.fill(circle_d(cx, cy, 9), '#f2b84b')
        centre.stroke(circle_d(cx, cy, 9), w=2, op=0.6)
        leaf = smooth([(cx - 20, cy + 20), (cx - 44, cy + 28), (cx - 28, cy + 40)])
        centre.fill(leaf, '#8cc276')
        centre.stroke(leaf, w=2, op=0.6)
        return {'dye_petals': col, 'line_petals': ln, 'fixed_centre': centre}
    if style == 'tote':
        x0, w0 = arm_at(560)
        hx = 2 * CX - x0  # the figure's left hand side, on the viewer's right
        strap = f'M{hx - 22} 520 Q{hx} 460 {hx + 22} 520'
        bag = smooth([(hx - 44, 520, 'c'), (hx + 44, 520, 'c'), (hx + 52, 640, 'c'), (hx - 52, 640, 'c')], t=0.2)
        out = build(u, [bag], shade=(10, 7), details=[f'M{hx - 30} 560 Q{hx} 572 {hx + 30} 560'],
                    fixed=[(circle_d(hx, 596, 13), '#f28a9b')])
        out['line_main'].stroke(strap, w=7, color='#c9a48a', op=1)
        out['line_main'].stroke(strap, w=2, op=0.5)
        return out
    raise KeyError(style)


# ---------------------------------------------------------------------------------- props

BOARDS = {'bunny': (200, 250), 'bouquet': (200, 260), 'icecream': (150, 250), 'umbrella': (260, 300),
          'gift': (190, 190), 'duck': (200, 170), 'rainbow': (280, 170), 'donut': (170, 170)}
OBJECT_BOARDS.update(BOARDS)


def obj(style):
    if style == 'bunny':
        earl = smooth([(70, 110, 'c'), (52, 20), (76, 6), (92, 104, 'c')])
        earr = mirror_at(earl, 100)
        head = ellipse_d(100, 120, 56, 48)
        bod = smooth([(52, 240, 'c'), (48, 190), (70, 160), (130, 160), (152, 190), (148, 240, 'c')])
        return _obj('bunny', [(earl, '#fdf6f2', '#e6d8d2'), (earr, '#fdf6f2', '#e6d8d2'), (bod, '#fdf6f2', '#e6d8d2'),
                              (head, '#fdf6f2', '#e6d8d2')],
                    details=[(f'<path d="{circle_d(80, 116, 5)}" fill="#3b2520"/><path d="{circle_d(120, 116, 5)}" fill="#3b2520"/>',),
                             'M92 134 Q100 140 108 134', (f'<path d="{ellipse_d(70, 134, 9, 5)}" fill="#f6a6b8" fill-opacity="0.7"/>'
                                                          f'<path d="{ellipse_d(130, 134, 9, 5)}" fill="#f6a6b8" fill-opacity="0.7"/>'
                                                          f'<path d="M70 92 Q72 40 78 22" stroke="#f6b3c2" stroke-width="8" fill="none" stroke-linecap="round"/>'
                                                          f'<path d="M130 92 Q128 40 122 22" stroke="#f6b3c2" stroke-width="8" fill="none" stroke-linecap="round"/>',)])
    if style == 'bouquet':
        wrap = smooth([(60, 120, 'c'), (140, 120, 'c'), (110, 250, 'c'), (90, 250, 'c')], t=0.2)
        parts = [(wrap, '#cfe7f5', '#a8cbe0')]
        flowers = [(70, 90, '#f6a6b8'), (100, 70, '#ffe08a'), (130, 92, '#b9a7ee'), (86, 118, '#ffffff'), (118, 120, '#f6a6b8')]
        dets = []
        for x, y, c in flowers:
            parts.append((circle_d(x, y, 22), c, '#e2c2ce'))
            dets.append((f'<path d="{circle_d(x, y, 7)}" fill="#f2b84b"/>',))
        bow = smooth([(100, 180), (76, 166), (78, 196), (100, 184), (122, 196), (124, 166)])
        parts.append((bow, '#f28a9b', '#d96b7f'))
        return _obj('bouquet', parts, details=dets)
    if style == 'icecream':
        cone = smooth([(34, 120, 'c'), (116, 120, 'c'), (75, 240, 'c')])
        s1 = circle_d(75, 104, 40)
        s2 = circle_d(75, 52, 34)
        return _obj('icecream', [(cone, '#f0c38a', '#d49d62'), (s1, '#fbd4dc', '#eaaebc'), (s2, '#cdeedd', '#a7d6bf')],
                    details=['M50 132 L92 190', 'M100 132 L60 190', (f'<path d="{circle_d(75, 16, 10)}" fill="#e3576a"/>',)],
                    highlight=s2)
    if style == 'umbrella':
        canopy = 'M20 140 Q30 40 130 30 Q230 40 240 140 Q213 122 185 140 Q158 122 130 140 Q102 122 75 140 Q47 122 20 140Z'
        return _obj('umbrella', [(canopy, '#b8dcea', '#92bfd2')],
                    details=['M130 30 L130 270 Q130 292 112 292 Q96 292 96 276', 'M130 30 Q90 70 75 140', 'M130 30 Q170 70 185 140',
                             (f'<path d="{circle_d(130, 26, 7)}" fill="#f2cf6d"/>',)])
    if style == 'gift':
        box = smooth([(30, 80, 'c'), (160, 80, 'c'), (160, 180, 'c'), (30, 180, 'c')], t=0.1)
        lid = smooth([(20, 60, 'c'), (170, 60, 'c'), (170, 90, 'c'), (20, 90, 'c')], t=0.1)
        bow = smooth([(95, 58), (60, 20), (52, 56), (95, 62), (138, 56), (130, 20)])
        return _obj('gift', [(box, '#f6b3c2', '#e2909f'), (lid, '#f9c4cf', '#e8a1b0'), (bow, '#fff3c4', '#e9d28d')],
                    details=[(f'<path d="M84 60 h22 v120 h-22z" fill="#fff3c4"/>',)])
    if style == 'duck':
        bod = smooth([(30, 110), (70, 90), (150, 96), (180, 70, 'c'), (176, 130), (140, 160), (60, 160), (24, 136)])
        head = circle_d(70, 60, 34)
        beak = smooth([(98, 60), (130, 66), (100, 78)])
        return _obj('duck', [(bod, '#fff1a8', '#f2d56b'), (head, '#fff1a8', '#f2d56b'), (beak, '#f8a86a', '#e2884a')],
                    details=[(f'<path d="{circle_d(76, 52, 5)}" fill="#3b2520"/>',), 'M70 118 Q100 136 132 118'], highlight=head)
    if style == 'rainbow':
        arcs = []
        for k, (c, s) in enumerate((('#f6a6b8', '#e2899e'), ('#ffd59a', '#f0b874'), ('#fff1a8', '#eed77a'),
                                     ('#bfe6c0', '#9acf9c'), ('#b8dcea', '#92bfd2'))):
            r = 120 - k * 16
            arcs.append((f'M{140 - r} 150 A{r} {r} 0 0 1 {140 + r} 150 L{140 + r - 16} 150 A{r - 16} {r - 16} 0 0 0 {140 - r + 16} 150Z', c, s))
        c1 = smooth([(10, 160), (16, 134), (40, 124), (64, 134), (70, 160)], t=0.9)
        c2 = smooth([(210, 160), (216, 134), (240, 124), (264, 134), (270, 160)], t=0.9)
        return _obj('rainbow', arcs + [(c1, '#ffffff', '#e6eef6'), (c2, '#ffffff', '#e6eef6')])
    if style == 'donut':
        ring = circle_d(85, 85, 72) + hole(85, 85, 22)
        icing = smooth([(20, 84), (30, 40), (85, 18), (140, 40), (152, 84), (134, 112), (112, 100), (85, 118), (58, 100),
                        (34, 112)], t=0.7) + hole(85, 85, 28)
        sprinkles = ''.join(f'<path d="M{x} {y} l8 -4" stroke="{c}" stroke-width="4" stroke-linecap="round"/>'
                            for x, y, c in ((50, 50, '#8fc7f0'), (80, 36, '#fff1a8'), (116, 52, '#bfe6c0'), (126, 84, '#ffffff'),
                                            (44, 84, '#fff1a8'), (96, 104, '#8fc7f0'), (66, 108, '#ffffff')))
        return _obj('donut', [(ring, '#f0c38a', '#d49d62'), (icing, '#f6a6b8', '#e2899e')],
                    details=[(sprinkles,)])
    raise KeyError(style)


def mirror_at(d, cx):
    """Mirror a path about x = cx (for a prop's own artboard)."""
    import re
    shift = 2 * cx - 2 * CX
    res, cmd, nums = [], None, []

    def flush():
        if cmd is None:
            return
        if cmd == 'Z':
            res.append('Z')
            return
        vals = [float(v) for v in nums]
        for j in range(0, len(vals), 2):
            vals[j] += shift
        res.append(cmd + ' '.join(fmt(v) for v in vals))
    for tok in re.findall(r'[MLCQZ]|-?\d*\.?\d+', mirror_d(d)):
        if tok.isalpha():
            flush()
            cmd, nums = tok, []
        else:
            nums.append(tok)
    flush()
    return ''.join(res)


def hole(cx, cy, r):
    """A circle drawn the other way round: inside a shape's path it cuts a hole."""
    return (f'M{fmt(cx - r)} {fmt(cy)}A{fmt(r)} {fmt(r)} 0 1 1 {fmt(cx + r)} {fmt(cy)}'
            f'A{fmt(r)} {fmt(r)} 0 1 1 {fmt(cx - r)} {fmt(cy)}Z')


# ---------------------------------------------------------------------------------- speech bubbles

BUBBLES = {'heart': (330, 270), 'box': (360, 200), 'whisper': (340, 220)}
BUBBLE_BOARDS.update(BUBBLES)
INSETS = {'heart': (70, 54, 70, 96), 'box': (30, 28, 30, 58), 'whisper': (30, 26, 30, 60)}


def bubble(style):
    w, h = BUBBLES[style]
    col = Doc('mq_' + style + '_c', w, h)
    ln = Doc('mq_' + style + '_l', w, h)
    if style == 'heart':
        d = 'M165 262 C60 200 12 150 14 92 C16 40 56 12 98 14 C130 16 154 36 165 62 C176 36 200 16 232 14 C274 12 314 40 316 92 C318 150 270 200 165 262Z'
        base, shade = '#fff2f5', '#f8cdd7'
    elif style == 'box':
        d = 'M40 16 H320 Q344 16 344 40 V126 Q344 150 320 150 H122 L88 190 L96 150 H40 Q16 150 16 126 V40 Q16 16 40 16Z'
        base, shade = '#ffffff', '#e6e8f2'
    else:
        d = smooth([(170, 14), (300, 26), (326, 90), (300, 152), (200, 166), (110, 166), (40, 152), (14, 90), (40, 26)])
        base, shade = '#f7f4ff', '#e2dcf4'
    cid = col.clip(d)
    col.add(f'<path d="{d}" fill="{shade}"/>')
    col.add(f'<g clip-path="url(#{cid})"><path d="{d}" fill="{base}" transform="translate(-7 -7)"/></g>')
    if style == 'whisper':
        for cx, cy, r in ((84, 186, 11), (60, 206, 7)):
            col.fill(circle_d(cx, cy, r), base)
            ln.add(f'<path d="{circle_d(cx, cy, r)}" fill="none" stroke="{LINE}" stroke-opacity="{LINE_OP}" '
                   f'stroke-width="{LW}" stroke-dasharray="6 6" stroke-linecap="round"/>')
        ln.add(f'<path d="{d}" fill="none" stroke="{LINE}" stroke-opacity="{LINE_OP}" stroke-width="{LW}" '
               f'stroke-dasharray="10 9" stroke-linecap="round"/>')
    else:
        ln.stroke(d)
    if style == 'heart':
        ln.stroke('M60 70 Q70 48 92 42', w=5, color='#ffffff', op=0.8)
    return {'color_bubble': col, 'line_bubble': ln}
