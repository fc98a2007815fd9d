"""The shared kit of the scene generators (gen_levels.py, gen_menus.py, gen_screens.py).

It holds what every generated screen has in common: where files go, how they are written,
the text tables of assets/text, the UI building blocks (rects, texts, images, buttons,
panels), the colours, and the strip a banner ad may cover.

A generator builds plain dicts with these helpers and hands them to write_scene or
write_template. Every generator takes `--out DIR` (default: the repository's assets/), so a
test can regenerate into a temporary folder and compare.

UI layout is in the canvas's reference pixels (1280x720, y up, anchors 0-1).
"""
import argparse
import json
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
UI = "sprites/ui/"

# ---------------------------------------------------------------- colours

WHITE = "#ffffff"
BG = "#1d3557"
PANEL_TEXT = "#1d3557"
ACCENT = "#ffd166"
# The level canvas writes colours as RGBA lists.
RGBA_WHITE = [1, 1, 1, 1]
RGBA_DARK = [0.12, 0.12, 0.16, 1]
RGBA_GOLD = [1, 0.84, 0.3, 1]
# Outline of text drawn over the moving sky, so it reads on white clouds too.
HUD_OUTLINE = [0.05, 0.07, 0.12, 0.85]

# ---------------------------------------------------------------- the banner

# A banner ad is 50 dp tall on the phone; on the reference canvas it takes this strip at the
# bottom (the test network draws it at the same height). No control sits in it on any screen
# that can show a banner.
BANNER_STRIP = 96


# ---------------------------------------------------------------- output

class Out:
    """Where a run of a generator writes: assets/ or the folder given with --out."""

    def __init__(self, root=ASSETS):
        self.root = root

    def path(self, *parts):
        p = os.path.join(self.root, *parts)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        return p


def parse_out(description):
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--out", default=ASSETS, help="assets folder to write into (default: the repository's)")
    ap.add_argument("--quiet", action="store_true", help="no list of written files")
    args = ap.parse_args()
    return Out(args.out), args.quiet


def write_json(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_scene(out, name, doc, quiet=False):
    path = out.path("scenes", name + ".json")
    write_json(path, doc)
    if not quiet:
        print("wrote", os.path.relpath(path, out.root))


def write_template(out, name, doc, quiet=False):
    write_json(out.path("templates", name + ".json"), doc)


def read_json(*parts):
    with open(os.path.join(ASSETS, *parts), encoding="utf-8") as f:
        return json.load(f)


# ---------------------------------------------------------------- text tables

class Texts:
    """One table of assets/text: t("key") is the Turkish form, the language screens are built
    in; the English form stays in the table for the language switch."""

    def __init__(self, table):
        self.table = table
        doc = read_json("text", table + ".json")
        self.rows = doc["texts"]

    def __call__(self, key, **values):
        row = self.rows.get(key)
        if row is None or "tr" not in row or "en" not in row:
            raise KeyError('assets/text/%s.json has no "%s" with both "tr" and "en"' % (self.table, key))
        s = row["tr"]
        for k, v in values.items():
            s = s.replace("{%s}" % k, str(v))
        if re.search(r"\{\w+\}", s):
            raise KeyError('assets/text/%s.json "%s": no value for %s' % (self.table, key, s))
        return s


# ---------------------------------------------------------------- UI blocks (menu style)

def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    f = {"anchorMin": [0, 0] if stretch else list(anchor), "anchorMax": [1, 1] if stretch else list(anchor),
         "pivot": list(pivot), "sizeDelta": [0, 0] if stretch else list(size), "anchoredPosition": list(pos)}
    return {"type": "RectTransform", "fields": f}


def text(s, size=34, color=WHITE, bold=False, align="MiddleCenter", **extra):
    f = {"text": s, "fontSize": size, "color": color, "alignment": align, "bold": bold}
    f.update(extra)
    return {"type": "Text", "fields": f}


def image(sprite=None, color=None, raycast=True):
    f = {}
    if sprite:
        # A bare file name is a UI sprite; a path is taken as it is.
        f["sprite"] = sprite if "/" in sprite else UI + sprite
    if color:
        f["color"] = color
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def call(op, component, entity, arg=None):
    c = {"entity": entity, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


# Room a caption keeps from each side of its button (reference pixels): past the rounded ends.
CAPTION_MARGIN = 14

# The least width and height of anything a finger presses (reference pixels): a phone held
# sideways shows the 720 reference rows in about 390 CSS pixels, and a fingertip needs 44 of
# them, which is 82 rows; 84 leaves a little to spare.
TOUCH = 84


def label(s, size=34, color=WHITE, name="Text"):
    r = rect(None, stretch=True)
    r["fields"]["sizeDelta"] = [-2 * CAPTION_MARGIN, -4]
    return {"name": name, "components": [r, text(s, size, color, bold=True)]}


def node(name, components, children=None, active=True):
    e = {"name": name, "components": components}
    if children:
        e["children"] = children
    if not active:
        e["active"] = False
    return e


def button(name, caption, on_click, size=(360, TOUCH), pos=(0, 0), anchor=(0.5, 0.5), sprite="button_normal.png",
           extra=None, children=None, interactable=True, font=32, active=True):
    """A sprite button with a centred caption; on_click is the list of calls it makes."""
    b = {"onClick": list(on_click)}
    if not interactable:
        b["interactable"] = False
    comps = [rect(size, pos, anchor), image(sprite), {"type": "Button", "fields": b}] + (extra or [])
    kids = ([label(caption, font)] if caption else []) + (children or [])
    return node(name, comps, kids, active)


def background(color=BG):
    return node("Background", [rect(None, stretch=True), image(color=color, raycast=False)])


def title(s, y=-30, size=56):
    # Narrower than a 4:3 window (960 reference pixels wide).
    return node("Title", [rect((900, 90), (0, y), (0.5, 1), (0.5, 1)), text(s, size, bold=True)])


def blocker(shade=0):
    """A panel's first child: it covers the whole window under the panel's own controls, so
    while the panel is open a press beside it reaches nothing behind (panels are modal)."""
    return node("Perde", [rect((4000, 4000)), image(color=[0, 0, 0, shade])])


def panel(name, heading, body, close, size=(760, 520), extra=None, children=None, close_caption="Kapat"):
    """A centred, modal panel, hidden in the scene, with a heading, a body text and a close
    button (close: the call list of the close button). Put it after everything it covers."""
    kids = [blocker(), node("Heading", [rect((size[0] - 60, 70), (0, -20), (0.5, 1), (0.5, 1)),
                             text(heading, 40, PANEL_TEXT, True)])]
    if body:
        kids.append(node("Body", [rect((size[0] - 80, size[1] - 220), (0, 10)),
                                  text(body, 28, PANEL_TEXT, align="UpperCenter")]))
    kids += children or []
    kids.append(button("Kapat", close_caption, close, (240, TOUCH), (0, 44), (0.5, 0)))
    return node(name, [rect(size), image("panel.png")] + (extra or []), kids, active=False)


# ---------------------------------------------------------------- any window shape

# A canvas laid out for any window from 4:3 to 16:9: it takes the window's shape (960
# reference pixels wide at 4:3), so rows are laid out for 960 and share out the width.
FITTING_CANVAS = {"type": "Canvas", "fields": {"fitWindowShape": True}}


def fitting_canvas(sorting_order=None):
    f = {"fitWindowShape": True}
    if sorting_order is not None:
        f["sortingOrder"] = sorting_order
    return {"type": "Canvas", "fields": f}


# ---------------------------------------------------------------- language switch

LANG = "Dil"  # the entity holding a scene's Language


def language(*tables):
    """The scene's Language: its translation pairs are the named text tables' rows, in order
    (the language buttons' own table last)."""
    paths = ["text/%s.json" % t for t in tables + ("language",)]
    return node(LANG, [{"type": "Language", "fields": {"tablolar": paths}}])


def language_buttons(anchor=(0, 1), pos=(16, -16), entity=LANG, sprite="button_normal.png", stacked=False):
    """The TR and EN buttons side by side (or TR over EN), in a box whose corner at `anchor`
    sits `pos` from the canvas's corner. TR passes "Turkcesi", EN any other name ("Ingilizcesi")."""
    L = Texts("language")
    w, h = TOUCH, TOUCH
    step = (0, h // 2 + 4) if stacked else (w // 2 + 4, 0)
    kids = [button(name, L(key), [call("DilDegistir", "Language", entity, arg)], (w, h),
                   (sign * step[0], -sign * step[1]), sprite=sprite, font=28)
            for name, key, arg, sign in (("TR", "tr_button", "Turkcesi", -1), ("EN", "en_button", "Ingilizcesi", 1))]
    box = rect((w, 2 * h + 8) if stacked else (2 * w + 8, h), pos, anchor, anchor)
    return node("DilSecimi", [box], kids)


# ---------------------------------------------------------------- cameras behind screens

def backdrop_camera(color):
    """A camera that clears the whole window in the screen's colour ("#rrggbb"): a window wider
    than 16:9 (a phone held sideways) shows it beside the canvas instead of black bars."""
    rgb = [round(int(color[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)]
    return node("Main Camera", [{"type": "Camera", "fields": {"backgroundColor": rgb + [1], "fillWindow": True}}])


# ---------------------------------------------------------------- the flying world behind menus

def flying_backdrop(theme="day", drift=1.2, hero="ninja", hero_at=(-3.6, 0.6)):
    """The flying levels' sky behind a menu's screen-space UI: the camera glides right through
    endlessly tiled sky and hills (BGHareket), the clouds slide left on top of that (BGAlex,
    wrapping by exactly one tile, so the jump never shows), and a hero flaps in place over it,
    a child of the camera. The sprites are 20 x 6 units, the view's height; the view fills the
    window, a narrower one showing less of the sides (no bars)."""
    def sky(name, picture, order, slide=None):
        comps = [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/flying/%s/%s" % (theme, picture),
                                                        "sortingOrder": order}}]
        if slide:
            comps.append({"type": "BGAlex", "fields": {"moveSpeed": slide, "offset": 20}})
        return {"name": name, "position": [0, 0], "components": comps}
    layers = [sky("Gokyuzu", "sky.png", -14), sky("Bulutlar", "clouds.png", -13, 0.25),
              sky("UzakTepeler", "hills_far.png", -12), sky("YakinTepeler", "hills_near.png", -10)]
    flier = {"name": "Kahraman", "position": list(hero_at), "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sprites/hero/%s_fly_0.png" % hero, "sortingOrder": 5}},
        {"type": "Animator", "fields": {"controller": "anim/fly_%s.json" % hero}}]}
    camera = {"name": "Main Camera", "position": [0, 0], "children": [flier], "components": [
        {"type": "Camera", "fields": {"backgroundColor": [0.42, 0.7, 0.9, 1], "fillWindow": True}},
        {"type": "BGHareket", "fields": {"levels": [l["name"] for l in layers], "scrollSpeed": drift}}]}
    return [camera] + layers


def icon_button(name, caption, on_click, size, pos=(0, 0), icon=None, anchor=(0.5, 0.5), font=32, **kw):
    """A button with a picture at its left and the caption in the room beside it."""
    if not icon:
        return button(name, caption, on_click, size, pos, anchor, font=font, **kw)
    side = int(size[1] * 0.62)
    pad = 14
    cap = {"name": "Text", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                             "sizeDelta": [-(side + pad + 2 * CAPTION_MARGIN), -8],
                                             "anchoredPosition": [(side + pad) / 2, 0]}},
        text(caption, font, bold=True)]}
    pic_image = image(icon, raycast=False)
    pic_image["fields"]["preserveAspect"] = True
    pic = node("Icon", [rect((side, side), (pad + side / 2, 0), (0, 0.5)), pic_image])
    b = button(name, None, on_click, size, pos, anchor, font=font, children=[pic, cap], **kw)
    return b
