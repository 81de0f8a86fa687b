# Sourced by the end-to-end test and the benchmarks: a virtual X display of
# their own.

# Starts Xvfb on a free display, with one screen of the given size (1280x1024
# unless told), exports DISPLAY and sets $xvfb to its pid.
# The server picks the display number itself and tells it once it accepts
# connections, so that runs started side by side never share a display. It
# never resets: by default it does when its last client leaves, and a
# program started in that moment cannot connect.
start_xvfb() {
  local told size=${1:-1280x1024}
  told=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$told" >/dev/null 2>&1 &
  xvfb=$!
  unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
  local n=""
  for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$told")
    [ -n "$n" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$told"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
}
