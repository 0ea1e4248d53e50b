#!/usr/bin/env bash
# Installs every Debian package the launcher, its tests, benchmarks and fuzzers need.
# Safe to run again: packages already present are skipped by apt.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6svg6 libqt6opengl6-dev libgl-dev qt6-translations-l10n libfontconfig-dev
  libpugixml-dev libxml2-dev libxml2-utils libcurl4-openssl-dev ca-certificates libicu-dev libglib2.0-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-damage0-dev
  libglib2.0-bin xdg-utils desktop-file-utils appstream dpkg-dev file lintian
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth openbox xdotool trayer wmctrl
  xfwm4 mutter kwin-x11 marco mate-settings-daemon-common i3-wm x11-utils x11-apps x11-xserver-utils imagemagick python3
  dbus-daemon at-spi2-core python3-pyatspi
  sway xwayland grim wtype qt6-wayland
  gnome-settings-daemon-common dconf-service dconf-cli xdg-desktop-portal python3-dbus python3-gi
  gnome-shell gnome-settings-daemon gir1.2-gtk-3.0
  xserver-xorg-core xserver-xorg-video-dummy
  fonts-wqy-microhei fonts-liberation adwaita-icon-theme
  xterm mousepad thunar
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
