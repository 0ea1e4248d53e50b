#!/usr/bin/env bash
# Putting the window away and calling it up under the window managers people
# run, each on an X display of its own: openbox, xfwm4 (XFCE), mutter (GNOME),
# kwin_x11 (Plasma), marco (MATE) and i3. With the default options (minimised
# to the taskbar) and again with 最小时显示在任务栏中 off (hidden):
# the call-up hotkey puts the window away and brings it back with the keyboard
# (a typed key opens its cell), another program activated puts it away, it
# comes back where it was, the title bar's close puts it away and the launcher
# lives on, and 保持在屏幕中央 centres it.
# Usage: window_managers_test.sh BUILD_DIR [WINDOW_MANAGER...]
build=$1
shift
source "$(dirname "$0")/lib.sh"
managers=("$@")
[ ${#managers[@]} -gt 0 ] || managers=(openbox xfwm4 mutter kwin marco i3)

x_pid= wm_pid=
stop_desktop() {
  local p
  for p in $wm_pid $x_pid; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  x_pid= wm_pid=
}
trap 'stop_desktop; cleanup' EXIT

start_desktop() { # window manager
  local fifo="$work/displayfd" n
  rm -f "$fifo" && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  x_pid=$!
  read -r -t 30 n <"$fifo" || fail "Xvfb did not start"
  export DISPLAY=":$n"
  local log="$work/$1-wm.log"
  case $1 in
    openbox) openbox >"$log" 2>&1 & ;;
    xfwm4) dbus-run-session -- xfwm4 --compositor=off >"$log" 2>&1 & ;;
    mutter) dbus-run-session -- mutter --x11 --replace --sm-disable >"$log" 2>&1 & ;;
    kwin) dbus-run-session -- kwin_x11 --replace >"$log" 2>&1 & ;;
    marco) dbus-run-session -- marco --replace --no-composite >"$log" 2>&1 & ;;
    i3)
      printf 'font pango:monospace 8\nfocus_on_window_activation focus\n' >"$work/i3.conf"
      i3 -c "$work/i3.conf" >"$log" 2>&1 & ;;
    *) fail "no recipe for the window manager $1" ;;
  esac
  wm_pid=$!
  for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | holds 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | holds 'window id' || { cat "$log"; fail "$1 did not start"; }
  sleep 1  # some take a moment more before they manage new windows
}

# mutter keeps an iconified window mapped (it only stops drawing it): away is unmapped or iconic.
iconic() { xprop -id "$wid" WM_STATE 2>/dev/null | holds Iconic; }
# Asked of the root window: xdotool's own check of the window manager's support fails under mutter.
# (xfwm4 writes a second value after the window: the first is the one.)
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p' | xargs printf '%d\n' 2>/dev/null || echo none; }
away() { ! viewable "$wid" || iconic; }
shown() { viewable "$wid" && ! iconic; }
has_keyboard() { [ "$(active_window)" = "$wid" ]; }
position() { xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }
call_up() { # what for
  xdotool key ctrl+grave
  wait_for shown || fail "$wm ($mode): the call-up hotkey did not bring the window back $1"
  wait_for has_keyboard || fail "$wm ($mode): the window came back $1 without the keyboard (active: $(active_window))"
  sleep 0.2
}
near() { # "x y" "x y": within a few pixels, as frames round
  local a=($1) b=($2)
  [ $(( ${a[0]} - ${b[0]} )) -le 4 ] && [ $(( ${b[0]} - ${a[0]} )) -le 4 ] &&
    [ $(( ${a[1]} - ${b[1]} )) -le 4 ] && [ $(( ${b[1]} - ${a[1]} )) -le 4 ]
}

one_case() { # window manager, taskbar box (true/false)
  wm=$1 mode="taskbar $2"
  local dir="$work/$1-$2"
  rm -f "$work/ran.txt"
  prepare "$dir"
  make_script "$dir/q.sh" q
  { printf '<NewDataSet>'; rec 2 1 0 "$dir/q.sh" FILE q
    option optionsAtMainForm CheckBoxMinimizeInTaskbar "$2"
    printf '</NewDataSet>'; } >"$dir/shortcuts.xml"
  start "$dir"
  wait_for has_keyboard || wmctrl -i -a "$wid" 2>/dev/null || true
  local home
  home=$(position)

  xdotool key ctrl+grave
  wait_for away || fail "$wm ($mode): the call-up hotkey left the window on screen"
  call_up "after the call-up hotkey put it away"
  near "$(position)" "$home" || fail "$wm ($mode): the window came back at $(position), not where it was ($home)"
  xdotool key q
  wait_for has_run "q 0" || fail "$wm ($mode): the key typed after the call-up opened nothing (got '$(ran_lines)')"
  wait_for away || fail "$wm ($mode): the window stayed on screen after its cell was opened"

  call_up "after a launch"
  xmessage -name other -geometry +20+20 "another program" >/dev/null 2>&1 &
  local other_pid=$!
  local other=
  wait_for eval 'other=$(xdotool search --onlyvisible --classname "^other\$" 2>/dev/null | tail -1); [ -n "$other" ]' ||
    fail "$wm: the other program's window did not appear"
  wmctrl -i -a "$other"
  wait_for away || fail "$wm ($mode): another program activated left the window on screen"
  kill "$other_pid" 2>/dev/null; wait "$other_pid" 2>/dev/null || true

  call_up "after another program was activated"
  near "$(position)" "$home" || fail "$wm ($mode): the window came back at $(position), not where it was ($home)"
  wmctrl -i -c "$wid"
  wait_for away || fail "$wm ($mode): the title bar's close left the window on screen"
  sleep 0.3
  ended "$pid" && fail "$wm ($mode): the title bar's close ended the launcher"
  call_up "after the title bar's close"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

centred_case() { # window manager
  wm=$1 mode="kept centred"
  local dir="$work/$1-centred"
  prepare "$dir"
  { printf '<NewDataSet>'; option optionsAtMainForm CheckBoxKeepMainFormInScreenCenter true; printf '</NewDataSet>'; } >"$dir/shortcuts.xml"
  start "$dir"
  xdotool key ctrl+grave
  wait_for away || fail "$wm ($mode): the call-up hotkey left the window on screen"
  call_up "kept centred"
  eval "$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print "x="$NF} /Absolute upper-left Y/{print "y="$NF} /Width:/{print "w="$NF} /Height:/{print "h="$NF}')"
  local dx=$(( x + w / 2 - 640 )) dy=$(( y + h / 2 - 400 ))
  [ ${dx#-} -le 40 ] && [ ${dy#-} -le 40 ] ||
    fail "$wm ($mode): the window's centre is off the screen's by $dx, $dy"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

for wm in "${managers[@]}"; do
  start_desktop "$wm"
  one_case "$wm" true
  one_case "$wm" false
  centred_case "$wm"
  stop_desktop
  echo "ok: $wm"
done
echo "PASS: put away and called up under ${managers[*]}"
