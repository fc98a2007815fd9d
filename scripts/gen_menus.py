#!/usr/bin/env python3
"""Writes the menu scenes assets/scenes/AnaMenu.json (main menu) and
assets/scenes/LevellerMenu.json (level select: 21 level buttons) from the tables below.

Run from anywhere: python3 scripts/gen_menus.py
Layout is in the canvas's reference pixels (1280x720, y up, anchors 0-1).
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")
UI = "sprites/ui/"
CTRL = "MenuKontrol"  # the entity carrying the menu handlers

WHITE = "#ffffff"
BG = "#1d3557"
PANEL_TEXT = "#1d3557"


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    f = {"anchorMin": [0, 0] if stretch else list(anchor), "anchorMax": [1, 1] if stretch else list(anchor),
         "pivot": list(pivot), "sizeDelta": [0, 0] if stretch else list(size), "anchoredPosition": list(pos)}
    return {"type": "RectTransform", "fields": f}


def text(s, size=34, color=WHITE, bold=False, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": align, "bold": bold}}


def image(sprite=None, color=None, raycast=True):
    f = {}
    if sprite:
        f["sprite"] = UI + sprite
    if color:
        f["color"] = color
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def call(op, component="MenuTiklama", entity=CTRL, arg=None):
    c = {"entity": entity, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def label(s, size=34, color=WHITE):
    return {"name": "Text", "components": [rect(None, stretch=True), text(s, size, color, bold=True)]}


def button(name, caption, calls, size=(360, 80), pos=(0, 0), anchor=(0.5, 0.5), sprite="button_normal.png",
           click_sound=True, extra=None, children=None, interactable=True, font=32):
    on_click = ([call("ButtonTiklamaSesi")] if click_sound else []) + calls
    b = {"onClick": on_click}
    if not interactable:
        b["interactable"] = False
    comps = [rect(size, pos, anchor), image(sprite), {"type": "Button", "fields": b}] + (extra or [])
    kids = ([label(caption, font)] if caption else []) + (children or [])
    return {"name": name, "components": comps, "children": kids}


def background():
    return {"name": "Background", "components": [rect(None, stretch=True), image(color=BG, raycast=False)]}


def title(s, y=-30):
    return {"name": "Title", "components": [rect((1000, 90), (0, y), (0.5, 1), (0.5, 1)), text(s, 56, bold=True)]}


def panel(name, heading, body, close_call, size=(760, 520), extra=None, children=None):
    """A centred panel, hidden in the scene, with a heading, a body text and a close button."""
    kids = [
        {"name": "Heading", "components": [rect((700, 70), (0, -20), (0.5, 1), (0.5, 1)),
                                            text(heading, 40, PANEL_TEXT, True)]},
    ]
    if body:
        kids.append({"name": "Body", "components": [rect((680, 300), (0, 10)),
                                                     text(body, 28, PANEL_TEXT, align="UpperCenter")]})
    kids += children or []
    kids.append(button("Kapat", "Kapat", [close_call], (240, 70), (0, 50), (0.5, 0)))
    return {"name": name, "active": False,
            "components": [rect(size), image("panel.png")] + (extra or []), "children": kids}


def audio_manager():
    return {"name": "AudioManager", "template": "FlyingAudio"}


# ---- main menu ----

# name, caption, MenuTiklama op: the column of scene buttons, top to bottom.
MAIN_BUTTONS = [
    ("OynaBtn", "Oyna", "LevelleriAc"),
    ("GeziBtn", "Gezi", "GeziLevelAc"),
    ("MarketBtn", "Market", "MarketAc"),
    ("NamazHocasiBtn", "Namaz Hocası", "NamazHocasiAc"),
    ("ZikirmatikBtn", "Zikirmatik", "ZikirmatikAc"),
    ("LeaderBoardBtn", "Liderlik Tablosu", "LeaderBoardAc"),
]

# name, caption, component, op: the small buttons along the bottom.
SMALL_BUTTONS = [
    ("BilgiBtn", "Bilgi", "infoPanel", "infoPanelAc"),
    ("EmegiGecenlerBtn", "Emeği Geçenler", "infoPanel", "CreditsPanelAc"),
    ("KayitBtn", "Kullanıcı", "infoPanel", "KullaniciKayitPanelAc"),
    ("SesBtn", "Ses", "MenuTiklama", "OptionsPanelAc"),
    ("SilBtn", "Her Şeyi Sil", "UIManager", "OptionsPanel"),
    ("CikisBtn", "Çıkış", "MenuTiklama", "QuitGame"),
]


def totals():
    def row(name, icon, y):
        return {"name": name, "components": [rect((220, 64), (-30, y), (1, 1), (1, 1))],
                "children": [
                    {"name": "Icon", "components": [rect((56, 56), (-80, 0)), image(icon, raycast=False)]},
                    {"name": "Text", "components": [rect((140, 60), (40, 0)), text("0", 38, bold=True, align="MiddleLeft")]},
                ]}
    return {"name": "Totals", "components": [rect(None, stretch=True)],
            "children": [row("Altin", "icon_gold.png", -30), row("Fruit", "icon_fruit.png", -100)]}


def sound_panel():
    def switch(name, caption, op, arg, x):
        return button(name, caption, [call(op, "SesManager", "Canvas/SesPanel", arg)], (200, 70), (x, 0),
                      font=26)
    rows = []
    for i, (op, caption) in enumerate([("sesDurum", "Müzik"), ("IcsesDurum", "Oyun sesleri")]):
        y = 60 - i * 110
        rows.append({"name": op + "Satir", "components": [rect((680, 90), (0, y))], "children": [
            {"name": "Ad", "components": [rect((260, 70), (-200, 0)), text(caption, 32, PANEL_TEXT, True)]},
            # "Acik" turns the switch on and shows while it is off; "Kapali" the other way round.
            switch("Acik", "Aç", op, "acik", 130),
            switch("Kapali", "Kapat", op, "kapali", 130),
        ]})
    ses = {"type": "SesManager", "fields": {
        "sesAcik": "Canvas/SesPanel/sesDurumSatir/Acik", "sesKapali": "Canvas/SesPanel/sesDurumSatir/Kapali",
        "IcsesAcik": "Canvas/SesPanel/IcsesDurumSatir/Acik", "IcsesKapali": "Canvas/SesPanel/IcsesDurumSatir/Kapali"}}
    return panel("SesPanel", "Ses Ayarları", None, call("OptionsPanelKapat"), extra=[ses], children=rows)


def nickname_panel():
    p = "Canvas/KullaniciKayitPanel/"
    kids = [
        {"name": "NickNameAd", "components": [rect((680, 60), (0, 110)), text("", 32, PANEL_TEXT, True)]},
        {"name": "Giris", "components": [
            rect((520, 80), (0, 20)), image("button_normal.png", "#f1faee"),
            {"type": "InputField", "fields": {"characterLimit": 16, "placeholderText": "Takma adın",
                                              "fontSize": 32, "textColor": PANEL_TEXT}}]},
        button("Tamam", "Kaydet", [call("NickNameKayıtYap", "Game", "Canvas/KullaniciKayitPanel")], (240, 70),
               (0, -80)),
    ]
    game = {"type": "Game", "fields": {"okBtn": p + "Tamam", "nickNameGirisAlani": p + "Giris",
                                       "NickNameAd": p + "NickNameAd"}}
    return panel("KullaniciKayitPanel", "Kullanıcı Kaydı", None, call("KullaniciKayitPanelKapat", "infoPanel"),
                 extra=[game], children=kids)


def erase_panel():
    kids = [
        button("Evet", "Evet, sil", [call("HerseyiSil")], (240, 70), (-150, -90)),
        button("Hayir", "Vazgeç", [call("Return", "UIManager", "SilOnay")], (240, 70), (150, -90)),
    ]
    return {"name": "SilPanel", "active": False, "components": [rect((760, 420)), image("panel.png")], "children": [
        {"name": "Heading", "components": [rect((700, 70), (0, -20), (0.5, 1), (0.5, 1)),
                                            text("Her şey silinsin mi?", 40, PANEL_TEXT, True)]},
        {"name": "Body", "components": [rect((680, 140), (0, 40)), text(
            "Bölümler, yıldızlar, altın, meyve, kostümler, ayarlar ve takma adın silinir. Bu geri alınamaz.",
            28, PANEL_TEXT)]},
    ] + kids}


def main_menu():
    column = [button(n, c, [call(op)], (420, 74), (0, 190 - i * 84)) for i, (n, c, op) in enumerate(MAIN_BUTTONS)]
    small = [button(n, c, [call(op, comp, "SilOnay" if comp == "UIManager" else CTRL)],
                    (196, 60), (-525 + i * 210, 50), (0.5, 0), font=24)
             for i, (n, c, comp, op) in enumerate(SMALL_BUTTONS)]
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": (
        [background(), title("Pilot Zarvok"), totals()] + column + small + [
            panel("InfoPanel", "Bilgi",
                  "Seviyeleri geç, altın ve meyve topla, kostüm al. Namaz Hocası ve Zikirmatik "
                  "menüden açılır.", call("infoPanelKapat", "infoPanel")),
            panel("CreditsPanel", "Emeği Geçenler", "Pilot Zarvok ekibi", call("CreditsPanelKapat", "infoPanel")),
            nickname_panel(), sound_panel(), erase_panel()])}
    ctrl = {"name": CTRL, "components": [
        {"type": "MenuTiklama", "fields": {"optionsPanel": "Canvas/SesPanel"}},
        {"type": "infoPanel", "fields": {"InfoPanel": "Canvas/InfoPanel", "CreditsPanel": "Canvas/CreditsPanel",
                                         "KullaniciKayitPanel": "Canvas/KullaniciKayitPanel"}},
        {"type": "AltinAnaMenu", "fields": {"toplamAltin": "Canvas/Totals/Altin/Text",
                                            "toplamDua": "Canvas/Totals/Fruit/Text"}},
    ]}
    # The erase confirmation: shown and hidden by its own handler, its yes button erases.
    confirm = {"name": "SilOnay", "components": [{"type": "UIManager", "fields": {"optionsPanel": "Canvas/SilPanel"}}]}
    music = {"name": "Muzik", "components": [
        {"type": "AudioSource", "fields": {"clip": "synth:Muzik", "loop": True, "playOnAwake": True, "volume": 0.6}},
        {"type": "SesKontrolAnaMenu"}]}
    return {"version": 1, "entities": [ctrl, confirm, audio_manager(), music, canvas]}


# ---- level select ----

LEVELS = 21
COLUMNS = 7


def level_button(n):
    col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
    pos = (-480 + col * 160, 150 - row * 170)
    path = "Canvas/Levels/%d/Stars/" % n
    stars_back = {"name": "StarsBack", "components": [rect((120, 36), (0, -52))], "children": [
        {"name": "Bos%d" % k, "components": [rect((36, 36), (-40 + (k - 1) * 40, 0)),
                                             image("star_empty.png", raycast=False)]} for k in (1, 2, 3)]}
    stars = {"name": "Stars", "components": [rect((120, 36), (0, -52))], "children": [
        {"name": "Y%d" % k, "active": False,
         "components": [rect((36, 36), (-40 + (k - 1) * 40, 0)), image("star_full.png", raycast=False)]}
        for k in (1, 2, 3)]}
    # The lock is the button's tinted graphic: invisible while the button is interactable, shown
    # while it is not. Locked until BolumMantik opens it.
    lock = {"name": "Kilit", "components": [rect((64, 64), (0, 8)), image("lock.png", raycast=False)]}
    b = button(str(n), str(n), [call("Buton%d" % n)], (120, 120), pos, interactable=False, font=44,
               extra=[{"type": "BolumMantik", "fields": {"y1": path + "Y1", "y2": path + "Y2", "y3": path + "Y3"}}],
               children=[stars_back, stars, lock])
    b["components"][2]["fields"].update({
        "targetGraphic": "Canvas/Levels/%d/Kilit" % n, "normalColor": [1, 1, 1, 0], "highlightedColor": [1, 1, 1, 0],
        "pressedColor": [1, 1, 1, 0], "disabledColor": [1, 1, 1, 1]})
    return b


def level_menu():
    levels = {"name": "Levels", "components": [rect((1140, 520), (0, -10))],
              "children": [level_button(n) for n in range(1, LEVELS + 1)]}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        background(), title("Bölümler"), levels,
        button("GeziBtn", "Gezi", [call("GeziLevelAc")], (300, 74), (170, 50), (0.5, 0)),
        button("GeriBtn", "Ana Menü", [call("AnaMenuDon")], (300, 74), (-170, 50), (0.5, 0)),
        button("NamazHocasiBtn", "Namaz Hocası", [call("NamazHocasiAc")], (260, 64), (-150, -50), (1, 1), font=28),
    ]}
    ctrl = {"name": CTRL, "components": [{"type": "MenuTiklama"}]}
    return {"version": 1, "entities": [ctrl, audio_manager(), canvas]}


def write(name, doc):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    write("AnaMenu", main_menu())
    write("LevellerMenu", level_menu())
