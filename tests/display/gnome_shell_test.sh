#!/usr/bin/env bash
# The launcher on a real GNOME Shell 43 (headless, Wayland, with XWayland and
# gsd-media-keys), typed at through mutter's remote-desktop keyboard:
# - the first start asks once about GNOME's custom shortcuts, and 是 writes the
#   call-up and the hotkey cells beside the user's own shortcut, which still works;
# - the call-up pressed while a native Wayland program has the keyboard brings
#   the window up with the keyboard, pressed again puts it away, and a letter
#   typed into the window opens its cell;
# - a cell's hotkey opens it while another program has the keyboard;
# - a second copy on other files adds entries of its own and leaves the first's;
# - a hotkey edited in the file by hand is followed, and the new combination works.
# A check that fails says what it saw and the others still run.
# Usage: gnome_shell_test.sh BUILD_DIR   (as root; VARNHOLM_SCREENSHOTS=DIR keeps the screenshots)
set -euo pipefail
user=varnholm-gnome-test

# The session runs in namespaces of its own: its mounts (a private X socket
# folder, no systemd in /run) and every process it starts end with it.
if [ -z "${VARNHOLM_GNOME_SHELL_NS:-}" ]; then
  command -v gnome-shell >/dev/null && [ -x /usr/libexec/gsd-media-keys ] ||
    { echo "FAIL: gnome-shell or gnome-settings-daemon is not installed (scripts/install-deps.sh installs them)"; exit 1; }
  [ "$(id -u)" = 0 ] || { echo "FAIL: this test makes namespaces and a user of its own: run it as root"; exit 1; }
  # gnome-shell does not run as root.
  id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  scratch=$(mktemp -d)
  chmod 755 "$scratch"  # the session's user works in a folder inside
  trap 'rm -rf "$scratch"' EXIT
  rc=0
  TMPDIR=$scratch VARNHOLM_GNOME_SHELL_NS=1 timeout -k 5 150 \
    unshare --mount --propagation private --pid --fork --kill-child --mount-proc "$0" "$@" || rc=$?
  [ "$rc" != 124 ] || echo "FAIL: the GNOME Shell test did not finish in time"
  # XWayland's locks are in the shared /tmp: those of a session that was cut short go too.
  find /tmp -maxdepth 1 -name '.X*-lock' -user "$user" -delete
  exit "$rc"
fi

build=$1
here=$(cd "$(dirname "$0")" && pwd)
# lib.sh asks for an X display; ours is the shell's XWayland, known once it runs.
export DISPLAY=${DISPLAY:-pending}
source "$here/lib.sh"
uid=$(id -u "$user") gid=$(id -g "$user")
# mutter starts XWayland only in a socket folder that is root's or its own.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
# Without logind the shell runs on a stand-in of its own, once systemd's traces are out of sight.
[ ! -d /run/systemd ] || mount -t tmpfs -o mode=755 tmpfs /run/systemd

# Stopped last first (the launchers before the shell, the shell before its
# buses), so that the shell ends as it should and takes its X locks with it.
stop_all() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || continue
    within 5 ended "${pids[i]}" || kill -9 "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
}
trap 'stop_all; cleanup' EXIT

# Up to SECONDS for a command to succeed.
within() { # seconds command...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.1; done
}

home=$work/home runtime=$work/runtime
ext=$home/.local/share/gnome-shell/extensions/unsafe@varnholm
mkdir -p "$home/.config/autostart" "$ext" "$runtime" "$work/shots"
chmod 700 "$runtime"
# Eval and the screenshots are open only in the shell's unsafe mode; an extension turns it on.
printf '{"uuid": "unsafe@varnholm", "name": "unsafe", "description": "Eval for a test", "shell-version": ["43"]}\n' > "$ext/metadata.json"
printf 'function init() {}\nfunction enable() { global.context.unsafe_mode = true; }\nfunction disable() { global.context.unsafe_mode = false; }\n' > "$ext/extension.js"
# Every launcher of this user finds its autostart entry: none asks about it.
printf '[Desktop Entry]\nType=Application\nExec=true\n' > "$home/.config/autostart/Varnholm.desktop"
# The system bus the shell expects, on a socket of ours, as the user and with no services.
sed -e '/<user>/d' -e '/<fork\/>/d' -e '/<pidfile>/d' -e '/<syslog\/>/d' -e '/<servicehelper>/d' \
  -e '/<standard_system_servicedirs\/>/d' -e "s|<listen>.*</listen>|<listen>unix:path=$work/system_bus</listen>|" \
  /usr/share/dbus-1/system.conf > "$work/system.conf"
for name in tool q other own; do make_script "$work/$name.sh" $name; done
chown -R "$uid:$gid" "$work"

xdisplay="" wdisplay="" xauthority=""
# The session's user in the session's environment: "${U[@]}" COMMAND, run
# directly, so that a process started in the background is the one in $!.
user_env() {
  U=(setpriv --reuid="$uid" --regid="$gid" --init-groups env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$runtime"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus"
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=dconf
    ${xdisplay:+DISPLAY=$xdisplay} ${wdisplay:+WAYLAND_DISPLAY=$wdisplay} ${xauthority:+XAUTHORITY=$xauthority})
}
user_env
gs() { "${U[@]}" gsettings "$@"; }
"${U[@]}" dbus-daemon --config-file="$work/system.conf" --nofork >"$work/system-bus.log" 2>&1 &
pids+=($!)
"${U[@]}" dbus-daemon --session --nofork --address="unix:path=$runtime/bus" >"$work/session-bus.log" 2>&1 &
pids+=($!)
within 10 test -S "$work/system_bus" -a -S "$runtime/bus" || fail "the buses did not start: $(cat "$work"/*-bus.log)"

media=org.gnome.settings-daemon.plugins.media-keys
custom=$media.custom-keybinding
prefix=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings
gs set org.gnome.shell enabled-extensions "['unsafe@varnholm']"
gs set org.gnome.desktop.interface enable-animations false
# The user's own shortcut, which must live on beside ours.
gs set "$custom:$prefix/custom0/" name terminal
gs set "$custom:$prefix/custom0/" command "$work/own.sh"
gs set "$custom:$prefix/custom0/" binding '<Super>t'
gs set $media custom-keybindings "['$prefix/custom0/']"

# The headless shell now and then dies of a segmentation fault at its start,
# before anything of ours runs: then it is started again, up to three times.
shell_on_bus() {
  "${U[@]}" gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.gnome.Shell 2>/dev/null | holds true
}
for try in 1 2 3; do
  "${U[@]}" gnome-shell --wayland --headless --virtual-monitor 1600x900 >"$work/shell.log" 2>&1 &
  shell=$!
  pids+=("$shell")
  within 30 eval 'shell_on_bus || ended "$shell"' || true
  shell_on_bus && ! ended "$shell" && break
  echo "the shell did not come up (try $try of 3): $(tail -2 "$work/shell.log")"
  kill "$shell" 2>/dev/null || true
  wait "$shell" 2>/dev/null || true
  unset 'pids[-1]'
done
shell_on_bus || fail "the headless GNOME Shell did not come up in three tries: $(tail -5 "$work/shell.log")"
coproc HELPER { exec "${U[@]}" /usr/bin/python3 "$here/gnome_shell.py" serve 2>>"$work/helper.log"; }
pids+=("$HELPER_PID")
ask() { # request: sets $reply; what the helper cannot do ends the test
  printf '%s\n' "$*" >&"${HELPER[1]}"
  IFS= read -r -t 60 reply <&"${HELPER[0]}" || reply="error no answer ($(tail -3 "$work/helper.log"))"
  case $reply in
    ok) reply= ;;
    "ok "*) reply=${reply#ok } ;;
    *) { echo "--- the shell's log:"; tail -20 "$work/shell.log"; echo; fail "$*: $reply"; } >&2 ;;  # seen from $(...) too
  esac
}
answer() { ask "$@"; printf '%s\n' "$reply"; }  # for $(...)
shot() { ask screenshot "$work/shots/$1.png"; }
ask ready
read -r xdisplay wdisplay xauthority <<<"$reply"
[ "$xdisplay" != - ] && [ "$xauthority" != - ] || fail "the shell runs no XWayland: $reply"
export DISPLAY=$xdisplay
user_env

"${U[@]}" /usr/libexec/gsd-media-keys >"$work/gsd.log" 2>&1 &
pids+=($!)
# A combination is held once the shell has an action for it.
held() { [ "$(answer held "$1")" != 0 ]; }
within 20 held super+t || fail "gsd-media-keys did not bind the user's own shortcut: $(tail -5 "$work/gsd.log")"

# Another program, native on Wayland, with the keyboard.
other="Another program"
"${U[@]}" GDK_BACKEND=wayland /usr/bin/python3 "$here/gnome_shell.py" window "$other" >"$work/other.log" 2>&1 &
pids+=($!)
other_has_keyboard() { [ "$(answer focus)" = "wayland $other" ]; }
within 20 other_has_keyboard || fail "the Wayland window did not get the keyboard: $(answer focus) $(cat "$work/other.log")"
give_other_the_keyboard() {
  ask activate "$other"
  within 5 other_has_keyboard || fail "the Wayland window did not get the keyboard back: $(answer windows)"
}

failures=()
flunk() { # check, what was seen
  local check=$1
  shift
  echo "FAIL ($check): $*"
  failures+=("$check")
}
count() { local n; n=$(grep -cx "$1" "$work/ran.txt" 2>/dev/null) || true; echo "${n:-0}"; }
listed() { # the paths GNOME's list of custom shortcuts holds, in order
  local want
  want=$(printf "'%s', " "$@")
  [ "$(gs get $media custom-keybindings)" = "[${want%, }]" ]
}
entry() { gs get "$custom:$1" "$2"; }  # path key
any='*'  # in a pattern of entries: any name of ours
entries() { local p; for p in "$@"; do echo "$p $(entry "$p" command) $(entry "$p" binding) $(entry "$p" name)"; done; }
tag() { # our entries carry a tag of the data folder: FNV-1a of its path
  /usr/bin/python3 -c 'import sys
h = 2166136261
for b in sys.argv[1].encode(): h = ((h ^ b) * 16777619) % 2**32
print("%08x" % h)' "$1"
}
# A copy of the launcher in a folder of its own, with a board. The copy is
# tried again while the build may be linking it.
folder() { # dir board-function
  mkdir -p "$1"
  for _ in $(seq 20); do
    cp "$build/varnholm" "$1/varnholm" 2>/dev/null && cmp -s "$build/varnholm" "$1/varnholm" &&
      "$1/varnholm" --version >/dev/null 2>&1 && break
    sleep 3
  done
  "$1/varnholm" --version >/dev/null 2>&1 || fail "no launcher to copy from $build"
  { printf '<NewDataSet>'; "$2"; printf '</NewDataSet>'; } > "$1/shortcuts.xml"
  touch "$1/.no-tray-told" "$1/.wayland-notice-shown"
  chown -R "$uid:$gid" "$1"
}
launch() { # dir: sets $pid
  "${U[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1/varnholm" >>"$work/log.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
}
main=Ombrel\ Varnholm question=询问——Ombrel notice=varnholm
is() { [ "$(answer state "$1" "$2")" = "$3" ]; }  # pid title state: the launcher's window of that title
# The main window put away: minimised, or hidden (then the shell no longer lists it).
away() { case $(answer state "$1" "$main") in away | none) ! ended "$1" ;; *) false ;; esac; }
# The titles of a launcher's open windows (through Eval), and the text of one of its boxes (from the accessibility bus).
launcher_titles() { answer titles "$1"; }
box_text() { answer box "$1" "$2"; }
showing() { [[ $(launcher_titles "$1") == *"\"$2\""* ]]; }  # pid title
# After 是 the launcher may say in a box what it added: that box is read and
# closed. Any other box then (a failure, a clash) is a fault: nothing here clashes.
told_added() { # pid
  sleep 0.5
  showing "$1" $notice || return 0
  local text
  text=$(box_text "$1" $notice)
  echo "the launcher told: $text"
  [[ $text == 已在*添加* && $text != *占用* ]] && is "$1" $notice focused || return 1
  ask keys Return
  within 5 eval '! showing '"$1"' $notice'
}

# The first start on GNOME asks, once, whether to keep its hotkeys in GNOME's
# custom shortcuts; 是 (the default: Return) writes the call-up and the hotkey
# cells beside the user's own, and GNOME holds them.
first=$work/first
first_board() {
  rec 1 0 0 "$work/tool.sh" FILE 工具 3 78 1000
  rec 2 1 0 "$work/q.sh" FILE q
}
folder "$first" first_board
launch "$first"
first_pid=$pid
first_tag=$prefix/varnholm-$(tag "$first")
check_question() {
  within 20 is $first_pid $question focused ||
    { flunk question "no question with the keyboard; the launcher's windows: $(launcher_titles $first_pid)"; return 0; }
  local text titles want
  text=$(box_text $first_pid $question)
  [[ $text == *键盘快捷键*自定义快捷键* ]] || { flunk question "the question is not about GNOME's shortcuts: $text"; return 0; }
  shot question
  ask keys Return
  within 5 listed "$prefix/custom0/" "$first_tag-0/" "$first_tag-1/" ||
    { flunk question "GNOME's list is not the user's shortcut and ours: $(gs get $media custom-keybindings)"; return 0; }
  want=$(printf '%s\n' "$prefix/custom0/ '$work/own.sh' '<Super>t' 'terminal'" \
    "$first_tag-0/ '$first/varnholm --toggle' '<Control>grave' 'Ombrel: $any" \
    "$first_tag-1/ '$first/varnholm --open 1000' '<Control><Shift>n' 'Ombrel: $any")
  [[ $(entries "$prefix/custom0/" "$first_tag-0/" "$first_tag-1/") == $want ]] ||
    { flunk question "GNOME's entries: $(entries "$prefix/custom0/" "$first_tag-0/" "$first_tag-1/")"; return 0; }
  within 10 held ctrl+grave && within 10 held ctrl+shift+n || { flunk question "GNOME does not hold the call-up and F1's hotkey"; return 0; }
  told_added $first_pid || { flunk question "a box after the answer: $(launcher_titles $first_pid)"; return 0; }
  titles=$(launcher_titles $first_pid)
  [[ $titles == "[\"$main"* && $titles != *'", "'* ]] || { flunk question "after the answer the launcher shows: $titles"; return 0; }
  ask keys super+t
  within 5 has_run "own 0" || { flunk question "the user's own shortcut no longer runs"; return 0; }
  echo "ok: the first start asked about GNOME's shortcuts once and wrote them beside the user's own"
}
check_question

# The call-up pressed while a native Wayland program has the keyboard: GNOME
# runs `varnholm --toggle`; the window comes up with the keyboard, goes away at
# the next press (the keyboard back with the program), comes up again, and a
# letter typed into it opens its cell.
check_call_up() {
  give_other_the_keyboard
  within 5 away $first_pid ||
    { flunk call-up "the window did not go away when another program took the keyboard: $(answer state $first_pid "$main")"; return 0; }
  local round
  for round in first second; do
    ask keys ctrl+grave
    within 5 is $first_pid "$main" focused || {
      shot call-up-failed
      flunk call-up "the call-up from a Wayland program did not bring the window up with the keyboard" \
        "($round press; the window: $(answer state $first_pid "$main"); the keyboard: $(answer focus))"
      return 0
    }
    shot "called-up-$round"
    [ $round = second ] && break
    ask keys ctrl+grave
    within 5 away $first_pid || { flunk call-up "the call-up did not put the window away: $(answer state $first_pid "$main")"; return 0; }
    within 5 other_has_keyboard || { flunk call-up "the keyboard did not go back to the Wayland program: $(answer focus)"; return 0; }
  done
  ask keys q
  within 5 has_run "q 0" || { flunk call-up "a letter typed into the called-up window did not open its cell (ran: $(ran_lines))"; return 0; }
  echo "ok: the call-up from a Wayland program brings the window up with the keyboard and puts it away"
}
check_call_up

# A cell's hotkey opens it while another program has the keyboard.
check_cell_hotkey() {
  give_other_the_keyboard
  local before
  before=$(count "tool 0")
  ask keys ctrl+shift+n
  within 5 eval '[ "$(count "tool 0")" -gt "$before" ]' ||
    { flunk cell-hotkey "Ctrl+Shift+N did not open F1 from the Wayland program (ran: $(ran_lines))"; return 0; }
  echo "ok: a cell's hotkey opens its cell from another program"
}
check_cell_hotkey

# A second copy on other files asks for itself and adds entries of its own;
# the first copy's stay as they were, and both copies' hotkeys work.
second=$work/second
second_board() {
  rec 1 0 1 "$work/other.sh" FILE 乙 3 77 1000
  option hotkey hotkey_modifiers 6  # a call-up of its own: Ctrl+Alt+`
  option hotkey hotkey_virtualKeyCode 192
}
second_tag=$prefix/varnholm-$(tag "$second")
check_two_folders() {
  local before want tools
  before=$(entries "$prefix/custom0/" "$first_tag-0/" "$first_tag-1/")
  folder "$second" second_board
  launch "$second"
  second_pid=$pid
  within 20 is $second_pid $question focused || { flunk two-folders "the second copy asked nothing: $(launcher_titles $second_pid)"; return 0; }
  ask keys Return
  within 5 listed "$prefix/custom0/" "$first_tag-0/" "$first_tag-1/" "$second_tag-0/" "$second_tag-1/" ||
    { flunk two-folders "GNOME's list after the second copy: $(gs get $media custom-keybindings)"; return 0; }
  [ "$(entries "$prefix/custom0/" "$first_tag-0/" "$first_tag-1/")" = "$before" ] ||
    { flunk two-folders "the second copy changed the first's entries: $(diff <(echo "$before") <(entries "$prefix/custom0/" "$first_tag-0/" "$first_tag-1/"))"; return 0; }
  want=$(printf '%s\n' "$second_tag-0/ '$second/varnholm --toggle' '<Control><Alt>grave' 'Ombrel: $any" \
    "$second_tag-1/ '$second/varnholm --open 1000' '<Control><Shift>m' 'Ombrel: $any")
  [[ $(entries "$second_tag-0/" "$second_tag-1/") == $want ]] ||
    { flunk two-folders "the second copy's entries: $(entries "$second_tag-0/" "$second_tag-1/")"; return 0; }
  told_added $second_pid || { flunk two-folders "a box after the second copy's answer: $(launcher_titles $second_pid)"; return 0; }
  ! ended $first_pid && ! ended $second_pid || { flunk two-folders "a launcher ended"; return 0; }
  within 10 held ctrl+shift+m || { flunk two-folders "GNOME does not hold the second copy's hotkey"; return 0; }
  give_other_the_keyboard
  tools=$(count "tool 0")
  ask keys ctrl+shift+m ctrl+shift+n
  within 5 has_run "other 0" || { flunk two-folders "the second copy's hotkey did not open its cell (ran: $(ran_lines))"; return 0; }
  within 5 eval '[ "$(count "tool 0")" -gt "$tools" ]' ||
    { flunk two-folders "the first copy's hotkey stopped working beside the second (ran: $(ran_lines))"; return 0; }
  echo "ok: two copies keep entries of their own, and both copies' hotkeys work"
}
check_two_folders

# F1's hotkey edited by hand in the first copy's file (Ctrl+Shift+N to
# Ctrl+Alt+N): GNOME's entry follows, the new combination opens the cell and
# the old one is let go; the second copy's entries stay.
check_hand_edit() {
  local before tools
  before=$(entries "$second_tag-0/" "$second_tag-1/")
  "${U[@]}" sed -i 's|<modifier>3</modifier><virtualKeyCode>78</virtualKeyCode>|<modifier>6</modifier><virtualKeyCode>78</virtualKeyCode>|' "$first/shortcuts.xml"
  within 5 eval '[ "$(entry "$first_tag-1/" binding)" = "'"'<Control><Alt>n'"'" ]' ||
    { flunk hand-edit "GNOME's entry did not follow the edit: $(entry "$first_tag-1/" binding)"; return 0; }
  [ "$(entries "$second_tag-0/" "$second_tag-1/")" = "$before" ] || { flunk hand-edit "the edit changed the second copy's entries"; return 0; }
  within 10 held ctrl+alt+n && within 10 eval '! held ctrl+shift+n' ||
    { flunk hand-edit "GNOME's actions for Ctrl+Alt+N: $(answer held ctrl+alt+n), for Ctrl+Shift+N: $(answer held ctrl+shift+n)"; return 0; }
  give_other_the_keyboard
  tools=$(count "tool 0")
  ask keys ctrl+alt+n
  within 5 eval '[ "$(count "tool 0")" = $((tools + 1)) ]' || { flunk hand-edit "Ctrl+Alt+N did not open F1 (ran: $(ran_lines))"; return 0; }
  ask keys ctrl+shift+n
  sleep 1.5
  [ "$(count "tool 0")" = $((tools + 1)) ] || { flunk hand-edit "the old combination still opens F1"; return 0; }
  echo "ok: a hotkey edited by hand is followed in GNOME, and the new combination works"
}
check_hand_edit

# A cell put on a combination GNOME keeps for itself (Alt+F2, its run dialog)
# by a hand edit: the launcher says so in one box, naming the combination and
# GNOME's action, and no box about a grab of ours comes (GNOME holds the keys).
check_clash() {
  local text
  "${U[@]}" sed -i "s|</NewDataSet>|$(rec 2 1 5 "$work/q.sh" FILE 运行 4 113 2005)</NewDataSet>|" "$first/shortcuts.xml"
  within 10 showing $first_pid $notice || { flunk clash "nothing was told: $(launcher_titles $first_pid)"; return 0; }
  text=$(box_text $first_pid $notice)
  [[ $text == *已被GNOME占用* && $text == *ALT+F2*运行*panel-run-dialog* && $text != *已在* ]] ||
    { flunk clash "the box says: $text"; return 0; }
  shot clash
  ask keys Return
  within 5 eval '! showing '"$first_pid"' $notice' || { flunk clash "the box did not close"; return 0; }
  sleep 1
  ! showing $first_pid $notice || { flunk clash "another box came: $(box_text $first_pid $notice)"; return 0; }
  echo "ok: a combination GNOME keeps for itself is told once, with GNOME's action"
}
check_clash

shot end
[ -z "${VARNHOLM_SCREENSHOTS:-}" ] || { mkdir -p "$VARNHOLM_SCREENSHOTS" && cp "$work"/shots/*.png "$VARNHOLM_SCREENSHOTS/"; }
if [ ${#failures[@]} -gt 0 ]; then
  [ ! -s "$work/log.txt" ] || { echo "--- the launchers' output:"; cat "$work/log.txt"; }
  echo "FAIL: ${#failures[@]} of 6 checks on GNOME Shell failed: ${failures[*]}"
  exit 1
fi
echo "PASS: on GNOME Shell the launcher's hotkeys live in GNOME's custom shortcuts, per data folder, and work from any program"
