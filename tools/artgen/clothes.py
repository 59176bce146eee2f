"""Tops, bottoms, one-pieces, socks and shoes, drawn against the body's landmarks."""
from svglib import *
from body import torso_x, leg_x, arm_shape, arm_at, ARM

NECKS = {
    'crew':   [(300, 374), (282, 370), (270, 362), (262, 358, 'c')],
    'scoop':  [(300, 410), (276, 402), (262, 384), (256, 366, 'c')],
    'vee':    [(300, 430, 'c'), (268, 380), (262, 362, 'c')],
    'high':   [(300, 340), (280, 340, 'c'), (278, 356), (264, 366, 'c')],
    'square': [(300, 404, 'c'), (262, 404, 'c'), (258, 380), (256, 368, 'c')],
}


def torso_piece(neck, hem_y, pad=8, flare=10, hem_wave=0, shoulder=True):
    half = list(NECKS[neck])
    if shoulder:
        half += [(238 - pad * 0.6, 376), (228 - pad, 398)]
    ys = [y for y in (440, 490, 540, 590, 640, 700, 760, 820, 880, 940) if y < hem_y - 20]
    span = max(1, hem_y - 400)
    for y in ys:
        f = max(0, (y - 420) / span) ** 1.6
        half.append((torso_x(y) - pad - flare * f, y))
    hx = torso_x(min(hem_y, 640)) - pad - flare
    half.append((hx, hem_y, 'c'))
    if hem_wave:
        n = 4
        for k in range(1, n):
            x = hx + (300 - hx) * k / n
            half.append((x, hem_y + (hem_wave if k % 2 else 0)))
    half.append((300, hem_y + 3))
    return smooth(sym(half))


def sleeve_pair(y_end, pad=6, flare=0, hem_curve=6):
    s = arm_shape(y_end, pad=pad, flare=flare, top_pad=2, hem_curve=hem_curve)
    return s, mirror_d(s)


def strap_pair(x_top=262, x_bot=258, w=10, y0=364, y1=420):
    s = (f'M{x_top - w / 2} {y0} L{x_top + w / 2} {y0} L{x_bot + w / 2} {y1} L{x_bot - w / 2} {y1} Z')
    return s, mirror_d(s)


def build(uid, shapes, shade=(14, 8), details=(), fixed=None, fixed_lines=True, extra_line=None):
    """shapes: list of d (or (d, dx, dy)). Returns {'dye_main', ['fixed_*'], 'line_main'}."""
    dye, line = Doc(uid + '_d'), Doc(uid + '_l')
    ds = []
    for s in shapes:
        if isinstance(s, tuple):
            d, dx, dy = s
        else:
            d, (dx, dy) = s, shade
        dye.shaded(d, dx, dy)
        ds.append(d)
    line.outlines(ds)
    for det in details:
        if isinstance(det, tuple):
            line.stroke(det[0], w=det[1], op=det[2] if len(det) > 2 else 0.5)
        else:
            line.stroke(det, w=2.4, op=0.5)
    if extra_line:
        extra_line(line)
    out = {'dye_main': dye}
    if fixed:
        fx = Doc(uid + '_f')
        for d, color in fixed:
            fx.fill(d, color)
            if fixed_lines:
                fx.stroke(d, w=2.6, op=0.7)
        out['fixed_trim'] = fx
    out['line_main'] = line
    return out


def pattern(uid, base_images, kind, colors):
    """A pattern dye set: the dyeable image with a full-colour print, shading kept."""
    src = base_images['dye_main']
    doc = Doc(uid + '_' + kind)
    shapes = [b for b in src.body]
    c1, c2 = colors
    pid = doc.nid('p')
    if kind == 'stripe':
        tile = (f'<pattern id="{pid}" width="40" height="26" patternUnits="userSpaceOnUse">'
                f'<rect width="40" height="26" fill="{c1}"/><rect y="0" width="40" height="11" fill="{c2}"/></pattern>')
    elif kind == 'dots':
        tile = (f'<pattern id="{pid}" width="34" height="34" patternUnits="userSpaceOnUse">'
                f'<rect width="34" height="34" fill="{c1}"/><circle cx="9" cy="9" r="5" fill="{c2}"/>'
                f'<circle cx="26" cy="26" r="5" fill="{c2}"/></pattern>')
    elif kind == 'gingham':
        tile = (f'<pattern id="{pid}" width="36" height="36" patternUnits="userSpaceOnUse">'
                f'<rect width="36" height="36" fill="{c1}"/><rect width="18" height="36" fill="{c2}" fill-opacity="0.45"/>'
                f'<rect width="36" height="18" fill="{c2}" fill-opacity="0.45"/></pattern>')
    elif kind == 'floral':
        tile = (f'<pattern id="{pid}" width="60" height="60" patternUnits="userSpaceOnUse">'
                f'<rect width="60" height="60" fill="{c1}"/>'
                + ''.join(f'<circle cx="{15 + dx}" cy="{15 + dy}" r="5.5" fill="{c2}"/>'
                          for dx, dy in ((0, -6), (6, 0), (0, 6), (-6, 0)))
                + f'<circle cx="15" cy="15" r="3.5" fill="#ffe27a"/>'
                + ''.join(f'<circle cx="{45 + dx}" cy="{45 + dy}" r="5.5" fill="{c2}"/>'
                          for dx, dy in ((0, -6), (6, 0), (0, 6), (-6, 0)))
                + f'<circle cx="45" cy="45" r="3.5" fill="#ffe27a"/></pattern>')
    elif kind == 'plaid':
        tile = (f'<pattern id="{pid}" width="48" height="48" patternUnits="userSpaceOnUse">'
                f'<rect width="48" height="48" fill="{c1}"/><rect x="16" width="12" height="48" fill="{c2}" fill-opacity="0.5"/>'
                f'<rect y="16" width="48" height="12" fill="{c2}" fill-opacity="0.5"/>'
                f'<rect x="38" width="3" height="48" fill="#ffffff" fill-opacity="0.6"/></pattern>')
    doc.defs.append(tile)
    doc.defs += src.defs
    # same geometry: the print in the lit areas, multiplied down in the shadow rim
    doc.add(f'<g>{"".join(shapes)}</g>'.replace(f'fill="{BASE}"', f'fill="url(#{pid})"')
            .replace(f'fill="{SHADE}"', f'fill="url(#{pid})" filter="url(#{pid}s)"'))
    doc.defs.append(f'<filter id="{pid}s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                    f'values="0.8 0 0 0 0 0 0.8 0 0 0 0 0 0.82 0 0 0 0 0 1 0"/></filter>')
    return doc


# ---------------------------------------------------------------------------------- tops

def top(style):
    u = 'tp_' + style
    if style == 'tee':
        body = torso_piece('crew', 640, pad=9, flare=12)
        sl, sr = sleeve_pair(468, pad=9, flare=8)
        return build(u, [body, sl, sr], details=['M276 372 Q300 384 324 372'])
    if style == 'stripe_tee':
        body = torso_piece('crew', 636, pad=8, flare=8)
        sl, sr = sleeve_pair(612, pad=5)
        return build(u, [body, sl, sr], details=['M276 372 Q300 384 324 372', 'M190 596 L222 596',
                                                  mirror_d('M190 596 L222 596')])
    if style == 'cami':
        body = torso_piece('square', 630, pad=7, flare=10, shoulder=False)
        body = smooth(sym([(300, 404, 'c'), (256, 404, 'c'), (250, 420), (246, 470), (252, 540),
                           (240, 600), (236, 630, 'c'), (270, 634), (300, 636)]))
        a, b = strap_pair(262, 258, 8, 358, 410)
        return build(u, [body, a, b], details=['M260 404 Q300 396 340 404'])
    if style == 'crop':
        body = torso_piece('scoop', 520, pad=8, flare=4)
        sl, sr = sleeve_pair(446, pad=8, flare=6)
        return build(u, [body, sl, sr])
    if style == 'blouse':
        body = torso_piece('high', 646, pad=10, flare=14)
        sl, sr = sleeve_pair(600, pad=12, flare=10, hem_curve=8)
        cuffl = smooth([(184, 592), (224, 596), (226, 620, 'c'), (186, 618, 'c')])
        collar = smooth(sym([(300, 352), (284, 342), (262, 354), (246, 384, 'c'), (278, 392), (300, 372, 'c')]))
        return build(u, [body, sl, sr, cuffl, mirror_d(cuffl), collar],
                     details=['M300 372 L300 640', 'M240 470 Q250 520 246 600', mirror_d('M240 470 Q250 520 246 600')],
                     fixed=[(circle_d(300, 420, 5), '#f5e6c8'), (circle_d(300, 480, 5), '#f5e6c8'),
                            (circle_d(300, 540, 5), '#f5e6c8')])
    if style == 'hoodie':
        hood = smooth(sym([(300, 340), (268, 338), (238, 350), (226, 376), (250, 392), (300, 398)]))
        body = torso_piece('crew', 664, pad=13, flare=10)
        sl, sr = sleeve_pair(612, pad=10, flare=4)
        pocket = smooth(sym([(300, 560, 'c'), (254, 560, 'c'), (244, 630, 'c'), (300, 630, 'c')]))
        band = f'M{torso_x(640) - 24} 644 L{600 - torso_x(640) + 24} 644'
        return build(u, [hood, body, sl, sr, pocket], details=['M270 376 L262 450', 'M330 376 L338 450', band,
                                                               'M196 596 L226 598', mirror_d('M196 596 L226 598')],
                     fixed=[(circle_d(262, 454, 5), '#fbf3e6'), (circle_d(338, 454, 5), '#fbf3e6')])
    if style == 'sailor':
        body = torso_piece('vee', 640, pad=9, flare=10)
        sl, sr = sleeve_pair(612, pad=7, flare=2)
        collar = smooth(sym([(300, 436, 'c'), (262, 380), (256, 362), (226, 380, 'c'), (224, 420, 'c'), (262, 430)]))
        return build(u, [body, sl, sr, collar],
                     details=[('M230 412 L262 424', 2.6, 0.7), (mirror_d('M230 412 L262 424'), 2.6, 0.7),
                              'M192 590 L224 592', mirror_d('M192 590 L224 592')],
                     fixed=[(smooth([(300, 436), (270, 420), (262, 446), (300, 446)]), '#e8505b'),
                            (smooth([(300, 436), (330, 420), (338, 446), (300, 446)]), '#e8505b'),
                            (smooth([(292, 440), (280, 500, 'c'), (296, 490), (300, 446)]), '#e8505b'),
                            (smooth([(308, 440), (320, 500, 'c'), (304, 490), (300, 446)]), '#e8505b'),
                            (circle_d(300, 442, 8), '#d23e4c')])
    if style == 'knit':
        body = torso_piece('high', 656, pad=14, flare=8)
        sl, sr = sleeve_pair(608, pad=11, flare=6)
        ribs = [f'M{x} 628 L{x - (300 - x) * 0.03} 656' for x in range(232, 372, 12)]
        return build(u, [body, sl, sr], details=['M278 356 Q300 364 322 356', 'M226 628 L374 628'] +
                     [(r, 2, 0.35) for r in ribs] + ['M188 584 L224 586', mirror_d('M188 584 L224 586')] +
                     [(f'M{x} 430 Q{x - 6} 460 {x} 490 Q{x + 6} 520 {x} 550', 2, 0.3) for x in (270, 300, 330)])
    if style == 'jacket':
        inner = smooth(sym([(300, 360), (280, 362, 'c'), (276, 520), (300, 560)]))
        body = torso_piece('vee', 654, pad=12, flare=10)
        sl, sr = sleeve_pair(610, pad=10, flare=2)
        lap = smooth([(262, 362), (248, 380), (266, 450), (292, 520, 'c'), (284, 456), (300, 430)])
        return build(u, [body, sl, sr, lap, mirror_d(lap)],
                     details=['M300 520 L300 652', 'M240 560 L270 560', mirror_d('M240 560 L270 560'),
                              'M192 590 L224 592', mirror_d('M192 590 L224 592')],
                     fixed=[(smooth(sym([(300, 366), (282, 366, 'c'), (290, 430), (300, 436, 'c')])), '#fbf6ee'),
                            (circle_d(300, 580, 6), '#c9a063'), (circle_d(300, 620, 6), '#c9a063')])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- bottoms

def _pants(hem_y, pad, flare=0.0):
    ys = [620, 700, 780, 850, 920, 990, 1040]
    ys = [y for y in ys if y < hem_y - 10]
    outer, inner = [], []
    for y in ys:
        o, i = leg_x(y)
        f = flare * max(0, (y - 700) / max(1, hem_y - 700)) ** 1.5
        outer.append((o - pad - f, y))
        inner.append((min(299, i + pad * 0.4 + f * 0.3), y))
    o, i = leg_x(hem_y)
    pts = [(300, 532), (torso_x(536) - pad + 2, 532, 'c'), (torso_x(590) - pad, 590)] + outer + \
          [(o - pad - flare, hem_y, 'c'), (min(299, i + pad * 0.4 + flare * 0.3), hem_y + 2, 'c')] + inner[::-1][:-1] + \
          [(300, 700, 'c')]
    return smooth(sym(pts))


def bottom(style):
    u = 'bt_' + style
    waist = 'M250 556 Q300 564 350 556'
    if style == 'shorts':
        sh = _pants(720, 10, flare=8)
        return build(u, [sh], details=[waist, 'M300 560 L300 640'])
    if style == 'jeans':
        p = _pants(1040, 7)
        return build(u, [p], details=[waist, 'M300 560 L300 650', 'M256 570 Q266 600 290 600',
                                      mirror_d('M256 570 Q266 600 290 600'), ('M248 1024 L292 1026', 2, 0.4),
                                      (mirror_d('M248 1024 L292 1026'), 2, 0.4)],
                     fixed=[(circle_d(300, 552, 5), '#d6a94a')])
    if style == 'wide':
        p = _pants(1046, 10, flare=26)
        return build(u, [p], details=[waist, 'M262 640 L250 1040', mirror_d('M262 640 L250 1040')])
    if style == 'leggings':
        p = _pants(1034, 2.5)
        return build(u, [p], shade=(9, 6), details=[waist])
    if style in ('skirt', 'pleats', 'long_skirt', 'tutu'):
        hem = {'skirt': 770, 'pleats': 748, 'long_skirt': 980, 'tutu': 712}[style]
        w = {'skirt': 196, 'pleats': 206, 'long_skirt': 190, 'tutu': 170}[style]
        half = [(300, 530), (torso_x(536) - 8, 530, 'c'), (torso_x(590) - 12, 596)]
        if style == 'long_skirt':
            half += [(228, 700), (210, 840), (w, hem, 'c')]
        else:
            half += [(w + (torso_x(590) - 12 - w) * 0.4, (596 + hem) / 2), (w, hem, 'c')]
        n = 6 if style != 'tutu' else 8
        for k in range(1, n):
            x = w + (300 - w) * k / n
            half.append((x, hem + (8 if k % 2 else 0) if style != 'pleats' else hem + (4 if k % 2 else 0)))
        half.append((300, hem + 4))
        sk = smooth(sym(half))
        det = [waist.replace('556', '548').replace('564', '556')]
        shapes = [sk]
        if style == 'pleats':
            det += [(f'M{300 + dx * 0.25} 560 L{300 + dx} {hem}', 2.4, 0.5) for dx in (-80, -50, -20, 20, 50, 80)]
        if style == 'skirt':
            det += ['M262 620 Q244 700 236 760', mirror_d('M262 620 Q244 700 236 760')]
        if style == 'long_skirt':
            det += ['M264 620 Q240 800 230 970', mirror_d('M264 620 Q240 800 230 970'), 'M300 620 L300 980']
        if style == 'tutu':
            layer2 = smooth(sym([(300, 560), (torso_x(590) - 12, 566, 'c'), (186, 660, 'c')] +
                                [(186 + (300 - 186) * k / 8, 660 + (10 if k % 2 else 0)) for k in range(1, 8)] +
                                [(300, 664)]))
            shapes = [sk, (layer2, 10, 8)]
            det += [(f'M{300 + dx * 0.3} 580 L{300 + dx} 700', 2, 0.35) for dx in (-100, -60, -20, 20, 60, 100)]
        return build(u, shapes, details=det)
    if style == 'overall':
        sh = _pants(724, 10, flare=6)
        out = build(u, [sh], details=[waist, 'M300 560 L300 640'])
        bib = Doc(u + '_b')
        bib_d = smooth(sym([(300, 440, 'c'), (256, 440, 'c'), (254, 540), (250, 566, 'c'), (300, 566)]))
        s1 = 'M258 444 L262 360 L276 360 L272 444Z'
        strap = [s1, mirror_d(s1)]
        bib.shaded(bib_d, 10, 8)
        for s in strap:
            bib.shaded(s, 4, 4)
        bl = Doc(u + '_bl')
        bl.outlines([bib_d] + strap)
        bl.stroke(smooth(sym([(300, 470, 'c'), (274, 470, 'c'), (278, 510, 'c'), (300, 510, 'c')])), w=2.4, op=0.5)
        for cx in (265, 335):
            bl.fill(circle_d(cx, 450, 6), '#e5c15a')
            bl.stroke(circle_d(cx, 450, 6), w=2.2, op=0.7)
        out['dye_bib'] = bib
        out['line_bib'] = bl
        return out
    raise KeyError(style)


# ---------------------------------------------------------------------------------- one-pieces

def onepiece(style):
    u = 'op_' + style
    if style == 'sundress':
        bod = smooth(sym([(300, 404, 'c'), (254, 404, 'c'), (248, 470), (254, 540), (236, 640),
                          (206, 760), (190, 810, 'c'), (230, 818), (266, 810), (300, 818)]))
        a, b = strap_pair(262, 258, 8, 358, 412)
        out = build(u, [bod, a, b], details=['M258 404 Q300 396 342 404', 'M250 600 Q230 700 214 800',
                                             mirror_d('M250 600 Q230 700 214 800'), 'M300 580 L300 812'])
        sash = Doc(u + '_s')
        sd = smooth(sym([(300, 530), (252, 528, 'c'), (250, 560, 'c'), (300, 562)]))
        bow = smooth([(300, 546), (326, 530), (342, 540), (340, 560), (326, 566), (300, 552)])
        tails = smooth([(306, 552), (318, 610, 'c'), (330, 604), (314, 552)])
        for d in (tails, sd, bow, mirror_d(bow)):
            sash.shaded(d, 6, 5)
        sl = Doc(u + '_sl')
        sl.outlines([tails, sd, bow, mirror_d(bow)])
        sl.fill(circle_d(300, 548, 8), '#ffffff', op=0.0)
        out['dye_sash'] = sash
        out['line_sash'] = sl
        return out
    if style == 'apron':
        dress = torso_piece('crew', 790, pad=10, flare=60, hem_wave=6)
        sl, sr = sleeve_pair(470, pad=12, flare=14, hem_curve=10)
        apron = smooth(sym([(300, 440, 'c'), (262, 440, 'c'), (260, 540), (238, 640), (224, 756, 'c'),
                            (262, 764), (300, 760)]))
        out = build(u, [dress, sl, sr], details=['M276 372 Q300 384 324 372'],
                    fixed=[(apron, '#fffdf8'), (smooth(sym([(300, 536), (250, 534, 'c'), (250, 550, 'c'), (300, 552)])), '#fffdf8')])
        return out
    if style == 'gown':
        # cut wide and high enough to hide the default tee underneath
        dress = smooth(sym([(300, 374, 'c'), (268, 356, 'c'), (230, 398), (236, 470), (238, 540), (222, 630),
                            (192, 800), (170, 1000, 'c'), (200, 1012), (240, 1004), (270, 1014), (300, 1008)]))
        sl, sr = sleeve_pair(482, pad=17, flare=18, hem_curve=12)  # covers a tee's sleeve underneath
        return build(u, [dress, sl, sr], details=['M252 540 Q300 552 348 540', 'M262 600 Q230 800 212 1000',
                                                  mirror_d('M262 600 Q230 800 212 1000'), 'M300 560 L300 1006',
                                                  'M268 372 Q300 388 332 372'])
    if style == 'raincoat':
        hood = smooth(sym([(300, 336), (264, 334), (232, 348), (218, 376), (250, 394), (300, 400)]))
        coat = torso_piece('crew', 800, pad=14, flare=34)
        sl, sr = sleeve_pair(612, pad=12, flare=6)
        pk = smooth([(232, 660), (270, 660, 'c'), (272, 690, 'c'), (232, 692, 'c')])
        return build(u, [hood, coat, sl, sr, pk, mirror_d(pk)], details=['M300 380 L300 796'],
                     fixed=[(circle_d(310, 430, 6), '#fbf3e6'), (circle_d(310, 500, 6), '#fbf3e6'),
                            (circle_d(310, 570, 6), '#fbf3e6'), (circle_d(310, 640, 6), '#fbf3e6')])
    if style == 'shirtdress':
        dress = torso_piece('vee', 820, pad=10, flare=40)
        sl, sr = sleeve_pair(520, pad=10, flare=6)
        collar = smooth([(300, 430), (262, 360), (246, 372), (272, 420, 'c')])
        belt = smooth(sym([(300, 530), (250, 528, 'c'), (248, 552, 'c'), (300, 554)]))
        return build(u, [dress, sl, sr, collar, mirror_d(collar), belt], details=['M300 430 L300 816'],
                     fixed=[(smooth([(292, 532), (312, 532, 'c'), (312, 552, 'c'), (292, 552, 'c')]), '#c9a063')])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- legwear and shoes

def _leg_band(y0, y1, pad=3, foot=True):
    ys = [y for y in (600, 700, 780, 850, 920, 990, 1030) if y0 < y < min(y1, 1036)]
    outer = [(leg_x(y)[0] - pad, y) for y in [y0] + ys]
    inner = [(min(299.5, leg_x(y)[1] + pad), y) for y in [y0] + ys]
    if foot:
        pts = [(outer[0][0], y0, 'c')] + outer[1:] + [(264, 1040), (248, 1058), (240, 1076, 'c'), (294, 1080, 'c'),
                                                      (296, 1040)] + inner[1:][::-1] + [(inner[0][0], y0, 'c')]
    else:
        o, i = leg_x(y1)
        pts = [(outer[0][0], y0, 'c')] + outer[1:] + [(o - pad, y1, 'c'), (i + pad, y1, 'c')] + inner[1:][::-1] + \
              [(inner[0][0], y0, 'c')]
    d = smooth(pts)
    return d, mirror_d(d)


def socks(style):
    u = 'sk_' + style
    if style == 'ankle':
        a, b = _leg_band(1000, 1080)
        return build(u, [a, b], shade=(6, 5), details=[('M262 1012 L294 1012', 2, 0.4), (mirror_d('M262 1012 L294 1012'), 2, 0.4)])
    if style == 'knee':
        a, b = _leg_band(860, 1080)
        return build(u, [a, b], shade=(7, 5), details=[('M250 880 L294 880', 2.2, 0.45), (mirror_d('M250 880 L294 880'), 2.2, 0.45)])
    if style == 'thigh':
        a, b = _leg_band(730, 1080)
        return build(u, [a, b], shade=(7, 5), details=[('M242 752 L298 752', 2.2, 0.45), (mirror_d('M242 752 L298 752'), 2.2, 0.45)])
    if style == 'tights':
        a, b = _leg_band(620, 1080, pad=2)
        top = smooth(sym([(300, 548), (torso_x(552) - 2, 548, 'c'), (torso_x(600) - 2, 600), (238, 650),
                          (250, 690), (300, 706)]))
        return build(u, [top, a, b], shade=(7, 5))
    if style == 'warmers':
        a, b = _leg_band(900, 1040, pad=9, foot=False)
        return build(u, [a, b], shade=(8, 6), details=[(f'M250 {y} Q272 {y + 6} 300 {y}', 2, 0.35) for y in (930, 960, 990, 1020)]
                     + [(mirror_d(f'M250 {y} Q272 {y + 6} 300 {y}'), 2, 0.35) for y in (930, 960, 990, 1020)])
    raise KeyError(style)


def shoes(style):
    u = 'sh_' + style
    if style == 'sneaker':
        s = smooth([(262, 1028), (292, 1026), (300, 1048), (300, 1070, 'c'), (234, 1070, 'c'), (236, 1054), (254, 1044)])
        sole = 'M232 1066 L302 1066 L302 1080 L234 1080 Q228 1074 232 1066Z'
        return build(u, [s, mirror_d(s)], shade=(7, 6),
                     details=['M258 1040 L276 1036', 'M254 1050 L274 1046', mirror_d('M258 1040 L276 1036'),
                              mirror_d('M254 1050 L274 1046')],
                     fixed=[(sole, '#fbf7f0'), (mirror_d(sole), '#fbf7f0')])
    if style == 'boots':
        s = smooth([(250, 880, 'c'), (296, 880, 'c'), (298, 960), (300, 1040), (302, 1078, 'c'), (232, 1078, 'c'),
                    (236, 1056), (254, 1036), (252, 960)])
        return build(u, [s, mirror_d(s)], shade=(9, 6),
                     details=['M250 900 L296 900', mirror_d('M250 900 L296 900'), ('M234 1068 L300 1068', 2.4, 0.6),
                              (mirror_d('M234 1068 L300 1068'), 2.4, 0.6)])
    if style == 'rainboots':
        s = smooth([(246, 850, 'c'), (300, 850, 'c'), (300, 960), (302, 1040), (304, 1078, 'c'), (230, 1078, 'c'),
                    (232, 1050), (250, 1030), (248, 940)])
        out = build(u, [s, mirror_d(s)], shade=(9, 6),
                    details=[('M232 1066 L302 1066', 2.4, 0.6), (mirror_d('M232 1066 L302 1066'), 2.4, 0.6)])
        out['line_main'].highlight(s, 7, 5, op=0.5)
        out['line_main'].highlight(mirror_d(s), 7, 5, op=0.5)
        return out
    if style == 'sandal':
        sole = smooth([(238, 1070), (298, 1068), (300, 1080, 'c'), (236, 1080, 'c')])
        st = [f'M244 1056 L296 1044 L298 1054 L250 1066Z', f'M262 1026 L292 1024 L294 1034 L264 1036Z']
        return build(u, [sole, mirror_d(sole)] + st + [mirror_d(x) for x in st], shade=(3, 3))
    if style in ('loafer', 'maryjane', 'flats'):
        s = smooth([(258, 1042), (294, 1040), (300, 1058), (300, 1080, 'c'), (236, 1080, 'c'), (236, 1066), (246, 1054)])
        det = [('M236 1074 L300 1074', 2.2, 0.5), (mirror_d('M236 1074 L300 1074'), 2.2, 0.5)]
        shapes = [s, mirror_d(s)]
        fixed = None
        if style == 'loafer':
            det += ['M256 1052 Q274 1060 292 1050', mirror_d('M256 1052 Q274 1060 292 1050')]
        if style == 'maryjane':
            st = 'M262 1032 L294 1030 L294 1040 L262 1042Z'
            shapes += [st, mirror_d(st)]
            fixed = [(circle_d(288, 1036, 4), '#e8d9b0'), (circle_d(312, 1036, 4), '#e8d9b0')]
        if style == 'flats':
            fixed = [(smooth([(252, 1050), (262, 1044), (272, 1050), (262, 1056)]), '#fbf3e6'),
                     (smooth([(348, 1050), (338, 1044), (328, 1050), (338, 1056)]), '#fbf3e6')]
        return build(u, shapes, shade=(7, 5), details=det, fixed=fixed)
    raise KeyError(style)
