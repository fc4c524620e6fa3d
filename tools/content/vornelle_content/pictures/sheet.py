"""The contact sheet: every picture the game has, on one PNG, grouped by folder, on the game's background."""
import glob
import math
import os

import cairo

from .. import paths
from . import look

CELL = 96
COLS = 20


def build(out_path):
    groups = []
    for folder in sorted({os.path.dirname(p) for p in glob.glob(os.path.join(paths.TEXTURES, "**", "*.png"),
                                                               recursive=True)}):
        files = sorted(glob.glob(os.path.join(folder, "*.png")),
                       key=lambda p: [int(t) if t.isdigit() else t for t in
                                      __import__("re").split(r"(\d+)", os.path.basename(p))])
        groups.append((os.path.relpath(folder, paths.TEXTURES), files))
    height = sum(30 + math.ceil(len(f) / COLS) * (CELL + 16) for _, f in groups) + 20
    surf = look.surface(COLS * CELL + 20, height)
    ctx = cairo.Context(surf)
    look.source(ctx, look.INK)
    ctx.paint()
    y = 10
    for name, files in groups:
        ctx.select_font_face("Noto Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(16)
        look.source(ctx, look.CYAN)
        ctx.move_to(10, y + 18)
        ctx.show_text(f"{name}  ({len(files)})")
        y += 30
        for i, f in enumerate(files):
            x0, y0 = 10 + (i % COLS) * CELL, y + (i // COLS) * (CELL + 16)
            img = cairo.ImageSurface.create_from_png(f)
            scale = min((CELL - 8) / img.get_width(), (CELL - 8) / img.get_height(), 1.5)
            ctx.save()
            look.source(ctx, look.NIGHT)
            ctx.rectangle(x0 + 2, y0 + 2, CELL - 4, CELL - 4)
            ctx.fill()
            ctx.translate(x0 + (CELL - img.get_width() * scale) / 2, y0 + (CELL - img.get_height() * scale) / 2)
            ctx.scale(scale, scale)
            ctx.set_source_surface(img, 0, 0)
            ctx.paint()
            ctx.restore()
            ctx.set_font_size(9)
            look.source(ctx, look.TEXT_DIM)
            ctx.move_to(x0 + 3, y0 + CELL + 10)
            ctx.show_text(os.path.splitext(os.path.basename(f))[0][:16])
        y += math.ceil(len(files) / COLS) * (CELL + 16)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    surf.write_to_png(out_path)
