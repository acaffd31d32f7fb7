#!/usr/bin/env python3
"""Writes the 1010 board's journey levels: data/Levels/Block1010/Level_<n>.json, n = 1..50.

Run from the repository:  tools/level_gen_1010.py data/Levels/Block1010
Even levels and every fifth one are stone levels (a `DefaultStoneGoal` with its stones placed in
the lower five rows, 3 rising to 14); the others are star levels (2 rising to 12 stars). From level
6 a few loose bricks of numbers 1 to 4 sit on the bottom three rows. Seeded, so a run rewrites the
same files.
"""
import json
import os
import random
import sys

W = H = 8


def level(n, rnd):
    blocks = [{} for _ in range(W * H)]

    def put(x, r, color):  # r counts layout rows from the top
        blocks[r * W + x] = {"type": 2, "color": color}

    if n % 2 == 0 or n % 5 == 0:
        count = min(14, 3 + n // 4)
        cells = [(x, r) for x in range(W) for r in range(3, H)]
        rnd.shuffle(cells)
        for x, r in cells[:count]:
            put(x, r, 11)
        targets = [{"index": 0, "target": "DefaultStoneGoal", "count": {"values": [count]}}]
    else:
        targets = [{"index": 0, "target": "EmptyStarGoal", "count": {"values": [min(12, 2 + n // 4)]}}]
    if n >= 6:
        free = [(x, r) for x in range(W) for r in range(5, H) if not blocks[r * W + x]]
        rnd.shuffle(free)
        for x, r in free[: min(10, n // 5 + 2)]:
            put(x, r, rnd.randint(1, 4))
    head = {
        "num": n,
        "moves": 30,
        "colors": 4,
        "size": {"x": W, "y": H},
        "stars": {"values": [300 + 20 * n, 600 + 40 * n, 900 + 60 * n]},
        "targets": targets,
    }
    rows = [json.dumps(blocks[r * W:(r + 1) * W], separators=(", ", ": "))[1:-1] for r in range(H)]
    text = json.dumps(head, indent=2)[:-2] + ',\n  "Blocks": [\n    ' + ",\n    ".join(rows) + "\n  ]\n}\n"
    json.loads(text)  # stays valid JSON
    return text


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/Levels/Block1010"
    os.makedirs(out, exist_ok=True)
    rnd = random.Random(1010)
    for n in range(1, 51):
        with open(os.path.join(out, f"Level_{n}.json"), "w") as f:
            f.write(level(n, rnd))


if __name__ == "__main__":
    main()
