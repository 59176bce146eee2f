"""Hairstyles: back layers (behind the body) and front layers (over the forehead)."""
from svglib import *
from body import on_head

# The crown every front layer shares; back layers tuck under it, so the two meet cleanly.
CROWN = [(300, 62), (238, 70), (194, 102), (174, 156), (170, 214)]


def _hair_docs(uid):
    return Doc(uid + '_d'), Doc(uid + '_l')


def _strands(line, paths):
    for p in paths:
        line.stroke(p, w=2.4, op=0.45)


def _shine(line, shape, y=120, band=12, op=0.3):
    # a crescent across the crown, thickest on the lit (left) side, fading out to the right
    band_d = (f'M196 {y + 22} Q250 {y - 26} 352 {y - 14} Q306 {y - 8 + band * 0.3} 220 {y + 22 + band}Z')
    cid = line.clip(shape)
    line.add(f'<g clip-path="url(#{cid})"><path d="{band_d}" fill="#ffffff" fill-opacity="{op}"/></g>')


def back(style):
    d, l = _hair_docs('hb_' + style)
    shapes = []
    if style == 'short':
        shapes.append(smooth(sym([(300, 66), (232, 72), (186, 106), (164, 170), (162, 240), (168, 300),
                                  (182, 334, 'c'), (204, 314), (226, 338, 'c'), (252, 318), (300, 320)])))
    elif style == 'bob':
        shapes.append(smooth(sym([(300, 64), (230, 70), (180, 106), (158, 176), (154, 256), (160, 330),
                                  (176, 362, 'c'), (214, 352), (250, 356, 'c'), (300, 340)])))
    elif style == 'long':
        shapes.append(smooth(sym([(300, 64), (228, 70), (178, 108), (158, 190), (154, 300), (158, 420),
                                  (164, 540), (176, 640, 'c'), (200, 624), (222, 656, 'c'), (250, 620),
                                  (300, 600)])))
    elif style == 'wavy':
        shapes.append(smooth(sym([(300, 64), (226, 70), (176, 110), (154, 190), (146, 270), (158, 340),
                                  (142, 420), (156, 500), (140, 580), (164, 660, 'c'), (196, 640),
                                  (218, 690, 'c'), (246, 640), (300, 620)])))
    elif style == 'twin':
        shapes.append(smooth(sym([(300, 66), (232, 72), (186, 106), (164, 170), (162, 240), (168, 300),
                                  (186, 320, 'c'), (230, 322), (300, 320)])))
        tail = smooth([(176, 134), (140, 150), (116, 230), (110, 340), (120, 460), (138, 560),
                       (150, 620, 'c'), (160, 580), (176, 614, 'c'), (178, 520), (170, 420), (176, 300),
                       (190, 190)])
        shapes += [tail, mirror_d(tail)]
    elif style == 'pony':
        shapes.append(smooth(sym([(300, 66), (232, 72), (186, 106), (164, 170), (162, 240), (168, 300),
                                  (184, 330, 'c'), (230, 322), (300, 320)])))
        shapes.append(smooth([(360, 76), (420, 70), (462, 120), (468, 220), (452, 330), (430, 430),
                              (420, 500, 'c'), (404, 452), (398, 500, 'c'), (400, 400), (414, 300),
                              (410, 190), (380, 120)]))
    elif style == 'bun':
        shapes.append(smooth(sym([(300, 66), (232, 72), (186, 106), (164, 170), (162, 240), (168, 300),
                                  (182, 330, 'c'), (230, 322), (300, 320)])))
        shapes.append(circle_d(300, 46, 44))
    elif style == 'braid':
        shapes.append(smooth(sym([(300, 66), (232, 72), (186, 106), (164, 170), (162, 240), (168, 300),
                                  (184, 326, 'c'), (230, 322), (300, 320)])))
        for side in (0, 1):
            segs = []
            for k in range(7):
                cy = 300 + k * 44
                cx = 168 + k * 1.5
                seg = ellipse_d(cx, cy, 22 - k * 1.2, 28)
                segs.append(seg if side == 0 else mirror_d(seg))
            shapes += segs
    for i, s in enumerate(shapes):
        d.shaded(s, 14, 8)
    l.outlines(shapes)
    if style in ('long', 'wavy'):
        _strands(l, ['M186 200 Q170 380 190 600', mirror_d('M186 200 Q170 380 190 600'),
                     'M172 300 Q162 440 182 620', mirror_d('M172 300 Q162 440 182 620')])
    if style == 'twin':
        for side in (0, 1):
            p = ['M150 220 Q136 360 160 560', 'M168 240 Q160 380 170 520']
            _strands(l, p if side == 0 else [mirror_d(x) for x in p])
    if style == 'pony':
        _strands(l, ['M430 140 Q444 260 420 420', 'M410 170 Q420 300 410 400'])
    if style == 'bun':
        _strands(l, ['M270 40 Q300 20 330 40', 'M266 60 Q300 40 334 60'])
    out = {'dye_hair': d, 'line_hair': l}
    if style in ('twin', 'pony', 'braid'):
        ties = Doc('hb_' + style + '_t')
        if style == 'twin':
            for cx in (176, 424):
                ties.fill(ellipse_d(cx, 154, 17, 13), '#f27d97')
                ties.stroke(ellipse_d(cx, 154, 17, 13), w=3)
        elif style == 'pony':
            ties.fill(ellipse_d(394, 96, 15, 18), '#f27d97')
            ties.stroke(ellipse_d(394, 96, 15, 18), w=3)
        else:
            for cx in (176, 424):
                ties.fill(ellipse_d(cx, 586, 15, 11), '#f27d97')
                ties.stroke(ellipse_d(cx, 586, 15, 11), w=3)
        out['fixed_ties'] = ties
    return on_head(out)


def front(style):
    d, l = _hair_docs('hf_' + style)
    sym_shape = True
    if style == 'bangs':
        half = CROWN + [(168, 250), (176, 300), (192, 318, 'c'), (202, 262), (208, 196), (222, 170),
                        (230, 200, 'c'), (246, 154), (262, 186, 'c'), (276, 150), (292, 182, 'c'),
                        (300, 170)]
    elif style == 'crop':
        half = CROWN[:4] + [(178, 200), (186, 230, 'c'), (196, 186), (212, 150), (224, 168, 'c'),
                            (240, 134), (258, 160, 'c'), (272, 128), (290, 150, 'c'), (300, 130)]
    elif style == 'parted':
        half = CROWN + [(168, 260), (172, 330), (188, 360, 'c'), (200, 300), (206, 230), (222, 180),
                        (250, 132), (288, 104), (300, 96, 'c')]
    elif style == 'hime':
        half = CROWN + [(170, 280), (172, 380), (180, 420, 'c'), (212, 420, 'c'), (212, 300), (214, 190),
                        (216, 176, 'c'), (300, 176, 'c')]
    elif style == 'curl':
        half = CROWN + [(166, 236), (172, 278), (190, 296), (204, 272), (198, 232), (214, 200),
                        (230, 184), (248, 192), (262, 176), (282, 186), (300, 174)]
    else:
        sym_shape = False
    if sym_shape:
        shape = smooth(sym(half))
    else:  # side-swept: a long fringe from the right crown over the left brow
        shape = smooth([(300, 62), (364, 70), (406, 102), (426, 156), (430, 214), (432, 270), (424, 300, 'c'),
                        (404, 254), (392, 196), (376, 168, 'c'), (340, 166), (300, 172), (262, 186),
                        (232, 210), (210, 240), (196, 268, 'c'), (186, 226), (176, 200), (172, 156),
                        (194, 102), (238, 70)])
    d.shaded(shape, 12, 10)
    # a soft shadow band where the fringe meets the crown
    l.stroke(shape)
    _shine(l, shape, y=108 if style != 'crop' else 96)
    if style == 'bangs':
        _strands(l, ['M246 104 Q236 130 246 154', 'M276 98 Q272 124 276 150',
                     mirror_d('M246 104 Q236 130 246 154'), mirror_d('M276 98 Q272 124 276 150'),
                     'M186 220 Q184 260 190 300', mirror_d('M186 220 Q184 260 190 300')])
    elif style == 'parted':
        _strands(l, ['M300 70 Q296 86 300 96', 'M262 100 Q222 150 204 260', mirror_d('M262 100 Q222 150 204 260')])
    elif style == 'hime':
        _strands(l, ['M240 120 L240 176', 'M270 112 L270 176', mirror_d('M240 120 L240 176'),
                     mirror_d('M270 112 L270 176'), 'M190 240 L192 400', mirror_d('M190 240 L192 400')])
    elif style == 'side':
        _strands(l, ['M380 90 Q330 130 250 196', 'M400 120 Q360 150 300 170', 'M416 200 Q420 240 416 280'])
    elif style == 'curl':
        for cx in (212, 246, 280, 320, 354, 388):
            l.stroke(f'M{cx - 8} {150 + (cx % 3) * 4} q8 -10 16 0', w=2.4, op=0.45)
    elif style == 'crop':
        _strands(l, ['M240 90 Q236 110 240 134', mirror_d('M240 90 Q236 110 240 134'), 'M300 80 L300 128'])
    return on_head({'dye_hair': d, 'line_hair': l})
