#!/usr/bin/env python3
"""Writes the faith corner's scenes: assets/scenes/NamazHocasi.json (the prayer guide: fifteen
topic buttons, each opening a scrollable page of assets/text/faith/pages.json, and a sources
panel) and assets/scenes/Zikirmatik.json (the dhikr counter).

Run from anywhere: python3 scripts/gen_faith.py [--out ASSETS_DIR]
Labels come from assets/text/NamazHocasi.json and assets/text/Zikirmatik.json.
"""
from scene_kit import BANNER_STRIP, blocker, FITTING_CANVAS, Texts, background, button, call, image, language, \
    language_buttons, node, parse_out, rect, text, title, write_scene

PAGES = "text/faith/pages.json"
BOOK = "text/faith/sura_meanings.json"
CTRL = "Hoca"
COUNTER = "Sayac"

# Panel field (also its page and its label key), the stem of its open and close operations.
TOPICS = [
    ("Namaz", "NamazPanel"), ("NamazResim", "NamazResimPanel"), ("SabahPanel", "SabahPanel"),
    ("OglePanel", "OglePanel"), ("IkindiPanel", "IkindiPanel"), ("AksamPanel", "AksamPanel"),
    ("YatsıPanel", "YatsıPanel"), ("CumaPanel", "CumaPanel"), ("CenazePanel", "CenazePanel"),
    ("AbdestPanel", "AbdestPanel"), ("TeyemmumPanel", "TeyemmumPanel"), ("GusulPanel", "GusulPanel"),
    ("SurePanel", "SurePanel"), ("DuaPanel", "DuaPanel"), ("TesbihatPanel", "TesbihatPanel"),
]

# Everything stays above the strip a banner may cover; the pages leave the top-left corner to
# the language buttons, where every screen has them, at any window width.
FLOOR = BANNER_STRIP + 12
LANGUAGE_CORNER = 160
PANEL_H = 700 - FLOOR
NAV_H = 80
# The rows are laid out for a 4:3 window (960 reference pixels wide).
TOPIC_W, TOPIC_PITCH = 178, 186


def guide(T):
    def hoca(op, component="NamazHocasi"):
        return call(op, component, CTRL)

    def clicks(*calls):
        return [hoca("ButtonTiklamaSesi")] + list(calls)

    def page_panel(name, page, close, extra=()):
        # The page fills the panel above its close button; its text column stays near sixty
        # letters wide.
        sayfa = node("Sayfa", [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                 "sizeDelta": [-200, -120], "anchoredPosition": [0, 40]}},
            {"type": "TextPage", "fields": {"pages": PAGES, "page": page, "language": "tr"}}])
        kids = [blocker(), sayfa, button("Kapat", T("close"), clicks(close), (240, 70), (0, 50), (0.5, 0))] + list(extra)
        # As wide as the window less the language corner at each side.
        frame = {"type": "RectTransform", "fields": {
            "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
            "sizeDelta": [-2 * LANGUAGE_CORNER, PANEL_H], "anchoredPosition": [0, FLOOR / 2]}}
        return node(name, [frame, image("panel.png")], kids, active=False)

    grid = []
    for i, (field, stem) in enumerate(TOPICS):
        x, y = -2 * TOPIC_PITCH + TOPIC_PITCH * (i % 5), 175 - 110 * (i // 5)
        grid.append(button(stem + "Btn", T(field), clicks(hoca(stem + "Ac")), (TOPIC_W, 90), (x, y), font=26))
    nav_y = FLOOR + NAV_H // 2
    nav = [
        button("AnaMenuBtn", T("main_menu"), clicks(hoca("AnaMenuDon")), (280, NAV_H), (-300, nav_y), (0.5, 0)),
        button("ZikirmatikBtn", T("zikirmatik"), clicks(hoca("ZikirmatikDon")), (280, NAV_H), (0, nav_y), (0.5, 0)),
        button("KaynaklarBtn", T("sources"), clicks(hoca("CreditsPanelAc", "infoPanel")), (280, NAV_H),
               (300, nav_y), (0.5, 0)),
    ]
    panels = []
    for field, stem in TOPICS:
        extra = []
        if field == "TesbihatPanel":  # counting the glorifications
            extra.append(button("ZikirmatikBtn", T("zikirmatik"), clicks(hoca("ZikirmatikDon")), (300, 70),
                                (290, 50), (0.5, 0)))
        panels.append(page_panel(field, field, hoca(stem + "Kapat"), extra))
    panels.append(page_panel("KaynaklarPanel", "Kaynaklar", hoca("CreditsPanelKapat", "infoPanel")))
    canvas = node("Canvas", [FITTING_CANVAS], [background(), title(T("title"), -20)] + grid + nav + panels
                  # Beside the panels, left of them: a page switches while it is open.
                  + [language_buttons()])
    ctrl = node(CTRL, [
        {"type": "NamazHocasi", "fields": {field: "Canvas/" + field for field, _ in TOPICS}},
        {"type": "SureMetinleri", "fields": {"kitap": BOOK}},
        {"type": "infoPanel", "fields": {"CreditsPanel": "Canvas/KaynaklarPanel"}},
        desktop_keys(["Canvas/%s/Kapat" % p["name"] for p in reversed(panels)], "Canvas/AnaMenuBtn")])
    return {"version": 1, "entities": [ctrl, audio_manager(), language("NamazHocasi"), canvas]}


def desktop_keys(close_buttons, back):
    # Esc closes the top-most open panel (the later in the scene is drawn on top), else goes back.
    return {"type": "DesktopKeys", "fields": {"kapatmaDugmeleri": close_buttons, "geriDugmesi": back}}


def audio_manager():
    return {"name": "AudioManager", "template": "FlyingAudio"}


COLUMN_W, COLUMN_H = 460, 470


def counter(T):
    def sayac(op, component="Zikirmatik"):
        return call(op, component, COUNTER)

    def column(key, name, x, say, sil, geri_al, eksilt, key_label, undo_x):
        def label(n, s, size, pos, w, bold=False, align="MiddleCenter", h=56):
            return node(n, [rect((w, h), pos), text(s, size, bold=bold, align=align)])

        # A count button well over 200 reference pixels a side, with its key written on it.
        count = button("Say", None, [sayac(say)], (230, 230), (0, -50), children=[
            node("Text", [rect((220, 80), (0, 20)), text(T("count"), 48, bold=True)]),
            node("Tus", [rect((220, 50), (0, -65)), text(T(key_label), 28)])])
        undo = button("GeriAl", T("undo"), [sayac(geri_al)], (190, 60), (undo_x, -200), font=28, active=False)
        # -1 takes back a tap made by mistake; it sits beside the count button, on the side
        # towards the middle, away from the reset button's corner.
        minus = button("Eksilt", T("minus_one"), [sayac(eksilt)], (92, 92), (-undo_x * 1.6, -50), font=30)
        # The whole column counts on a tap, as counter apps do; the buttons on it keep their own
        # work. The column is a faint light over the background that a hover and a press brighten.
        tap = [image(color="#ffffff14"), {"type": "Button", "fields": {
            "onClick": [sayac(say)], "highlightedColor": [1, 1, 1, 1.6], "pressedColor": [1, 1, 1, 3.2]}}]
        # The flash of a reached target: a warm light over the whole column for a moment.
        flash = node("Parlama", [rect((COLUMN_W, COLUMN_H), stretch=True), image(color="#ffd76a70", raycast=False)],
                     active=False)
        return node(key, [rect((COLUMN_W, COLUMN_H), (x, -15))] + tap, [
            flash,
            label("Ad", name[0], 36, (0, 200), COLUMN_W - 20, True),
            label("Sayilan", name[1], 22, (0, 166), COLUMN_W - 20, h=30),
            label("ToplamAd", T("total"), 30, (-106, 124), 200, False, "MiddleRight"),
            label("Toplam", "0", 48, (106, 124), 196, True, "MiddleLeft"),
            label("ZiyaretAd", T("visit"), 30, (-106, 82), 200, False, "MiddleRight"),
            label("Ziyaret", "0", 40, (106, 82), 196, True, "MiddleLeft"),
            count, minus,
            button("Sil", T("reset"), [sayac(sil)], (190, 60), (-undo_x, -200), font=28),
            undo])

    # Two columns side by side in a 4:3 window. The undo button comes up beside the reset
    # button, towards the screen's edge, so the two never meet in the middle.
    es = column("ES", (T("es"), T("es_counts")), -235, "ESSay", "ESSil", "ESGeriAl", "ESEksilt", "key_f", -110)
    la = column("LA", (T("la"), T("la_counts")), 235, "LASay", "LASil", "LAGeriAl", "LAEksilt", "key_j", 110)
    # One target for both columns, between the title and the columns; a tap picks the next.
    target = button("HedefBtn", T("target", n=33), [sayac("HedefDegistir")], (220, 44), (0, 254), font=24)
    sound = sayac("ButtonTiklamaSesi", "MenuTiklama")
    nav = [
        # Clear of the title in a 4:3 window, in either language.
        button("AnaMenuBtn", T("main_menu"), [sound, sayac("AnaMenuDon", "MenuTiklama")], (160, 60), (240, -46),
               (0, 1), font=22),
        button("NamazHocasiBtn", T("guide"), [sound, sayac("NamazHocasiAc", "MenuTiklama")], (210, 60),
               (-125, -46), (1, 1), font=22),
    ]
    canvas = node("Canvas", [FITTING_CANVAS], [background(), title(T("title"), -14, 40), es, la, target] + nav
                  # The language buttons in the top-left corner, as on every screen; the main
                  # menu button beside them.
                  + [language_buttons()])
    ctrl = node(COUNTER, [
        {"type": "Zikirmatik", "fields": {
            "toplamAltin": "Canvas/LA/Toplam", "toplamFruit": "Canvas/ES/Toplam",
            "levelEkranLA": "Canvas/LA/Ziyaret", "levelEkranES": "Canvas/ES/Ziyaret",
            "esTusu": "f", "laTusu": "j", "geriAlES": "Canvas/ES/GeriAl", "geriAlLA": "Canvas/LA/GeriAl",
            "hedefYazi": "Canvas/HedefBtn/Text", "parlamaES": "Canvas/ES/Parlama", "parlamaLA": "Canvas/LA/Parlama",
            "hedefSesi": "synth:Hedef"}},
        {"type": "MenuTiklama"},
        desktop_keys([], "Canvas/AnaMenuBtn")])
    return {"version": 1, "entities": [ctrl, audio_manager(), language("Zikirmatik"), canvas]}


def main():
    out, quiet = parse_out(__doc__)
    write_scene(out, "NamazHocasi", guide(Texts("NamazHocasi")), quiet)
    write_scene(out, "Zikirmatik", counter(Texts("Zikirmatik")), quiet)


if __name__ == "__main__":
    main()
