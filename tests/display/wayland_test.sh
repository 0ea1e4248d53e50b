#!/usr/bin/env bash
# On a Wayland desktop without global shortcuts for programs (sway, headless
# here): the compositor's own bindings, as `varnholm --print-bindings sway`
# writes them, call the window up and open cells through `--toggle` and
# `--open`. The window appears with the keyboard, typed keys reach it, the
# board is drawn, and programs it starts do not inherit its toolkit's platform.
# Then the window shown natively on Wayland (QT_QPA_PLATFORM=wayland), behind
# another: `--show` takes the keyboard with the compositor's activation token
# it was started with, not with a made-up one, and hands no token on.
# Usage: wayland_test.sh BUILD_DIR
build=$1
source "$(dirname "$0")/lib.sh"
command -v sway >/dev/null || fail "sway is not installed (scripts/install-deps.sh installs it)"

# sway will not run as root: the session belongs to an unprivileged user then.
as_user=()
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
runtime=$work/runtime
mkdir -p -m 700 "$runtime" "$work/home"
prepare "$work"
for name in r1 q3 w3; do
  printf '#!/bin/sh\necho "%s qpa=${QT_QPA_PLATFORM:-} token=${XDG_ACTIVATION_TOKEN:-}" >> "%s/ran.txt"\n' "$name" "$work" > "$work/$name.sh"
  chmod +x "$work/$name.sh"
done
board() { # [drag mode]
  printf '<NewDataSet>'
  rec 2 1 3 "$work/r1.sh" FILE r1
  rec 2 3 0 "$work/q3.sh" FILE q3
  rec 2 3 1 "$work/w3.sh" FILE w3 6 87 2041
  option optionsAtMainForm CheckBoxMinimizeInTaskbar false
  option optionsAtMainForm CheckBoxDragDropMode "${1:-false}"
  printf '</NewDataSet>'
}
board > "$work/shortcuts.xml"
touch "$work/.wayland-notice-shown" "$work/ran.txt"
launcher=(env XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$work/varnholm")
# A window that asks for the keyboard with a valid token gets it (sway's default only marks it urgent).
{ echo "output HEADLESS-1 resolution 1280x800"
  echo "xwayland force"
  echo "focus_on_window_activation focus"
  "${launcher[@]}" --print-bindings sway | sed "s|exec $work/varnholm|exec ${launcher[*]}|"
  echo "bindsym Ctrl+Shift+q exec ${launcher[*]} --open 3:Q"
} > "$work/sway.conf"
grep -q "^bindsym Ctrl+grave exec .* --toggle$" "$work/sway.conf" || fail "no call-up line: $(cat "$work/sway.conf")"
grep -q "^bindsym Ctrl+Mod1+w exec .* --open 2041$" "$work/sway.conf" || fail "no line for W's hotkey: $(cat "$work/sway.conf")"
[ ${#as_user[@]} = 0 ] || chown -R 65534:65534 "$work"

user() { "${as_user[@]}" env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1 "$@"; }
# The launcher is sway's child, not ours: it goes with the test too.
trap 'pkill -f "^$work/varnholm" 2>/dev/null; pkill -f "sway -c $work/sway.conf" 2>/dev/null; cleanup' EXIT
user WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
wait_for eval 'ls "$runtime"/sway-ipc.*.sock >/dev/null 2>&1' || fail "sway did not start: $(tail -3 "$work/sway.log")"
sleep 0.5
sock=$(ls "$runtime"/sway-ipc.*.sock | head -1)
sw() { user SWAYSOCK="$sock" "$@"; }
# The launcher's window in sway's tree: "focused" when it has the keyboard, "shown", or "none".
# Told from another launcher's window by its process.
window_state() {
  local pid
  pid=$(pgrep -fx "$work/varnholm" | head -1 || true)
  [ -n "$pid" ] || { echo none; return; }
  sw swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []): yield from walk(c)
found = [n for n in walk(json.load(sys.stdin)) if n.get("pid") == int(sys.argv[1]) and (n.get("name") or "").startswith("Ombrel")]
print("focused" if any(n["focused"] for n in found) else "shown" if found else "none")' "$pid"
}
key() { sw wtype "$@"; sleep 0.2; }

sw swaymsg exec "${launcher[*]}" >/dev/null
wait_for eval '[ "$(window_state)" = focused ]' || fail "the launcher's window did not come up with the keyboard ($(window_state))"
key -M ctrl -k grave -m ctrl
wait_for eval '[ "$(window_state)" = none ]' || fail "the call-up binding did not hide the window ($(window_state))"
key -M ctrl -k grave -m ctrl
wait_for eval '[ "$(window_state)" = focused ]' || fail "the call-up binding did not bring the window back with the keyboard ($(window_state))"
sleep 0.5
sw grim "$work/home/board.png"
sw swaymsg -t get_tree > "$work/tree.json"
geometry=$(/usr/bin/python3 -c '
import json
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []): yield from walk(c)
for n in walk(json.load(open("'"$work/tree.json"'"))):
    if (n.get("name") or "").startswith("Ombrel"):
        r = n["rect"]; print("%dx%d+%d+%d" % (r["width"], r["height"], r["x"], r["y"]))')
colours=$(convert "$work/home/board.png" -crop "$geometry" -format %k info:)
[ "$colours" -gt 50 ] || fail "the window ($geometry) looks blank: $colours colours"

# Letter keys open cells by their place on the keyboard; wtype makes up its
# own key codes, so the typing goes through XWayland, as a keyboard's does.
sw swaymsg exec "echo \$DISPLAY > $work/home/display.txt" >/dev/null
wait_for test -s "$work/home/display.txt" || fail "sway's XWayland has no display"
"${as_user[@]}" env DISPLAY="$(cat "$work/home/display.txt")" xdotool key r
wait_for has_run "r1 qpa= token=" || fail "a key typed into the window did not open its cell (ran: $(ran_lines))"
key -M ctrl -M shift -k q -m shift -m ctrl  # bound to --open 3:Q
wait_for has_run "q3 qpa= token=" || fail "the --open 3:Q binding did not open the cell (ran: $(ran_lines))"
key -M ctrl -M alt -k w -m alt -m ctrl  # W's hotkey, bound to --open 2041
wait_for has_run "w3 qpa= token=" || fail "the binding of W's hotkey did not open the cell (ran: $(ran_lines))"

# Natively on Wayland, behind another program's window: in drag mode, so it
# stays on screen when another window takes the keyboard.
pkill -f "^$work/varnholm" || true
wait_for eval '[ "$(window_state)" = none ]' || fail "the XWayland launcher did not go"
board true > "$work/shortcuts.xml"
wayland_launcher=(env QT_QPA_PLATFORM=wayland "${launcher[@]}")
sw swaymsg exec "${wayland_launcher[*]}" >/dev/null
long_wait_for eval '[ "$(window_state)" = focused ]' ||
  fail "the native window did not come up with the keyboard ($(window_state)); sway's log: $(tail -5 "$work/sway.log")"
mkdir -p "$work/other"
cp "$work/varnholm" "$work/.wayland-notice-shown" "$work/other/"
[ ${#as_user[@]} = 0 ] || chown -R 65534:65534 "$work/other"
sw swaymsg exec "env QT_QPA_PLATFORM=wayland XDG_CONFIG_HOME=$work/config $work/other/varnholm" >/dev/null
wait_for eval '[ "$(window_state)" = shown ]' || fail "the other window did not take the keyboard ($(window_state))"
user env DISPLAY="$(cat "$work/home/display.txt")" XDG_ACTIVATION_TOKEN=made-up-token XDG_CONFIG_HOME="$work/config" \
  "$work/varnholm" --show || fail "--show with a made-up token failed"
sleep 1
[ "$(window_state)" = shown ] || fail "a made-up token took the keyboard ($(window_state))"
token=$(user timeout 5 /usr/bin/python3 "$(dirname "$0")/wayland_token.py") || fail "sway gave no activation token"
user env DISPLAY="$(cat "$work/home/display.txt")" XDG_ACTIVATION_TOKEN="$token" XDG_CONFIG_HOME="$work/config" \
  "$work/varnholm" --show || fail "--show with sway's token failed"
wait_for eval '[ "$(window_state)" = focused ]' || fail "sway's token did not give the window the keyboard ($(window_state))"
sed -i '/^q3 /d' "$work/ran.txt"
token=$(user timeout 5 /usr/bin/python3 "$(dirname "$0")/wayland_token.py") || fail "sway gave no second token"
user env DISPLAY="$(cat "$work/home/display.txt")" XDG_ACTIVATION_TOKEN="$token" XDG_CONFIG_HOME="$work/config" \
  "$work/varnholm" --open 3:Q || fail "--open 3:Q failed on the native window"
wait_for has_run "q3 qpa= token=" || fail "a cell opened natively ran with a platform or a token (ran: $(ran_lines))"
sw grim "$work/home/native.png"
echo "PASS: sway's bindings call the launcher up and open cells; the window drawn ($colours colours) and focused;"
echo "      natively, --show takes the keyboard with sway's token and not with a made-up one"
