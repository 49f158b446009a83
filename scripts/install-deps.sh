#!/bin/sh
# Installs the Debian packages a build needs, only those missing: install-deps.sh [run|test]
set -eu
kind=${1:-test}

packages="cmake ninja-build g++ pkg-config binutils libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev \
qt6-base-dev libgl-dev fonts-dejavu-core"
if [ "$kind" = test ]; then
  packages="$packages libgtest-dev libgmock-dev libbenchmark-dev libgumbo-dev clang chromium openssl \
libclang-rt-14-dev valgrind python3 python3-pyftpdlib xvfb xdotool x11-apps imagemagick unzip"
fi

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
