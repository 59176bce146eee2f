#!/usr/bin/env python3
"""Writes the house ads' creatives (content/ads/creatives.json) and the list of pictures the
content build composes for them from the catalogue's art (content/ads/pictures.json).

Both files are the sources that are kept; run this again after changing a creative. A creative
is a timeline on the 720 x 1280 reference canvas (positions from its centre, y up); each
layer shows from `from` to `to` seconds and moves through its keys (times from its start).
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "ads")

INK = [0.42, 0.29, 0.25, 1]
PLUM = [0.486, 0.416, 0.525, 1]
WHITE = [1, 1, 1, 1]
ACCENT = [0.949, 0.471, 0.624, 1]
FACE = ["eyes_round", "brows_soft", "mouth_smile"]


def key(t, dx=0, dy=0, scale=1, alpha=1, rotation=0):
    return {"t": t, "offset": [dx, dy], "scale": scale, "alpha": alpha, "rotation": rotation}


def pop(at=0.0, dur=0.35, hold=None, out=None, dy=0):
    """Scales in with a small overshoot; optionally fades out at `out` seconds after the start."""
    keys = [key(0, dy=dy, scale=0.2, alpha=0), key(dur * 0.7, dy=dy, scale=1.12), key(dur, dy=dy)]
    if out is not None:
        keys += [key(out, dy=dy), key(out + 0.3, dy=dy, scale=0.8, alpha=0)]
    return keys


def bob(start, until, amp=10, period=1.6, rot=0.0):
    """A gentle float up and down from `start` to `until` (seconds after the layer's start)."""
    keys, t, up = [], start, True
    while t < until:
        keys.append(key(t, dy=amp if up else -amp, rotation=rot if up else -rot))
        t += period / 2
        up = not up
    return keys


def layer(pos, size, start, end=-1, keys=None, **kw):
    entry = {"pos": pos, "size": size, "from": start, "to": end, "keys": keys or [key(0)]}
    entry.update(kw)
    return entry


def picture(name, pos, size, start, end=-1, keys=None):
    return layer(pos, size, start, end, keys, sprite="ads/pics/" + name)


def art(name, pos, size, start, end=-1, keys=None, color=None):
    extra = {"color": color} if color else {}
    return layer(pos, size, start, end, keys, sprite="ads/art/" + name, **extra)


def text(key_id, pos, size, start, end=-1, keys=None, font=44, color=INK, bold=True):
    return layer(pos, size, start, end, keys, text=key_id, fontSize=font, color=color, bold=bold)


def shape(pos, size, color, start=0, end=-1, keys=None, radius=0, kind=1):
    return layer(pos, size, start, end, keys, shape=kind, radius=radius, color=color)


def card(pos, size, start, end=-1, keys=None, color=WHITE):
    """A white rounded card with its soft shadow."""
    return [shape([pos[0], pos[1] - 8], [size[0] + 40, size[1] + 40], [0.23, 0.13, 0.25, 0.25], start, end, keys,
                  radius=36, kind=2),
            shape(pos, size, color, start, end, keys, radius=32)]


def bubbles(colors, seconds):
    """Soft circles drifting behind everything."""
    out = []
    spots = [(-250, 420, 220), (260, 300, 160), (-200, -360, 180), (240, -480, 240), (0, 60, 120)]
    for i, (x, y, r) in enumerate(spots):
        drift = [key(0, 0, 0, 1, 0.9), key(seconds / 2, 30 if i % 2 else -30, 40, 1.15, 0.9), key(seconds, 0, 0, 1, 0.9)]
        out.append(shape([x, y], [r, r], colors[i % len(colors)], 0, -1, drift, radius=r / 2))
    return out


def sparkles(points, start, end):
    out = []
    for i, (x, y, s) in enumerate(points):
        twinkle = []
        t = 0.0
        while t < end - start:
            twinkle += [key(t, scale=0.4, alpha=0, rotation=0), key(t + 0.4, scale=1, alpha=1, rotation=45),
                        key(t + 0.9, scale=0.4, alpha=0, rotation=90)]
            t += 1.4 + 0.2 * (i % 3)
        out.append(art("sparkle", [x, y], [s, s], start + 0.25 * i, end, twinkle))
    return out


def ending(seconds, start):
    """The last seconds: the game's name and the call to play."""
    return ([shape([0, -470], [560, 150], ACCENT, start, -1, pop(), radius=75)] +
            [art("feather", [-200, -470], [90, 106], start + 0.1, -1, pop() + bob(0.4, seconds - start, 6, 1.2, 6))] +
            [text("HOUSE_AD_CTA", [40, -470], [400, 120], start + 0.15, -1, pop(), font=40, color=WHITE)])


def arrivals():
    seconds = 15
    items = [("arr_sailor", -170, 250), ("arr_pleats", 170, 250), ("arr_sundress", -170, -10), ("arr_maryjane", 170, -10),
             ("arr_beret", -170, -270), ("arr_bag", 170, -270)]
    layers = bubbles([[1, 0.82, 0.86, 1], [1, 0.9, 0.75, 1], [0.86, 0.82, 1, 1]], seconds)
    layers.append(text("HOUSE_AD_ARRIVALS_TITLE", [0, 500], [660, 110], 0.2, -1, pop(), font=60, color=ACCENT))
    for i, (name, x, y) in enumerate(items):
        t0 = 0.8 + 0.45 * i
        bobbing = pop() + bob(0.5, 7.6 - t0, 8, 1.8 + 0.2 * (i % 2))
        leave = [key(7.6 - t0), key(8.1 - t0, dx=-400 if x < 0 else 400, alpha=0)]
        layers += card([x, y], [260, 230], t0, 8.2, bobbing + leave)
        layers.append(picture(name, [x, y], [200, 190], t0 + 0.1, 8.2, bobbing + leave))
    layers.append(art("burst", [0, 40], [640, 640], 8.0, -1, [key(0, scale=0.3, alpha=0), key(0.5, scale=1, alpha=1),
                                                                key(7, scale=1.05, rotation=60)]))
    layers.append(picture("arr_outfit", [0, 20], [400, 730], 8.2, -1,
                          [key(0, dx=500), key(0.6, dx=-20), key(0.8)] + bob(1.0, 7, 6, 2.0)))
    layers.append(shape([0, -455], [600, 130], [1, 1, 1, 0.85], 8.6, 12.0, pop(out=3.1), radius=40))
    layers.append(text("HOUSE_AD_ARRIVALS_LINE", [0, -455], [580, 120], 8.65, 12.0, pop(out=3.1), font=34, color=PLUM))
    layers += sparkles([(-260, 200, 70), (250, 120, 90), (-220, -200, 60), (230, -260, 80)], 8.5, seconds)
    layers += ending(seconds, 12.0)
    return {"id": "new_arrivals", "kind": "rewarded", "seconds": seconds, "music": "ads/sound/jingle",
            "background": [0.99, 0.93, 0.94, 1], "layers": layers}


def outfit_of_the_day():
    seconds = 15
    looks = [("ootd_picnic", "HOUSE_AD_OOTD_1"), ("ootd_rain", "HOUSE_AD_OOTD_2"), ("ootd_party", "HOUSE_AD_OOTD_3")]
    layers = bubbles([[0.8, 0.95, 0.88, 1], [0.85, 0.93, 1, 1], [1, 0.95, 0.8, 1]], seconds)
    layers.append(text("HOUSE_AD_OOTD_TITLE", [0, 490], [660, 100], 0.2, -1, pop(), font=58, color=[0.25, 0.6, 0.5, 1]))
    for i, (name, caption) in enumerate(looks):
        t0, t1 = 0.6 + 3.8 * i, 0.6 + 3.8 * (i + 1)
        last = i == len(looks) - 1
        end = -1 if last else t1 + 0.3
        move = [key(0, dx=420, alpha=0), key(0.5, dx=-16), key(0.7)] + bob(0.9, 3.4, 5, 1.7)
        if not last:
            move += [key(3.8), key(4.1, dx=-420, alpha=0)]
        layers += card([0, 10], [470, 800], t0, end, move)
        layers.append(picture(name, [0, 10], [420, 760], t0 + 0.05, end, move))
        layers.append(shape([0, -450], [520, 86], ACCENT, t0 + 0.3, end, pop(out=3.4) if not last else pop(), radius=43))
        layers.append(text(caption, [0, -450], [500, 80], t0 + 0.35, end, pop(out=3.4) if not last else pop(),
                           font=34, color=WHITE))
    layers += sparkles([(-280, 300, 80), (280, 360, 60), (-270, -180, 70), (270, -250, 90)], 1.0, seconds)
    layers += ending(seconds, 12.4)
    # The ending sits over the last caption.
    return {"id": "outfit_of_the_day", "kind": "rewarded", "seconds": seconds, "music": "ads/sound/jingle",
            "background": [0.92, 0.98, 0.95, 1], "layers": layers}


def dye_spotlight():
    seconds = 15
    dyes = [("dye_sundress_0", [0.99, 0.91, 0.6, 1]), ("dye_sundress_1", [0.98, 0.76, 0.8, 1]),
            ("dye_sundress_2", [0.68, 0.82, 0.97, 1]), ("dye_sundress_3", [0.75, 0.88, 0.6, 1])]
    layers = bubbles([[0.9, 0.86, 1, 1], [1, 0.88, 0.93, 1], [0.86, 0.93, 1, 1]], seconds)
    layers.append(text("HOUSE_AD_DYES_TITLE", [0, 450], [660, 130], 0.2, -1, pop(), font=52, color=[0.55, 0.4, 0.8, 1]))
    layers.append(art("burst", [0, 90], [620, 620], 0.5, -1, [key(0, scale=0.3, alpha=0), key(0.5, scale=1, alpha=1),
                                                             key(14, rotation=120)]))
    for i, (name, color) in enumerate(dyes):
        t0 = 0.8 + 2.6 * i
        last = i == len(dyes) - 1
        end = -1 if last else t0 + 2.9
        spin = [key(0, scale=0.6, alpha=0, rotation=-8), key(0.35, scale=1.06, alpha=1, rotation=3), key(0.6, rotation=0)]
        spin += bob(0.8, 2.4, 6, 1.2, 2)
        if not last:
            spin += [key(2.6), key(2.9, scale=0.9, alpha=0)]
        layers.append(picture(name, [0, 90], [380, 440], t0, end, spin))
        # The swatch row: each colour pops in as its dress shows and stays.
        x = -195 + 130 * i
        layers.append(shape([x, -300], [104, 104], [1, 1, 1, 1], t0, -1, pop(), radius=52))
        layers.append(shape([x, -300], [84, 84], color, t0 + 0.05, -1, pop(), radius=42))
    layers.append(art("dye", [-250, -195], [110, 110], 1.2, -1, pop() + bob(0.5, 13, 8, 1.4, 10)))
    layers.append(text("HOUSE_AD_DYES_LINE", [50, -195], [440, 100], 1.4, 11.8, pop(out=10.1), font=32, color=PLUM))
    layers += sparkles([(-260, 300, 70), (260, 240, 80), (250, -60, 60)], 1.0, seconds)
    layers += ending(seconds, 12.0)
    return {"id": "dye_spotlight", "kind": "rewarded", "seconds": seconds, "music": "ads/sound/jingle",
            "background": [0.95, 0.93, 1, 1], "layers": layers}


def interstitial():
    layers = bubbles([[1, 0.86, 0.88, 1], [0.86, 0.93, 1, 1]], 6)
    layers += card([0, 40], [600, 980], 0, -1, pop())
    layers.append(text("HOUSE_AD_CARD_TITLE", [0, 430], [540, 120], 0.2, -1, pop(), font=48, color=ACCENT))
    layers.append(art("burst", [0, 40], [520, 520], 0.2, -1, [key(0, alpha=0), key(0.4, alpha=1), key(6, rotation=40)]))
    layers.append(picture("ootd_party", [0, 30], [360, 640], 0.3, -1, pop() + bob(0.5, 6, 6, 1.8)))
    layers.append(shape([0, -380], [480, 96], ACCENT, 0.5, -1, pop(), radius=48))
    layers.append(text("HOUSE_AD_CARD_LINE", [0, -380], [460, 90], 0.55, -1, pop(), font=32, color=WHITE))
    return {"id": "look_card", "kind": "interstitial", "seconds": 6, "background": [0.98, 0.95, 0.93, 0.96],
            "layers": layers}


def banner():
    # Its own strip of 640 x 100 canvas units (the 320 x 50 banner at twice the density).
    return {"id": "banner", "kind": "banner", "seconds": 10, "background": [0.99, 0.92, 0.94, 1], "layers": [
        {"sprite": "ads/art/feather", "pos": [-270, 0], "size": [60, 72]},
        {"sprite": "ads/pics/arr_sundress", "pos": [250, 0], "size": [100, 90]},
        {"text": "HOUSE_AD_BANNER", "pos": [-10, 0], "size": [420, 90], "fontSize": 28, "bold": True, "color": INK},
    ]}


def pictures():
    def alone(name, model, width=200, dye=0):
        return {"name": name, "models": [model], "dyes": {model: dye}, "body": False, "width": width}

    def look(name, models, dyes=None, skin=4):
        return {"name": name, "models": ["hair_back_long", "hair_front_bangs"] + FACE + models, "dyes": dyes or {},
                "skin": skin, "width": 360}

    return {"pictures": [
        alone("arr_sailor", "top_sailor", dye=1), alone("arr_pleats", "bottom_pleats", dye=3),
        alone("arr_sundress", "one_sundress", dye=3), alone("arr_maryjane", "shoes_maryjane"),
        alone("arr_beret", "head_beret", dye=2), alone("arr_bag", "acc_bag", dye=1),
        {"name": "arr_outfit", "models": ["hair_back_bob", "hair_front_side"] + FACE +
         ["top_sailor", "bottom_pleats", "socks_knee", "shoes_maryjane", "head_beret"],
         "dyes": {"top_sailor": 1, "bottom_pleats": 3, "head_beret": 2}, "skin": 2, "width": 360},
        look("ootd_picnic", ["one_sundress", "socks_ankle", "shoes_sandal", "head_sunhat"], {"one_sundress": 4}, 3),
        look("ootd_rain", ["one_raincoat", "socks_knee", "shoes_rainboots"], {"one_raincoat": 3}, 6),
        look("ootd_party", ["one_gown", "shoes_flats", "acc_necklace", "head_flowers"], {"one_gown": 0}, 1),
        alone("dye_sundress_0", "one_sundress", 380, 0), alone("dye_sundress_1", "one_sundress", 380, 1),
        alone("dye_sundress_2", "one_sundress", 380, 2), alone("dye_sundress_3", "one_sundress", 380, 3),
    ]}


def rounded(value):
    """Two decimals are plenty for canvas units and seconds, and keep the file small."""
    if isinstance(value, float):
        r = round(value, 2)
        return int(r) if r == int(r) else r
    if isinstance(value, list):
        return [rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    return value


if __name__ == "__main__":
    creatives = {"creatives": [arrivals(), outfit_of_the_day(), dye_spotlight(), interstitial(), banner()]}
    with open(os.path.join(ROOT, "creatives.json"), "w", encoding="utf-8") as f:
        json.dump(rounded(creatives), f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    with open(os.path.join(ROOT, "pictures.json"), "w", encoding="utf-8") as f:
        json.dump(pictures(), f, ensure_ascii=False, indent=1)
        f.write("\n")
