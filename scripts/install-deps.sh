#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with.
# Quick when everything is present: dpkg is asked first, apt only for what is missing.
set -euo pipefail

packages=(
  g++ clang cmake make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl-dev libglx-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libdevil-dev libimgui-dev libstb-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtinyobjloader-dev libclang-rt-14-dev
  libhwy-dev linux-perf
  xvfb xauth xdotool x11-apps x11-utils ffmpeg imagemagick python3 valgrind
  libx11-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-base-apps gstreamer1.0-plugins-good
  gstreamer1.0-libav
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
