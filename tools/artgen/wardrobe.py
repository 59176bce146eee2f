#!/usr/bin/env python3
"""Writes the wardrobe's kept sources: the SVG art under content/art/, the model templates,
the part catalogue and the catalogue's names. Run it after changing a drawing or the table:
    python3 tools/artgen/wardrobe.py [content folder]
"""
import csv, io, json, os, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import W, H
import body, face, hair, clothes, extras, backdrops, garments, trinkets
from catalogue_data import DYES, PATTERNS, PARTS, M, SKINS, DEFAULT_DYE, FRAMES
from pngbox import visible_bounds

# The catalogue's edition (CharacterParts.json "version").
CATALOGUE_VERSION = 4
CELL = 120.0   # icon form: the piece's larger side in canvas units inside an inventory cell


def images_of(model):
    fam, style = model['kind']
    if fam == 'body':
        return body.body_images()
    if fam == 'back':
        return hair.back(style)
    if fam == 'front':
        return hair.front(style)
    if fam == 'eyes':
        if style == 'happy':
            return face.eyes_happy()
        if style in ('doe', 'almond', 'dreamy'):
            return face.eyes_styled(style)
        return face.eyes_open(style)
    if fam == 'cheeks':
        return face.cheeks(style)
    if fam == 'brows':
        return face.brows(style)
    if fam == 'mouth':
        return face.mouth(style)
    # the later pieces (which refuse a style they do not draw), then the first wardrobe's
    first, later = {'top': (clothes, garments), 'bottom': (clothes, garments), 'onepiece': (clothes, garments),
                    'socks': (clothes, garments), 'shoes': (clothes, garments), 'headwear': (extras, trinkets),
                    'accessory': (extras, trinkets), 'object': (extras, trinkets), 'bubble': (extras, trinkets)}.get(fam, (None, None))
    if first:
        fn = {'object': 'obj'}.get(fam, fam)
        try:
            return getattr(later, fn)(style)
        except KeyError:
            return getattr(first, fn)(style)
    if fam == 'backdrop':
        return backdrops.backdrop(style)
    raise KeyError(fam)


def rect(size, anchor_full=False, pos=(0, 0)):
    if anchor_full:
        return {'m_anchorMin': [0, 0], 'm_anchorMax': [1, 1], 'm_anchoredPosition': [0, 0], 'm_sizeDelta': [0, 0]}
    return {'m_anchorMin': [0.5, 0.5], 'm_anchorMax': [0.5, 0.5], 'm_pivot': [0.5, 0.5], 'm_anchoredPosition': list(pos),
            'm_sizeDelta': list(size)}


def color(rgb):
    return [round(v, 3) for v in rgb] + [1]


def dye_entry(name, sprite=''):
    return {'m_name': name, 'm_color': color(DYES[name][0]), 'm_sprite': sprite}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
    if old != text:
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)


def bounds_of(svgs, w, h):
    """Visible bounds of the model's images together, on its artboard (quarter-size render)."""
    from compose import compose
    s = 0.25
    svg = compose([(x, None) for x in svgs], w=int(w * s), h=int(h * s), bg=None, vb=f'0 0 {w} {h}')
    with tempfile.NamedTemporaryFile(suffix='.png') as t:
        subprocess.run(['rsvg-convert', '-o', t.name], input=svg.encode(), check=True)
        b = visible_bounds(t.name)
    return [v / s for v in b]


# The left cheek's details (head space: x0, y0, x1, y1 with a little room), per style.
LEFT_CHEEK = {'blush': (face.CHEEK_XL - 32, face.CHEEK_Y - 20, face.CHEEK_XL + 32, face.CHEEK_Y + 20),
              'freckles': (236, 270, 288, 300),
              'freckle_blush': (face.CHEEK_XL - 32, face.CHEEK_Y - 20, 288, 300)}


# The left brow of a pair (head space, every style with a little room): thin and far from its
# twin, a pair is two slivers in a cell, one brow shows its shape.
LEFT_BROW = (face.EYE_XL - 30, face.BROW_Y - 26, face.EYE_XL + 30, face.BROW_Y + 16)


def left_cheek_focus(style, board, region=None):
    """The left cheek's (or `region`'s) area in the object's own space (centred, y up): a list
    cell frames it rather than both of a pair, which are far apart."""
    hx0, hy0, hx1, hy1 = region or LEFT_CHEEK[style]
    x0, y0 = body.head_xy(hx0, hy0)
    x1, y1 = body.head_xy(hx1, hy1)
    return [round(x0 - board[0] / 2, 1), round(board[1] / 2 - y1, 1), round(x1 - x0, 1), round(y1 - y0, 1)]


def main(content):
    art = os.path.join(content, 'art')
    names = []   # (key, ko, en, zh-CN, zh-TW, ja)
    for asset, key, layer, ui, rev, glyph, default, nm in PARTS:
        names.append((key,) + nm)
        write(os.path.join(art, 'icons', f'icon_part_{glyph}.svg'), extras.icon(glyph).svg())
    models_json = []
    used_dyes = set()
    for mo in M:
        guid, fam = mo['guid'], mo['kind'][0]
        imgs = images_of(mo)
        folder = os.path.join(art, 'models', guid)
        board = (W, H)
        if fam == 'object':
            board = extras.OBJECT_BOARDS[mo['kind'][1]]
        if fam == 'bubble':
            board = extras.BUBBLE_BOARDS[mo['kind'][1]]
        if fam == 'backdrop':
            board = (backdrops.BW, backdrops.BH)
        pats = [d for d in mo['dyes'] if d in PATTERNS]
        for name, doc in imgs.items():
            write(os.path.join(folder, name + '.svg'), doc.svg())
            if name.startswith('dye_'):
                for p in pats:
                    kind, c1, c2 = PATTERNS[p]
                    write(os.path.join(folder, f'{name}@{p}.svg'), garments.pattern(f'{guid}_{name}', {'dye_main': doc}, kind, (c1, c2)).svg())
        # template
        sprite = lambda n: f'art/models/{guid}/{n}'
        main_dye = next((n for n in imgs if n.startswith('dye_')), None)
        children = []
        for name in imgs:
            # only a speech bubble's own picture takes touches
            hit = fam == 'bubble' and name == 'color_bubble'
            comps = [{'type': 'Engine.UIImage', 'fields': {'m_sprite': sprite(name), 'm_raycastTarget': hit}}]
            if name.startswith(('skin_', 'dye_', 'fixed_')):
                f = {'m_isSkin': name.startswith('skin_'), 'm_isFixedDye': name.startswith('fixed_'),
                     'm_iSortingOrderOffset': 3 if name == 'dye_bib' else 0}
                custom = []
                cmap = mo.get('custom', {}).get(name, {})
                for dn in mo['dyes']:
                    if dn in cmap:
                        custom.append(dye_entry(cmap[dn]) | {'m_name': dn})
                        used_dyes.add(cmap[dn])
                    elif name.startswith('dye_') and name != main_dye and dn in PATTERNS:
                        custom.append({'m_name': dn, 'm_color': [1, 1, 1, 1], 'm_sprite': sprite(f'{name}@{dn}')})
                if custom:
                    f['m_customDyeData'] = custom
                comps.append({'type': 'Plume.ObjectPartSprite', 'fields': f})
            elif name == 'line_bib':
                # the bib's line work rides above the top with its dyed fill
                comps.append({'type': 'Plume.ObjectPartSprite', 'fields': {'m_isFixedDye': True, 'm_iSortingOrderOffset': 3}})
            children.append({'name': name, 'rect': rect(None, anchor_full=True), 'components': comps})
        # a backdrop fills its whole board
        bx = [0, 0, *board] if fam == 'backdrop' else bounds_of([d.svg() for d in imgs.values()], *board)
        cx, cy = (bx[0] + bx[2]) / 2, (bx[1] + bx[3]) / 2
        scale = min(0.5, CELL / max(bx[2] - bx[0], bx[3] - bx[1]))
        # anchored offset that brings the piece's middle to the cell's middle (y up)
        off = [round(-(cx - board[0] / 2) * scale, 1), round((cy - board[1] / 2) * scale, 1)]
        fields = {}
        if mo['dyes']:
            fields['m_listDyeData'] = [dye_entry(d, sprite(f'{main_dye}@{d}') if d in PATTERNS else '') for d in mo['dyes']]
            fields['m_iDefaultDyeIndex'] = DEFAULT_DYE.get(guid, 0)
            used_dyes.update(mo['dyes'])
        fields['m_IconScale'] = round(scale, 4)
        fields['m_IconOffset'] = off
        if fam == 'cheeks' and mo['kind'][1] in LEFT_CHEEK:
            fields['m_iconFocus'] = left_cheek_focus(mo['kind'][1], board)
        if fam == 'brows':
            fields['m_iconFocus'] = left_cheek_focus(mo['kind'][1], board, LEFT_BROW)
        if fam in ('object', 'bubble'):
            fields['m_isRelocatable'] = True
            fields['m_isMultiDeployable'] = True
            fields['m_defaultPosition'] = list(mo['pos'])
            fields['m_iSortingOrder'] = 10 if fam == 'bubble' else 5
        if fam == 'bubble':
            fields['m_isOnlyMainView'] = True
            fields['m_txtMessage'] = f'obj_{guid}/Message'
            inset = ({'round': (28, 24, 28, 56), 'cloud': (40, 36, 40, 60), 'note': (34, 34, 34, 40), 'shout': (70, 60, 70, 60)}
                     | trinkets.INSETS)[mo['kind'][1]]
            l, t, r, b = inset
            children.append({'name': 'Message', 'rect': {'m_anchorMin': [0, 0], 'm_anchorMax': [1, 1],
                                                         'm_anchoredPosition': [(l - r) / 2, (b - t) / 2],
                                                         'm_sizeDelta': [-(l + r), -(t + b)]},
                             'components': [{'type': 'Engine.UIText', 'fields': {
                                 'm_text': '', 'm_fontSize': 30, 'm_color': '#4A2820', 'm_alignment': 4,
                                 'm_raycastTarget': False}}]})
        root_components = [{'type': 'Plume.ObjectPart', 'fields': fields}]
        if fields.get('m_iSortingOrder'):
            root_components.insert(0, {'type': 'Engine.Canvas', 'fields': {}})
        tpl = {'objects': [{'name': f'obj_{guid}', 'rect': rect(board),
                            'components': root_components,
                            'children': children}]}
        write(os.path.join(content, 'resources', 'models', f'obj_{guid}.template.json'),
              json.dumps(tpl, indent=1, ensure_ascii=False) + '\n')
        key = 'MODEL_' + guid.upper()
        names.append((key,) + mo['names'])
        models_json.append({'uniqueID': mo['uid'], 'guid': guid, 'name': key, 'part': mo['part'],
                            'getType': 'BEGINNING' if mo['price'] == 0 else 'SHOP', 'price': mo['price'],
                            'preview': f'pv_{guid}', 'template': f'models/obj_{guid}'})
    parts_json = []
    for asset, key, layer, ui, rev, glyph, default, nm in PARTS:
        p = {'asset': asset, 'partName': key, 'layer': layer, 'uiOrder': ui, 'reversible': rev,
             'icon': f'icon_part_{glyph}'}
        if default:
            p['defaultModel'] = default
        if asset in FRAMES:
            p['frame'] = FRAMES[asset]
        parts_json.append(p)
    # Raise the edition whenever models are added (pictures name the edition they were taken with).
    cat = {'version': CATALOGUE_VERSION, 'parts': parts_json, 'models': models_json,
           'skins': [{'name': n, 'color': color(c)} for n, c, _ in SKINS]}
    write(os.path.join(content, 'resources', 'catalogue', 'CharacterParts.json'),
          json.dumps(cat, indent=1, ensure_ascii=False) + '\n')
    for d in sorted(used_dyes):
        names.append((d,) + DYES[d][1])
    for n, c, nm in SKINS:
        names.append((n,) + nm)
    out = io.StringIO()
    wr = csv.writer(out, lineterminator='\n')
    wr.writerow(['KEY_TEXT', 'TEXT_KOR', 'TEXT_ENG', 'TEXT_CHI_CAN', 'TEXT_CHI_BUN', 'TEXT_JAP'])
    for row in names:
        wr.writerow(row)
    write(os.path.join(content, 'localisation', 'catalogue.csv'), out.getvalue())
    print(f'{len(M)} models, {len(PARTS)} parts, {len(SKINS)} skins written to {content}')


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'content'))
