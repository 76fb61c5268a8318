"""Draws the extraction test charts with matplotlib and writes what drew them.

For every chart: a PNG, and in manifest.json the true positions in the picture's pixel frame (origin at
the top-left pixel's centre, Y down) of the curves, markers and bar ends, and a pixel to click on each.
Every chart also comes rotated by 3 degrees, blurred and saved as JPEG at quality 75, with its truth
moved along.
"""
import json
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.patches import Circle, Rectangle  # noqa: E402
from matplotlib.transforms import IdentityTransform  # noqa: E402
from PIL import Image, ImageFilter  # noqa: E402

out = sys.argv[1]
W, H, DPI = 640, 480, 100
manifest = {}


def figure():
    fig = plt.figure(figsize=(W / DPI, H / DPI), dpi=DPI)
    ax = fig.add_axes([0.1, 0.1, 0.85, 0.8])
    return fig, ax


def to_pixels(ax, xs, ys):
    d = ax.transData.transform(np.column_stack([xs, ys]))
    return [[float(x - 0.5), float(H - y - 0.5)] for x, y in d]


def save(fig, name, entry):
    # The truth once the axes' limits are final.
    for s in entry.get("series", []):
        ax, xs, ys, at = s.pop("data")
        s["truth"] = to_pixels(ax, xs, ys)
        s["click"] = [round(v) for v in s["truth"][at]]
    fig.savefig(f"{out}/{name}.png", dpi=DPI)
    plt.close(fig)
    entry["file"] = f"{name}.png"
    manifest[name] = entry
    rotated(name, entry)


def rotated(name, entry, angle=3.0):
    """The picture turned about its centre, blurred a little and saved as JPEG 75."""
    im = Image.open(f"{out}/{name}.png").convert("RGB")
    c = np.array([W / 2, H / 2])
    a = math.radians(angle)
    r = np.array([[math.cos(a), -math.sin(a)], [math.sin(a), math.cos(a)]])
    inv = np.linalg.inv(r)
    # PIL maps each output position to the input one, in coordinates where pixel edges are whole numbers.
    offset = c - inv @ c
    im = im.transform(im.size, Image.AFFINE, (inv[0, 0], inv[0, 1], offset[0], inv[1, 0], inv[1, 1], offset[1]),
                      resample=Image.BICUBIC, fillcolor=(255, 255, 255))
    im = im.filter(ImageFilter.GaussianBlur(0.7))
    im.save(f"{out}/{name}_rot.jpg", quality=75)

    def move(p):
        q = r @ (np.array(p) + 0.5 - c) + c - 0.5
        return [float(q[0]), float(q[1])]

    def moved(value):
        if isinstance(value, list) and value and isinstance(value[0], (int, float)):
            return move(value)
        if isinstance(value, list):
            return [moved(v) for v in value]
        if isinstance(value, dict):
            return {k: (moved(v) if k in ("truth", "click", "markers", "pairs", "bars") else v) for k, v in value.items()}
        return value

    def clicks(value):
        if isinstance(value, dict) and "click" in value:
            value["click"] = [round(v) for v in value["click"]]
        return value

    copy = clicks(moved(entry))
    copy["file"] = f"{name}_rot.jpg"
    if "series" in entry:
        copy["series"] = [clicks(moved(s)) for s in entry["series"]]
    manifest[name + "_rot"] = copy


def curve(ax, xs, ys, colour, click_at, **style):
    # Butt ends: the drawn line stops where the data does.
    ax.plot(xs, ys, color=colour, lw=1.5, solid_capstyle="butt", dash_capstyle="butt", **style)
    return {"colour": colour, "data": (ax, xs, ys, click_at)}


# Two curves of different colours crossing; the dashed one is drawn over the solid one.
fig, ax = figure()
x = np.linspace(0, 2 * math.pi, 1500)
s1 = curve(ax, x, np.sin(x), "#1f77b4", 200)
s2 = curve(ax, x, np.cos(x), "#ff7f0e", 300, ls="--")
ax.set_xlim(-0.25, 2 * math.pi + 0.25)
ax.set_ylim(-1.2, 1.2)
ax.set_title("Two colours")
save(fig, "cross_colours", {"series": [s1, s2]})

# A thin curve under thick lines of another colour (10 and 16 pixels wide), crossed at a slant: the gap
# they leave is wider than the longest gap bridged between dashes.
fig, ax = figure()
x = np.linspace(0, 2 * math.pi, 1500)
s1 = curve(ax, x, np.sin(x), "#1f77b4", 200)
px = 100 / 72
ax.plot([0.3, 2.2], [-1.1, 1.1], color="#d62728", lw=10 / px, solid_capstyle="butt")
ax.plot([3.6, 5.9], [1.1, -1.1], color="#d62728", lw=16 / px, solid_capstyle="butt")
ax.set_xlim(-0.25, 2 * math.pi + 0.25)
ax.set_ylim(-1.2, 1.2)
save(fig, "cross_thick", {"series": [s1]})

# Two curves of one colour crossing three times.
fig, ax = figure()
x = np.linspace(0, 3, 1500)
s1 = curve(ax, x, np.sin(2.2 * x), "#2ca02c", 100)
s2 = curve(ax, x, 0.3 * x - 0.3, "#2ca02c", 1400)
ax.set_xlim(-0.1, 3.1)
ax.set_ylim(-1.2, 1.2)
save(fig, "cross_same", {"series": [s1, s2]})

# A hysteresis loop, which a column-by-column reading cannot put in order.
fig, ax = figure()
t = np.linspace(0, 2 * math.pi, 2001)
hx = np.cos(t)
hy = np.tanh(2.5 * (np.cos(t) + 0.45 * np.sin(t)))
s1 = curve(ax, hx, hy, "#d62728", 500)
s1["closed"] = True
ax.set_xlim(-1.3, 1.3)
ax.set_ylim(-1.3, 1.3)
save(fig, "loop", {"series": [s1]})

# Black markers joined by a black line, black axes, ticks and texts; three pairs overlap by a third. The
# markers are circles drawn where the data puts them: matplotlib's own markers land on whole pixels.
fig, ax = figure()
ax.set_xlim(0, 10)
ax.set_ylim(0, 6)
mx = np.linspace(0.5, 9.5, 13)
my = 2 + np.sin(mx / 1.7) * 1.5
ax.plot(mx, my, color="black", lw=1.5)
size = 11.0  # the markers' diameter in pixels


def marker(px, py):
    c = ax.transData.transform([[px, py]])[0]
    ax.add_patch(Circle((c[0], c[1]), size / 2, transform=IdentityTransform(), color="black", lw=0, zorder=3))


for px, py in zip(mx, my):
    marker(px, py)
pairs = []
for px, py in [(2.0, 5.0), (5.0, 5.3), (8.0, 4.7)]:
    c = ax.transData.transform([[px, py]])[0]
    other = ax.transData.inverted().transform([[c[0] + size * 2 / 3, c[1]]])[0]
    marker(px, py)
    marker(other[0], other[1])
    pairs += to_pixels(ax, [px, other[0]], [py, other[1]])
ax.text(0.8, 0.3, "Series A (measured)", color="black", fontsize=10)
ax.set_xlabel("Time / s")
ax.set_ylabel("Signal / mV")
markers = to_pixels(ax, mx, my)
# The joining line, densely along its straight pieces; clicked half way between the fourth and fifth markers.
lx = np.concatenate([np.linspace(mx[i], mx[i + 1], 200, endpoint=False) for i in range(len(mx) - 1)] + [mx[-1:]])
joining = {"colour": "#000000", "data": (ax, lx, np.interp(lx, mx, my), 3 * 200 + 100)}
save(fig, "markers", {"markers": markers, "pairs": pairs, "size": size, "click": [round(v) for v in markers[3]],
                      "series": [joining]})

# Filled circles with error bars and caps of their own colour, joined by a line of it: the error bars are
# no markers, and do not move the markers' centres.
fig, ax = figure()
ax.set_xlim(0, 10)
ax.set_ylim(0, 6)
ex = np.linspace(0.8, 9.2, 9)
ey = 3 + np.sin(ex / 1.5) * 1.6
err = 0.35 + 0.25 * np.cos(ex)
green = "#2ca02c"
ax.errorbar(ex, ey, yerr=err, fmt="none", ecolor=green, elinewidth=1.5, capsize=5, capthick=1.5)
ax.plot(ex, ey, color=green, lw=1.0)
for px, py in zip(ex, ey):
    c = ax.transData.transform([[px, py]])[0]
    ax.add_patch(Circle((c[0], c[1]), size / 2, transform=IdentityTransform(), color=green, lw=0, zorder=3))
truth = to_pixels(ax, ex, ey)
save(fig, "error_bars", {"markers": truth, "pairs": [], "size": size, "click": [round(v) for v in truth[2]]})

# Lines that bend at every data point, each with vertical error bars and caps of its own colour: one with
# filled circles on its points, short bars whose caps touch the circle; one with plain points, where the bars
# leave the line's very bend. The bars are not the line's way on.
fig, ax = figure()
ax.set_xlim(0, 10)
ax.set_ylim(0, 10)
bx = np.linspace(0.7, 9.3, 9)
# Bends of 5 to 30 degrees at the points.
zig = np.array([0.0, 0.28, -0.12, 0.22, -0.24, 0.1, 0.3, -0.16, 0.06])
upper, lower = 7.2 + zig, 2.6 + zig
# Every other bar of the upper line as long as the circle's radius, its cap touching the circle.
per_unit = 0.8 * H / 10
upper_err = np.where(np.arange(9) % 2 == 0, 5 / per_unit, 0.6)
lower_err = 0.25 + 0.35 * (np.arange(9) % 3)
purple, brown = "#9467bd", "#8c564b"
ax.errorbar(bx, upper, yerr=upper_err, fmt="none", ecolor=purple, elinewidth=1.5, capsize=5, capthick=1.5)
ax.errorbar(bx, lower, yerr=lower_err, fmt="none", ecolor=brown, elinewidth=1.5, capsize=5, capthick=1.5)
e1 = curve(ax, bx, upper, purple, 0)
e2 = curve(ax, bx, lower, brown, 0)
for px, py in zip(bx, upper):
    c = ax.transData.transform([[px, py]])[0]
    ax.add_patch(Circle((c[0], c[1]), 9 / 2, transform=IdentityTransform(), color=purple, lw=0, zorder=3))
# The line densely along its straight pieces, each series clicked half way between its third and fourth points.
ux = np.concatenate([np.linspace(bx[i], bx[i + 1], 200, endpoint=False) for i in range(len(bx) - 1)] + [bx[-1:]])
e1["data"] = (ax, ux, np.interp(ux, bx, upper), 2 * 200 + 100)
e2["data"] = (ax, ux, np.interp(ux, bx, lower), 2 * 200 + 100)
save(fig, "error_lines", {"series": [e1, e2]})

# Open circles and open squares, each joined by a thinner line of its own colour, with black axes and
# texts. The rings are drawn as patches where the data puts them, unsnapped, so their centres are exact.
for shape in ("circles", "squares"):
    fig, ax = figure()
    ax.set_xlim(0, 10)
    ax.set_ylim(0, 6)
    hx = np.linspace(0.6, 9.4, 11)
    hy = 3 + np.cos(hx / 1.3) * 1.8
    colour = "#1f77b4" if shape == "circles" else "#d62728"
    ax.plot(hx, hy, color=colour, lw=0.8)
    side = 13.0  # the ring's outer size in pixels
    for px, py in zip(hx, hy):
        c = ax.transData.transform([[px, py]])[0]
        style = dict(transform=IdentityTransform(), fill=False, edgecolor=colour, lw=1.5, zorder=3, snap=False)
        if shape == "circles":
            ax.add_patch(Circle((c[0], c[1]), side / 2 - 1, **style))
        else:
            ax.add_patch(Rectangle((c[0] - side / 2 + 1, c[1] - side / 2 + 1), side - 2, side - 2, **style))
    ax.text(0.8, 0.4, f"Open {shape}", color="black", fontsize=10)
    ax.set_xlabel("Time / s")
    truth = to_pixels(ax, hx, hy)
    # The click lands on the ring, right of the centre.
    click = [round(truth[4][0] + side / 2 - 1.5), round(truth[4][1])]
    save(fig, f"hollow_{shape}", {"markers": truth, "pairs": [], "size": side, "click": click})

# Grouped vertical bars in two colours, one of them below zero.
fig, ax = figure()
pos = np.arange(7)
h1 = np.array([3.0, 4.5, 2.2, -1.4, 5.1, 3.7, 1.2])
h2 = np.array([2.1, 3.3, 4.0, 1.5, 2.8, 0.9, 2.2])
ax.bar(pos - 0.2, h1, width=0.38, color="#1f77b4")
ax.bar(pos + 0.2, h2, width=0.38, color="#ff7f0e")
ax.axhline(0, color="black", lw=0.8)
ax.set_xlim(-0.7, 6.7)
ax.set_ylim(-2.5, 6)
bars = to_pixels(ax, pos - 0.2, h1)
save(fig, "bars", {"bars": bars, "click": [round(bars[1][0]), round(bars[1][1]) + 20]})

# Horizontal bars of one colour.
fig, ax = figure()
pos = np.arange(6)
w1 = np.array([4.0, 2.5, 6.2, 3.3, 5.5, 1.8])
ax.barh(pos, w1, height=0.6, color="#9467bd")
ax.set_xlim(0, 7)
ax.set_ylim(-0.7, 5.7)
hb = to_pixels(ax, w1, pos)
save(fig, "hbars", {"bars": hb, "click": [round(hb[2][0]) - 30, round(hb[2][1])]})

with open(f"{out}/manifest.json", "w") as f:
    json.dump(manifest, f)
