#!/usr/bin/env bash
# level_frames.sh BUILD_DIR: frames of a flying level as a player sees them, in a window under
# Xvfb (1280×720 unless said, the default renderer), from the game's own frame statistics
# (--frame-stats):
#  - level 21 replaying its recorded run (bench/presentation/data/level21.txt, seed 1)
#  - level 21 with no input: the crash and the game-over screen
#  - level 21's recorded run at 1920×1080, and at 1280×720 with the setting frameRate 144
#  - GEZI replaying a recorded run when the scene and one exist: bench/presentation/data/gezi.txt,
#    else the platform bot's run through the first areas (tests/hero/data/gezi_first_areas.txt)
# Each three times; the median of the three is printed. Figures count from one second after
# the scene's load; a gap over frames left undrawn (nothing changed) counts as the long gap it is.
XS_SCREEN=1920x1080x24
export XS_SCREEN
source "$(dirname "$0")/common.bash"
bench_init "$@"

runs=${PZ_BENCH_LEVEL_RUNS:-3}
DATA="$BENCH_DIR/data"

# stats SCENE SECONDS OUT [ARGS...]: one windowed run; OUT gets the scene's line and how it ended.
stats() {
  local scene=$1 secs=$2 out=$3
  shift 3
  rm -f "$WORK/stats.json" "$WORK/dump.json" "$WORK/save.db"* "$WORK/presents"
  # The presents stamped from outside the game, when the build has the shim.
  local shim="$BUILD/tests/app/libpresent_log_shim.so"
  [ -f "$shim" ] && export LD_PRELOAD=$shim PZ_PRESENT_LOG=$WORK/presents
  "$GAME" --scene "$scene" --window "${PZ_BENCH_WINDOW:-1280x720}" --seconds "$secs" --assets "$REPO/assets" --store "$WORK/save.db" \
    --log "$WORK/$scene.log" --frame-stats "$WORK/stats.json" --dump-scene "$WORK/dump.json" "$@" >/dev/null 2>&1 ||
    { echo "level_frames: the game failed on $scene" >&2; cat "$WORK/$scene.log" >&2; exit 1; }
  unset LD_PRELOAD PZ_PRESENT_LOG
  python3 - "$scene" "$WORK/stats.json" "$WORK/dump.json" "$WORK/presents" >"$out" <<'PY'
import json, os, sys
scene, stats, dump, presents = sys.argv[1:]
line = next(json.loads(l) for l in open(stats) if json.loads(l)["scene"] == scene)
# The last frames_shown presents are the ones the statistics cover (from a second after the load).
if os.path.exists(presents):
    ns = [int(t) for t in open(presents)][-line["frames_shown"]:]
    if len(ns) > 1:
        line["outside_per_second"] = (len(ns) - 1) / ((ns[-1] - ns[0]) * 1e-9)
active = {e["path"]: e["activeInHierarchy"] for e in json.load(open(dump))["entities"]}
line["ended"] = ("finished" if active.get("Canvas/LevelEndPanel") else
                 "crashed" if active.get("Canvas/GameOverPanel") else "playing")
json.dump(line, sys.stdout)
PY
}

# scenario LABEL SCENE SECONDS [ARGS...]: the runs and the medians.
scenario() {
  local label=$1 scene=$2 secs=$3 i files=()
  shift 3
  for i in $(seq 1 "$runs"); do
    stats "$scene" "$secs" "$WORK/run-$i.json" "$@"
    files+=("$WORK/run-$i.json")
  done
  python3 - "$label" "${files[@]}" <<'PY'
import json, statistics, sys
label, runs = sys.argv[1], [json.load(open(f)) for f in sys.argv[2:]]
def med(f): return statistics.median(f(r) for r in runs)
def fig(name, value, unit, target):
    print(f"{name:<56} {value:>8} {unit:<6} (target {target})")
long = med(lambda r: 100.0 * r["intervals_over_1_5_periods"] / max(r["intervals"], 1))
fig(f"frames shown a second, {label}", f"{med(lambda r: r['shown_per_second']):.2f}", "fps", ">= 59")
if all("outside_per_second" in r for r in runs):
    fig(f"presents a second counted from outside, {label}", f"{med(lambda r: r['outside_per_second']):.2f}", "fps",
        "the game's figure within 1 %")
fig(f"present gaps over 1.5 periods, {label}", f"{long:.3f}", "%", "<= 0.5 %")
fig(f"present gaps over 25 ms, {label}", f"{med(lambda r: r.get('intervals_over_25_ms', 0)):.0f}", "gaps", "0")
fig(f"pixels written a frame (window areas), {label}",
    f"{med(lambda r: r.get('pixels_written_per_frame', {}).get('mean', 0)):.2f}", "x", "none")
fig(f"of them through tinted copies (window areas), {label}",
    f"{med(lambda r: r.get('tinted_per_frame', {}).get('mean', 0)):.2f}/{med(lambda r: r.get('tinted_per_frame', {}).get('max', 0)):.2f}",
    "x", "mean/max, small")
fig(f"present gap p50 / p99, {label}",
    f"{med(lambda r: r['present_interval_ms']['p50']):.1f}/{med(lambda r: r['present_interval_ms']['p99']):.1f}", "ms",
    f"{1000 / runs[0]['display_hz']:.1f}")
fig(f"frame work p50, {label}", f"{med(lambda r: r['work_ms']['p50']):.2f}", "ms", "<= 2 ms")
fig(f"frame work p99, {label}", f"{med(lambda r: r['work_ms']['p99']):.2f}", "ms", "<= 4 ms")
fig(f"frame work max, {label}", f"{med(lambda r: r['work_ms']['max']):.2f}", "ms", "<= 16 ms")
fig(f"first frame work (the load's), {label}", f"{med(lambda r: r.get('first_frame_work_ms', 0)):.2f}", "ms",
    "<= 16 ms")
print(f"  ({len(runs)} runs of {runs[0]['seconds']:.0f} s measured, {runs[0]['display_hz']:.0f} Hz; "
      f"the runs {', '.join(r['ended'] for r in runs)}; still {med(lambda r: r['still_seconds']):.1f} s)")
PY
}

scenario "level 21, recorded run" 21 "${PZ_BENCH_LEVEL_SECONDS:-86}" --seed 1 --input "$DATA/level21.txt"
scenario "level 21, no input (game over)" 21 20 --seed 1
PZ_BENCH_WINDOW=1920x1080 scenario "level 21, recorded run, 1920x1080" 21 "${PZ_BENCH_LEVEL_SECONDS:-86}" --seed 1 \
  --input "$DATA/level21.txt"
PZ_FRAME_RATE=144 scenario "level 21, recorded run, frameRate 144" 21 "${PZ_BENCH_LEVEL_SECONDS:-86}" --seed 1 \
  --input "$DATA/level21.txt"
gezi=""
for f in "$DATA/gezi.txt" "$REPO/tests/hero/data/gezi_first_areas.txt"; do
  [ -f "$f" ] && { gezi=$f; break; }
done
if [ -f "$REPO/assets/scenes/GEZI.json" ] && [ -n "$gezi" ]; then
  scenario "GEZI, recorded run" GEZI "${PZ_BENCH_GEZI_SECONDS:-56}" --seed 1 --input "$gezi"
  PZ_BENCH_WINDOW=1920x1080 scenario "GEZI, recorded run, 1920x1080" GEZI "${PZ_BENCH_GEZI_SECONDS:-56}" --seed 1 \
    --input "$gezi"
else
  echo "(GEZI: no scene or no recorded run yet)"
fi
