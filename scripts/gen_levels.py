#!/usr/bin/env python3
"""Writes the flying levels assets/scenes/1.json ... 21.json and their shared templates
(assets/templates/Flying*.json) from one difficulty table.

Run from anywhere: python3 scripts/gen_levels.py [--out ASSETS_DIR] [--quiet]
A level file holds only what differs between levels: course settings, sky and colours.
Everything shared (hero, panels, pieces) comes from the templates. Texts come from
assets/text/level.json, the course's placement constants from assets/flying/course.json (the
same file OyunKontrol reads).
"""
import math

from level_canvas import STRIP, canvas_template, label, sprite, ui_button
from scene_kit import HUD_OUTLINE, TOUCH, RGBA_WHITE as WHITE, Texts, parse_out, read_json, write_template, write_scene

COURSE = read_json("flying", "course.json")
HERO_X = COURSE["heroX"]
COLUMN_X = COURSE["engelX"]            # where the course puts obstacles
DIAMOND_X = COURSE["elmasX"]
OFFSCREEN_LEFT = COURSE["offscreenLeft"]  # a piece past this has left the view
COLUMN_H = COURSE["columnHeight"]
SEGMENT = COURSE["skySegment"]         # sky segment length (bg sprites are 1000 px at 50 px per unit)
T = Texts("level")
SKIN_SLOTS = ["ninja", "maskman", "ali", "can"]

# The ramp: every three levels bring a new look or a new element (a theme, moving columns,
# narrower gaps, a faster course), so that levels 1-21 read as a journey. One row per three
# levels; within its three levels a row still gets a little harder (STEP per level).
#   theme    sky and pieces (sprites/flying/THEME/)
#   speed    course speed, units/s (to the left)
#   kolon    seconds between obstacles
#   gap      gap height in an obstacle
#   range    obstacle centres are drawn from -range .. range (less room for a moving column)
#   kapi     seconds until the door (the level's length)
#   elmas    seconds between diamonds (fewer fruits later on)
#   bob      half the swing of a moving column, units (0: columns stand still)
TIER_KEYS = ("theme", "speed", "kolon", "gap", "range", "kapi", "elmas", "bob")
TIERS = [
    ("day", 1.50, 2.60, 2.8, 0.50, 28.0, 2.4, 0.0),    # 1-3: learning the flap
    ("dusk", 1.65, 2.45, 2.6, 0.70, 34.0, 2.6, 0.0),   # 4-6: evening, a little quicker
    ("night", 1.75, 2.35, 2.4, 0.85, 40.0, 2.8, 0.0),  # 7-9: night, narrower gaps
    ("day", 1.85, 2.25, 2.4, 0.85, 46.0, 3.0, 0.3),    # 10-12: a new day, and the columns move
    ("dusk", 2.15, 2.05, 2.2, 1.00, 52.0, 3.2, 0.3),   # 13-15: a faster course
    ("night", 2.30, 1.95, 2.0, 1.10, 60.0, 3.4, 0.4),  # 16-18: narrower, swinging further
    ("night", 2.55, 1.80, 1.9, 1.20, 68.0, 3.6, 0.4),  # 19-21: the fastest run
]
STEP = dict(speed=0.04, kolon=-0.04, kapi=2.0)
# The free height between the floor and the ceiling strips' contact edges.
FREE_TOP = 2.68
# The hero starts high in the free area, where an untapped fall lasts over a second; the first
# column shows no sooner than FIRST_COLUMN seconds after time starts ("Başla!").
HERO_Y = 1.4
FIRST_COLUMN = 3.2
COURSE_TOP, COURSE_BOTTOM = 3.0, -3.0
# A column's centre when its left edge enters the widest view (the strip and a banner both
# taken, at 16:9: about 6.45 units each side of the middle).
VIEW_RIGHT = 6.9

# One look per theme; the camera's colour fills a window wider than the sky.
CAMERA_COLOURS = {"day": [0.42, 0.66, 0.86, 1], "dusk": [0.86, 0.56, 0.42, 1], "night": [0.10, 0.13, 0.30, 1]}
# Parallax: the share of the course speed each background layer moves at, far to near.
# The near hills are the course's own sky segments (the whole speed), like the ground strips.
LAYERS = [("Bulutlar", "clouds.png", 0.12, -13), ("UzakTepeler", "hills_far.png", 0.4, -12)]


def level_row(n):
    tier = dict(zip(TIER_KEYS, TIERS[(n - 1) // 3]))
    k = (n - 1) % 3
    row = dict(tier)
    for key, step in STEP.items():
        row[key] = tier[key] + step * k
    row["speed"] = round(row["speed"], 2)
    row["kolon"] = round(row["kolon"], 2)
    row["kapi"] = round(row["kapi"], 1)
    # A moving column keeps its gap inside the free area, with room for the hero above or below.
    room = FREE_TOP - row["gap"] / 2 - 0.55 - row["bob"]
    row["range"] = round(min(row["range"], room), 2)
    # The first obstacle waits until it shows FIRST_COLUMN seconds after the start: its timer
    # starts below zero when the plain interval would bring it sooner.
    first = FIRST_COLUMN - (COLUMN_X - VIEW_RIGHT) / row["speed"]
    row["ilkKolon"] = round(min(0.0, row["kolon"] - first), 2)
    # Pools big enough that a piece never comes round again while it is still on screen.
    travel = (COLUMN_X - OFFSCREEN_LEFT) / row["speed"]
    row["kacAdetEngel"] = max(3, math.ceil(travel / row["kolon"]) + 1)
    row["kacAdetElmas"] = max(5, math.ceil((DIAMOND_X - OFFSCREEN_LEFT) / row["speed"] / row["elmas"]) + 1)
    row["camera"] = CAMERA_COLOURS[row["theme"]]
    return row


def column_template_name(theme, gap, bob=0):
    name = "FlyingEngel_%s_%02d" % (theme, round(gap * 10))
    return name + ("_bob%02d" % round(bob * 100) if bob else "")


def themed(theme, name):
    return "sprites/flying/%s/%s" % (theme, name)


# ---------------------------------------------------------------- templates

def box(size, trigger, offset=None):
    fields = {"size": size, "isTrigger": trigger}
    if offset:
        fields["offset"] = offset
    return {"type": "BoxCollider2D", "fields": fields}


def column_template(theme, gap, bob=0):
    half = gap / 2 + COLUMN_H / 2
    swing = [{"type": "ColumnBob", "fields": {"genlik": bob}}] if bob else []
    return {"version": 1, "entity": {
        "name": "Engel", "components": swing,
        "children": [
            {"name": "Ust", "tag": "Enemy", "position": [0, half],
             "components": [sprite(themed(theme, "column_top.png"), 2), box([0.9, COLUMN_H], True)]},
            {"name": "Alt", "tag": "Enemy", "position": [0, -half],
             "components": [sprite(themed(theme, "column_bottom.png"), 2), box([0.9, COLUMN_H], True)]},
            {"name": "Altin", "tag": "Altin", "position": [0, 0],
             "components": [sprite("sprites/flying/gold.png", 3), box([0.4, 0.4], True)]},
        ]}}


def shared_templates():
    t = {}
    t["FlyingElmas"] = {"version": 1, "entity": {
        "name": "Elmas", "tag": "Fruit",
        "components": [sprite("sprites/world/apple.png", 3), box([0.45, 0.45], True)]}}
    # The finish: a door with a contact area over the whole height, so it cannot be flown past.
    # The sparkle where the hero picks up a piece.
    t["FlyingParilti"] = {"version": 1, "entity": {"name": "Parilti", "components": [
        {"type": "ParticleSystem", "fields": {
            "duration": 0.2, "loop": False, "burstCount": 14, "rateOverTime": 0, "startLifetime": [0.25, 0.45],
            "startSpeed": 2.6, "startSize": 0.09, "startColor": [1, 0.92, 0.45, 1], "shapeAngle": 360,
            "sortingOrder": 6}}]}}
    t["FlyingKapi"] = {"version": 1, "entity": {
        "name": "Kapi", "tag": "levelbitsin",
        "components": [sprite("sprites/flying/door.png", 2), box([1.0, 12.0], True)]}}
    t["FlyingGokyuzu"] = {"version": 1, "entity": {
        "name": "Gokyuzu",
        "components": [sprite(themed("day", "hills_near.png"), -10),
                       {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic", "gravityScale": 0}},
                       box([SEGMENT, 6.0], True)]}}
    t["FlyingCanvas"] = canvas_template()
    t["FlyingNinja"] = hero_template()
    t["FlyingBounds"] = bounds_template()
    t["FlyingAudio"] = audio_template()
    t["FlyingAdmob"] = admob_template()
    t["SoundOneShot"] = one_shot_template()
    return t



def hero_template():
    return {"version": 1, "entity": {
        "name": "Ninja", "tag": "Player", "layer": "Player",
        "components": [
            sprite("sprites/hero/ninja_fly_0.png", 5),
            {"type": "Animator", "fields": {"controller": "anim/fly_ninja.json"}},
            # A flap is Δv = 100 / mass × 0.02 = 3 units/s and rises 0.7 under 0.66 of gravity;
            # an untapped hero falls from its start to the floor in 1.09 s.
            {"type": "Rigidbody2D", "fields": {"mass": 0.66, "gravityScale": 0.66, "freezeRotation": True}},
            box([0.5, 0.5], False),
            {"type": "Ninja", "fields": {"toplamaEfekti": "FlyingParilti"}},
            {"type": "CrashFeedback"},
            # Dresses the hero in the skin chosen in the market (slots: Ninja, MaskMan, Ali, Can).
            {"type": "PlayerSelect", "fields": {
                "anim": ".", "spriteRenderer": ".",
                "playersController": ["anim/fly_%s.json" % s for s in SKIN_SLOTS],
                "playersRenderer": ["sprites/hero/%s_fly_0.png" % s for s in SKIN_SLOTS]}}]}}


def bounds_template():
    # The floor ends the run like an obstacle; the ceiling only holds the hero in the view. Their
    # pictures are strips that scroll in the level (layer()), apart from these still colliders.
    return {"version": 1, "entity": {
        "name": "Bounds",
        "children": [
            {"name": "Zemin", "tag": "Enemy", "position": [0, -3.0],
             "components": [box([40, 0.64], True)]},
            {"name": "Tavan", "tag": "Ground", "position": [0, 3.0],
             "components": [box([40, 0.64], False)]},
        ]}}


def audio_template():
    clips = ["Jump", "BoxVurmaSes", "altinSes", "fruitSes", "LevelSonu", "Button", "Olme", "KapiAcma",
             "KalkanAlma", "KursunAlma", "KursunAtma", "KursunPatlama", "RekatAlma", "CanAzalma"]
    fields = {"soundTemplate": "SoundOneShot"}
    fields.update({c: "synth:" + c for c in clips})
    return {"version": 1, "entity": {"name": "AudioManager", "components": [{"type": "AudioManager", "fields": fields}]}}


def admob_template():
    # The first one lives on across loads; later copies leave the role to it.
    # The banner sits over the floor strip, clear of the counters at the top.
    return {"version": 1, "entity": {"name": "Admob", "components": [
        {"type": "Admob", "fields": {"position": "Bottom"}}]}}


def one_shot_template():
    # Every one-shot effect follows the in-game sound switch.
    return {"version": 1, "entity": {"name": "SoundOneShot",
                                     "components": [{"type": "AudioSource"}, {"type": "SesKontrolicSes"}]}}


def main():
    out, quiet = parse_out(__doc__)
    rows = [level_row(n) for n in range(1, 22)]
    for name, data in shared_templates().items():
        write_template(out, name, data)
    for theme, gap, bob in sorted({(r["theme"], r["gap"], r["bob"]) for r in rows}):
        write_template(out, column_template_name(theme, gap, bob), column_template(theme, gap, bob))
    for n, r in enumerate(rows, start=1):
        write_scene(out, "%d" % n, level_scene(n, r), quiet=True)
    if quiet:
        return
    print("level theme speed kolon gap range bob kapi elmas first engel/elmas pools")
    for n, r in enumerate(rows, start=1):
        print("%5d %5s %5.2f %5.2f %3.1f %5.2f %3.1f %5.1f %5.2f %5.2f %d/%d" % (
            n, r["theme"], r["speed"], r["kolon"], r["gap"], r["range"], r["bob"], r["kapi"], r["elmas"],
            r["ilkKolon"], r["kacAdetEngel"], r["kacAdetElmas"]))


# ---------------------------------------------------------------- scenes

def layer(name, picture, share, order, y=0):
    """Two copies of a picture side by side, drifting at a share of the course speed."""
    return {"name": name, "position": [0, y],
            "components": [{"type": "ParallaxLayer", "fields": {"referans": "Sky/Segment1", "oran": share,
                                                                 "uzunluk": SEGMENT}}],
            "children": [{"name": "Segment%d" % (i + 1), "position": [i * SEGMENT, 0],
                          "components": [sprite(picture, order)]} for i in range(2)]}


def backdrop(theme):
    still = {"name": "Gokyuzu", "components": [sprite(themed(theme, "sky.png"), -14)]}
    return {"name": "Backdrop", "children": [still] + [
        layer(name, themed(theme, picture), share, order) for name, picture, share, order in LAYERS] + [
        layer("Zemin", themed(theme, "floor.png"), 1.0, 4, -3.0),
        layer("Tavan", themed(theme, "ceiling.png"), 1.0, 4, 3.0)]}


def coin_row(segment):
    """The rifle shop's coins ride a sky segment; like every course piece they are triggers, so
    only the hero (the one solid body in the sky) collects them."""
    coins = []
    for i in range(6):
        x = -7.5 + i * 3.0 + (1.5 if segment == 2 else 0)
        coins.append({"name": "Coin%d" % (i + 1), "template": "CoinScript",
                      "position": [x + (SEGMENT if segment == 2 else 0), round(1.2 * math.sin(i * 1.1 + segment), 2)]})
    return coins


def play_scene_extras(scene):
    """Level "1" is the rifle shop's play scene: coins, the money label, the shop button, the
    rifle the hero carries once bought, and the chosen catalogue character on the HUD."""
    ents = {e["name"]: e for e in scene["entities"]}
    for k, seg in ((1, "Segment1"), (2, "Segment2")):
        segment = [c for c in ents["Sky"]["children"] if c["name"] == seg][0]
        segment["children"] = [dict(c, position=[c["position"][0] - (SEGMENT if k == 2 else 0), c["position"][1]])
                               for c in coin_row(k)]
    ents["Ninja"]["children"] = [{"name": "Rifle", "position": [0.05, -0.12], "scale": [0.22, 0.22],
                                  "active": False, "components": [sprite("sprites/shop/rifle.png", 6)]}]
    top_left = (0, 1)
    hud = [c for c in ents["Canvas"]["children"] if c["name"] == "Hud"][0]
    # Two rows on the strip's left: the totals over the character and its money.
    up, down = -28, -77
    moved = [("AltinIcon", 40, 44), ("AltinText", 127, 110), ("FruitIcon", 212, 44), ("FruitText", 299, 110)]
    hud["children"] += [{"name": name, "components": [{"type": "RectTransform", "fields": {
        "sizeDelta": [w, 44], "anchoredPosition": [x, up]}}]} for name, x, w in moved]
    # The portrait (a Karakter template, placed at (50, -162) from its parent's top-left corner)
    # at the lower row's start, the money right of it.
    portrait = (40, down)
    hud["children"] += [
        label("MoneyText", T("money", n=0), top_left, (250, 44), (200, down), 28, WHITE, "MiddleLeft", True,
              HUD_OUTLINE),
        ui_button("ShopButton", T("shop"), "gotoShop", (1, 1), (130, TOUCH), (-288 - 65, -STRIP / 2),
                  "GameControlScript", "GameController", canvas="Canvas"),
        {"name": "Karakter", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                 "sizeDelta": [0, 0],
                                                 "anchoredPosition": [portrait[0] - 50, portrait[1] + 162]}},
            {"type": "PlayerCreator", "fields": {
                "playerTemplates": ["Karakter0", "Karakter1", "Karakter2", "Karakter3"]}}]},
    ]
    ents["GameController"]["components"].append({"type": "GameControlScript", "fields": {
        "moneyText": "Canvas/Hud/MoneyText", "rifle": "Ninja/Rifle",
        "moneyPrefix": T("money_prefix"), "moneySuffix": "$"}})
    return scene


def level_scene(n, r):
    scene = level_scene_base(n, r)
    return play_scene_extras(scene) if n == 1 else scene


def level_scene_base(n, r):
    near = themed(r["theme"], "hills_near.png")
    return {"version": 1, "entities": [
        {"name": "Main Camera", "position": [0, 0],
         "components": [{"type": "Camera", "fields": {"backgroundColor": r["camera"]}},
                        {"type": "HudStrip", "fields": {"stripHeight": STRIP, "courseTop": COURSE_TOP,
                                                        "courseBottom": COURSE_BOTTOM}}]},
        backdrop(r["theme"]),
        {"name": "Sky", "children": [
            {"name": "Segment1", "template": "FlyingGokyuzu", "position": [0, 0],
             "components": [sprite(near, -10)]},
            {"name": "Segment2", "template": "FlyingGokyuzu", "position": [SEGMENT, 0],
             "components": [sprite(near, -10)]},
        ]},
        {"name": "GameController", "tag": "GameController",
         "components": [{"type": "OyunKontrol", "fields": {
             "gokyuzuBir": "Sky/Segment1", "gokyuzuIki": "Sky/Segment2",
             "arkaPlanHiz": -r["speed"],
             "engel": column_template_name(r["theme"], r["gap"], r["bob"]), "kacAdetEngel": r["kacAdetEngel"],
             "degisimZamanKolon": r["kolon"], "degisimZaman": r["ilkKolon"],
             "KolonAltHiza": -r["range"], "KolonÜstHiza": r["range"],
             "elmas": "FlyingElmas", "kacAdetElmas": r["kacAdetElmas"],
             "degisimZamanElmasLevel": r["elmas"],
             "Kapi": "FlyingKapi", "kacAdetKapi": 2,
             "degisimZamanKapiLevel": r["kapi"]}}]},
        {"name": "Ninja", "template": "FlyingNinja", "position": [HERO_X, HERO_Y],
         "components": [{"type": "Ninja", "fields": {
             "toplamAltin": "Canvas/Hud/AltinText", "toplamFruit": "Canvas/Hud/FruitText",
             "levelEkranAltiin": "Canvas/Hud/LevelAltinText",
             "LevelSonuHighAltinText": "Canvas/LevelEndPanel/HighText",
             "oyunSonuAltinText": "Canvas/LevelEndPanel/AltinText",
             "oyunSonuFruitText": "Canvas/LevelEndPanel/FruitText",
             "ElTiklama": "Canvas/ElTiklama",
             "oyunSonuPanel": "Canvas/LevelEndPanel", "GameOverPanel": "Canvas/GameOverPanel",
             "pausePanel": "Canvas/OptionsPanel"}},
             {"type": "CrashFeedback", "fields": {"flas": "Canvas/Flas", "kamera": "Main Camera"}}]},
        {"name": "Bounds", "template": "FlyingBounds"},
        {"name": "AudioManager", "template": "FlyingAudio"},
        # The level's own music loop, under the music switch.
        {"name": "Muzik", "components": [
            {"type": "AudioSource", "fields": {"clip": "synth:MuzikLevel", "loop": True, "playOnAwake": True,
                                               "volume": 0.5}},
            {"type": "SesKontrol"}]},
        {"name": "Admob", "template": "FlyingAdmob"},
        {"name": "Canvas", "template": "FlyingCanvas", "children": [
            {"name": "Hud", "children": [{"name": "LevelLabel", "components": [
                {"type": "Text", "fields": {"text": T("level_label", n=n)}}]}]},
            {"name": "GameOverPanel", "components": [{"type": "GameOverSummary", "fields": {
                "ninja": "Ninja", "runGoldText": "Canvas/GameOverPanel/AltinText",
                "runFruitText": "Canvas/GameOverPanel/FruitText", "bestText": "Canvas/GameOverPanel/HighText"}}]},
            {"name": "LevelEndPanel", "components": [{"type": "StarDisplay", "fields": {
                "ninja": "Ninja",
                "yildizlar": ["Canvas/LevelEndPanel/Yildiz1", "Canvas/LevelEndPanel/Yildiz2",
                              "Canvas/LevelEndPanel/Yildiz3"]}}]},
        ]},
    ]}


if __name__ == "__main__":
    main()
