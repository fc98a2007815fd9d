#!/usr/bin/env python3
"""Writes the faith corner's scenes: assets/scenes/NamazHocasi.json (the prayer guide: fifteen
topic buttons, each opening a scrollable page of assets/text/faith/pages.json, and a sources
panel) and assets/scenes/Zikirmatik.json (the dhikr counter).

Run from anywhere: python3 scripts/gen_faith.py [--out ASSETS_DIR]
Labels come from assets/text/NamazHocasi.json and assets/text/Zikirmatik.json.
"""
from scene_kit import BANNER_STRIP, TOUCH, blocker, FITTING_CANVAS, Texts, background, button, call, image, language, \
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
NAV_H = TOUCH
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
                                                 "sizeDelta": [-200, -128], "anchoredPosition": [0, 44]}},
            {"type": "TextPage", "fields": {"pages": PAGES, "page": page, "language": "tr"}}])
        # The close button and the page's own buttons (name, caption, calls, width) in one
        # centred row, inside the panel at any window width.
        row = [("Kapat", T("close"), clicks(close), 240)] + list(extra)
        x = -(sum(w for *_, w in row) + 16 * (len(row) - 1)) / 2
        kids = [blocker(), sayfa]
        for b, caption, calls, w in row:
            kids.append(button(b, caption, calls, (w, TOUCH), (x + w / 2, 58), (0.5, 0)))
            x += w + 16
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
            extra.append(("ZikirmatikBtn", T("zikirmatik"), clicks(hoca("ZikirmatikDon")), 300))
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


# Rows of the counter, in reference pixels from the bottom: the buttons' row just over the
# banner strip, the two columns above it up to the title's row.
NAV_Y = FLOOR + TOUCH // 2
COLUMN_BOTTOM, COLUMN_TOP = FLOOR + TOUCH + 8, 720 - 108
COLUMN_W, COLUMN_H = 460, COLUMN_TOP - COLUMN_BOTTOM
GAP = 8
COUNT_W, COUNT_H, RESET_W = 200, 200, 140


def counter(T):
    def sayac(op, component="Zikirmatik"):
        return call(op, component, COUNTER)

    def column(key, name, x, say, sil, geri_al, eksilt, key_label, outward):
        def label(n, s, size, y, w, h, bold=False, align="MiddleCenter", cx=0):
            return node(n, [rect((w, h), (cx, y)), text(s, size, bold=bold, align=align)])

        # The bottom row, left to right on the left column (mirrored on the right one): reset
        # over undo at the screen's edge, the count button, -1 towards the middle. Sizes are
        # a fingertip or more on a phone held sideways.
        top = COLUMN_H / 2
        row_top = top - 194
        edge = COLUMN_W / 2 - 10
        reset_x = outward * (edge - RESET_W / 2)
        count_x = outward * (edge - RESET_W - GAP - COUNT_W / 2)
        minus_x = outward * (edge - RESET_W - COUNT_W - 2 * GAP - TOUCH / 2)
        count_y = row_top - COUNT_H / 2
        count = button("Say", None, [sayac(say)], (COUNT_W, COUNT_H), (count_x, count_y), children=[
            node("Text", [rect((COUNT_W - 10, 80), (0, 20)), text(T("count"), 48, bold=True)]),
            # On a touch screen the key's name gives way to a touch.
            node("Tus", [rect((COUNT_W - 10, 50), (0, -60)), text(T(key_label), 28),
                         {"type": "TouchHint", "fields": {"textKey": "Zikirmatik." + key_label}}])])
        reset = button("Sil", T("reset"), [sayac(sil)], (RESET_W, TOUCH), (reset_x, row_top - TOUCH / 2), font=28)
        # Undo comes up under the reset button after a reset.
        undo = button("GeriAl", T("undo"), [sayac(geri_al)], (RESET_W, TOUCH),
                      (reset_x, row_top - 1.5 * TOUCH - GAP), font=28, active=False)
        # -1 takes back a tap made by mistake.
        minus = button("Eksilt", T("minus_one"), [sayac(eksilt)], (TOUCH, TOUCH), (minus_x, count_y), font=30)
        # The whole column counts on a tap, as counter apps do; the buttons on it keep their own
        # work. The column is a faint light over the background that a hover and a press brighten.
        tap = [image(color="#ffffff14"), {"type": "Button", "fields": {
            "onClick": [sayac(say)], "highlightedColor": [1, 1, 1, 1.6], "pressedColor": [1, 1, 1, 3.2]}}]
        # The flash of a reached target: a warm light over the whole column for a moment.
        flash = node("Parlama", [rect((COLUMN_W, COLUMN_H), stretch=True), image(color="#ffd76a70", raycast=False)],
                     active=False)
        y = (COLUMN_BOTTOM + COLUMN_TOP) / 2 - 360
        return node(key, [rect((COLUMN_W, COLUMN_H), (x, y))] + tap, [
            flash,
            label("Ad", name[0], 36, top - 28, COLUMN_W - 20, 50, True),
            label("Sayilan", name[1], 22, top - 68, COLUMN_W - 20, 28),
            label("ToplamAd", T("total"), 30, top - 112, 200, 50, False, "MiddleRight", -106),
            label("Toplam", "0", 48, top - 112, 196, 50, True, "MiddleLeft", 106),
            label("ZiyaretAd", T("visit"), 30, top - 160, 200, 44, False, "MiddleRight", -106),
            label("Ziyaret", "0", 40, top - 160, 196, 44, True, "MiddleLeft", 106),
            count, minus, reset, undo])

    # Two columns side by side in a 4:3 window.
    es = column("ES", (T("es"), T("es_counts")), -235, "ESSay", "ESSil", "ESGeriAl", "ESEksilt", "key_f", -1)
    la = column("LA", (T("la"), T("la_counts")), 235, "LASay", "LASil", "LAGeriAl", "LAEksilt", "key_j", 1)
    sound = sayac("ButtonTiklamaSesi", "MenuTiklama")
    # The row under the columns: the way out at the left, the target both columns share in the
    # middle (a tap picks the next), the guide at the right.
    nav = [
        button("AnaMenuBtn", T("main_menu"), [sound, sayac("AnaMenuDon", "MenuTiklama")], (220, TOUCH),
               (16 + 110, NAV_Y), (0, 0), font=28),
        button("HedefBtn", T("target", n=33), [sayac("HedefDegistir")], (240, TOUCH), (0, NAV_Y), (0.5, 0), font=28),
        button("NamazHocasiBtn", T("guide"), [sound, sayac("NamazHocasiAc", "MenuTiklama")], (260, TOUCH),
               (-16 - 130, NAV_Y), (1, 0), font=28),
    ]
    canvas = node("Canvas", [FITTING_CANVAS], [background(), title(T("title"), -14), es, la] + nav
                  # The language buttons in the top-left corner, as on every screen.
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
