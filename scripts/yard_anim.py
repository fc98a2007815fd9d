"""The practice yard's animation controllers (assets/anim/yard_*.json): which frames each
station's hero shows, and when. Used by gen_yard.py."""


def frames(skin, *names):
    return ["sprites/%s/%s_%s.png" % ("yard" if skin in ("cat", "girl") else "hero", skin, n) for n in names]


def state(frame_list, fps=8, loop=True):
    return {"frames": frame_list, "fps": fps, "loop": loop}


def when(*conds):
    return [{"param": p, "is": v} for p, v in conds]


def go(a, b, *conds):
    return {"from": a, "to": b, "when": when(*conds)}


def run_frames(skin):
    return frames(skin, "run_0", "run_1", "run_2", "run_3")


def move_controller(skin):
    """The flags of the double-jump controllers: "Run", "Jump", "DoubleJump", "Falling"."""
    s = {"Idle": state(frames(skin, "idle")), "Run": state(run_frames(skin), 12),
         "Jump": state(frames(skin, "jump")), "DoubleJump": state(frames(skin, "double_jump"), 12),
         "Fall": state(frames(skin, "fall"))}
    t = [go("Any", "DoubleJump", ("DoubleJump", True)),
         go("Any", "Fall", ("Falling", True), ("DoubleJump", False)),
         go("Any", "Jump", ("Jump", True), ("Falling", False), ("DoubleJump", False)),
         go("DoubleJump", "Idle", ("DoubleJump", False)),
         go("Fall", "Idle", ("Falling", False)),
         go("Jump", "Idle", ("Jump", False)),
         go("Idle", "Run", ("Run", True)),
         go("Run", "Idle", ("Run", False))]
    p = {k: "bool" for k in ("Run", "Jump", "DoubleJump", "Falling")}
    return {"version": 1, "parameters": p, "default": "Idle", "states": s, "transitions": t}


def running_controller(skin):
    """The keyboard look of `PlayerAnimationController`: "isRunning" only."""
    return {"version": 1, "parameters": {"isRunning": "bool"}, "default": "Idle",
            "states": {"Idle": state(frames(skin, "idle")), "Run": state(run_frames(skin), 12)},
            "transitions": [go("Idle", "Run", ("isRunning", True)), go("Run", "Idle", ("isRunning", False))]}


def axis_controller(skin, extra_params=(), extra_states=None, extra_transitions=()):
    """"isRunning", "isJumping", "isFalling" (and what a hero adds to them). Jumping and falling
    start from the ground states only, so a hurt pose plays out in the air."""
    s = {"Idle": state(frames(skin, "idle")), "Run": state(run_frames(skin), 12),
         "Jump": state(frames(skin, "jump")), "Fall": state(frames(skin, "fall"))}
    s.update(extra_states or {})
    t = list(extra_transitions)
    for ground in ("Idle", "Run"):
        t += [go(ground, "Jump", ("isJumping", True)), go(ground, "Fall", ("isFalling", True), ("isJumping", False))]
    t += [go("Fall", "Jump", ("isJumping", True)),
          go("Jump", "Fall", ("isFalling", True), ("isJumping", False)),
          go("Jump", "Idle", ("isJumping", False), ("isFalling", False)),
          go("Fall", "Idle", ("isFalling", False)),
          go("Idle", "Run", ("isRunning", True)),
          go("Run", "Idle", ("isRunning", False))]
    p = {k: "bool" for k in ("isRunning", "isJumping", "isFalling") + tuple(extra_params)}
    return {"version": 1, "parameters": p, "default": "Idle", "states": s, "transitions": t}


def ninja_controller():
    # "isSliding" shows the low swim pose; "isWalking" is only ever cleared.
    return axis_controller("ninja", ("isWalking", "isSliding"), {"Slide": state(frames("ninja", "swim"))},
                           [go("Any", "Slide", ("isSliding", True)), go("Slide", "Idle", ("isSliding", False))])


def cat_controller():
    c = axis_controller("cat", ("isDead",), {
        # Four frames at 8 a second: the half second the cat is hurt.
        "Hurt": state(frames("cat", "hurt", "hurt", "hurt", "hurt"), 8, False),
        "Death": state(frames("cat", "death"), 8, False)},
        [go("Any", "Death", ("isDead", True))])
    c["parameters"]["isHurting"] = "trigger"
    c["transitions"].insert(1, {"from": "Any", "to": "Hurt", "when": [{"trigger": "isHurting"}]})
    c["transitions"].append({"from": "Hurt", "to": "Idle", "exitTime": True})
    return c


def girl_controller():
    # The girl's controller sets no flags: she walks in place, as a sprite loop.
    return {"version": 1, "parameters": {}, "default": "Walk",
            "states": {"Walk": state(frames("girl", "walk_0", "walk_1", "walk_2", "walk_3"), 8)},
            "transitions": []}
