#!/usr/bin/env python3
"""Writes the title screen's dressed character (content/art/ui/title/figure.svg) from the art
sources: one outfit of outfits.py, its pieces stacked in their parts' layer order, the skin and
each dye multiplied in as the game does. The SVG it writes is the source that is kept; run it
again after redrawing a piece the outfit wears.
    python3 tools/artgen/title.py [OUT_DIR]
"""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compose import compose
from outfits import OUTFITS
from sheet import layers

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')
OUTFIT = 'party_night'
# The figure's own region of the artboard (head and headwear to the shoes), so the picture
# keeps no empty margin.
VIEW = (60, 20, 480, 1070)


def main(folder):
    cat = json.load(open(os.path.join(ROOT, 'resources', 'catalogue', 'CharacterParts.json')))
    parts = {p['asset']: p for p in cat['parts']}
    by = {m['guid']: m for m in cat['models']}
    skin_index, pieces, _ = OUTFITS[OUTFIT]
    skin = cat['skins'][skin_index]['color']
    # The title draws the figure alone over its own backdrop: the outfit's scene stays out.
    worn = {by[g]['part']: (by[g], dye) for g, dye in pieces if by[g]['part'] != 'backdrop'}
    # The body and any face part the outfit leaves out wear their defaults.
    for asset in ('_def_body', 'eyes', 'brows', 'mouth'):
        if asset not in worn:
            worn[asset] = (by[parts[asset]['defaultModel']], None)
    stack = []
    for asset in sorted(worn, key=lambda a: parts[a]['layer']):
        model, dye = worn[asset]
        tpl = json.load(open(os.path.join(ROOT, 'resources', model['template'] + '.template.json')))
        sets = [d['m_name'] for d in tpl['objects'][0]['components'][0]['fields'].get('m_listDyeData', [])]
        stack += layers(model['template'], skin, sets.index(dye) if dye in sets else 0)[0]
    x, y, w, h = VIEW
    svg = compose(stack, w=w, h=h, bg=None, vb=f'{x} {y} {w} {h}')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'figure.svg'), 'w', encoding='utf-8') as f:
        f.write(svg + '\n')


if __name__ == '__main__':
    # Another folder (the test that guards the kept sources writes into a temporary one).
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'art', 'ui', 'title'))
