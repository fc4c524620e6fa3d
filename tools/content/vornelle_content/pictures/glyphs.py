"""White icon glyphs for buttons, drawn into a box of size s centred at (cx, cy)."""
import math

import cairo

from .look import polygon, rounded_rect, source, star_points

TAU = 2 * math.pi


def _line(ctx, w):
    ctx.set_line_width(w)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)


def draw(ctx, name, cx, cy, s, colour=(1, 1, 1), alpha=1.0):
    """`s` is the glyph's box size; every glyph keeps inside it."""
    if name not in GLYPHS:
        raise ValueError(f"unknown glyph '{name}'")
    # Drawn in a group of its own, so the holes a glyph cuts (OPERATOR_CLEAR) stay inside the glyph.
    ctx.save()
    ctx.push_group()
    ctx.translate(cx, cy)
    ctx.scale(s / 100.0, s / 100.0)
    source(ctx, colour)
    ctx.new_path()
    GLYPHS[name](ctx)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def play(ctx):
    rounded = [(-22, -34), (38, 0), (-22, 34)]
    polygon(ctx, rounded)
    _line(ctx, 10)
    ctx.fill_preserve()
    ctx.stroke()


def home(ctx):
    polygon(ctx, [(-40, -2), (0, -38), (40, -2)])
    _line(ctx, 9)
    ctx.stroke()
    rounded_rect(ctx, -28, -6, 56, 42, 6)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    rounded_rect(ctx, -9, 12, 18, 24, 3)
    ctx.fill()


def retry(ctx):
    _line(ctx, 11)
    ctx.arc(0, 0, 30, -2.6, 2.2)
    ctx.stroke()
    a = -2.6
    x, y = 30 * math.cos(a), 30 * math.sin(a)
    polygon(ctx, [(x - 18, y + 4), (x + 10, y - 16), (x + 8, y + 16)])
    ctx.fill()


def shop(ctx):
    _line(ctx, 8)
    ctx.move_to(-20, -18)
    ctx.curve_to(-20, -44, 20, -44, 20, -18)
    ctx.stroke()
    rounded_rect(ctx, -36, -20, 72, 58, 10)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.arc(-16, -4, 5, 0, TAU)
    ctx.arc(16, -4, 5, 0, TAU)
    ctx.fill()


def setting(ctx):
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    pts = []
    for i in range(16):
        r = 40 if i % 2 == 0 else 30
        a0 = i * TAU / 16
        pts += [(r * math.cos(a0 - 0.14), r * math.sin(a0 - 0.14)), (r * math.cos(a0 + 0.14), r * math.sin(a0 + 0.14))]
    polygon(ctx, pts)
    ctx.new_sub_path()
    ctx.arc(0, 0, 13, 0, TAU)
    ctx.fill()


def trophy(ctx):
    ctx.move_to(-26, -36)
    ctx.line_to(26, -36)
    ctx.curve_to(26, 4, 10, 12, 0, 12)
    ctx.curve_to(-10, 12, -26, 4, -26, -36)
    ctx.fill()
    _line(ctx, 7)
    for side in (-1, 1):
        ctx.arc(side * 30, -20, 11, -math.pi / 2 if side > 0 else math.pi / 2, math.pi / 2 if side > 0 else 3 * math.pi / 2)
        ctx.stroke()
    ctx.rectangle(-6, 10, 12, 16)
    rounded_rect(ctx, -22, 26, 44, 12, 4)
    ctx.fill()


def leaderboard(ctx):
    for x, h in ((-30, 34), (0, 58), (30, 22)):
        rounded_rect(ctx, x - 13, 36 - h, 26, h, 4)
        ctx.fill()
    polygon(ctx, star_points(0, -34, 12, 5))
    ctx.fill()


def back(ctx):
    _line(ctx, 12)
    ctx.move_to(32, 0)
    ctx.line_to(-28, 0)
    ctx.move_to(-6, -24)
    ctx.line_to(-30, 0)
    ctx.line_to(-6, 24)
    ctx.stroke()


def chevron_right(ctx):
    _line(ctx, 13)
    ctx.move_to(-12, -30)
    ctx.line_to(18, 0)
    ctx.line_to(-12, 30)
    ctx.stroke()


def chevron_left(ctx):
    _line(ctx, 13)
    ctx.move_to(12, -30)
    ctx.line_to(-18, 0)
    ctx.line_to(12, 30)
    ctx.stroke()


def hint(ctx):
    ctx.arc(0, -10, 26, 0.75 * math.pi - 0.2, 0.25 * math.pi + 0.2 + TAU)
    ctx.line_to(10, 20)
    ctx.line_to(-10, 20)
    ctx.close_path()
    ctx.fill()
    rounded_rect(ctx, -11, 25, 22, 7, 3)
    rounded_rect(ctx, -8, 35, 16, 6, 3)
    ctx.fill()


def shadow(ctx):
    ctx.arc(10, 4, 26, 0, TAU)
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.arc(-14, -6, 26, 0, TAU)
    ctx.fill()


def skip(ctx):
    for x in (-30, 2):
        polygon(ctx, [(x, -28), (x + 30, 0), (x, 28)])
        ctx.fill()
    rounded_rect(ctx, 32, -28, 9, 56, 3)
    ctx.fill()


def pause(ctx):
    rounded_rect(ctx, -26, -32, 17, 64, 5)
    rounded_rect(ctx, 9, -32, 17, 64, 5)
    ctx.fill()


def close(ctx):
    _line(ctx, 13)
    ctx.move_to(-26, -26)
    ctx.line_to(26, 26)
    ctx.move_to(26, -26)
    ctx.line_to(-26, 26)
    ctx.stroke()


def check(ctx):
    _line(ctx, 14)
    ctx.move_to(-30, 2)
    ctx.line_to(-8, 24)
    ctx.line_to(32, -22)
    ctx.stroke()


def share(ctx):
    pts = [(24, -26), (-24, 0), (24, 26)]
    _line(ctx, 7)
    ctx.move_to(*pts[0])
    ctx.line_to(*pts[1])
    ctx.line_to(*pts[2])
    ctx.stroke()
    for x, y in pts:
        ctx.arc(x, y, 12, 0, TAU)
        ctx.fill()


def lock(ctx):
    _line(ctx, 9)
    ctx.move_to(-18, -6)
    ctx.line_to(-18, -18)
    ctx.curve_to(-18, -44, 18, -44, 18, -18)
    ctx.line_to(18, -6)
    ctx.stroke()
    rounded_rect(ctx, -30, -8, 60, 46, 8)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.arc(0, 10, 7, 0, TAU)
    ctx.fill()
    ctx.rectangle(-3, 12, 6, 14)
    ctx.fill()


def star(ctx):
    polygon(ctx, star_points(0, 3, 44, 19))
    _line(ctx, 6)
    ctx.fill_preserve()
    ctx.stroke()


def video(ctx):
    rounded_rect(ctx, -40, -24, 56, 48, 9)
    ctx.fill()
    polygon(ctx, [(20, -4), (40, -18), (40, 18), (20, 4)])
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    polygon(ctx, [(-20, -12), (2, 0), (-20, 12)])
    ctx.fill()


def music(ctx):
    _line(ctx, 8)
    ctx.move_to(-14, 24)
    ctx.line_to(-14, -30)
    ctx.line_to(30, -38)
    ctx.line_to(30, 16)
    ctx.stroke()
    ctx.rectangle(-14, -34, 44, 12)
    ctx.fill()
    for x, y in ((-24, 26), (20, 18)):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(13, 10)
        ctx.arc(0, 0, 1, 0, TAU)
        ctx.restore()
        ctx.fill()


def sound(ctx):
    polygon(ctx, [(-36, -12), (-20, -12), (2, -32), (2, 32), (-20, 12), (-36, 12)])
    ctx.fill()
    _line(ctx, 7)
    for r in (16, 30):
        ctx.arc(4, 0, r, -0.8, 0.8)
        ctx.stroke()


def vibration(ctx):
    rounded_rect(ctx, -15, -34, 30, 68, 7)
    ctx.fill()
    _line(ctx, 6)
    for side in (-1, 1):
        ctx.move_to(side * 26, -18)
        ctx.line_to(side * 34, -8)
        ctx.line_to(side * 26, 2)
        ctx.line_to(side * 34, 12)
        ctx.line_to(side * 26, 22)
        ctx.stroke()


def notification(ctx):
    ctx.move_to(-28, 22)
    ctx.curve_to(-20, 10, -26, -28, 0, -30)
    ctx.curve_to(26, -28, 20, 10, 28, 22)
    ctx.close_path()
    ctx.fill()
    ctx.arc(0, 30, 8, 0, TAU)
    ctx.fill()
    ctx.arc(0, -33, 5, 0, TAU)
    ctx.fill()


def cloud(ctx):
    for x, y, r in ((-16, 6, 18), (4, -6, 22), (22, 8, 16)):
        ctx.arc(x, y, r, 0, TAU)
        ctx.fill()
    rounded_rect(ctx, -34, 6, 70, 20, 10)
    ctx.fill()


def people(ctx):
    for x, s, a in ((-16, 0.8, 0.6), (8, 1.0, 1.0)):
        ctx.save()
        ctx.set_source_rgba(1, 1, 1, a)
        ctx.arc(x, -14 * s, 14 * s, 0, TAU)
        ctx.fill()
        ctx.arc(x, 34, 28 * s, math.pi, TAU)
        ctx.fill()
        ctx.restore()


def gamepad(ctx):
    rounded_rect(ctx, -40, -20, 80, 42, 20)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.rectangle(-26, -4, 20, 7)
    ctx.rectangle(-19.5, -11, 7, 21)
    ctx.arc(16, -6, 5, 0, TAU)
    ctx.fill()
    ctx.arc(26, 4, 5, 0, TAU)
    ctx.fill()


def mail(ctx):
    rounded_rect(ctx, -38, -26, 76, 52, 8)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    _line(ctx, 6)
    ctx.move_to(-30, -18)
    ctx.line_to(0, 6)
    ctx.line_to(30, -18)
    ctx.stroke()


def heart(ctx):
    ctx.move_to(0, 34)
    ctx.curve_to(-50, 0, -30, -44, 0, -18)
    ctx.curve_to(30, -44, 50, 0, 0, 34)
    ctx.fill()


def grid(ctx):
    for j in range(2):
        for i in range(2):
            rounded_rect(ctx, -34 + i * 38, -34 + j * 38, 30, 30, 7)
    ctx.fill()


def info(ctx):
    ctx.arc(0, -26, 8, 0, TAU)
    ctx.fill()
    rounded_rect(ctx, -8, -10, 16, 46, 5)
    ctx.fill()


def shield(ctx):
    ctx.move_to(0, -38)
    ctx.line_to(32, -26)
    ctx.curve_to(32, 8, 18, 28, 0, 38)
    ctx.curve_to(-18, 28, -32, 8, -32, -26)
    ctx.close_path()
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    _line(ctx, 7)
    ctx.move_to(-12, 0)
    ctx.line_to(-2, 10)
    ctx.line_to(14, -10)
    ctx.stroke()


def globe(ctx):
    _line(ctx, 6)
    ctx.arc(0, 0, 34, 0, TAU)
    ctx.stroke()
    ctx.save()
    ctx.scale(0.45, 1)
    ctx.arc(0, 0, 34, 0, TAU)
    ctx.restore()
    ctx.stroke()
    ctx.move_to(-34, 0)
    ctx.line_to(34, 0)
    ctx.move_to(-28, -17)
    ctx.line_to(28, -17)
    ctx.move_to(-28, 17)
    ctx.line_to(28, 17)
    ctx.stroke()


def bug(ctx):
    ctx.save()
    ctx.scale(0.8, 1)
    ctx.arc(0, 6, 26, 0, TAU)
    ctx.restore()
    ctx.fill()
    ctx.arc(0, -24, 11, 0, TAU)
    ctx.fill()
    _line(ctx, 5)
    for y in (-4, 8, 20):
        ctx.move_to(-34, y)
        ctx.line_to(34, y)
    ctx.stroke()


def crash(ctx):
    polygon(ctx, [(6, -40), (-24, 6), (-2, 6), (-10, 40), (24, -8), (2, -8)])
    ctx.fill()


def box(ctx):
    polygon(ctx, [(0, -34), (34, -16), (34, 22), (0, 40), (-34, 22), (-34, -16)])
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    _line(ctx, 4)
    ctx.move_to(-34, -16)
    ctx.line_to(0, 2)
    ctx.line_to(34, -16)
    ctx.move_to(0, 2)
    ctx.line_to(0, 40)
    ctx.stroke()


def question(ctx):
    _line(ctx, 11)
    ctx.arc(0, -14, 18, math.pi * 1.05, math.pi * 2.4)
    ctx.line_to(0, 12)
    ctx.stroke()
    ctx.arc(0, 30, 7, 0, TAU)
    ctx.fill()


def flag(ctx):
    rounded_rect(ctx, -30, -38, 8, 78, 3)
    ctx.fill()
    ctx.move_to(-22, -34)
    ctx.curve_to(0, -42, 10, -22, 34, -30)
    ctx.line_to(34, 4)
    ctx.curve_to(10, 12, 0, -8, -22, 0)
    ctx.close_path()
    ctx.fill()


def spinner(ctx):
    _line(ctx, 9)
    for i in range(12):
        a = i * TAU / 12
        ctx.set_source_rgba(1, 1, 1, 0.15 + 0.85 * i / 11)
        ctx.move_to(20 * math.cos(a), 20 * math.sin(a))
        ctx.line_to(38 * math.cos(a), 38 * math.sin(a))
        ctx.stroke()


def download(ctx):
    _line(ctx, 10)
    ctx.move_to(0, -36)
    ctx.line_to(0, 14)
    ctx.move_to(-20, -6)
    ctx.line_to(0, 14)
    ctx.line_to(20, -6)
    ctx.move_to(-32, 34)
    ctx.line_to(32, 34)
    ctx.stroke()


GLYPHS = {name: fn for name, fn in globals().items()
          if callable(fn) and not name.startswith("_") and fn.__module__ == __name__
          and name != "draw"}
