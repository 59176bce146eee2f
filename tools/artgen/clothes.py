"""Tops, bottoms, one-pieces, socks and shoes, drawn against the body's landmarks."""
from svglib import *
from body import torso_x, leg_x, arm_shape, arm_at, arm_y, ARM, WAIST_Y, HIP_Y, CROTCH_Y, KNEE_Y, ANKLE_Y

NECKS = {
    'crew':   [(300, 426), (284, 422), (272, 414), (266, 410, 'c')],
    'scoop':  [(300, 462), (276, 454), (262, 436), (258, 418, 'c')],
    'vee':    [(300, 484, 'c'), (270, 432), (264, 412, 'c')],
    'high':   [(300, 388), (279, 388, 'c'), (278, 404), (266, 412, 'c')],
    'square': [(300, 458, 'c'), (262, 458, 'c'), (258, 434), (256, 420, 'c')],
}


def torso_piece(neck, hem_y, pad=8, flare=10, hem_wave=0, shoulder=True):
    half = list(NECKS[neck])
    if shoulder:
        half += [(250 - pad * 0.5, 424), (236 - pad, 442)]
    ys = [y for y in (480, 522, 566, 610, 654, 710, 770, 830, 890, 950, 1010) if y < hem_y - 20]
    span = max(1, hem_y - 450)
    for y in ys:
        f = max(0, (y - 470) / span) ** 1.6
        half.append((torso_x(y) - pad - flare * f, y))
    hx = torso_x(min(hem_y, HIP_Y)) - pad - flare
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


def sleeve_band(y0, y1, pad=6, flare=0.0):
    """A cuff: the arm's width plus pad, between heights y0 and y1 (left arm)."""
    (x0, w0), (x1, w1) = arm_at(y0), arm_at(y1)
    return smooth([(x0 - w0 / 2 - pad - flare, y0, 'c'), (x0 + w0 / 2 + pad + flare * 0.6, y0, 'c'),
                   (x1 + w1 / 2 + pad + flare * 0.6, y1, 'c'), (x1, y1 + 3), (x1 - w1 / 2 - pad - flare, y1, 'c')])


def cuff_line(y, pad=6, flare=0.0):
    x, w = arm_at(y)
    return f'M{fmt(x - w / 2 - pad - flare + 3)} {fmt(y)} L{fmt(x + w / 2 + pad + flare * 0.6 - 3)} {fmt(y + 2)}'


def strap_pair(x_top=264, x_bot=260, w=10, y0=414, y1=470):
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
    doc.place(src.transform, src.line_scale)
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
        body = torso_piece('crew', 664, pad=9, flare=12)
        sl, sr = sleeve_pair(arm_y(0.32), pad=9, flare=8)
        return build(u, [body, sl, sr], details=['M276 422 Q300 434 324 422'])
    if style == 'stripe_tee':
        body = torso_piece('crew', 660, pad=8, flare=8)
        sl, sr = sleeve_pair(arm_y(0.96), pad=5)
        c = cuff_line(arm_y(0.88), pad=5)
        return build(u, [body, sl, sr], details=['M276 422 Q300 434 324 422', c, mirror_d(c)])
    if style == 'cami':
        # the hem stands off the hips as far as a skirt's waist does, so none of it shows beside the hem
        body = smooth(sym([(300, 458, 'c'), (256, 458, 'c'), (250, 474), (torso_x(522) - 3, 522),
                           (torso_x(578) - 7, 578), (torso_x(630) - 13, 630), (torso_x(658) - 14, 658, 'c'),
                           (270, 662), (300, 664)]))
        a, b = strap_pair(264, 260, 8, 412, 464)
        return build(u, [body, a, b], details=['M260 458 Q300 450 340 458'])
    if style == 'crop':
        body = torso_piece('scoop', 556, pad=8, flare=4)
        sl, sr = sleeve_pair(arm_y(0.22), pad=8, flare=6)
        return build(u, [body, sl, sr])
    if style == 'blouse':
        body = torso_piece('high', 672, pad=10, flare=14)
        ye = arm_y(0.9)
        sl, sr = sleeve_pair(ye, pad=12, flare=10, hem_curve=8)
        cuffl = sleeve_band(ye - 10, ye + 14, pad=9)
        collar = smooth(sym([(300, 402), (284, 392), (262, 404), (246, 436, 'c'), (278, 444), (300, 424, 'c')]))
        return build(u, [body, sl, sr, cuffl, mirror_d(cuffl), collar],
                     details=['M300 424 L300 668', 'M242 500 Q250 560 246 640', mirror_d('M242 500 Q250 560 246 640')],
                     fixed=[(circle_d(300, 466, 5), '#f5e6c8'), (circle_d(300, 526, 5), '#f5e6c8'),
                            (circle_d(300, 586, 5), '#f5e6c8')])
    if style == 'hoodie':
        hood = smooth(sym([(300, 390), (268, 388), (240, 402), (228, 428), (252, 444), (300, 450)]))
        body = torso_piece('crew', 690, pad=13, flare=10)
        sl, sr = sleeve_pair(arm_y(0.97), pad=10, flare=4)
        pocket = smooth(sym([(300, 598, 'c'), (254, 598, 'c'), (244, 664, 'c'), (300, 664, 'c')]))
        band = f'M{fmt(torso_x(664) - 24)} 670 L{fmt(600 - torso_x(664) + 24)} 670'
        c = cuff_line(arm_y(0.89), pad=10, flare=4)
        return build(u, [hood, body, sl, sr, pocket], details=['M270 428 L262 500', 'M330 428 L338 500', band,
                                                               c, mirror_d(c)],
                     fixed=[(circle_d(262, 504, 5), '#fbf3e6'), (circle_d(338, 504, 5), '#fbf3e6')])
    if style == 'sailor':
        body = torso_piece('vee', 664, pad=9, flare=10)
        sl, sr = sleeve_pair(arm_y(0.96), pad=7, flare=2)
        collar = smooth(sym([(300, 486, 'c'), (264, 432), (258, 412), (226, 432, 'c'), (224, 470, 'c'), (262, 478)]))
        c = cuff_line(arm_y(0.88), pad=7, flare=2)
        return build(u, [body, sl, sr, collar],
                     details=[('M230 462 L262 474', 2.6, 0.7), (mirror_d('M230 462 L262 474'), 2.6, 0.7),
                              c, mirror_d(c)],
                     fixed=[(smooth([(300, 486), (270, 470), (262, 496), (300, 496)]), '#e8505b'),
                            (smooth([(300, 486), (330, 470), (338, 496), (300, 496)]), '#e8505b'),
                            (smooth([(292, 490), (280, 550, 'c'), (296, 540), (300, 496)]), '#e8505b'),
                            (smooth([(308, 490), (320, 550, 'c'), (304, 540), (300, 496)]), '#e8505b'),
                            (circle_d(300, 492, 8), '#d23e4c')])
    if style == 'knit':
        body = torso_piece('high', 682, pad=14, flare=8)
        sl, sr = sleeve_pair(arm_y(0.94), pad=11, flare=6)
        ribs = [f'M{x} 654 L{fmt(x - (300 - x) * 0.03)} 682' for x in range(232, 372, 12)]
        c = cuff_line(arm_y(0.85), pad=11, flare=6)
        return build(u, [body, sl, sr], details=['M278 404 Q300 412 322 404', 'M226 654 L374 654'] +
                     [(r, 2, 0.35) for r in ribs] + [c, mirror_d(c)] +
                     [(f'M{x} 474 Q{x - 6} 504 {x} 534 Q{x + 6} 564 {x} 594', 2, 0.3) for x in (270, 300, 330)])
    if style == 'jacket':
        body = torso_piece('vee', 682, pad=12, flare=10)
        sl, sr = sleeve_pair(arm_y(0.96), pad=10, flare=2)
        lap = smooth([(264, 412), (250, 430), (266, 500), (292, 566, 'c'), (284, 506), (300, 480)])
        c = cuff_line(arm_y(0.88), pad=10, flare=2)
        return build(u, [body, sl, sr, lap, mirror_d(lap)],
                     details=['M300 566 L300 678', 'M240 606 L270 606', mirror_d('M240 606 L270 606'), c, mirror_d(c)],
                     fixed=[(smooth(sym([(300, 414), (282, 414, 'c'), (290, 478), (300, 484, 'c')])), '#fbf6ee'),
                            (circle_d(300, 600, 6), '#c9a063'), (circle_d(300, 640, 6), '#c9a063')])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- bottoms

def _pants(hem_y, pad, flare=0.0):
    ys = [650, 720, 800, 860, 920, 980, 1030]
    ys = [y for y in ys if y < hem_y - 10]
    outer, inner = [], []
    for y in ys:
        o, i = leg_x(y)
        f = flare * max(0, (y - 720) / max(1, hem_y - 720)) ** 1.5
        outer.append((o - pad - f, y))
        inner.append((min(299, i + pad * 0.4 + f * 0.3), y))
    o, i = leg_x(hem_y)
    pts = [(300, 566), (torso_x(570) - pad + 2, 566, 'c'), (torso_x(620) - pad, 620)] + outer + \
          [(o - pad - flare, hem_y, 'c'), (min(299, i + pad * 0.4 + flare * 0.3), hem_y + 2, 'c')] + inner[::-1][:-1] + \
          [(300, CROTCH_Y + 6, 'c')]
    return smooth(sym(pts))


def bottom(style):
    u = 'bt_' + style
    waist = 'M250 588 Q300 596 350 588'
    if style == 'shorts':
        sh = _pants(792, 10, flare=8)
        return build(u, [sh], details=[waist, 'M300 592 L300 690'])
    if style == 'jeans':
        p = _pants(1046, 7)
        return build(u, [p], details=[waist, 'M300 592 L300 700', 'M256 602 Q266 632 290 632',
                                      mirror_d('M256 602 Q266 632 290 632'), ('M250 1030 L292 1032', 2, 0.4),
                                      (mirror_d('M250 1030 L292 1032'), 2, 0.4)],
                     fixed=[(circle_d(300, 584, 5), '#d6a94a')])
    if style == 'wide':
        p = _pants(1052, 10, flare=26)
        return build(u, [p], details=[waist, 'M262 690 L250 1046', mirror_d('M262 690 L250 1046')])
    if style == 'leggings':
        p = _pants(1038, 2.5)
        return build(u, [p], shade=(9, 6), details=[waist])
    if style in ('skirt', 'pleats', 'long_skirt', 'tutu'):
        hem = {'skirt': 820, 'pleats': 798, 'long_skirt': 1000, 'tutu': 762}[style]
        w = {'skirt': 196, 'pleats': 204, 'long_skirt': 190, 'tutu': 170}[style]
        half = [(300, 562), (torso_x(568) - 8, 562, 'c'), (torso_x(622) - 12, 628)]
        if style == 'long_skirt':
            half += [(228, 740), (210, 870), (w, hem, 'c')]
        else:
            half += [(w + (torso_x(622) - 12 - w) * 0.4, (628 + hem) / 2), (w, hem, 'c')]
        n = 6 if style != 'tutu' else 8
        for k in range(1, n):
            x = w + (300 - w) * k / n
            half.append((x, hem + (8 if k % 2 else 0) if style != 'pleats' else hem + (4 if k % 2 else 0)))
        half.append((300, hem + 4))
        sk = smooth(sym(half))
        det = ['M250 580 Q300 588 350 580']
        shapes = [sk]
        if style == 'pleats':
            det += [(f'M{300 + dx * 0.25} 592 L{300 + dx} {hem}', 2.4, 0.5) for dx in (-80, -50, -20, 20, 50, 80)]
        if style == 'skirt':
            det += ['M262 650 Q244 740 236 810', mirror_d('M262 650 Q244 740 236 810')]
        if style == 'long_skirt':
            det += ['M264 650 Q240 830 230 990', mirror_d('M264 650 Q240 830 230 990'), 'M300 650 L300 1000']
        if style == 'tutu':
            layer2 = smooth(sym([(300, 592), (torso_x(622) - 12, 598, 'c'), (186, 704, 'c')] +
                                [(186 + (300 - 186) * k / 8, 704 + (10 if k % 2 else 0)) for k in range(1, 8)] +
                                [(300, 708)]))
            shapes = [sk, (layer2, 10, 8)]
            det += [(f'M{300 + dx * 0.3} 612 L{300 + dx} 748', 2, 0.35) for dx in (-100, -60, -20, 20, 60, 100)]
        return build(u, shapes, details=det)
    if style == 'overall':
        sh = _pants(796, 10, flare=6)
        out = build(u, [sh], details=[waist, 'M300 592 L300 690'])
        bib = Doc(u + '_b')
        bib_d = smooth(sym([(300, 484, 'c'), (256, 484, 'c'), (254, 574), (250, 598, 'c'), (300, 598)]))
        s1 = 'M258 488 L262 416 L276 416 L272 488Z'
        strap = [s1, mirror_d(s1)]
        bib.shaded(bib_d, 10, 8)
        for s in strap:
            bib.shaded(s, 4, 4)
        bl = Doc(u + '_bl')
        bl.outlines([bib_d] + strap)
        bl.stroke(smooth(sym([(300, 512, 'c'), (274, 512, 'c'), (278, 552, 'c'), (300, 552, 'c')])), w=2.4, op=0.5)
        for cx in (265, 335):
            bl.fill(circle_d(cx, 494, 6), '#e5c15a')
            bl.stroke(circle_d(cx, 494, 6), w=2.2, op=0.7)
        out['dye_bib'] = bib
        out['line_bib'] = bl
        return out
    raise KeyError(style)


# ---------------------------------------------------------------------------------- one-pieces

def onepiece(style):
    u = 'op_' + style
    if style == 'sundress':
        bod = smooth(sym([(300, 458, 'c'), (254, 458, 'c'), (248, 512), (254, 578), (238, 664),
                          (210, 780), (192, 842, 'c'), (230, 850), (266, 842), (300, 850)]))
        a, b = strap_pair(264, 260, 8, 412, 466)
        out = build(u, [bod, a, b], details=['M258 458 Q300 450 342 458', 'M250 640 Q230 740 214 832',
                                             mirror_d('M250 640 Q230 740 214 832'), 'M300 620 L300 844'])
        sash = Doc(u + '_s')
        sd = smooth(sym([(300, 568), (252, 566, 'c'), (250, 598, 'c'), (300, 600)]))
        bow = smooth([(300, 584), (326, 568), (342, 578), (340, 598), (326, 604), (300, 590)])
        tails = smooth([(306, 590), (318, 648, 'c'), (330, 642), (314, 590)])
        for d in (tails, sd, bow, mirror_d(bow)):
            sash.shaded(d, 6, 5)
        sl = Doc(u + '_sl')
        sl.outlines([tails, sd, bow, mirror_d(bow)])
        out['dye_sash'] = sash
        out['line_sash'] = sl
        return out
    if style == 'apron':
        dress = torso_piece('crew', 832, pad=10, flare=60, hem_wave=6)
        sl, sr = sleeve_pair(arm_y(0.3), pad=12, flare=14, hem_curve=10)
        apron = smooth(sym([(300, 486, 'c'), (262, 486, 'c'), (260, 578), (240, 664), (226, 800, 'c'),
                            (262, 808), (300, 804)]))
        out = build(u, [dress, sl, sr], details=['M276 422 Q300 434 324 422'],
                    fixed=[(apron, '#fffdf8'), (smooth(sym([(300, 572), (250, 570, 'c'), (250, 588, 'c'), (300, 590)])), '#fffdf8')])
        return out
    if style == 'gown':
        # cut wide and high enough to hide the default tee underneath
        dress = smooth(sym([(300, 426, 'c'), (268, 408, 'c'), (228, 440), (236, 500), (240, 578), (224, 670),
                            (192, 840), (168, 1026, 'c'), (200, 1038), (240, 1030), (270, 1040), (300, 1034)]))
        sl, sr = sleeve_pair(arm_y(0.36), pad=17, flare=18, hem_curve=12)  # covers a tee's sleeve underneath
        return build(u, [dress, sl, sr], details=['M252 578 Q300 590 348 578', 'M262 640 Q230 830 212 1026',
                                                  mirror_d('M262 640 Q230 830 212 1026'), 'M300 600 L300 1032',
                                                  'M268 424 Q300 440 332 424'])
    if style == 'raincoat':
        hood = smooth(sym([(300, 386), (264, 384), (232, 398), (218, 426), (250, 444), (300, 450)]))
        coat = torso_piece('crew', 842, pad=14, flare=34)
        sl, sr = sleeve_pair(arm_y(0.97), pad=12, flare=6)
        pk = smooth([(230, 704), (268, 704, 'c'), (270, 734, 'c'), (230, 736, 'c')])
        return build(u, [hood, coat, sl, sr, pk, mirror_d(pk)], details=['M300 432 L300 838'],
                     fixed=[(circle_d(310, 480, 6), '#fbf3e6'), (circle_d(310, 550, 6), '#fbf3e6'),
                            (circle_d(310, 620, 6), '#fbf3e6'), (circle_d(310, 690, 6), '#fbf3e6')])
    if style == 'shirtdress':
        dress = torso_piece('vee', 862, pad=10, flare=40)
        sl, sr = sleeve_pair(arm_y(0.42), pad=10, flare=6)
        collar = smooth([(300, 482), (264, 412), (248, 424), (272, 470, 'c')])
        belt = smooth(sym([(300, 568), (250, 566, 'c'), (248, 590, 'c'), (300, 592)]))
        return build(u, [dress, sl, sr, collar, mirror_d(collar), belt], details=['M300 482 L300 858'],
                     fixed=[(smooth([(292, 570), (312, 570, 'c'), (312, 590, 'c'), (292, 590, 'c')]), '#c9a063')])
    raise KeyError(style)


# ---------------------------------------------------------------------------------- legwear and shoes

# the foot of a sock or tights, over the body's foot
_FOOT = [(263, 1044), (253, 1058), (243, 1070), (245, 1082, 'c'), (298, 1083, 'c'), (299, 1062)]


def _leg_band(y0, y1, pad=3, foot=True):
    ys = [y for y in (650, 720, 800, 860, 890, 920, 962, 1006, 1030) if y0 < y < min(y1, 1038)]
    outer = [(leg_x(y)[0] - pad, y) for y in [y0] + ys]
    inner = [(min(299.5, leg_x(y)[1] + pad), y) for y in [y0] + ys]
    if foot:
        pts = [(outer[0][0], y0, 'c')] + outer[1:] + _FOOT + [(leg_x(ANKLE_Y)[1] + pad, ANKLE_Y)] + \
              inner[1:][::-1] + [(inner[0][0], y0, 'c')]
    else:
        o, i = leg_x(y1)
        pts = [(outer[0][0], y0, 'c')] + outer[1:] + [(o - pad, y1, 'c'), (i + pad, y1, 'c')] + inner[1:][::-1] + \
              [(inner[0][0], y0, 'c')]
    d = smooth(pts)
    return d, mirror_d(d)


def _rib(y, pad=3):
    o, i = leg_x(y)
    return f'M{fmt(o - pad + 4)} {y} L{fmt(min(299, i + pad - 3))} {y}'


def socks(style):
    u = 'sk_' + style
    if style == 'ankle':
        a, b = _leg_band(1012, 1083)
        r = _rib(1022)
        return build(u, [a, b], shade=(6, 5), details=[(r, 2, 0.4), (mirror_d(r), 2, 0.4)])
    if style == 'knee':
        a, b = _leg_band(910, 1083)
        r = _rib(930)
        return build(u, [a, b], shade=(7, 5), details=[(r, 2.2, 0.45), (mirror_d(r), 2.2, 0.45)])
    if style == 'thigh':
        a, b = _leg_band(792, 1083)
        r = _rib(814)
        return build(u, [a, b], shade=(7, 5), details=[(r, 2.2, 0.45), (mirror_d(r), 2.2, 0.45)])
    if style == 'tights':
        a, b = _leg_band(650, 1083, pad=2)
        top = smooth(sym([(300, 580), (torso_x(584) - 2, 580, 'c'), (torso_x(630) - 2, 630), (237, HIP_Y),
                          (240, 700), (262, 730), (300, CROTCH_Y + 10)]))
        return build(u, [top, a, b], shade=(7, 5))
    if style == 'warmers':
        a, b = _leg_band(930, 1048, pad=9, foot=False)
        rib = lambda y: f'M{fmt(leg_x(y)[0] - 4)} {y} Q272 {y + 6} 300 {y}'
        return build(u, [a, b], shade=(8, 6), details=[(rib(y), 2, 0.35) for y in (955, 980, 1005, 1030)]
                     + [(mirror_d(rib(y)), 2, 0.35) for y in (955, 980, 1005, 1030)])
    raise KeyError(style)


def _shaft(y_top, pad, foot):
    """A boot: the leg's outline widened by pad from y_top down to the ankle, then a foot."""
    ys = [y for y in (962, 1006) if y > y_top + 10]
    outer = [(leg_x(y)[0] - pad, y) for y in [y_top] + ys]
    inner = [(leg_x(y)[1] + pad, y) for y in [y_top] + ys]
    o, i = leg_x(ANKLE_Y)
    return smooth([(outer[0][0], y_top, 'c'), (inner[0][0], y_top, 'c')] + inner[1:] + [(i + pad - 1, ANKLE_Y)] +
                  foot + [(o - pad + 2, ANKLE_Y + 4)] + outer[1:][::-1])


def shoes(style):
    u = 'sh_' + style
    if style == 'sneaker':
        s = smooth([(260, 1030), (292, 1028), (301, 1050), (302, 1072, 'c'), (236, 1072, 'c'), (238, 1056), (252, 1046)])
        sole = 'M234 1068 L304 1068 L304 1082 L236 1082 Q229 1076 234 1068Z'
        return build(u, [s, mirror_d(s)], shade=(7, 6),
                     details=['M258 1042 L276 1038', 'M254 1052 L274 1048', mirror_d('M258 1042 L276 1038'),
                              mirror_d('M254 1052 L274 1048')],
                     fixed=[(sole, '#fbf7f0'), (mirror_d(sole), '#fbf7f0')])
    if style == 'boots':
        s = _shaft(KNEE_Y + 34, 6, [(302, 1062), (303, 1082, 'c'), (236, 1082, 'c'), (239, 1062)])
        top = _rib(KNEE_Y + 52, 6)
        return build(u, [s, mirror_d(s)], shade=(9, 6),
                     details=[top, mirror_d(top), ('M236 1072 L302 1072', 2.4, 0.6),
                              (mirror_d('M236 1072 L302 1072'), 2.4, 0.6)])
    if style == 'rainboots':
        s = _shaft(KNEE_Y + 8, 9, [(304, 1062), (305, 1082, 'c'), (233, 1082, 'c'), (236, 1060)])
        out = build(u, [s, mirror_d(s)], shade=(9, 6),
                    details=[('M234 1070 L304 1070', 2.4, 0.6), (mirror_d('M234 1070 L304 1070'), 2.4, 0.6)])
        out['line_main'].highlight(s, 7, 5, op=0.5)
        out['line_main'].highlight(mirror_d(s), 7, 5, op=0.5)
        return out
    if style == 'sandal':
        sole = smooth([(240, 1072), (300, 1070), (302, 1082, 'c'), (238, 1082, 'c')])
        st = ['M246 1058 L298 1048 L300 1058 L252 1068Z', 'M260 1030 L292 1028 L294 1038 L262 1040Z']
        return build(u, [sole, mirror_d(sole)] + st + [mirror_d(x) for x in st], shade=(3, 3))
    if style in ('loafer', 'maryjane', 'flats'):
        s = smooth([(258, 1044), (294, 1042), (301, 1060), (302, 1082, 'c'), (238, 1082, 'c'), (238, 1068), (247, 1056)])
        det = [('M238 1076 L302 1076', 2.2, 0.5), (mirror_d('M238 1076 L302 1076'), 2.2, 0.5)]
        shapes = [s, mirror_d(s)]
        fixed = None
        if style == 'loafer':
            det += ['M256 1054 Q274 1062 292 1052', mirror_d('M256 1054 Q274 1062 292 1052')]
        if style == 'maryjane':
            st = 'M262 1034 L294 1032 L294 1042 L262 1044Z'
            shapes += [st, mirror_d(st)]
            fixed = [(circle_d(288, 1038, 4), '#e8d9b0'), (circle_d(312, 1038, 4), '#e8d9b0')]
        if style == 'flats':
            fixed = [(smooth([(252, 1052), (262, 1046), (272, 1052), (262, 1058)]), '#fbf3e6'),
                     (smooth([(348, 1052), (338, 1046), (328, 1052), (338, 1058)]), '#fbf3e6')]
        return build(u, shapes, shade=(7, 5), details=det, fixed=fixed)
    raise KeyError(style)
