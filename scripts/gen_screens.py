#!/usr/bin/env python3
"""Writes the start screen assets/scenes/Giris.json (the connectivity gate) and the
leaderboard assets/scenes/LeaderBoard.json.

Run from anywhere: python3 scripts/gen_screens.py [--out ASSETS_DIR]
Texts come from assets/text/Giris.json and assets/text/LeaderBoard.json.
"""
from scene_kit import (ACCENT, PANEL_TEXT, Texts, background, button, call, image, language, language_buttons,
                       node, parse_out, rect, text, title, write_scene)

# ---- start screen ----


def start_screen():
    T = Texts("Giris")
    gate = "Gate"
    c = {"anchor": (0.5, 0.5)}
    # Laid out for any window from 4:3 to 16:9, as the menus.
    canvas = node("Canvas", [{"type": "Canvas", "fields": {"fitWindowShape": True}}], [
        background(),
        title(T("title"), -40, 60),
        node("LoadingText", [rect((900, 80), **c), text(T("loading"), 40)]),
        # Two lines of their own, so no word is left alone on the second.
        node("ConnectionErrorText", [rect((900, 120), (0, 60)), text(T("offline"), 36, ACCENT)], active=False),
        button("TryAgainBtn", T("try_again"), [call("TryAgain", "CheckInternet", gate)], (360, 96), (0, -80),
               font=34, active=False),
        button("PlayBtn", T("play"), [call("Play", "CheckInternet", gate, 23)], (420, 110), (0, 40), font=34,
               active=False),
        button("MarketBtn", T("market"), [call("Play", "CheckInternet", gate, 25)], (360, 96), (-220, -110),
               font=34, active=False),
        button("LeaderboardBtn", T("leaderboard"), [call("Play", "CheckInternet", gate, 30)], (360, 96),
               (220, -110), font=34, active=False),
        language_buttons(),
    ])
    check = node(gate, [{"type": "CheckInternet", "fields": {
        "loadingtext": "Canvas/LoadingText", "connectionErrortext": "Canvas/ConnectionErrorText",
        "tryAgainBtn": "Canvas/TryAgainBtn", "playBtn": "Canvas/PlayBtn", "MarketBtn": "Canvas/MarketBtn",
        "LeaderboardBtn": "Canvas/LeaderboardBtn"}}])
    return {"version": 1, "entities": [canvas, check, language("Giris")]}


# ---- leaderboard ----

ROWS = 10
# The board ends above the banner's strip (the gameplay banner outlives the levels).
BOARD = (800, 460)
ROW_H, ROW_TOP, PAD = 40, -26, 48  # rows start below the frame and keep clear of its sides


def leaderboard():
    T = Texts("LeaderBoard")
    board_path = "Canvas/Board/"
    lines = [node("Line%d" % i, [rect((BOARD[0] - 2 * PAD, ROW_H), (0, ROW_TOP - (i - 1) * (ROW_H + 1)), (0.5, 1),
                                      (0.5, 1)),
                                 text("%d. " % i, 30, PANEL_TEXT, align="MiddleLeft")])
             for i in range(1, ROWS + 1)]
    board = node("Board", [
        rect(BOARD, (-120, -30)), image("panel.png", raycast=False), {"type": "Highscores"},
        {"type": "DisplayHighscores", "fields": {"highscoreFields": [board_path + "Line%d" % i
                                                                     for i in range(1, ROWS + 1)]}}], lines)
    canvas = node("Canvas", [{"type": "Canvas"}, {"type": "MenuTiklama"},
                             {"type": "KlavyeKisayollari", "fields": {"geriDugmesi": "Canvas/BackBtn"}}], [
        background("#264653"),
        title(T("title"), -20, 60),
        # The player's name between the title and the board (or, until there is one, two lines
        # on how to save it).
        node("NickName", [rect((800, 56), (-120, -100), (0.5, 1), (0.5, 1)), text(" ", 24, ACCENT),
                          {"type": "NickAlma", "fields": {"NickNameAd": "Canvas/NickName"}}]),
        board,
        node("ScorePanel", [rect((320, 300), (-40, -30), (1, 0.5), (1, 0.5)),
                            {"type": "Score", "fields": {"scoretext": "Canvas/ScorePanel/ScoreText"}}], [
            node("ScoreText", [rect((300, 90), (0, 0), (0.5, 1), (0.5, 1)), text("0", 64, bold=True)]),
            button("TapBtn", T("tap"), [call("ClickScore", "Score", "Canvas/ScorePanel")], (280, 96), (0, -60),
                   font=34),
        ]),
        node("BackBtn", [rect((96, 96), (30, -30), (0, 1), (0, 1)),
                         {"type": "Image", "fields": {"sprite": "sprites/ui/back.png", "preserveAspect": True}},
                         {"type": "Button", "fields": {"onClick": [call("AnaMenuDon", "MenuTiklama", "Canvas")]}}]),
        language_buttons((1, 1), (-16, -16)),
    ])
    return {"version": 1, "entities": [canvas, language("LeaderBoard", "social")]}


def main():
    out, quiet = parse_out(__doc__)
    write_scene(out, "Giris", start_screen(), quiet)
    write_scene(out, "LeaderBoard", leaderboard(), quiet)


if __name__ == "__main__":
    main()
