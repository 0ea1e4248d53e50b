#!/usr/bin/env bash
# Installed like a desktop program: the Debian package that cpack builds is
# checked by the desktop's validators, unpacked into a scratch root, and its
# launcher started by the application menu's command on the test display;
# --toggle hides and shows it, --hide puts it away, --help needs no display.
# Usage: package_test.sh BUILD_DIR
build=$1
source "$(dirname "$0")/lib.sh"

# The package comes from a Release build (scripts/test.sh makes build-release; alone, this makes one).
release=${VARNHOLM_RELEASE_BUILD:-$build/package-release}
if [ -z "${VARNHOLM_RELEASE_BUILD:-}" ]; then
  cmake -S "$(dirname "$0")/../.." -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLM_TESTS=OFF \
    -DVARNHOLM_BENCH=OFF >/dev/null
  cmake --build "$release" >"$work/build.log" 2>&1 || fail "the Release build failed: $(tail -5 "$work/build.log")"
fi
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$release/CMakeCache.txt" || fail "$release is not a Release build"
rm -f "$release"/varnholm_*.deb
(cd "$release" && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack could not build the package: $(tail -5 "$work/cpack.log")"
deb=$(ls -t "$release"/varnholm_*.deb | head -1)
info=$(dpkg-deb -I "$deb")
# Linked libraries come from shlibdeps; what is opened at run time is named by hand.
for dep in libqt6widgets6 libcurl4 'libglib2.0-0' libqt6svg6 'fonts-wqy-microhei | fonts-noto-cjk'; do
  holds -F "$dep" <<<"$info" || fail "the package does not depend on $dep: $info"
done
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
holds '^E:' <"$work/lintian.txt" && fail "lintian found errors: $(cat "$work/lintian.txt")"
root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/varnholm usr/bin/varnholm-files usr/share/applications/varnholm.desktop \
         usr/share/metainfo/org.varnholm.Ombrel.metainfo.xml usr/share/icons/hicolor/48x48/apps/varnholm.png \
         usr/share/icons/hicolor/256x256/apps/varnholm.png; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done
desktop-file-validate "$root/usr/share/applications/varnholm.desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.varnholm.Ombrel.metainfo.xml" >"$work/as.log" 2>&1 ||
  fail "appstreamcli refused the metainfo: $(cat "$work/as.log")"
file "$root/usr/share/icons/hicolor/48x48/apps/varnholm.png" | holds '48 x 48' || fail "the 48 px icon is not 48 x 48"
file "$root/usr/bin/varnholm" | holds ', stripped' || fail "the launcher in the package is not stripped"
[ "$(stat -c %s "$root/usr/bin/varnholm")" -lt 4000000 ] || fail "the launcher in the package is larger than a stripped build"
gzip -dc "$root/usr/share/doc/varnholm/changelog.gz" | holds '^varnholm (' || fail "the package has no changelog"
# Every place that says the version says the one project() says.
version=$(env -u DISPLAY "$root/usr/bin/varnholm" --version | sed -n 's/^varnholm \([^ ]*\) .*/\1/p')
[ -n "$version" ] || fail "--version printed no number"
for page in varnholm varnholm-files; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | head -1 | holds "\"varnholm $version\"" ||
    fail "the manual page $page(1) does not carry version $version"
done

env -u DISPLAY "$root/usr/bin/varnholm" --help | holds -- '--toggle' || fail "--help needs no display and names --toggle"
env -u DISPLAY "$root/usr/bin/varnholm-files" --help | holds 'dump-board' || fail "varnholm-files --help"

# Started as the application menu starts it: the entry's Exec line, from PATH.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/varnholm.desktop" | head -1)
mkdir -p "$work/home/.config/autostart"
printf '[Desktop Entry]\nType=Application\nExec=true\n' > "$work/home/.config/autostart/Varnholm.desktop"
# (An unpacked copy's folder is writable, so it keeps its files there, as a copy anywhere does.)
touch "$root/usr/bin/.no-tray-told" "$root/usr/bin/.welcomed"
run() { env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" PATH="$root/usr/bin:$PATH" "$@"; }
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" PATH="$root/usr/bin:$PATH" $exec_line >>"$work/log.txt" 2>&1 &
pid=$!
pids+=("$pid")
wid=
wait_for eval 'wid=$(xdotool search --all --onlyvisible --pid $pid --name "^Ombrel Varnholm" 2>/dev/null | head -1); [ -n "$wid" ]' ||
  fail "the installed launcher showed no window"
wait_for viewable "$wid" || fail "the installed launcher's window is not viewable"
# Its window part is the package's file, mapped as it lies, not a copy made in memory.
part=$(find "$root/usr/lib" -path '*/varnholm/varnholm-window.so' | head -1)
[ -n "$part" ] || fail "the package has no window part beside the launcher"
file "$part" | holds ', stripped' || fail "the window part in the package is not stripped"
grep -qF "$(readlink -f "$part")" "/proc/$pid/maps" || fail "the installed launcher did not map its window part's file"
sleep 1  # the window manager has framed and activated it
run varnholm --toggle || fail "--toggle failed"
wait_for eval '! viewable $wid' || fail "--toggle did not put the window away"
run varnholm --toggle || fail "--toggle failed"
wait_for viewable "$wid" || fail "--toggle did not bring the window back"
run varnholm --hide || fail "--hide failed"
wait_for eval '! viewable $wid' || fail "--hide did not put the window away"
run varnholm --show || fail "--show failed"
wait_for viewable "$wid" || fail "--show did not bring the window back"
kill "$pid"
wait "$pid" 2>/dev/null || true
run varnholm --hide 2>"$work/hide.err" || fail "--hide with nothing running should not fail"
grep -q 'nothing to hide' "$work/hide.err" || fail "--hide with nothing running said nothing"
# On a Wayland session (XWayland here) it starts as an X11 program and says once what that means.
wl_start() {
  env WAYLAND_DISPLAY=wayland-test XDG_SESSION_TYPE=wayland HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    "$root/usr/bin/varnholm" >>"$work/log.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
}
box() { xdotool search --all --onlyvisible --pid "$pid" --name '^varnholm$' 2>/dev/null | head -1; }
main_window() { xdotool search --all --onlyvisible --pid "$pid" --name '^Ombrel Varnholm' 2>/dev/null | head -1; }
wl_start
wait_for eval '[ -n "$(box)" ]' || fail "no word about global hotkeys on a Wayland session"
xdotool key Return
wait_for eval '[ -n "$(main_window)" ]' || fail "the launcher did not start on a Wayland session"
kill "$pid"; wait "$pid" 2>/dev/null || true
wl_start
wait_for eval '[ -n "$(main_window)" ]' || fail "the second start on a Wayland session showed no window"
[ -z "$(box)" ] || fail "the Wayland notice was shown a second time"
kill "$pid"; wait "$pid" 2>/dev/null || true

echo "PASS: the package installs, validates, starts from its menu entry and answers --toggle"
