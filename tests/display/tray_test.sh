#!/usr/bin/env bash
# The tray icon's click on both kinds of tray. A StatusNotifierItem host (as
# XFCE's panel and Plasma run) sends no double click: its activation (a left
# click) and secondary activation (a middle click) put the window away and call
# it up. In a tray of embedded icons (trayer) a double click does, and a single
# click does nothing.
# Usage: tray_test.sh BUILD_DIR
build=$1
if [ -z "${VARNHOLM_TRAY_SESSION:-}" ]; then
  exec env VARNHOLM_TRAY_SESSION=1 dbus-run-session -- "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
shown() { viewable "$wid" && ! xprop -id "$wid" WM_STATE 2>/dev/null | holds Iconic; }
away() { ! shown; }

/usr/bin/python3 "$(dirname "$0")/sni_host.py" "$work/items.txt" &
pids+=($!)
wait_for eval 'gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true' ||
  fail "the stand-in tray host did not start"
sni="$work/sni"
prepare "$sni"
rm "$sni/.no-tray-told"  # a tray is there: nothing to tell
printf '<NewDataSet></NewDataSet>' >"$sni/shortcuts.xml"
start "$sni"
wait_for test -s "$work/items.txt" || fail "the launcher's icon did not join the StatusNotifierItem host"
read -r name path <"$work/items.txt"
item() { gdbus call --session --dest "$name" --object-path "$path" --method "org.kde.StatusNotifierItem.$1" 0 0 >/dev/null; }
item Activate
wait_for away || fail "the tray icon's activation (a left click in the host) left the window on screen"
item Activate
wait_for shown || fail "the tray icon's activation did not call the window up again"
item SecondaryActivate
wait_for away || fail "the secondary activation (a middle click) left the window on screen"
item SecondaryActivate
wait_for shown || fail "the secondary activation did not call the window up again"
[ -e "$sni/.no-tray-told" ] && fail "a desktop with a tray was told it has none"
kill "$pid"; wait "$pid" 2>/dev/null || true

# No host any more: an embedded icon in trayer.
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null || true
trayer --edge top --align left --widthtype request --height 32 --SetDockType false --SetPartialStrut false >/dev/null 2>&1 &
pids+=($!)
wait_for eval 'xdotool search --classname "^panel$" >/dev/null 2>&1' || fail "trayer did not start"
xembed="$work/xembed"
prepare "$xembed"
printf '<NewDataSet></NewDataSet>' >"$xembed/shortcuts.xml"
start "$xembed"
icon() { xdotool search --all --pid "$pid" --classname varnholm 2>/dev/null | while read -r w; do
  [ "$w" != "$wid" ] && xwininfo -id "$w" 2>/dev/null | holds 'IsViewable' && echo "$w"; done | head -1; }
wait_for eval '[ -n "$(icon)" ]' || fail "no tray icon in trayer"
eval "$(xwininfo -id "$(icon)" | awk '/Absolute upper-left X/{print "ix="$NF} /Absolute upper-left Y/{print "iy="$NF}')"
xdotool mousemove $((ix + 8)) $((iy + 8)) click 1
sleep 0.8
shown || fail "a single click on the embedded icon put the window away"
xdotool click --repeat 2 --delay 80 1
wait_for away || fail "a double click on the embedded icon left the window on screen"
sleep 0.6
xdotool click --repeat 2 --delay 80 1
wait_for shown || fail "a double click on the embedded icon did not call the window up"
echo "PASS: the tray icon's clicks on a StatusNotifierItem host and in an embedded tray"
