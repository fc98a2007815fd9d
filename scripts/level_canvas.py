"""The flying levels' canvas (assets/templates/FlyingCanvas.json): the HUD on its strip, the
countdown, and the pause, game-over and level-end panels. Used by gen_levels.py."""
from scene_kit import (HUD_OUTLINE, TOUCH, RGBA_DARK as DARK, RGBA_GOLD as GOLD, RGBA_WHITE as WHITE, Texts, blocker, call,
                       language_buttons)
from scene_kit import button as kit_button

T = Texts("level")

# The HUD's strip along the top (reference pixels): one row of values and 84-pixel buttons.
# The camera's view grows so that the course, floor to ceiling, fits below it (HudStrip), which
# widens the view too: 6 units of course in the 720 - STRIP rows the strip leaves.
STRIP = 104
STRIP_COLOUR = [0.09, 0.11, 0.2, 1]
STRIP_EDGE = [1, 0.84, 0.3, 0.9]

def sprite(path, order=0, color=None):
    fields = {"sprite": path, "sortingOrder": order}
    if color:
        fields["color"] = color
    return {"type": "SpriteRenderer", "fields": fields}

# ---------------------------------------------------------------- the level canvas

def rect(anchor, size, pos=(0, 0), pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size),
              "anchoredPosition": list(pos)}
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def full_rect():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def label(name, text, anchor, size, pos, font=32, color=WHITE, align="MiddleCenter", bold=False, outline=None):
    fields = {"text": text, "fontSize": font, "color": color, "alignment": align, "bold": bold, "wrap": False}
    if outline:
        fields["outlineColor"] = outline
    return {"name": name, "components": [rect(anchor, size, pos), {"type": "Text", "fields": fields}]}


def image(name, sprite_path, anchor, size, pos, active=True, raycast=False):
    e = {"name": name, "components": [
        rect(anchor, size, pos),
        {"type": "Image", "fields": {"sprite": sprite_path, "preserveAspect": True, "raycastTarget": raycast}}]}
    if not active:
        e["active"] = False
    return e


def button(name, text, op, anchor, size, pos, sprite_path="sprites/ui/button_normal.png"):
    """A button that clicks, then runs a MenuTiklama operation of the canvas."""
    clicks = [{"entity": ".", "component": "MenuTiklama", "op": "ButtonTiklamaSesi"},
              {"entity": ".", "component": "MenuTiklama", "op": op}]
    e = {"name": name, "components": [
        rect(anchor, size, pos),
        {"type": "Image", "fields": {"sprite": sprite_path}},
        {"type": "Button", "fields": {"onClick": clicks}}]}
    if text:
        # Clear of the rounded ends, so a long word is drawn smaller rather than touching them.
        e["children"] = [label("Text", text, (0.5, 0.5), (size[0] - 28, size[1]), (0, 0), 30, DARK, bold=True)]
    return e


def ui_button(name, text, op, anchor, size, pos, component="UIManager", target=".", canvas="."):
    """A button that clicks, then runs an operation of another component (of the canvas by
    default). `canvas` is the canvas's path where the button is placed: "." in its template."""
    e = button(name, text, "ButtonTiklamaSesi", anchor, size, pos)
    clicks = e["components"][2]["fields"]["onClick"]
    clicks[0]["entity"] = canvas
    clicks[1] = {"entity": target, "component": component, "op": op}
    return e


FRUIT_ICON = "sprites/ui/icon_fruit.png"  # the apple: fruit looks the same on every screen
BEST = [0.80, 0.42, 0.0, 1]  # the best run's value: warm, and readable on the cream panel


def totals_rows(y_gold, y_fruit, h=56):
    c = (0.5, 0.5)
    return [
        image("AltinIcon", "sprites/ui/icon_gold.png", c, (h, h), (-90, y_gold)),
        label("AltinText", "0", c, (160, h), (20, y_gold), 36, DARK, "MiddleLeft", True),
        image("FruitIcon", FRUIT_ICON, c, (h, h), (-90, y_fruit)),
        label("FruitText", "0", c, (160, h), (20, y_fruit), 36, DARK, "MiddleLeft", True),
    ]


def touch_hinted(entity, key):
    """A line naming keys that names touches on a touch screen (its "KEY_touch" row)."""
    entity["components"].append({"type": "TouchHint", "fields": {"textKey": "level." + key}})
    return entity


def panel(name, title, children, size=(620, 560), y=0):
    # Modal: its blocker first, so a press beside the panel reaches nothing behind it.
    return {"name": name, "active": False, "components": [
        rect((0.5, 0.5), size, (0, y)),
        {"type": "Image", "fields": {"sprite": "sprites/ui/panel.png", "raycastTarget": True}}],
        "children": [blocker(), label("Title", title, (0.5, 0.5), (560, 70), (0, size[1] // 2 - 60), 44, DARK, bold=True)] +
        children}


# The game-over panel ends above the banner's strip and below the HUD's level label.
GAME_OVER = (620, 480)
GAME_OVER_Y = 5
# So does the level-end panel.
LEVEL_END = (620, 500)
LEVEL_END_Y = -8


def run_summary_rows():
    """The run's gold and fruit on one row, the best run's fruit under it (GameOverSummary)."""
    c = (0.5, 0.5)
    apple = "sprites/ui/icon_fruit.png"  # fruit is the apple on every screen
    return [
        label("TurLabel", T("this_run"), c, (160, 44), (-190, 120), 26, DARK, "MiddleRight"),
        image("AltinIcon", "sprites/ui/icon_gold.png", c, (48, 48), (-80, 120)),
        label("AltinText", "0", c, (100, 48), (-2, 120), 34, DARK, "MiddleLeft", True),
        image("FruitIcon", apple, c, (48, 48), (100, 120)),
        label("FruitText", "0", c, (100, 48), (178, 120), 34, DARK, "MiddleLeft", True),
        label("HighLabel", T("best"), c, (160, 44), (-190, 62), 26, DARK, "MiddleRight"),
        image("HighIcon", apple, c, (44, 44), (-80, 62)),
        label("HighText", "0", c, (100, 44), (-2, 62), 30, BEST, "MiddleLeft", True),
    ]


def reward_gold_button(anchor, pos):
    """A test video for 20 gold, played through the canvas's AdmobLevelCanvas."""
    clicks = [{"entity": ".", "component": "MenuTiklama", "op": "ButtonTiklamaSesi"},
              {"entity": ".", "component": "AdmobLevelCanvas", "op": "RewardAltinAl"}]
    size = (420, TOUCH)
    return {"name": "OdulAltin", "components": [
        rect(anchor, size, pos),
        {"type": "Image", "fields": {"sprite": "sprites/ui/button_normal.png"}},
        {"type": "Button", "fields": {"onClick": clicks}}],
        "children": [
            image("Icon", "sprites/ui/icon_gold.png", (0, 0.5), (48, 48), (40, 0)),
            label("Text", T("reward_gold"), (0.5, 0.5), (330, TOUCH), (24, 0), 28, DARK, bold=True)]}


def canvas_template():
    c = (0.5, 0.5)
    top_left, top_right, top = (0, 1), (1, 1), (0.5, 1)
    stars = []
    for i, x in enumerate((-100, 0, 100)):
        stars.append(image("Bos%d" % (i + 1), "sprites/ui/star_empty.png", c, (72, 72), (x, 116)))
    for i, x in enumerate((-100, 0, 100)):
        stars.append(image("Yildiz%d" % (i + 1), "sprites/ui/star_full.png", c, (72, 72), (x, 116), active=False))
    # The HUD stands on a strip of its own along the top: values left, the run's gold and the
    # level in the middle, buttons right; the course is drawn below it (HudStrip).
    row = -STRIP / 2
    hud = {"name": "Hud", "components": [full_rect()], "children": [
        image("AltinIcon", "sprites/ui/icon_gold.png", top_left, (48, 48), (40, row)),
        label("AltinText", "0", top_left, (110, 52), (127, row), 34, WHITE, "MiddleLeft", True, HUD_OUTLINE),
        image("FruitIcon", FRUIT_ICON, top_left, (48, 48), (212, row)),
        label("FruitText", "0", top_left, (110, 52), (299, row), 34, WHITE, "MiddleLeft", True, HUD_OUTLINE),
        label("LevelAltinText", "0", top, (100, 56), (0, -34), 44, GOLD, bold=True, outline=HUD_OUTLINE),
        label("LevelLabel", "", top, (110, 32), (0, -80), 24, WHITE, outline=HUD_OUTLINE),
        button("PauseButton", "", "OptionsPanelAc", top_right, (TOUCH, TOUCH), (-10 - TOUCH / 2, row),
               "sprites/ui/pause.png"),
    ]}
    # The strip's band: opaque, from its lower edge up past the window's top, as wide as any
    # window, so the columns' tops above the ceiling never show beside the values.
    strip = [
        {"name": "Strip", "components": [rect(top, (4000, 1000), (0, -STRIP), (0.5, 0)),
                                          {"type": "Image", "fields": {"color": STRIP_COLOUR, "raycastTarget": False}}]},
        {"name": "StripEdge", "components": [rect(top, (4000, 4), (0, -STRIP), (0.5, 1)),
                                               {"type": "Image", "fields": {"color": STRIP_EDGE, "raycastTarget": False}}]},
    ]
    children = [
        # The flap area: the whole screen behind the controls. It takes no pointer, so a tap
        # anywhere that is not a button reaches the hero as the game's tap.
        {"name": "ElTiklama", "components": [full_rect(),
                                              {"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": False}}]},
    ] + strip + [
        hud,
        # Shown for the start countdown, while the level stands frozen; under the panels, so a
        # pause during the countdown reads clearly.
        # One word at a time in one place ("Hazır ol!", then 3, 2, 1), the tap hint beneath it.
        # The big line says when to tap (it pulses), the small one how.
        {"name": "CountDown", "components": [full_rect()], "children": [
            label("Sayi", "3", c, (800, 200), (0, 110), 130, GOLD, bold=True, outline=HUD_OUTLINE),
            label("Hazir", T("get_ready"), c, (800, 200), (0, 110), 96, WHITE, bold=True, outline=HUD_OUTLINE),
            label("NeZaman", T("tap_when"), c, (900, 80), (0, -30), 50, GOLD, bold=True, outline=HUD_OUTLINE),
            touch_hinted(label("Ipucu", T("hint"), c, (900, 50), (0, -95), 30, WHITE, outline=HUD_OUTLINE), "hint"),
        ]},
        # The go word, alone, as time starts to run.
        dict(label("Basla", T("go"), c, (800, 200), (0, 110), 130, GOLD, bold=True, outline=HUD_OUTLINE),
             active=False),
        # The crash's white flash, over the level and under the panels.
        {"name": "Flas", "active": False, "components": [
            full_rect(), {"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": False}}]},
        # The end panels slide in from above; the game-over one once the crash has shown.
        {"name": "PanelKaydirma", "components": [full_rect()], "children": [
            {"name": "GameOver", "components": [full_rect(), {"type": "PanelSlide", "fields": {
                "panel": "./GameOverPanel", "gecikme": 0.5}}]},
            {"name": "LevelEnd", "components": [full_rect(), {"type": "PanelSlide", "fields": {
                "panel": "./LevelEndPanel", "gecikme": 0.15}}]},
        ]},
        panel("OptionsPanel", T("paused"), [
            # Resume counts in 3-2-1 before time runs again.
            button("Devam", T("resume"), "ResumeWithCountIn", c, (360, TOUCH), (0, 150)),
            button("Tekrar", T("restart"), "AyniLeveliAc", c, (360, TOUCH), (0, 58)),
            button("Bolumler", T("levels"), "LevelleriAc", c, (270, TOUCH), (-140, -34)),
            # The character catalogue, through the level's UIManager.
            ui_button("Karakterler", T("characters"), "ShopMenu", c, (270, TOUCH), (140, -34)),
            assist_row("KolayBaslangic", "easyStart", T("easy_start"), ".", "./OptionsPanel/KolayBaslangic", -126),
            touch_hinted({"name": "Tuslar", "components": [
                rect(c, (560, 56), (0, -208)),
                {"type": "Text", "fields": {"text": T("keys"), "fontSize": 22, "color": DARK,
                                            "alignment": "MiddleCenter"}}]}, "keys"),
        ], (620, 580), 30),
        # The run's account as the level-end panel gives it; the running totals stay on the HUD.
        panel("GameOverPanel", T("game_over"), run_summary_rows() + [
            button("Tekrar", T("restart"), "AyniLeveliAc", c, (360, TOUCH), (0, -4)),
            button("Bolumler", T("levels"), "LevelleriAc", c, (360, TOUCH), (0, -96)),
            reward_gold_button(c, (0, -188)),
        ], GAME_OVER, GAME_OVER_Y),
        # The run's best beside the lifetime totals, each row labelled.
        panel("LevelEndPanel", T("level_done"), stars + [
            label("ToplamLabel", T("totals"), c, (160, 40), (-210, 28), 26, DARK, "MiddleRight"),
        ] + totals_rows(52, 4, 46) + [
            label("HighLabel", T("best"), c, (160, 40), (-210, -48), 26, DARK, "MiddleRight"),
            image("HighIcon", FRUIT_ICON, c, (44, 44), (-90, -48)),
            label("HighText", "0", c, (160, 44), (20, -48), 30, BEST, "MiddleLeft", True),
            # One row: the next level in the middle, the other two ways beside it.
            button("Tekrar", T("again"), "AyniLeveliAc", c, (170, TOUCH), (-208, -160)),
            button("Sonraki", T("next_level"), "SonrakiLeveleGec", c, (230, TOUCH), (0, -160)),
            button("Bolumler", T("levels"), "LevelleriAc", c, (170, TOUCH), (208, -160)),
        ], LEVEL_END, LEVEL_END_Y),
    ]
    return {"version": 1, "entity": {
        "name": "Canvas",
        # Laid out for any window from 4:3 to 16:9: the HUD keeps to the corners and the edges.
        "components": [{"type": "Canvas", "fields": {"sortingOrder": 10, "fitWindowShape": True}},
                       {"type": "MenuTiklama", "fields": {"optionsPanel": "./OptionsPanel"}},
                       {"type": "UIManager"},
                       # After MenuTiklama, whose start sets the time scale to 1.
                       {"type": "DelayStartScript", "fields": {"countDown": "./CountDown",
                                                               "pausePanel": "./OptionsPanel"}},
                       {"type": "CountdownDigits", "fields": {"sayac": ".", "yazi": "./CountDown/Sayi",
                                                              "hazir": "./CountDown/Hazir", "basla": "./Basla",
                                                              "ipucu": "./CountDown/NeZaman",
                                                              "baslaSesi": "synth:Basla", "boyut": 130}},
                       # The level stands still while a full-screen ad covers it.
                       {"type": "AdPause"},
                       {"type": "AdmobLevelCanvas", "fields": {"BtnReward": "./GameOverPanel/OdulAltin"}},
                       {"type": "DesktopKeys", "fields": {
                           "kapatmaDugmeleri": ["./OptionsPanel/Devam"],
                           "duraklatmaDugmesi": "./Hud/PauseButton"}},
                       {"type": "Language", "fields": {"tablolar": ["text/level.json", "text/ads.json",
                                                                    "text/language.json"]}}],
        # Over the panels, beside the pause button: the end panels switch too.
        "children": children + [language_buttons((1, 1), (-20 - TOUCH, -(STRIP - TOUCH) / 2), ".")]}}


def assist_row(name, setting, caption, canvas, path, y):
    """An assist's row on a pause panel: its name, and one control showing its state that
    flips it (AssistSwitch shows "Acik" while it is off, "Kapali" while it is on)."""
    def control(child, caption_key, op, sprite):
        return kit_button(child, T(caption_key), [call("ButtonTiklamaSesi", "MenuTiklama", canvas),
                                                  call(op, "AssistSwitch", path)],
                          (150, TOUCH), (190, 0), sprite=sprite, font=26)
    return {"name": name, "components": [
        rect((0.5, 0.5), (560, TOUCH), (0, y)),
        {"type": "AssistSwitch", "fields": {"ayar": setting, "acik": path + "/Acik", "kapali": path + "/Kapali"}}],
        "children": [
            label("Ad", caption, (0.5, 0.5), (340, 70), (-100, 0), 26, DARK, "MiddleLeft", True),
            control("Acik", "switch_is_off", "TurnOn", "button_disabled.png"),
            dict(control("Kapali", "switch_is_on", "TurnOff", "button_normal.png"), active=False),
        ]}
