#!/usr/bin/env python3
"""The committed scenes and templates are what the generators make today: each scripts/gen_*.py
runs into a temporary folder and every file it writes must match assets/ byte for byte. A
generated-looking file under assets/ that no generator writes any more fails too."""
import filecmp
import glob
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
# Files only the generators write (the hand-made ones, like the demo scene, are not listed).
OWNED = ["templates/Flying*.json", "templates/SoundOneShot.json", "scenes/[0-9]*.json", "scenes/AnaMenu.json",
         "scenes/LevellerMenu.json", "scenes/Giris.json", "scenes/LeaderBoard.json",
         "scenes/NamazHocasi.json", "scenes/Zikirmatik.json", "scenes/ReklamYedekTest.json",
         "scenes/Market.json", "scenes/Menu.json", "scenes/ShopAlex.json", "templates/ShopSlot.json",
         "templates/Karakter[0-9].json", "scenes/Antrenman.json", "levels/Antrenman.tmj", "templates/Yard*.json",
         "anim/yard_*.json"]


def main():
    problems, written = [], set()
    gens = sorted(glob.glob(os.path.join(ROOT, "scripts", "gen_*.py")))
    if not gens:
        print("no generators under scripts/")
        return 1
    for gen in gens:
        name = os.path.basename(gen)
        with tempfile.TemporaryDirectory() as out:
            r = subprocess.run([sys.executable, gen, "--out", out, "--quiet"], capture_output=True, text=True)
            if r.returncode != 0:
                problems.append("%s failed:\n%s" % (name, r.stderr))
                continue
            for dirpath, _, files in os.walk(out):
                for f in files:
                    rel = os.path.relpath(os.path.join(dirpath, f), out)
                    written.add(rel)
                    mine = os.path.join(ASSETS, rel)
                    if not os.path.exists(mine):
                        problems.append("assets/%s is missing: run python3 scripts/%s" % (rel, name))
                    elif not filecmp.cmp(mine, os.path.join(dirpath, f), shallow=False):
                        problems.append("assets/%s differs from what scripts/%s writes: run it and commit the result"
                                        % (rel, name))
    for pattern in OWNED:
        for path in glob.glob(os.path.join(ASSETS, pattern)):
            rel = os.path.relpath(path, ASSETS)
            if rel not in written:
                problems.append("assets/%s is written by no generator: remove it or generate it" % rel)
    for p in problems:
        print(p)
    if not problems:
        print("%d generated files are fresh" % len(written))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
