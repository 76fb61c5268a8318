#!/usr/bin/env bash
# Installs what Quillon needs to build and run on Debian 12 (with --test: to test it too), only when
# something is missing. With everything present it installs nothing and asks for no privileges.
set -euo pipefail
# Real package names only: dpkg never reports a virtual one as installed, so it would count as missing
# on every run.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins qt6-wayland
  qt6-image-formats-plugins qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libjpeg-dev libgif-dev libimagequant-dev zlib1g-dev libpoppler-qt6-dev libx11-dev libxfixes-dev
  libopencv-imgproc-dev libzip-dev libtesseract-dev tesseract-ocr-eng
  fonts-noto-mono fonts-dejavu-extra
)
if [ "${1:-}" = "--test" ]; then
  packages+=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev lld
    xvfb xauth openbox xdotool x11-utils imagemagick pulseaudio pulseaudio-utils xclip poppler-utils qpdf
    python3-ezdxf python3-matplotlib gnuplot-nox libjpeg-turbo-progs gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    desktop-file-utils appstream weston dpkg-dev file man-db util-linux clang-format
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and installing them needs root (or sudo): ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
