# Installs the Debian packages that building, running and testing need,
# only those that are missing. Sourced by run.sh and test.sh.
dayloom_packages=(
  cmake ninja-build g++ clang-format
  qt6-base-dev libgl-dev fonts-dejavu-core tzdata
  libgtest-dev libgmock-dev libbenchmark-dev pkgconf libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
  xvfb xauth xdotool x11-utils faketime imagemagick python3
  dbus at-spi2-core python3-pyatspi
  desktop-file-utils appstream dpkg-dev file
  weston xwayland qt6-wayland
  openbox fuse3 libfuse3-dev lintian groff-base man-db xdg-utils libglib2.0-bin
  xclip e2fsprogs util-linux python3-xlib x11-xserver-utils
)

dayloom_install_deps() {
  local missing=()
  for p in "${dayloom_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
