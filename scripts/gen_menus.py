#!/usr/bin/env python3
"""Writes the menu scenes assets/scenes/AnaMenu.json (main menu) and
assets/scenes/LevellerMenu.json (level select: 21 level buttons) from the tables below.

Run from anywhere: python3 scripts/gen_menus.py [--out ASSETS_DIR]
Texts come from assets/text/AnaMenu.json and assets/text/LevellerMenu.json.
"""
from scene_kit import (BANNER_STRIP, backdrop_camera, BG, HUD_OUTLINE, blocker, flying_backdrop, icon_button, PANEL_TEXT, WHITE, Texts, background, button, call, image, language,
                       language_buttons, node, panel,
                       parse_out, rect, text, title, write_scene)

CTRL = "MenuKontrol"  # the entity carrying the menu handlers


def touch_hinted(dialog_node, text_key):
    """A dialog whose body names keys: on a touch screen its body shows the row naming touches."""
    body = [k for k in dialog_node["children"] if k["name"] == "Body"][0]
    body["components"].append({"type": "TouchHint", "fields": {"textKey": text_key}})
    return dialog_node


def menu_call(op, component="MenuTiklama", entity=CTRL, arg=None):
    return call(op, component, entity, arg)


def click(*calls):
    """A button's calls: the click sound first."""
    return [menu_call("ButtonTiklamaSesi")] + list(calls)


def audio_manager():
    return {"name": "AudioManager", "template": "FlyingAudio"}


def dialog(*args, **kw):
    return panel(*args, **kw)


def desktop_keys(close_buttons, back=None, pause=None):
    f = {"kapatmaDugmeleri": close_buttons}
    if back:
        f["geriDugmesi"] = back
    if pause:
        f["duraklatmaDugmesi"] = pause
    return {"type": "DesktopKeys", "fields": f}


# ---- main menu ----

T = None  # the main menu's text table, loaded in main()

# The buttons in four groups, each under its heading: name, text key, MenuTiklama op, icon.
GROUP_PLAY = [("OynaBtn", "play", "LevelleriAc", "sprites/hero/ninja_fly_0.png"),
              ("GeziBtn", "gezi", "GeziLevelAc", "sprites/hero/ninja_run_0.png")]
GROUP_SHOPS = [("MarketBtn", "market", "MarketAc", "icon_gold.png")]
GROUP_FAITH = [("NamazHocasiBtn", "namaz_hocasi", "NamazHocasiAc", "sprites/faith/kade.png"),
               ("ZikirmatikBtn", "zikirmatik", "ZikirmatikAc", "sprites/flying/diamond.png")]
GROUP_SOCIAL = [("LeaderBoardBtn", "leaderboard", "LeaderBoardAc", "star_full.png")]

# name, text key, component, op: the small buttons along the bottom.
SMALL_BUTTONS = [
    ("BilgiBtn", "info", "infoPanel", "infoPanelAc"),
    ("EmegiGecenlerBtn", "credits", "infoPanel", "CreditsPanelAc"),
    ("KayitBtn", "user", "infoPanel", "KullaniciKayitPanelAc"),
    ("SesBtn", "sound", "MenuTiklama", "OptionsPanelAc"),
    ("SilBtn", "erase", "UIManager", "OptionsPanel"),
    ("CikisBtn", "quit", "MenuTiklama", "QuitGame"),
]

# Controls are at least this tall (reference pixels), so a finger finds them on a phone too.
CONTROL_H = 84
# The bottom row sits just above the banner's strip; the groups fill the space between it and
# the title, in three columns that fit a 4:3 window (960 reference pixels wide).
SMALL_H = CONTROL_H
SMALL_Y = BANNER_STRIP + 12 + SMALL_H // 2
COLUMN_W, COLUMN_X = 300, 320
GROUP_TOP = 232  # from the canvas's centre: under the title and the totals
HEADING_H, GAP = 34, 8
PLAY_H = 150


def totals():
    def row(name, icon, y):
        return node(name, [rect((220, 52), (-30, y), (1, 1), (1, 1))], [
            node("Icon", [rect((48, 48), (-80, 0)), image(icon, raycast=False)]),
            node("Text", [rect((140, 52), (40, 0)), text("0", 34, bold=True, align="MiddleLeft",
                                                          outlineColor=HUD_OUTLINE)]),
        ])
    # Above the social column, in the corner beside the title.
    return node("Totals", [rect(None, stretch=True)],
                [row("Altin", "icon_gold.png", -32), row("Fruit", "icon_fruit.png", -90)])


def close(op, component="MenuTiklama", entity=CTRL):
    return click(menu_call(op, component, entity))


# The four switches two by two, each under its name: a finger apart, in a panel of the
# ordinary size, so it covers neither the language switch nor the banner's strip.
SWITCH_CELL = (340, 132)
SWITCH_CELL_X, SWITCH_ROWS_Y = 185, (96, -56)
SWITCH_NAME_H = 40


def switch_cell(name, caption_key, i, switches, extra=None):
    """One switch of the sound panel: its name over the control (or the two controls, one
    shown at a time), at the i-th place of the grid."""
    pos = ((i % 2 * 2 - 1) * SWITCH_CELL_X, SWITCH_ROWS_Y[i // 2])
    top = SWITCH_CELL[1] / 2
    caption = node("Ad", [rect((SWITCH_CELL[0], SWITCH_NAME_H), (0, top - SWITCH_NAME_H / 2)),
                          text(T(caption_key), 26, PANEL_TEXT, True)])
    return node(name, [rect(SWITCH_CELL, pos)] + (extra or []), [caption] + switches)


SWITCH_Y = SWITCH_CELL[1] / 2 - SWITCH_NAME_H - GAP - CONTROL_H / 2  # the control's centre in its cell
assert SWITCH_ROWS_Y[0] - SWITCH_ROWS_Y[1] - SWITCH_CELL[1] >= GAP
assert 2 * SWITCH_CELL_X - SWITCH_CELL[0] >= GAP


def sound_panel():
    def switch(name, caption, op, arg, sprite):
        return button(name, caption, click(call(op, "SesManager", "Canvas/SesPanel", arg)), (200, CONTROL_H),
                      (0, SWITCH_Y), font=26, sprite=sprite)
    cells = []
    for i, (op, key) in enumerate([("sesDurum", "music"), ("IcsesDurum", "effects")]):
        # Each control shows the switch's state; pressing it flips the switch. "Acik" turns
        # the switch on and shows while it is off; "Kapali" the other way round.
        cells.append(switch_cell(op + "Satir", key, i, [
            switch("Acik", T("switch_is_off"), op, "acik", "button_disabled.png"),
            switch("Kapali", T("switch_is_on"), op, "kapali", "button_normal.png")]))
    # The two assists, both off unless the player turns them on, the same way.
    for i, (setting, key) in enumerate([("easyStart", "easy_start"), ("checkpointRestart", "checkpoint_restart")]):
        path = "Canvas/SesPanel/%sSatir" % setting
        def assist(name, caption, op, sprite):
            return button(name, caption, click(call(op, "AssistSwitch", path)), (200, CONTROL_H), (0, SWITCH_Y),
                          font=26, sprite=sprite)
        cells.append(switch_cell(setting + "Satir", key, i + 2, [
            assist("Acik", T("switch_is_off"), "TurnOn", "button_disabled.png"),
            dict(assist("Kapali", T("switch_is_on"), "TurnOff", "button_normal.png"), active=False)],
            extra=[{"type": "AssistSwitch", "fields": {"ayar": setting, "acik": path + "/Acik",
                                                        "kapali": path + "/Kapali"}}]))
    ses = {"type": "SesManager", "fields": {
        "sesAcik": "Canvas/SesPanel/sesDurumSatir/Acik", "sesKapali": "Canvas/SesPanel/sesDurumSatir/Kapali",
        "IcsesAcik": "Canvas/SesPanel/IcsesDurumSatir/Acik", "IcsesKapali": "Canvas/SesPanel/IcsesDurumSatir/Kapali"}}
    # "Tamam" closes: "Kapat" beside "Kapalı" would read as one more switch.
    return dialog("SesPanel", T("sound_heading"), None, close("OptionsPanelKapat"), extra=[ses], children=cells,
                  close_caption=T("done"))


def nickname_panel():
    p = "Canvas/KullaniciKayitPanel/"
    kids = [
        node("NickNameAd", [rect((680, 60), (0, 110)), text("", 32, PANEL_TEXT, True)]),
        node("Giris", [
            rect((520, CONTROL_H), (0, 20)), image("button_normal.png", "#f1faee"),
            {"type": "InputField", "fields": {"characterLimit": 16, "placeholderText": T("nick_placeholder"),
                                              "fontSize": 32, "textColor": PANEL_TEXT}}]),
        button("Tamam", T("nick_save"), click(call("NickNameKayıtYap", "Game", "Canvas/KullaniciKayitPanel")),
               (240, CONTROL_H), (0, -80)),
    ]
    game = {"type": "Game", "fields": {"okBtn": p + "Tamam", "nickNameGirisAlani": p + "Giris",
                                       "NickNameAd": p + "NickNameAd"}}
    return dialog("KullaniciKayitPanel", T("nick_heading"), None,
                  close("KullaniciKayitPanelKapat", "infoPanel"), extra=[game], children=kids,
                  close_caption=T("close"))


def erase_panel():
    kids = [
        blocker(),
        node("Heading", [rect((700, 70), (0, -20), (0.5, 1), (0.5, 1)), text(T("erase_heading"), 40, PANEL_TEXT, True)]),
        node("Body", [rect((680, 140), (0, 40)), text(T("erase_body"), 28, PANEL_TEXT)]),
        button("Evet", T("erase_yes"), click(menu_call("HerseyiSil")), (240, CONTROL_H), (-150, -90)),
        button("Hayir", T("erase_no"), click(call("Return", "UIManager", "SilOnay")), (240, CONTROL_H), (150, -90)),
    ]
    return node("SilPanel", [rect((760, 420)), image("panel.png")], kids, active=False)


# The dialogs' close controls, for Esc: the topmost open one is pressed.
MAIN_CLOSE = ["Canvas/SilPanel/Hayir", "Canvas/SesPanel/Kapat", "Canvas/KullaniciKayitPanel/Kapat",
              "Canvas/CreditsPanel/Kapat", "Canvas/InfoPanel/Kapat"]


# Share, rate, the trailer and a review: the social group's links, two by two.
SHARE_BUTTONS = [
    ("PaylasBtn", "share", "OnAndroidTextSharingClick"),
    ("OylaBtn", "rate", "RateUs"),
    ("VideoBtn", "video", "GooglePlayLinkNinja"),
    ("YorumBtn", "review", "GPlayStoreYorum"),
]


def group(heading, x, top, buttons):
    """One group of the menu: its heading, then its buttons top to bottom, in a column centred
    at x from `top` down (canvas coordinates from the centre). buttons: (make, height), make
    building the entity at the centre y given. Returns the nodes and the column's bottom."""
    out = [node("Baslik_" + heading, [rect((COLUMN_W, HEADING_H), (x, top - HEADING_H / 2)),
                                      text(T(heading), 26, bold=True, outlineColor=HUD_OUTLINE)])]
    y = top - HEADING_H - GAP
    for make, h in buttons:
        out.append(make(x, y - h / 2, h))
        y -= h + GAP
    return out, y


def menu_button(n, k, op, icon, font=30):
    return lambda x, y, h: icon_button(n, T(k), click(menu_call(op)), (COLUMN_W, h), (x, y), icon, font=font)


def share_buttons(x, y, h):
    """Share, rate, trailer, review: two by two in one box, the box carrying their handler."""
    w = (COLUMN_W - GAP) // 2
    kids = [button(n, T(k), click(call(op, "PaylasLink", "Canvas/Paylas")), (w, CONTROL_H),
                   ((w + GAP) / 2 * (1 if i % 2 else -1), (CONTROL_H + GAP) / 2 * (1 if i < 2 else -1)), font=22)
            for i, (n, k, op) in enumerate(SHARE_BUTTONS)]
    return node("Paylas", [rect((COLUMN_W, h), (x, y)), {"type": "PaylasLink"}], kids)


# The menus are laid out for any window from 4:3 to 16:9: the canvas takes the window's shape
# (960 reference pixels wide at 4:3) and rows share out its width.
FITTING_CANVAS = {"type": "Canvas", "fields": {"fitWindowShape": True}}
EDGE = 0.012  # of the width, left free at each side of a shared row


def share_of_width(e, i, n, gap=12):
    """Gives element e the i-th of n equal parts of its parent's width (less a gap)."""
    f = e["components"][0]["fields"]
    part = (1 - 2 * EDGE) / n
    f["anchorMin"] = [EDGE + i * part, f["anchorMin"][1]]
    f["anchorMax"] = [EDGE + (i + 1) * part, f["anchorMax"][1]]
    f["sizeDelta"] = [-gap, f["sizeDelta"][1]]
    return e


def main_menu():
    play, _ = group("group_play", -COLUMN_X, GROUP_TOP,
                    [(menu_button(*GROUP_PLAY[0], font=44), PLAY_H), (menu_button(*GROUP_PLAY[1]), CONTROL_H)])
    shops, bottom = group("group_shops", 0, GROUP_TOP, [(menu_button(*b), CONTROL_H) for b in GROUP_SHOPS])
    faith, _ = group("group_faith", 0, bottom - 2 * GAP, [(menu_button(*b), CONTROL_H) for b in GROUP_FAITH])
    social, _ = group("group_social", COLUMN_X, GROUP_TOP, [(menu_button(*b), CONTROL_H) for b in GROUP_SOCIAL] +
                      [(share_buttons, 2 * CONTROL_H + GAP)])
    small = [share_of_width(button(n, T(k), click(menu_call(op, comp, "SilOnay" if comp == "UIManager" else CTRL)),
                                   (0, SMALL_H), (0, SMALL_Y), (0.5, 0), font=24), i, len(SMALL_BUTTONS))
             for i, (n, k, comp, op) in enumerate(SMALL_BUTTONS)]
    heading = title(T("title"), -16)
    heading["components"][1]["fields"]["outlineColor"] = HUD_OUTLINE
    # Everything the dialogs cover comes first: a dialog's blocker is drawn over it.
    canvas = node("Canvas", [FITTING_CANVAS], (
        [heading, totals()] + play + shops + faith + social + small + [language_buttons(),
            touch_hinted(dialog("InfoPanel", T("info"), T("info_body"), close("infoPanelKapat", "infoPanel"),
                                close_caption=T("close")), "AnaMenu.info_body"),
            dialog("CreditsPanel", T("credits"), T("credits_body"), close("CreditsPanelKapat", "infoPanel"),
                   close_caption=T("close")),
            nickname_panel(), sound_panel(), erase_panel()]))
    ctrl = node(CTRL, [
        {"type": "MenuTiklama", "fields": {"optionsPanel": "Canvas/SesPanel"}},
        {"type": "infoPanel", "fields": {"InfoPanel": "Canvas/InfoPanel", "CreditsPanel": "Canvas/CreditsPanel",
                                         "KullaniciKayitPanel": "Canvas/KullaniciKayitPanel"}},
        {"type": "AltinAnaMenu", "fields": {"toplamAltin": "Canvas/Totals/Altin/Text",
                                            "toplamDua": "Canvas/Totals/Fruit/Text"}},
        desktop_keys(MAIN_CLOSE),
    ])
    # The erase confirmation: shown and hidden by its own handler, its yes button erases.
    confirm = node("SilOnay", [{"type": "UIManager", "fields": {"optionsPanel": "Canvas/SilPanel"}}])
    music = node("Muzik", [
        {"type": "AudioSource", "fields": {"clip": "synth:Muzik", "loop": True, "playOnAwake": True, "volume": 0.6}},
        {"type": "SesKontrolAnaMenu"}])
    # The hero flaps under the game group, above the bottom row, clear of every control.
    return {"version": 1, "entities": flying_backdrop(hero_at=(-3.0, -0.92)) + [ctrl, confirm, audio_manager(), music, language("AnaMenu"),
                                                           canvas]}


# ---- level select ----

LEVELS = 21
COLUMNS = 7
L = None  # the level select's text table
# Three rows of tiles between the top row (title, language switch, prayer guide) and the
# bottom row, a gap of 8 reference pixels or more from both and from each other; the star
# row under a tile reaches a little past it and stays clear of the bottom row too.
TILE, TILE_PITCH_Y, TILE_TOP = 120, 142, 192
STAR, STARS_Y = 36, -52
TOP_ROW_H = CONTROL_H
BOTTOM_H = CONTROL_H
BOTTOM_Y = BANNER_STRIP + 12 + BOTTOM_H // 2
LAST_TILE_BOTTOM = TILE_TOP - 2 * TILE_PITCH_Y - TILE / 2
assert 360 - 16 - TOP_ROW_H - GAP >= TILE_TOP + TILE / 2
assert TILE_PITCH_Y - TILE >= GAP
assert LAST_TILE_BOTTOM - GAP >= -360 + BOTTOM_Y + BOTTOM_H / 2
assert LAST_TILE_BOTTOM + TILE / 2 + STARS_Y - STAR / 2 > -360 + BOTTOM_Y + BOTTOM_H / 2


def level_button(n):
    col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
    # Columns at equal parts of the grid's width, whatever the window's shape.
    pos = (0, TILE_TOP - row * TILE_PITCH_Y)
    anchor = ((col + 0.5) / COLUMNS, 0.5)
    path = "Canvas/Levels/%d/Stars/" % n
    stars_back = node("StarsBack", [rect((120, STAR), (0, STARS_Y))], [
        node("Bos%d" % k, [rect((STAR, STAR), (-40 + (k - 1) * 40, 0)), image("star_empty.png", raycast=False)])
        for k in (1, 2, 3)])
    stars = node("Stars", [rect((120, STAR), (0, STARS_Y))], [
        node("Y%d" % k, [rect((STAR, STAR), (-40 + (k - 1) * 40, 0)), image("star_full.png", raycast=False)],
             active=False)
        for k in (1, 2, 3)])
    # The lock is the button's tinted graphic: invisible while the button is interactable, shown
    # while it is not. Locked until BolumMantik opens it.
    lock = node("Kilit", [rect((64, 64), (0, 8)), image("lock.png", raycast=False)])
    b = button(str(n), str(n), click(menu_call("Buton%d" % n)), (TILE, TILE), pos, anchor, interactable=False, font=44,
               extra=[{"type": "BolumMantik", "fields": {"y1": path + "Y1", "y2": path + "Y2", "y3": path + "Y3"}}],
               children=[stars_back, stars, lock])
    b["components"][2]["fields"].update({
        "targetGraphic": "Canvas/Levels/%d/Kilit" % n, "normalColor": [1, 1, 1, 0], "highlightedColor": [1, 1, 1, 0],
        "pressedColor": [1, 1, 1, 0], "disabledColor": [1, 1, 1, 1]})
    return b


def level_menu():
    grid = rect((0, 520))
    grid["fields"].update({"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [-40, 520]})
    levels = node("Levels", [grid], [level_button(n) for n in range(1, LEVELS + 1)])
    canvas = node("Canvas", [FITTING_CANVAS], [
        background(), title(L("title"), -16), levels,
        # The bottom row shares out the window's width: back, the free-roam level, the practice yard.
        share_of_width(button("GeriBtn", L("main_menu"), click(menu_call("AnaMenuDon")), (0, BOTTOM_H),
                              (0, BOTTOM_Y), (0.5, 0)), 0, 3, gap=40),
        share_of_width(button("GeziBtn", L("gezi"), click(menu_call("GeziLevelAc")), (0, BOTTOM_H), (0, BOTTOM_Y),
                              (0.5, 0)), 1, 3, gap=40),
        share_of_width(button("AntrenmanBtn", L("antrenman"),
                              click(menu_call("SceneTransition", "SceneTransitionManager", arg="Antrenman")),
                              (0, BOTTOM_H), (0, BOTTOM_Y), (0.5, 0)), 2, 3, gap=40),
        language_buttons(),
        button("NamazHocasiBtn", L("namaz_hocasi"), click(menu_call("NamazHocasiAc")), (260, TOP_ROW_H),
               (-150, -16 - TOP_ROW_H / 2), (1, 1), font=28),
    ])
    ctrl = node(CTRL, [{"type": "MenuTiklama"}, desktop_keys([], back="Canvas/GeriBtn"),
                       {"type": "SceneTransitionManager"}])
    # The level select's own, calmer loop, under the music switch.
    music = node("Muzik", [
        {"type": "AudioSource", "fields": {"clip": "synth:MuzikMenu", "loop": True, "playOnAwake": True, "volume": 0.6}},
        {"type": "SesKontrolAnaMenu"}])
    return {"version": 1, "entities": [backdrop_camera(BG), ctrl, audio_manager(), music, language("LevellerMenu"),
                                       canvas]}


def main():
    global T, L
    out, quiet = parse_out(__doc__)
    T, L = Texts("AnaMenu"), Texts("LevellerMenu")
    write_scene(out, "AnaMenu", main_menu(), quiet)
    write_scene(out, "LevellerMenu", level_menu(), quiet)


if __name__ == "__main__":
    main()
