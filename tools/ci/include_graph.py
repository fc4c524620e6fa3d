#!/usr/bin/env python3
"""Which game folders include which: one line per folder pair, "(cycle)" when both ways.

Usage: tools/ci/include_graph.py [src] [-v]   (-v lists the files that make each edge)
"""
import os, re, sys
from collections import defaultdict
args = [a for a in sys.argv[1:] if a != "-v"]
root = args[0] if args else "src"
game = {"config", "player", "gameplay", "flow", "ui", "audio", "services", "app"}
inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
edges = defaultdict(set)
for d, _, files in os.walk(root):
    for f in files:
        if not f.endswith((".h", ".cpp")): continue
        path = os.path.join(d, f)
        src = os.path.relpath(path, root).split(os.sep)[0]
        if src not in game: continue
        for line in open(path, encoding="utf-8"):
            m = inc.match(line)
            if not m: continue
            dst = m.group(1).split("/")[0]
            if dst in game and dst != src: edges[(src, dst)].add(os.path.relpath(path, root))
for (a, b), files in sorted(edges.items()):
    cyc = " (cycle)" if (b, a) in edges else ""
    print(f"{a} -> {b}: {len(files)} files{cyc}")
    if "-v" in sys.argv:
        for p in sorted(files): print("    " + p)
