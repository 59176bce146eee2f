"""More to wear: tops, bottoms, one-pieces, legwear and shoes beyond the first wardrobe, built
with the first pieces' builders (clothes.py).

They are drafted on a reference figure: the levels in REF, named as the body names its landmarks.
Every height a piece uses is carried to the body's landmark of the same name (in between, in
proportion; beyond the ends, unchanged distances), so the pieces follow the body when it is
redrawn. The body's own outlines (torso_x, leg_x, arm_at) and the first pieces' builders are
asked at the carried height."""
import re

from svglib import *
import body
import clothes
from clothes import strap_pair, build

REF = [('NECK_BASE_Y', 362), ('SHOULDER_Y', 388), ('CHEST_Y', 440), ('ELBOW_Y', 506), ('WAIST_Y', 540),
       ('WRIST_Y', 618), ('HIP_Y', 640), ('CROTCH_Y', 700), ('KNEE_Y', 842), ('ANKLE_Y', 1036), ('SOLE_Y', 1080)]
_FROM = [y for _, y in REF]
_TO = [getattr(body, name, y) for name, y in REF]


def _carry(y, a, b):
    if y <= a[0]:
        return b[0] + (y - a[0])
    for (a0, a1), (b0, b1) in zip(zip(a, a[1:]), zip(b, b[1:])):
        if y <= a1:
            return b0 + (y - a0) * (b1 - b0) / (a1 - a0)
    return b[-1] + (y - a[-1])


def fit_y(y):
    """A reference height on the body."""
    return _carry(y, _FROM, _TO)


def unfit_y(y):
    return _carry(y, _TO, _FROM)


def _map_d(d, f):
    out = []
    for cmd, args in re.findall(r'([MLCQZA])([^MLCQZA]*)', d.replace(',', ' ')):
        nums = [float(v) for v in re.findall(r'-?\d*\.?\d+(?:e-?\d+)?', args)]
        if cmd == 'Z':
            out.append('Z')
            continue
        if cmd == 'A':
            for j in range(0, len(nums), 7):
                nums[j + 6] = f(nums[j + 6])
        else:
            for j in range(1, len(nums), 2):
                nums[j] = f(nums[j])
        out.append(cmd + ' '.join(fmt(v) for v in nums))
    return ''.join(out)


def fit_d(d):
    return _map_d(d, fit_y)


def unfit_d(d):
    return _map_d(d, unfit_y)


def fit_images(images):
    """Carries a piece drawn on the reference figure onto the body."""
    for doc in images.values():
        for lst in (doc.body, doc.defs):
            lst[:] = [re.sub(r' d="([^"]*)"', lambda m: f' d="{fit_d(m.group(1))}"', x) for x in lst]
    return images


def _fitted(fn):
    def run(style):
        return fit_images(fn(style))
    run.__doc__ = fn.__doc__
    return run


# The body and the builders, asked in reference heights.
def torso_x(y):
    return body.torso_x(fit_y(y))


def leg_x(y):
    return body.leg_x(fit_y(y))


def arm_at(y):
    return body.arm_at(fit_y(y))


def torso_piece(neck, hem_y, **kw):
    return unfit_d(clothes.torso_piece(neck, fit_y(hem_y), **kw))


def sleeve_pair(y_end, **kw):
    return tuple(unfit_d(s) for s in clothes.sleeve_pair(fit_y(y_end), **kw))


def _pants(hem_y, pad, flare=0.0):
    return unfit_d(clothes._pants(fit_y(hem_y), pad, flare))


def _leg_band(y0, y1, pad=3, foot=True):
    return tuple(unfit_d(s) for s in clothes._leg_band(fit_y(y0), fit_y(y1), pad=pad, foot=foot))


NECK_Y, SHOULDER_Y, CHEST_Y, ELBOW_Y, WAIST_Y, WRIST_Y, HIP_Y, CROTCH_Y, KNEE_Y, ANKLE_Y, SOLE_Y = _FROM
CREAM = '#fbf6ee'
GOLD = '#d8b25a'


def _hem_across(y, pad=10):
    """A line across the torso at y (a band or a seam)."""
    return f'M{fmt(torso_x(y) - pad)} {fmt(y)} Q300 {fmt(y + 8)} {fmt(600 - torso_x(y) + pad)} {fmt(y)}'


def _cuff(y, pad=6, h=18):
    x, w = arm_at(y)
    c = smooth([(x - w / 2 - pad - 1, y - h, 'c'), (x + w / 2 + pad + 1, y - h, 'c'), (x + w / 2 + pad + 1, y, 'c'),
                (x - w / 2 - pad - 1, y, 'c')])
    return c, mirror_d(c)


def _skirt(hem, w, waist=None, n=6, wave=8, top=None):
    """A skirt from the waist (or `top`) flaring out to half-width `w` at `hem`."""
    y0 = top or (waist or WAIST_Y - 10)
    half = [(300, y0), (torso_x(y0 + 6) - 8, y0, 'c'), (torso_x(590) - 12, 596)]
    half += [(w + (torso_x(590) - 12 - w) * 0.4, (596 + hem) / 2), (w, hem, 'c')]
    for k in range(1, n):
        half.append((w + (300 - w) * k / n, hem + (wave if k % 2 else 0)))
    half.append((300, hem + wave / 2))
    return smooth(sym(half))


def _cuff_line(y, pad=6):
    """A line across the (left) sleeve at y."""
    x, w = arm_at(y)
    return f'M{fmt(x - w / 2 - pad + 2)} {fmt(y)} L{fmt(x + w / 2 + pad - 2)} {fmt(y + 2)}'


def _sym_pair(d):
    return [d, mirror_d(d)]


# ---------------------------------------------------------------------------------- tops

@_fitted
def top(style):
    u = 'tq_' + style
    neck_line = 'M276 372 Q300 384 324 372'
    if style == 'tank':
        # the sides stand off the torso as far as a waistband does, so no bottom shows beside the hem
        side = [(torso_x(y) - pad, y) for y, pad in ((470, 4), (540, 7), (600, 11))]
        bod = smooth(sym([(300, 404, 'c'), (262, 396, 'c'), (250, 424)] + side +
                         [(torso_x(HIP_Y - 6) - 13, HIP_Y - 6, 'c'), (270, HIP_Y - 2), (300, HIP_Y)]))
        a, b = strap_pair(264, 258, 14, 366, 412)
        return build(u, [a, b, bod], details=['M258 402 Q300 418 342 402'])
    if style == 'longsleeve':
        bod = torso_piece('crew', HIP_Y - 2, pad=9, flare=10)
        sl, sr = sleeve_pair(WRIST_Y - 6, pad=7, flare=3)
        return build(u, [bod, sl, sr], details=[neck_line, *_sym_pair(_cuff_line(WRIST_Y - 22, 7))])
    if style == 'turtleneck':
        bod = torso_piece('high', HIP_Y + 8, pad=11, flare=8)
        sl, sr = sleeve_pair(WRIST_Y - 4, pad=9, flare=4)
        roll = smooth(sym([(300, 326), (274, 326, 'c'), (270, 366, 'c'), (300, 372)]))
        ribs = [(f'M{x} 332 L{x} 366', 1.8, 0.35) for x in range(280, 324, 8)]
        return build(u, [bod, sl, sr, roll], details=ribs + [_hem_across(HIP_Y - 14, 10),
                                                              *_sym_pair(_cuff_line(WRIST_Y - 26, 9))])
    if style == 'cardigan':
        bod = torso_piece('vee', HIP_Y + 6, pad=12, flare=10)
        sl, sr = sleeve_pair(WRIST_Y - 4, pad=10, flare=4)
        cl, cr = _cuff(WRIST_Y - 4, pad=10)
        inner = smooth(sym([(300, 366), (282, 366, 'c'), (292, 428), (300, 434, 'c')]))
        out = build(u, [bod, sl, sr, cl, cr], details=[f'M300 430 L300 {HIP_Y + 6}', _hem_across(HIP_Y - 12, 12)],
                    fixed=[(inner, CREAM)] + [(circle_d(308, y, 6), '#f3e1c0') for y in (460, 510, 560, 610)])
        return out
    if style == 'puff_blouse':
        bod = torso_piece('square', HIP_Y - 4, pad=8, flare=12)
        sl, sr = sleeve_pair(ELBOW_Y - 40, pad=22, flare=18, hem_curve=14)
        ruffle = smooth(sym([(300, 400), (258, 398, 'c'), (256, 414, 'c')] +
                            [(256 + 44 * k / 5, 414 + (5 if k % 2 else 0)) for k in range(1, 5)] + [(300, 416)]))
        return build(u, [bod, sl, sr, ruffle], details=['M214 410 Q222 430 218 450', mirror_d('M214 410 Q222 430 218 450'),
                                                        *_sym_pair(_cuff_line(ELBOW_Y - 50, 18))])
    if style == 'polo':
        bod = torso_piece('crew', HIP_Y, pad=9, flare=10)
        sl, sr = sleeve_pair(466, pad=9, flare=6)
        band_l, band_r = _cuff(466, pad=9, h=12)
        collar = smooth([(300, 376), (270, 356), (250, 372), (266, 400, 'c'), (296, 384)])
        return build(u, [bod, sl, sr, band_l, band_r, collar, mirror_d(collar)],
                     details=['M300 380 L300 450'],
                     fixed=[(circle_d(300, 404, 4.5), CREAM), (circle_d(300, 432, 4.5), CREAM)])
    if style == 'sweater_vest':
        # a white shirt under a dyed knitted vest
        shirt = Doc(u + '_s')
        sl, sr = sleeve_pair(470, pad=8, flare=6)
        collar = smooth([(300, 378), (272, 356), (252, 366), (268, 398, 'c')])
        vest = torso_piece('vee', HIP_Y + 4, pad=10, flare=8, shoulder=True)
        out = build(u, [vest], details=[_hem_across(HIP_Y - 12, 10)] +
                    [(f'M{x} 440 L{x + 30} 480 L{x} 520 L{x - 30} 480Z', 1.8, 0.3) for x in (262, 338)])
        for d in (sl, sr, collar, mirror_d(collar)):
            shirt.shaded(d, 8, 6, base='#fdfcfa', shade='#e4e0da')
        shirt.outlines([sl, sr, collar, mirror_d(collar)])
        return {'fixed_shirt': shirt, **out}
    if style == 'sweatshirt':
        bod = torso_piece('crew', HIP_Y + 10, pad=14, flare=6)
        sl, sr = sleeve_pair(WRIST_Y - 2, pad=12, flare=2)
        cl, cr = _cuff(WRIST_Y - 2, pad=8, h=20)
        band = smooth(sym([(300, HIP_Y - 10), (torso_x(HIP_Y) - 20, HIP_Y - 12, 'c'), (torso_x(HIP_Y) - 20, HIP_Y + 12, 'c'),
                           (300, HIP_Y + 14)]))
        heart = 'M300 500 C276 484 280 462 292 464 Q298 466 300 472 Q302 466 308 464 C320 462 324 484 300 500Z'
        return build(u, [bod, sl, sr, cl, cr, band], details=[neck_line, 'M278 366 Q300 376 322 366'],
                     fixed=[(heart, '#f28a9b')])
    if style == 'denim_jacket':
        bod = torso_piece('vee', HIP_Y + 2, pad=12, flare=8)
        sl, sr = sleeve_pair(WRIST_Y - 4, pad=10, flare=3)
        cl, cr = _cuff(WRIST_Y - 4, pad=10)
        collar = smooth([(262, 360), (236, 376), (258, 430), (286, 420, 'c'), (270, 380)])
        pocket = smooth([(240, 446, 'c'), (282, 446, 'c'), (280, 470), (262, 480), (242, 470)])
        inner = smooth(sym([(300, 366), (280, 366, 'c'), (290, 460), (300, 470, 'c')]))
        return build(u, [bod, sl, sr, cl, cr, collar, mirror_d(collar), pocket, mirror_d(pocket)],
                     details=[f'M300 470 L300 {HIP_Y}', _hem_across(HIP_Y - 18, 12), 'M236 430 L284 430',
                              mirror_d('M236 430 L284 430')],
                     fixed=[(inner, CREAM)] + [(circle_d(310, y, 5), GOLD) for y in (500, 550, 600)] +
                     [(circle_d(262, 458, 3.5), GOLD), (circle_d(338, 458, 3.5), GOLD)])
    if style == 'peplum':
        bod = smooth(sym([(300, 404, 'c'), (256, 402, 'c'), (250, 430), (246, 470), (252, WAIST_Y), (300, WAIST_Y + 8)]))
        pep = smooth(sym([(300, WAIST_Y - 6), (torso_x(WAIST_Y) - 4, WAIST_Y - 6, 'c'), (torso_x(600) - 26, 612, 'c')] +
                         [(torso_x(600) - 26 + (300 - torso_x(600) + 26) * k / 5, 612 + (8 if k % 2 else 0)) for k in range(1, 5)] +
                         [(300, 616)]))
        sl, sr = sleeve_pair(450, pad=16, flare=14, hem_curve=10)
        return build(u, [sl, sr, bod, pep], details=['M258 404 Q300 396 342 404', 'M270 560 L262 604',
                                                      mirror_d('M270 560 L262 604')])
    if style == 'raglan':
        bod = torso_piece('crew', HIP_Y, pad=9, flare=10)
        sl, sr = sleeve_pair(ELBOW_Y + 30, pad=8, flare=4)
        out = build(u, [bod], details=[neck_line])
        slv = Doc(u + '_v')
        for d in (sl, sr):
            slv.shaded(d, 9, 6)
        sline = Doc(u + '_vl')
        sline.outlines([sl, sr])
        for d in _sym_pair(_cuff_line(ELBOW_Y + 14, 8)):
            sline.stroke(d, w=2.4, op=0.5)
        return {**out, 'dye_sleeve': slv, 'line_sleeve': sline}
    if style == 'bomber':
        bod = torso_piece('crew', HIP_Y - 10, pad=15, flare=2)
        sl, sr = sleeve_pair(WRIST_Y - 8, pad=13, flare=0)
        cl, cr = _cuff(WRIST_Y - 4, pad=6, h=20)
        band = smooth(sym([(300, HIP_Y - 24), (torso_x(HIP_Y) - 14, HIP_Y - 26, 'c'), (torso_x(HIP_Y) - 12, HIP_Y + 2, 'c'),
                           (300, HIP_Y)]))
        neck = smooth(sym([(300, 388), (276, 384, 'c'), (266, 360, 'c'), (300, 368)]))
        return build(u, [bod, sl, sr, cl, cr, band, neck], details=['M300 388 L300 ' + str(HIP_Y - 2),
                                                                     'M240 470 L262 520', mirror_d('M240 470 L262 520')],
                     fixed=[(circle_d(300, 394, 5), '#c9c9d1')])
    if style == 'off_shoulder':
        bod = smooth(sym([(300, 404), (260, 398), (236, 400, 'c'), (240, 440), (246, 480), (252, 540), (240, 600),
                          (234, HIP_Y - 4, 'c'), (270, HIP_Y), (300, HIP_Y + 2)]))
        frill = smooth(sym([(300, 392), (250, 388), (200, 398, 'c'), (196, 432, 'c'), (250, 428), (300, 436)]))
        return build(u, [bod, frill], details=[(f'M{x} 400 L{x + (x - 300) * 0.04} 430', 1.8, 0.35) for x in range(212, 392, 16)])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- bottoms

@_fitted
def bottom(style):
    u = 'bq_' + style
    waist = 'M250 556 Q300 564 350 556'
    if style == 'cargo':
        p = _pants(ANKLE_Y - 6, 10, flare=6)
        o = leg_x(800)[0] - 10
        pk = smooth([(o + 2, 780, 'c'), (o + 34, 780, 'c'), (o + 34, 840, 'c'), (o + 4, 842, 'c')])
        flap = f'M{o + 2} 796 L{o + 34} 796'
        return build(u, [p, pk, mirror_d(pk)], details=[waist, 'M300 560 L300 650', flap, mirror_d(flap)])
    if style == 'culottes':
        p = _pants(KNEE_Y + 60, 10, flare=34)
        return build(u, [p], details=[waist, 'M300 560 L300 660', 'M262 640 L240 890', mirror_d('M262 640 L240 890')])
    if style == 'mini':
        sk = _skirt(CROTCH_Y + 14, 212, n=6, wave=4)
        return build(u, [sk], details=['M250 548 Q300 556 350 548', 'M270 600 L256 700', mirror_d('M270 600 L256 700')])
    if style == 'denim_skirt':
        sk = _skirt(CROTCH_Y + 40, 220, n=2, wave=0)
        return build(u, [sk], details=['M250 548 Q300 556 350 548', 'M300 556 L300 ' + str(CROTCH_Y + 40),
                                       'M258 570 Q266 596 288 596', mirror_d('M258 570 Q266 596 288 596'),
                                       (f'M226 {CROTCH_Y + 28} L374 {CROTCH_Y + 28}', 2, 0.35)],
                     fixed=[(circle_d(300, 546, 5), GOLD)])
    if style == 'tiered':
        t1 = _skirt(650, 222, n=6, wave=5)
        t2 = _skirt(730, 206, n=7, wave=6, top=640)
        t3 = _skirt(820, 190, n=8, wave=7, top=720)
        return build(u, [t3, t2, t1], details=['M250 548 Q300 556 350 548'])
    if style == 'bike_shorts':
        p = _pants(800, 3)
        o, i = leg_x(786)
        hem = f'M{o - 1} 786 L{min(299, i + 2)} 788'
        return build(u, [p], shade=(9, 6), details=[waist, (hem, 2, 0.4), (mirror_d(hem), 2, 0.4)])
    if style == 'joggers':
        p = _pants(ANKLE_Y - 14, 9, flare=-4)
        o, i = leg_x(ANKLE_Y - 14)
        cuff = smooth([(o - 6, ANKLE_Y - 40, 'c'), (min(299, i + 4), ANKLE_Y - 40, 'c'), (min(299, i + 4), ANKLE_Y - 12, 'c'),
                       (o - 6, ANKLE_Y - 12, 'c')])
        band = smooth(sym([(300, 530), (torso_x(536) - 10, 530, 'c'), (torso_x(560) - 10, 560, 'c'), (300, 562)]))
        return build(u, [p, cuff, mirror_d(cuff), band], details=['M300 562 L300 650'],
                     extra_line=lambda l: [l.stroke('M294 560 Q288 586 284 598', w=2.4, op=0.6),
                                           l.stroke('M306 560 Q312 586 316 598', w=2.4, op=0.6)])
    if style == 'flare_pants':
        p = _pants(SOLE_Y - 30, 5, flare=40)
        return build(u, [p], details=[waist, 'M300 560 L300 660'])
    if style == 'pencil':
        half = [(300, WAIST_Y - 10), (torso_x(WAIST_Y) - 8, WAIST_Y - 10, 'c'), (torso_x(600) - 12, 600),
                (torso_x(640) - 10, 660), (238, KNEE_Y - 30), (244, KNEE_Y + 10, 'c'), (300, KNEE_Y + 14)]
        sk = smooth(sym(half))
        return build(u, [sk], details=['M250 548 Q300 556 350 548', f'M300 {KNEE_Y - 40} L300 {KNEE_Y + 12}'])
    if style == 'bubble':
        sk = smooth(sym([(300, WAIST_Y - 10), (torso_x(WAIST_Y) - 8, WAIST_Y - 10, 'c'), (torso_x(590) - 16, 600),
                         (214, 670), (222, 730), (246, 752, 'c'), (300, 756)]))
        return build(u, [sk], details=['M250 548 Q300 556 350 548', 'M262 600 Q246 660 252 730',
                                       mirror_d('M262 600 Q246 660 252 730'), 'M236 738 Q300 752 364 738'])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- one-pieces

@_fitted
def onepiece(style):
    u = 'oq_' + style
    if style == 'pinafore':
        shirt = Doc(u + '_s')
        tee = torso_piece('crew', 560, pad=9, flare=4)
        sl, sr = sleeve_pair(470, pad=10, flare=10, hem_curve=8)
        for d in (tee, sl, sr):
            shirt.shaded(d, 10, 7, base='#fdfcfa', shade='#e4e0da')
        shirt.outlines([tee, sl, sr])
        shirt.stroke('M276 372 Q300 384 324 372', w=2.4, op=0.5)
        bib = smooth(sym([(300, 430, 'c'), (258, 430, 'c'), (254, 520), (248, 540, 'c'), (300, 540)]))
        skirt = _skirt(790, 196, n=6, wave=6, top=528)
        a, b = strap_pair(262, 262, 12, 376, 436)
        out = build(u, [a, b, bib, skirt], details=['M250 540 Q300 548 350 540', 'M262 620 Q246 700 236 780',
                                                    mirror_d('M262 620 Q246 700 236 780')],
                    fixed=[(circle_d(262, 440, 5), GOLD), (circle_d(338, 440, 5), GOLD)])
        return {'fixed_shirt': shirt, **out}
    if style == 'party':
        bod = smooth(sym([(300, 396, 'c'), (256, 392, 'c'), (248, 440), (252, WAIST_Y), (300, WAIST_Y + 6)]))
        skirt = _skirt(820, 170, n=8, wave=10, top=WAIST_Y - 4)
        pet = _skirt(836, 180, n=10, wave=6, top=WAIST_Y + 40)
        sl, sr = sleeve_pair(440, pad=22, flare=16, hem_curve=14)
        out = build(u, [(pet, 8, 6), skirt, sl, sr, bod], details=['M258 396 Q300 388 342 396',
                                                                   'M262 600 Q230 700 214 810', mirror_d('M262 600 Q230 700 214 810')])
        return out
    if style == 'maxi':
        bod = smooth(sym([(300, 404, 'c'), (254, 404, 'c'), (248, 470), (252, 540), (236, 660), (214, 850),
                          (206, ANKLE_Y - 20, 'c'), (250, ANKLE_Y - 10), (300, ANKLE_Y - 16)]))
        a, b = strap_pair(262, 258, 10, 358, 412)
        return build(u, [a, b, bod], details=['M256 404 Q300 396 344 404', 'M252 560 Q300 572 348 560',
                                              'M262 640 Q240 820 232 1010', mirror_d('M262 640 Q240 820 232 1010')])
    if style == 'jumpsuit':
        tor = torso_piece('vee', 620, pad=9, flare=4)
        legs = _pants(ANKLE_Y - 10, 9, flare=14)
        sl, sr = sleeve_pair(450, pad=9, flare=6)
        belt = smooth(sym([(300, 530), (torso_x(532) - 10, 528, 'c'), (torso_x(556) - 10, 554, 'c'), (300, 556)]))
        return build(u, [legs, tor, sl, sr, belt], details=['M300 556 L300 650', 'M300 430 L300 528'],
                     fixed=[(smooth([(290, 530), (310, 530, 'c'), (310, 554, 'c'), (290, 554, 'c')]), GOLD)])
    if style == 'tennis':
        dress = torso_piece('crew', 730, pad=9, flare=30, hem_wave=4)
        collar = smooth([(300, 376), (270, 356), (250, 372), (266, 400, 'c'), (296, 384)])
        return build(u, [dress, collar, mirror_d(collar)],
                     details=['M300 380 L300 440'] + [(f'M{300 + dx * 0.4} 620 L{300 + dx} 734', 2, 0.4) for dx in (-80, -40, 0, 40, 80)],
                     fixed=[(circle_d(300, 404, 4.5), CREAM), (circle_d(300, 428, 4.5), CREAM)])
    if style == 'sweater_dress':
        dress = torso_piece('high', 780, pad=14, flare=14)
        sl, sr = sleeve_pair(WRIST_Y - 2, pad=11, flare=4)
        cl, cr = _cuff(WRIST_Y - 2, pad=8, h=22)
        roll = smooth(sym([(300, 330), (276, 330, 'c'), (272, 366, 'c'), (300, 372)]))
        ribs = [(f'M{x} {752} L{x} {782}', 1.8, 0.35) for x in range(214, 390, 14)]
        return build(u, [dress, sl, sr, cl, cr, roll], details=ribs + ['M214 750 L386 750'] +
                     [(f'M{x} 420 Q{x - 6} 470 {x} 520 Q{x + 6} 570 {x} 620', 2, 0.3) for x in (270, 300, 330)])
    if style == 'ballerina':
        leo = smooth(sym([(300, 396, 'c'), (258, 392, 'c'), (250, 440), (252, 540), (244, 620), (262, 680), (300, 694, 'c')]))
        tutu1 = smooth(sym([(300, 580), (torso_x(600) - 20, 586, 'c'), (150, 680, 'c')] +
                           [(150 + 150 * k / 9, 680 + (10 if k % 2 else 0)) for k in range(1, 9)] + [(300, 684)]))
        tutu2 = smooth(sym([(300, 600), (torso_x(620) - 20, 606, 'c'), (176, 700, 'c')] +
                           [(176 + 124 * k / 8, 700 + (10 if k % 2 else 0)) for k in range(1, 8)] + [(300, 704)]))
        a, b = strap_pair(264, 260, 9, 360, 400)
        out = build(u, [a, b, leo, (tutu1, 10, 8), (tutu2, 10, 8)],
                    details=[(f'M{300 + dx * 0.3} 606 L{300 + dx} 690', 2, 0.35) for dx in (-120, -70, -20, 30, 80, 130)])
        return out
    if style == 'overall_dress':
        shirt = Doc(u + '_s')
        tee = torso_piece('crew', 560, pad=9, flare=4)
        sl, sr = sleeve_pair(468, pad=9, flare=8)
        for d in (tee, sl, sr):
            shirt.shaded(d, 10, 7, base='#fdfcfa', shade='#e4e0da')
        shirt.outlines([tee, sl, sr])
        for y in (400, 430, 460, 490, 520):
            shirt.stroke(f'M{torso_x(y) - 8} {y} Q300 {y + 6} {600 - torso_x(y) + 8} {y}', w=6, color='#9fb8e0', op=0.55)
        bib = smooth(sym([(300, 446, 'c'), (258, 446, 'c'), (256, 530), (250, 548, 'c'), (300, 548)]))
        skirt = _skirt(760, 214, n=2, wave=0, top=540)
        a, b = strap_pair(266, 262, 12, 376, 450)
        return {'fixed_shirt': shirt, **build(u, [a, b, bib, skirt],
                                              details=['M300 556 L300 760', 'M276 470 L324 470 L322 510 L278 510Z'],
                                              fixed=[(circle_d(266, 452, 6), GOLD), (circle_d(334, 452, 6), GOLD)])}
    raise KeyError(style)


# ---------------------------------------------------------------------------------- legwear

@_fitted
def socks(style):
    u = 'sq_' + style
    if style == 'frill':
        a, b = _leg_band(ANKLE_Y - 40, SOLE_Y)
        o, i = leg_x(ANKLE_Y - 40)
        fr = smooth([(o - 10, ANKLE_Y - 52), (i + 6, ANKLE_Y - 52), (i + 8, ANKLE_Y - 34, 'c')] +
                    [(i + 8 - (i - o + 18) * k / 6, ANKLE_Y - 34 + (6 if k % 2 else 0)) for k in range(1, 6)] +
                    [(o - 10, ANKLE_Y - 34, 'c')])
        return build(u, [a, b, fr, mirror_d(fr)], shade=(6, 5))
    if style == 'crew':
        a, b = _leg_band(940, SOLE_Y)
        ribs = [(f'M{x} 944 L{x} 968', 1.6, 0.35) for x in range(258, 296, 7)]
        return build(u, [a, b], shade=(6, 5), details=ribs + [(mirror_d(r[0]), 1.6, 0.35) for r in ribs] +
                     [('M256 970 L296 970', 2, 0.4), (mirror_d('M256 970 L296 970'), 2, 0.4)])
    if style == 'bow_knee':
        a, b = _leg_band(KNEE_Y + 20, SOLE_Y)
        o, i = leg_x(KNEE_Y + 30)
        bx = (o + i) / 2
        bow = smooth([(bx, KNEE_Y + 34), (bx - 22, KNEE_Y + 20), (bx - 24, KNEE_Y + 48), (bx, KNEE_Y + 36),
                      (bx + 22, KNEE_Y + 48), (bx + 22, KNEE_Y + 20)])
        return build(u, [a, b], shade=(7, 5), details=[(f'M{o - 2} {KNEE_Y + 40} L{i + 2} {KNEE_Y + 40}', 2.2, 0.45),
                                                       (mirror_d(f'M{o - 2} {KNEE_Y + 40} L{i + 2} {KNEE_Y + 40}'), 2.2, 0.45)],
                     fixed=[(bow, '#f28a9b'), (mirror_d(bow), '#f28a9b')])
    if style == 'slouch':
        a, b = _leg_band(900, SOLE_Y, pad=8)
        folds = []
        for y in (920, 950, 980, 1010):
            o, i = leg_x(y)
            folds.append((f'M{o - 8} {y} Q{(o + i) / 2} {y + 10} {i + 8} {y - 4}', 2, 0.4))
        return build(u, [a, b], shade=(8, 6), details=folds + [(mirror_d(f[0]), 2, 0.4) for f in folds])
    if style == 'sheer':
        a, b = _leg_band(620, SOLE_Y, pad=1.5)
        top = smooth(sym([(300, 548), (torso_x(552) - 2, 548, 'c'), (torso_x(600) - 2, 600), (238, 650),
                          (250, 690), (300, 706)]))
        out = build(u, [top, a, b], shade=(7, 5))
        # see-through: the leg's own shading shows under it
        out['dye_main'].body = [f'<g opacity="0.5">{"".join(out["dye_main"].body)}</g>']
        return out
    raise KeyError(style)


@_fitted
def shoes(style):
    u = 'sq_' + style
    foot = smooth([(262, ANKLE_Y - 8), (292, ANKLE_Y - 10), (300, ANKLE_Y + 12), (300, SOLE_Y - 10, 'c'), (234, SOLE_Y - 10, 'c'),
                   (236, ANKLE_Y + 18), (254, ANKLE_Y + 8)])
    sole = f'M232 {SOLE_Y - 14} L302 {SOLE_Y - 14} L302 {SOLE_Y} L234 {SOLE_Y} Q228 {SOLE_Y - 6} 232 {SOLE_Y - 14}Z'
    if style == 'hightop':
        s = smooth([(252, ANKLE_Y - 50, 'c'), (294, ANKLE_Y - 52, 'c'), (296, ANKLE_Y + 10), (300, SOLE_Y - 10, 'c'),
                    (234, SOLE_Y - 10, 'c'), (236, ANKLE_Y + 20), (252, ANKLE_Y)])
        toe = smooth([(236, SOLE_Y - 30), (266, SOLE_Y - 36), (300, SOLE_Y - 30), (300, SOLE_Y - 12, 'c'), (234, SOLE_Y - 12, 'c')])
        laces = [f'M262 {y} L288 {y - 4}' for y in (ANKLE_Y - 36, ANKLE_Y - 20, ANKLE_Y - 4, ANKLE_Y + 12)]
        return build(u, [s, mirror_d(s)], shade=(7, 6), details=laces + [mirror_d(x) for x in laces],
                     fixed=[(sole, '#fbf7f0'), (mirror_d(sole), '#fbf7f0'), (toe, '#fbf7f0'), (mirror_d(toe), '#fbf7f0'),
                            (circle_d(256, ANKLE_Y - 30, 7), '#f6f0e4'), (mirror_d(circle_d(256, ANKLE_Y - 30, 7)), '#f6f0e4')])
    if style == 'platform':
        s = smooth([(258, ANKLE_Y + 2), (294, ANKLE_Y), (300, ANKLE_Y + 18), (300, SOLE_Y - 26, 'c'), (236, SOLE_Y - 26, 'c'),
                    (236, ANKLE_Y + 24), (246, ANKLE_Y + 12)])
        strap = f'M256 {ANKLE_Y - 14} L296 {ANKLE_Y - 16} L296 {ANKLE_Y - 4} L256 {ANKLE_Y - 2}Z'
        thick = f'M230 {SOLE_Y - 30} L304 {SOLE_Y - 30} L304 {SOLE_Y} L232 {SOLE_Y} Q226 {SOLE_Y - 14} 230 {SOLE_Y - 30}Z'
        return build(u, [s, mirror_d(s), strap, mirror_d(strap)], shade=(7, 5),
                     fixed=[(thick, '#f4eadc'), (mirror_d(thick), '#f4eadc')],
                     details=[(f'M232 {SOLE_Y - 16} L302 {SOLE_Y - 16}', 2, 0.35), (mirror_d(f'M232 {SOLE_Y - 16} L302 {SOLE_Y - 16}'), 2, 0.35)])
    if style == 'ankle_boots':
        s = smooth([(250, ANKLE_Y - 76, 'c'), (296, ANKLE_Y - 78, 'c'), (298, ANKLE_Y), (302, SOLE_Y - 2, 'c'), (232, SOLE_Y - 2, 'c'),
                    (236, ANKLE_Y + 20), (252, ANKLE_Y)])
        return build(u, [s, mirror_d(s)], shade=(9, 6),
                     details=[f'M250 {ANKLE_Y - 62} L296 {ANKLE_Y - 64}', mirror_d(f'M250 {ANKLE_Y - 62} L296 {ANKLE_Y - 64}'),
                              (f'M234 {SOLE_Y - 12} L300 {SOLE_Y - 12}', 2.4, 0.6), (mirror_d(f'M234 {SOLE_Y - 12} L300 {SOLE_Y - 12}'), 2.4, 0.6)],
                     fixed=[(circle_d(290, ANKLE_Y - 30, 4), GOLD), (mirror_d(circle_d(290, ANKLE_Y - 30, 4)), GOLD)])
    if style == 'pumps':
        s = smooth([(256, ANKLE_Y + 20), (292, ANKLE_Y + 16), (300, ANKLE_Y + 30), (298, SOLE_Y - 2, 'c'), (240, SOLE_Y, 'c'),
                    (238, ANKLE_Y + 34)])
        bow = smooth([(268, ANKLE_Y + 24), (256, ANKLE_Y + 16), (256, ANKLE_Y + 34), (268, ANKLE_Y + 26), (280, ANKLE_Y + 34),
                      (280, ANKLE_Y + 16)])
        return build(u, [s, mirror_d(s)], shade=(7, 5), fixed=[(bow, CREAM), (mirror_d(bow), CREAM)],
                     details=[(f'M242 {SOLE_Y - 6} L298 {SOLE_Y - 6}', 2, 0.45), (mirror_d(f'M242 {SOLE_Y - 6} L298 {SOLE_Y - 6}'), 2, 0.45)])
    if style == 'slippers':
        s = smooth([(266, ANKLE_Y + 6), (296, ANKLE_Y + 4), (304, ANKLE_Y + 30), (304, SOLE_Y - 2, 'c'), (228, SOLE_Y - 2, 'c'),
                    (228, ANKLE_Y + 34), (244, ANKLE_Y + 14)])
        ear = smooth([(250, ANKLE_Y + 14, 'c'), (240, ANKLE_Y - 40), (256, ANKLE_Y - 44), (262, ANKLE_Y + 10, 'c')])
        ear2 = smooth([(270, ANKLE_Y + 10, 'c'), (276, ANKLE_Y - 40), (292, ANKLE_Y - 36), (284, ANKLE_Y + 12, 'c')])
        face = Doc(u + '_f')
        for x in (256, 280):
            for d in (circle_d(x, ANKLE_Y + 24, 3.5), mirror_d(circle_d(x, ANKLE_Y + 24, 3.5))):
                face.fill(d, '#4a3a40')
        for d in _sym_pair(ellipse_d(268, ANKLE_Y + 32, 5, 3.5)):
            face.fill(d, '#f28a9b')
        out = build(u, [ear, ear2, mirror_d(ear), mirror_d(ear2), s, mirror_d(s)], shade=(7, 6))
        out['line_face'] = face
        return out
    if style == 'snow_boots':
        s = smooth([(246, ANKLE_Y - 110, 'c'), (298, ANKLE_Y - 112, 'c'), (300, ANKLE_Y), (304, SOLE_Y - 2, 'c'), (230, SOLE_Y - 2, 'c'),
                    (232, ANKLE_Y + 16), (248, ANKLE_Y - 10)])
        fur = smooth([(240, ANKLE_Y - 128), (270, ANKLE_Y - 136), (304, ANKLE_Y - 128), (306, ANKLE_Y - 96, 'c'), (238, ANKLE_Y - 96, 'c')], t=0.9)
        return build(u, [s, mirror_d(s)], shade=(9, 6),
                     fixed=[(fur, '#fbf4ea'), (mirror_d(fur), '#fbf4ea'), (sole, '#e9dccb'), (mirror_d(sole), '#e9dccb')])
    if style == 'saddle':
        s = smooth([(258, ANKLE_Y + 6), (294, ANKLE_Y + 4), (300, ANKLE_Y + 22), (300, SOLE_Y, 'c'), (236, SOLE_Y, 'c'),
                    (236, ANKLE_Y + 30), (246, ANKLE_Y + 18)])
        saddle = smooth([(252, ANKLE_Y + 12, 'c'), (296, ANKLE_Y + 10, 'c'), (298, ANKLE_Y + 36), (276, ANKLE_Y + 44), (250, ANKLE_Y + 36)])
        return build(u, [s, mirror_d(s)], shade=(7, 5),
                     fixed=[(saddle, '#fbf6ee'), (mirror_d(saddle), '#fbf6ee')],
                     details=[(f'M236 {SOLE_Y - 6} L300 {SOLE_Y - 6}', 2.2, 0.5), (mirror_d(f'M236 {SOLE_Y - 6} L300 {SOLE_Y - 6}'), 2.2, 0.5),
                              f'M266 {ANKLE_Y + 20} L286 {ANKLE_Y + 18}', mirror_d(f'M266 {ANKLE_Y + 20} L286 {ANKLE_Y + 18}')])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- prints

def pattern(uid, base_images, kind, colors):
    """A pattern dye set; the later prints (hearts, stars) here, the first ones in clothes.py."""
    import clothes
    if kind not in ('hearts', 'stars'):
        return clothes.pattern(uid, base_images, kind, colors)
    src = base_images['dye_main']
    doc = Doc(uid + '_' + kind)
    c1, c2 = colors
    pid = doc.nid('p')
    if kind == 'hearts':
        heart = lambda x, y, s: (f'<path d="M{x} {y + 7 * s} C{x - 9 * s} {y + 1 * s} {x - 8 * s} {y - 6 * s} {x - 3.5 * s} {y - 5.5 * s} '
                                 f'Q{x - 1 * s} {y - 5 * s} {x} {y - 2.5 * s} Q{x + 1 * s} {y - 5 * s} {x + 3.5 * s} {y - 5.5 * s} '
                                 f'C{x + 8 * s} {y - 6 * s} {x + 9 * s} {y + 1 * s} {x} {y + 7 * s}Z" fill="{c2}"/>')
        tile = (f'<pattern id="{pid}" width="44" height="44" patternUnits="userSpaceOnUse"><rect width="44" height="44" fill="{c1}"/>'
                + heart(11, 11, 1.0) + heart(33, 33, 1.0) + '</pattern>')
    else:
        def star(x, y, r):
            pts = []
            for i in range(10):
                a = math.pi * i / 5 - math.pi / 2
                rr = r if i % 2 == 0 else r * 0.45
                pts.append(f'{fmt(x + rr * math.cos(a))} {fmt(y + rr * math.sin(a))}')
            return f'<path d="M{"L".join(pts)}Z" fill="{c2}"/>'
        tile = (f'<pattern id="{pid}" width="52" height="52" patternUnits="userSpaceOnUse"><rect width="52" height="52" fill="{c1}"/>'
                + star(13, 13, 7) + star(39, 38, 5) + f'<circle cx="40" cy="12" r="1.6" fill="{c2}"/>'
                f'<circle cx="12" cy="40" r="1.6" fill="{c2}"/></pattern>')
    doc.defs.append(tile)
    doc.defs += src.defs
    doc.add(f'<g>{"".join(src.body)}</g>'.replace(f'fill="{BASE}"', f'fill="url(#{pid})"')
            .replace(f'fill="{SHADE}"', f'fill="url(#{pid})" filter="url(#{pid}s)"'))
    doc.defs.append(f'<filter id="{pid}s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                    f'values="0.8 0 0 0 0 0 0.8 0 0 0 0 0 0.82 0 0 0 0 0 1 0"/></filter>')
    return doc
