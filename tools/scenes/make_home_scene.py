#!/usr/bin/env python3
"""Writes content/resources/home.scene.json, the home scene, from the layout below.

The JSON it writes is the scene that is kept and loaded; run this again after changing the
layout. Reference canvas 720 x 1280 (portrait); the main character stands in the middle over
the home background; the panels of each state slide up from the bottom.
"""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "resources", "home.scene.json")

INK = [0.42, 0.29, 0.25, 1]
INK_SOFT = [0.55, 0.42, 0.37, 1]
WHITE = [1, 1, 1, 1]
ACCENT = [0.91, 0.44, 0.48, 1]
CLEAR = [1, 1, 1, 0]

# Sorting orders: the room and the main character (10 + layers) under the panels; the save
# slots' small characters above their sheet; the global popups (their template's canvas, 900)
# and the title over everything, so the first notice waits under the title until it fades.
ORDER_UI = 100
ORDER_SLOT_CHARACTERS = 150
ORDER_REMOVE = 200
# The wardrobe's own question and sign-in card: over the slots' small characters (and the
# feedback effects), under the global popups.
ORDER_WARDROBE_CARDS = 400
# The feedback effects: over the character and every screen, under the popups and the title.
ORDER_EFFECTS = 300
LAYER_EFFECTS = 8  # named "Effects" by the game
# Each effect's pooled template and the copies made ahead of use (UIEffects.EFFECT order).
EFFECTS = (("Sparkle", 2), ("Splash", 2), ("Puff", 2), ("Hearts", 2), ("Twinkle", 2), ("Confetti", 1))
# "Try this look" over the home screen, its preview character above its card, its notice above
# that; the photo preview over everything but the global popups and the title.
ORDER_LOOK = 800
ORDER_LOOK_CHARACTER = 810
ORDER_LOOK_NOTICE = 880
ORDER_PHOTO = 860
# The gift box and its outcomes: over the panels and the look, under the global popups.
ORDER_GIFT = 890
ORDER_TITLE = 950

# The shop's slot count: 12 slots (three rows of four) give the dye and gift slots a share of the
# draw from the first visit (with 8, 8 x 0.12 floors to none while unowned models remain).
SHOP_SLOTS = 12

# The feedback sounds: one sound object each on the effects channel, found by name.
SOUNDS = ("tap", "purchase", "dye", "popup")
SOUND_CLIPS = {"popup": "popup_open"}


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), scale=None):
    r = {"m_anchorMin": list(amin), "m_anchorMax": list(amax or amin), "m_pivot": list(pivot),
         "m_anchoredPosition": list(pos), "m_sizeDelta": list(size)}
    if scale is not None:
        r["m_localScale"] = [scale, scale, 1]
    return r


def stretch(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def node(name, r=None, comps=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["rect"] = r if r is not None else stretch()
    n["components"] = comps or []
    n["children"] = children or []
    return n


def comp(t, **fields):
    return {"type": t, "fields": fields}


def image(sprite=None, color=WHITE, raycast=False, aspect=False):
    f = {"m_color": color, "m_raycastTarget": raycast}
    if sprite:
        # UI art and backgrounds are rasterised from content/art/<path>.svg into art/<path>.
        f["m_sprite"] = sprite if sprite.startswith("art/") else "art/" + sprite
    if aspect:
        f["m_preserveAspect"] = True
    return comp("Engine.UIImage", **f)


ALIGN = {"upper_left": 0, "upper": 1, "upper_right": 2, "left": 3, "center": 4, "right": 5, "lower": 7}


def text(value, size=28, align="center", color=INK, bold=False, wrap=True):
    return comp("Engine.UIText", m_text=value, m_fontSize=size, m_alignment=ALIGN[align], m_color=color,
                m_bold=bold, m_wrap=wrap, m_raycastTarget=False)


def label(name, key, r, size=26, align="center", color=INK, bold=False):
    """A text shown through the localiser (its design-time text is its identifier)."""
    return node(name, r, [text(key, size, align, color, bold), comp("Vireo.UILocalizedText")])


def tap_sound():
    """A button's press sound (the effects channel's "tap" object)."""
    return comp("Vireo.UISoundButton", m_szSoundObjectName="tap", m_audioOnClick="sound/tap")


def popup_sound():
    """A popup's open and close sounds (the "popup" object; its first showing plays too)."""
    return comp("Vireo.UISoundActive", m_szSoundObjectName="popup", m_audioOnActive="sound/popup_open",
                m_audioOnInactive="sound/popup_close", m_bPlayOnStart=True)


def effects():
    """The effects' own canvas and layer; it takes no taps (no hit-tester)."""
    entries = [{"m_eEffect": i, "m_szTemplate": "fx/" + name, "m_iWarmCount": warm}
               for i, (name, warm) in enumerate(EFFECTS)]
    return node("Effects", {}, [comp("Engine.Canvas", m_sortingOrder=ORDER_EFFECTS),
                                comp("Engine.CanvasScaler", m_referenceResolution=[720, 1280], m_matchWidthOrHeight=0),
                                comp("Plume.UIEffects", m_lstEffects=entries)]) | {"layer": LAYER_EFFECTS}


def toggle_sound():
    return comp("Vireo.UISoundToggle", m_szSoundObjectName="tap", m_audioOnClick="sound/tap")


def back_key(button_path):
    """The back key presses this button while the object is the newest enabled receiver."""
    return comp("Vireo.UIFocusObject", onEscapeButton=button_path)


def calls(*entries):
    return [{"target": t, "call": c, **({"arg": a} if a is not None else {})} for (t, c, a) in entries]


def button(name, r, sprite="ui/button_cream", icon=None, label_key=None, on_click=(), icon_size=64, active=True,
           label_size=22, icon_y=None, label_color=INK, label_height=34):
    children = []
    w, h = r["m_sizeDelta"]
    if icon:
        iy = icon_y if icon_y is not None else (10 if label_key else 0)
        children.append(node("Icon", rect(pos=(0, iy), size=(icon_size, icon_size)), [image(icon, aspect=True)]))
    if label_key:
        children.append(label("Label", label_key, rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-8, label_height)), label_size,
                              color=label_color, bold=True))
    return node(name, r, [image(sprite, raycast=True),
                          comp("Engine.Button", m_onClick=calls(*on_click), m_pressedColor=[0.85, 0.8, 0.78, 1]),
                          tap_sound()],
                children, active)


def show_clip(slide=60.0, alpha=True, position=True):
    """A panel's appearing motion: a short slide and fade (0.18 s)."""
    return comp("Engine.AnimationPlayer", m_animatePosition=position, m_animateScale=False, m_animateAlpha=alpha,
                m_playOnEnable=True, m_clips=[{"name": "show", "keys": [
                    {"time": 0, "position": [0, -slide], "scale": [1, 1], "alpha": 0},
                    {"time": 0.18, "position": [0, 0], "scale": [1, 1], "alpha": 1}]}])


def pop_clip():
    return comp("Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=True, m_animateAlpha=False,
                m_playOnEnable=False, m_clips=[{"name": "pop", "keys": [
                    {"time": 0, "scale": [1, 1]}, {"time": 0.08, "scale": [1.25, 1.25]},
                    {"time": 0.2, "scale": [1, 1]}]}])


def sheet(name, height, children, extra=None):
    """A bottom sheet: a rounded cream panel with a soft shadow, anchored to the bottom."""
    return node(name, rect((0, 0), (1, 0), (0.5, 0), (0, -30), (-16, height + 30)), extra or [], [
        node("Shadow", rect((0, 0), (1, 1), (0.5, 0.5), (0, 6), (36, 36)), [image("ui/shadow")]),
        node("Back", stretch(), [image("ui/panel", raycast=True)]),
    ] + children)


def history_buttons(panel, x, y, anchor_right=False):
    """Undo above redo in a column under the top row: they take back and give again the working
    character's last changes (the user manager keeps the history)."""
    amin = (1, 1) if anchor_right else (0, 1)
    root = panel + "/History"
    return node("History", rect(amin, amin, amin, (x, y), (88, 188)), [
        comp("Plume.UIHistoryButtons", m_btnUndo=root + "/Undo", m_btnRedo=root + "/Redo")], [
        button("Undo", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (88, 88)), "ui/button_cream", "ui/icon_undo_ink", None,
               ((root, "Plume.UIHistoryButtons.OnClickUndo", None),), 56),
        button("Redo", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (88, 88)), "ui/button_cream", "ui/icon_redo_ink", None,
               ((root, "Plume.UIHistoryButtons.OnClickRedo", None),), 56),
    ])


def top_button(name, icon, on_click, x, sprite="ui/button", anchor_right=False):
    amin = (1, 1) if anchor_right else (0, 1)
    pivot = (1, 1) if anchor_right else (0, 1)
    return button(name, rect(amin, amin, pivot, (x, -24), (96, 96)), sprite, icon, None, on_click, 60)


# ---- cell templates ----------------------------------------------------------------------

CELL_TINT = [0.96, 0.92, 0.89, 1]


def part_cell(with_price):
    h = 196 if with_price else 176
    kids = [
        # A warm tint, so white pieces do not vanish into the cell.
        node("Toggle", stretch(), [image("ui/cell", CELL_TINT, raycast=True),
                                  comp("Engine.Toggle", m_isOn=False, m_graphic="Templates/Cell" + ("Shop" if with_price else "Bag") + "/Toggle/On"),
                                  toggle_sound()],
             [node("On", stretch(), [image("ui/cell_on")])]),
        # The live icon: the model's object framed on its own bounds in this box (a brow or an
        # earring fills it as a dress does). A little up, to leave room for a name of two lines.
        # Clipped to its box: a cell framing one of a pair (a cheek) keeps the other out of its neighbours.
        node("Model", rect(pos=(0, 32 if with_price else 22), size=(166, 120 if with_price else 126), scale=0.82),
             [comp("Engine.Mask", m_showMaskGraphic=False)]),
        # Up to two lines, standing on the price (or the cell's bottom); a longer name shrinks
        # rather than climb over the picture.
        # Clear of the cell's rounded corners: a long name shrinks before it reaches the edge.
        node("Name", rect((0, 0), (1, 0), (0.5, 0), (0, 40 if with_price else 12), (-26, 46)),
             [text("", 17, "lower", INK_SOFT) | {"fields": text("", 17, "lower", INK_SOFT)["fields"] | {
                 "m_lineSpacing": 0.9, "m_bestFit": True, "m_minFontSize": 11}}]),
        node("Price", rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-40, 34)), [image("ui/pill")], [
            node("Gem", rect((0, 0.5), (0, 0.5), (0, 0.5), (8, 0), (28, 28)), [image("ui/gem", aspect=True)]),
            node("Value", rect((0, 0), (1, 1), (0.5, 0.5), (14, 0), (-40, 0)), [text("0", 22, "center", INK, True)]),
        ], active=with_price),
        node("Disable", stretch(), [image("ui/cell", [0.85, 0.8, 0.78, 0.75])], [
            node("Check", rect(pos=(0, 10), size=(64, 64)), [image("ui/icon_check_ink", aspect=True)])], active=False),
        node("Reserve", rect((1, 1), (1, 1), (1, 1), (-6, -6), (40, 40)), [image("ui/icon_heart", ACCENT, aspect=True)],
             active=False),
    ]
    base = "Templates/Cell" + ("Shop" if with_price else "Bag")
    handle = {
        "m_text": base + "/Name", "m_textPrice": base + "/Price/Value", "m_toggle": base + "/Toggle",
        "m_transModel": base + "/Model", "m_objDisable": base + "/Disable", "m_objReserve": base + "/Reserve",
        "m_objPrice": base + "/Price",
    }
    return node("Cell" + ("Shop" if with_price else "Bag"), rect(size=(156, h)),
                [comp("Plume.UIInventoryPartItem", m_uiHandle=handle)], kids)


def special_cell():
    base = "Templates/CellEtc"
    kids = [
        node("Toggle", stretch(), [image("ui/cell", raycast=True), comp("Engine.Toggle", m_isOn=False, m_graphic=base + "/Toggle/On"),
                                  toggle_sound()],
             [node("On", stretch(), [image("ui/cell_on")])]),
        node("DyeLook", rect(pos=(0, 30), size=(96, 96)), [image("ui/dye", aspect=True)], [
            label("Name", "SHOP_ITEM_DYE", rect(pos=(0, -64), size=(150, 28)), 18, color=INK_SOFT)], active=False),
        node("GiftLook", rect(pos=(0, 30), size=(96, 96)), [image("ui/gift", aspect=True)], [
            label("Name", "SHOP_ITEM_GIFT", rect(pos=(0, -64), size=(150, 28)), 18, color=INK_SOFT)], active=False),
        node("EmptyLook", rect(pos=(0, 30), size=(80, 80)), [image("ui/icon_star_ink", [1, 1, 1, 0.35], aspect=True)],
             active=False),
        node("Price", rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-40, 34)), [image("ui/pill")], [
            node("Gem", rect((0, 0.5), (0, 0.5), (0, 0.5), (8, 0), (28, 28)), [image("ui/gem", aspect=True)]),
            node("Value", rect((0, 0), (1, 1), (0.5, 0.5), (14, 0), (-40, 0)), [text("0", 22, "center", INK, True)]),
        ]),
        node("Disable", stretch(), [image("ui/cell", [0.85, 0.8, 0.78, 0.75])], [
            node("Check", rect(pos=(0, 10), size=(64, 64)), [image("ui/icon_check_ink", aspect=True)])], active=False),
        node("Reserve", rect((1, 1), (1, 1), (1, 1), (-6, -6), (40, 40)), [image("ui/icon_heart", ACCENT, aspect=True)],
             active=False),
    ]
    items = [
        {"m_eType": 0, "m_szName": "SHOP_ITEM_DYE", "m_iPrice": 3, "m_sceneObject": base + "/DyeLook"},
        {"m_eType": 1, "m_szName": "SHOP_ITEM_GIFT", "m_iPrice": 5, "m_sceneObject": base + "/GiftLook"},
        {"m_eType": 2, "m_szName": "SHOP_ITEM_EMPTY", "m_iPrice": 0, "m_sceneObject": base + "/EmptyLook"},
    ]
    return node("CellEtc", rect(size=(156, 196)), [comp(
        "Plume.UIInventoryShopItem", m_arrItems=items, m_objDisable=base + "/Disable", m_objReserve=base + "/Reserve",
        m_toggle=base + "/Toggle", m_txtPrice=base + "/Price/Value")], kids)


def reset_cell():
    return node("CellReset", rect(size=(156, 176)), [image("ui/cell", raycast=True), comp("Engine.Button"), tap_sound()], [
        node("Icon", rect(pos=(0, 16), size=(72, 72)), [image("ui/icon_close_ink", aspect=True)]),
        label("Label", "BAG_RESET", rect((0, 0), (1, 0), (0.5, 0), (0, 8), (-12, 30)), 18, color=INK_SOFT),
    ])


def lock_badge():
    """The small lock on a part locked for the surprise."""
    return node("Lock", rect((1, 1), (1, 1), (1, 1), (2, 2), (36, 36)), [image("ui/pill", ACCENT)], [
        node("Icon", stretch(4), [image("ui/icon_lock", aspect=True)])], active=False)


def tab_button():
    base = "Templates/Tab"
    handle = {"m_toggle": base, "m_image": base + "/Icon", "m_onImage": base + "/On/Icon", "m_objLock": base + "/Lock"}
    return node("Tab", rect(size=(96, 96)), [comp("Plume.UIInventoryTabButton", m_uiHandle=handle)], [
        node("Back", stretch(), [image("ui/tab", raycast=True)]),
        node("Icon", rect(size=(64, 64)), [image(None, INK, aspect=True)]),
        node("On", stretch(), [image("ui/tab_on")], [node("Icon", rect(size=(64, 64)), [image(None, WHITE, aspect=True)])]),
        lock_badge(),
    ]) | {"components": [
        comp("Plume.UIInventoryTabButton", m_uiHandle=handle),
        comp("Engine.Toggle", m_isOn=False, m_graphic=base + "/On", m_targetGraphic=base + "/Back"), toggle_sound()]}


def lock_cell():
    """A part in the locks panel: its tab icon, filled with the accent and badged while locked."""
    return node("LockCell", rect(size=(96, 96)), [image(None, CLEAR, raycast=True), comp("Engine.Button"), tap_sound()], [
        node("Back", stretch(), [image("ui/tab")]),
        node("Icon", rect(size=(64, 64)), [image(None, INK, aspect=True)]),
        node("On", stretch(), [image("ui/tab_on")], [node("Icon", rect(size=(64, 64)), [image(None, WHITE, aspect=True)])],
             active=False),
        node("Badge", rect((1, 1), (1, 1), (1, 1), (2, 2), (36, 36)), [image("ui/pill", WHITE)], [
            node("Icon", stretch(4), [image("ui/icon_lock_ink", aspect=True)])], active=False),
    ])


def part_locks(root, inventory):
    """Every part the surprise dresses, each locked or freed with a tap, over the bag's sheet."""
    panel = root + "/Panel"
    return node("Locks", stretch(), [comp(
        "Plume.UIPartLocks", m_objPanel=panel, m_inventory=inventory, m_colorPicker="UI/SafeArea/Bag/Panel/ColorPicker",
        m_childParts={"m_root": panel + "/Grid", "m_template": "Templates/LockCell"})], [
        node("Panel", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, -30), (704, 560)), [show_clip(40), back_key(panel + "/Close"), popup_sound()], [
            node("Shadow", rect((0, 0), (1, 1), (0.5, 0.5), (0, 6), (36, 36)), [image("ui/shadow")]),
            node("Back", stretch(), [image("ui/panel", raycast=True)]),
            label("Title", "LOCK_TITLE", rect((0, 1), (0, 1), (0, 1), (28, -28), (540, 44)), 28, "left", INK, True),
            label("Hint", "LOCK_HINT", rect((0, 1), (0, 1), (0, 1), (28, -76), (560, 60)), 20, "upper_left", INK_SOFT),
            button("Close", rect((1, 1), (1, 1), (1, 1), (-16, -16), (88, 88)), "ui/button_cream", "ui/icon_close_ink", None,
                   ((root, "Plume.UIPartLocks.Close", None),), 52),
            node("Grid", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -160), (652, 330)), [comp(
                "Engine.GridLayout", m_cellSize=[96, 96], m_spacing=[14, 14], m_paddingLeft=4, m_paddingTop=4,
                m_constraint=1, m_constraintCount=6)]),
        ], active=False),
    ])


def swatch(name, kind):
    base = "Templates/" + name
    return node(name, rect(size=(84, 84)), [comp(kind, m_uiHandle={"m_image": base + "/Color", "m_btnSelect": base})], [
        node("Edge", stretch(), [image("ui/swatch_edge")]),
        node("Color", rect(size=(70, 70)), [image("ui/swatch")]),
    ]) | {"components": [comp(kind, m_uiHandle={"m_image": base + "/Color", "m_btnSelect": base}),
                         image(None, CLEAR, raycast=True), comp("Engine.Button"), tap_sound()]}


def pick_swatch(name):
    """A chip of the colour picker: its colour inside an edge, an accent ring when chosen."""
    base = "Templates/" + name
    return node(name, rect(size=(64, 64)), [comp("Plume.UIDyeMenuItem", m_uiHandle={"m_image": base + "/Color",
                                                                                        "m_btnSelect": base}),
                                             image(None, CLEAR, raycast=True), comp("Engine.Button"), tap_sound()], [
        node("Color", stretch(5), [image("ui/swatch")]),
        node("Edge", stretch(), [image("ui/swatch_edge")]),
        node("On", stretch(-5), [image("ui/ring")], active=False),
    ])


def color_picker(root, dye_menu_root):
    """The free colour picker over the bag's sheet while it is open: the hue ring round the
    saturation/value square on the left; the dye count, the piece's dyeable areas, the colours
    kept last and the keep button on the right. The character above shows the colour at once."""
    panel = root + "/Panel"
    confirm = confirm_card("Card", "DYE_CONFIRM", root + "/Confirm/Card", picture="ui/popup_dye_ask") | {"active": False, "components": [
        back_key(root + "/Confirm/Card/Cancel"), popup_sound()]}
    confirm["children"].insert(0, node("Dim", rect(size=(1600, 3200)), [image(None, [0.25, 0.15, 0.12, 0.35], raycast=True)]))
    col = 476
    return node("ColorPicker", stretch(), [comp(
        "Plume.UIColorPicker", m_objPanel=panel, m_rtRing=panel + "/Ring", m_rtRingKnob=panel + "/Ring/Knob",
        m_rtSquare=panel + "/Ring/Square", m_imgSquareHue=panel + "/Ring/Square", m_rtSquareKnob=panel + "/Ring/Square/Knob",
        m_imgRingKnobFill=panel + "/Ring/Knob/Fill", m_imgSquareKnobFill=panel + "/Ring/Square/Knob/Fill",
        m_childAreas={"m_root": panel + "/Areas", "m_template": "Templates/AreaSwatch"},
        m_childRecent={"m_root": panel + "/Recent", "m_template": "Templates/RecentSwatch"},
        m_objRecentLabel=panel + "/RecentLabel", m_txtDyeAmount=panel + "/Amount/Text",
        m_dyeFeedback=panel + "/Amount/Icon", m_dyeMenu=dye_menu_root, m_locks="UI/SafeArea/Bag/Panel/Locks",
        m_fRingInner=0.72,
        m_uiPopup={"m_objPopup": root + "/Confirm/Card", "m_btnOk": root + "/Confirm/Card/Ok",
                   "m_btnCancel": root + "/Confirm/Card/Cancel"})], [
        node("Panel", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, -30), (704, 560)), [show_clip(40), back_key(panel + "/Close"), popup_sound()], [
            node("Shadow", rect((0, 0), (1, 1), (0.5, 0.5), (0, 6), (36, 36)), [image("ui/shadow")]),
            node("Back", stretch(), [image("ui/panel", raycast=True)]),
            node("Ring", rect((0, 0), (0, 0), (0, 0), (20, 74), (440, 440)), [
                image("ui/hue_ring", raycast=True), comp("Plume.UIColorPickerArea", m_picker=root, m_eKind=0)], [
                node("Square", rect(size=(204, 204)), [
                    image("ui/sv_base", raycast=True), comp("Plume.UIColorPickerArea", m_picker=root, m_eKind=1)], [
                    node("White", stretch(), [image("ui/sv_white")]),
                    node("Black", stretch(), [image("ui/sv_black")]),
                    node("Knob", rect(size=(48, 48)), [], [node("Fill", stretch(9), [image("ui/swatch")]),
                                                           node("Ring", stretch(), [image("ui/knob")])]),
                ]),
                node("Knob", rect(size=(60, 60)), [], [node("Fill", stretch(11), [image("ui/swatch")]),
                                                       node("Ring", stretch(), [image("ui/knob")])]),
            ]),
            node("Amount", rect((0, 1), (0, 1), (0, 1), (col, -36), (112, 48)), [image("ui/pill")], [
                node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (4, 0), (40, 40)), [image("ui/dye", aspect=True), pop_clip()]),
                node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (18, 0), (-44, 0)), [text("0", 24, "center", INK, True)])]),
            button("Close", rect((1, 1), (1, 1), (1, 1), (-16, -16), (88, 88)), "ui/button_cream", "ui/icon_close_ink", None,
                   ((root, "Plume.UIColorPicker.OnClickClose", None),), 52),
            node("Areas", rect((0, 1), (0, 1), (0, 1), (col, -118), (212, 72)), [comp(
                "Engine.GridLayout", m_cellSize=[72, 72], m_spacing=[12, 0], m_paddingLeft=4, m_paddingTop=4,
                m_constraint=2, m_constraintCount=1)]),
            label("RecentLabel", "COLOR_RECENT", rect((0, 1), (0, 1), (0, 1), (col, -200), (212, 32)), 20, "left", INK_SOFT,
                  True),
            node("Recent", rect((0, 1), (0, 1), (0, 1), (col, -236), (212, 140)), [comp(
                "Engine.GridLayout", m_cellSize=[64, 64], m_spacing=[10, 10], m_paddingLeft=0, m_constraint=1,
                m_constraintCount=3)]),
            button("Keep", rect((1, 0), (1, 0), (1, 0), (-16, 46), (212, 96)), "ui/button", "ui/icon_drop", "BAG_DYE",
                   ((root, "Plume.UIColorPicker.OnClickKeep", None),), 48, label_color=WHITE),
        ], active=False),
        # Centred on the screen, over a dim.
        node("Confirm", rect(size=(0, 0)), [], [confirm]),
    ])


def slot_widget(i):
    base = f"UI/SafeArea/Wardrobe/Panel/Sheet/Slots/Slot{i}"
    # Four widgets of 124 between the two page arrows (88 wide, at the sheet's edges).
    x = -198 + i * 132
    return node(f"Slot{i}", rect(pos=(x, 0), size=(124, 250)), [
        image("ui/cell", raycast=True), comp("Engine.Button", m_onClick=calls((base, "Plume.UISaveSlot.OnClick", None))),
        tap_sound(),
        comp("Plume.UISaveSlot", m_characterView=base + "/Character",
             m_uiHandle={"m_objSelected": base + "/Selected", "m_txtSlotNo": base + "/No/Text"})], [
        # The selection mark under the character and the number, so both stay readable.
        node("Selected", rect(size=(132, 258)), [image("ui/cell_on", [1, 1, 1, 0.9])], active=False),
        node("Character", rect(pos=(0, -8), size=(720, 1280), scale=0.21), [
            comp("Plume.CharacterView", m_templatePartView="view/PartView", m_isMainCharacter=False,
                 m_iBaseSortingOrder=ORDER_SLOT_CHARACTERS)]),
        node("No", rect((0, 1), (0, 1), (0, 1), (6, -6), (48, 36)), [image("ui/pill")],
             [node("Text", stretch(), [text("0", 20, "center", INK, True)])]),
    ])


# ---- the scene ---------------------------------------------------------------------------

def scene():
    home = "UI/SafeArea/Home"
    bag = "UI/SafeArea/Bag"
    shop = "UI/SafeArea/Shop"
    wardrobe = "UI/SafeArea/Wardrobe"

    world = node("Canvas", {}, [comp("Engine.Canvas", m_sortingOrder=0),
                                comp("Engine.CanvasScaler", m_referenceResolution=[720, 1280], m_matchWidthOrHeight=0),
                                comp("Engine.PointerHitTester")], [
        # The room also fills the sides of a window wider than the portrait game.
        node("Background", stretch(), [image("art/backgrounds/home_room"), comp("Engine.WindowBackdrop")]),
        node("ModelLocater", stretch(), [image(None, CLEAR, raycast=True), comp(
            "Plume.UIModelLocater", m_characterView="Canvas/Character", m_rtRemoveArea="Canvas/RemoveArea",
            m_eRemoveChecking=1, m_canvasScaler="Canvas")]),
        # The feet stand just above the home dock; at 0.93 the whole artboard,
        # headwear included, stays below the screen's top edge.
        node("Character", rect(pos=(0, 105), size=(720, 1280), scale=0.93), [comp(
            "Plume.CharacterView", m_templatePartView="view/PartView", m_isMainCharacter=True,
            # No jump: the figure fills the screen's height, and raising it for the open bag cut
            # its head off; folding the bag lowers the sheet to show the whole figure instead.
            m_fJumpHeight=0,
            m_fSelectDistance=100, m_lstNotJumpPartName=[], m_iBaseSortingOrder=10,
            m_lstScreenPartName=["backdrop"]),
            # While the bag or the shop is open it frames the part being chosen above the sheet.
            comp("Plume.UIDressingView")]),
        node("RemoveArea", rect((0.5, 0), (0.5, 0), (0, 0), (-80, 60), (160, 160)), [
            comp("Engine.Canvas", m_overrideSorting=True, m_sortingOrder=ORDER_REMOVE),
            image("ui/button", [1, 1, 1, 0.9])], [
            node("Icon", rect(size=(88, 88)), [image("ui/icon_trash", aspect=True)])], active=False),
    ])

    home_panel = node("Home", stretch(), [comp("Plume.UIHome", m_uiHandle={
        "m_txtGem": home + "/Panel/Gem/Text", "m_btnBag": home + "/Panel/Dock/Bag",
        "m_btnShop": home + "/Panel/Dock/Shop", "m_btnWardrobe": home + "/Panel/Dock/Wardrobe",
        "m_objHome": home + "/Panel", "m_characterView": "Canvas/Character"}, m_gemFeedback=home + "/Panel/Gem/Icon")], [
        node("Panel", stretch(), [show_clip(40)], [
            node("Gem", rect((0, 1), (0, 1), (0, 1), (24, -28), (210, 88)), [image("ui/pill")], [
                node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (10, 0), (68, 68)), [image("ui/gem", aspect=True), pop_clip()]),
                node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (34, 0), (-90, 0)), [text("0", 36, "center", INK, True)]),
            ]),
            history_buttons(home + "/Panel", -28, -28, anchor_right=True),
            # Photo mode, under undo and redo in their column: hidden with the rest of the panel while
            # the picture is taken.
            button("Camera", rect((1, 1), (1, 1), (1, 1), (-28, -232), (88, 88)), "ui/button_cream", "ui/icon_camera_ink",
                   None, (("Photo", "Vireo.UIScreenShot.ToggleScreenShot", None),), 56),
            gift_button(home),
            node("NoVideoNotice", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -300), (560, 120)), [image("ui/button"), comp(
                "Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=False, m_animateAlpha=True,
                m_playOnEnable=True, m_clips=[{"name": "toast", "keys": [
                    {"time": 0, "alpha": 0}, {"time": 0.15, "alpha": 1}, {"time": 2.4, "alpha": 1}, {"time": 2.8, "alpha": 0}]}])], [
                label("Text", "GIFT_NO_VIDEO_NOTICE", stretch(8), 24, color=WHITE, bold=True)], active=False),
            dock("Dock", [
                ("Bag", "ui/button", "ui/icon_bag", "HOME_BAG", (), WHITE),
                ("Shop", "ui/button", "ui/icon_shop", "HOME_SHOP", (), WHITE),
                ("Wardrobe", "ui/button", "ui/icon_wardrobe", "HOME_WARDROBE", (), WHITE),
                ("Mirror", "ui/button_cream", "ui/icon_mirror_ink", "HOME_MIRROR",
                 (("Canvas/Character", "Plume.CharacterView.ToggleReverse", None),), INK),
                ("Settings", "ui/button_cream", "ui/icon_settings_ink", "HOME_SETTINGS",
                 (("UI/SafeArea/Settings", "Plume.UISettings.Open", None),), INK),
            ]),
        ]),
    ])

    bag_grid = node("Grid", rect((0, 0), (1, 1), (0.5, 1), (0, -132), (-32, -150)), [
        image(None, CLEAR, raycast=True), comp("Engine.ScrollView", m_content=bag + "/Panel/Drawer/Sheet/Grid/Content",
                                               m_horizontal=False, m_vertical=True)], [
        node("Content", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)), [comp(
            "Engine.GridLayout", m_cellSize=[156, 176], m_spacing=[12, 12], m_paddingLeft=12, m_paddingTop=8,
            m_paddingBottom=24, m_constraint=1, m_constraintCount=4, m_fitHeight=True)])])
    bag_tabs = node("Tabs", rect((0, 1), (1, 1), (0, 1), (128, -18), (-256, 104)), [
        image(None, CLEAR, raycast=True), comp("Engine.ScrollView", m_content=bag + "/Panel/Drawer/Sheet/Tabs/Row",
                                               m_horizontal=True, m_vertical=False)], [
        # As wide as its tabs, so a fling stops at the last one.
        node("Row", rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)), [comp("Engine.ToggleGroup"), comp(
            "Engine.GridLayout", m_cellSize=[96, 96], m_spacing=[10, 0], m_paddingLeft=4, m_paddingRight=4,
            m_paddingTop=4, m_constraint=2, m_constraintCount=1, m_fitWidth=True)])])

    dye_menu_root = bag + "/Panel/DyeMenu"
    dye_confirm = confirm_card("Card", "DYE_CONFIRM", dye_menu_root + "/Confirm/Card", picture="ui/popup_dye_ask") | {"active": False, "components": [
        back_key(dye_menu_root + "/Confirm/Card/Cancel"), popup_sound()]}
    dye_confirm["children"].insert(0, node("Dim", rect(size=(1600, 3200)), [image(None, [0.25, 0.15, 0.12, 0.35], raycast=True)]))
    dye_menu = node("DyeMenu", rect((1, 0.5), (1, 0.5), (1, 0.5), (-16, 230), (184, 540)), [comp(
        "Plume.UIDyeMenu", m_characterView="Canvas/Character", m_isShopPreview=False,
        m_dyeFeedback=dye_menu_root + "/Menu/Amount/Icon", m_skinMenu=bag + "/Panel/Skin",
        m_colorPicker=bag + "/Panel/ColorPicker",
        m_uiHandle={"m_objMenu": dye_menu_root + "/Menu", "m_objDyeButton": dye_menu_root + "/Menu/Dye",
                    "m_txtDyeAmount": dye_menu_root + "/Menu/Amount/Text",
                    "m_objFreeColor": dye_menu_root + "/Menu/FreeColor", "m_imgFreeColor": dye_menu_root + "/Menu/FreeColor/Dot",
                    "m_childDyeOptions": {"m_root": dye_menu_root + "/Menu/Swatches", "m_template": "Templates/DyeSwatch"}},
        m_uiPopup={"m_objPopup": dye_menu_root + "/Confirm/Card", "m_btnOk": dye_menu_root + "/Confirm/Card/Ok",
                   "m_btnCancel": dye_menu_root + "/Confirm/Card/Cancel"})], [
        node("Menu", stretch(), [], [
            node("Back", stretch(), [image("ui/panel", raycast=True)]),
            node("Amount", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -12), (120, 48)), [image("ui/pill")], [
                node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (4, 0), (40, 40)), [image("ui/dye", aspect=True), pop_clip()]),
                node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (18, 0), (-44, 0)), [text("0", 24, "center", INK, True)])]),
            node("Swatches", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -68), (168, 290)), [comp(
                "Engine.GridLayout", m_cellSize=[76, 76], m_spacing=[6, 6], m_paddingLeft=3, m_constraint=1,
                m_constraintCount=2)]),
            # Any colour beside the named ones: the wheel opens the free colour picker; its dot
            # shows a free colour the piece keeps.
            node("FreeColor", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -316), (88, 88)), [
                image(None, CLEAR, raycast=True),
                comp("Engine.Button", m_onClick=calls((dye_menu_root, "Plume.UIDyeMenu.OnClickFreeColor", None))),
                tap_sound()], [
                node("Wheel", stretch(4), [image("ui/color_wheel", aspect=True)]),
                node("Dot", rect(size=(40, 40)), [image("ui/swatch")]),
                node("Edge", rect(size=(44, 44)), [image("ui/swatch_edge")]),
            ], active=False),
            button("Dye", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 12), (104, 104)), "ui/button", "ui/icon_drop", "BAG_DYE",
                   ((bag + "/Panel/DyeMenu", "Plume.UIDyeMenu.OnClickDye", None),), 52, label_color=WHITE),
        ]),
        # Centred on the screen (the menu's centre is 252 right of and 230 above it), over a dim.
        node("Confirm", rect(pos=(-252, -230), size=(0, 0)), [], [dye_confirm]),
    ])
    skin_root = bag + "/Panel/Skin"
    skin_menu = node("Skin", rect((1, 1), (1, 1), (1, 1), (-24, -24), (96, 96)), [comp(
        "Plume.UISkinMenu", m_dyeMenu=bag + "/Panel/DyeMenu", m_uiHandle={"m_objMenu": skin_root + "/Menu",
                                        "m_childOptions": {"m_root": skin_root + "/Menu/Options",
                                                           "m_template": "Templates/SkinSwatch"}})], [
        button("Toggle", stretch(), "ui/button_cream", "ui/icon_skin_ink", None,
               ((skin_root, "Plume.UISkinMenu.OnToggleMenu", None),), 60),
        # Two columns, so all nine tones fit; right-aligned under its button.
        node("Menu", rect((1, 0), (1, 0), (1, 1), (0, -10), (192, 480)), [back_key(skin_root + "/Toggle")], [
            node("Back", stretch(), [image("ui/panel", raycast=True)]),
            node("Options", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -12), (180, 456)), [comp(
                "Engine.GridLayout", m_cellSize=[84, 84], m_spacing=[6, 6], m_paddingLeft=3, m_constraint=1,
                m_constraintCount=2)])], active=False),
    ])
    bag_panel = node("Bag", stretch(), [comp("Plume.UIBag", m_uiHandle={"m_objBag": bag + "/Panel", "m_btnHome": bag + "/Panel/Home",
                                                        "m_objFold": bag + "/Panel/Drawer/Sheet"})], [
        node("Panel", stretch(), [show_clip(0, True, False), back_key(bag + "/Panel/Home")], [
            # The drawer is the screen's bottom 1280 units: the fold slides the sheet inside it
            # by fixed amounts, and the sheet sits on the bottom edge on screens of any aspect.
            # Its pivot is its centre, where the fold's local positions are measured from (open
            # at -640, the bottom edge; folded 300 lower, the tabs and the fold button still showing).
            node("Drawer", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 640), (720, 1280)), [], [sheet("Sheet", 600, [
                bag_tabs,
                button("Fold", rect((0, 1), (0, 1), (0, 1), (18, -22), (96, 96)), "ui/button_cream", "ui/icon_fold_down_ink",
                       None, ((bag + "/Panel/Drawer/Sheet", "Plume.Fold.FoldInventory", None),), 60),
                button("UnequipAll", rect((1, 1), (1, 1), (1, 1), (-18, -22), (96, 96)), "ui/button_cream",
                       "ui/icon_unequip_ink", None, (), 64),
                bag_grid,
            ], [comp("Plume.Fold", characterView="Canvas/Character", arrow=bag + "/Panel/Drawer/Sheet/Fold/Icon"),
                comp("Plume.UIInventory", m_uiHandleTabButtons={
                    "m_templateTabButton": "Templates/Tab", "m_toggleGroup": bag + "/Panel/Drawer/Sheet/Tabs/Row",
                    "m_btnUnequip": bag + "/Panel/Drawer/Sheet/UnequipAll"},
                    m_uiHandleItems={"m_rootItems": {"m_root": bag + "/Panel/Drawer/Sheet/Grid/Content", "m_template": "Templates/CellBag"},
                                     "m_templatePartInitButton": "Templates/CellReset", "m_templateEtcItem": "Templates/CellEtc"},
                    m_uiDyeMenu=bag + "/Panel/DyeMenu", m_characterView="Canvas/Character")]) | {"rect": rect((0.5, 0.5), (0.5, 0.5), (0.5, 0), (0, -640), (704, 520))}]),
            top_button("Home", "ui/icon_home", (), 24),
            history_buttons(bag + "/Panel", 28, -132),
            node("Surprise", rect((0, 1), (0, 1), (0, 1), (28, -340), (88, 188)), [comp(
                "Plume.UISurpriseButtons", m_inventory=bag + "/Panel/Drawer/Sheet", m_imgLock=bag + "/Panel/Surprise/Lock/Icon",
                m_spriteLocked="art/ui/icon_lock_ink", m_spriteUnlocked="art/ui/icon_unlock_ink",
                m_locks=bag + "/Panel/Locks")], [
                button("Dice", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (88, 88)), "ui/button_cream", "ui/icon_dice_ink", None,
                       ((bag + "/Panel/Surprise", "Plume.UISurpriseButtons.OnClickSurprise", None),), 56),
                button("Lock", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (88, 88)), "ui/button_cream", "ui/icon_unlock_ink", None,
                       ((bag + "/Panel/Surprise", "Plume.UISurpriseButtons.OnClickLock", None),), 56),
            ]),
            dye_menu,
            skin_menu,
            color_picker(bag + "/Panel/ColorPicker", dye_menu_root),
            part_locks(bag + "/Panel/Locks", bag + "/Panel/Drawer/Sheet"),
        ], active=False),
    ])

    shop_grid = node("Grid", rect((0, 0), (1, 1), (0.5, 1), (0, -120), (-32, -250)), [
        image(None, CLEAR, raycast=True), comp("Engine.ScrollView", m_content=shop + "/Panel/Sheet/Grid/Content",
                                               m_horizontal=False, m_vertical=True)], [
        node("Content", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)), [comp(
            "Engine.GridLayout", m_cellSize=[156, 196], m_spacing=[12, 12], m_paddingLeft=12, m_paddingTop=8,
            m_paddingBottom=16, m_constraint=1, m_constraintCount=4, m_fitHeight=True)])])
    shop_dye_root = shop + "/Panel/DyeMenu"
    # Two columns: up to six dye sets in three rows.
    shop_dye = node("DyeMenu", rect((1, 0.5), (1, 0.5), (1, 0.5), (-16, 360), (192, 300)), [comp(
        "Plume.UIDyeMenu", m_characterView="Canvas/Character", m_isShopPreview=True,
        m_uiHandle={"m_objMenu": shop_dye_root + "/Menu", "m_txtDyeAmount": shop_dye_root + "/Menu/Amount/Text",
                    "m_childDyeOptions": {"m_root": shop_dye_root + "/Menu/Swatches", "m_template": "Templates/DyeSwatch"}})], [
        node("Menu", stretch(), [], [
            node("Back", stretch(), [image("ui/panel", raycast=True)]),
            node("Amount", rect(size=(0, 0)), [], [node("Text", rect(size=(0, 0)), [text("", 10)])]),
            node("Swatches", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -12), (180, 276)), [comp(
                "Engine.GridLayout", m_cellSize=[84, 84], m_spacing=[6, 8], m_paddingLeft=3, m_constraint=1,
                m_constraintCount=2)])], active=False)])
    shop_panel = node("Shop", stretch(), [comp(
        "Plume.UIShop", m_characterView="Canvas/Character", m_rtSheet=shop + "/Panel/Sheet",
        m_uiDyeMenu=shop + "/Panel/DyeMenu", m_iShopItemCount=SHOP_SLOTS,
        m_onClickGiftSlot=calls((shop, "Plume.UIShop.BuySelectedGiftSlot", None)),
        m_objPreviewOnCharacter=shop + "/Panel/PreviewMode/Own",
        m_imgConfirmItem=shop + "/Panel/Confirm/Card/Tile/Item", m_spriteConfirmDye="art/ui/dye",
        m_uiHandle={"m_objShop": shop + "/Panel", "m_btnHome": shop + "/Panel/Home",
                    "m_btnPurchase": shop + "/Panel/Sheet/Purchase", "m_btnReserve": shop + "/Panel/Sheet/Reserve",
                    "m_btnRefresh": shop + "/Panel/Sheet/Refresh", "m_txtRefreshTime": shop + "/Panel/Sheet/Timer/Value",
                    "m_objRefreshNotice": shop + "/Panel/Notice", "m_txtGem": shop + "/Panel/Gem/Text"},
        m_uiHandleItems={"m_rootItems": {"m_root": shop + "/Panel/Sheet/Grid/Content", "m_template": "Templates/CellShop"},
                         "m_templateEtcItem": "Templates/CellEtc"},
        m_uiHandlePopup={"m_objPopup": shop + "/Panel/Confirm", "m_txtMessage": shop + "/Panel/Confirm/Card/Message",
                         "m_btnOk": shop + "/Panel/Confirm/Card/Ok", "m_btnCancel": shop + "/Panel/Confirm/Card/Cancel"})], [
        node("Panel", stretch(), [show_clip(60), back_key(shop + "/Panel/Home")], [
            sheet("Sheet", 660, [
                node("Timer", rect((0, 1), (0, 1), (0, 1), (20, -26), (330, 72)), [image("ui/pill")], [
                    label("Label", "SHOP_NEXT_ITEMS", rect((0, 0), (1, 1), (0, 0.5), (18, 0), (-120, 0)), 22, "left", INK_SOFT, True),
                    node("Value", rect((1, 0.5), (1, 0.5), (1, 0.5), (-16, 0), (100, 60)), [text("0", 30, "right", ACCENT, True)]),
                ]),
                button("Refresh", rect((1, 1), (1, 1), (1, 1), (-20, -18), (230, 88)), "ui/button_cream", "ui/icon_refresh_ink",
                       None, (), 56, icon_y=0) | {},
                shop_grid,
                button("Reserve", rect((0.5, 0), (0.5, 0), (0.5, 0), (-170, 50), (300, 100)), "ui/button_cream",
                       "ui/icon_heart_ink", None, (), 52),
                button("Purchase", rect((0.5, 0), (0.5, 0), (0.5, 0), (170, 50), (300, 100)), "ui/button", "ui/icon_check",
                       None, (), 52),
            ]) | {"rect": rect((0, 0), (1, 0), (0.5, 0), (0, -30), (-16, 690))},
            top_button("Home", "ui/icon_home", (), 24),
            # What the player has, where it is spent.
            node("Gem", rect((0, 1), (0, 1), (0, 1), (136, -28), (210, 88)), [image("ui/pill")], [
                node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (10, 0), (68, 68)), [image("ui/gem", aspect=True)]),
                node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (34, 0), (-90, 0)), [text("0", 36, "center", INK, True)]),
            ]),
            button("PreviewMode", rect((1, 1), (1, 1), (1, 1), (-24, -24), (96, 96)), "ui/button_cream", "ui/icon_person_ink",
                   None, ((shop, "Plume.UIShop.OnClickPreviewMode", None),), 60) | {},
            node("Notice", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -140), (420, 80)), [image("ui/button"), comp(
                "Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=False, m_animateAlpha=True,
                m_playOnEnable=True, m_clips=[{"name": "toast", "keys": [
                    {"time": 0, "alpha": 0}, {"time": 0.15, "alpha": 1}, {"time": 1.8, "alpha": 1}, {"time": 2.2, "alpha": 0}]}])], [
                label("Text", "SHOP_REFRESHED", stretch(), 26, color=WHITE, bold=True)], active=False),
            shop_dye,
            node("Confirm", stretch(), [image(None, [0.25, 0.15, 0.12, 0.35], raycast=True),
                                        back_key(shop + "/Panel/Confirm/Card/Cancel"), popup_sound()],
                 [confirm_card("Card", None, shop + "/Panel/Confirm/Card", item=True)], active=False),
        ], active=False),
    ])
    # The refresh button carries a gem price and a label beside its glyph.
    refresh = shop_panel["children"][0]["children"][0]["children"][3]
    refresh["children"][0]["rect"] = rect((0, 0.5), (0, 0.5), (0, 0.5), (14, 0), (56, 56))
    refresh["children"].append(label("Label", "SHOP_REFRESH", rect((0, 0), (1, 1), (0.5, 0.5), (26, 12), (-90, -40)), 20, bold=True))
    refresh["children"].append(node("Price", rect((0, 0), (1, 0), (0.5, 0), (30, 8), (-100, 32)), [], [
        node("Gem", rect((0, 0.5), (0, 0.5), (0, 0.5), (20, 0), (28, 28)), [image("ui/gem", aspect=True)]),
        node("Value", rect((0, 0), (1, 1), (0.5, 0.5), (12, 0), (-40, 0)), [text("1", 22, "center", INK, True)])]))
    for name, key in (("Reserve", "SHOP_RESERVE"), ("Purchase", "SHOP_BUY")):
        b = [c for c in shop_panel["children"][0]["children"][0]["children"] if c["name"] == name][0]
        b["children"][0]["rect"] = rect((0, 0.5), (0, 0.5), (0, 0.5), (24, 0), (56, 56))
        b["children"].append(label("Label", key, rect((0, 0), (1, 1), (0.5, 0.5), (30, 0), (-100, 0)), 30,
                                   color=WHITE if name == "Purchase" else INK, bold=True))
    preview = [c for c in shop_panel["children"][0]["children"] if c["name"] == "PreviewMode"][0]
    preview["children"].append(node("Own", rect((1, 0), (1, 0), (1, 0), (6, -6), (40, 40)), [image("ui/icon_check", ACCENT, aspect=True)]))

    # Shown only while a cloud load has kept characters aside, just above the sheet's corner; switches
    # the slot row to them. Its label (a count) is written by the save screen.
    recovered_button = button("Recovered", rect((1, 1), (1, 1), (1, 0), (-8, 12), (196, 88)), "ui/button_cream", None,
                              None, ((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnClickRecovered", None),), active=False)
    recovered_button["children"].append(node("Label", stretch(4), [text("", 22, bold=True)]))

    wardrobe_panel = node("Wardrobe", stretch(), [comp("Plume.UIWardrobe", m_uiHandle={
        "m_objWardrobe": wardrobe + "/Panel", "m_btnHome": wardrobe + "/Panel/Home"})], [
        node("Panel", stretch(), [show_clip(60), back_key(wardrobe + "/Panel/Home")], [
            sheet("Sheet", 520, [
                label("Title", "WARDROBE_TITLE", rect((0, 1), (1, 1), (0.5, 1), (0, -20), (-40, 44)), 30, bold=True),
                node("Slots", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -76), (520, 250)), [comp(
                    "Plume.UISave", m_uISaveSlots=[f"{wardrobe}/Panel/Sheet/Slots/Slot{i}" for i in range(4)],
                    m_iMaxSlotCount=99, m_objDeletePopup=wardrobe + "/Panel/DeleteConfirm",
                    m_objRecovered=wardrobe + "/Panel/Sheet/Recovered", m_txtRecovered=wardrobe + "/Panel/Sheet/Recovered/Label",
                    m_txtTitle=wardrobe + "/Panel/Sheet/Title")],
                     [slot_widget(i) for i in range(4)]),
                button("Prev", rect((0, 1), (0, 1), (0, 1), (4, -141), (88, 120)), "ui/button_cream", "ui/icon_back_ink", None,
                       ((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnClickPrevPage", None),), 56),
                button("Next", rect((1, 1), (1, 1), (1, 1), (-4, -141), (88, 120)), "ui/button_cream", "ui/icon_next_ink", None,
                       ((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnClickNextPage", None),), 56),
                recovered_button,
                node("Actions", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 56), (680, 116)), [], [
                    button("Save", rect(pos=(-272, 0), size=(124, 116)), "ui/button", "ui/icon_save", "WARDROBE_SAVE",
                           ((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnClickSave", None),), 44, label_color=WHITE, label_size=17, icon_y=22, label_height=52),
                    button("Load", rect(pos=(-136, 0), size=(124, 116)), "ui/button", "ui/icon_load", "WARDROBE_LOAD",
                           ((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnClickLoad", None),), 44, label_color=WHITE, label_size=17, icon_y=22, label_height=52),
                    button("Delete", rect(pos=(0, 0), size=(124, 116)), "ui/button_cream", "ui/icon_trash_ink", "WARDROBE_DELETE",
                           ((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnClickDelete", None),), 44, label_size=17, icon_y=22, label_height=52),
                    button("CloudSave", rect(pos=(136, 0), size=(124, 116)), "ui/button_cream", "ui/icon_cloud_up_ink",
                           "WARDROBE_CLOUD_SAVE", ((wardrobe + "/Panel/Sheet/Cloud", "Plume.UICloudSave.OnClickSave", None),), 44, label_size=17, icon_y=22, label_height=52),
                    button("CloudLoad", rect(pos=(272, 0), size=(124, 116)), "ui/button_cream", "ui/icon_cloud_down_ink",
                           "WARDROBE_CLOUD_LOAD", ((wardrobe + "/Panel/Sheet/Cloud", "Plume.UICloudSave.OnClickLoad", None),), 44, label_size=17, icon_y=22, label_height=52),
                ]),
                # Its busy indicator is the top layer's (the global popups' template).
                node("Cloud", rect(size=(0, 0)), [comp("Plume.UICloudSave")]),
            ]),
            top_button("Home", "ui/icon_home", (), 24),
            # The cloud account: where the wardrobe's cloud buttons save to.
            button("Account", rect((1, 1), (1, 1), (1, 1), (-24, -24), (96, 96)), "ui/button_cream", "ui/icon_person_ink",
                   None, ((wardrobe + "/Panel/SignIn", "Plume.UICloudSignIn.OnClickOpen", None),), 60),
            sign_in_panel(wardrobe + "/Panel/SignIn"),
            node("DeleteConfirm", stretch(), [comp("Engine.Canvas", m_overrideSorting=True, m_sortingOrder=ORDER_WARDROBE_CARDS),
                                              image(None, [0.25, 0.15, 0.12, 0.35], raycast=True),
                                              back_key(wardrobe + "/Panel/DeleteConfirm/Card/Cancel"), popup_sound()], [
                confirm_card("Card", "WARDROBE_DELETE_CONFIRM", None, picture="ui/popup_delete",
                             ok=((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnConfirmDelete", None),),
                             cancel=((wardrobe + "/Panel/Sheet/Slots", "Plume.UISave.OnCancelDelete", None),))], active=False),
        ], active=False),
    ])

    ui = node("UI", {}, [comp("Engine.Canvas", m_sortingOrder=ORDER_UI),
                         comp("Engine.CanvasScaler", m_referenceResolution=[720, 1280], m_matchWidthOrHeight=0),
                         comp("Engine.PointerHitTester")], [
        node("SafeArea", stretch(), [comp("Plume.UISafeArea")],
             [home_panel, bag_panel, shop_panel, wardrobe_panel, settings_panel()]),
        node("Shop&Bag", rect(size=(0, 0)), [comp("Engine.ToggleGroup", m_allowSwitchOff=False)]),
    ])

    # The global popups ("YesNo", "Okay", "Disposable") and the top layer with its busy indicator.
    popups = node("Global", {}, [comp("Engine.TemplateInstance", m_template="ui/GlobalPopups")])

    sounds = node("Sounds", {}, [], [
        node(name, {}, [comp("Engine.AudioSource", m_clip="sound/" + SOUND_CLIPS.get(name, name), m_playOnEnable=False),
                        comp("Vireo.SoundObject", m_szName=name, m_eType=2)]) for name in SOUNDS] + [
        # The home music loops on the music channel: switching it off in the settings silences it.
        node("music", {}, [comp("Engine.AudioSource", m_clip="sound/music_home", m_loop=True, m_volume=0.55,
                                m_playOnEnable=True),
                           comp("Vireo.SoundObject", m_szName="music", m_eType=1)])])

    title = node("Title", {}, [comp("Engine.Canvas", m_sortingOrder=ORDER_TITLE),
                               comp("Engine.CanvasScaler", m_referenceResolution=[720, 1280], m_matchWidthOrHeight=0),
                               comp("Engine.PointerHitTester")], [
        node("Overlay", stretch(), [image(None, [0.99, 0.95, 0.92, 1], raycast=True),
                                    comp("Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=False,
                                         m_animateAlpha=True, m_playOnEnable=False, m_defaultClip="title",
                                         m_clips=[{"name": "title", "keys": [
                                             {"time": 0, "alpha": 1}, {"time": 1.0, "alpha": 1}, {"time": 1.25, "alpha": 0}]}],
                                         m_onFinished=calls(("Title/Overlay", "FakeTitle.Hide", None))),
                                    comp("FakeTitle")], [
            # A dressed character under the drawn name, on a soft glow, feet on a shadow.
            node("Glow", rect((0.5, 0.45), (0.5, 0.45), (0.5, 0.5), (0, 0), (660, 660)), [shape([0.99, 0.87, 0.89, 1], 1, 330)]),
            node("Ground", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 44), (360, 56)), [shape([0.85, 0.66, 0.62, 0.35], 1, 28)]),
            # From under the tagline to the foot of the screen: a taller screen shows it larger.
            node("Figure", rect((0, 0), (1, 1), (0.5, 0), (0, 30), (-80, -330)), [image("ui/title/figure", aspect=True)]),
            node("Logo", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -36), (560, 228)), [image("ui/title_logo", aspect=True)]),
            label("Tagline", "TITLE_TAGLINE", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -268), (640, 48)), 30, color=INK_SOFT,
                  bold=True),
        ])], active=False)

    templates = node("Templates", rect(size=(0, 0)), [], [
        part_cell(False), part_cell(True), special_cell(), reset_cell(), tab_button(),
        swatch("DyeSwatch", "Plume.UIDyeMenuItem"), swatch("SkinSwatch", "Plume.UISkinMenuItem"),
        pick_swatch("AreaSwatch"), pick_swatch("RecentSwatch"), lock_cell()], active=False)

    game = node("GameState", {}, [
        comp("Plume.SceneMain", m_characterParts="catalogue/CharacterParts"),
        comp("Plume.UserManager", startGem=100, startDye=3, m_mainViewToSave="Canvas/Character"),
        comp("Vireo.StringLocalizer", m_textAsset="localisation/Localization", m_textBannedWord="localisation/BannedWords"),
        comp("Vireo.ServiceManager"),
        comp("Vireo.ServiceConfig"),
        comp("Vireo.FrameRateManager", m_iVSyncCount=1, m_iTargetFrameRate=60),
        comp("Plume.FunnelTracker"),
        # The configuration's own notices, after the one-time ones, once the title has gone.
        comp("Plume.UIRemoteNotices", m_szPopupName="Disposable", m_spriteImage="art/ui/notice_news",
             m_objWaitWhileActive="Title/Overlay"),
        comp("Plume.UIManager", m_fakeTitle="Title", m_lstPopupDisposableData=[
            {"m_iNo": 1, "m_szTitle": "NOTICE_WELCOME_TITLE", "m_szMessage": "NOTICE_WELCOME", "m_spriteImage": "art/ui/notice_welcome"},
            {"m_iNo": 2, "m_szTitle": "NOTICE_MOVE_TITLE", "m_szMessage": "NOTICE_MOVE", "m_spriteImage": "art/ui/notice_move"},
            {"m_iNo": 3, "m_szTitle": "NOTICE_BUBBLE_TITLE", "m_szMessage": "NOTICE_BUBBLE", "m_spriteImage": "art/ui/notice_bubble"},
        ]),
    ])
    # The ad services (each a singleton on its own root, kept across loads).
    ads = node("AdManager", {}, [comp("Vireo.AdManager")])
    network = node("NetworkStatus", {}, [comp("Vireo.NetworkStatus", checkStatusInterval=0.5)])
    return {"objects": [world, ui, effects(), look_layer(), photo_layer(), gift_popups(), popups, update_popup(), title,
                        templates, sounds, game, ads, network]}


# ---- gifts ------------------------------------------------------------------------------

GIFT_BUTTON = "UI/SafeArea/Home/Panel/Gift"


def gift_button(home):
    """The home screen's gift button: ready (free gift), cooling (a countdown) or no video."""
    base = GIFT_BUTTON
    pulse = comp("Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=True, m_animateAlpha=False,
                 m_playOnEnable=True, m_clips=[{"name": "pulse", "loop": True, "keys": [
                     {"time": 0, "scale": [1, 1]}, {"time": 0.5, "scale": [1.15, 1.15]}, {"time": 1.0, "scale": [1, 1]},
                     {"time": 2.4, "scale": [1, 1]}]}])
    wiggle = comp("Engine.AnimationPlayer", m_animatePosition=True, m_animateScale=True, m_animateAlpha=False,
                  m_playOnEnable=True, m_clips=[{"name": "wiggle", "loop": True, "keys": [
                      {"time": 0, "position": [0, 0], "scale": [1, 1]}, {"time": 0.15, "position": [0, 6], "scale": [1.06, 0.96]},
                      {"time": 0.3, "position": [0, 0], "scale": [0.97, 1.04]}, {"time": 0.45, "position": [0, 0], "scale": [1, 1]},
                      {"time": 2.6, "position": [0, 0], "scale": [1, 1]}]}])
    # In the right-hand column under undo, redo and the camera, where new props do not go.
    return node("Gift", rect((1, 1), (1, 1), (1, 1), (-16, -336), (140, 156)), [
        image("ui/button_cream", raycast=True),
        comp("Engine.Button", m_pressedColor=[0.85, 0.8, 0.78, 1]), tap_sound(),
        comp("Plume.UIButtonRvGiftBox", m_uiHandle={"m_objButton": base, "m_btnReward": base},
             m_isRewardAgain=True, m_isHideUnloaded=False, m_szLogValue="GiftBox",
             m_eventOnRewardComplete=calls(("Gift", "Plume.UIGiftBox.OpenRewardVideoComplete", None)),
             m_eventOnVideoUnavailable=calls((base, "Plume.UIButtonRvGiftBox.ShowNoVideoNotice", None)),
             m_txtCooltime=base + "/Cooltime/Text", m_objCooltime=base + "/Cooltime", m_objReady=base + "/Ready",
             m_objNoAds=base + "/NoAds", m_objNoVideoNotice=home + "/Panel/NoVideoNotice",
             m_fCooltime=300, m_szLocalSaveKey="KEY_COOL_END_TIME")], [
        node("Ready", stretch(), [], [
            node("Icon", rect(pos=(0, 16), size=(96, 96)), [image("ui/gift", aspect=True), wiggle]),
            node("Badge", rect((1, 1), (1, 1), (0.5, 0.5), (-14, -14), (44, 44)), [shape(POPUP_ACCENT, 1, 22), pulse], [
                node("Play", rect(pos=(2, 0), size=(26, 26)), [image("ui/icon_play", aspect=True)])]),
            label("Label", "GIFT_READY", rect((0, 0), (1, 0), (0.5, 0), (0, 8), (-10, 34)), 20, color=ACCENT, bold=True),
        ], active=False),
        node("Cooltime", stretch(), [], [
            node("Icon", rect(pos=(0, 22), size=(84, 84)), [image("ui/gift", [1, 1, 1, 0.45], aspect=True)]),
            node("Clock", rect(pos=(0, 22), size=(52, 52)), [image("ui/icon_clock_ink", aspect=True)]),
            node("Text", rect((0, 0), (1, 0), (0.5, 0), (0, 8), (-10, 36)), [text("0:00", 26, "center", INK, True)]),
        ], active=False),
        node("NoAds", stretch(), [], [
            node("Icon", rect(pos=(0, 18), size=(88, 88)), [image("ui/gift", [1, 1, 1, 0.4], aspect=True)]),
            label("Label", "GIFT_NO_VIDEO", rect((0, 0), (1, 0), (0.5, 0), (0, 8), (-10, 34)), 20, color=INK_SOFT, bold=True),
        ], active=False),
    ])


# The outcomes of a gift box: (reward operation, picture, amount, text, weight).
GIFT_RESULTS = (
    ("RewardGem2", "ui/gem", "+2", "GIFT_RESULT_GEM_2", 35),
    ("RewardGem3", "ui/gem", "+3", "GIFT_RESULT_GEM_3", 30),
    ("RewardGem4", "ui/gem", "+4", "GIFT_RESULT_GEM_4", 15),
    ("RewardGem5", "ui/gem", "+5", "GIFT_RESULT_GEM_5", 8),
    ("RewardDye", "ui/dye", "+1", "GIFT_RESULT_DYE", 12),
)


def gift_popups():
    """The gift box (a closed box to tap) and one popup per outcome, over a dim."""
    root = "Gift"
    dim = [0.25, 0.15, 0.12, 0.45]

    def popup_card(name, height, kids):
        return node(name, rect(size=(600, height)), [], [
            node("Shadow", rect(pos=(0, -10), size=(656, height + 56)), [shape(POPUP_SHADOW, 2, 40)]),
            node("Back", stretch(), [shape(POPUP_PANEL, 1, 40, raycast=True)])] + kids)

    lid_open = comp("Engine.AnimationPlayer", m_animatePosition=True, m_animateScale=True, m_animateAlpha=True,
                    m_playOnEnable=False, m_defaultClip="idle", m_clips=[
                        {"name": "idle", "keys": [{"time": 0, "position": [0, 0], "scale": [1, 1], "alpha": 1}]},
                        {"name": "open", "keys": [
                            {"time": 0, "position": [0, 0], "scale": [1, 1], "alpha": 1},
                            {"time": 0.12, "position": [0, -10], "scale": [1.05, 0.9], "alpha": 1},
                            {"time": 0.4, "position": [0, 150], "scale": [1.1, 1.1], "alpha": 1},
                            {"time": 0.6, "position": [0, 200], "scale": [1.1, 1.1], "alpha": 0}]}])
    box_shake = comp("Engine.AnimationPlayer", m_animatePosition=True, m_animateScale=True, m_animateAlpha=False,
                     m_playOnEnable=False, m_defaultClip="idle", m_clips=[
                         {"name": "idle", "loop": True, "keys": [
                             {"time": 0, "position": [0, 0], "scale": [1, 1]}, {"time": 0.1, "position": [-6, 0], "scale": [1.02, 0.98]},
                             {"time": 0.2, "position": [6, 0], "scale": [0.98, 1.02]}, {"time": 0.3, "position": [-4, 0], "scale": [1, 1]},
                             {"time": 0.4, "position": [0, 0], "scale": [1, 1]}, {"time": 1.6, "position": [0, 0], "scale": [1, 1]}]},
                         {"name": "open", "keys": [
                             {"time": 0, "position": [0, 0], "scale": [1, 1]}, {"time": 0.12, "position": [0, -8], "scale": [1.12, 0.86]},
                             {"time": 0.35, "position": [0, 0], "scale": [0.94, 1.08]}, {"time": 0.6, "position": [0, 0], "scale": [1.3, 1.3]}]}])
    glow_spin = comp("Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=True, m_animateAlpha=True,
                     m_playOnEnable=False, m_defaultClip="idle", m_clips=[
                         {"name": "idle", "loop": True, "keys": [
                             {"time": 0, "scale": [0.95, 0.95], "alpha": 0.7}, {"time": 1.2, "scale": [1.05, 1.05], "alpha": 1},
                             {"time": 2.4, "scale": [0.95, 0.95], "alpha": 0.7}]},
                         {"name": "open", "keys": [
                             {"time": 0, "scale": [1, 1], "alpha": 1}, {"time": 0.6, "scale": [1.8, 1.8], "alpha": 0}]}])
    box_path = root + "/Box/Card/BoxArt"
    box = node("Box", stretch(), [image(None, dim, raycast=True), back_key(box_path), popup_sound()], [
        popup_card("Card", 640, [
            label("Title", "GIFT_BOX_TITLE", rect((0, 1), (1, 1), (0.5, 1), (0, -32), (-60, 64)), 38, color=POPUP_TEXT, bold=True),
            node("Glow", rect(pos=(0, 10), size=(420, 420)), [image("ui/gift_glow", aspect=True), glow_spin]),
            node("BoxArt", rect(pos=(0, 0), size=(320, 320)), [
                image(None, CLEAR, raycast=True), comp("Engine.Button", m_pressedColor=[1, 1, 1, 1]), tap_sound()], [
                node("Base", stretch(), [image("ui/gift_base", aspect=True), box_shake]),
                node("Lid", stretch(), [image("ui/gift_lid", aspect=True), lid_open]),
            ]),
            label("Tap", "GIFT_BOX_TAP", rect((0, 0), (1, 0), (0.5, 0), (0, 44), (-60, 50)), 30, color=POPUP_ACCENT_INK, bold=True),
        ]),
    ], active=False)

    results = []
    handles = []
    for i, (operation, sprite, amount, key, weight) in enumerate(GIFT_RESULTS):
        name = f"Result{i}"
        path = f"{root}/{name}"
        icon_pop = comp("Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=True, m_animateAlpha=True,
                        m_playOnEnable=True, m_clips=[{"name": "pop", "keys": [
                            {"time": 0, "scale": [0.2, 0.2], "alpha": 0}, {"time": 0.25, "scale": [1.2, 1.2], "alpha": 1},
                            {"time": 0.4, "scale": [1, 1], "alpha": 1}]}])
        card_pop = comp("Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=True, m_animateAlpha=False,
                        m_playOnEnable=True, m_clips=[{"name": "pop", "keys": [
                            {"time": 0, "scale": [0.8, 0.8]}, {"time": 0.18, "scale": [1.04, 1.04]}, {"time": 0.3, "scale": [1, 1]}]}])
        results.append(node(name, stretch(), [image(None, dim, raycast=True), back_key(path + "/Card/Ok"), popup_sound()], [
            popup_card("Card", 600, [
                label("Title", "GIFT_RESULT_TITLE", rect((0, 1), (1, 1), (0.5, 1), (0, -30), (-60, 66)), 40, color=POPUP_ACCENT_INK,
                      bold=True),
                node("Glow", rect(pos=(0, 60), size=(380, 380)), [image("ui/gift_glow", aspect=True)]),
                # The middle of the reward (its picture and amount), where it twinkles.
                node("Reward", rect(pos=(0, 60), size=(300, 180))),
                node("Icon", rect(pos=(-40, 60), size=(180, 180)), [image(sprite, aspect=True), icon_pop]),
                node("Amount", rect(pos=(110, 40), size=(170, 100)), [text(amount, 64, "left", POPUP_ACCENT, True)]),
                label("Message", key, rect((0, 0), (1, 0), (0.5, 0), (0, 150), (-60, 50)), 30, color=POPUP_TEXT),
                pill_button("Ok", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 36), (320, 96)), "OK", True),
            ]) | {"components": [card_pop]},
        ], active=False))
        handles.append({"m_uiResult": {"m_popup": {"m_objPopup": path}, "m_btnOk": {"m_btnOK": path + "/Card/Ok"}},
                        "m_fProperty": weight, "m_actionReward": calls((root, "Plume.UIGiftBox." + operation, None)),
                        "m_objTwinkle": path + "/Card/Reward"})

    return node(root, {}, [comp("Engine.Canvas", m_sortingOrder=ORDER_GIFT),
                           comp("Engine.CanvasScaler", m_referenceResolution=[720, 1280], m_matchWidthOrHeight=0),
                           comp("Engine.PointerHitTester"),
                           comp("Plume.UIGiftBox", m_uiHandle={"m_popup": {"m_objPopup": root + "/Box"},
                                                               "m_btnOk": {"m_btnOK": box_path}},
                                m_results=handles, m_fOpenSeconds=0.6,
                                m_boxAnimations=[box_path + "/Base", box_path + "/Lid", root + "/Box/Card/Glow"])],
                [box] + results)


# ---- photo mode and "Try this look" ------------------------------------------------------------

DIM = [0.2, 0.12, 0.1, 0.55]


def screen_canvas(name, order, children, comps=()):
    # Expand (2): the whole 720 x 1280 card fits any window, a landscape one too.
    return node(name, {}, [comp("Engine.Canvas", m_sortingOrder=order),
                           comp("Engine.CanvasScaler", m_scaleMode=2, m_referenceResolution=[720, 1280]),
                           comp("Engine.PointerHitTester")] + list(comps), children)


def toast(name, key_or_none, r, order=None):
    comps = [image("ui/button"), comp("Engine.AnimationPlayer", m_animatePosition=False, m_animateScale=False,
                                       m_animateAlpha=True, m_playOnEnable=True, m_clips=[{"name": "toast", "keys": [
                                           {"time": 0, "alpha": 0}, {"time": 0.15, "alpha": 1}]}])]
    if order is not None:
        comps.insert(0, comp("Engine.Canvas", m_overrideSorting=True, m_sortingOrder=order))
    return node(name, r, comps, [node("Text", stretch(12), [text("", 24, "center", WHITE, True)])], active=False)


def labelled_button(name, r, sprite, icon, key, on_click=(), label_color=INK, label_size=18):
    return button(name, r, sprite, icon, key, on_click, 52, label_color=label_color, label_size=label_size)


def photo_layer():
    base = "Photo"
    preview = base + "/Preview"
    card = preview + "/Card"
    buttons = node("Buttons", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 24), (620, 112)), [], [
        labelled_button("Cancel", rect(pos=(-231, 0), size=(146, 112)), "ui/button_cream", "ui/icon_close_ink", "CANCEL"),
        labelled_button("Large", rect(pos=(-77, 0), size=(146, 112)), "ui/button_cream", "ui/icon_expand_ink",
                        "PHOTO_SAVE_LARGE"),
        labelled_button("Share", rect(pos=(77, 0), size=(146, 112)), "ui/button", "ui/icon_share", "PHOTO_SHARE",
                        label_color=WHITE),
        labelled_button("Save", rect(pos=(231, 0), size=(146, 112)), "ui/button", "ui/icon_save", "PHOTO_SAVE",
                        label_color=WHITE),
    ])
    handle = {
        "m_objScreenShot": preview, "m_imgScreenShot": card + "/Box/Shot", "m_imgFrame": card + "/Box/Frame",
        "m_pivot": [0.5, 0.5], "m_fFrameSize": 1.04, "m_transBG": card + "/Box/Shot",
        "m_btnSave": card + "/Buttons/Save", "m_btnShare": card + "/Buttons/Share",
        "m_btnCancel": card + "/Buttons/Cancel", "m_btnSaveLarge": card + "/Buttons/Large",
        "m_arrHideObjects": ["UI/SafeArea/Home/Panel"],
        "m_objNotice": base + "/Notice", "m_txtNotice": base + "/Notice/Text",
    }
    return screen_canvas("Photo", ORDER_PHOTO, [
        node("Preview", stretch(), [image(None, DIM, raycast=True), back_key(card + "/Buttons/Cancel"), popup_sound()], [
            node("Card", rect(size=(660, 1080)), [], [
                node("Shadow", rect(pos=(0, -8), size=(700, 1120)), [image("ui/shadow")]),
                node("Back", stretch(), [image("ui/panel", raycast=True)]),
                node("Box", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (560, 860)), [], [
                    node("Frame", rect(size=(560, 860)), [shape(WHITE, 1, 14)]),
                    node("Shot", rect(size=(540, 840)), [image(None, WHITE)]),
                ]),
                buttons,
            ]),
        ], active=False),
        # Over the character's knees, clear of the face and the dock.
        toast("Notice", None, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 240), (560, 96))),
    ], [comp("Vireo.UIScreenShot", m_uiHandle=handle, m_fNoticeSeconds=3.0)])


def look_item_template():
    base = "Look/Templates/LookItem"
    return node("LookItem", rect(size=(312, 120)), [comp("Plume.UITryLookItem", m_uiHandle={
        "m_imgIcon": base + "/Icon", "m_txtName": base + "/Name", "m_txtPrice": base + "/Price/Value",
        "m_btnBuy": base + "/Buy"})], [
        node("Back", stretch(), [image("ui/cell")]),
        node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (8, 0), (100, 100)), [image(None, WHITE, aspect=True)]),
        node("Name", rect((0, 1), (1, 1), (0, 1), (114, -8), (-122, 52)),
             [text("", 19, "upper_left", INK, True) | {"fields": text("", 19, "upper_left", INK, True)["fields"] | {"m_lineSpacing": 0.9}}]),
        node("Price", rect((0, 0), (0, 0), (0, 0), (112, 12), (90, 44)), [], [
            node("Gem", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (34, 34)), [image("ui/gem", aspect=True)]),
            node("Value", rect((0, 0), (1, 1), (0, 0.5), (38, 0), (-38, 0)), [text("0", 24, "left", INK, True)]),
        ]),
        small_pill("Buy", rect((1, 0), (1, 0), (1, 0), (-10, 10), (104, 54)), "LOOK_BUY"),
    ])


def small_pill(name, r, key):
    pill = pill_button(name, r, key, True)
    pill["children"][0]["components"][0]["fields"]["m_fontSize"] = 22
    return pill


def look_layer():
    base = "Look"
    panel = base + "/SafeArea/Panel"
    card = panel + "/Card"
    # Both columns run from under the title down to the buttons, on screens of any height.
    column = node("Column", rect((1, 0), (1, 1), (1, 1), (-20, -104), (312, -254)), [], [
        node("Owned", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 64)), [text("", 24, "upper_left", INK, True)]),
        node("Unknown", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 84)), [text("", 19, "upper_left", INK_SOFT)],
             active=False),
        node("List", rect((0, 0), (1, 1), (0.5, 0), (0, 90), (0, -164)), [
            image(None, CLEAR, raycast=True), comp("Engine.ScrollView", m_content=card + "/Column/List/Content",
                                                   m_horizontal=False, m_vertical=True)], [
            node("Content", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)), [comp(
                "Engine.GridLayout", m_cellSize=[312, 120], m_spacing=[0, 10], m_paddingTop=2, m_paddingBottom=12,
                m_constraint=1, m_constraintCount=1, m_fitHeight=True)])]),
    ])
    card_node = node("Card", rect((0.5, 0), (0.5, 1), (0.5, 0.5), (0, 0), (692, -28)), [], [
        node("Shadow", rect((0, 0), (1, 1), (0.5, 0.5), (0, -6), (36, 36)), [image("ui/shadow")]),
        node("Back", stretch(), [image("ui/panel", raycast=True)]),
        label("Title", "LOOK_TITLE", rect((0, 1), (1, 1), (0.5, 1), (-40, -30), (-140, 56)), 38, "left", INK, True),
        top_button("Close", "ui/icon_close_ink", (), -18, sprite="ui/button_cream", anchor_right=True)
        | {"rect": rect((1, 1), (1, 1), (1, 1), (-18, -14), (88, 88))},
        # The look's backdrop covers the stage (the figure, a screen's height, fills it top to
        # bottom) and is clipped inside the frame's border, so it never spills over the list.
        node("Stage", rect((0, 0), (0, 1), (0, 1), (20, -104), (322, -254)), [image("ui/cell")], [
            node("Window", stretch(6), [comp("Engine.Mask", m_showMaskGraphic=False)], [
                node("Character", rect(pos=(0, 0), size=(720, 1280), scale=0.78), [
                    comp("Plume.CharacterView", m_templatePartView="view/PartView", m_isMainCharacter=False,
                         m_iBaseSortingOrder=ORDER_LOOK_CHARACTER)]),
            ]),
        ]),
        column,
        node("Gem", rect((0, 0), (0, 0), (0, 0), (20, 40), (180, 84)), [image("ui/pill")], [
            node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (10, 0), (60, 60)), [image("ui/gem", aspect=True)]),
            node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (30, 0), (-80, 0)), [text("0", 32, "center", INK, True)]),
        ]),
        labelled_button("Keep", rect((1, 0), (1, 0), (1, 0), (-264, 32), (230, 104)), "ui/button_cream",
                        "ui/icon_wardrobe_ink", "LOOK_KEEP", label_size=20),
        labelled_button("Wear", rect((1, 0), (1, 0), (1, 0), (-20, 32), (230, 104)), "ui/button", "ui/icon_person",
                        "LOOK_WEAR", label_color=WHITE, label_size=20),
        toast("Notice", None, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 160), (600, 90)), ORDER_LOOK_NOTICE),
    ])
    handle = {
        "m_objPanel": panel, "m_characterView": card + "/Stage/Window/Character",
        "m_txtOwned": card + "/Column/Owned", "m_txtUnknown": card + "/Column/Unknown", "m_txtGem": card + "/Gem/Text",
        "m_childItems": {"m_root": card + "/Column/List/Content", "m_template": base + "/Templates/LookItem"},
        "m_btnWear": card + "/Wear", "m_btnKeep": card + "/Keep", "m_btnClose": card + "/Close",
        "m_objNotice": card + "/Notice", "m_txtNotice": card + "/Notice/Text",
    }
    return screen_canvas("Look", ORDER_LOOK, [
        node("SafeArea", stretch(), [comp("Plume.UISafeArea")], [
            node("Panel", stretch(), [image(None, DIM, raycast=True), show_clip(40), back_key(card + "/Close"), popup_sound()],
                 [card_node], active=False)]),
        node("Templates", rect(size=(0, 0)), [], [look_item_template()], active=False),
    ], [comp("Plume.UITryLook", m_uiHandle=handle)])


# The screens' own questions look like the global popups (ui/GlobalPopups): a warm white rounded
# card with a soft shadow, plum text and flat pill buttons in the one accent.
POPUP_PANEL = [1.0, 0.976, 0.961, 1]
POPUP_TEXT = [0.486, 0.416, 0.525, 1]
POPUP_ACCENT = [0.949, 0.471, 0.624, 1]
POPUP_ACCENT_SOFT = [0.988, 0.902, 0.933, 1]
POPUP_ACCENT_INK = [0.706, 0.341, 0.490, 1]
POPUP_SHADOW = [0.231, 0.133, 0.251, 0.32]


def shape(color, kind, radius, raycast=False):
    return comp("Engine.UIImage", m_color=color, m_raycastTarget=raycast, m_shape=kind, m_cornerRadius=radius)


def input_field(name, base, y, password=False):
    """A labelled one-line text field on the sign-in card (its label's key is CLOUD_SIGN_IN_<NAME>)."""
    path = base + "/Panel/Card/" + name
    field = node("Field", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -36), (520, 64)), [
        shape([0.96, 0.92, 0.89, 1], 1, 20, raycast=True),
        comp("Engine.TextField", m_textComponent=path + "/Field/Text", m_placeholder=path + "/Field/Placeholder",
             m_password=password)], [
        node("Placeholder", stretch(), [text("", 24, "left", INK_SOFT) | {"fields": text("", 24, "left", INK_SOFT)["fields"] | {"m_wrap": False}}]),
        node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-36, -16)), [text("", 26, "left", INK) | {"fields": text("", 26, "left", INK)["fields"] | {"m_wrap": False, "m_bestFit": True, "m_minFontSize": 14}}]),
    ])
    return node(name, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, y), (560, 104)), [], [
        label("Label", "CLOUD_SIGN_IN_" + name.upper(), rect((0, 1), (1, 1), (0.5, 1), (0, 0), (-20, 34)), 22, "left",
              POPUP_TEXT, True),
        field])


def sign_in_panel(base):
    """The cloud sign-in card over a dim: account, folder or WebDAV address, user, password."""
    card = node("Card", rect(size=(620, 720)), [], [
        node("Shadow", rect(pos=(0, -10), size=(676, 776)), [shape(POPUP_SHADOW, 2, 40)]),
        node("Back", stretch(), [shape(POPUP_PANEL, 1, 40, raycast=True)]),
        label("Title", "CLOUD_SIGN_IN_TITLE", rect((0, 1), (1, 1), (0.5, 1), (0, -30), (-60, 44)), 30, color=POPUP_TEXT,
              bold=True),
        input_field("Account", base, -96),
        input_field("Address", base, -206),
        input_field("User", base, -316),
        input_field("Password", base, -426, password=True),
        pill_button("Cancel", rect((0.5, 0), (0.5, 0), (0.5, 0), (-140, 40), (250, 96)), "CANCEL", False,
                    ((base, "Plume.UICloudSignIn.OnClickCancel", None),)),
        pill_button("Ok", rect((0.5, 0), (0.5, 0), (0.5, 0), (140, 40), (250, 96)), "CLOUD_SIGN_IN_OK", True,
                    ((base, "Plume.UICloudSignIn.OnClickSignIn", None),)),
    ])
    panel = node("Panel", stretch(), [comp("Engine.Canvas", m_overrideSorting=True, m_sortingOrder=ORDER_WARDROBE_CARDS),
                                      image(None, [0.25, 0.15, 0.12, 0.35], raycast=True), back_key(base + "/Panel/Card/Cancel"),
                                      popup_sound()],
                 [card])
    return node("SignIn", stretch(), [comp("Plume.UICloudSignIn", m_objPanel=base + "/Panel",
                                           m_inpAccount=base + "/Panel/Card/Account/Field",
                                           m_inpAddress=base + "/Panel/Card/Address/Field",
                                           m_inpUser=base + "/Panel/Card/User/Field",
                                           m_inpPassword=base + "/Panel/Card/Password/Field")], [panel])


def pill_button(name, r, key, primary, on_click=()):
    fill, ink = (POPUP_ACCENT, WHITE) if primary else (POPUP_ACCENT_SOFT, POPUP_ACCENT_INK)
    return node(name, r, [shape(fill, 1, r["m_sizeDelta"][1] / 2, raycast=True),
                          comp("Engine.Button", m_onClick=calls(*on_click), m_pressedColor=[0.9, 0.84, 0.86, 1]),
                          tap_sound()],
                [label("Label", key, stretch(), 32, color=ink, bold=True)])


def confirm_card(name, key, base, one_button=False, ok=(), cancel=(), picture=None, item=False):
    """A screen's own question: a picture (a drawn card, or with `item` a tile for the item's
    preview that the screen fills in) over the message, the buttons at the foot."""
    height = 380
    top = 40
    art = []
    if picture:
        height, top = 620, 304
        art = [node("Art", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -34), (440, 242)), [image(picture, aspect=True)])]
    elif item:
        height, top = 560, 262
        art = [node("Tile", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -34), (220, 220)), [shape(POPUP_ACCENT_SOFT, 1, 36)], [
            node("Item", rect(size=(196, 196)), [image("ui/gift", aspect=True)])]),
            node("Sparkle", rect((0.5, 1), (0.5, 1), (0.5, 0.5), (118, -54), (52, 52)), [image("ui/sparkle", aspect=True)]),
            node("Sparkle2", rect((0.5, 1), (0.5, 1), (0.5, 0.5), (-124, -214), (34, 34)), [image("ui/sparkle", aspect=True)])]
    msg_rect = rect((0, 0), (1, 1), (0.5, 1), (0, -top), (-80, -top - 130))
    msg = (label("Message", key, msg_rect, 30, color=POPUP_TEXT)
           if key else node("Message", msg_rect, [text("", 30, color=POPUP_TEXT)]))
    kids = [node("Shadow", rect(pos=(0, -10), size=(656, height + 56)), [shape(POPUP_SHADOW, 2, 40)]),
            node("Back", stretch(), [shape(POPUP_PANEL, 1, 40, raycast=True)])] + art + [msg]
    if one_button:
        kids.append(pill_button("Ok", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 40), (320, 96)), "OK", True, ok))
    else:
        kids.append(pill_button("Cancel", rect((0.5, 0), (0.5, 0), (0.5, 0), (-140, 40), (250, 96)), "CANCEL", False,
                                cancel))
        kids.append(pill_button("Ok", rect((0.5, 0), (0.5, 0), (0.5, 0), (140, 40), (250, 96)), "OK", True, ok))
    return node(name, rect(size=(600, height)), [], kids)


def dock(name, buttons, width=688, height=176, gap=8):
    """The home dock: its buttons side by side, evenly spaced, as wide as the dock allows (at
    most 150, never below a touch target), so a button more is one more entry."""
    n = len(buttons)
    w = min(150, (width - gap * (n + 1)) // n)
    w = max(w, 96)
    step = (width - 2 * gap - w) / max(1, n - 1)
    x0 = -width / 2 + gap + w / 2
    kids = [node("Shadow", rect(pos=(0, -4), size=(width + 36, height + 36)), [image("ui/shadow")]),
            node("Back", stretch(), [image("ui/panel", raycast=True)])]
    for i, (bname, sprite, icon, key, on_click, ink) in enumerate(buttons):
        kids.append(button(bname, rect(pos=(round(x0 + i * step), 0), size=(w, 148)), sprite, icon, key, on_click,
                           min(76, w - 44), label_color=ink, label_size=22 if w >= 140 else 18))
    return node(name, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 28), (width, height)), [], kids)


def switch(name, r, path):
    """An on/off switch: the accent track with the knob on the right while on, the grey track
    with the knob on the left while off."""
    w, h = r["m_sizeDelta"]
    knob = h - 12
    return node(name, r, [image(None, CLEAR, raycast=True), comp("Engine.Toggle", m_isOn=False), toggle_sound(),
                          comp("Plume.UISwitchLook", m_toggle=path, m_objOn=path + "/On", m_objOff=path + "/Off")], [
        node("Off", stretch(), [shape([0.87, 0.82, 0.84, 1], 1, h / 2)], [
            node("Knob", rect((0, 0.5), (0, 0.5), (0, 0.5), (6, 0), (knob, knob)), [shape(WHITE, 1, knob / 2)])]),
        node("On", stretch(), [shape(POPUP_ACCENT, 1, h / 2)], [
            node("Knob", rect((1, 0.5), (1, 0.5), (1, 0.5), (-6, 0), (knob, knob)), [shape(WHITE, 1, knob / 2)])],
             active=False),
    ])


def settings_row(name, icon, key, y, control=None):
    kids = [node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (36, 0), (60, 60)), [image(icon, aspect=True)]),
            label("Label", key, rect((0, 0), (1, 1), (0, 0.5), (112, 0), (-300, 0)), 30, "left", POPUP_TEXT, True)]
    if control:
        kids.append(control)
    return node(name, rect((0, 1), (1, 1), (0.5, 1), (0, y), (-48, 104)), [], kids)


LANGUAGES = (("Korean", 0), ("English", 1), ("ChineseSimplified", 2), ("ChineseTraditional", 3), ("Japanese", 4))


def language_button(base, name, value, r):
    path = base + "/" + name
    return node(name, r, [shape(POPUP_ACCENT_SOFT, 1, r["m_sizeDelta"][1] / 2, raycast=True),
                          comp("Engine.Button", m_pressedColor=[0.9, 0.84, 0.86, 1]), tap_sound(),
                          comp("Vireo.UIButtonLanguage", m_language=value, m_txtLanguage=path + "/Label",
                               m_imgBackground=path, m_colSelected=POPUP_ACCENT, m_colNormal=[0.79, 0.70, 0.76, 1])],
                [node("Label", stretch(), [text("", 28, "center", WHITE, True)])])


def settings_panel():
    """The settings: a card over a dim, opened from the dock; its close button and the back key
    close it."""
    root = "UI/SafeArea/Settings"
    card = root + "/Panel/Card"
    rows = card + "/Rows"
    langs = rows + "/Languages"
    lang_w, lang_h = 188, 88
    lang_buttons = []
    for i, (name, value) in enumerate(LANGUAGES):
        col, row = (i % 3, i // 3)
        count = 3 if row == 0 else 2
        x = (col - (count - 1) / 2) * (lang_w + 14)
        lang_buttons.append(language_button(langs, name, value, rect((0.5, 1), (0.5, 1), (0.5, 1), (x, -row * (lang_h + 14)),
                                                                     (lang_w, lang_h))))
    return node("Settings", stretch(), [comp(
        "Plume.UISettings", m_toggleSoundBgm=rows + "/Music/Switch", m_toggleSoundEffect=rows + "/Sound/Switch",
        m_txtSelectedLanguage=rows + "/Language/Name", m_toggleShareUsage=rows + "/Share/Switch",
        m_togglePersonalizedAds=rows + "/Ads/Switch", m_objPanel=root + "/Panel")], [
        node("Panel", stretch(), [back_key(card + "/Close"), popup_sound()], [
            node("Dim", rect(size=(2400, 4000)), [image(None, [0.25, 0.15, 0.12, 0.45], raycast=True)]),
            node("Card", rect(pos=(0, 20), size=(640, 1136)), [show_clip(30)], [
                node("Shadow", rect(pos=(0, -10), size=(696, 1192)), [shape(POPUP_SHADOW, 2, 44)]),
                node("Back", stretch(), [shape(POPUP_PANEL, 1, 44, raycast=True)]),
                node("Header", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 120)), [], [
                    node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (36, -4), (64, 64)), [image("ui/icon_settings_ink", aspect=True)]),
                    label("Title", "SETTINGS_TITLE", rect((0, 0), (1, 1), (0.5, 0.5), (0, -4), (-260, 0)), 42, "center",
                          POPUP_ACCENT_INK, True),
                ]),
                button("Close", rect((1, 1), (1, 1), (1, 1), (-20, -16), (96, 96)), "ui/button_cream", "ui/icon_close_ink",
                       None, ((root, "Plume.UISettings.Close", None),), 56),
                node("Rows", rect((0, 0), (1, 1), (0.5, 1), (0, -128), (0, -128)), [], [
                    settings_row("Music", "ui/icon_music_ink", "SETTINGS_MUSIC", 0,
                                 switch("Switch", rect((1, 0.5), (1, 0.5), (1, 0.5), (-32, 0), (124, 68)), rows + "/Music/Switch")),
                    settings_row("Sound", "ui/icon_sound_ink", "SETTINGS_SOUND", -104,
                                 switch("Switch", rect((1, 0.5), (1, 0.5), (1, 0.5), (-32, 0), (124, 68)), rows + "/Sound/Switch")),
                    settings_row("Language", "ui/icon_globe_ink", "SETTINGS_LANGUAGE", -208,
                                 node("Name", rect((1, 0.5), (1, 0.5), (1, 0.5), (-32, 0), (260, 60)),
                                      [text("", 30, "right", POPUP_ACCENT_INK, True)])),
                    node("Languages", rect((0, 1), (1, 1), (0.5, 1), (0, -310), (-48, 2 * lang_h + 14)), [], lang_buttons),
                    settings_row("Share", "ui/icon_chart_ink", "SETTINGS_SHARE_USAGE", -516,
                                 switch("Switch", rect((1, 0.5), (1, 0.5), (1, 0.5), (-32, 0), (124, 68)), rows + "/Share/Switch")),
                    label("ShareNote", "SETTINGS_SHARE_USAGE_NOTE", rect((0, 1), (1, 1), (0.5, 1), (0, -614), (-96, 64)), 22,
                          "upper_left", POPUP_TEXT),
                    settings_row("Ads", "ui/icon_video_ink", "SETTINGS_PERSONALIZED_ADS", -690,
                                 switch("Switch", rect((1, 0.5), (1, 0.5), (1, 0.5), (-32, 0), (124, 68)), rows + "/Ads/Switch")),
                    label("AdsNote", "SETTINGS_PERSONALIZED_ADS_NOTE", rect((0, 1), (1, 1), (0.5, 1), (0, -788), (-96, 64)), 22,
                          "upper_left", POPUP_TEXT),
                    node("Quit", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -870), (340, 96)),
                         [shape(POPUP_ACCENT_SOFT, 1, 48, raycast=True),
                          comp("Engine.Button", m_onClick=calls((root + "/Panel/Card/Rows/Quit", "QuitGame.Quit", None)),
                               m_pressedColor=[0.9, 0.84, 0.86, 1]), tap_sound(), comp("QuitGame")], [
                        node("Icon", rect((0, 0.5), (0, 0.5), (0, 0.5), (28, 0), (52, 52)), [image("ui/icon_power_ink", aspect=True)]),
                        label("Label", "SETTINGS_QUIT", rect((0, 0), (1, 1), (0.5, 0.5), (28, 0), (-90, 0)), 30,
                              color=POPUP_ACCENT_INK, bold=True)]),
                ]),
            ]),
        ], active=False),
    ])


# Over the ad service's own overlays too (its video at 3000, its consent card at 2900): a client
# that must update blocks everything, the question about personalised ads included.
ORDER_UPDATE = 3100


def update_popup():
    """The client-update popup: over everything (the title too), it blocks the game until the
    player updates or leaves; the back key leaves."""
    root = "Update/Root"
    card = root + "/Card"
    return node("Update", {}, [comp("Engine.Canvas", m_sortingOrder=ORDER_UPDATE),
                               comp("Engine.CanvasScaler", m_referenceResolution=[720, 1280], m_matchWidthOrHeight=0),
                               comp("Engine.PointerHitTester"),
                               comp("Plume.UIPopupClientUpdate", m_objRoot=root)], [
        node("Root", stretch(), [back_key(card + "/Exit"), popup_sound()], [
            node("Dim", rect(size=(2400, 4000)), [image(None, [0.25, 0.15, 0.12, 0.6], raycast=True)]),
            node("Card", rect(size=(600, 640)), [show_clip(30)], [
                node("Shadow", rect(pos=(0, -10), size=(656, 696)), [shape(POPUP_SHADOW, 2, 44)]),
                node("Back", stretch(), [shape(POPUP_PANEL, 1, 44, raycast=True)]),
                node("Badge", rect((0.5, 1), (0.5, 1), (0.5, 0.5), (0, -110), (150, 150)), [shape(POPUP_ACCENT_SOFT, 1, 75)], [
                    node("Feather", rect(pos=(-6, 4), size=(110, 130)), [image("ui/feather", aspect=True)]),
                    node("Arrow", rect((1, 0), (1, 0), (1, 0), (6, -6), (64, 64)), [shape(POPUP_ACCENT, 1, 32)], [
                        node("Icon", rect(size=(44, 44)), [image("ui/icon_update", aspect=True)])]),
                ]),
                label("Title", "UPDATE_TITLE", rect((0, 1), (1, 1), (0.5, 1), (0, -205), (-60, 60)), 38, color=POPUP_ACCENT_INK,
                      bold=True),
                label("Message", "UPDATE_MESSAGE", rect((0, 0), (1, 1), (0.5, 1), (0, -280), (-80, -420)), 28, color=POPUP_TEXT),
                pill_button("Exit", rect((0.5, 0), (0.5, 0), (0.5, 0), (-140, 40), (250, 96)), "UPDATE_EXIT", False,
                            (("Update", "Plume.UIPopupClientUpdate.OnClickExit", None),)),
                pill_button("Ok", rect((0.5, 0), (0.5, 0), (0.5, 0), (140, 40), (250, 96)), "UPDATE_BUTTON", True,
                            (("Update", "Plume.UIPopupClientUpdate.OnClickUpdate", None),)),
            ]),
        ], active=False),
    ])


if __name__ == "__main__":
    # Another path (the test that guards the kept file writes into a temporary folder).
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
