#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Idempotent: packages already present are left alone, and apt is not asked at all when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake ccache pkg-config git clang-format
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  libqt5sql5-sqlite libqt5websockets5-dev libqt5svg5
  libsqlite3-dev          # the stores' write-ahead log and statements use SQLite under Qt SQL's driver
  libudt-dev liblog4cpp5-dev libjsoncpp-dev libcpp-httplib-dev libsodium-dev
  python3 python3-dev python3-pyftpdlib
  curl                    # the FTP benchmark measures against curl -T / curl -o
  7zip
  xvfb xdotool xauth
  strace                  # the single-instance test holds a first start's listen() back
  fonts-wqy-microhei      # a small CJK font: the language buttons show 简体中文 and 繁體中文
  libqt5x11extras5-dev    # whether the X11 window system composites (the dialogs' drop shadow)
  libxcb1-dev             # the launcher holds the X display open between its start-up passes
  # libqt5svg5 (above) holds Qt's SVG image plugin: the build renders the skins' SVG pictures to PNG with it
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
