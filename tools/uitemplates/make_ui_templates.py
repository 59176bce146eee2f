#!/usr/bin/env python3
"""Writes the global UI templates (content/resources/ui/*.template.json): the three global popups
("YesNo", "Okay", "Disposable"), the top layer with its busy indicator, and the top layer's
one-button popup. The JSON it writes is what is kept and loaded; run it again after a change here.

Look: warm white rounded panels on a dimmed screen, a soft shadow, one coral accent, pill buttons
96 units high (touch targets of at least 88 x 88), plum text."""
import json
import pathlib
import sys

OUT = pathlib.Path(__file__).resolve().parent.parent.parent / "content" / "resources" / "ui"

ACCENT = "#F2789F"
ACCENT_SOFT = "#FCE6EE"
PANEL = "#FFF9F5"
TEXT = "#4A3A55"
TEXT_SOFT = "#7C6A86"
DIM = "#2A1B3373"
SHADOW = "#3B224052"


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    amax = amax or amin
    return {"m_anchorMin": list(amin), "m_anchorMax": list(amax), "m_pivot": list(pivot),
            "m_anchoredPosition": list(pos), "m_sizeDelta": list(size)}


STRETCH = dict(amin=(0, 0), amax=(1, 1))


def obj(name, r=None, components=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if r is not None:
        o["rect"] = r
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def image(color, shape=0, radius=0, raycast=False):
    f = {"m_color": color, "m_raycastTarget": raycast}
    if shape:
        f["m_shape"] = shape
        f["m_cornerRadius"] = radius
    return comp("Engine.UIImage", **f)


def text(value, size, color=TEXT, align=4, bold=False, localised=True):
    out = [comp("Engine.UIText", m_text=value, m_fontSize=size, m_color=color, m_alignment=align,
                m_bold=bold, m_raycastTarget=False, m_wrap=True)]
    if localised:
        out.append(comp("Vireo.UILocalizedText"))
    return out


def button(name, label, pos, size, primary, anchor=(0.5, 0)):
    fill = ACCENT if primary else ACCENT_SOFT
    ink = "#FFFFFF" if primary else "#B4577D"
    return obj(name, rect(amin=anchor, pivot=(0.5, 0), pos=pos, size=size),
               [image(fill, 1, size[1] / 2, raycast=True),
                comp("Engine.Button", m_pressedColor="#E6D5DCFF", m_highlightedColor="#FFF3F7FF")],
               [obj("Label", rect(**STRETCH), text(label, 32, ink, 4, bold=True))])


def pop_in():
    # The panel grows in from 92 % while it fades in: 0.16 s.
    return comp("Engine.AnimationPlayer", m_keys=[
        {"time": 0, "scale": [0.92, 0.92], "alpha": 0},
        {"time": 0.16, "scale": [1, 1], "alpha": 1}], m_animatePosition=False, m_playOnEnable=True)


# The pictures of the questions and notices, by message (the UI art generator draws them); any
# other message shows the popup's default.
PICTURES = {
    "yesno": ("popup_question", {
        "NOT_ENOUGH_GEM_TEMPTS_SHOP": "popup_gems",
        "CONFIRM_REFRESH_SHOP": "popup_refresh",
        "UNEQUIP_ALL_CONFIRM": "popup_unequip",
        "LOOK_BUY_CONFIRM": "popup_buy",
    }),
    "okay": ("popup_notice", {
        "DYE_FINISHED": "popup_dye_done",
        "NOT_ENOUGH_DYE_ITEM": "popup_dye_empty",
        "LOOK_NO_CHARACTER": "popup_picture",
        "LOOK_DAMAGED": "popup_picture",
        "LOOK_NOT_PICTURE": "popup_picture",
        "SAVE_UNREADABLE": "popup_save_warn",
        "DATA_READ_ONLY": "popup_save_warn",
        "SUCCESS_TO_SAVE_CLOUD": "popup_cloud_ok",
        "SUCCESS_TO_LOAD_CLOUD": "popup_cloud_ok",
        "CLOUD_SIGNED_IN": "popup_cloud_ok",
        "FAILED_TO_LOGIN_CLOUD": "popup_cloud_fail",
        "FAILED_TO_SAVE_CLOUD": "popup_cloud_fail",
        "FAILED_TO_LOAD_CLOUD": "popup_cloud_fail",
        "CLOUD_WRONG_PASSWORD": "popup_cloud_fail",
        "CLOUD_UNREACHABLE": "popup_cloud_fail",
        "CLOUD_REFUSED": "popup_cloud_fail",
        "CLOUD_SIGN_IN_NO_ADDRESS": "popup_cloud_fail",
        "CLOUD_SIGN_IN_BAD_ACCOUNT": "popup_cloud_fail",
        "CLOUD_SIGN_IN_FAILED": "popup_cloud_fail",
    }),
}


def popup(key, kind, path):
    """One global popup: an always-active holder with the popup component, and its root
    (hidden until opened) with the dim, the shadow and the panel."""
    width = 600
    image_popup = kind == "image"
    pictured = kind in PICTURES
    height = 760 if image_popup else 670 if pictured else 440
    buttons = []
    if kind == "yesno":
        buttons = [button("Cancel", "CANCEL", (-140, 44), (250, 96), False),
                   button("Ok", "OK", (140, 44), (250, 96), True)]
    elif kind == "okay":
        buttons = [button("Ok", "OK", (0, 44), (320, 96), True)]
    else:
        buttons = [button("Ok", "OK", (0, 44), (320, 96), True),
                   obj("Cancel", rect(amin=(1, 1), pivot=(1, 1), pos=(-12, -12), size=(88, 88)),
                       [image("#00000000", raycast=True), comp("Engine.Button")],
                       [obj("Cross", rect(size=(44, 44)), [image(ACCENT_SOFT, 1, 22)],
                            [obj("Mark", rect(**STRETCH), text("×", 34, "#B4577D", 4, True, localised=False))])])]
    panel_children = [
        obj("Title", rect(amin=(0, 1), amax=(1, 1), pivot=(0.5, 1), pos=(0, -40), size=(-80, 56)),
            text("Notice", 36, TEXT, 4, bold=True)),
    ]
    if image_popup:
        panel_children.append(
            obj("ImageFrame", rect(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -112), size=(520, 300)),
                [image(ACCENT_SOFT, 1, 28)],
                [obj("Image", rect(**STRETCH), [comp("Engine.UIImage", m_preserveAspect=True, m_raycastTarget=False)])]))
        panel_children.append(
            obj("Message", rect(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), pos=(0, 160), size=(-80, 160)),
                text("", 30, TEXT_SOFT, 4)))
    elif pictured:
        # The picture on top, the question under it, the buttons at the foot: no empty band.
        panel_children = [
            obj("Art", rect(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -32), size=(440, 242)),
                [comp("Engine.UIImage", m_sprite="art/ui/" + PICTURES[kind][0], m_preserveAspect=True,
                      m_raycastTarget=False)]),
            # In the picture's place when a question is about one item: its preview on a tile.
            obj("ItemTile", rect(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(226, 226)),
                [image(ACCENT_SOFT, 1, 36)],
                [obj("Item", rect(size=(200, 200)), [comp("Engine.UIImage", m_preserveAspect=True,
                                                          m_raycastTarget=False)]),
                 obj("Sparkle", rect(amin=(1, 1), pos=(4, -18), size=(50, 50)),
                     [comp("Engine.UIImage", m_sprite="art/ui/sparkle", m_preserveAspect=True, m_raycastTarget=False)]),
                 obj("Sparkle2", rect(amin=(0, 0), pos=(-6, 34), size=(32, 32)),
                     [comp("Engine.UIImage", m_sprite="art/ui/sparkle", m_preserveAspect=True, m_raycastTarget=False)])],
                active=False),
            obj("Title", rect(amin=(0, 1), amax=(1, 1), pivot=(0.5, 1), pos=(0, -288), size=(-80, 48)),
                text("", 32, TEXT, 4, bold=True)),
            obj("Message", rect(amin=(0, 0), amax=(1, 1), pivot=(0.5, 0), pos=(0, 156), size=(-64, -444)),
                text("", 30, TEXT, 4)),
        ]
    else:
        panel_children.append(
            obj("Message", rect(amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5), pos=(0, 38), size=(-80, -240)),
                text("", 30, TEXT_SOFT, 4)))
    panel_children += buttons
    root = f"{path}/Popup"
    handle = {
        "m_objPopup": root,
        "m_txtTitle": f"{root}/Panel/Title",
        "m_txtMessage": f"{root}/Panel/Message",
        "m_btnOk": f"{root}/Panel/Ok",
    }
    if kind != "okay":
        handle["m_btnCancel"] = f"{root}/Panel/Cancel"
    fields = {"m_popupName": key, "m_handle": handle}
    if image_popup:
        fields["m_imgPopup"] = f"{root}/Panel/ImageFrame/Image"
    if pictured:
        default, by_message = PICTURES[kind]
        fields["m_imgPopup"] = f"{root}/Panel/Art"
        fields["m_imgItem"] = f"{root}/Panel/ItemTile/Item"
        # The card shrinks to a short message (down from this height), its shadow with it.
        fields["m_rectPanel"] = f"{root}/Panel"
        fields["m_rectShadow"] = f"{root}/Shadow"
        fields["m_spriteDefault"] = "art/ui/" + default
        fields["m_lstPicture"] = [{"m_szMessage": m, "m_sprite": "art/ui/" + p} for m, p in by_message.items()]
    escape = f"{root}/Panel/Ok" if kind == "okay" else f"{root}/Panel/Cancel"
    return obj(key, rect(**STRETCH),
               [comp("Vireo.UIPopupGlobalImage" if image_popup else "Vireo.UIPopupGlobalYesNo", **fields)],
               [obj("Popup", rect(**STRETCH),
                    # Opening and closing sound through the scene's "popup" sound object.
                    [comp("Vireo.UIFocusObject", onEscapeButton=escape),
                     comp("Vireo.UISoundActive", m_szSoundObjectName="popup", m_audioOnActive="sound/popup_open",
                          m_audioOnInactive="sound/popup_close", m_bPlayOnStart=True)],
                    [obj("Dim", rect(**STRETCH), [image(DIM, raycast=True)]),
                     obj("Shadow", rect(pos=(0, -10), size=(width + 56, height + 56)), [image(SHADOW, 2, 40)]),
                     obj("Panel", rect(size=(width, height)),
                         [image(PANEL, 1, 40, raycast=True), comp("Engine.CanvasGroup"), pop_in()],
                         panel_children)],
                    active=False)])


def canvas(order):
    return [comp("Engine.Canvas", m_sortingOrder=order, m_overrideSorting=True),
            comp("Engine.CanvasScaler", m_referenceResolution=[720, 1280], m_matchWidthOrHeight=0),
            comp("Engine.PointerHitTester")]


def indicator(path):
    dots = []
    for i, x in enumerate((-44, 0, 44)):
        # Three dots breathing one after another (a looping scale, offset by a third).
        phase = i / 3.0 * 0.9
        keys = [{"time": 0, "scale": [0.6, 0.6]}, {"time": round(phase + 0.001, 3), "scale": [0.6, 0.6]},
                {"time": round(phase + 0.3, 3), "scale": [1.15, 1.15]},
                {"time": round(phase + 0.6, 3), "scale": [0.6, 0.6]}, {"time": 1.2, "scale": [0.6, 0.6]}]
        dots.append(obj(f"Dot{i}", rect(pos=(x, 22), size=(28, 28)),
                        [image(ACCENT, 1, 14), comp("Engine.AnimationPlayer", m_keys=keys, m_loop=True,
                                                     m_animatePosition=False, m_animateAlpha=False)]))
    return obj("Indicator", rect(**STRETCH), [],
               [obj("Dim", rect(**STRETCH), [image("#2A1B3340", raycast=True)]),
                obj("Shadow", rect(pos=(0, -8), size=(300, 220)), [image(SHADOW, 2, 36)]),
                obj("Panel", rect(size=(260, 180)), [image(PANEL, 1, 36)],
                    dots + [obj("Label", rect(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), pos=(0, 28), size=(-24, 44)),
                                text("PLEASE_WAIT", 24, TEXT_SOFT, 4))])],
               active=False)


def write(name, objects):
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / f"{name}.template.json").write_text(json.dumps({"objects": objects}, ensure_ascii=False, indent=1) + "\n",
                                                encoding="utf-8")


def main():
    root = "GlobalPopups"
    write("GlobalPopups", [obj(root, rect(**STRETCH), canvas(900), [
        popup("YesNo", "yesno", f"{root}/YesNo"),
        popup("Okay", "okay", f"{root}/Okay"),
        popup("Disposable", "image", f"{root}/Disposable"),
        obj("TopUI", rect(**STRETCH),
            [comp("Vireo.GlobalTopUI", objIndicator=f"{root}/TopUI/Indicator",
                  transformParentPanel=f"{root}/TopUI/Panel", templateOkPopup="ui/OkPopup")],
            [obj("Panel", rect(**STRETCH)), indicator(f"{root}/TopUI")]),
    ])])
    # The top layer's one-button popup, made on demand under the popup root or the top panel.
    single = popup("OkPopup", "okay", "OkPopup")
    body = single["children"][0]
    body["active"] = True
    body["name"] = "OkPopup"
    body["components"] = [comp("Vireo.UIFocusWindow"), comp("Vireo.UIFocusObject", onEscapeButton="OkPopup/Panel/Ok"),
                          comp("Vireo.UIPopupSingle", m_uiPopup={"m_objPopup": "OkPopup",
                                                                 "m_txtTitle": "OkPopup/Panel/Title",
                                                                 "m_txtMessage": "OkPopup/Panel/Message"},
                               m_uiButton={"m_txtButton": "OkPopup/Panel/Ok/Label", "m_btnOK": "OkPopup/Panel/Ok"})]
    write("OkPopup", [body])


if __name__ == "__main__":
    # Another folder (the test that guards the kept files writes into a temporary one).
    if len(sys.argv) > 1:
        OUT = pathlib.Path(sys.argv[1])
    main()
