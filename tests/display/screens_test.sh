#!/usr/bin/env bash
# Two monitors on one X screen (the X server's dummy driver, two RandR
# outputs side by side): a window kept in the screen's centre is called up on
# the monitor that holds the pointer; one left on a monitor that is then
# unplugged comes back on the other.
# Usage: screens_test.sh BUILD_DIR
build=$1
source "$(dirname "$0")/lib.sh"
command -v Xorg >/dev/null && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
  fail "Xorg with the dummy driver is not installed (scripts/install-deps.sh installs it)"

# An X server of our own, beside the test display.
cat > "$work/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2048 768
  EndSubSection
EndSection
CONF
display=
for n in $(seq 40 60); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }; done
[ -n "$display" ] || fail "no free display number"
Xorg "$display" -config "$work/xorg.conf" -noreset -nolisten tcp -logfile "$work/xorg.log" >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for xdpyinfo >/dev/null 2>&1 || fail "the dummy X server did not start: $(tail -3 "$work/xorg.log")"
xrandr --newmode 1024x768_test 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
xrandr --addmode DUMMY1 1024x768_test
xrandr --output DUMMY1 --mode 1024x768_test --right-of DUMMY0
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "two monitors were not set up: $(xrandr --listmonitors)"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

prepare "$work"
{ printf '<NewDataSet>'
  option optionsAtMainForm CheckBoxKeepMainFormInScreenCenter true
  option optionsAtMainForm CheckBoxMinimizeInTaskbar false
  printf '</NewDataSet>'; } > "$work/shortcuts.xml"
start "$work"
centre_x() { measure; echo $((wx + ww / 2)); }
call_up_with_pointer_at() { # x y
  xdotool mousemove "$1" "$2"
  viewable "$wid" && { xdotool key ctrl+grave; wait_for eval '! viewable "$wid"' || fail "the call-up hotkey did not hide the window"; }
  xdotool key ctrl+grave
  wait_for viewable "$wid" || fail "the call-up hotkey did not bring the window back"
  sleep 0.5
}

call_up_with_pointer_at 1500 400
x=$(centre_x)
[ "$x" -ge 1024 ] && [ $((x - 1536)) -le 20 ] && [ $((1536 - x)) -le 20 ] ||
  fail "called up with the pointer on the second monitor, the window's centre is at x=$x, not about 1536"
call_up_with_pointer_at 300 300
x=$(centre_x)
[ $((x - 512)) -le 20 ] && [ $((512 - x)) -le 20 ] || fail "back on the first monitor the centre is at x=$x, not about 512"

# Kept centred no longer: put on the second monitor by hand, away, and that monitor unplugged.
wait_for eval '[ "$(active_window)" = "$wid" ]' || fail "the called-up window has no keyboard"
# From the window Tab goes to the search box; three Shift+Tabs back are 保持在屏幕中央, and Space clears it.
xdotool key Tab shift+Tab shift+Tab shift+Tab space
wait_for eval 'grep -q "<name>CheckBoxKeepMainFormInScreenCenter</name><value>false</value>" "$work/shortcuts.xml"' ||
  fail "保持在屏幕中央 was not cleared from the keyboard"
xdotool windowmove "$wid" 1200 200
sleep 0.5
[ "$(centre_x)" -ge 1024 ] || fail "the window did not go to the second monitor ($(centre_x))"
xdotool key ctrl+grave
wait_for eval '! viewable "$wid"' || fail "the window did not go away"
xrandr --output DUMMY1 --off
sleep 0.5
xdotool key ctrl+grave
wait_for viewable "$wid" || fail "the window did not come back"
sleep 0.5
measure
[ "$wx" -ge 0 ] && [ $((wx + ww)) -le 1024 ] || fail "with its monitor unplugged the window came back at x=$wx..$((wx + ww)), off the remaining one"
echo "PASS: called up on the monitor with the pointer; back on a monitor that is still there"
