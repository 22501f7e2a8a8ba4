#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks what `cmake --install` and the Debian package deliver:
#   check-packaging.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "-- desktop entry"
out=$(desktop-file-validate "$build/res/$id.desktop" 2>&1) || fail "desktop-file-validate: $out"
if grep -E 'error|warning' <<<"$out"; then fail "desktop entry has errors or warnings"; fi
[ -n "$out" ] && echo "$out"

echo "-- AppStream metainfo"
out=$(appstreamcli validate --no-net --no-color "$build/res/$id.metainfo.xml" 2>&1) ||
    fail "appstreamcli: $out"
if grep -E '^[EW]:' <<<"$out"; then fail "metainfo has errors or warnings"; fi

echo "-- install into a temporary prefix"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
expected="usr/games/klikora
usr/share/applications/$id.desktop
usr/share/doc/klikora/changelog.gz
usr/share/doc/klikora/copyright
usr/share/man/man6/klikora.6.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
    expected="$expected
usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done
actual=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)
diff <(sort <<<"$expected") <(echo "$actual") || fail "installed files differ from the list"
for size in 16 22 24 32 48 64 128 256; do
    file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" |
        grep -q "PNG image data, $size x $size" || fail "icon $size is not a ${size}x$size PNG"
done
file "$work/root/usr/share/icons/hicolor/32x32/apps/$id.png" | grep -q colormap ||
    fail "the 32x32 icon is not the 16-colour picture"
[ -x "$work/root/usr/games/klikora" ] || fail "program not executable"

echo "-- Debian package"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/klikora_*.deb)
lintian --fail-on error --suppress-tags binary-has-unneeded-section "$deb" 2>&1 |
    grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q libqt6widgets6 <<<"$depends" || fail "Depends lacks the Qt libraries: $depends"
grep -q qt6-qpa-plugins <<<"$depends" || fail "Depends lacks the platform plugins: $depends"
grep -q fonts-blankenburg <<<"$recommends" || fail "Recommends lacks the fonts: $recommends"

echo "-- the packaged program starts"
dpkg-deb -x "$deb" "$work/unpacked"
# Polls a command until it succeeds, for at most the seconds given.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
# On an X server of its own with a window manager: the window shows, and closed as a user
# closes it, the program ends with code 0, so its event loop was running.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" "${wm:-}" "${program:-}" 2>/dev/null; rm -rf "$work"' EXIT
wait_for 20 grep -q . "$work/display" || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -m 700 "$work/runtime"
openbox >/dev/null 2>&1 &
wm=$!
wait_for 20 wmctrl -m || fail "openbox did not take over the display"
XDG_RUNTIME_DIR="$work/runtime" "$work/unpacked/usr/games/klikora" &
program=$!
find_window() { xdotool search --onlyvisible --name '^Klikora v1.0$' | head -n1 | grep .; }
wait_for 20 find_window || fail "the packaged program showed no window"
wmctrl -i -c "$(find_window)"
status=0
timeout 15 tail --pid="$program" -f /dev/null || fail "the packaged program did not end when closed"
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the packaged program ended with code $status"
echo "packaging checks passed"
