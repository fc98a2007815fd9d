#!/usr/bin/env python3
"""Writes assets/scenes/ReklamYedekTest.json: a diagnostics screen for the backup ad manager
(ReklamManagerYedek) with its status labels and a button for each of its operations. It is in
the build list (its erase-all reloads it by number) but no menu leads to it: open it with
`--scene ReklamYedekTest`.

Run from anywhere: python3 scripts/gen_ad_check.py [--out ASSETS_DIR]
Texts come from assets/text/ReklamYedekTest.json and, for the erase confirmation, AnaMenu.json.
"""
from scene_kit import (ACCENT, backdrop_camera, BANNER_STRIP, BG, TOUCH, PANEL_TEXT, Texts, background, button, call, image, language,
                       language_buttons, node, parse_out, rect, text, title, write_scene)


T = Texts("ReklamYedekTest")
M = Texts("AnaMenu")
MANAGER = "ReklamManagerYedek"


def click(*calls):
    return [call("ButtonTiklamaSesi", "MenuTiklama", "Canvas")] + list(calls)


# The status rows under the title, then the operations in two rows of three across the
# width above the banner's strip, all of it inside a 4:3 window (960 reference pixels wide).
STATUS_TOP, STATUS_PITCH = 220, 58
OP_W, OP_X, OP_GAP = 300, 310, 8
OP_BOTTOM_Y = -360 + BANNER_STRIP + 12 + TOUCH // 2  # the lower row's centre
assert 3 * OP_W + 2 * (OP_X - OP_W) <= 940


def status_rows():
    """Caption and label for each status; the manager writes the labels."""
    rows = [("Banner", T("banner")), ("TamEkran", T("tam_ekran")), ("Odullu", T("odullu")), ("Score", None),
            ("Olme", None)]
    out = []
    for i, (name, caption) in enumerate(rows):
        y = STATUS_TOP - i * STATUS_PITCH
        if caption:
            out.append(node(name + "Label", [rect((180, 56), (-370, y)), text(caption, 28, ACCENT, align="MiddleRight")]))
        out.append(node(name + "Text", [rect((400, 56), (-70, y)), text(" ", 30, align="MiddleLeft")]))
    return out


def erase_panel():
    kids = [
        node("Perde", [rect((4000, 4000)), image(color=[0, 0, 0, 0])]),
        node("Heading", [rect((700, 70), (0, -20), (0.5, 1), (0.5, 1)), text(M("erase_heading"), 40, PANEL_TEXT, True)]),
        node("Body", [rect((680, 140), (0, 40)), text(M("erase_body"), 28, PANEL_TEXT)]),
        button("Evet", M("erase_yes"), click(call("KayitlariSil", MANAGER, MANAGER)), (240, TOUCH), (-150, -90)),
        button("Hayir", M("erase_no"), click(call("Return", "UIManager", "SilOnay")), (240, TOUCH), (150, -90)),
    ]
    return node("SilPanel", [rect((760, 420)), image("panel.png")], kids, active=False)


def ad_check():
    ops = [("OlmeBtn", T("olme"), call("OlmeArttır", MANAGER, MANAGER)),
           ("OdulluBtn", T("odullu_goster"), call("OdulluReklamGoster", MANAGER, MANAGER)),
           ("GecisBtn", T("gecis_goster"), call("GecisReklamıGoster", MANAGER, MANAGER)),
           ("BannerBtn", T("banner_gizle"), call("BannerGizle", MANAGER, MANAGER)),
           ("SilBtn", T("sil"), call("OptionsPanel", "UIManager", "SilOnay")),
           ("KapatBtn", T("kapat"), call("ProgramKapat", MANAGER, MANAGER))]
    buttons = [button(name, caption, click(c), (OP_W, TOUCH),
                      ((i % 3 - 1) * OP_X, OP_BOTTOM_Y + (1 - i // 3) * (TOUCH + OP_GAP)), font=26)
               for i, (name, caption, c) in enumerate(ops)]
    last_status = STATUS_TOP - 4 * STATUS_PITCH - 28
    assert last_status - OP_GAP >= OP_BOTTOM_Y + TOUCH + OP_GAP + TOUCH / 2
    # Right of the language switch in the top row.
    heading = title(T("title"), -16, 44)
    heading["components"][0]["fields"].update({"sizeDelta": [740, 90], "anchoredPosition": [96, -16]})
    canvas = node("Canvas", [{"type": "Canvas", "fields": {"fitWindowShape": True}}, {"type": "MenuTiklama"},
                             {"type": "DesktopKeys", "fields": {"kapatmaDugmeleri": ["Canvas/SilPanel/Hayir"]}}],
                  [background(), heading] + status_rows() + buttons
                  + [language_buttons(), erase_panel()])
    s = "Canvas/"
    manager = node(MANAGER, [{"type": MANAGER, "fields": {
        "bannerDurumText": s + "BannerText", "tamEkranDurumText": s + "TamEkranText",
        "odulluReklamText": s + "OdulluText", "scoreText": s + "ScoreText", "olmeText": s + "OlmeText",
        "position": "Bottom"}}])
    confirm = node("SilOnay", [{"type": "UIManager", "fields": {"optionsPanel": "Canvas/SilPanel"}}])
    return {"version": 1, "entities": [backdrop_camera(BG), canvas, manager, confirm,
                                       language("ReklamYedekTest", "AnaMenu")]}


def main():
    out, quiet = parse_out(__doc__)
    write_scene(out, "ReklamYedekTest", ad_check(), quiet)


if __name__ == "__main__":
    main()
