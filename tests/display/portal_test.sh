#!/usr/bin/env bash
# The desktop portal's global shortcuts, with the real xdg-desktop-portal
# frontend on a private session bus and a test backend: on a Wayland session
# the launcher binds the call-up and its hotkey cells with the board's
# combinations as preferred triggers, a press from the desktop opens the cell
# or calls the window, a changed hotkey binds again in a new session, and a
# desktop that accepts only some shortcuts or none is told to the user.
# Then a newer portal (version 2, a stand-in for the frontend): the user is
# asked whether to open the desktop's settings for the shortcuts, and a yes
# opens them for the session that bound them.
# Usage: portal_test.sh BUILD_DIR [version2]
build=$1
if [ -z "${VARNHOLM_PORTAL_SESSION:-}" ]; then
  exec env VARNHOLM_PORTAL_SESSION=1 dbus-run-session -- "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
if [ "${2:-}" = version2 ]; then
  /usr/bin/python3 "$(dirname "$0")/portal_frontend.py" "$work/frontend.jsonl" &
  pids+=($!)
  # Asked without starting anything: the bus would start the real frontend for the name.
  wait_for eval 'gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.portal.Desktop 2>/dev/null | grep -q true' ||
    fail "the stand-in portal did not start"
  export WAYLAND_DISPLAY=wayland-test
  prepare "$work"
  { printf '<NewDataSet>'; rec 1 0 0 /etc/hosts FILE hosts 3 78 1000
    option optionsAtMainForm CheckBoxMinimizeInTaskbar false; printf '</NewDataSet>'; } > "$work/shortcuts.xml"
  touch "$work/.wayland-notice-shown"
  start "$work"
  asked() { xdotool search --onlyvisible --name '^询问——Ombrel$' 2>/dev/null | head -1; }
  wait_for eval '[ -n "$(asked)" ]' || fail "version 2: the user was not asked (calls: $(cat "$work/frontend.jsonl" 2>/dev/null))"
  grep -qF "是否现在打开桌面的快捷键设置？" "$work/.portal-shortcuts-told" ||
    fail "version 2: the user was told: $(cat "$work/.portal-shortcuts-told")"
  grep -q '"call": "ConfigureShortcuts"' "$work/frontend.jsonl" && fail "the settings opened before the user said yes"
  xdotool windowactivate --sync "$(asked)" 2>/dev/null || true
  xdotool key Return
  wait_for grep -q '"call": "ConfigureShortcuts"' "$work/frontend.jsonl" || fail "a yes did not open the desktop's settings"
  session=$(grep '"call": "CreateSession"' "$work/frontend.jsonl" | tail -1 | sed 's/.*"session": "\([^"]*\)".*/\1/')
  grep '"call": "ConfigureShortcuts"' "$work/frontend.jsonl" | grep -qF "\"$session\"" ||
    fail "the settings were opened for another session than $session: $(cat "$work/frontend.jsonl")"
  echo "PASS: a portal of version 2 opens the desktop's settings for our shortcuts when the user says yes"
  exit 0
fi
[ -x /usr/libexec/xdg-desktop-portal ] || fail "xdg-desktop-portal is not installed"
mkdir -p "$work/portals"
printf '[portal]\nDBusName=org.freedesktop.impl.portal.desktop.varnholmtest\nInterfaces=org.freedesktop.impl.portal.GlobalShortcuts;\nUseIn=varnholmtest\n' \
  > "$work/portals/varnholmtest.portal"
/usr/bin/python3 "$(dirname "$0")/portal_backend.py" "$work/portal.jsonl" "$work/mode" &
pids+=($!)
wait_for eval 'gdbus introspect --session --dest org.freedesktop.impl.portal.desktop.varnholmtest --object-path /org/freedesktop/portal/desktop >/dev/null 2>&1' ||
  fail "the test backend did not start"
# The bus starts the frontend when it is first asked for (as a desktop session's bus does),
# so the bus itself must hand it the test's backend.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.UpdateActivationEnvironment \
  "{'XDG_CURRENT_DESKTOP': 'varnholmtest', 'XDG_DESKTOP_PORTAL_DIR': '$work/portals'}" >/dev/null ||
  fail "the bus took no activation environment"
# The frontend takes its time on a busy machine: up to 20 s.
for _ in 1 2 3; do
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.GlobalShortcuts version >/dev/null 2>&1 && break
  sleep 2
done
wait_for eval 'gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.GlobalShortcuts version >/dev/null 2>&1' ||
  fail "the portal frontend offers no global shortcuts"
export WAYLAND_DISPLAY=wayland-test  # a Wayland session; the window itself goes through X11

prepare "$work"
make_script "$work/tool.sh" tool
make_script "$work/q3.sh" q3
{ printf '<NewDataSet>'
  rec 1 0 0 "$work/tool.sh" FILE 工具 3 78 1000
  rec 2 3 0 "$work/q3.sh" FILE q3 4 81 2040
  rec 2 3 1 "$work/q3.sh" FILE 没有热键
  option optionsAtMainForm CheckBoxMinimizeInTaskbar false
  printf '</NewDataSet>'; } > "$work/shortcuts.xml"
touch "$work/.wayland-notice-shown"
told() { xdotool search --onlyvisible --name '^varnholm$' 2>/dev/null | head -1; }
# The box that tells the desktop's answer: its text is checked, then it is closed.
expect_told() { # text
  wait_for eval '[ -n "$(told)" ]' || fail "the user was not told the desktop's answer"
  grep -qF "$1" "$work/.portal-shortcuts-told" || fail "the user was told: $(cat "$work/.portal-shortcuts-told")"
  xdotool windowactivate --sync "$(told)" 2>/dev/null || true
  xdotool key Return
  wait_for eval '[ -z "$(told)" ]' || fail "the box did not close"
}
binds() { grep -c '"call": "BindShortcuts"' "$work/portal.jsonl" 2>/dev/null || echo 0; }
last_bind() { grep '"call": "BindShortcuts"' "$work/portal.jsonl" | tail -1; }
press() { gdbus call --session --dest org.freedesktop.impl.portal.desktop.varnholmtest \
  --object-path /org/freedesktop/portal/desktop --method org.varnholm.TestControl.Press "$1" >/dev/null; }

start "$work"
wait_for eval '[ "$(binds)" = 1 ]' || fail "the launcher bound nothing: $(cat "$work/portal.jsonl" 2>/dev/null)"
/usr/bin/python3 - "$(last_bind)" <<'PY' || fail "the shortcuts asked for: $(last_bind)"
import json, sys
asked = {s["id"]: s for s in json.loads(sys.argv[1])["shortcuts"]}
assert set(asked) == {"toggle", "open-1000", "open-2040"}, asked
assert asked["toggle"]["preferred_trigger"] == "CTRL+grave", asked["toggle"]
assert asked["open-1000"]["preferred_trigger"] == "CTRL+SHIFT+n", asked["open-1000"]
assert asked["open-2040"]["preferred_trigger"] == "ALT+q", asked["open-2040"]
assert asked["open-1000"]["description"] == "F1 工具", asked["open-1000"]
PY
expect_told "F1 工具：CTRL+SHIFT+n"
grep -qF "是否现在打开" "$work/.portal-shortcuts-told" && fail "a portal of version 1 cannot open the settings, yet the user was asked"

press open-2040
wait_for has_run "q3 0" || fail "the desktop's press did not open page 3's Q (ran: $(ran_lines))"
press toggle
wait_for viewable "$wid" || fail "the desktop's call-up press did not bring the window (active: $(active_window), ours: $wid; $(xwininfo -id "$wid" | grep "Map State"))"
press toggle
wait_for eval '! viewable "$wid"' || fail "a second call-up press did not put the window away"

# The hotkey of F1 edited by hand: bound again, in a new session; the desktop accepts only some.
echo some > "$work/mode"
sed -i 's|<modifier>3</modifier><virtualKeyCode>78</virtualKeyCode>|<modifier>6</modifier><virtualKeyCode>78</virtualKeyCode>|' "$work/shortcuts.xml"
wait_for eval '[ "$(binds)" = 2 ]' || fail "a changed hotkey was not bound again"
last_bind | grep -qF '"preferred_trigger": "CTRL+ALT+n"' || fail "the new combination was not asked for: $(last_bind)"
grep -q '"call": "Close"' "$work/portal.jsonl" || fail "the old session was not closed"
expect_told "未被接受"
press open-1000
wait_for has_run "tool 0" || fail "a press in the new session did not open F1 (ran: $(ran_lines))"

# A desktop that refuses every shortcut is told too.
echo refuse > "$work/mode"
sed -i 's|<modifier>6</modifier><virtualKeyCode>78</virtualKeyCode>|<modifier>3</modifier><virtualKeyCode>78</virtualKeyCode>|' "$work/shortcuts.xml"
wait_for eval '[ "$(binds)" = 3 ]' || fail "the second change was not bound"
expect_told "桌面拒绝了"
kill -0 "$pid" || fail "the launcher ended"
kill "$pid"; wait "$pid" 2>/dev/null || true  # it holds the call-up hotkey the next one wants
env -u VARNHOLM_PORTAL_SESSION "$0" "$build" version2 || exit 1
echo "PASS: the portal's global shortcuts bound, pressed, bound again, and partly or not accepted"
