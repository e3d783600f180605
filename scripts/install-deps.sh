#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Swivra need.
# Installs only what is missing and refreshes the package lists only then.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config make
  # Qt 6
  qt6-base-dev qt6-base-dev-tools
  # text segmentation and case folding
  libicu-dev
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev fzf
  # house style
  clang-format
  # views: Qt Quick, the QML runtime modules, SVG decoding for the symbol set
  qt6-declarative-dev qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-templates qml6-module-qtquick-dialogs libqt6svg6 qt6-qpa-plugins
  # ui tests and screenshots: a virtual display and fonts (Latin, Turkish and other scripts)
  xvfb xauth fonts-dejavu-core fonts-noto-core fonts-wqy-microhei fonts-noto-color-emoji
  # the X11 backend: xcb and its extensions
  libxcb1-dev libxcb-composite0-dev libxcb-render0-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-res0-dev
  libxcb-xinput-dev libxcb-keysyms1-dev libxcb-xtest0-dev
  # Xlib, only to end the application at once when the X server goes
  libx11-dev
  # the virtual desktop of the end-to-end tests and the demo: window manager, taskbar, real clients,
  # and the tools the benchmark compares with
  openbox tint2 xterm x11-apps x11-utils x11-xserver-utils xdotool wmctrl imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
