# Sourced by scripts/run and scripts/test: installs what is missing, configures and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORDAX_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  g++ make cmake
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-datavisualization-dev qt6-declarative-dev libgl-dev
  qt6-translations-l10n qt6-qpa-plugins
  libgl1-mesa-dri
  libbenchmark-dev
  libzip-dev libssl-dev pkg-config
  xvfb xauth
  fonts-dejavu-core
  librsvg2-bin desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run:"
    echo "sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

JOBS="${KORDAX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# KORDAX_CMAKE_ARGS: further cmake settings of the caller (scripts/test --sanitize).
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KORDAX_CMAKE_ARGS[@]+"${KORDAX_CMAKE_ARGS[@]}"} >/dev/null
cmake --build "$BUILD" -j "$JOBS"
