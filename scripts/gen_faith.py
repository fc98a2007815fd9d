#!/usr/bin/env python3
"""Writes the faith corner's scenes, assets/scenes/NamazHocasi.json (the prayer guide: fifteen
topic buttons, each opening a scrollable page of assets/text/faith_pages.json) and
assets/scenes/Zikirmatik.json (the dhikr counter), and the table of their button labels in
Turkish and English, assets/text/faith_ui.json.

Run from anywhere: python3 scripts/gen_faith.py
Layout is in the canvas's reference pixels (1280x720, y up, anchors 0-1).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_menus import ROOT, SCENES, audio_manager, background, button, call, image, rect, text  # noqa: E402

PAGES = "text/faith_pages.json"
MEANINGS = "text/faith_sura_meanings.json"
CTRL = "Hoca"
PAGE_TEXT = "#1d3557"

# Every label the two scenes show: Turkish (as shown) -> English.
LABELS = {}


def t(tr, en):
    LABELS[tr] = en
    return tr


# field, open/close operation stem, button caption: the panels in the component's order.
TOPICS = [
    ("Namaz", "NamazPanel", t("Namaz", "Prayer")),
    ("NamazResim", "NamazResimPanel", t("Duruşlar", "Postures")),
    ("SabahPanel", "SabahPanel", t("Sabah", "Dawn")),
    ("OglePanel", "OglePanel", t("Öğle", "Noon")),
    ("IkindiPanel", "IkindiPanel", t("İkindi", "Afternoon")),
    ("AksamPanel", "AksamPanel", t("Akşam", "Evening")),
    ("YatsıPanel", "YatsıPanel", t("Yatsı", "Night")),
    ("CumaPanel", "CumaPanel", t("Cuma", "Friday")),
    ("CenazePanel", "CenazePanel", t("Cenaze", "Funeral")),
    ("AbdestPanel", "AbdestPanel", t("Abdest", "Wudu")),
    ("TeyemmumPanel", "TeyemmumPanel", t("Teyemmüm", "Tayammum")),
    ("GusulPanel", "GusulPanel", t("Gusül", "Ghusl")),
    ("SurePanel", "SurePanel", t("Sureler", "Suras")),
    ("DuaPanel", "DuaPanel", t("Dualar", "Duas")),
    ("TesbihatPanel", "TesbihatPanel", t("Tesbihat", "Tasbihat")),
]


def click(op, component, entity=CTRL):
    return call(op, component, entity)


def page_panel(name, page, close_calls, extra_buttons=()):
    """A panel hidden in the scene: a scrollable page over a close button."""
    page_entity = {"name": "Sayfa", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                             "sizeDelta": [-200, -130], "anchoredPosition": [0, 35]}},
        {"type": "TextPage", "fields": {"pages": PAGES, "page": page, "language": "tr"}}]}
    kids = [page_entity, button("Kapat", t("Kapat", "Close"), close_calls, (240, 70), (0, 50), (0.5, 0),
                                click_sound=False)]
    kids += list(extra_buttons)
    return {"name": name, "active": False, "components": [rect((1060, 690)), image("panel.png")], "children": kids}


def guide():
    sound = click("ButtonTiklamaSesi", "NamazHocasi")
    grid = []
    for i, (field, stem, caption) in enumerate(TOPICS):
        x, y = -480 + 240 * (i % 5), 150 - 115 * (i // 5)
        grid.append(button(stem + "Btn", caption, [sound, click(stem + "Ac", "NamazHocasi")], (224, 92), (x, y),
                           font=30, click_sound=False))
    panels = []
    for field, stem, caption in TOPICS:
        extra = []
        if field == "TesbihatPanel":
            extra.append(button("ZikirmatikBtn", t("Zikirmatik", "Dhikr counter"),
                                [sound, click("ZikirmatikDon", "NamazHocasi")], (300, 70), (330, 50), (0.5, 0),
                                click_sound=False))
        panels.append(page_panel(field, field, [sound, click(stem + "Kapat", "NamazHocasi")], extra))
    panels.append(page_panel("KaynaklarPanel", "Kaynaklar", [sound, click("CreditsPanelKapat", "infoPanel")]))
    nav = [
        button("AnaMenuBtn", t("Ana Menü", "Main Menu"), [sound, click("AnaMenuDon", "NamazHocasi")], (300, 80),
               (-340, 70), (0.5, 0), click_sound=False),
        button("ZikirmatikBtn", t("Zikirmatik", "Dhikr counter"), [sound, click("ZikirmatikDon", "NamazHocasi")],
               (300, 80), (0, 70), (0.5, 0), click_sound=False),
        button("KaynaklarBtn", t("Kaynaklar", "Sources"), [sound, click("CreditsPanelAc", "infoPanel")], (300, 80),
               (340, 70), (0.5, 0), click_sound=False),
    ]
    title = {"name": "Title", "components": [rect((1000, 90), (0, -25), (0.5, 1), (0.5, 1)),
                                             text(t("Namaz Hocası", "Prayer Guide"), 56, bold=True)]}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}],
              "children": [background(), title] + grid + nav + panels}
    fields = {field: "Canvas/" + field for field, _, _ in TOPICS}
    ctrl = {"name": CTRL, "components": [
        {"type": "NamazHocasi", "fields": fields},
        {"type": "SureMetinleri", "fields": {"kitap": MEANINGS}},
        {"type": "infoPanel", "fields": {"CreditsPanel": "Canvas/KaynaklarPanel"}}]}
    return {"version": 1, "entities": [ctrl, audio_manager(), canvas]}


def counter_column(key, name, x, total_field, visit_field, count_op, clear_op, undo_op, key_name):
    base = "Canvas/" + key + "/"

    def label(n, s, size, pos, w=240, bold=False, align="MiddleCenter"):
        return {"name": n, "components": [rect((w, 56), pos), text(s, size, bold=bold, align=align)]}

    sayac = "Zikirmatik"
    count = button("Say", None, [call(count_op, sayac, "Sayac")], (260, 260), (0, -10), click_sound=False,
                   children=[
                       {"name": "Text", "components": [rect((250, 80), (0, 25)), text(t("Say", "Count"), 48, bold=True)]},
                       {"name": "Tus", "components": [rect((250, 50), (0, -70)),
                                                      text(t("Tuş", "Key") + ": " + key_name.upper(), 28)]},
                   ])
    clear = button("Sil", t("Sıfırla", "Reset"), [call(clear_op, sayac, "Sayac")], (220, 64), (0, -190),
                   click_sound=False, font=30)
    undo = button("GeriAl", t("Geri al", "Undo"), [call(undo_op, sayac, "Sayac")], (220, 64), (0, -262),
                  click_sound=False, font=30)
    undo["active"] = False
    col = {"name": key, "components": [rect((540, 580), (x, -40))], "children": [
        label("Ad", name, 36, (0, 255), 520, True),
        label("ToplamAd", t("Toplam", "Total"), 30, (-132, 195), 240, False, "MiddleRight"),
        label("Toplam", "0", 48, (122, 195), 220, True, "MiddleLeft"),
        label("ZiyaretAd", t("Bu sefer", "This visit"), 30, (-132, 140), 240, False, "MiddleRight"),
        label("Ziyaret", "0", 40, (122, 140), 220, True, "MiddleLeft"),
        count, clear, undo]}
    return col, base


def counter():
    es, es_base = counter_column("ES", t("Estağfirullah", "Astaghfirullah"), -310, "toplamFruit", "levelEkranES",
                                 "ESSay", "ESSil", "ESGeriAl", "f")
    la, la_base = counter_column("LA", t("Lâ ilâhe illallah", "La ilaha illallah"), 310, "toplamAltin",
                                 "levelEkranLA", "LASay", "LASil", "LAGeriAl", "j")
    sound = call("ButtonTiklamaSesi", "MenuTiklama", "Sayac")
    nav = [
        button("AnaMenuBtn", t("Ana Menü", "Main Menu"), [sound, call("AnaMenuDon", "MenuTiklama", "Sayac")],
               (240, 64), (150, -50), (0, 1), click_sound=False, font=28),
        button("NamazHocasiBtn", t("Namaz Hocası", "Prayer Guide"),
               [sound, call("NamazHocasiAc", "MenuTiklama", "Sayac")], (240, 64), (-150, -50), (1, 1),
               click_sound=False, font=28),
    ]
    title = {"name": "Title", "components": [rect((700, 80), (0, -20), (0.5, 1), (0.5, 1)),
                                             text(t("Zikirmatik", "Dhikr counter"), 52, bold=True)]}
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [background(), title, es, la] + nav}
    ctrl = {"name": "Sayac", "components": [
        {"type": "Zikirmatik", "fields": {
            "toplamAltin": la_base + "Toplam", "toplamFruit": es_base + "Toplam",
            "levelEkranLA": la_base + "Ziyaret", "levelEkranES": es_base + "Ziyaret",
            "esTusu": "f", "laTusu": "j", "geriAlES": es_base + "GeriAl", "geriAlLA": la_base + "GeriAl"}},
        {"type": "MenuTiklama"}]}
    return {"version": 1, "entities": [ctrl, audio_manager(), canvas]}


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    write(os.path.join(SCENES, "NamazHocasi.json"), guide())
    write(os.path.join(SCENES, "Zikirmatik.json"), counter())
    pairs = [{"tr": k, "en": v} for k, v in LABELS.items()]
    write(os.path.join(ROOT, "assets", "text", "faith_ui.json"), {"version": 1, "pairs": pairs})
