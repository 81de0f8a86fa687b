# The Debian packages Dayloom needs, one list per purpose, and the function
# that installs those of them that are missing. Sourced by run.sh (the run
# list) and test.sh (both lists).

# Building the program and starting it. libxkbcommon-dev: Qt's CMake files
# look for it, and say so at every configure when it is missing.
dayloom_run_packages=(
  cmake ninja-build g++ pkgconf qt6-base-dev libxcb1-dev libxkbcommon-dev
)

# Running every test, the benchmarks and the package check, besides the run
# list: formatting, GoogleTest, clang's libFuzzer (tests/fuzz/run.sh), a
# virtual display with and without a window manager, Wayland, the
# accessibility bus, volumes (and Debian's own FUSE drivers: exFAT, ext4,
# sshfs from an sshd the test starts on a port of its own), the install's
# checkers and a fresh Debian root.
dayloom_test_packages=(
  clang-format clang libclang-rt-14-dev fonts-dejavu-core tzdata
  libgtest-dev libgmock-dev libbenchmark-dev libxcb-damage0-dev libxcb-xtest0-dev
  xvfb xauth xdotool x11-utils faketime imagemagick python3
  dbus at-spi2-core python3-pyatspi
  desktop-file-utils appstream dpkg-dev file debootstrap
  weston xwayland qt6-wayland
  openbox fuse3 libfuse3-dev lintian groff-base man-db xdg-utils libglib2.0-bin
  xclip e2fsprogs util-linux python3-xlib x11-xserver-utils
  exfat-fuse exfatprogs fuse2fs sshfs openssh-server
)

# dayloom_install_deps PACKAGE...: installs those not installed yet, through
# apt-get, with sudo when not root. What apt and the packages' scripts say
# goes to a log, shown when the install fails. Another install under way is
# waited for.
dayloom_install_deps() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing from Debian, with what they depend on: ${missing[*]}"
  local log
  log=$(mktemp)
  if ! { "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      -o DPkg::Lock::Timeout=300 \
      "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Installing the packages failed; apt-get said the above." >&2
    return 1
  fi
  rm -f "$log"
}
