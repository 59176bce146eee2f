#!/usr/bin/env python3
"""Puts together complete characters from the catalogue and photographs each one in a headless
run of the game: the outfit is written into a fresh data folder as the working character (with
its dyes, skin and backdrop), then the start-up scene draws it facing each way.
    python3 tools/artgen/outfits.py BUILD_DIR OUT_DIR
With ImageMagick's montage at hand it also writes the two contact sheets kept in docs/look/
(outfits_twelve.png, outfits_twelve_mirrored.png) into OUT_DIR.
"""
import json, os, shutil, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')

# name: (skin index, [(guid, dye set name or None)], objects/bubbles with positions and texts)
OUTFITS = {
    'school_day': (1, [('bg_classroom', None), ('hair_back_long', 'DYE_BLACK'), ('hair_front_hime', 'DYE_BLACK'), ('eyes_round', 'DYE_EYE_BROWN'),
                       ('brows_soft', 'DYE_BLACK'), ('mouth_smile', None), ('top_sailor', 'DYE_WHITE'),
                       ('bottom_pleats', 'DYE_PLAID_SCHOOL'), ('socks_knee', 'DYE_NAVY'), ('shoes_loafer', 'DYE_COCOA')],
                   [('msg_round', (-200, -420), 'Good morning!')]),
    'picnic': (7, [('bg_park', None), ('hair_back_twin', 'DYE_BLONDE'), ('hair_front_bangs', 'DYE_BLONDE'), ('eyes_sparkle', 'DYE_EYE_GREEN'),
                   ('brows_raised', 'DYE_BLONDE'), ('mouth_grin', None), ('one_sundress', 'DYE_GINGHAM_PICNIC'),
                   ('head_sunhat', 'DYE_CAMEL'), ('shoes_sandal', 'DYE_CAMEL')],
               [('obj_cupcake', (230, -380), None), ('obj_balloon', (-230, 120), None)]),
    'rainy_walk': (4, [('bg_garden', None), ('hair_back_bob', 'DYE_AUBURN'), ('hair_front_parted', 'DYE_AUBURN'), ('eyes_sleepy', 'DYE_EYE_AMBER'),
                       ('brows_worried', 'DYE_AUBURN'), ('mouth_oh', None), ('one_raincoat', 'DYE_LEMON'),
                       ('shoes_rainboots', 'DYE_LEMON'), ('acc_glasses', 'DYE_GOLD')],
                   [('msg_cloud', (-200, -420), 'Rain again...'), ('obj_umbrella', (230, -250), None)]),
    'cosy_weekend': (8, [('bg_bedroom_night', None), ('hair_back_bun', 'DYE_PINK'), ('hair_front_crop', 'DYE_PINK'), ('eyes_happy', None),
                         ('brows_soft', 'DYE_PINK'), ('mouth_cat', None), ('cheeks_blush', None), ('top_knit', 'DYE_CAMEL'),
                         ('bottom_wide', 'DYE_CREAM'), ('shoes_slippers', 'DYE_BLUSH'), ('acc_scarf', 'DYE_RED')],
                     [('obj_teddy', (-230, -380), None), ('obj_cat', (230, -400), None)]),
    'street_sport': (2, [('bg_room', None), ('hair_back_pony', 'DYE_LAVENDER'), ('hair_front_side', 'DYE_LAVENDER'), ('eyes_cat', 'DYE_EYE_VIOLET'),
                         ('brows_stern', 'DYE_LAVENDER'), ('mouth_tongue', None), ('top_hoodie', 'DYE_CHARCOAL'),
                         ('bottom_jeans', 'DYE_DENIM'), ('shoes_sneaker', 'DYE_CORAL'), ('acc_cap', 'DYE_RED'),
                         ('acc_bag', 'DYE_MINT')],
                     [('msg_shout', (-200, -420), "Let's go!")]),
    'party_night': (3, [('bg_stage', None), ('hair_back_wavy', 'DYE_BROWN'), ('hair_front_curl', 'DYE_BROWN'), ('eyes_wink', 'DYE_EYE_BLUE'),
                        ('brows_raised', 'DYE_BROWN'), ('mouth_smile', None), ('one_gown', 'DYE_LILAC'),
                        ('head_flowers', None), ('acc_earring', 'DYE_SILVER'), ('acc_necklace', 'DYE_SILVER'),
                        ('shoes_flats', 'DYE_LILAC')],
                    [('obj_star', (-230, 300), None), ('obj_star', (230, 330), None), ('obj_heart', (-240, -100), None)]),
    'cafe_helper': (0, [('bg_cafe', None), ('hair_back_braid', 'DYE_BROWN'), ('hair_front_bangs', 'DYE_BROWN'), ('eyes_round', 'DYE_EYE_BLUE'),
                        ('brows_soft', 'DYE_BROWN'), ('mouth_smile', None), ('cheeks_freckles', None), ('one_apron', 'DYE_SKY'),
                        ('socks_ankle', 'DYE_WHITE'), ('shoes_maryjane', 'DYE_BLACK'), ('acc_ribbon', 'DYE_RED')],
                    [('obj_plant', (230, -360), None), ('msg_note', (-200, -420), 'Cake of the day')]),
    'ballet_class': (5, [('bg_stage', None), ('hair_back_bun', 'DYE_BLONDE'), ('hair_front_bangs', 'DYE_BLONDE'), ('eyes_sparkle', 'DYE_EYE_BLUE'),
                         ('brows_soft', 'DYE_BLONDE'), ('mouth_grin', None), ('top_cami', 'DYE_BLUSH'),
                         ('bottom_tutu', 'DYE_BLUSH'), ('socks_tights', 'DYE_CREAM'), ('shoes_flats', 'DYE_BLUSH'),
                         ('head_catears', 'DYE_WHITE')], [('obj_bouquet', (230, -300), None)]),
    'beach_day': (6, [('bg_beach', None), ('hair_back_wavy', 'DYE_BLONDE'), ('hair_front_side', 'DYE_BLONDE'), ('eyes_almond', 'DYE_EYE_GREEN'),
                      ('brows_arched', 'DYE_BLONDE'), ('mouth_grin', None), ('cheeks_freckle_blush', None), ('top_tank', None),
                      ('bottom_shorts', None), ('shoes_sandal', None), ('head_boater', None), ('acc_sunglasses', None)],
                  [('obj_icecream', (230, -330), None)]),
    'snow_day': (0, [('bg_snow_town', None), ('hair_back_short', 'DYE_BLACK'), ('hair_front_crop', 'DYE_BLACK'), ('eyes_doe', 'DYE_EYE_BROWN'),
                     ('brows_soft', 'DYE_BLACK'), ('mouth_oh', None), ('cheeks_blush', None), ('top_turtleneck', 'DYE_BURGUNDY'),
                     ('bottom_long_skirt', 'DYE_CREAM'), ('socks_sheer', 'DYE_COCOA'), ('shoes_snow_boots', 'DYE_CAMEL'),
                     ('head_earmuffs', 'DYE_CREAM')], []),
    'stargazer': (4, [('bg_starry_sky', None), ('hair_back_long', 'DYE_LAVENDER'), ('hair_front_parted', 'DYE_LAVENDER'), ('eyes_dreamy', 'DYE_EYE_VIOLET'),
                      ('brows_arched', 'DYE_LAVENDER'), ('mouth_smile', None), ('cheeks_star', None), ('one_party', 'DYE_STARS_NIGHT'),
                      ('socks_thigh', 'DYE_BLACK'), ('shoes_pumps', 'DYE_BLACK'), ('head_witch', 'DYE_NAVY')],
                  [('obj_star', (230, -250), None)]),
    'city_stroll': (8, [('bg_cafe', None), ('hair_back_pony', 'DYE_AUBURN'), ('hair_front_bangs', 'DYE_AUBURN'), ('eyes_almond', 'DYE_EYE_AMBER'),
                        ('brows_raised', 'DYE_AUBURN'), ('mouth_pout', None), ('top_denim_jacket', 'DYE_DENIM'),
                        ('bottom_cargo', 'DYE_OLIVE'), ('socks_crew', 'DYE_WHITE'), ('shoes_hightop', 'DYE_RED'),
                        ('head_beret', 'DYE_RED'), ('acc_tote', None)], []),
}


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw).stdout


def main(build, out):
    cat = json.load(open(os.path.join(ROOT, 'content/resources/catalogue/CharacterParts.json')))
    by = {m['guid']: m for m in cat['models']}
    save = os.path.join(build, 'bin', 'plume-save')
    plume = os.path.join(build, 'bin', 'plume')
    os.makedirs(out, exist_ok=True)
    for name, (skin, pieces, placed) in OUTFITS.items():
        uids, dyes, positions, messages = [], {}, [], []
        for guid, dye in pieces + [(p[0], None) for p in placed]:
            m = by[guid]
            uids.append(m['uniqueID'])
            if dye:
                tpl = json.load(open(os.path.join(ROOT, 'content/resources', m['template'] + '.template.json')))
                sets = [s['m_name'] for s in tpl['objects'][0]['components'][-1]['fields'].get('m_listDyeData', [])]
                dyes[m['uniqueID']] = sets.index(dye)
        for guid, pos, text in placed:
            positions.append({'m_uID': by[guid]['uniqueID'], 'm_fX': pos[0], 'm_fY': pos[1]})
            if guid.startswith('msg_'):
                messages.append({'m_uID': by[guid]['uniqueID'], 'm_szMesssage': text or ''})
        record = {'m_iSkinIndex': skin, 'm_listEquippedModelUIDs': uids,
                  'm_lstModelPositions': positions or None, 'm_lstModelMessages': messages or None}
        user = {'m_listUserBagItemIDs': [m['uniqueID'] for m in cat['models']],
                'm_dicUserDyeIDs': [[k, v] for k, v in dyes.items()]}
        data = tempfile.mkdtemp(prefix='outfit_')
        try:
            run([plume, '--headless', '--frames', '1', '--data-dir', data])
            backup = os.path.join(data, 'backup.json')
            run([save, 'export', backup, '--data-dir', data])
            doc = json.load(open(backup))
            enc = lambda t, j: run([save, 'encode', t, json.dumps(j)]).strip()
            entries = {e.get('key', e.get('plainKey')): e for e in doc['entries']}
            entries['saveData000'] = {'key': 'saveData000', 'type': 'string', 'value': enc('CharacterData', record)}
            entries['userData'] = {'key': 'userData', 'type': 'string', 'value': enc('UserSaveData', user)}
            entries['PREFS_KEY_SKIN_INDEX'] = {'key': 'PREFS_KEY_SKIN_INDEX', 'type': 'int', 'value': skin}
            doc['entries'] = list(entries.values())
            json.dump(doc, open(backup, 'w'))
            run([save, 'import', backup, '--data-dir', data])
            # both facings: the home screen as it starts, then the figure turned the other way
            front, back = (os.path.abspath(os.path.join(out, f'{name}{s}.png')) for s in ('', '_mirrored'))
            ok = {'step': 'tap', 'on': 'Global/GlobalPopups/Disposable/Popup/Panel/Ok'}
            steps = [{'step': 'wait', 'seconds': 2.0}, {'step': 'tap', 'on': 'HouseConsent/Card/No'}]
            steps += [{'step': 'wait', 'seconds': 0.3}, ok] * 3
            steps += [{'step': 'wait', 'seconds': 1.0}, {'step': 'screenshot', 'file': front},
                     {'step': 'tap', 'on': 'UI/SafeArea/Home/Panel/Dock/Mirror'},
                     {'step': 'wait', 'seconds': 1.0}, {'step': 'screenshot', 'file': back}]
            script = os.path.join(data, 'look.jsonl')
            open(script, 'w').write(''.join(json.dumps(st) + '\n' for st in steps))
            run([plume, '--headless', '--data-dir', data, '--script', script])
            print(front, back)
        finally:
            shutil.rmtree(data, ignore_errors=True)
    if shutil.which('montage'):
        for suffix in ('', '_mirrored'):
            shots = [os.path.join(out, f'{name}{suffix}.png') for name in OUTFITS]
            # a third of the screen size and 256 colours keep the kept sheet small
            run(['montage', *shots, '-tile', '6x2', '-geometry', '240x427+3+3', '-background', '#f4ede6',
                 'PNG8:' + os.path.join(out, f'outfits_twelve{suffix}.png')])


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
