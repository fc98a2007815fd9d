#!/usr/bin/env python3
"""Writes the shop scenes: assets/scenes/Market.json (the walkable skin market),
Menu.json (the character catalogue) and ShopAlex.json (the rifle shop), with the templates
they spawn (ShopSlot, Karakter0..3).

Run from anywhere: python3 scripts/gen_shop.py [--out ASSETS_DIR]
Texts come from assets/text/shop.json.
"""
from scene_kit import (ACCENT, blocker, BANNER_STRIP, PANEL_TEXT, TOUCH, WHITE, Texts, background, button, call, image,
                       label, fitting_canvas, language, language_buttons, node, panel, parse_out, read_json, rect, text, title, write_scene, write_template)

T = None  # the text table, loaded in main()
CTRL = "MenuKontrol"

# Every price the scenes carry or show comes from the file the shops charge from.
PRICES = read_json("shop", "prices.json")


def door_price(skin):
    row = PRICES["ChangeDoorSkins/" + skin]
    return row["gold"], row["fruit"]


# Skin, its door operation, gold and fruit prices (None: free), the door's bought label field.
SKINS = [
    ("Ninja", "SetPlayerNinja", None, None, None),
    ("Ali", "SetPlayerAli", *door_price("Ali"), "SecildiText"),
    ("MaskMan", "SetPlayerMaskMan", *door_price("MaskMan"), "SecildiTextBlue"),
    ("Can", "SetPlayerCan", *door_price("Can"), None),
]
# The selector's slot order: Ninja, MaskMan, Ali, Can.
SLOTS = ["ninja", "maskman", "ali", "can"]

# Catalogue entries: id, price in coins, the key of the owned flag.
CATALOGUE = [(i, PRICES["catalogue/%d" % i]["coins"], "KarakterAlindi%d" % i) for i in range(4)]
CHARACTER_ART = ["sprites/shop/karakter_0.png", "sprites/shop/karakter_1.png", "sprites/shop/karakter_2.png",
                 "sprites/shop/karakter_3.png"]


def skin_selector(kind, me, *, fixed=None):
    """The selector on the hero at path `me`: kind "fly" (flying frames) or "hero" (platform
    animations)."""
    first = "fly_0" if kind == "fly" else "idle"
    f = {"anim": me, "spriteRenderer": me,
         "playersController": ["anim/%s_%s.json" % (kind, s) for s in SLOTS],
         "playersRenderer": ["sprites/hero/%s_%s.png" % (s, first) for s in SLOTS]}
    if fixed:
        f.update({"enableSelectCharecter": True, "playerSelected": fixed})
    return {"type": "PlayerSelect", "fields": f}


def menu_call(op, component="MenuTiklama", entity=CTRL, arg=None):
    return call(op, component, entity, arg)


def click(*calls):
    return [menu_call("ButtonTiklamaSesi")] + list(calls)


def confirm_panel(name, yes):
    """The erase-all confirmation: yes erases, cancel closes (both given as call lists)."""
    p = panel(name, T("reset_heading"), T("reset_body"), yes[1], (720, 420), close_caption=T("cancel"),
              children=[button("Evet", T("yes_erase"), yes[0], (260, TOUCH), (0, 44 + TOUCH + 12), (0.5, 0))])
    return p


def sprite(path, order=0):
    return {"type": "SpriteRenderer", "fields": {"sprite": path, "sortingOrder": order}}


def box(size, trigger=False, offset=None):
    f = {"size": list(size), "isTrigger": trigger}
    if offset:
        f["offset"] = list(offset)
    return {"type": "BoxCollider2D", "fields": f}


# ---------------------------------------------------------------- Market

FLOOR_Y = -2.5
# Both doors a short walk from where the hero starts, one each way.
HERO_START = (-2.0, -1.6)
SKIN_DOOR_X = 0.4
MARKET_DOOR_X = -4.4
CARD = (220, 340)
CHOSEN = [1.0, 0.82, 0.4, 1]  # the worn skin's card glows gold
NOTICE_RED = [0.85, 0.2, 0.25, 0.95]
OUTLINE = [0.05, 0.07, 0.12, 0.85]


def price_row(y, icon, amount, word_key):
    """One price: the currency's picture, the amount, the currency's word."""
    return node("Fiyat" + word_key.split("_")[0].capitalize(), [rect((210, 30), (0, y))], [
        node("Icon", [rect((28, 28), (-66, 0)), image(icon, raycast=False)]),
        node("Tutar", [rect((60, 30), (-20, 0)), text(str(amount), 22, PANEL_TEXT, True, "MiddleRight")]),
        node("Birim", [rect((90, 30), (64, 0)), text(T(word_key), 22, PANEL_TEXT, align="MiddleLeft")]),
    ])


def skin_card(i, skin):
    name, op, gold, fruit, label_field = skin
    if gold is None:
        price = [node("Fiyat", [rect((210, 30), (0, -20)), text(T("free"), 22, PANEL_TEXT)])]
    else:
        price = [price_row(-6, "icon_gold.png", gold, "gold_word"), price_row(-34, "icon_fruit.png", fruit, "fruit_word")]
    kids = [
        # Behind the card, shown while this skin is the one worn.
        node("Secili", [rect((CARD[0] + 8, CARD[1] + 8)), image("panel.png", CHOSEN, raycast=False)], [
            node("Isaret", [rect((200, 26), (0, -16), (0.5, 1), (0.5, 1)), text(T("chosen_mark"), 19, "#9c4a00", True)])],
            active=False),
        node("Resim", [rect((96, 96), (0, 96)),
                       image("sprites/hero/%s_idle.png" % name.lower(), raycast=False)]),
        node("Isim", [rect((200, 40), (0, 26)), text(T("skin_" + name.lower()), 30, PANEL_TEXT, True)]),
    ] + price + [
        node("Durum", [rect((210, 26), (0, -66)), text("", 22, "#2a9d8f", True)]),
        button("Buton", T("buy_or_select"), [menu_call("ButtonTiklamaSesi"), call(op, "ChangeDoorSkins", "SkinKapi")],
               (190, TOUCH), (0, -122), font=24),
    ]
    return node(name, [rect(CARD, (-345 + i * 230, -52))], kids)  # four cards inside 960


def corner_button(name, caption, on_click):
    """A panel's close button inside its top right corner, clear of what the panel shows."""
    b = button(name, caption, on_click, (150, TOUCH), font=24)
    b["components"][0] = rect((150, TOUCH), (-20, -20), (1, 1), (1, 1))
    return b


def market_canvas():
    # The panel closes when the hero walks out, or with its close button (Esc presses it).
    skins = panel("SkinPanel", T("skins_heading"), None, click(call("PaneliKapat", "ChangeDoorSkins", "SkinKapi")),
                  (940, 460), children=[skin_card(i, s) for i, s in enumerate(SKINS)], close_caption=T("close"))
    skins["children"][-1] = corner_button("Kapat", T("close"), skins["children"][-1]["components"][2]["fields"]["onClick"])
    # Below the top row, and its buttons clear of the notice under it.
    skins["components"][0] = rect((940, 460), (0, 20))
    skins["components"].append({"type": "SkinPanelStatus", "fields": {
        "buttonTexts": ["Canvas/SkinPanel/%s/Buton/Text" % s[0] for s in SKINS],
        "chosenMarks": ["Canvas/SkinPanel/%s/Secili" % s[0] for s in SKINS],
        "canBoughtLabel": "Canvas/SkinPanel/Can/Durum", "boughtWord": T("bought")}})
    # Under the panel and above the banner's strip: it never covers a button.
    notice = node("BakiyeYok", [rect((700, 50), (0, BANNER_STRIP + 6), (0.5, 0), (0.5, 0)),
                                image(color=NOTICE_RED, raycast=False)],
                  [label(T("no_balance"), 26)], active=False)
    slots = node("Slotlar", [rect((700, 150), (0, -60))])
    shop = node("MarketPanel", [rect((820, 440), (0, 30)), image("panel.png"),
                                {"type": "CogaltmaShop", "fields": {
                                    "Slot": "ShopSlot", "ortadakiresim": "Canvas/MarketPanel/Orta",
                                    "Para": PRICES["gold_shop"]["balance"], "aralik": [220, 0], "alindiYazi": T("market_bought"),
                                    "paraYazi": "Canvas/MarketPanel/Bakiye", "bakiyeYok": "Canvas/BakiyeYok",
                                    "bakiyeYokMetni": "Canvas/BakiyeYok/Text",
                                    "items": [
                                        {"Isim": "Elma", "Resim": "sprites/world/apple.png", "Fiyat": PRICES["gold_shop/Elma"]["price"]},
                                        {"Isim": "Kiraz", "Resim": "sprites/world/cherries.png", "Fiyat": PRICES["gold_shop/Kiraz"]["price"]},
                                        {"Isim": "Sandık", "Resim": "sprites/world/chest_closed.png",
                                         "Fiyat": PRICES["gold_shop/Sandık"]["price"]}]}}],
                [blocker(),
                 node("Heading", [rect((700, 60), (0, -18), (0.5, 1), (0.5, 1)),
                                  text(T("market_heading"), 36, PANEL_TEXT, True)]),
                 corner_button("Kapat", T("close"), click(call("PaneliKapat", "MarketSolKapi", "MarketKapi"))),
                 node("Orta", [rect((84, 84), (0, 86)), image("sprites/world/apple.png", raycast=False)]),
                 # The shop's own balance, under the heading on the left.
                 node("Bakiye", [rect((260, 36), (40, -84), (0, 1), (0, 1)),
                                 text("", 26, PANEL_TEXT, True, "MiddleLeft")])],
                active=False)
    # The slots are children of the shop's own entity, laid out by the template from the left.
    # The top row fits a 4:3 window: totals, TR / EN, then the three buttons from the right.
    # (the children are placed from the box's centre; outlined, as they stand over the room's lamps)
    totals = node("Totals", [rect((200, 110), (16, -16), (0, 1), (0, 1))], [
        node("AltinIcon", [rect((44, 44), (-78, 28)), image("icon_gold.png", raycast=False)]),
        node("Altin", [rect((140, 44), (28, 28)), text("0", 34, WHITE, True, "MiddleLeft", outlineColor=OUTLINE)]),
        node("FruitIcon", [rect((44, 44), (-78, -26)), image("icon_fruit.png", raycast=False)]),
        node("Fruit", [rect((140, 44), (28, -26)), text("0", 34, WHITE, True, "MiddleLeft", outlineColor=OUTLINE)]),
    ])
    top_right, row_y = (1, 1), -16 - TOUCH // 2
    # From the right edge: each button's centre after the one before it and a gap of 8.
    widths, right, buttons = [164, 200, 150], 16, []
    for (name, caption, press), w in zip([
            ("GeriBtn", T("back"), click(menu_call("AnaMenuDon"))),
            ("KarakterBtn", T("characters"), click(call("ShopMenu", "UIManager", CTRL))),
            ("OynaBtn", T("play"), click(call("SceneTransition", "SceneTransitionManager", CTRL, "1")))], widths):
        buttons.append(button(name, caption, press, (w, TOUCH), (-(right + w // 2), row_y), top_right, font=24))
        right += w + 8
    # On a dark strip over the wall between the shelves, where it reads.
    help_ = node("Yardim", [rect((900, 40), (0, -196), (0.5, 1)), image(color=[0.1, 0.07, 0.05, 0.72], raycast=False)],
                 [node("Text", [rect(None, stretch=True), text(T("market_help"), 22),
                                {"type": "TouchHint", "fields": {"textKey": "shop.market_help"}}])])
    gezi = read_json("scenes", "GEZI.json")
    touch = [c for c in [e for e in gezi["entities"] if e["name"] == "Canvas"][0]["children"]
             if c["name"] == "Dokunmatik"][0]
    return node("Canvas", [fitting_canvas(10)],
                # TR / EN between the totals and the buttons.
                [totals, help_] + buttons + [language_buttons(pos=(224, -16)), touch, skins, notice, shop])


def door_sign(s):
    # The door's name on the plate above it, and again above the plate to read from afar.
    return {"name": "Tabela", "position": [0, 1.25],
            "components": [{"type": "WorldText", "fields": {"text": s, "fontSize": 26, "bold": True,
                                                            "color": [1, 0.95, 0.8, 1], "sortingOrder": 1}}]}


def market():
    world = [
        {"name": "Main Camera", "position": [0, 0],
         "components": [{"type": "Camera", "fields": {"backgroundColor": [0.36, 0.25, 0.2, 1]}}]},
        {"name": "Duvar", "position": [0, 0.4], "scale": [1, 1],
         "components": [sprite("sprites/shop/market_room.png", -10)]},
        {"name": "Zemin", "tag": "Ground", "layer": "Ground", "position": [0, FLOOR_Y],
         "components": [sprite("sprites/shop/market_floor.png", -5), box((16, 1))]},
        {"name": "SolDuvar", "tag": "Ground", "layer": "Ground", "position": [-7.2, 0], "components": [box((1, 8))]},
        {"name": "SagDuvar", "tag": "Ground", "layer": "Ground", "position": [7.2, 0], "components": [box((1, 8))]},
        {"name": "SkinKapi", "position": [SKIN_DOOR_X, FLOOR_Y + 1.5],
         "children": [door_sign(T("skin_door"))],
         "components": [sprite("sprites/shop/door_skins.png", -2), box((1.2, 2), True),
                        {"type": "ChangeDoorSkins", "fields": {
                            "toplamAltin": "Canvas/Totals/Altin", "toplamFruit": "Canvas/Totals/Fruit",
                            "PlayerSecPanel": "Canvas/SkinPanel", "BakiyeYokYazi": "Canvas/BakiyeYok",
                            "BakiyeYokMetni": "Canvas/BakiyeYok/Text",
                            "player": "Ninja", "SecildiText": "Canvas/SkinPanel/Ali/Durum",
                            "SecildiTextBlue": "Canvas/SkinPanel/MaskMan/Durum",
                            "alindiYazi": T("bought")}}]},
        {"name": "MarketKapi", "position": [MARKET_DOOR_X, FLOOR_Y + 1.5],
         "children": [door_sign(T("market_door"))],
         "components": [sprite("sprites/shop/door_market.png", -2), box((1.2, 2), True),
                        {"type": "MarketSolKapi", "fields": {"MarketSecPanel": "Canvas/MarketPanel"}}]},
        {"name": "Ninja", "template": "PlatformNinja", "position": list(HERO_START),
         "components": [{"type": "Ninja1", "fields": {"fireButton": "Canvas/Dokunmatik/Kontroller/Ates"}},
                        skin_selector("hero", "Ninja")]},
    ]
    ctrl = node(CTRL, [{"type": "MenuTiklama"}, {"type": "UIManager"}, {"type": "SceneTransitionManager"},
                       {"type": "DesktopKeys", "fields": {"kapatmaDugmeleri": ["Canvas/SkinPanel/Kapat",
                                                                                 "Canvas/MarketPanel/Kapat"],
                                                                "geriDugmesi": "Canvas/GeriBtn"}}])
    return {"version": 1, "entities": world + [ctrl, {"name": "AudioManager", "template": "FlyingAudio"},
                                               language("shop", "world"), market_canvas()]}


def shop_slot():
    # One slot of the item shop: the item's picture, and its buy button "tiklanacak" with a "Text".
    img = image(raycast=False)
    img["fields"]["preserveAspect"] = True
    return {"version": 1, "entity": node("Slot", [rect((120, 120), (-220, -60)), img], [
        node("Fiyat", [rect((180, 28), (0, 76)), text("", 22, PANEL_TEXT, True)]),
        button("tiklanacak", T("market_buy"), [], (160, TOUCH), (0, -104), font=22)])}


# ---------------------------------------------------------------- Menu (character catalogue)

def catalogue_entry(i, entry):
    cid, price, key = entry
    me = "Canvas/Karakterler/%d" % cid
    page = {"type": "ShopDetailPage", "fields": {"playerDataDetail": key, "id": cid, "price": price}}
    refused = {"type": "ButtonPurchase", "fields": {"bakiyeYok": "Canvas/BakiyeYok", "bakiyeYokMetni": "Canvas/BakiyeYok/Text"}}
    if price == 0:
        # The free character is always owned: its button only selects it.
        comps = [page, {"type": "ButtonSelect"}]
        caption, press = T("select"), call("BtnPlayerSelector", "ButtonSelect", me)
    else:
        comps = [page, refused, {"type": "ButtonSelect"},
                 {"type": "ButtonController", "fields": {"txtButton": me + "/Buton/Text"}}]
        caption, press = str(price), call("BtnController", "ButtonController", me)
    if price == 0:
        cost = node("Fiyat", [rect((220, 32), (0, -38)), text(T("free"), 24, PANEL_TEXT)])
    else:
        cost = node("Fiyat", [rect((220, 32), (0, -38))], [
            node("Icon", [rect((30, 30), (-66, 0)), image("sprites/world/coin_0.png", raycast=False)]),
            node("Tutar", [rect((70, 32), (-14, 0)), text(str(price), 24, PANEL_TEXT, True, "MiddleRight")]),
            node("Birim", [rect((90, 32), (74, 0)), text(T("coin_word"), 24, PANEL_TEXT, align="MiddleLeft")])])
    # Four cards inside a 4:3 window's 960 reference pixels.
    card = node(str(cid), [rect((228, 330), (-348 + i * 232, 10)), image("panel.png")] + comps, [
        node("Resim", [rect((130, 130), (0, 88)), image(CHARACTER_ART[cid], raycast=False)]),
        node("Durum", [rect((220, 40), (0, 2)), text(T("select"), 28, PANEL_TEXT, True)]),
        cost,
        button("Buton", caption, click(press), (200, TOUCH), (0, -112), font=28),
    ])
    return card


def character_template(cid):
    # The chosen character as the play scene shows it: a portrait left of the money label, in
    # the column of the HUD's other icons.
    return {"version": 1, "entity": node("Karakter%d" % cid, [
        rect((52, 52), (50, -162), (0, 1)), image(CHARACTER_ART[cid], raycast=False)])}


# The bottom row's centre line: a gap of 8 above the banner strip.
ROW_Y = BANNER_STRIP + 8 + TOUCH // 2


def catalogue():
    cards = node("Karakterler", [rect((940, 360), (0, 0))], [catalogue_entry(i, e) for i, e in enumerate(CATALOGUE)])
    canvas = node("Canvas", [fitting_canvas()], [
        background(), title(T("menu_title"), -16, 48), language_buttons(),
        node("Coin", [rect((400, 50), (30, -110), (0, 1), (0, 1)), text("", 32, ACCENT, True, "MiddleLeft"),
                      {"type": "CoinManager"}]),
        cards,
        # A refused purchase says what it lacks, on the coins' row, clear of every button.
        node("BakiyeYok", [rect((560, 50), (150, -110), (0.5, 1), (0.5, 1)), image(color=NOTICE_RED, raycast=False)],
             [label(T("no_balance"), 26)], active=False),
        # One row of controls above the banner strip, 936 reference pixels wide (a 4:3 window).
        button("HediyeBtn", T("gift"), click(call("GiveCoin", "CoinManager", "Canvas/Coin")), (236, TOUCH),
               (-350, ROW_Y), (0.5, 0), font=22),
        button("VarsayilanBtn", T("default_character"),
               click(call("BtnDefaultPlayerSelector", "ButtonSelect", "Canvas/Karakterler/0"),
                     call("TextSelector", "TextManager", CTRL)), (200, TOUCH), (-124, ROW_Y), (0.5, 0),
               font=22),
        button("SifirlaBtn", T("reset"), click(call("BtnReset", "ButtonReset", CTRL)), (140, TOUCH),
               (54, ROW_Y), (0.5, 0), font=22),
        button("MarketBtn", T("market"), click(menu_call("MarketAc")), (150, TOUCH), (211, ROW_Y), (0.5, 0),
               font=22),
        button("GeriBtn", T("back"), click(menu_call("AnaMenuDon")), (150, TOUCH), (380, ROW_Y), (0.5, 0),
               font=22),
        confirm_panel("SifirlaOnay", ([call("BtnResetOnay", "ButtonReset", CTRL), menu_call("AnaMenuDon")],
                                      [call("BtnResetVazgec", "ButtonReset", CTRL)])),
    ])
    ctrl = node(CTRL, [
        {"type": "MenuTiklama"},
        {"type": "ButtonReset", "fields": {"onayPanel": "Canvas/SifirlaOnay"}},
        {"type": "TextManager", "fields": {
            "texts": ["Canvas/Karakterler/%d/Durum" % c for c, _, _ in CATALOGUE],
            "select": T("select"), "selected": T("selected")}},
        {"type": "DesktopKeys", "fields": {"kapatmaDugmeleri": ["Canvas/SifirlaOnay/Kapat"],
                                                 "geriDugmesi": "Canvas/GeriBtn"}}])
    # Selecting relabels at once: every card's button also reruns the labels.
    for card in cards["children"]:
        card["children"][3]["components"][2]["fields"]["onClick"].append(call("TextSelector", "TextManager", CTRL))
    return {"version": 1, "entities": [ctrl, {"name": "AudioManager", "template": "FlyingAudio"},
                                       language("shop", "world"), canvas]}


# ---------------------------------------------------------------- ShopAlex (rifle shop)

def rifle_shop():
    canvas = node("Canvas", [fitting_canvas()], [
        background("#2b2d42"), title(T("shop_title"), -16), language_buttons(),
        node("Money", [rect((500, 56), (0, 214)), text("", 40, ACCENT, True)]),
        node("Tufek", [rect((360, 140), (0, 100)), image("sprites/shop/rifle.png", raycast=False)]),
        node("Price", [rect((400, 50), (0, 6)), text(T("rifle_price", n=PRICES["rifle"]["money"]), 34, WHITE, True)]),
        # While the rifle cannot be bought: how much money it still needs.
        node("Eksik", [rect((500, 36), (0, -38)), text("", 26, ACCENT)]),
        button("BuyBtn", T("buy_rifle"), click(call("buyRifle", "ShopControlScript", CTRL)), (360, TOUCH), (0, -106)),
        button("ExitBtn", T("exit_shop"), click(call("exitShop", "ShopControlScript", CTRL)), (300, TOUCH), (-170, ROW_Y), (0.5, 0), font=28),
        button("SifirlaBtn", T("reset"), click(call("resetPlayerData", "ShopControlScript", CTRL)), (300, TOUCH), (170, ROW_Y), (0.5, 0), font=28),
        confirm_panel("SifirlaOnay", ([call("resetPlayerDataOnay", "ShopControlScript", CTRL)],
                                      [call("resetPlayerDataVazgec", "ShopControlScript", CTRL)])),
    ])
    ctrl = node(CTRL, [
        {"type": "MenuTiklama"},
        {"type": "ShopControlScript", "fields": {
            "moneyAmountText": "Canvas/Money", "riflePrice": "Canvas/Price", "buyButton": "Canvas/BuyBtn",
            "eksikYazi": "Canvas/Eksik",
            "onayPanel": "Canvas/SifirlaOnay", "moneyPrefix": T("money_prefix"), "soldText": T("sold"),
            "priceText": T("rifle_price", n=PRICES["rifle"]["money"])}},
        {"type": "DesktopKeys", "fields": {"kapatmaDugmeleri": ["Canvas/SifirlaOnay/Kapat"],
                                                 "geriDugmesi": "Canvas/ExitBtn"}}])
    return {"version": 1, "entities": [ctrl, {"name": "AudioManager", "template": "FlyingAudio"},
                                       language("shop", "world"), canvas]}


def main():
    global T
    out, quiet = parse_out(__doc__)
    T = Texts("shop")
    write_template(out, "ShopSlot", shop_slot())
    for cid, _, _ in CATALOGUE:
        write_template(out, "Karakter%d" % cid, character_template(cid))
    write_scene(out, "Market", market(), quiet)
    write_scene(out, "Menu", catalogue(), quiet)
    write_scene(out, "ShopAlex", rifle_shop(), quiet)


if __name__ == "__main__":
    main()
