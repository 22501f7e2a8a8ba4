# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154
# Sourced by scripts/qt-windows and scripts/qt-web, after they have set:
#   tool            the script's name, for its messages and its lock file
#   platform        what Qt is built for, in words ("Windows")
#   cache_root      the user's cache folder of the project
#   prefix          where Qt goes; its name carries the key of what shapes the build
#   options         the array of Qt's configure options
#   source_version  Debian's version of qt6-base, whose source is built
#   qt_version      Qt's own version in it
#   configure_note  optional: said while Qt configures
# and defined patch_source QTBASE (mends the unpacked source) and describe_toolchain (prints
# the toolchain's lines of the build's record). Prints the prefix on stdout once Qt is there,
# building it first if it is not, and exits.

say() { printf '%s\n' "$*" >&2; }

stamp=$prefix/klikora-qt-complete

# The stamp is written before the prefix is renamed into place, so it means complete.
if [ -f "$stamp" ]; then
    printf '%s\n' "$prefix"
    exit 0
fi

mkdir -p "$cache_root"
exec 9>"$cache_root/$tool.lock"
if ! flock -n 9; then
    say "Waiting for another run that is building Qt for $platform ($cache_root/$tool.lock)"
    flock 9
fi
if [ -f "$stamp" ]; then
    printf '%s\n' "$prefix"
    exit 0
fi

cores=$(nproc)
minutes=$(( 50 / cores < 5 ? 5 : 50 / cores ))
say "Building Qt $qt_version for $platform once, about $minutes minutes on $cores cores;" \
    "later runs reuse $prefix"

log=$prefix.log
: >"$log"
work=""
staging=""
child=""
cleanup() {
    # A signal lands here while a step runs in the background: stop that step first.
    if [ -n "$child" ]; then
        kill "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    [ -n "$work" ] && rm -rf "$work"
    [ -n "$staging" ] && rm -rf "$staging"
    return 0
}
trap cleanup EXIT
trap 'say; say "$tool: interrupted"; exit 130' INT
trap 'say; say "$tool: stopped"; exit 143' TERM HUP

fail() {
    say
    say "$tool: $1 failed. Last lines of the log:"
    tail -n 40 "$log" >&2
    say "Whole log: $log"
    exit 1
}

# Runs a step in the background, so that the traps above can stop it at once, with all
# of its output going to the log, or to $step_out.
step() {
    { printf '\n+'; printf ' %q' "$@"; printf '\n'; } >>"$log"
    "$@" >>"${step_out:-$log}" 2>&1 </dev/null &
    child=$!
    local status=0
    wait "$child" || status=$?
    child=""
    return "$status"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/klikora-$tool.XXXXXX")
# Inside the cache folder, so that the final rename stays on one file system.
staging=$(mktemp -d "$cache_root/.staging.XXXXXX")

# Fetch the source with a private apt configuration that adds deb-src to the system's own
# sources, leaving the system's configuration and lists untouched.
say "Fetching Debian's source of Qt $source_version"
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
        >>"$apt_dir/sources.list"
fi
for file in /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" \
        >"$apt_dir/sources.list.d/${file##*/}"
done
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Each stanza's Types becomes deb-src alone: only the Sources indexes are needed.
    sed 's/^[Tt][Yy][Pp][Ee][Ss]:.*$/Types: deb-src/' "$file" \
        >"$apt_dir/sources.list.d/${file##*/}"
done
apt_options=(
    -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
    -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    # apt drops to the user _apt for downloads as root, who cannot write here.
    -o "APT::Sandbox::User=$(id -un)"
)
# A source that has no Sources index fails the update, yet the one that has qt6-base
# may still have come in; apt-get source says whether it did.
step apt-get "${apt_options[@]}" update || say "Some package lists did not come in; see $log"
mkdir -p "$work/source"
cd "$work/source" || fail "Entering the source folder"
step apt-get "${apt_options[@]}" source --download-only "qt6-base=$source_version" \
    || fail "Fetching the source"
cd /
step dpkg-source -x "$work/source/qt6-base_$source_version.dsc" "$work/qtbase" \
    || fail "Unpacking the source"
rm -rf "$work/source" "$apt_dir"
patch_source "$work/qtbase" || fail "Mending the source"

say "Configuring${configure_note:+ ($configure_note)}"
started=$(date +%s)
step cmake -S "$work/qtbase" -B "$work/build" "${options[@]}" \
    "-DCMAKE_INSTALL_PREFIX=$prefix" || fail "Configuring Qt"
configured=$(( $(date +%s) - started ))
say "Configured in $((configured / 60)) min $((configured % 60)) s"

# ninja prints one "[done/total]" line a step; the log keeps them all, the terminal gets
# one line kept up to date, or a line each tenth where stderr is not a terminal.
progress() {
    local tty=0
    [ -t 2 ] && tty=1
    awk -v logfile="$log" -v tty="$tty" '
        { print >>logfile; fflush(logfile) }
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            split(substr($0, 2, RLENGTH - 2), n, "/")
            percent = int(100 * n[1] / n[2])
            if (tty)
                printf "\rBuilding Qt: %d/%d steps, %d%%", n[1], n[2], percent >"/dev/stderr"
            else if (percent >= shown + 10) {
                shown = percent - percent % 10
                printf "Building Qt: %d/%d steps, %d%%\n", n[1], n[2], percent >"/dev/stderr"
            }
        }
        END { if (tty) printf "\n" >"/dev/stderr" }'
}
started=$(date +%s)
mkfifo "$work/ninja.out"
progress <"$work/ninja.out" &
reader=$!
step_out=$work/ninja.out step ninja -C "$work/build" \
    || { wait "$reader" || true; fail "Building Qt"; }
wait "$reader" || true
elapsed=$(( $(date +%s) - started ))
say "Built in $((elapsed / 60)) min $((elapsed % 60)) s"

DESTDIR=$staging step cmake --install "$work/build" || fail "Installing Qt"
rm -rf "$work"
work=""

built=$staging$prefix
{
    echo "Qt $qt_version for $platform, from Debian's qt6-base $source_version"
    describe_toolchain
    echo "Configured in $configured s, built $(date -u +%Y-%m-%dT%H:%M:%SZ) in $elapsed s, with:"
    printf '  %s\n' "${options[@]}"
} >"$built/klikora-qt-build.txt"
mv "$log" "$built/klikora-qt-build.log"
log=$built/klikora-qt-build.log
: >"$built/klikora-qt-complete"

# A prefix without its stamp is what an older, broken run left behind.
rm -rf "$prefix"
mv "$built" "$prefix"
say "Qt for $platform is in $prefix"
printf '%s\n' "$prefix"
