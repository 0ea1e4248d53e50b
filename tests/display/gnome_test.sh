#!/usr/bin/env bash
# GNOME's own shortcuts on a private session bus with the dconf service: on a
# GNOME Wayland session the launcher asks once whether to keep its hotkeys in
# GNOME's custom shortcuts; then gsettings reads back exactly the call-up and
# the hotkey cells beside the user's own shortcut, a second start asks nothing
# and changes nothing, and a hotkey edited in the file follows.
# Usage: gnome_test.sh BUILD_DIR
build=$1
if [ -z "${VARNHOLM_GNOME_SESSION:-}" ]; then
  export XDG_CONFIG_HOME=$(mktemp -d)  # dconf keeps the user's database here: the bus must know it
  exec env VARNHOLM_GNOME_SESSION=1 dbus-run-session -- "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
trap 'cleanup; rm -rf "$XDG_CONFIG_HOME"' EXIT
export GSETTINGS_BACKEND=dconf XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=wayland-test
media=org.gnome.settings-daemon.plugins.media-keys
custom=$media.custom-keybinding
prefix=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings
gsettings list-relocatable-schemas | grep -qx "$custom" || fail "GNOME's media-keys schema is not installed"

prepare "$work"
rm -rf "$work/config" && ln -s "$XDG_CONFIG_HOME" "$work/config"
mkdir -p "$XDG_CONFIG_HOME/autostart"
printf '[Desktop Entry]\nType=Application\nExec=true\n' > "$XDG_CONFIG_HOME/autostart/Varnholm.desktop"
make_script "$work/tool.sh" tool
{ printf '<NewDataSet>'
  rec 1 0 0 "$work/tool.sh" FILE 工具 3 78 1000
  rec 2 3 0 "$work/tool.sh" FILE 没有热键
  printf '</NewDataSet>'; } > "$work/shortcuts.xml"
touch "$work/.wayland-notice-shown"
gsettings set "$custom:$prefix/custom0/" name terminal
gsettings set "$custom:$prefix/custom0/" binding '<Super>t'
gsettings set $media custom-keybindings "['$prefix/custom0/']"

# Our entries carry a tag of the data folder (FNV-1a of its path), so copies on other files keep theirs.
tag=$(/usr/bin/python3 -c 'import sys
h = 2166136261
for b in sys.argv[1].encode(): h = ((h ^ b) * 16777619) % 2**32
print("%08x" % h)' "$work")
ours="$prefix/varnholm-$tag"
start "$work"
question() { xdotool search --onlyvisible --name '^询问——Ombrel$' 2>/dev/null | head -1; }
wait_for eval '[ -n "$(question)" ]' || fail "the launcher did not ask about GNOME's shortcuts"
xdotool windowactivate --sync "$(question)" 2>/dev/null || true
xdotool key Return  # 是, the default
wait_for eval '[ "$(gsettings get $media custom-keybindings)" = "['"'"'$prefix/custom0/'"'"', '"'"'$ours-0/'"'"', '"'"'$ours-1/'"'"']" ]' ||
  fail "GNOME's shortcut list is not the user's and ours: $(gsettings get $media custom-keybindings)"
[ "$(gsettings get "$custom:$ours-0/" binding)" = "'<Control>grave'" ] || fail "call-up: $(gsettings get "$custom:$ours-0/" binding)"
[ "$(gsettings get "$custom:$ours-0/" command)" = "'$work/varnholm --toggle'" ] || fail "call-up command: $(gsettings get "$custom:$ours-0/" command)"
[ "$(gsettings get "$custom:$ours-1/" binding)" = "'<Control><Shift>n'" ] || fail "F1: $(gsettings get "$custom:$ours-1/" binding)"
[ "$(gsettings get "$custom:$ours-1/" command)" = "'$work/varnholm --open 1000'" ] || fail "F1 command"
[ "$(gsettings get "$custom:$prefix/custom0/" binding)" = "'<Super>t'" ] || fail "the user's own shortcut changed"
dconf dump / > "$work/first.txt"

# A second start: no question, nothing changed.
kill "$pid"; wait "$pid" 2>/dev/null || true
start "$work"
sleep 2
[ -z "$(question)" ] || fail "the second start asked again"
dconf dump / > "$work/second.txt"
diff "$work/first.txt" "$work/second.txt" >/dev/null || fail "the second start changed GNOME's settings: $(diff "$work/first.txt" "$work/second.txt")"

# The cell's hotkey edited in the file by hand: GNOME's shortcut follows.
sed -i 's|<modifier>3</modifier><virtualKeyCode>78</virtualKeyCode>|<modifier>4</modifier><virtualKeyCode>78</virtualKeyCode>|' "$work/shortcuts.xml"
wait_for eval '[ "$(gsettings get "$custom:$ours-1/" binding)" = "'"'"'<Alt>n'"'"'" ]' ||
  fail "the edited hotkey did not reach GNOME: $(gsettings get "$custom:$ours-1/" binding)"
echo "PASS: GNOME's custom shortcuts hold the call-up and the hotkey cells, once, and follow an edit"
