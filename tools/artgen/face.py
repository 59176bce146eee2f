"""Eyes, brows and mouths: several expressions on the body's face."""
from svglib import *
from body import on_head

CHEEK_Y = 268
CHEEK_XL, CHEEK_XR = 238, 362

# Facial line work is drawn opaque and near-black so it reads on the darkest skin tones too.
FEAT = dict(color='#26120e', op=1)

EYE_Y = 240
EYE_XL, EYE_XR = 255, 345


def _both(fn, doc):
    fn(doc, EYE_XL, False)
    fn(doc, EYE_XR, True)


def eyes_open(style):
    """style: round, sparkle, sleepy, cat, wink"""
    whites = Doc(f'ey_{style}_w')
    iris = Doc(f'ey_{style}_i')
    line = Doc(f'ey_{style}_l')
    for side, cx in ((0, EYE_XL), (1, EYE_XR)):
        s = -1 if side == 0 else 1      # outer corner direction
        if style == 'wink' and side == 1:
            line.stroke(f'M{cx - 20} {EYE_Y + 4} Q{cx} {EYE_Y - 14} {cx + 20} {EYE_Y + 4}', w=5.5, **FEAT)
            line.stroke(f'M{cx + 18} {EYE_Y + 2} L{cx + 26} {EYE_Y - 4}', w=4, **FEAT)
            continue
        rx, ry = 23, 29
        top = EYE_Y - ry
        if style == 'sleepy':
            top = EYE_Y - 8
        eye = smooth([(cx - rx, EYE_Y), (cx - rx + 4, EYE_Y - ry + 8), (cx, EYE_Y - ry - 1),
                      (cx + rx - 4, EYE_Y - ry + 8), (cx + rx, EYE_Y), (cx + rx - 5, EYE_Y + ry - 8),
                      (cx, EYE_Y + ry), (cx - rx + 5, EYE_Y + ry - 8)])
        if style == 'cat':
            eye = smooth([(cx - 24, EYE_Y + 2), (cx - 14, EYE_Y - 20), (cx + 6 * s, EYE_Y - 26),
                          (cx + 26 * s, EYE_Y - 24, 'c'), (cx + 22, EYE_Y + 6) if s > 0 else (cx - 22, EYE_Y + 6),
                          (cx, EYE_Y + 24), (cx - 14 * s, EYE_Y + 14)])
            eye = smooth([(cx - 23, EYE_Y), (cx - 12, EYE_Y - 22), (cx + 8 * s, EYE_Y - 26),
                          (cx + 27 * s, EYE_Y - 27, 'c'), (cx + 20 * s, EYE_Y + 6), (cx, EYE_Y + 24),
                          (cx - 18 * s, EYE_Y + 10)]) if s > 0 else smooth(
                          [(cx + 23, EYE_Y), (cx + 12, EYE_Y - 22), (cx - 8, EYE_Y - 26),
                           (cx - 27, EYE_Y - 27, 'c'), (cx - 20, EYE_Y + 6), (cx, EYE_Y + 24),
                           (cx + 18, EYE_Y + 10)])
        clip = eye
        if style == 'sleepy':
            clip = f'M{cx - 40} {top}L{cx + 40} {top}L{cx + 40} {EYE_Y + 60}L{cx - 40} {EYE_Y + 60}Z'
        whites.in_clip(clip, f'<path d="{eye}" fill="#ffffff"/>')
        ir = ellipse_d(cx + 1 * s, EYE_Y + 3, 17, 23)
        inner = (f'<path d="{ir}" fill="{BASE}"/>'
                 f'<path d="M{cx - 30} {EYE_Y - 40}L{cx + 30} {EYE_Y - 40}L{cx + 30} {EYE_Y - 6}'
                 f'Q{cx} {EYE_Y + 4} {cx - 30} {EYE_Y - 6}Z" fill="{SHADE}"/>'
                 f'<path d="{ellipse_d(cx + s, EYE_Y + 16, 11, 7)}" fill="#ffffff"/>')
        cid = iris.clip(eye)
        cid2 = iris.clip(clip)
        iris.add(f'<g clip-path="url(#{cid})"><g clip-path="url(#{cid2})">{inner}</g></g>')
        # pupil and highlights
        cidl = line.clip(eye)
        cidl2 = line.clip(clip)
        hl = (f'<path d="{ellipse_d(cx + s, EYE_Y + 4, 8, 11)}" fill="#2a1714" fill-opacity="0.85"/>'
              f'<path d="{ellipse_d(cx - 7, EYE_Y - 8, 7, 8)}" fill="#ffffff"/>'
              f'<path d="{circle_d(cx + 8, EYE_Y + 12, 3.5)}" fill="#ffffff"/>')
        if style == 'sparkle':
            st = star_d(cx - 5, EYE_Y - 6, 10, 4)
            hl = (f'<path d="{ellipse_d(cx + s, EYE_Y + 4, 7, 10)}" fill="#2a1714" fill-opacity="0.8"/>'
                  f'<path d="{st}" fill="#ffffff"/>'
                  f'<path d="{circle_d(cx + 9, EYE_Y + 13, 4)}" fill="#ffffff"/>'
                  f'<path d="{circle_d(cx - 9, EYE_Y + 14, 2.5)}" fill="#ffffff" fill-opacity="0.8"/>')
        line.add(f'<g clip-path="url(#{cidl})"><g clip-path="url(#{cidl2})">{hl}</g></g>')
        line.stroke(eye, w=2.2, op=0.45)
        # upper lash line, thick, with a flick at the outer corner
        if style == 'sleepy':
            line.stroke(f'M{cx - 24} {top + 2} Q{cx} {top - 4} {cx + 24} {top + 2}', w=5.5, **FEAT)
            line.stroke(f'M{cx - 18} {top - 10} Q{cx} {top - 16} {cx + 18} {top - 10}', w=2.2, op=0.4)
        elif style == 'cat':
            ox = cx + 28 * s
            line.stroke(f'M{cx - 22 * s} {EYE_Y + 2} Q{cx - 10 * s} {EYE_Y - 24} {cx + 8 * s} {EYE_Y - 26}'
                        f' Q{cx + 20 * s} {EYE_Y - 27} {ox} {EYE_Y - 30}', w=5.5, **FEAT)
        else:
            line.stroke(f'M{cx - 25} {EYE_Y - 4} Q{cx - 20} {EYE_Y - 30} {cx} {EYE_Y - 31}'
                        f' Q{cx + 20} {EYE_Y - 30} {cx + 25} {EYE_Y - 4}', w=5.5, **FEAT)
            line.stroke(f'M{cx + 22 * s} {EYE_Y - 16} L{cx + 31 * s} {EYE_Y - 22}', w=4, **FEAT)
            line.stroke(f'M{cx + 25 * s} {EYE_Y - 7} L{cx + 33 * s} {EYE_Y - 9}', w=3.2, **FEAT)
        line.stroke(f'M{cx - 9} {EYE_Y + 30} Q{cx} {EYE_Y + 32} {cx + 9} {EYE_Y + 30}', w=2.5, op=0.5)
    return on_head({'fixed_whites': whites, 'dye_iris': iris, 'line_eyes': line})


def eyes_happy():
    line = Doc('ey_happy')
    for cx, s in ((EYE_XL, -1), (EYE_XR, 1)):
        line.stroke(f'M{cx - 22} {EYE_Y + 6} Q{cx} {EYE_Y - 22} {cx + 22} {EYE_Y + 6}', w=6, **FEAT)
        line.stroke(f'M{cx + 19 * s} {EYE_Y - 2} L{cx + 28 * s} {EYE_Y - 8}', w=3.4, **FEAT)
    return on_head({'line_eyes': line})


def _eye(whites, iris, line, cx, s, eye, ir, pupil, lights, lashes, lower=()):
    """One open eye: the white, a dyed iris with its shadow under the lid, the pupil and
    highlights (never dyed), the lash line and any single lashes."""
    whites.in_clip(eye, f'<path d="{eye}" fill="#ffffff"/>')
    inner = (f'<path d="{ir}" fill="{BASE}"/>'
             f'<path d="M{cx - 34} {EYE_Y - 44}L{cx + 34} {EYE_Y - 44}L{cx + 34} {EYE_Y - 6}'
             f'Q{cx} {EYE_Y + 4} {cx - 34} {EYE_Y - 6}Z" fill="{SHADE}"/>'
             f'<path d="{ellipse_d(cx + s, EYE_Y + 16, 11, 7)}" fill="#ffffff"/>')
    iris.in_clip(eye, inner)
    line.in_clip(eye, f'<path d="{pupil}" fill="#2a1714" fill-opacity="0.85"/>' + lights)
    line.stroke(eye, w=2.2, op=0.45)
    for d, w in lashes:
        line.stroke(d, w=w, **FEAT)
    for d, w in lower:
        line.stroke(d, w=w, color='#26120e', op=0.8)


def heart_d(cx, cy, r):
    return (f'M{fmt(cx)} {fmt(cy + r)} C{fmt(cx - r * 1.6)} {fmt(cy - r * 0.1)} {fmt(cx - r * 0.9)} {fmt(cy - r * 1.3)} '
            f'{fmt(cx)} {fmt(cy - r * 0.45)} C{fmt(cx + r * 0.9)} {fmt(cy - r * 1.3)} {fmt(cx + r * 1.6)} {fmt(cy - r * 0.1)} '
            f'{fmt(cx)} {fmt(cy + r)}Z')


def eyes_styled(style):
    """style: doe (big, soft outer corners that fall, lower lashes), almond (long and narrow,
    fanned lashes), dreamy (round, heart-shaped highlights)."""
    whites, iris, line = Doc(f'ey_{style}_w'), Doc(f'ey_{style}_i'), Doc(f'ey_{style}_l')
    y = EYE_Y
    for cx, s in ((EYE_XL, -1), (EYE_XR, 1)):
        if style == 'doe':
            eye = smooth([(cx - 22 * s, y - 6), (cx - 13 * s, y - 29), (cx + 3 * s, y - 33), (cx + 19 * s, y - 22),
                          (cx + 26 * s, y + 8), (cx + 16 * s, y + 26), (cx, y + 30), (cx - 15 * s, y + 20)])
            ir = ellipse_d(cx + 2 * s, y + 3, 18, 26)
            pupil = ellipse_d(cx + 2 * s, y + 5, 8, 12)
            lights = (f'<path d="{ellipse_d(cx - 7, y - 9, 7.5, 9)}" fill="#ffffff"/>'
                      f'<path d="{circle_d(cx + 8, y + 13, 3.5)}" fill="#ffffff"/>'
                      f'<path d="{circle_d(cx - 2, y + 20, 2.2)}" fill="#ffffff" fill-opacity="0.8"/>')
            lashes = [(f'M{cx - 25 * s} {y - 6} Q{cx - 16 * s} {y - 33} {cx + 2 * s} {y - 34}'
                       f' Q{cx + 22 * s} {y - 29} {cx + 29 * s} {y + 8}', 5.5),
                      (f'M{cx + 27 * s} {y - 4} L{cx + 35 * s} {y}', 3.4)]
            lower = [(f'M{cx + 16 * s} {y + 27} L{cx + 20 * s} {y + 33}', 2.4),
                     (f'M{cx + 7 * s} {y + 31} L{cx + 9 * s} {y + 37}', 2.4),
                     (f'M{cx - 9} {y + 31} Q{cx} {y + 33} {cx + 9} {y + 31}', 2.4)]
        elif style == 'almond':
            eye = smooth([(cx - 25 * s, y + 3), (cx - 14 * s, y - 16), (cx + 4 * s, y - 23), (cx + 22 * s, y - 18),
                          (cx + 29 * s, y - 8, 'c'), (cx + 18 * s, y + 12), (cx, y + 19), (cx - 16 * s, y + 14)])
            ir = ellipse_d(cx + 1 * s, y + 0, 15, 19)
            pupil = ellipse_d(cx + 1 * s, y + 1, 6.5, 9)
            lights = (f'<path d="{ellipse_d(cx - 6, y - 7, 5.5, 6.5)}" fill="#ffffff"/>'
                      f'<path d="{circle_d(cx + 7, y + 8, 2.8)}" fill="#ffffff"/>')
            lashes = [(f'M{cx - 27 * s} {y + 3} Q{cx - 16 * s} {y - 22} {cx + 4 * s} {y - 25}'
                       f' Q{cx + 22 * s} {y - 24} {cx + 31 * s} {y - 10}', 5),
                      (f'M{cx + 24 * s} {y - 20} Q{cx + 31 * s} {y - 27} {cx + 37 * s} {y - 26}', 3.2),
                      (f'M{cx + 29 * s} {y - 12} Q{cx + 36 * s} {y - 16} {cx + 41 * s} {y - 14}', 3.2),
                      (f'M{cx + 14 * s} {y - 24} Q{cx + 19 * s} {y - 32} {cx + 25 * s} {y - 33}', 2.8)]
            lower = [(f'M{cx - 14 * s} {y + 16} Q{cx + 2 * s} {y + 24} {cx + 20 * s} {y + 13}', 2.2)]
        else:  # dreamy
            eye = smooth([(cx - 23, y), (cx - 19, y - 21), (cx, y - 30), (cx + 19, y - 21), (cx + 23, y),
                          (cx + 18, y + 21), (cx, y + 29), (cx - 18, y + 21)])
            ir = ellipse_d(cx + s, y + 3, 18, 24)
            pupil = ellipse_d(cx + s, y + 5, 7, 9)
            lights = (f'<path d="{heart_d(cx - 6, y - 7, 8)}" fill="#ffffff"/>'
                      f'<path d="{heart_d(cx + 8, y + 13, 3.6)}" fill="#ffffff"/>'
                      f'<path d="{circle_d(cx - 8, y + 16, 2)}" fill="#ffffff" fill-opacity="0.8"/>')
            lashes = [(f'M{cx - 25} {y - 4} Q{cx - 20} {y - 31} {cx} {y - 32}'
                       f' Q{cx + 20} {y - 31} {cx + 25} {y - 4}', 5.5),
                      (f'M{cx + 22 * s} {y - 17} L{cx + 30 * s} {y - 24}', 3.6),
                      (f'M{cx + 12 * s} {y - 28} L{cx + 17 * s} {y - 36}', 3.2)]
            lower = [(f'M{cx + 14 * s} {y + 24} L{cx + 18 * s} {y + 30}', 2.4),
                     (f'M{cx - 9} {y + 30} Q{cx} {y + 32} {cx + 9} {y + 30}', 2.4)]
        _eye(whites, iris, line, cx, s, eye, ir, pupil, lights, lashes, lower)
    return on_head({'fixed_whites': whites, 'dye_iris': iris, 'line_eyes': line})


def star_d(cx, cy, r, ri, n=4):
    pts = []
    for i in range(n * 2):
        a = math.pi * i / n - math.pi / 2
        rr = r if i % 2 == 0 else ri
        pts.append(f'{fmt(cx + rr * math.cos(a))} {fmt(cy + rr * math.sin(a))}')
    return 'M' + 'L'.join(pts) + 'Z'


BROW_Y = 192


def brows(style):
    dye = Doc(f'br_{style}_d')
    line = Doc(f'br_{style}_l')
    for side, cx in ((0, EYE_XL), (1, EYE_XR)):
        s = -1 if side == 0 else 1
        # points from the inner end to the outer end (outer = s direction)
        if style == 'soft':
            pts = [(cx - 18 * s, BROW_Y + 2), (cx, BROW_Y - 5), (cx + 20 * s, BROW_Y + 1)]
            th = 6
        elif style == 'raised':
            pts = [(cx - 16 * s, BROW_Y - 6), (cx, BROW_Y - 16), (cx + 19 * s, BROW_Y - 10)]
            th = 6
        elif style == 'stern':
            pts = [(cx - 18 * s, BROW_Y + 8), (cx, BROW_Y - 1), (cx + 20 * s, BROW_Y - 6)]
            th = 8
        elif style == 'arched':
            pts = [(cx - 17 * s, BROW_Y + 5), (cx - 1 * s, BROW_Y - 12), (cx + 22 * s, BROW_Y + 3)]
            th = 4.5
        elif style == 'dots':
            pts = None
        else:  # worried
            pts = [(cx - 18 * s, BROW_Y - 6), (cx, BROW_Y - 2), (cx + 20 * s, BROW_Y + 6)]
            th = 6
        if pts is None:
            # short round brows, one soft oval each, set a little towards the nose
            d = ellipse_d(cx - 6 * s, BROW_Y - 2, 11, 6.5)
        else:
            (x0, y0), (x1, y1), (x2, y2) = pts
            d = (f'M{x0} {y0 - th / 2}Q{x1} {y1 - th} {x2} {y2 - 1}Q{x2 + 2 * s} {y2 + 2} {x2} {y2 + 1}'
                 f'Q{x1} {y1 + th * 0.4} {x0} {y0 + th / 2}Z')
        dye.fill(d, BASE)
        line.stroke(d, w=2.4, color='#26120e', op=0.75)
    return on_head({'dye_brows': dye, 'line_brows': line})


MOUTH_Y = 292


def mouth(style):
    line = Doc(f'mo_{style}')
    fx = Doc(f'mo_{style}_f')
    y = MOUTH_Y
    if style == 'smile':
        line.stroke(f'M283 {y - 2} Q300 {y + 12} 317 {y - 2}', w=4, **FEAT)
    elif style == 'grin':
        d = f'M279 {y - 5} Q300 {y - 2} 321 {y - 5} Q318 {y + 22} 300 {y + 22} Q282 {y + 22} 279 {y - 5}Z'
        fx.fill(d, '#8a3b3b')
        fx.in_clip(d, f'<path d="{ellipse_d(300, y + 22, 13, 9)}" fill="#f08a8a"/>'
                      f'<path d="M276 {y - 8}L324 {y - 8}L322 {y + 2}L278 {y + 2}Z" fill="#ffffff"/>')
        line.stroke(d, w=3.5, **FEAT)
    elif style == 'oh':
        d = ellipse_d(300, y + 6, 9, 11)
        fx.fill(d, '#8a3b3b')
        fx.in_clip(d, f'<path d="{ellipse_d(300, y + 16, 8, 6)}" fill="#f08a8a"/>')
        line.stroke(d, w=3.5, **FEAT)
    elif style == 'cat':
        line.stroke(f'M280 {y - 2} Q288 {y + 9} 300 {y} Q312 {y + 9} 320 {y - 2}', w=4, **FEAT)
    elif style == 'pout':
        line.stroke(f'M287 {y + 4} Q300 {y - 6} 313 {y + 4}', w=4, **FEAT)
        line.stroke(f'M294 {y + 10} Q300 {y + 12} 306 {y + 10}', w=2.2, op=0.45)
    elif style == 'tongue':
        d = f'M292 {y + 3} Q292 {y + 20} 300 {y + 20} Q308 {y + 20} 308 {y + 3}Z'
        fx.fill(d, '#f08a8a')
        line.stroke(d, w=3, **FEAT)
        line.stroke(f'M300 {y + 6} L300 {y + 13}', w=2, op=0.45)
        line.stroke(f'M281 {y - 1} Q300 {y + 10} 319 {y - 1}', w=4, **FEAT)
    out = {}
    if fx.body:
        out['fixed_mouth'] = fx
    out['line_mouth'] = line
    return on_head(out)


def cheeks(style):
    """Face details over the cheeks: blush, freckles, both, or a small sticker."""
    out = {}
    if style in ('blush', 'freckle_blush'):
        dye = Doc(f'ck_{style}_d')
        for cx in (CHEEK_XL, CHEEK_XR):
            dye.add(f'<path d="{ellipse_d(cx, CHEEK_Y, 25, 14)}" fill="{BASE}" fill-opacity="0.55"/>')
            dye.add(f'<path d="{ellipse_d(cx - 3, CHEEK_Y - 2, 15, 8)}" fill="{BASE}" fill-opacity="0.35"/>')
            for k in (-10, 0, 10):
                dye.add(f'<path d="M{cx + k - 3} {CHEEK_Y + 5} L{cx + k + 4} {CHEEK_Y - 5}" stroke="{DEEP}" '
                        f'stroke-width="2.6" stroke-linecap="round" stroke-opacity="0.8"/>')
        out['dye_blush'] = dye
    if style in ('freckles', 'freckle_blush'):
        # a darker shade of the skin, so they suit every skin tone
        fr = Doc(f'ck_{style}_s')
        # across the top of the cheeks, under the eyes, towards the nose
        dots = [(-16, 2, 2.8), (-6, -3, 2.4), (5, 1, 2.9), (15, -2, 2.4), (-10, 9, 2.4), (1, 10, 2.6), (11, 7, 2.2)]
        for cx, side in ((262, 1), (338, -1)):
            for dx, dy, r in dots:
                fr.fill(circle_d(cx + dx * side, 282 + dy, r), '#8c8c8c')
        out['skin_freckles'] = fr
    if style in ('star', 'heart'):
        dye = Doc(f'ck_{style}_d')
        line = Doc(f'ck_{style}_l')
        cx, cy = CHEEK_XR + 8, CHEEK_Y + 4
        if style == 'star':
            pts = []
            for i in range(10):
                a = math.pi * i / 5 - math.pi / 2
                r = 15 if i % 2 == 0 else 7
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            d = smooth(pts, t=0.15)
        else:
            d = heart_d(cx, cy, 11)
        dye.shaded(d, 3, 3)
        line.stroke(d, w=2.6)
        line.stroke(f'M{cx - 6} {cy - 4} Q{cx - 5} {cy - 8} {cx - 1} {cy - 9}', w=2.2, color='#ffffff', op=0.9)
        out['dye_sticker'] = dye
        out['line_sticker'] = line
    return on_head(out)
