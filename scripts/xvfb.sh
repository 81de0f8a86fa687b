# Sourced by the end-to-end test and the benchmarks: a virtual X display of
# their own.

# Starts Xvfb on a free display, exports DISPLAY and sets $xvfb to its pid.
start_xvfb() {
  local n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$n"
  unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}
