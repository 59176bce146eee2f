"""Eyes, brows and mouths: several expressions on the body's face."""
from svglib import *
from body import on_head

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
        line.stroke(f'M{cx - 9} {EYE_Y + 30} Q{cx} {EYE_Y + 32} {cx + 9} {EYE_Y + 30}', w=2.5, op=0.5)
    return on_head({'fixed_whites': whites, 'dye_iris': iris, 'line_eyes': line})


def eyes_happy():
    line = Doc('ey_happy')
    for cx in (EYE_XL, EYE_XR):
        line.stroke(f'M{cx - 22} {EYE_Y + 6} Q{cx} {EYE_Y - 22} {cx + 22} {EYE_Y + 6}', w=6, **FEAT)
    return on_head({'line_eyes': line})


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
        else:  # worried
            pts = [(cx - 18 * s, BROW_Y - 6), (cx, BROW_Y - 2), (cx + 20 * s, BROW_Y + 6)]
            th = 6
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
