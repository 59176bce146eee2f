#!/usr/bin/env python3
"""Checks what a playthrough left behind: the scene trees its scripts dumped (README, "The scene
tree") and the stored state as plume-save dumps it. The checks read what was on offer, worn or
listed from the dumps and the catalogue, so they hold whatever the shop happened to draw.

    check.py CASE OUT_DIR PLUME_SAVE SOURCE_DIR [LANGUAGE]
"""
import csv
import glob
import json
import os
import re
import subprocess
import sys

LANGUAGE_COLUMNS = {"ko": "TEXT_KOR", "en": "TEXT_ENG", "zh-Hans": "TEXT_CHI_CAN", "zh-Hant": "TEXT_CHI_BUN",
                    "ja": "TEXT_JAP"}
SHOP_CELLS = "UI/SafeArea/Shop/Panel/Sheet/Grid/Content/CellShop"
SHOP_SPECIAL_CELLS = "UI/SafeArea/Shop/Panel/Sheet/Grid/Content/CellEtc"
BAG_CELLS = "UI/SafeArea/Bag/Panel/Drawer/Sheet/Grid/Content/CellBag"
GEM_TEXT = "UI/SafeArea/Home/Panel/Gem/Text"


class CheckFailed(Exception):
    pass


def require(condition, message):
    if not condition:
        raise CheckFailed(message)


class Tree:
    """One dumped scene tree."""

    def __init__(self, path):
        self.name = os.path.basename(path)
        with open(path, encoding="utf-8") as f:
            self.objects = json.load(f)["objects"]
        self.by_path = {o["path"]: o for o in self.objects}

    def get(self, path):
        require(path in self.by_path, f"{self.name}: no object '{path}'")
        return self.by_path[path]

    def active(self, path):
        return path in self.by_path and self.by_path[path]["active"]

    def text(self, path):
        return self.get(path).get("text")

    def expect_active(self, path, active=True):
        require(self.active(path) == active,
                f"{self.name}: '{path}' should be {'active' if active else 'inactive'}")

    def expect_text(self, path, wanted):
        got = self.text(path)
        require(got == wanted, f"{self.name}: '{path}' reads {got!r}, wanted {wanted!r}")

    def siblings(self, first):
        """The paths of an object and its later namesakes (Name, Name[1], ...) that exist."""
        found = [first] if first in self.by_path else []
        i = 1
        while f"{first}[{i}]" in self.by_path:
            found.append(f"{first}[{i}]")
            i += 1
        return found

    def active_siblings(self, first):
        return [p for p in self.siblings(first) if self.active(p)]

    def below(self, path):
        return [o for o in self.objects if o["path"].startswith(path + "/")]

    def worn(self):
        """Part asset -> the object name shown on the main character."""
        worn = {}
        for o in self.objects:
            m = re.fullmatch(r"Canvas/Character/PartView_(.+?)/(obj_[^/\[]+)(\[\d+\])?", o["path"])
            if m and o["active"]:
                worn.setdefault(m.group(1), []).append(m.group(2))
        return worn

    def colours(self, path):
        """The tints of the dyed images under an object, by image name."""
        return {o["path"].rsplit("/", 1)[1]: o["color"] for o in self.below(path) if "color" in o
                and o["path"].rsplit("/", 1)[1].startswith("dye")}


class Playthrough:
    def __init__(self, out, plume_save, source, language="en"):
        self.out = out
        self.plume_save = plume_save
        self.source = source
        self.column = LANGUAGE_COLUMNS[language]
        self._texts = None
        with open(os.path.join(source, "content/resources/catalogue/CharacterParts.json"), encoding="utf-8") as f:
            self.catalogue = json.load(f)
        self.models = {m["uniqueID"]: m for m in self.catalogue["models"]}

    def tree(self, name):
        return Tree(os.path.join(self.out, name))

    def store(self):
        done = subprocess.run([self.plume_save, "dump", "--data-dir", os.path.join(self.out, "data")],
                              capture_output=True, text=True)
        require(done.returncode == 0, f"plume-save dump failed: {done.stderr}")
        return json.loads(done.stdout)

    def session_store(self, run):
        """The stored state as the run-th start of the game left it."""
        with open(os.path.join(self.out, f"store-{run}.json"), encoding="utf-8") as f:
            return json.load(f)

    def texts(self):
        if self._texts is None:
            self._texts = {}
            for path in sorted(glob.glob(os.path.join(self.source, "content/localisation/*.csv"))):
                with open(path, encoding="utf-8", newline="") as f:
                    for row in csv.DictReader(f):
                        self._texts[row["KEY_TEXT"]] = {k: v.replace("\\n", "\n") for k, v in row.items()}
        return self._texts

    def text(self, key):
        require(key in self.texts(), f"no localised text '{key}'")
        return self.texts()[key][self.column]

    def model_named(self, shown):
        """The catalogue model whose name, in the run's language, is the text a cell shows."""
        found = [m for m in self.models.values() if self.texts().get(m["name"], {}).get(self.column) == shown]
        require(len(found) == 1, f"no single catalogue model is called {shown!r}")
        return found[0]

    def template_of(self, model):
        name = model["template"].rsplit("/", 1)[1]
        with open(os.path.join(self.source, "content/resources", model["template"] + ".template.json"),
                  encoding="utf-8") as f:
            return name, json.load(f)["objects"][0]

    def dyes_matching(self, model, colours):
        """The dye sets of a model whose colour every dyed image of the object shows."""
        _, template = self.template_of(model)
        fields = next(c["fields"] for c in template["components"] if c["type"] == "Plume.ObjectPart")
        sets = fields.get("m_listDyeData", [])
        return [i for i, d in enumerate(sets)
                if colours and all(all(abs(a - b) < 0.01 for a, b in zip(c, d["m_color"])) for c in colours.values())]

    def tab_of(self, part_asset):
        parts = [p for p in self.catalogue["parts"] if p["asset"] != "_def_body"]
        order = [p["asset"] for p in sorted(parts, key=lambda p: p["uiOrder"])]
        return order.index(part_asset)

    def purchase_question(self, tree, shown_name, price):
        """The shop's question for an item: its name, its price and the gems left after it, from
        the gem count the shop shows."""
        gems = int(tree.text("UI/SafeArea/Shop/Panel/Gem/Text"))
        return (self.text("CONFIRM_PURCHASE_ITEM_A0").replace("{0}", shown_name) + "\n" +
                self.text("PURCHASE_PRICE_BALANCE_A1").replace("{0}", str(price)).replace("{1}", str(gems - price)))

    def shop_slots(self):
        """The shop's slot count, as the home scene sets it."""
        with open(os.path.join(self.source, "content/resources/home.scene.json"), encoding="utf-8") as f:
            found = re.search(r'"m_iShopItemCount":\s*(\d+)', f.read())
        require(found, "the home scene sets no shop slot count")
        return int(found.group(1))

    def slots_shown(self, tree):
        """Model cells and special cells (dye items, gift boxes, empty slots) of the shop list."""
        return len(tree.active_siblings(SHOP_CELLS)) + len(tree.active_siblings(SHOP_SPECIAL_CELLS))

    def shop_offer(self, tree):
        """(cell path, model) for every model cell of the shop list, in list order."""
        offer = []
        for cell in tree.active_siblings(SHOP_CELLS):
            name = tree.text(cell + "/Name")
            model = self.model_named(name)
            tree.expect_text(cell + "/Price/Value", str(model["price"]))
            offer.append((cell, model))
        return offer


def check_03_shop(p):
    offer = p.tree("03_1_offer.json")
    first = p.shop_offer(offer)
    require(p.slots_shown(offer) == p.shop_slots(),
            f"the shop offers {p.slots_shown(offer)} cells, wanted {p.shop_slots()}")
    for cell, model in first:
        require(model["getType"] == "SHOP", f"{model['guid']} is offered but not sold in the shop")
        offer.expect_active(cell + "/Disable", False)
        offer.expect_active(cell + "/Reserve", False)
    offer.expect_text(GEM_TEXT, "100")

    # Choosing the third cell puts its model on the character, in the cell's dye.
    preview = p.tree("03_1_preview.json")
    cell, model = p.shop_offer(preview)[2]
    name, _ = p.template_of(model)
    require(name in preview.worn().get(model["part"], []),
            f"03_1_preview.json: the character does not wear {name} ({preview.worn()})")
    worn_path = next(o["path"] for o in preview.objects if o["path"].startswith(
        f"Canvas/Character/PartView_{model['part']}/{name}") and o["path"].count("/") == 3)
    icon = preview.colours(f"{cell}/Model/{name}")
    on_character = preview.colours(worn_path)
    require(icon and icon == on_character, f"the preview's dyes {on_character} are not the cell's {icon}")
    offered_dyes = p.dyes_matching(model, icon)
    require(offered_dyes, f"the cell's colours {icon} are none of {name}'s dye sets")
    kept = model

    ask = p.tree("03_1_refresh_ask.json")
    ask.expect_active("Global/GlobalPopups/YesNo/Popup")
    ask.expect_text("Global/GlobalPopups/YesNo/Popup/Panel/Message", p.text("CONFIRM_REFRESH_SHOP"))

    # The early refresh costs one gem, draws anew and keeps the kept slot in its place.
    refreshed = p.tree("03_1_refreshed.json")
    refreshed.expect_active("Global/GlobalPopups/YesNo/Popup", False)
    refreshed.expect_text(GEM_TEXT, "99")
    refreshed.expect_active("UI/SafeArea/Shop/Panel/Notice")
    after = p.shop_offer(refreshed)
    require(p.slots_shown(refreshed) == p.shop_slots(), f"the new offer has {p.slots_shown(refreshed)} cells")
    require(after[2][1] is kept, f"slot 3 holds {after[2][1]['guid']} after the refresh, not the kept {kept['guid']}")
    for i, (cell, model) in enumerate(after):
        refreshed.expect_active(cell + "/Reserve", i == 2)
    require([m for _, m in after] != [m for _, m in first], "the refresh offers exactly the same items")
    shown = refreshed.text("UI/SafeArea/Shop/Panel/Sheet/Timer/Value")
    require(re.fullmatch(r"\d\d:\d\d", shown or ""), f"the countdown reads {shown!r}, not as a time")
    minutes, seconds = (int(v) for v in shown.split(":"))
    require(minutes * 60 + seconds >= 179, "the countdown did not restart")

    for dump in ("03_1_no_gems_buy.json", "03_1_no_gems_refresh.json"):
        broke = p.tree(dump)
        broke.expect_text(GEM_TEXT, "0")
        broke.expect_text("UI/SafeArea/Shop/Panel/Gem/Text", "0")
        broke.expect_active("Global/GlobalPopups/YesNo/Popup")
        broke.expect_text("Global/GlobalPopups/YesNo/Popup/Panel/Message", p.text("NOT_ENOUGH_GEM_TEMPTS_SHOP"))
        broke.expect_active("UI/SafeArea/Shop/Panel/Confirm", False)
        require([m for _, m in p.shop_offer(broke)] == [m for _, m in after], f"{dump}: the offer changed")

    buy = p.tree("03_1_buy_ask.json")
    buy.expect_active("UI/SafeArea/Shop/Panel/Confirm")
    buy.expect_text("UI/SafeArea/Shop/Panel/Confirm/Card/Message",
                    p.purchase_question(buy, p.text(kept["name"]), kept["price"]))

    bought = p.tree("03_1_bought.json")
    bought.expect_active("UI/SafeArea/Shop/Panel/Confirm", False)
    bought.expect_text(GEM_TEXT, str(99 - kept["price"]))
    cells = p.shop_offer(bought)
    require(cells[2][1] is kept, "the bought cell moved")
    bought.expect_active(cells[2][0] + "/Disable")
    bought.expect_active(cells[2][0] + "/Reserve", False)
    bought.expect_active("UI/SafeArea/Shop/Panel/Sheet/Purchase", False)

    marked = p.tree("03_1_kept.json")
    cells = p.shop_offer(marked)
    for i, (cell, model) in enumerate(cells):
        marked.expect_active(cell + "/Reserve", i == 5)
    kept_over_restart = cells[5][1]

    # The bag lists the bought model in its part's tab.
    bag_tree = p.tree("03_1_bag.json")
    require(p.tab_of(kept["part"]) == 3, f"the script opens tab 4, but {kept['guid']} is in tab {p.tab_of(kept['part']) + 1}")
    listed = [bag_tree.text(c + "/Name") for c in bag_tree.active_siblings(BAG_CELLS)]
    require(p.text(kept["name"]) in listed, f"the bag's tab lists {listed}, not the bought {p.text(kept['name'])}")

    # After the restart the kept item is back in its slot, marked.
    again = p.tree("03_2_offer.json")
    cells = p.shop_offer(again)
    require(p.slots_shown(again) == p.shop_slots(), f"the offer after the restart has {p.slots_shown(again)} cells")
    require(cells[5][1] is kept_over_restart,
            f"slot 6 holds {cells[5][1]['guid']} after the restart, not the kept {kept_over_restart['guid']}")
    for i, (cell, model) in enumerate(cells):
        again.expect_active(cell + "/Reserve", i == 5)
        require(model is not kept, "the bought model is offered again")
    again.expect_text(GEM_TEXT, str(99 - kept["price"]))

    store = p.store()
    require(store["cloudGem"] == 99 - kept["price"], f"stored gems {store['cloudGem']}, wanted {99 - kept['price']}")
    require(kept["uniqueID"] in store["userData"]["m_listUserBagItemIDs"], "the bought model is not in the stored bag")
    dyes = dict((k, v) for k, v in store["userData"]["m_dicUserDyeIDs"])
    require(dyes.get(kept["uniqueID"]) in offered_dyes,
            f"the bought model's stored dye is {dyes.get(kept['uniqueID'])}, the offer showed {offered_dyes}")
    require(store["(reservations)"] == [[5, {"m_iID": kept_over_restart["uniqueID"], "m_iOption":
                                            store["(reservations)"][0][1]["m_iOption"]}]],
            f"stored reservations {store['(reservations)']}, wanted slot 5 with {kept_over_restart['uniqueID']}")


DYE_MENU = "UI/SafeArea/Bag/Panel/DyeMenu"


def worn_object(p, tree, model):
    """The path of the model's object on the main character."""
    name, _ = p.template_of(model)
    paths = [o["path"] for o in tree.objects if o["active"] and re.fullmatch(
        rf"Canvas/Character/PartView_{re.escape(model['part'])}/{name}(\[\d+\])?", o["path"])]
    require(paths, f"{tree.name}: the character does not wear {name} ({tree.worn()})")
    return paths[-1]


def check_04_dye(p):
    chosen = p.tree("04_chosen.json")
    cell = chosen.active_siblings(BAG_CELLS)[0]
    model = p.model_named(chosen.text(cell + "/Name"))
    _, template = p.template_of(model)
    worn = worn_object(p, chosen, model)
    swatches = chosen.active_siblings(DYE_MENU + "/Menu/Swatches/DyeSwatch")
    sets = next(c["fields"] for c in template["components"] if c["type"] == "Plume.ObjectPart")["m_listDyeData"]
    require(len(swatches) == len(sets), f"{len(swatches)} swatches for {len(sets)} dye sets of {model['guid']}")
    for swatch, dye in zip(swatches, sets):
        got = chosen.get(swatch + "/Color")["color"]
        require(all(abs(a - b) < 0.01 for a, b in zip(got, dye["m_color"])), f"{swatch} shows {got}, not {dye}")
    chosen.expect_active(DYE_MENU + "/Menu/Dye", False)
    chosen.expect_text(DYE_MENU + "/Menu/Amount/Text", "3")
    before = chosen.colours(worn)

    # The third swatch previews on the character only; the dye button offers to keep it.
    preview = p.tree("04_preview.json")
    require(p.dyes_matching(model, preview.colours(worn_object(p, preview, model))) == [2],
            f"the preview shows {preview.colours(worn_object(p, preview, model))}, not dye 3")
    require(preview.colours(cell + "/Model/" + p.template_of(model)[0]) == before, "the cell's icon took the preview")
    preview.expect_active(DYE_MENU + "/Menu/Dye")

    ask = p.tree("04_ask.json")
    ask.expect_active(DYE_MENU + "/Confirm/Card")
    ask.expect_text(DYE_MENU + "/Confirm/Card/Message", p.text("DYE_CONFIRM"))
    ask.expect_text(DYE_MENU + "/Menu/Amount/Text", "3")

    kept = p.tree("04_kept.json")
    kept.expect_active(DYE_MENU + "/Confirm/Card", False)
    kept.expect_active("Global/GlobalPopups/Okay/Popup")
    kept.expect_text("Global/GlobalPopups/Okay/Popup/Panel/Message", p.text("DYE_FINISHED"))
    kept.expect_text(DYE_MENU + "/Menu/Amount/Text", "2")
    kept.expect_active(DYE_MENU + "/Menu/Dye", False)
    require(p.dyes_matching(model, kept.colours(cell + "/Model/" + p.template_of(model)[0])) == [2],
            "the cell's icon does not show the kept dye")

    # An unkept preview is undone on the way home.
    second = p.tree("04_second_preview.json")
    require(p.dyes_matching(model, second.colours(worn_object(p, second, model))) == [4], "no second preview")
    home = p.tree("04_home.json")
    require(p.dyes_matching(model, home.colours(worn_object(p, home, model))) == [2],
            f"at home the character shows {home.colours(worn_object(p, home, model))}, not the kept dye 3")

    broke = p.tree("04_no_dye.json")
    broke.expect_active("Global/GlobalPopups/Okay/Popup")
    broke.expect_text("Global/GlobalPopups/Okay/Popup/Panel/Message", p.text("NOT_ENOUGH_DYE_ITEM"))
    broke.expect_active(DYE_MENU + "/Confirm/Card", False)
    broke.expect_text(DYE_MENU + "/Menu/Amount/Text", "0")

    store = p.store()
    require(store["cloudDye"] == 0, f"stored dye items {store['cloudDye']}, wanted 0")
    dyes = dict((k, v) for k, v in store["userData"]["m_dicUserDyeIDs"])
    require(dyes == {model["uniqueID"]: 2}, f"stored dyes {dyes}, wanted {{{model['uniqueID']}: 2}}")
    require(model["uniqueID"] in store["saveData000"]["m_listEquippedModelUIDs"], "the dyed piece is not worn")


WARDROBE = "UI/SafeArea/Wardrobe/Panel"
SLOTS = WARDROBE + "/Sheet/Slots/Slot"


def dressed(tree, view):
    """Part asset -> object names of a character view (the main one or a slot's)."""
    worn = {}
    for o in tree.objects:
        m = re.fullmatch(re.escape(view) + r"/PartView_(.+?)/(obj_[^/\[]+)(\[\d+\])?", o["path"])
        if m and o["active"]:
            worn.setdefault(m.group(1), []).append(m.group(2))
    return worn


def slot_row(tree):
    """(number shown, selected, what its small character wears) for each widget."""
    return [(tree.text(f"{SLOTS}{i}/No/Text"), tree.active(f"{SLOTS}{i}/Selected"), dressed(tree, f"{SLOTS}{i}/Character"))
            for i in range(4)]


def check_05_wardrobe(p):
    opened = p.tree("05_open.json")
    row = slot_row(opened)
    require([n for n, _, _ in row] == ["1", "2", "3", "4"], f"the wardrobe opens on slots {[n for n, _, _ in row]}")
    require(not any(sel or worn for _, sel, worn in row), f"a fresh wardrobe shows {row}")
    dressed_up = dressed(opened, "Canvas/Character")

    saved = p.tree("05_saved.json")
    row = slot_row(saved)
    require([sel for _, sel, _ in row] == [False, False, True, False], "slot 3 is not the one selected")
    require(row[2][2] == dressed_up, f"slot 3 shows {row[2][2]}, the character wore {dressed_up}")
    require(not any(worn for i, (_, _, worn) in enumerate(row) if i != 2), "another slot filled")

    changed = p.tree("05_changed.json")
    require(dressed(changed, "Canvas/Character") != dressed_up, "unequipping everything changed nothing")

    loaded = p.tree("05_loaded.json")
    require(dressed(loaded, "Canvas/Character") == dressed_up,
            f"after loading slot 3 the character wears {dressed(loaded, 'Canvas/Character')}, not {dressed_up}")
    require(slot_row(loaded)[2][2] == dressed_up, "slot 3 changed with the character")

    ask = p.tree("05_delete_ask.json")
    ask.expect_active(WARDROBE + "/DeleteConfirm")
    ask.expect_text(WARDROBE + "/DeleteConfirm/Card/Message", p.text("WARDROBE_DELETE_CONFIRM"))
    cancelled = p.tree("05_delete_cancelled.json")
    cancelled.expect_active(WARDROBE + "/DeleteConfirm", False)
    require(slot_row(cancelled)[2][2] == dressed_up, "cancelling the delete emptied slot 3")
    deleted = p.tree("05_deleted.json")
    deleted.expect_active(WARDROBE + "/DeleteConfirm", False)
    require(not slot_row(deleted)[2][2], "slot 3 still shows a character after the delete")
    require(dressed(deleted, "Canvas/Character") == dressed_up, "deleting the slot changed the character")
    p.tree("05_delete_again.json").expect_active(WARDROBE + "/DeleteConfirm", False)
    for name in ("05_load_empty", "05_load_past_last"):
        worn = dressed(p.tree(name + ".json"), "Canvas/Character")
        require(worn == dressed_up, f"{name}: loading an empty slot changed the character to {worn}")

    last = p.tree("05_last_page.json")
    require([n for n, _, _ in slot_row(last)] == ["97", "98", "99", "100"],
            f"the last page shows slots {[n for n, _, _ in slot_row(last)]}")
    last_saved = slot_row(p.tree("05_last_saved.json"))
    require(last_saved[1][2] == dressed_up, f"slot 98 shows {last_saved[1][2]} after saving")
    require(not last_saved[2][2], "slot 99, past the last slot, shows a character")
    back = slot_row(p.tree("05_back_a_page.json"))
    require([n for n, _, _ in back] == ["93", "94", "95", "96"], f"a page back shows {[n for n, _, _ in back]}")

    store = p.store()
    require(store["saveData003"] is None, "slot 3 is still stored after the delete")
    require(store["saveData098"] == store["saveData000"], "slot 98 does not hold the working character")
    require("saveData099" not in store, "a slot past 98 was stored")
    worn_uids = store["saveData000"]["m_listEquippedModelUIDs"]
    worn_names = sorted(p.template_of(p.models[u])[0] for u in worn_uids)
    require(worn_names == sorted(n for names in dressed_up.values() for n in names),
            f"the stored working character {worn_names} is not the one shown {dressed_up}")

def character(tree):
    """The main character as drawn: every image under it with its tint (a part's view that a
    shop try-on left empty draws nothing, and a restart does not create it)."""
    return {o["path"]: o.get("color") for o in tree.objects
            if o["path"].startswith("Canvas/Character/") and o["active"] and "color" in o}


def check_06_restart(p):
    first, second = (p.session_store(1), p.session_store(2))
    require(first == second, "the stored state changed over the restart: " + ", ".join(
        k for k in sorted(set(first) | set(second)) if first.get(k) != second.get(k)))

    bought_tree = p.tree("06_1_bought.json")
    bought = p.shop_offer(bought_tree)[0][1]
    end, home = p.tree("06_1_end.json"), p.tree("06_2_home.json")
    require(character(home) == character(end), "the character after the restart is not the one left")
    home.expect_text(GEM_TEXT, end.text(GEM_TEXT))
    require(end.text(GEM_TEXT) == str(100 - bought["price"]), f"{end.text(GEM_TEXT)} gems after a {bought['price']}-gem buy")

    store = second
    require(store["cloudGem"] == 100 - bought["price"], f"stored gems {store['cloudGem']}")
    require(store["cloudDye"] == 2, f"stored dye items {store['cloudDye']}, wanted 2 after one dye")
    require(bought["uniqueID"] in store["userData"]["m_listUserBagItemIDs"], "the bought model left the bag")
    require(store["saveData000"]["m_iSkinIndex"] == 6, f"the skin tone is {store['saveData000']['m_iSkinIndex']}, not 7th")
    require(store["saveData002"] == store["saveData000"], "slot 2 does not hold the character saved into it")

    # The dyed piece: listed with its kept colour, the menu counting the dye items left.
    bag = p.tree("06_2_bag.json")
    cell = bag.active_siblings(BAG_CELLS)[0]
    model = p.model_named(bag.text(cell + "/Name"))
    dyes = dict((k, v) for k, v in store["userData"]["m_dicUserDyeIDs"])
    require(dyes == {model["uniqueID"]: 3}, f"stored dyes {dyes}, wanted {{{model['uniqueID']}: 3}}")
    require(p.dyes_matching(model, bag.colours(cell + "/Model/" + p.template_of(model)[0])) == [3],
            "the bag's icon lost the kept dye")
    bag.expect_text(DYE_MENU + "/Menu/Amount/Text", "2")
    bag.expect_active(DYE_MENU + "/Menu/Dye", False)

    wardrobe = p.tree("06_2_wardrobe.json")
    row = slot_row(wardrobe)
    require(row[1][2] == dressed(end, "Canvas/Character"), f"slot 2 shows {row[1][2]} after the restart")
    require(not any(worn for i, (_, _, worn) in enumerate(row) if i != 1), "another slot holds a character")

FIRST_MINUTES = ["07_notice_1", "07_notice_2", "07_notice_3", "07_consent", "07_home", "07_bag", "07_bag_dye_ask", "07_shop",
                 "07_shop_buy_ask", "07_shop_refresh_ask", "07_wardrobe_delete_ask", "07_wardrobe_cloud"]


def check_07_languages(p):
    # Every text on screen is one of this language's texts (or a number or a sign, such as the
    # notice's closing cross), never an identifier
    # or another language's text; the purchase question names the item in this language.
    own = {t[p.column] for t in p.texts().values()}
    for name in FIRST_MINUTES:
        tree = p.tree(name + ".json")
        for o in tree.objects:
            shown = o.get("text")
            if not o["active"] or not shown or re.fullmatch(r"[\d\s%:/.,+×-]*", shown):
                continue
            if name == "07_shop_buy_ask" and o["path"] == "UI/SafeArea/Shop/Panel/Confirm/Card/Message":
                cell = p.shop_offer(tree)[3][0]  # the script chose the fourth cell
                wanted = p.purchase_question(tree, tree.text(cell + "/Name"), p.shop_offer(tree)[3][1]["price"])
                require(shown == wanted, f"{name}: the purchase question reads {shown!r}, wanted {wanted!r}")
                continue
            require(shown in own, f"{name}: '{o['path']}' shows {shown!r}, which is not a {p.column} text")
    # The notices come in their order, each in this language.
    with open(os.path.join(p.source, "content/resources/home.scene.json"), encoding="utf-8") as f:
        scene = json.load(f)

    def find(node):
        if isinstance(node, dict):
            if "m_lstPopupDisposableData" in node:
                return node["m_lstPopupDisposableData"]
            node = list(node.values())
        if isinstance(node, list):
            for child in node:
                if (found := find(child)) is not None:
                    return found
        return None

    notices = sorted(find(scene) or [], key=lambda n: n["m_iNo"])
    require(len(notices) >= 3, "the home scene has fewer than three notices")
    for i, notice in enumerate(notices[:3]):
        tree = p.tree(f"07_notice_{i + 1}.json")
        tree.expect_text("Global/GlobalPopups/Disposable/Popup/Panel/Title", p.text(notice["m_szTitle"]))
        tree.expect_text("Global/GlobalPopups/Disposable/Popup/Panel/Message", p.text(notice["m_szMessage"]))
    expected = {"07_bag_dye_ask": (DYE_MENU + "/Confirm/Card/Message", "DYE_CONFIRM"),
                "07_shop_refresh_ask": ("Global/GlobalPopups/YesNo/Popup/Panel/Message", "CONFIRM_REFRESH_SHOP"),
                "07_wardrobe_delete_ask": (WARDROBE + "/DeleteConfirm/Card/Message", "WARDROBE_DELETE_CONFIRM"),
                "07_wardrobe_cloud": ("Global/GlobalPopups/Okay/Popup/Panel/Message", "FAILED_TO_LOGIN_CLOUD")}
    for name, (path, key) in expected.items():
        p.tree(name + ".json").expect_text(path, p.text(key))


BAG_SHEET = "UI/SafeArea/Bag/Panel/Drawer/Sheet"


def check_08_bag_faults(p):
    # The sheet sits on the bottom edge when open and when the bag is opened again; folded, it
    # is lower but its fold button still shows whole in the window.
    for name in ("08_unfolded", "08_reopened"):
        tree = p.tree(name + ".json")
        require(abs(tree.get(BAG_SHEET)["rect"][1]) < 0.5, f"{name}: the sheet is not on the bottom edge")
    folded = p.tree("08_folded.json")
    require(folded.get(BAG_SHEET)["rect"][1] < -100, "08_folded: the fold did not slide the sheet down")
    require(folded.get(BAG_SHEET + "/Fold")["visibleRect"] == folded.get(BAG_SHEET + "/Fold")["rect"],
            "08_folded: the fold button does not show whole")
    # The back hair tab lists the worn default first; dyed, the store keeps its dye.
    hair = p.tree("08_default_hair.json")
    default = next(m for m in p.catalogue["models"] if m["guid"] == next(
        q["defaultModel"] for q in p.catalogue["parts"] if q["asset"] == "hair_back"))
    hair.expect_text(BAG_CELLS + "/Name", p.text(default["name"]))
    dyes = dict((k, v) for k, v in p.store()["userData"]["m_dicUserDyeIDs"])
    require(dyes.get(default["uniqueID"]) == 1, f"the default back hair's stored dye is {dyes}")
    # Two taps on the star's cell: two stars.
    props = p.tree("08_two_props.json").worn().get("object", [])
    require(props == ["obj_obj_star", "obj_obj_star"], f"08_two_props: the character holds {props}")
    two = p.tree("08_two_props.json")
    stars = [o["rect"] for o in two.objects
             if re.fullmatch(r"Canvas/Character/PartView_object/obj_obj_star(\[\d+\])?", o["path"])]
    apart = abs(stars[0][0] - stars[1][0]) + abs(stars[0][1] - stars[1][1])
    require(apart > 100, f"08_two_props: the second star landed on the first ({stars})")
    cancelled = p.tree("08_unequip_cancelled.json").worn()
    require(cancelled.get("object") == props, f"08_unequip_cancelled: cancelling took things off: {cancelled}")
    unequipped = p.tree("08_unequipped.json").worn()
    require("object" not in unequipped, f"08_unequipped: the props stayed: {unequipped}")
    # The words typed before leaving the bag show on the bubble and are stored.
    kept = p.tree("08_bubble_kept.json")
    shown = [o.get("text") for o in kept.below("Canvas/Character/PartView_message") if o.get("text")]
    require(shown == ["See you soon"], f"08_bubble_kept: the bubble reads {shown}")
    stored = [m.get("m_szMesssage") for m in p.store()["saveData000"].get("m_lstModelMessages") or []]
    require("See you soon" in stored, f"08_bubble_kept: the stored messages are {stored}")


def check_09_effects(p):
    # Mid-flight: each effect is one copy under the effects canvas, every object of it on the
    # effects layer (8); once it ended the copy is back in its pool, so nothing is left there.
    for name, effect in (("09_sparkle", "Sparkle"), ("09_splash", "Splash"), ("09_hearts", "Hearts"), ("09_puff", "Puff")):
        tree = p.tree(name + ".json")
        tree.expect_active("Effects/" + effect)
        parts = [o for o in tree.objects if o["path"].startswith("Effects/")]
        require(all(o["layer"] == 8 for o in parts), f"{name}: an effect object is off the effects layer")
        require(not any(o["input"] for o in parts), f"{name}: an effect takes pointer input")
        pool = [o for o in tree.objects if o["path"].startswith(f"Vireo.ObjectPoolManager/POOL_fx/{effect}/")
                and o["path"].count("/") == 3]
        require(len(pool) >= 1, f"{name}: the {effect} pool holds no warm copy beside the one playing")
    for name in ("09_sparkle_back", "09_hearts_back", "09_puff_back"):
        tree = p.tree(name + ".json")
        left = [o["path"] for o in tree.objects if o["path"].startswith("Effects/")]
        require(not left, f"{name}: {left} did not go back to the pool")
    # The prop dropped on the remove area is gone from the character; the dock took the next tap.
    star = "Canvas/Character/PartView_object/obj_obj_star"
    p.tree("09_prop_placed.json").expect_active(star)
    require(not p.tree("09_puff.json").active(star), "the prop dropped on the remove area is still worn")
    p.tree("09_puff_back.json").expect_active("UI/SafeArea/Bag/Panel")
GIFT = "UI/SafeArea/Home/Panel/Gift"
# What each gift box outcome popup grants: (gems, dye items), in the scene's order.
GIFT_OUTCOMES = [(2, 0), (3, 0), (4, 0), (5, 0), (0, 1)]


def gift_state(tree):
    shown = [name for name in ("Ready", "Cooltime", "NoAds") if tree.active(f"{GIFT}/{name}")]
    require(len(shown) == 1, f"{tree.name}: the gift button shows {shown}, wanted exactly one state")
    return shown[0]


def gift_outcome(tree):
    shown = [i for i in range(len(GIFT_OUTCOMES)) if tree.active(f"Gift/Result{i}")]
    require(len(shown) == 1, f"{tree.name}: {len(shown)} gift box outcomes show, wanted one")
    require(not tree.active("Gift/Box"), f"{tree.name}: the closed box still shows with its outcome")
    return GIFT_OUTCOMES[shown[0]]


def request_lines(p):
    with open(os.path.join(p.out, "data", "house-ads.log"), encoding="utf-8") as f:
        return [line.split() for line in f.read().splitlines() if line]


def check_10_gifts(p):
    p.tree("10_1_consent.json").expect_active("HouseConsent/Card")
    require(gift_state(p.tree("10_1_ready.json")) == "Ready", "the gift button is not ready after the start")
    video = p.tree("10_1_video.json")
    video.expect_active("HouseAd/Safe/Close")
    countdown = video.text("HouseAd/Safe/Countdown/Text")
    left = re.search(r"\d+", countdown or "")
    require(left and 12 <= int(left.group()) <= 15, f"the video's countdown reads {countdown!r} a second in")
    end = p.tree("10_1_video_end.json")
    end.expect_text("HouseAd/Safe/Countdown/Text", p.text("HOUSE_AD_REWARD_EARNED"))
    box = p.tree("10_1_box.json")
    require("HouseAd/Safe/Close" not in box.by_path, "the video is still on screen after its close")
    box.expect_active("Gift/Box")
    require(all(not box.active(f"Gift/Result{i}") for i in range(len(GIFT_OUTCOMES))), "an outcome shows before the box opens")
    box.expect_text(GEM_TEXT, "100")
    result = p.tree("10_1_result.json")
    gems, dyes = gift_outcome(result)
    result.expect_text(GEM_TEXT, str(100 + gems))
    cooling = p.tree("10_1_cooling.json")
    require(gift_state(cooling) == "Cooltime", "the gift button does not cool after its reward")
    shown = cooling.text(f"{GIFT}/Cooltime/Text")
    require(re.fullmatch(r"0[45]:[0-5]\d", shown or ""), f"the cool-down reads {shown!r}, wanted about 05:00")
    pressed = p.tree("10_1_cooling_pressed.json")
    require("HouseAd" not in pressed.by_path, "a press during the cool-down played a video")
    first = p.session_store(1)
    require(first["cloudGem"] == 100 + gems and first["cloudDye"] == 3 + dyes,
            f"stored {first['cloudGem']} gems and {first['cloudDye']} dye, wanted {100 + gems} and {3 + dyes}")
    require(first.get("PREFS_KEY_AD_CONSENT") == 2, "the refused consent is not stored")
    require(first.get("KEY_COOL_END_TIME", 0) > 0, "the cool-down's end is not stored")
    # Refused personalisation: every request of the run carries "npa=1".
    lines = request_lines(p)
    require(lines and all("npa=1" in line for line in lines), f"requests without npa=1: {lines}")

    restart = p.tree("10_2_restart.json")
    require(gift_state(restart) == "Cooltime", "the cool-down did not survive the restart")
    left = restart.text(f"{GIFT}/Cooltime/Text")
    # Headless runs count game time from their own start, so the real time between the runs
    # (longer on a busy machine) also passes: what is left is under three minutes and a half.
    m = re.fullmatch(r"(\d\d):([0-5]\d)", left or "")
    require(m and 0 < int(m[1]) * 60 + int(m[2]) <= 210, f"two minutes on the cool-down reads {left!r}")
    require(gift_state(p.tree("10_2_ready.json")) == "Ready", "the moved clock did not end the cool-down")
    second = p.session_store(2)
    require(second["cloudGem"] == 100 + gems, "the restart changed the gems")


def check_11_offline(p):
    offline = p.tree("11_1_no_video.json")
    require(gift_state(offline) == "NoAds", "offline, the gift button does not say there is no video")
    pressed = p.tree("11_1_pressed.json")
    pressed.expect_active("UI/SafeArea/Home/Panel/NoVideoNotice")
    require("HouseAd" not in pressed.by_path and not pressed.active("Gift/Box"), "offline, the press played something")
    pressed.expect_text(GEM_TEXT, "100")
    first = p.session_store(1)
    require(first["cloudGem"] == 100 and first.get("KEY_COOL_END_TIME", 0) == 0, "offline, the press gave something")

    p.tree("11_2_video.json").expect_active("HouseAd/Safe/Close")
    early = p.tree("11_2_closed_early.json")
    require(not early.active("Gift/Box"), "a video closed early opened the gift box")
    require(gift_state(early) != "Cooltime", "a video closed early started the cool-down")
    early.expect_text(GEM_TEXT, "100")

    shop = p.tree("11_2_shop.json")
    gift = "UI/SafeArea/Shop/Panel/Sheet/Grid/Content/CellEtc"
    shop.expect_active(gift + "/GiftLook")
    price = int(shop.text(gift + "/Price/Value"))
    p.tree("11_2_gift_ask.json").expect_active("UI/SafeArea/Shop/Panel/Confirm")
    box = p.tree("11_2_gift_box.json")
    box.expect_active("Gift/Box")
    box.expect_text(GEM_TEXT, str(99 - price))  # one gem went on the early refresh
    gems, dyes = gift_outcome(p.tree("11_2_gift_result.json"))
    after = p.tree("11_2_after.json")
    after.expect_active(gift + "/Disable")
    second = p.session_store(2)
    require(second["cloudGem"] == 99 - price + gems and second["cloudDye"] == 3 + dyes,
            f"stored {second['cloudGem']} gems and {second['cloudDye']} dye after the gift slot, wanted "
            f"{99 - price + gems} and {3 + dyes}")
    require(second.get("KEY_COOL_END_TIME", 0) == 0, "a video closed early stored a cool-down")


def check_09_undo(p):
    def worn(name):
        return dressed(p.tree(name + ".json"), "Canvas/Character")
    start, one, two = worn("09_start"), worn("09_one"), worn("09_two")
    require(start != one and one != two, f"the taps changed nothing: {start} / {one} / {two}")
    for name, wanted in (("09_undo_1", one), ("09_undo_2", start), ("09_redo", one), ("09_key_undo", start),
                         ("09_key_redo", one), ("09_restart", one), ("09_restart_redo", two),
                         ("09_restart_undo", one)):
        require(worn(name) == wanted, f"{name}: wears {worn(name)}, wanted {wanted}")

    # The locks panel lists every part the surprise dresses (not props or bubbles), in tab order.
    locks = p.tree("09_locks.json")
    cells = locks.active_siblings("UI/SafeArea/Bag/Panel/Locks/Panel/Grid/LockCell")

    def worn_on_figure(part):
        models = [m for m in p.models.values() if m["part"] == part["asset"]]
        for m in models:
            fields = next(c["fields"] for c in p.template_of(m)[1]["components"] if c["type"] == "Plume.ObjectPart")
            if not fields.get("m_isRelocatable") and not fields.get("m_isMultiDeployable"):
                return True
        return False
    lockable = [q for q in p.catalogue["parts"] if q["asset"] != "_def_body" and worn_on_figure(q)]
    require(len(cells) == len(lockable), f"{len(cells)} lock cells for {len(lockable)} lockable parts")
    for i, cell in enumerate(cells):
        locks.expect_active(cell + "/Badge", i == 1)
    locks.expect_active("UI/SafeArea/Bag/Panel/Drawer/Sheet/Tabs/Row/Tab[1]/Lock")
    locks.expect_active("UI/SafeArea/Bag/Panel/Drawer/Sheet/Tabs/Row/Tab/Lock", False)

    before, surprise, again = worn("09_before_surprise"), worn("09_surprise"), worn("09_surprise_2")
    require(surprise != before or again != before, "two surprises changed nothing")
    for name, outfit in (("09_surprise", surprise), ("09_surprise_2", again)):
        require(outfit.get("hair_back") == before.get("hair_back"), f"{name}: the locked hairstyle changed")
        require(outfit.get("object") == before.get("object") and outfit.get("message") == before.get("message"),
                f"{name}: a prop or bubble was placed")
    store = p.session_store(3)
    bag = set(store["userData"]["m_listUserBagItemIDs"])
    for uid in store["saveData000"]["m_listEquippedModelUIDs"]:
        model = p.models[uid]
        require(uid in bag or model.get("getType") == "BEGINNING", f"the surprise wears {uid}, which is not owned")
    require(worn("09_surprise_undone") == before, "two undos did not take both surprises back")
    require(store["cloudDye"] == p.session_store(2)["cloudDye"], "the surprise spent dye items")


PICKER = "UI/SafeArea/Bag/Panel/ColorPicker"


def rect_centre_and_size(tree, path):
    x, y, w, h = tree.get(path)["rect"]
    return x + w / 2, y + h / 2, w, h


def picked_colour(tree, ring_tap, square_tap):
    """The colour the picker gives for a tap on the ring's band and one in the square, from
    where the dump shows them."""
    import colorsys
    import math
    cx, cy, _, _ = rect_centre_and_size(tree, PICKER + "/Panel/Ring")
    hue = (math.atan2(ring_tap[1] - cy, ring_tap[0] - cx) / (2 * math.pi)) % 1.0
    sx, sy, sw, sh = rect_centre_and_size(tree, PICKER + "/Panel/Ring/Square")
    sat = min(1, max(0, (square_tap[0] - (sx - sw / 2)) / sw))
    val = min(1, max(0, (square_tap[1] - (sy - sh / 2)) / sh))
    # Kept at 8 bits a channel.
    return [round(c * 255) / 255 for c in colorsys.hsv_to_rgb(hue, sat, val)] + [1]


def same_colour(a, b, tolerance=0.012):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def check_10_free_color(p):
    chosen = p.tree("10_chosen.json")
    cell = chosen.active_siblings(BAG_CELLS)[0]
    model = p.model_named(chosen.text(cell + "/Name"))
    before = chosen.colours(worn_object(p, chosen, model))
    require(before, f"{model['guid']} has no dyed image")
    chosen.expect_active(DYE_MENU + "/Menu/FreeColor")

    opened = p.tree("10_open.json")
    opened.expect_active(PICKER + "/Panel")
    opened.expect_active(DYE_MENU + "/Menu", False)
    opened.expect_text(PICKER + "/Panel/Amount/Text", "3")
    chips = opened.active_siblings(PICKER + "/Panel/Areas/AreaSwatch")
    require(len(chips) == len(before), f"{len(chips)} area chips for the dyed images {sorted(before)}")

    wanted = picked_colour(opened, (82, 173), (258, 335))
    for name in ("10_picked", "10_kept", "10_redo", "10_closed"):
        tree = p.tree(name + ".json")
        shown = tree.colours(worn_object(p, tree, model))
        require(all(same_colour(c, wanted) for c in shown.values()), f"{name}: the hair shows {shown}, not {wanted}")
    picked = p.tree("10_picked.json")
    require(same_colour(picked.get(chips[0] + "/Color")["color"], wanted), "the area chip does not show the colour")
    picked.expect_text(PICKER + "/Panel/Amount/Text", "3")

    ask = p.tree("10_ask.json")
    ask.expect_active(PICKER + "/Confirm/Card")
    ask.expect_text(PICKER + "/Confirm/Card/Message", p.text("DYE_CONFIRM"))
    cancelled = p.tree("10_cancelled.json")
    cancelled.expect_active(PICKER + "/Confirm/Card", False)
    cancelled.expect_active(PICKER + "/Panel")
    cancelled.expect_text(PICKER + "/Panel/Amount/Text", "3")

    kept = p.tree("10_kept.json")
    kept.expect_active(PICKER + "/Panel", False)
    kept.expect_active("Global/GlobalPopups/Okay/Popup")
    kept.expect_text("Global/GlobalPopups/Okay/Popup/Panel/Message", p.text("DYE_FINISHED"))
    kept.expect_text(DYE_MENU + "/Menu/Amount/Text", "2")
    require(all(same_colour(c, wanted) for c in kept.colours(cell + "/Model/" + p.template_of(model)[0]).values()),
            "the bag's cell does not show the kept colour")
    require(same_colour(kept.get(DYE_MENU + "/Menu/FreeColor/Dot")["color"], wanted), "the wheel's dot does not show it")

    undone = p.tree("10_undo.json")
    require(undone.colours(worn_object(p, undone, model)) == before, "undo does not show the earlier colour")
    dragged = p.tree("10_dragged.json")
    shown = dragged.colours(worn_object(p, dragged, model))
    require(not any(same_colour(c, wanted) for c in shown.values()), "the drag on the ring changed nothing")

    store = p.session_store(1)
    require(store["cloudDye"] == 2, f"stored dye items {store['cloudDye']}, wanted 2 (one spent, none on cancel or undo)")
    book = json.loads(store["PREFS_KEY_CUSTOM_DYE"])
    entry = next((m for m in book["models"] if m["id"] == model["uniqueID"]), None)
    require(entry, f"no free colour stored for {model['uniqueID']}: {book}")
    hex_wanted = "#" + "".join(f"{round(c * 255):02X}" for c in wanted[:3])
    require(all(colour == hex_wanted for _, colour in entry["areas"]), f"stored {entry['areas']}, wanted {hex_wanted}")

    again = p.tree("10_restart.json")
    shown = again.colours(worn_object(p, again, model))
    require(all(same_colour(c, wanted) for c in shown.values()), f"after the restart the hair shows {shown}")
    recent = p.tree("10_recent.json")
    recent.expect_active(PICKER + "/Panel/RecentLabel")
    first = recent.active_siblings(PICKER + "/Panel/Recent/RecentSwatch")
    require(first and same_colour(recent.get(first[0] + "/Color")["color"], wanted), "the kept colour is not among the recent")
    locks = p.tree("10_locks.json")
    locks.expect_active(PICKER + "/Panel", False)
    locks.expect_active("UI/SafeArea/Bag/Panel/Locks/Panel")
    shown = locks.colours(worn_object(p, locks, model))
    require(all(same_colour(c, wanted) for c in shown.values()), f"the unkept colour stayed on the hair: {shown}")


CHECKS = {"03_shop": check_03_shop, "04_dye": check_04_dye, "05_wardrobe": check_05_wardrobe,
          "06_restart": check_06_restart, "07_languages": check_07_languages,
          "08_bag_faults": check_08_bag_faults, "09_effects": check_09_effects, "09_undo": check_09_undo,
          "10_free_color": check_10_free_color,
          "10_gifts": check_10_gifts, "11_offline": check_11_offline}


def main(argv):
    if len(argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    case, out, plume_save, source = argv[1:5]
    language = argv[5] if len(argv) == 6 else "en"
    check = CHECKS.get(re.sub(r"^(\d\d_[a-z_]+?)(_(ko|en|zh-Hans|zh-Hant|ja))?$", r"\1", case))
    if not check:
        return 0
    try:
        check(Playthrough(out, plume_save, source, language))
    except CheckFailed as failure:
        print(f"{case}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
