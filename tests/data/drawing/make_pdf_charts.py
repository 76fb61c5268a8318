"""Draws PDF charts with matplotlib's PDF back-end and writes what drew them.

manifest.json gives, for every chart, the page size in points and, in PDF points (origin bottom-left,
as the page's own coordinates), the data's positions: the line vertices, marker centres and bar ends,
with two reference points per axis (their data values and positions) to calibrate from, and a point
to click on each series.
"""
import json
import subprocess
import sys

import matplotlib

matplotlib.use("pdf")
matplotlib.rcParams["path.simplify"] = False  # every vertex as given: the truth is the data
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

out = sys.argv[1]
manifest = {}
rng = np.random.default_rng(29)


def figure(log=False):
    # 72 dpi: matplotlib's display coordinates are then the PDF's points.
    fig = plt.figure(figsize=(6, 4.5), dpi=72)
    ax = fig.add_axes([0.12, 0.1, 0.83, 0.82])
    if log:
        ax.set_yscale("log")
    return fig, ax


def pts(ax, xs, ys):
    return [[float(x), float(y)] for x, y in ax.transData.transform(np.column_stack([xs, ys]))]


def save(fig, ax, name, series):
    fig.canvas.draw()  # the limits are final from here on
    x0, x1 = ax.get_xlim()
    y0, y1 = ax.get_ylim()
    refs = {"x": [[v, pts(ax, [v], [y0])[0]] for v in (x0, x1)],
            "y": [[v, pts(ax, [x0], [v])[0]] for v in (y0, y1)]}
    entry = {"file": f"{name}.pdf", "page": [fig.get_figwidth() * 72, fig.get_figheight() * 72],
             "refs": refs, "log_y": ax.get_yscale() == "log", "series": {}}
    for key, (xs, ys, at) in series.items():
        truth = pts(ax, xs, ys)
        entry["series"][key] = {"data": [[float(x), float(y)] for x, y in zip(xs, ys)], "truth": truth,
                                "click": truth[at]}
    fig.savefig(f"{out}/{name}.pdf", dpi=72)
    plt.close(fig)
    manifest[name] = entry


# Two lines of different colours, one dashed, crossing; and a curve with the click between vertices.
fig, ax = figure()
x = np.linspace(0, 10, 41)
a, b = np.sin(x) * 3 + 5, x * 0.7 + 1.3
ax.plot(x, a, "-", color="tab:blue", lw=1.5)
ax.plot(x, b, "--", color="tab:red", lw=1.0)
save(fig, ax, "lines", {"blue": (x, a, 7), "red": (x, b, 20)})

# Scatter markers of two styles (circles, triangles) over a line of the circles' colour, on a log axis.
fig, ax = figure(log=True)
xs = np.sort(rng.uniform(1, 9, 25))
ys = 10 ** rng.uniform(0, 3, 25)
xt = np.sort(rng.uniform(1, 9, 18))
yt = 10 ** rng.uniform(0, 3, 18)
ax.plot(xs, ys, "-", color="tab:green", lw=0.8)
ax.plot(xs, ys, "o", color="tab:green", ms=6)
ax.plot(xt, yt, "^", color="tab:purple", ms=7, mfc="white")
ax.set_xlim(0, 10)
save(fig, ax, "markers", {"circles": (xs, ys, 4), "triangles": (xt, yt, 3)})

# Bars, one below zero, with a horizontal grid of the bars' colour behind them.
fig, ax = figure()
bx = np.arange(8)
by = np.array([3.25, 5.5, -1.75, 7.125, 2.0, 4.75, 6.5, 1.25])
ax.yaxis.grid(True, color="tab:orange")
ax.bar(bx, by, width=0.6, color="tab:orange")
ax.axhline(0, color="black", lw=0.8)
save(fig, ax, "bars", {"bars": (bx, by, 1)})


# A line and markers running past the axes' limits: the clip cuts them at the plot's edge.
fig, ax = figure()
cx = np.linspace(0, 10, 51)
cy = np.cos(cx) * 2 + 5
ax.plot(cx, cy, "-", color="tab:brown", lw=1.2)
ax.plot(cx, cy + 1, "s", color="tab:cyan", ms=5)
ax.set_xlim(2.02, 7.98)
save(fig, ax, "clipped", {"line": (cx, cy, 25), "squares": (cx, cy + 1, 25)})
manifest["clipped"]["xlim"] = [2.02, 7.98]


def gnuplot(name, log, series):
    """The same through gnuplot's pdfcairo terminal: the truth is the data and the axes' ranges, whose
    ends lie on the plot's border."""
    xr, yr = (0, 10), ((1, 1000) if log else (0, 100))
    script = [f"set terminal pdfcairo size 6in,4.5in", f"set output '{out}/{name}.pdf'", "unset key",
              f"set xrange [{xr[0]}:{xr[1]}]", f"set yrange [{yr[0]}:{yr[1]}]"]
    if log:
        script.append("set logscale y")
    # A point type and size, or a line's style ("lines dt 2").
    plots = ", ".join(f"'-' with {pt if ps is None else f'points pt {pt} ps {ps}'} lc rgb '{colour}'"
                      for pt, ps, colour, _ in series)
    script.append("plot " + plots)
    entry = {"file": f"{name}.pdf", "xrange": xr, "yrange": yr, "log_y": log, "series": {}}
    for _, _, colour, (key, xs, ys) in series:
        script += [f"{x!r} {y!r}" for x, y in zip(xs, ys)] + ["e"]
        entry["series"][key] = {"data": [[float(x), float(y)] for x, y in zip(xs, ys)]}
    subprocess.run(["gnuplot"], input="\n".join(script) + "\n", text=True, check=True)
    manifest[name] = entry


gx = np.round(np.sort(rng.uniform(0.5, 9.5, 20)), 3)
gy = np.round(rng.uniform(5, 95, 20), 3)
hx = np.round(np.sort(rng.uniform(0.5, 9.5, 15)), 3)
hy = np.round(rng.uniform(5, 95, 15), 3)
ly = np.round(10 ** rng.uniform(0.2, 2.8, 20), 3)
# Triangles up and down, filled and open, at three sizes: gnuplot draws them off their centroid.
tx = np.round(np.sort(rng.uniform(0.5, 9.5, 12)), 3)
ty = np.round(rng.uniform(5, 95, 12), 3)
uy = np.round(10 ** rng.uniform(0.2, 2.8, 12), 3)
gnuplot("gnuplot_linear", False, [(7, 1, "#1f77b4", ("circles", gx, gy)), (5, 1, "#d62728", ("squares", hx, hy)),
                                  (9, 1, "#ff7f0e", ("triangles", tx, ty)),
                                  (10, 1.7, "#8c564b", ("open_down", tx, ty[::-1]))])
gnuplot("gnuplot_log", True, [(7, 1, "#2ca02c", ("circles", gx, ly)), (4, 1, "#9467bd", ("squares", hx, hy)),
                              (8, 2.5, "#e377c2", ("open_triangles", tx, uy)), (11, 1, "#17becf", ("down", tx, uy[::-1]))])

# A character as gnuplot's point type: drawn as text from a font, beside circles.
gnuplot("gnuplot_letters", False, [(7, 1, "#1f77b4", ("circles", gx, gy)), ('"x"', 1, "#d62728", ("letters", hx, hy))])

# Lines, solid and dashed, through every data point: gnuplot draws each as one polyline.
wx = np.round(np.linspace(0.2, 9.8, 49), 3)
wy = np.round(50 + 40 * np.sin(wx), 3)
wl = np.round(10 ** (1.5 + 1.2 * np.cos(wx)), 3)
gnuplot("gnuplot_lines", False, [("lines lw 1.5", None, "#1f77b4", ("solid", wx, wy)),
                                 ("lines dt 2", None, "#d62728", ("dashed", wx, 100 - wy))])
gnuplot("gnuplot_lines_log", True, [("lines lw 1.5", None, "#2ca02c", ("solid", wx, wl)),
                                    ("lines dt 2", None, "#9467bd", ("dashed", wx, np.round(1000 / wl, 3)))])

# Markers as characters of text, in the PDF back-end's default Type 3 font, whose glyphs are paths: a
# letter centred on each point; beside them markers made from the same letter's outline ("$x$"), which
# are drawn as markers, not as text.
fig, ax = figure()
kx = np.sort(rng.uniform(1, 9, 9))
ky = rng.uniform(10, 90, 9)
mx = np.sort(rng.uniform(1, 9, 7))
my = rng.uniform(10, 90, 7)
for x, y in zip(kx, ky):
    ax.text(x, y, "x", ha="center", va="center", color="tab:red", fontsize=11)
ax.plot(mx, my, marker="$x$", ls="none", color="tab:blue", ms=9)
ax.set_xlim(0, 10)
ax.set_ylim(0, 100)
save(fig, ax, "text_markers", {"letters": (kx, ky, 4), "outlines": (mx, my, 3)})

json.dump(manifest, open(f"{out}/manifest.json", "w"), indent=1)
