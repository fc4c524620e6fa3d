#!/usr/bin/env python3
"""Writes the grid board: N auto beats, each on a path of its own, laid out as the Godot anchor scene is
(shared/anchors/godot3/README.txt): path centres on a square grid 4 units apart, every 8th path an open
line (3-6 units long), the others alternating circle and square (radius or half side 1.5-3 units).
A held-back turn keeps the level from ever filling, so every frame of it is a frame of play.

usage: make_grid_board.py N [N ...]   (writes tests/fixtures/levels/grid_<N>.json)
"""
import json
import math
import os
import random
import sys

SPACING = 4.0
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def board(n, seed=1):
    rng = random.Random(seed)
    columns = max(1, math.ceil(math.sqrt(n)))
    centre = (columns - 1) / 2
    points, lines = [], []
    for i in range(n):
        x = round((i % columns - centre) * SPACING, 3)
        y = round((i // columns - centre) * SPACING, 3)
        if i % 8 == 7:
            half = round(rng.uniform(1.5, 3.0), 3)
            curve = {"shape": "line", "from": [-half, 0], "to": [half, 0]}
            start = [x - half, y, 0]
        elif (i - i // 8) % 2 == 0:
            r = round(rng.uniform(1.5, 3.0), 3)
            curve = {"shape": "circle", "radius": r}
            start = [x + r, y, 0]
        else:
            h = round(rng.uniform(1.5, 3.0), 3)
            curve = {"shape": "square", "halfSize": h}
            start = [x + h, y, 0]
        points.append({"name": f"Point_{i + 1}", "position": start,
                       "components": [{"type": "SpriteRenderer", "fields": {"color": "#FFFFFF"}}]})
        lines.append({"name": f"Line_{i + 1}", "position": [x, y, 0], "components": [
            {"type": "SplineCurve", "fields": curve}, {"type": "CurveMath"},
            {"type": "TranslateCursor", "fields": {"distanceRatio": round(rng.random(), 3)}},
            {"type": "LineRenderer", "fields": {"startWidth": 0.04, "color": "#FFFFFF"}}]})
    # (isAllCircle: only how the lines are drawn.) With no beats the board still needs a line for its held-back turn: an idle level.
    if n == 0:
        lines.append({"name": "Line_1", "components": [
            {"type": "SplineCurve", "fields": {"shape": "circle", "radius": 2}}, {"type": "CurveMath"},
            {"type": "TranslateCursor"}, {"type": "LineRenderer", "fields": {"startWidth": 0.04}}]})
    fields = {"id": 960, "trsPointGroup": "Points", "trsLineGroup": "Lines", "trsMoveLine": "MoveLines",
              "moveTime": 3, "numberStep": 4, "isAllCircle": True, "lineBallsAuto": list(range(1, n + 1)),
              "turns": [{"beatsID": [], "lineNumber": [1]}]}
    return {"name": f"grid_{n}", "components": [{"type": "LevelController", "fields": fields}],
            "children": [{"name": "Points", "children": points}, {"name": "Lines", "children": lines},
                         {"name": "MoveLines"}]}


def main():
    for arg in sys.argv[1:] or ["0", "24", "96", "384"]:
        n = int(arg)
        path = os.path.join(ROOT, "tests", "fixtures", "levels", f"grid_{n}.json")
        with open(path, "w") as f:
            json.dump(board(n), f, separators=(",", ":"))
            f.write("\n")
        print(path)


if __name__ == "__main__":
    main()
