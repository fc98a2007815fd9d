#!/usr/bin/env python3
"""Writes the practice yard "Antrenman": its scene, its Tiled map (levels/Antrenman.tmj), the
heroes of its stations (templates Yard*.json) and their animation controllers (anim/yard_*.json).

Run from anywhere: python3 scripts/gen_yard.py [--out ASSETS_DIR] [--quiet]
The yard is a row of stations walled off from each other, one hero and one controller each:
a stretch of ground with two ledges, a numbered sign, and the station's hint and on-screen
controls on the canvas, shown while that station is the chosen one. Texts come from
assets/text/Antrenman.json.
"""
from scene_kit import (ACCENT, BANNER_STRIP, TOUCH, Texts, button, call, image, language, language_buttons, node, parse_out,
                       rect, text, write_json, write_scene, write_template)
from yard_anim import cat_controller, frames, girl_controller, move_controller, ninja_controller, running_controller

T = None  # the yard's text table, loaded in main()

# ---------------------------------------------------------------- the map

TILE = 0.5          # world units per tile (64 px tiles at 128 px per unit)
STATION_TILES = 24  # tiles per station, its left wall included
LEFT = 2            # tiles of wall at the map's left edge
FLOOR = 3           # the floor's height in tiles
WALL = 9            # a station wall's height in tiles (too high to jump over)
MAP_H = 16

GRASS, DIRT, BRICK = 1, 5, 9

# Each station's hero climbs a two-step stair of ledges: every step is at most three quarters of
# what the controller's own jump reaches (the figures below, the components' defaults), so the
# station's hero can stand on each ledge; no step is higher than two tiles. The cat and the girl
# do not climb: their stations have no ledges.
GRAVITY = 9.81 * 0.6  # the yard heroes' gravity scale
JUMP, DOUBLE_JUMP = 3.7, 2.5


def reach(kind):
    """How high the hero's feet get above where it jumped from, world units."""
    single = JUMP ** 2 / (2 * GRAVITY)
    if kind == "double":  # the air jump sets the speed again, best at the top of the first
        return single + DOUBLE_JUMP ** 2 / (2 * GRAVITY)
    if kind == "add":  # the air jump adds its speed to what is left of the first
        return (JUMP + DOUBLE_JUMP) ** 2 / (2 * GRAVITY)
    if kind == "every":  # a jump on every press, in the air too: as high as the player likes
        return float("inf")
    return single


def stair(kind, first=10, widths=(4, 5)):
    """Two ledges side by side, each a step above the one before: (first col, last col, height)."""
    step = max(1, int(min(2 * TILE, 0.75 * reach(kind)) / TILE))
    ledges, col = [], first
    for k, w in enumerate(widths):
        ledges.append((col, col + w - 1, step * (k + 1)))
        col += w
    return ledges


# name, template, sprite skin, the station's text key, ledges as (first col, last col, height)
# in the station's own tiles, on-screen controls ("" for keys only).
STATIONS = [
    ("Keyboard", "YardKeyboardHero", "maskman", "keyboard", stair("double"), ""),
    ("Axis", "YardAxisHero", "ali", "axis", stair("single"), ""),
    ("Buttons", "YardButtonHero", "can", "buttons", stair("add"), "buttons"),
    ("Joystick", "YardJoystickHero", "ninja", "joystick", stair("double"), "joystick"),
    ("Ninja", "YardNinjaHero", "ninja", "ninja", stair("every"), "ninja"),
    ("Cat", "YardCat", "cat", "cat", [], ""),
    ("Girl", "YardGirl", "girl", "girl", [], ""),
]
CAT = 5
TOUCH_STATION = 2  # the first station a finger can drive: where a touch screen starts
HERO_COL = 4        # where a station's hero stands, in its tiles
FIRE_COLS = [8, 14, 19]
MAP_W = LEFT + STATION_TILES * len(STATIONS) + 1


def station_x(i, col):
    """World x of the centre of tile `col` of station i."""
    return (LEFT + STATION_TILES * i + col + 0.5) * TILE


def floor_y(height=FLOOR):
    return height * TILE


def tile_map():
    grid = [[0] * MAP_W for _ in range(MAP_H)]

    def column(x, top, tile=None):
        # Tiles from the ground up to `top` (in tiles): grass on top, dirt below.
        for h in range(top):
            grid[MAP_H - 1 - h][x] = tile or (GRASS if h == top - 1 else DIRT)

    for x in range(MAP_W):
        column(x, FLOOR)
    for x in range(LEFT):
        column(x, MAP_H, BRICK)
    for i, (_, _, _, _, ledges, _) in enumerate(STATIONS):
        x0 = LEFT + STATION_TILES * i
        if i > 0:
            column(x0, WALL, BRICK)
        for first, last, h in ledges:
            for x in range(x0 + first, x0 + last + 1):
                column(x, FLOOR + h)
    column(MAP_W - 1, MAP_H, BRICK)

    ground = {"id": 1, "name": "Zemin", "type": "tilelayer", "width": MAP_W, "height": MAP_H, "x": 0, "y": 0,
              "opacity": 1, "visible": True, "data": [g for row in grid for g in row],
              "properties": [{"name": "solid", "type": "bool", "value": True},
                             {"name": "tag", "type": "string", "value": "Ground"},
                             {"name": "layer", "type": "string", "value": "Ground"}]}
    far = {"id": 2, "name": "UzakTepeler", "type": "imagelayer", "image": "../sprites/world/bg_far.png",
           "offsetx": 0, "offsety": 160, "parallaxx": 0.2, "parallaxy": 1, "repeatx": True, "opacity": 1,
           "visible": True, "x": 0, "y": 0, "properties": [{"name": "pixelsPerUnit", "type": "float", "value": 64}]}
    near = dict(far, id=3, name="YakinTepeler", image="../sprites/world/bg_near.png", offsety=220, parallaxx=0.5)
    return {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": MAP_W, "height": MAP_H, "tilewidth": 64, "tileheight": 64,
            "infinite": False, "nextlayerid": 4, "nextobjectid": 1, "compressionlevel": -1,
            "properties": [{"name": "pixelsPerUnit", "type": "float", "value": 128}],
            "tilesets": [{"firstgid": 1, "source": "gezi.tsj"}], "layers": [far, near, ground]}


# ---------------------------------------------------------------- heroes

def body(mass=1, gravity=0.6):
    return {"type": "Rigidbody2D", "fields": {"gravityScale": gravity, "freezeRotation": True, "mass": mass,
                                              "canSleep": False}}


def hero_box(size=(0.4, 0.66), offset=(0, -0.05)):
    return {"type": "BoxCollider2D", "fields": {"size": list(size), "offset": list(offset), "friction": 0}}


def ground_sensor():
    return {"name": "Ayak", "components": [
        {"type": "BoxCollider2D", "fields": {"size": [0.34, 0.08], "isTrigger": True, "offset": [0, -0.38]}},
        {"type": "CheckGround"}]}


def hero(name, skin, controller, components, children=(), collider=None, mass=1, gravity=0.6):
    return {"version": 1, "entity": {
        "name": name, "tag": "Player", "layer": "Player",
        "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": frames(skin, "idle")[0], "sortingOrder": 10}},
            {"type": "Animator", "fields": {"controller": "anim/%s.json" % controller}},
            body(mass, gravity), collider or hero_box(),
            {"type": "AudioSource", "fields": {"clip": "synth:Jump"}}, {"type": "SesKontrolicSes"}] + components,
        "children": list(children)}}


def dust(name, x):
    """Puffs behind the feet while the keyboard hero runs on the ground (shown by PlayerMove)."""
    return {"name": name, "position": [x, -0.36], "active": False, "components": [
        {"type": "ParticleSystem", "fields": {"sprite": "sprites/particles/dot.png", "loop": True, "duration": 1,
                                              "rateOverTime": 16, "startLifetime": [0.2, 0.35], "startSpeed": 0.5,
                                              "startSize": 0.07, "startColor": [0.85, 0.72, 0.52, 0.9],
                                              "shapeAngle": 70, "sortingOrder": 9}}]}


def hero_templates():
    return {
        "YardKeyboardHero": hero("Keyboard", "maskman", "yard_move_maskman", [
            {"type": "PlayerMove", "fields": {"spriteRenderer": ".", "animator": ".", "betterJump": True,
                                              "dustLeft": "./DustLeft", "dustRight": "./DustRight"}}],
            [ground_sensor(), dust("DustLeft", -0.16), dust("DustRight", 0.16)]),
        "YardAxisHero": hero("Axis", "ali", "yard_running_ali", [
            {"type": "PlayerMovement", "fields": {"speed": 100}}, {"type": "PlayerRotation"},
            {"type": "PlayerAnimationController"}], [ground_sensor()]),
        "YardButtonHero": hero("Buttons", "can", "yard_move_can", [
            {"type": "PlayerButtonMove", "fields": {"spriteRenderer": ".", "animator": "."}}],
            # The ground probe: the line cast from the hero's centre ends just under its feet.
            [{"name": "CheckGround", "position": [0, -0.45]}]),
        "YardJoystickHero": hero("Joystick", "ninja", "yard_move_ninja", [
            {"type": "PlayerMoveJoystick", "fields": {"spriteRenderer": ".", "animator": "."}}],
            [ground_sensor()]),
        "YardNinjaHero": hero("Ninja", "ninja", "yard_ninja", [{"type": "PlayerNinjaMove"}]),
        "YardCat": hero("Cat", "cat", "yard_cat", [{"type": "Cat"}],
                        collider=hero_box((0.56, 0.4), (0, -0.1)), gravity=1),
        "YardGirl": hero("Girl", "girl", "yard_girl", [{"type": "MoveGirlScript"}]),
    }


def fire(i, col):
    return {"name": "Fire", "position": [station_x(CAT, col), floor_y() + 0.17],
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/yard/fire.png", "sortingOrder": 5}},
                           {"type": "BoxCollider2D", "fields": {"size": [0.4, 0.3], "isTrigger": True}}]}


# ---------------------------------------------------------------- the canvas

CONTROL = 120
CONTROL_Y = BANNER_STRIP + 14 + CONTROL // 2  # clear of the banner strip


def control(name, sprite, anchor, pos, fields):
    return node(name, [rect((CONTROL, CONTROL), pos, anchor), image(sprite), {"type": "Button"},
                       {"type": "OnScreenControl", "fields": fields}])


# The top of the screen: the back button, the title and the language switch in one row, the
# station buttons in a row under it, the chosen one's mark and its hint below.
TOP_ROW_Y = -10 - TOUCH // 2
STATION_ROW_Y = -10 - TOUCH - 10 - TOUCH // 2
MARK_Y = -10 - 2 * TOUCH - 10 - 8


def hint(key):
    # Stations whose hint names keys have a "_touch" row naming the touches (or saying where
    # the touch stations are), shown on a touch screen.
    extra = [{"type": "TouchHint", "fields": {"textKey": "Antrenman." + key}}] if key + "_touch" in T.rows else []
    return node("Ipucu", [rect((920, 72), (0, MARK_Y - 8 - 36), (0.5, 1)),
                          text(T(key), 26, bold=True, outlineColor=[0.05, 0.07, 0.12, 0.85])] + extra)


# The station row fits a 4:3 window (960 reference pixels wide), each button a finger wide.
BUTTON_W, BUTTON_GAP = 126, 8


def button_x(i):
    return -(len(STATIONS) - 1) * (BUTTON_W + BUTTON_GAP) / 2 + i * (BUTTON_W + BUTTON_GAP)


def station_ui(i):
    name, _, _, key, _, controls = STATIONS[i]
    hero_path = name
    # A bar under the chosen station's button marks it.
    mark = node("Secim", [rect((BUTTON_W - 20, 8), (button_x(i), MARK_Y + 4), (0.5, 1)), image(color=ACCENT, raycast=False)])
    kids = [mark, hint(key + "_hint")]
    left, right = (0, 0), (1, 0)
    if controls == "buttons":
        move = lambda v: call("MobileMove", "PlayerButtonMove", hero_path, v)
        kids += [control("Sol", "sprites/ui/btn_left.png", left, (90, CONTROL_Y), {"onPress": [move(-1)], "onRelease": [move(0)]}),
                 control("Sag", "sprites/ui/btn_right.png", left, (230, CONTROL_Y), {"onPress": [move(1)], "onRelease": [move(0)]}),
                 control("Zipla", "sprites/ui/btn_jump.png", right, (-90, CONTROL_Y),
                         {"onPress": [call("Jump", "PlayerButtonMove", hero_path)]})]
    elif controls == "joystick":
        stick = node("Stick", [rect((220, 220), (170, BANNER_STRIP + 14 + 110), left), image("joystick_base.png"),
                               {"type": "OnScreenJoystick", "fields": {"knob": "Canvas/Stations/Joystick/Stick/Knob"}}],
                     [node("Knob", [rect((100, 100)), image("joystick_knob.png", raycast=False)])])
        kids += [stick, control("Zipla", "sprites/ui/btn_jump.png", right, (-90, CONTROL_Y),
                                {"onPress": [call("Jump", "PlayerMoveJoystick", hero_path)]})]
    elif controls == "ninja":
        kids += [control("Sol", "sprites/ui/btn_left.png", left, (90, CONTROL_Y), {"axis": "Horizontal", "axisValue": -1}),
                 control("Sag", "sprites/ui/btn_right.png", left, (230, CONTROL_Y), {"axis": "Horizontal", "axisValue": 1}),
                 control("Zipla", "sprites/ui/btn_jump.png", right, (-90, CONTROL_Y), {"button": "Jump"})]
    return node(name, [rect(None, stretch=True)], kids, active=False)


def canvas():
    choose = [button("Sec%d" % (i + 1), T(s[3]),
                     [call("ButtonTiklamaSesi", "MenuTiklama", "Canvas"), call("Choose", "PracticeYard", "Antrenman", i)],
                     (BUTTON_W, TOUCH), (button_x(i), STATION_ROW_Y), (0.5, 1), font=22)
              for i, s in enumerate(STATIONS)]
    top = [node("Baslik", [rect((400, 50), (0, TOP_ROW_Y), (0.5, 1)), text(T("title"), 34, bold=True,
                                                                     outlineColor=[0.05, 0.07, 0.12, 0.85])]),
           button("Geri", T("back"), [call("ButtonTiklamaSesi", "MenuTiklama", "Canvas"),
                                      call("LevelleriAc", "MenuTiklama", "Canvas")],
                  (180, TOUCH), (16 + 90, TOP_ROW_Y), (0, 1), font=24),
           language_buttons(anchor=(1, 1), pos=(-16, -10))]
    stations = node("Stations", [rect(None, stretch=True)], [station_ui(i) for i in range(len(STATIONS))])
    return node("Canvas", [{"type": "Canvas", "fields": {"sortingOrder": 10, "fitWindowShape": True}},
                           {"type": "MenuTiklama"}],
                top + choose + [stations])


# ---------------------------------------------------------------- the scene

def sign(i):
    return {"name": "Tabela%d" % (i + 1), "position": [station_x(i, 1.5), floor_y() + 0.4],
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/world/sign.png", "sortingOrder": 2}}],
            "children": [{"name": "No", "position": [0, 0.12],
                          "components": [{"type": "WorldText", "fields": {
                              "text": str(i + 1), "fontSize": 30, "bold": True, "color": [0.3, 0.18, 0.08, 1],
                              "sortingOrder": 3}}]}]}


def scene():
    width = MAP_W * TILE
    heroes = []
    for i, (name, template, _, _, _, _) in enumerate(STATIONS):
        heroes.append({"name": name, "template": template, "position": [station_x(i, HERO_COL), floor_y() + 0.45]})
    joystick = [h for h in heroes if h["name"] == "Joystick"][0]
    joystick["components"] = [{"type": "PlayerMoveJoystick", "fields": {"joystick": "Canvas/Stations/Joystick/Stick"}}]
    yard = {"name": "Antrenman", "components": [{"type": "PracticeYard", "fields": {
        "heroes": [s[0] for s in STATIONS],
        "controls": ["Canvas/Stations/" + s[0] for s in STATIONS],
        "camera": "Main Camera", "catStation": CAT, "catTemplate": "YardCat", "touchStation": TOUCH_STATION,
        "catStart": [station_x(CAT, HERO_COL), floor_y() + 0.45]}}]}
    camera = {"name": "Main Camera", "position": [5.34, 3], "components": [
        {"type": "Camera", "fields": {"backgroundColor": [0.6, 0.84, 0.96, 1]}},
        {"type": "FollowCamera", "fields": {"target": "Keyboard", "offset": [2.2, 1.2], "smoothing": 0.12,
                                            "bounded": True, "minPosition": [5.34, 3],
                                            "maxPosition": [width - 5.34, 3]}}]}
    fires = [fire(k, col) for k, col in enumerate(FIRE_COLS)]
    signs = [sign(i) for i in range(len(STATIONS))]
    return {"version": 1, "map": "levels/Antrenman.tmj",
            "entities": [camera, {"name": "AudioManager", "template": "FlyingAudio"}, yard] + heroes + fires + signs
                        + [language("Antrenman"), canvas()]}


def main():
    global T
    out, quiet = parse_out(__doc__)
    T = Texts("Antrenman")
    write_json(out.path("levels", "Antrenman.tmj"), tile_map())
    controllers = {"yard_move_maskman": move_controller("maskman"), "yard_move_can": move_controller("can"),
                   "yard_move_ninja": move_controller("ninja"), "yard_running_ali": running_controller("ali"),
                   "yard_ninja": ninja_controller(), "yard_cat": cat_controller(), "yard_girl": girl_controller()}
    for name, doc in controllers.items():
        write_json(out.path("anim", name + ".json"), doc)
    for name, doc in hero_templates().items():
        write_template(out, name, doc, quiet)
    write_scene(out, "Antrenman", scene(), quiet)


if __name__ == "__main__":
    main()
