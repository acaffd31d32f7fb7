#!/usr/bin/env bash
# Installs what the game needs from Debian's archive, builds it, then plays or tests.
#   scripts/setup.sh play   - build and start the game in a window
#   scripts/setup.sh test   - build (developer options on) and run every test
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-play}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-comfortaa fonts-dejavu-core libcairo2-dev
  libsqlite3-dev libsqlitecpp-dev nlohmann-json3-dev libfmt-dev libtweeny-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

case "$mode" in
  play)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERGEBOARD_TESTS=OFF -DMERGEBOARD_BENCH=OFF
    cmake --build build --target mergeboard
    exec ./build/mergeboard "${@:2}"
    ;;
  test)
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERGEBOARD_DEVELOPER=ON
    cmake --build build-test
    ctest --test-dir build-test --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: scripts/setup.sh play|test" >&2
    exit 2
    ;;
esac
