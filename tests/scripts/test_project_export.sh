# The headless exports: a project written by another program (Python's zipfile here) is read without
# a display; the values come out as the CSV chart value file and the points as space-delimited text,
# to a file or to standard output; a bad project ends with 1 and one line, bad usage with 2.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/qln-export.XXXXXX)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export HOME=$work QT_QPA_PLATFORM=
qln=$build/qln
fail() {
  echo "FAIL: $*"
  exit 1
}

python3 - "$work" <<'PY'
import json, sys, zipfile
work = sys.argv[1]
def project(axes=True, version=1, calibration=None):
    d = {
        "format": "quillon-project", "version": version, "program": "test",
        "picture": {"kind": "file", "width": 101, "height": 51, "path": "chart.png",
                    "absolutePath": work + "/chart.png", "bytes": 1, "sha256": "00" * 32},
        "series": [{"id": 0, "name": "Series 1", "style": 1, "color": 255},
                   {"id": 4, "name": "b, c", "style": 2, "color": 65280}],
        "currentSeries": 0,
        "points": {"count": 3, "x": [0, 100, 50], "y": [50, 0, 25], "dx": [0, 0, 0.25], "dy": [0, 0, 0],
                   "precision": [1, 1, 0.25], "series": [0, 4, 0], "style": [1, 2, 1], "color": [255, 65280, 255]},
        "scale": {"factor": 1.0, "factorExact": "8000000000000000p1", "unit": "Pixels", "set": False},
        "notes": {"source": "", "citation": "", "figure": "", "page": ""},
    }
    if axes:
        d["axes"] = {"x1": [0, 50], "x2": [100, 50], "y1": [0, 50], "y2": [0, 0],
                     "values": [0, 10, 0, 5], "logX": False, "logY": False}
    if calibration:
        d["calibration"] = calibration
    return json.dumps(d)
# A day per pixel from 2024-01-01 on X, through a leap day; numbers on Y.
day = 86400
dated = {"kind": "axes", "logX": False, "logY": False,
         "x": [{"pixel": [0, 50], "value": 1704067200, "sigma": 0.5},
               {"pixel": [100, 50], "value": 1704067200 + 100 * day, "sigma": 0.5}],
         "y": [{"pixel": [0, 50], "value": 0, "sigma": 0.5}, {"pixel": [0, 0], "value": 5, "sigma": 0.5}],
         "timeX": {"dates": True, "zoneTyped": False, "offsetSeconds": 0}, "timeY": None}
for name, text in [("good", project()), ("noaxes", project(axes=False)), ("newer", project(version=3)),
                   ("dated", project(version=2, calibration=dated))]:
    with zipfile.ZipFile(f"{work}/{name}.qlnproj", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("project.json", text)
open(f"{work}/broken.qlnproj", "wb").write(b"PK\x03\x04 nothing")
PY

# Values to standard output: series by series, the fine position's digits.
out=$("$qln" --export-values "$work/good.qlnproj") || fail "values exit $?"
expected=$'series,x,y\nSeries 1,0.0,0.0\nSeries 1,5.03,2.50\n"b, c",10.0,5.0'
[ "$(printf '%s' "$out" | tr -d '\r')" = "$expected" ] || fail "values: $out"
# A calibration beyond four points comes whole: the time axis reads as dates.
out=$("$qln" --export-values "$work/dated.qlnproj") || fail "dated values exit $?"
expected=$'series,x,y\nSeries 1,2024-01-01,0.0\nSeries 1,2024-02-20T06:00Z,2.50\n"b, c",2024-04-10,5.0'
[ "$(printf '%s' "$out" | tr -d '\r')" = "$expected" ] || fail "dated values: $out"
# Points to a file: the list's X and Y (from 1, lower-left based) and Z.
"$qln" --export-points "$work/good.qlnproj" "$work/points.txt" || fail "points exit $?"
[ "$(tr -d '\r' <"$work/points.txt")" = $'1 1 0\n101 51 0\n51 26 0' ] || fail "points: $(cat "$work/points.txt")"

# Bad projects: 1 and one line naming the reason.
check_bad() {
  local rc=0
  "$qln" "$@" 2>"$work/err" >/dev/null || rc=$?
  [ "$rc" -eq 1 ] || fail "$* ended with $rc"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$*: $(cat "$work/err")"
}
check_bad --export-values "$work/noaxes.qlnproj"
grep -q "chart axes" "$work/err" || fail "no axes: $(cat "$work/err")"
check_bad --export-points "$work/newer.qlnproj"
grep -q "This project was written by a newer Quillon (version 3)." "$work/err" || fail "newer: $(cat "$work/err")"
check_bad --export-points "$work/broken.qlnproj"
check_bad --export-points "$work/missing.qlnproj"
mkfifo "$work/pipe.qlnproj"
timeout 10 "$qln" --export-points "$work/pipe.qlnproj" 2>"$work/err" >/dev/null && fail "a pipe was read"
[ $? -eq 1 ] || fail "pipe: $(cat "$work/err")"
# An output that cannot be written.
check_bad --export-points "$work/good.qlnproj" "$work/none/points.txt"

# Bad usage: 2.
for args in "--export-values" "--export-points a b c"; do
  rc=0
  # shellcheck disable=SC2086
  "$qln" $args 2>/dev/null || rc=$?
  [ "$rc" -eq 2 ] || fail "$args ended with $rc"
done
echo "ok"
