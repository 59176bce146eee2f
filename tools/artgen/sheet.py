#!/usr/bin/env python3
"""Draws a review sheet straight from the sources (templates + SVG): every model on the body in
each of its dye sets, and the body in every skin tone. For checking drawings while editing them:
    python3 tools/artgen/sheet.py OUT.png [guid-prefix ...]
"""
import json, os, subprocess, sys, tempfile
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compose import compose

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')


def layers(tpl_name, skin, dye):
    t = json.load(open(os.path.join(ROOT, 'resources', tpl_name + '.template.json')))
    root = t['objects'][0]
    fields = root['components'][0]['fields']
    sets = fields.get('m_listDyeData', [])
    ds = sets[dye] if 0 <= dye < len(sets) else None
    out = []
    for ch in root.get('children', []):
        img = next((c for c in ch['components'] if c['type'] == 'Engine.UIImage'), None)
        ps = next((c for c in ch['components'] if c['type'] == 'Plume.ObjectPartSprite'), None)
        if not img:
            continue
        spr = img['fields']['m_sprite']
        col = None
        if ps:
            f = ps['fields']
            if f.get('m_isSkin'):
                col = skin
            elif not f.get('m_isFixedDye') and ds:
                s = next((c for c in f.get('m_customDyeData', []) if c['m_name'] == ds['m_name']), ds)
                col = s['m_color']
                if s.get('m_sprite'):
                    spr = s['m_sprite']
        path = os.path.join(ROOT, spr.replace('art/', 'art/', 1) + '.svg')
        out.append((open(path).read(), col))
    return out, len(sets), root['rect']['m_sizeDelta']


def main():
    out = sys.argv[1]
    pre = sys.argv[2:]
    cat = json.load(open(os.path.join(ROOT, 'resources', 'catalogue', 'CharacterParts.json')))
    parts = {p['asset']: p for p in cat['parts']}
    byguid = {m['guid']: m for m in cat['models']}
    skin = cat['skins'][1]['color']
    base = []
    for a in ('hair_back', '_def_body', 'eyes', 'brows', 'mouth'):
        pass
    cells = []
    for m in cat['models']:
        if pre and not any(m['guid'].startswith(p) for p in pre):
            continue
        _, n, size = layers(m['template'], skin, 0)
        for d in range(max(1, n)):
            cells.append((m, d))
    cols = 10
    cw, ch = 150, 275
    tmp = tempfile.mkdtemp()
    imgs = []
    for i, (m, d) in enumerate(cells):
        ly, n, size = layers(m['template'], skin, d)
        if size == [600, 1100]:
            stack = []
            part = m['part']
            for a in ('_def_body', 'eyes', 'brows', 'mouth'):
                if a != part:
                    dm = byguid[parts[a]['defaultModel']]
                    stack += layers(dm['template'], skin, 0)[0]
            if part == 'hair_back':
                stack = ly + stack
            else:
                stack = stack + ly
            svg = compose(stack, w=cw, h=ch, bg='#f6efe6', vb='0 0 600 1100')
        else:
            svg = compose(ly, w=cw, h=ch, bg='#f6efe6', vb=f'{-(cw * 2 - size[0]) / 2} {-(ch * 2 - size[1]) / 2} {cw * 2} {ch * 2}')
        p = os.path.join(tmp, f'{i}.png')
        subprocess.run(['rsvg-convert', '-o', p], input=svg.encode(), check=True)
        label = f'{m["uniqueID"]} {m["guid"]} #{d}'
        imgs.append(f'<image href="{i}.png" x="{(i % cols) * cw}" y="{(i // cols) * (ch + 16)}" width="{cw}" height="{ch}"/>'
                    f'<text x="{(i % cols) * cw + 4}" y="{(i // cols) * (ch + 16) + ch + 12}" font-size="10" font-family="sans-serif">{label}</text>')
    rows = (len(cells) + cols - 1) // cols
    sheet = f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * cw}" height="{rows * (ch + 16)}"><rect width="100%" height="100%" fill="#fff"/>{"".join(imgs)}</svg>'
    sp = os.path.join(tmp, 'sheet.svg')
    open(sp, 'w').write(sheet)
    subprocess.run(['rsvg-convert', '-o', out, sp], check=True)
    print(len(cells), 'cells')


if __name__ == '__main__':
    main()
