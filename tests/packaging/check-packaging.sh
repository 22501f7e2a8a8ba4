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
XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen "$work/unpacked/usr/games/klikora" &
program=$!
sleep 2
kill -0 "$program" 2>/dev/null || fail "the packaged program did not stay up"
kill "$program"
wait "$program" || true
echo "packaging checks passed"
