#!/usr/bin/env bash
# Installs what Quillon needs to build, run and test on Debian 12, only when something is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev libqt6svg6-dev qt6-qpa-plugins
  libjpeg-dev libgif-dev libimagequant-dev zlib1g-dev libpoppler-qt6-dev libx11-dev libxfixes-dev qt6-image-formats-plugins
  fonts-noto-mono fonts-dejavu-extra
)
if [ "${1:-}" = "--test" ]; then
  packages+=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth openbox xdotool imagemagick pulseaudio pulseaudio-utils xclip poppler-utils qpdf python3-ezdxf
    libjpeg-turbo-progs
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
