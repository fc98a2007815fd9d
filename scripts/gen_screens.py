#!/usr/bin/env python3
"""Writes the start screen assets/scenes/Giris.json (the connectivity gate) and the
leaderboard assets/scenes/LeaderBoard.json.

Run from anywhere: python3 scripts/gen_screens.py [--out ASSETS_DIR]
Texts come from assets/text/Giris.json and assets/text/LeaderBoard.json.
"""
from scene_kit import (ACCENT, backdrop_camera, TOUCH, HUD_OUTLINE, blocker, flying_backdrop, icon_button, FITTING_CANVAS, PANEL_TEXT, Texts, background, button, call, image, language, language_buttons,
                       node, parse_out, rect, text, title, write_scene)


# ---- start screen ----


def start_screen():
    T = Texts("Giris")
    gate = "Gate"
    c = {"anchor": (0.5, 0.5)}
    outline = {"outlineColor": HUD_OUTLINE}
    # Laid out for any window from 4:3 to 16:9, as the menus, over the flying world's sky.
    heading = title(T("title"), -40, 72)
    heading["components"][1]["fields"].update(outline)
    canvas = node("Canvas", [FITTING_CANVAS], [
        heading,
        node("LoadingText", [rect((900, 80), **c), text(T("loading"), 40, **outline)]),
        # Two lines of their own, so no word is left alone on the second.
        node("ConnectionErrorText", [rect((900, 120), (0, 60)), text(T("offline"), 36, ACCENT, **outline)],
             active=False),
        button("TryAgainBtn", T("try_again"), [call("TryAgain", "CheckInternet", gate)], (360, 96), (0, -80),
               font=34, active=False),
        # One big way in; the market and the board beside each other under it.
        icon_button("PlayBtn", T("start"), [call("Play", "CheckInternet", gate, 23)], (440, 124), (0, 40),
                    "sprites/hero/ninja_fly_0.png", font=44, active=False),
        icon_button("MarketBtn", T("market"), [call("Play", "CheckInternet", gate, 25)], (360, 96), (-200, -110),
                    "icon_gold.png", font=32, active=False),
        icon_button("LeaderboardBtn", T("leaderboard"), [call("Play", "CheckInternet", gate, 30)], (360, 96),
                    (200, -110), "star_full.png", font=32, active=False),
        language_buttons(),
    ])
    check = node(gate, [{"type": "CheckInternet", "fields": {
        "loadingtext": "Canvas/LoadingText", "connectionErrortext": "Canvas/ConnectionErrorText",
        "tryAgainBtn": "Canvas/TryAgainBtn", "playBtn": "Canvas/PlayBtn", "MarketBtn": "Canvas/MarketBtn",
        "LeaderboardBtn": "Canvas/LeaderboardBtn"}}])
    return {"version": 1, "entities": flying_backdrop(hero_at=(-2.9, 1.6)) + [canvas, check, language("Giris")]}


# ---- leaderboard ----

ROWS = 10
# The board ends above the banner's strip (the gameplay banner outlives the levels); it and
# the column beside it fit a 4:3 window (960 reference pixels wide).
BOARD = (600, 462)
BOARD_X, BOARD_Y = -170, -31
ROW_H, ROW_TOP, PAD = 36, -24, 40  # rows start below the frame and keep clear of its sides
RIGHT = 310  # the centre of the column beside the board, from the canvas's centre
SIDE_W = 300
OWN_ROW = "#c0401a"
BOARD_BG = "#264653"
LABEL = "#ffffff"


def nickname_dialog(T):
    """The main menu's user panel: type a name, save it; the board then sends the score under it."""
    p = "Canvas/KullaniciKayitPanel/"
    close = call("KullaniciKayitPanelKapat", "infoPanel", "Canvas")
    kids = [
        blocker(0.35),
        node("Heading", [rect((640, 64), (0, -20), (0.5, 1), (0.5, 1)), text(T("nick_heading"), 40, PANEL_TEXT, True)]),
        node("Body", [rect((640, 40), (0, 100)), text(T("nick_body"), 26, PANEL_TEXT)]),
        node("NickNameAd", [rect((640, 50), (0, 50)), text("", 30, PANEL_TEXT, True)]),
        node("Giris", [
            rect((480, TOUCH), (0, -30)), image("button_normal.png", "#f1faee"),
            {"type": "InputField", "fields": {"characterLimit": 16, "placeholderText": T("your_nick"),
                                              "fontSize": 30, "textColor": PANEL_TEXT}}]),
        button("Tamam", T("nick_save"), [call("NickNameKayıtYap", "Game", "Canvas/KullaniciKayitPanel"),
                                         call("Refresh", "NickAlma", "Canvas/Nick/Ad"), close],
               (240, TOUCH), (-130, 50), (0.5, 0)),
        button("Kapat", T("close"), [close], (240, TOUCH), (130, 50), (0.5, 0)),
    ]
    game = {"type": "Game", "fields": {"okBtn": p + "Tamam", "nickNameGirisAlani": p + "Giris",
                                       "NickNameAd": p + "NickNameAd"}}
    return node("KullaniciKayitPanel", [rect((720, 400)), image("panel.png"), game], kids, active=False)


def leaderboard():
    T = Texts("LeaderBoard")
    board_path = "Canvas/Board/"
    lines = [node("Line%d" % i, [rect((BOARD[0] - 2 * PAD, ROW_H), (0, ROW_TOP - (i - 1) * (ROW_H + 1)), (0.5, 1),
                                      (0.5, 1)),
                                 text("%d. " % i, 28, PANEL_TEXT, align="MiddleLeft")])
             for i in range(1, ROWS + 1)]
    # Below the rows, inside the frame: why the ranking could not be loaded.
    status = node("Status", [rect((BOARD[0] - 2 * PAD, 58), (0, 16), (0.5, 0), (0.5, 0)),
                             text("", 21, "#9b2226", True, wrap=True)])
    board = node("Board", [
        rect(BOARD, (BOARD_X, BOARD_Y)), image("panel.png", raycast=False), {"type": "Highscores"},
        {"type": "DisplayHighscores", "fields": {
            "highscoreFields": [board_path + "Line%d" % i for i in range(1, ROWS + 1)],
            "statusText": board_path + "Status", "ownRowColor": OWN_ROW}}], lines + [status])
    # What the board ranks, over it: the gold total each visit sends.
    ranks = node("Siralama", [rect((BOARD[0], 40), (BOARD_X, -124), (0.5, 1), (0.5, 1))], [
        node("Icon", [rect((36, 36), (-250, 0)), image("icon_gold.png", raycast=False)]),
        node("Text", [rect((500, 40), (24, 0)), text(T("ranks"), 26, ACCENT, True)])])
    # Beside the board: the player's nickname and the way to set it, then the tap counter.
    nick = node("Nick", [rect((SIDE_W, 150), (RIGHT, 150))], [
        node("Label", [rect((SIDE_W, 30), (0, 62)), text(T("your_nick"), 22, LABEL)]),
        node("Ad", [rect((SIDE_W, 56), (0, 20)), text(" ", 22, ACCENT, True, wrap=True),
                    {"type": "NickAlma", "fields": {"NickNameAd": "Canvas/Nick/Ad"}}]),
        button("NickBtn", T("nick_button"), [call("KullaniciKayitPanelAc", "infoPanel", "Canvas")], (260, TOUCH),
               (0, -50), font=28),
    ])
    counter = node("ScorePanel", [rect((SIDE_W, 250), (RIGHT, -110)),
                                  {"type": "Score", "fields": {"scoretext": "Canvas/ScorePanel/ScoreText"}}], [
        # What it counts, on two lines over the count.
        node("Label", [rect((SIDE_W, 60), (0, 0), (0.5, 1), (0.5, 1)), text(T("counter"), 21, LABEL)]),
        node("ScoreText", [rect((300, 80), (0, -62), (0.5, 1), (0.5, 1)), text("0", 60, bold=True)]),
        button("TapBtn", T("tap"), [call("ClickScore", "Score", "Canvas/ScorePanel")], (260, 84), (0, 50),
               (0.5, 0), font=34),
    ])
    canvas = node("Canvas", [FITTING_CANVAS, {"type": "MenuTiklama"},
                             {"type": "infoPanel", "fields": {"KullaniciKayitPanel": "Canvas/KullaniciKayitPanel"}},
                             {"type": "DesktopKeys", "fields": {
                                 "kapatmaDugmeleri": ["Canvas/KullaniciKayitPanel/Kapat"],
                                 "geriDugmesi": "Canvas/BackBtn"}}], [
        background(BOARD_BG),
        title(T("title"), -20, 60),
        ranks,
        board,
        nick,
        counter,
        node("BackBtn", [rect((96, 96), (30, -30), (0, 1), (0, 1)),
                         {"type": "Image", "fields": {"sprite": "sprites/ui/back.png", "preserveAspect": True}},
                         {"type": "Button", "fields": {"onClick": [call("AnaMenuDon", "MenuTiklama", "Canvas")]}}]),
        language_buttons((1, 1), (-16, -16)),
        nickname_dialog(T),
    ])
    return {"version": 1, "entities": [backdrop_camera(BOARD_BG), canvas, language("LeaderBoard", "social")]}


def main():
    out, quiet = parse_out(__doc__)
    write_scene(out, "Giris", start_screen(), quiet)
    write_scene(out, "LeaderBoard", leaderboard(), quiet)


if __name__ == "__main__":
    main()
