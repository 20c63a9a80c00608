#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# check-install.sh tree <builddir>
#     Stages an install and validates the launcher, the metainfo and the icons.
# check-install.sh package <builddir>
#     Builds the Debian package, installs it with apt-get, starts the installed
#     program on the X server of $DISPLAY and removes the package again.
# Exit 77 means "skipped" (the reason is printed).
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
app_id=org.rondelix.Rondelix
tmp=$(mktemp -d /tmp/rondelix-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

check_tree() {
    local stage=$tmp/stage
    DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
    local usr=$stage/usr
    [ -x "$usr/bin/rondelix" ] || fail "bin/rondelix not installed"
    local desktop=$usr/share/applications/$app_id.desktop
    [ -f "$desktop" ] || fail "launcher $desktop missing"
    # desktop-file-validate exits 0 on some errors: any output is a failure.
    local out
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate reported: $out"
    grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "categories"
    grep -q '^Name\[de\]=' "$desktop" && grep -q '^Comment\[de\]=' "$desktop" || fail "German name/comment"
    local exec_line
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ -x "$stage$exec_line" ] || fail "Exec target $exec_line not installed"
    grep -q 'exec "/usr/bin/rondelix"' "$stage$exec_line" || fail "launcher does not start /usr/bin/rondelix"
    for size in 32 48 64 128 256; do
        local icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
        [ -f "$icon" ] || fail "icon $icon missing"
        local dims
        dims=$(identify -format '%wx%h' "$icon")
        [ "$dims" = "${size}x${size}" ] || fail "icon $icon is $dims"
    done
    [ -f "$usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "scalable icon missing"
    appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli validate-tree"
    # The launcher keeps the highscore file in a folder of its own.
    local home=$tmp/home
    mkdir -p "$home"
    sed 's|exec "/usr/bin/rondelix"|pwd >"$RONDELIX_PWD_OUT"; exit 0; #|' "$stage$exec_line" >"$tmp/launcher"
    HOME=$home XDG_DATA_HOME= RONDELIX_PWD_OUT=$tmp/pwd sh "$tmp/launcher"
    [ "$(cat "$tmp/pwd")" = "$home/.local/share/rondelix" ] || fail "launcher started in $(cat "$tmp/pwd")"
    echo "installed tree is valid"
}

check_package() {
    [ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
    [ -n "${DISPLAY:-}" ] || skip "no X server (run inside scripts/with-test-env)"
    (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
    local deb
    deb=$(ls "$tmp"/rondelix_*.deb)
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "dependencies not computed from the binary: $(dpkg-deb -f "$deb" Depends)"
    if dpkg-deb -c "$deb" | grep -v '/icons/' | grep -Eq '\.(png|wav|ico)$'; then
        fail "asset files outside the program in the package"
    fi
    was_installed=no
    dpkg-query -W -f='${db:Status-Status}' rondelix 2>/dev/null | grep -qx installed && was_installed=yes
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$tmp/apt.log" 2>&1 \
        || { cat "$tmp/apt.log" >&2; fail "apt-get install"; }
    trap '[ $was_installed = yes ] || apt-get remove -y -q rondelix >/dev/null 2>&1; rm -rf "$tmp"' EXIT
    [ -x /usr/bin/rondelix ] || fail "/usr/bin/rondelix missing after install"
    mkdir -p "$tmp/run"
    (cd "$tmp/run" && exec /usr/bin/rondelix >"$tmp/run.log" 2>&1) &
    local pid=$!
    local found=""
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --pid "$pid" --name '^Rondelix V1.0$' 2>/dev/null || true)
        [ -n "$found" ] && break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$found" ] || { cat "$tmp/run.log" >&2; fail "the installed program showed no main window"; }
    [ "$(stat -c %s "$tmp/run/Highscore.rdx")" = 1300 ] || fail "no default highscore file in the working folder"
    echo "package $(basename "$deb") installs and starts"
}

case $mode in
    tree) check_tree ;;
    package) check_package ;;
    *) fail "unknown mode $mode" ;;
esac
