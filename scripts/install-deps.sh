#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: does nothing
# when every package is present already; uses sudo only when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  nlohmann-json3-dev chromium poppler-utils fonts-dejavu-core python3
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
  libsdl2-dev libpng-dev
  xvfb xauth xdotool tmux
  x11-utils libx11-dev libxext-dev libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
