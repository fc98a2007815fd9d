#!/usr/bin/env python3
"""ui_point.py SCENE_JSON ENTITY_PATH [WxH]: prints "X Y", the window pixel at the centre of a
UI element, for a window of WxH (default 1280x720).

SCENE_JSON is a scene file (nested children) or a --dump-scene file (flat list with paths).
The layout follows the game's UI: the root canvas spans the letterboxed 16:9 viewport (or, when
it fits the window's shape, a narrower window whole) scaled by height, each RectTransform places its element inside its parent's rectangle (reference pixels,
y up) and an element without one takes its parent's rectangle.
"""
import json
import math
import sys

REF_W, REF_H = 1280.0, 720.0


def flatten(doc):
    """path -> list of components, from either file shape."""
    out = {}
    ents = doc.get("entities", [])
    if ents and "path" in ents[0]:
        for e in ents:
            out[e["path"]] = e.get("components", [])
        return out

    def walk(e, prefix):
        path = prefix + e["name"]
        out[path] = e.get("components", [])
        for c in e.get("children", []):
            walk(c, path + "/")

    for e in ents:
        walk(e, "")
    return out


def comp(comps, kind):
    for c in comps:
        if c.get("type") == kind:
            return c.get("fields", {}) or {}
    return None


def layout(rt, p):
    amin = rt.get("anchorMin", [0.5, 0.5])
    amax = rt.get("anchorMax", [0.5, 0.5])
    piv = rt.get("pivot", [0.5, 0.5])
    size = rt.get("sizeDelta", [100, 100])
    pos = rt.get("anchoredPosition", [0, 0])
    min_x, max_x = p[0] + amin[0] * p[2], p[0] + amax[0] * p[2]
    min_y, max_y = p[1] + amin[1] * p[3], p[1] + amax[1] * p[3]
    w, h = (max_x - min_x) + size[0], (max_y - min_y) + size[1]
    ref_x = min_x + (max_x - min_x) * piv[0]
    ref_y = min_y + (max_y - min_y) * piv[1]
    return (ref_x + pos[0] - piv[0] * w, ref_y + pos[1] - piv[1] * h, w, h)


def letterbox(ww, wh):
    w, h, aspect = float(ww), float(wh), REF_W / REF_H
    if w / h > aspect:
        w = round(h * aspect)
    else:
        h = round(w / aspect)
    return (math.floor((ww - w) / 2), math.floor((wh - h) / 2), w, h)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        ents = flatten(json.load(f))
    target = sys.argv[2]
    ww, wh = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "1280x720").split("x"))
    if target not in ents:
        sys.exit(f"ui_point: no entity {target!r} in {sys.argv[1]}")
    parts = target.split("/")
    chain = ["/".join(parts[: i + 1]) for i in range(len(parts))]
    roots = [p for p in chain if comp(ents[p], "Canvas") is not None]
    if not roots:
        sys.exit(f"ui_point: {target!r} is not under a Canvas")
    root = roots[0]
    canvas = comp(ents[root], "Canvas")
    vp = letterbox(ww, wh)
    if canvas.get("fitWindowShape") and ww / wh < REF_W / REF_H:
        vp = (0, 0, ww, wh)  # a canvas laid out for any shape takes a narrower window whole
    ref_h = canvas.get("referenceResolution", [REF_W, REF_H])[1]
    scale = vp[3] / ref_h if ref_h > 0 else 1
    rect = (0.0, 0.0, vp[2] / scale, ref_h)
    for p in chain[chain.index(root) + 1:]:
        rt = comp(ents[p], "RectTransform")
        if rt is not None:
            rect = layout(rt, rect)
    x = vp[0] + (rect[0] + rect[2] / 2) * scale
    y = vp[1] + (ref_h - rect[1] - rect[3] / 2) * scale
    print(f"{int(round(x))} {int(round(y))}")


if __name__ == "__main__":
    main()
