# Shared by run.sh and test.sh: the Debian packages the project needs, and the build.

QUORLIX_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libmpv-dev ffmpeg
  libasound2-dev libasound2-plugins alsa-utils pulseaudio pulseaudio-utils
  libpam0g-dev libpam-modules libx11-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick libgl1-mesa-dri
  xscreensaver xsecurelock
  passwd
)

# Installs the packages that are missing; when not root, prints the command and fails.
ensure_packages() {
  local missing=()
  local p
  for p in "${QUORLIX_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  sudo sh -c '$cmd'" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds into ./build; extra arguments go to the build step.
build_project() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" "$@"
}
