#!/usr/bin/env bash
# The desktop around the launcher, on a real display: the tray icon under a
# real XEmbed tray (trayer) that starts after the launcher, its double click and menu; the search box opening
# its address through the default handler; the update check against a small
# HTTP server on 127.0.0.1; exit from the tray menu.
# Usage: desktop_test.sh BUILD_DIR
build=$1
source "$(dirname "$0")/lib.sh"

prepare "$work"
printf '<NewDataSet/>' > "$work/shortcuts.xml"

# A default handler for web addresses that writes down what it was given.
mkdir -p "$work/data/applications"
printf '#!/bin/sh\necho "$1" >> "%s/opened.txt"\n' "$work" > "$work/recorder.sh"
chmod +x "$work/recorder.sh"
printf '[Desktop Entry]\nType=Application\nName=recorder\nExec=%s %%u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n' \
  "$work/recorder.sh" > "$work/data/applications/recorder.desktop"
printf '[Default Applications]\nx-scheme-handler/https=recorder.desktop\nx-scheme-handler/http=recorder.desktop\n' \
  > "$work/config/mimeapps.list"
opened() { grep -qxF "$1" "$work/opened.txt" 2>/dev/null; }

# The version file, served from this machine.
mkdir -p "$work/www"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Serves the folder; while a file "slow" is there, it keeps each request waiting half a minute.
python3 - "$port" "$work/www" >/dev/null 2>&1 <<'PY' &
import functools, http.server, os, sys, time
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if os.path.exists(os.path.join(self.directory, "slow")):
            time.sleep(30)
        super().do_GET()
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])),
                                functools.partial(Handler, directory=sys.argv[2])).serve_forever()
PY
pids+=("$!")
export VARNHOLM_VERSION_URL="http://127.0.0.1:$port/version.txt"

# The tray comes up after the launcher (a panel started later, or restarted): the icon joins it.
start "$work"
main=$wid
sleep 1.5  # past the first paint, when the launcher looks for a tray
trayer --edge top --align right --widthtype pixel --width 100 --height 24 >/dev/null 2>&1 &
pids+=("$!")
tray=
wait_for eval 'tray=$(for w in $(xdotool search --all --pid $pid 2>/dev/null); do xwininfo -id $w | holds "Width: 22" && echo $w; done | head -1); [ -n "$tray" ]' ||
  fail "no tray icon in the tray"

# A double click on the icon toggles the window; a single click does nothing.
eval "$(xdotool getwindowgeometry --shell "$tray")"
tray_x=$((X + 10)); tray_y=$((Y + 10))
xdotool mousemove "$tray_x" "$tray_y" click 1
sleep 0.6
viewable "$main" || fail "a single click on the tray icon changed the window"
xdotool mousemove "$tray_x" "$tray_y" click --repeat 2 --delay 80 1
wait_for eval '! viewable $main' || fail "a double click on the tray icon did not put the window away"
xdotool mousemove "$tray_x" "$tray_y" click --repeat 2 --delay 80 1
wait_for viewable "$main" || fail "a double click on the tray icon did not bring the window back"

# The search box: Tab, the text, Enter.
xdotool windowactivate --sync "$main" 2>/dev/null || true
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "no focus for the search"
xdotool key Tab
xdotool type --delay 20 "abc"
xdotool key Return
wait_for opened "https://www.baidu.com/s?wd=abc" || fail "the search did not open its address (opened: $(cat "$work/opened.txt" 2>/dev/null))"

tray_pick() { # steps down the tray menu
  xdotool mousemove "$tray_x" "$tray_y" click 3
  sleep 0.5
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}
update_box() { xdotool search --all --onlyvisible --pid "$pid" --name '^更新——Ombrel$' 2>/dev/null | head -1; }

# The update check from the tray menu: current, failed (Yes opens the home page), older (no word).
printf '[Version]\nVersion=16\n' > "$work/www/version.txt"
tray_pick 2
wait_for eval '[ -n "$(update_box)" ]' || fail "no word from a check that found this version"
xdotool key Return
wait_for eval '[ -z "$(update_box)" ]' || fail "the box did not close"
grep -q 'Version=16' "$work/version.ini" || fail "version.ini was not kept beside the files"
printf 'not a version file\n' > "$work/www/version.txt"
tray_pick 2
wait_for eval '[ -n "$(update_box)" ]' || fail "no question after a failed check"
xdotool key Return
wait_for opened "https://varnholm.example.org/" || fail "Yes did not open the home page"
printf '[Version]\nVersion=3\n' > "$work/www/version.txt"
tray_pick 2
sleep 1.5
[ -z "$(update_box)" ] || fail "an older number in the version file gave a message"

# 退出 from the tray menu saves and ends the program, without waiting for a check that hangs.
touch "$work/www/slow"
tray_pick 2
sleep 1
rm -f "$work/shortcuts.xml"
quit_at=$(date +%s%N)
tray_pick 3
wait_for ended "$pid" || fail "退出 in the tray menu did not end the program (a hanging update check held it)"
quit_ms=$(( ($(date +%s%N) - quit_at) / 1000000 ))
[ "$quit_ms" -lt 2500 ] || fail "quitting waited ${quit_ms} ms for the update check"
[ -f "$work/shortcuts.xml" ] || fail "退出 did not save the board"

echo "PASS: tray, search and update check on a real display"
