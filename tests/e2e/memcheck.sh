#!/bin/bash
# SPDX-License-Identifier: MIT
# A scripted full round of the real program under valgrind's memcheck on a private X server,
# inside its own D-Bus session (dbus-run-session), the result read through AT-SPI:
#   memcheck.sh KLIKORA_BINARY SUPPRESSIONS LOG_DIR
# Fails on any memory error and on any definite leak not suppressed.
set -euo pipefail
binary=$1
suppressions=$2
logs=$3
mkdir -p "$logs"
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
display=70
while [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
openbox_pid=""
cleanup() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
openbox_pid=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
probe="/usr/bin/python3 $(dirname "$0")/atspi_probe.py"
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
    --error-exitcode=99 --suppressions="$suppressions" --num-callers=30 \
    --log-file="$logs/memcheck.log" "$binary" &
program=$!
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Klikora v1.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window under valgrind"; exit 1; }
sleep 2
# Start, then eleven target clicks by keyboard, a page switch there and back.
xdotool key --delay 150 Tab space Tab
for _ in $(seq 12); do xdotool key --delay 150 Return; done
xdotool key --delay 300 ctrl+Tab ctrl+Tab
sleep 1
status_text=$($probe status)
progress=$($probe progress)
echo "status bar: $status_text; progress: $progress"
wmctrl -c 'Klikora v1.0'
status=0
wait "$program" || status=$?
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost' "$logs/memcheck.log" || true
if [ "$status" -ne 0 ]; then
    echo "FAIL: memcheck exit status $status (see $logs/memcheck.log)"
    exit 1
fi
case "$status_text" in
    "Your Time is:"*".....")
        echo "FAIL: result line without end time" ; exit 1 ;;
    "Your Time is:"*) ;;
    *) echo "FAIL: the round did not finish under valgrind"; exit 1 ;;
esac
[ "$progress" = 1 ] || { echo "FAIL: progress $progress after twelve target clicks"; exit 1; }
echo "memcheck: clean"
