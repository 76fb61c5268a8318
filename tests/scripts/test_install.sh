# Installs the build into a temporary prefix and uses it as a desktop would: the files an install
# leaves, the desktop entry and metainfo validated, --help and --version without a display, the
# installed program started with a good and with a broken picture, its settings in the user's
# configuration folder (also for a user who cannot write the program's folder), and the .deb's files.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
# A display without access control, so that another user's program can open windows on it too.
if [ -z "${DISPLAY:-}" ]; then
  exec bash "$src/scripts/with-services.sh" bash "$0" "$@"
fi
work=$(mktemp -d /tmp/qln-install.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
id=$(cache QLN_APP_ID)
version=$(cache CMAKE_PROJECT_VERSION)
[ -n "$id" ] && [ -n "$version" ] || fail "no application ID or version in the build's cache"

prefix=$work/prefix
# The program's own modules, loaded on first use from the prefix's private folder.
modules="quillon_pdf quillon_print quillon_sound quillon_extract quillon_axes quillon_ocr"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"

# The files, exactly.
sizes="16 22 24 32 48 64 128 256 512"
{
  echo bin/qln
  for m in $modules; do echo "lib/quillon/$m.so"; done
  echo "share/applications/$id.desktop"
  echo "share/icons/hicolor/scalable/apps/$id.svg"
  for s in $sizes; do echo "share/icons/hicolor/${s}x$s/apps/$id.png"; done
  echo share/man/man1/qln.1
  echo "share/metainfo/$id.metainfo.xml"
  echo share/quillon/install-prefix
} | sort >"$work/expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || fail "the installed files differ from the list"
[ -x "$prefix/bin/qln" ] || fail "bin/qln is not executable"
for s in $sizes; do
  [ "$(identify -format '%w %h' "$prefix/share/icons/hicolor/${s}x$s/apps/$id.png")" = "$s $s" ] ||
    fail "the ${s}x$s icon has the wrong size"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

# Desktop entry and metainfo: clean, no errors and no warnings.
desktop=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli reports errors or warnings"; fi
grep -qxF 'Exec=qln %F' "$desktop" || fail "Exec is not 'qln %F'"
grep -qxF "Icon=$id" "$desktop" || fail "Icon does not name the application ID"
mime=$(sed -n 's/^MimeType=//p' "$desktop")
for m in image/jpeg image/gif image/bmp image/png image/tiff image/webp application/pdf; do
  tr ';' '\n' <<<"$mime" | grep -qxF "$m" || fail "MimeType lacks $m"
done
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch the desktop entry"
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/qln.1" 2>&1 >/dev/null) || fail "man: $out"
[ -z "$out" ] || fail "the manual page has warnings: $out"
[ "$(cat "$prefix/share/quillon/install-prefix")" = "$prefix" ] || fail "the install did not record its prefix"

# --help and --version, without any display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/qln" --help) || fail "--help failed"
grep -q '^Usage: qln' <<<"$out" || fail "--help printed: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/qln" --version) || fail "--version failed"
[ "$out" = "Quillon $version" ] || fail "--version printed: $out"

# Pictures for the command line.
convert -size 40x30 xc:'#3060c0' "$work/good.bmp"
printf 'GIF89a\001\000\001\000 this is not a picture' >"$work/broken.gif"
chmod 644 "$work/good.bmp" "$work/broken.gif"

# The program's visible window whose title matches PATTERN. Titles are checked here, since xdotool's own
# name search also matches the window class ("qln"), so a passing progress window would do.
window_named() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null); do
    if xdotool getwindowname "$w" 2>/dev/null | grep -q -- "$1"; then
      echo "$w"
      return
    fi
  done
}

# Runs the installed program as USER (root or nobody) with FILE, waits for its main window; sets win.
start() {
  local user=$1
  shift
  local home=$work/home-$user
  mkdir -p "$home/run" && chmod 700 "$home/run"
  local as=()
  if [ "$user" = nobody ]; then
    chown -R 65534:65534 "$home"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  (cd "$work" && exec "${as[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
    XDG_DATA_DIRS="$prefix/share:/usr/share" QLN_NO_SOUND_DEVICE_OK=1 QT_QPA_PLATFORM=xcb \
    "$prefix/bin/qln" "$@" >"$work/qln-$user.log" 2>&1) &
  pid=$!
  for _ in $(seq 100); do
    win=$(window_named "^QLN - ")
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  cat "$work/qln-$user.log"
  fail "the main window of the installed program never showed"
}
quit() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
  wait "$pid" || fail "the program failed on exit"
  pid=
}

# Shipped defaults beside the installed program: no tips window, a green marker.
printf '[SETTINGS]\nSTARTUP TIPS=0\nPOINT COLOR=65280\n' >"$prefix/bin/qln.INI"
cp "$prefix/bin/qln.INI" "$work/shipped.INI"
chmod -R go-w "$prefix"

# As a user who cannot write the program's folder, with a good picture and a second one to ignore.
start nobody "$work/good.bmp" "$work/broken.gif"
sleep 0.5
title=$(xdotool getwindowname "$win") || { cat "$work/qln-nobody.log"; fail "the window went away"; }
[ "$title" = "QLN -  $work/good.bmp   40 x 30" ] || fail "caption after qln good.bmp: $title"
icon=$(xprop -id "$win" _NET_WM_ICON)
grep -q 'Icon (' <<<"$icon" || fail "the window has no icon: $icon"
quit "$win"
user_ini=$work/home-nobody/config/quillon/qln.INI
[ -f "$user_ini" ] || fail "no settings in the configuration folder"
grep -qx 'POINT COLOR=65280' "$user_ini" || fail "the shipped defaults were not read"
grep -qx 'STARTUP TIPS=0' "$user_ini" || fail "the shipped defaults were not read"
grep -qx "FILE1=$work/good.bmp" "$user_ini" || fail "the picture is not in the recent list"
grep -qx 'TIP NUMBER=1' "$user_ini" || fail "the twelve keys were not written"
cmp -s "$work/shipped.INI" "$prefix/bin/qln.INI" || fail "the shipped defaults were changed"
grep -qi 'unable to write' "$work/qln-nobody.log" && fail "the program could not write its settings"

# As root, who could write the program's folder: still the configuration folder. A broken picture is
# reported, and the blank page stays.
start root "$work/broken.gif"
box=
for _ in $(seq 50); do
  box=$(window_named '^Quillon$')
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no message for the broken picture"
case "$(xdotool getwindowname "$win")" in
  "QLN -  untitled   "*) ;;
  *) fail "caption after a broken picture: $(xdotool getwindowname "$win")" ;;
esac
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Return
sleep 0.3
quit "$win"
[ -f "$work/home-root/config/quillon/qln.INI" ] || fail "root's run kept no settings in its configuration folder"
cmp -s "$work/shipped.INI" "$prefix/bin/qln.INI" || fail "root's run wrote beside the installed program"
[ "$(ls "$prefix/bin")" = "$(printf 'qln\nqln.INI')" ] || fail "files appeared beside the installed program"

# The installed program finds its modules: a PDF file given on the command line brings up the page dialog.
printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >> endobj\ntrailer << /Root 1 0 R >>\n%%%%EOF\n' >"$work/page.pdf"
chmod 644 "$work/page.pdf"
for m in $modules; do
  ldd "$prefix/lib/quillon/$m.so" | grep -q 'not found' && fail "$m.so lacks libraries"
done
start root "$work/page.pdf"
box=
for _ in $(seq 50); do
  box=$(window_named '^Open PDF Page$')
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { cat "$work/qln-root.log"; fail "no page dialog for a PDF file: the PDF module was not found"; }
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Escape
sleep 0.3
quit "$win"

# The package holds the same files, under /usr.
mkdir -p "$work/pkg"
(cd "$work/pkg" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/pkg/*.deb)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort >"$work/packaged"
diff -u "$work/expected" "$work/packaged" || fail "the package's files differ from the list"
[ "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/quillon/install-prefix)" = /usr ] ||
  fail "the package records another prefix than /usr"
dpkg-deb -f "$deb" Depends | grep -q qt6-wayland || fail "the package does not bring the Wayland plugin"
echo "install: ok"
