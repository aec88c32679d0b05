"""vector_shapes.py — the shape constructors the art generators share.

Each returns one shape of the picture format (assets/art/FORMAT.md) as a
dict, with numbers rounded to 0.01 design px so the JSON stays readable.
paint() adds the fill or gradient, the stroke (`default_sw` wide when no
width is given), the mirror flag and a shape transform (rot/tx/ty, or an
`xf` dict of them).
"""


def r1(v):
    return round(float(v), 2)


def pt(p):
    return [r1(p[0]), r1(p[1])]


def paint(d, fill=None, grad=None, stroke=None, sw=None, mirror=False, rot=None, tx=None, ty=None, xf=None,
          default_sw=3):
    if grad is not None:
        d["grad"] = grad
    elif fill is not None:
        d["fill"] = fill
    if stroke is not None:
        d["stroke"] = stroke
        d["sw"] = r1(sw if sw is not None else default_sw)
    if mirror:
        d["mirror"] = True
    if rot:
        d["rot"] = r1(rot)
    if tx:
        d["tx"] = r1(tx)
    if ty:
        d["ty"] = r1(ty)
    if xf:
        d.update(xf)
    return d


def poly(points, **kw):
    return paint({"kind": "poly", "points": [pt(p) for p in points]}, **kw)


def circle(c, r, **kw):
    return paint({"kind": "circle", "c": pt(c), "r": r1(r)}, **kw)


def ellipse(c, rx, ry, **kw):
    return paint({"kind": "ellipse", "c": pt(c), "rx": r1(rx), "ry": r1(ry)}, **kw)


def rect(x, y, w, h, r=0, **kw):
    d = {"kind": "rect", "x": r1(x), "y": r1(y), "w": r1(w), "h": r1(h)}
    if r:
        d["r"] = r1(r)
    return paint(d, **kw)


def line(points, width, cap="round", **kw):
    d = {"kind": "line", "points": [pt(p) for p in points], "width": r1(width)}
    if cap != "round":
        d["cap"] = cap
    return paint(d, **kw)


def grad(a, b, p0, p1):
    return {"from": a, "to": b, "p0": pt(p0), "p1": pt(p1)}
