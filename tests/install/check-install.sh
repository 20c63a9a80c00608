#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# check-install.sh tree <builddir>
#     Stages installs for /usr and for ~/.local and validates the program's
#     place, the launcher, the desktop file, the metainfo, the icons and the
#     manual page.
# check-install.sh runpath <builddir>
#     The run path of the built game, and that the check catches every kind
#     of entry that makes the loader search a folder of the player's.
# check-install.sh deb <sourcedir> <outdir>
#     Builds the source and binary packages from debian/ into <outdir>
#     (scripts/build-package, dpkg-buildpackage -us -uc) for the checks below;
#     the build with Debian's flags must give no compiler warning.
# check-install.sh lintian <outdir>
#     lintian --pedantic on the .changes (source and binary packages): no
#     error, no warning, no hardening tag.
# check-install.sh package <outdir>
#     Checks its dependencies with apt-get --simulate, unpacks it into a
#     folder of its own and starts the program from there on the X server of
#     $DISPLAY. Nothing is installed on the machine.
# check-install.sh autopkgtest <sourcedir> <outdir>
#     The package's own test (debian/tests) on the program unpacked from it.
# Exit 77 means "skipped" (the reason is printed).
set -euo pipefail
# One locale for every tool of every pipe below, whatever the caller's LANG
# (or none): man renders the page in UTF-8 and col, grep and sed read it so.
export LC_ALL=C.UTF-8
unset LANGUAGE
mode=$1
app_id=org.rondelix.Rondelix
tmp=$(mktemp -d /tmp/rondelix-install.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

# The launcher, with the program's start replaced by a report of the folder
# it would start in: check_launcher <launcher> <home> <XDG_DATA_HOME> <expected folder>
check_launcher() {
    local launcher=$1 home=$2 data=$3 want=$4
    mkdir -p "$home"
    sed 's|^exec "[^"]*"|pwd >"$RONDELIX_PWD_OUT"; exit 0; #|' "$launcher" >"$tmp/launcher"
    HOME=$home XDG_DATA_HOME=$data RONDELIX_PWD_OUT=$tmp/pwd sh "$tmp/launcher"
    [ "$(cat "$tmp/pwd")" = "$want" ] || fail "launcher started in $(cat "$tmp/pwd"), not $want"
}

# The run path entries of an ELF file that let the loader search a folder
# other than a fixed one: an empty entry (the current folder), a relative one
# (relative to the current folder) or one with $ORIGIN (the program's own,
# wherever it was copied). Prints one line per such entry.
runpath_faults() {
    local dyn
    dyn=$(readelf -d "$1") || fail "readelf -d $1"
    # "Library runpath: [a:b]" or "Library rpath: [a:b]"
    sed -n 's/.*Library r[a-z]*path: \[\(.*\)\]$/\1/p' <<<"$dyn" | tr ':' '\n' |
        awk -v file="$1" '
            $0 == ""                  { print file ": empty run path entry (the current folder)"; next }
            /\$(ORIGIN|\{ORIGIN\})/   { print file ": run path entry " $0 " (the folder of the program)"; next }
            $0 !~ /^\//               { print file ": relative run path entry " $0 }' | sort -u
}

check_runpath_of() {
    local faults
    faults=$(runpath_faults "$1")
    [ -z "$faults" ] || fail "$faults"
}

# The check itself, on small programs linked with each kind of run path,
# then the built game:
# <expected: ok or fault> | <the linker's -rpath argument, none for no run path>
check_runpath() {
    local build=$1
    printf 'int main(void) { return 0; }\n' >"$tmp/empty.c"
    local failures=0 want rpath got
    while IFS='|' read -r want rpath; do
        [ -n "$want" ] || continue
        if [ "$rpath" = none ]; then
            gcc -o "$tmp/probe" "$tmp/empty.c" || fail "gcc"
        else
            gcc -o "$tmp/probe" "$tmp/empty.c" "-Wl,--enable-new-dtags,-rpath,$rpath" || fail "gcc"
        fi
        if [ -z "$(runpath_faults "$tmp/probe")" ]; then got=ok; else got=fault; fi
        if [ "$got" != "$want" ]; then
            echo "run path [$rpath]: got $got, expected $want" >&2
            failures=$((failures + 1))
        fi
    done <<'EOF'
ok|none
ok|/opt/rondelix/lib
ok|/opt/a:/opt/b
fault|:
fault|/opt/a::/opt/b
fault|/opt/a:
fault|lib
fault|./lib
fault|$ORIGIN
fault|$ORIGIN/../lib
fault|/opt/a:${ORIGIN}/lib
EOF
    [ "$failures" -eq 0 ] || fail "$failures run path cases"
    check_runpath_of "$build/rondelix"
    echo "the built game's run path: $(readelf -d "$build/rondelix" | grep -E 'R(UN)?PATH' || echo none)"
}

# Checks one staged install: check_staged <stage> <prefix> <program folder>
check_staged() {
    local stage=$1 prefix=$2 bindir=$3
    local root=$stage$prefix
    [ -x "$root/$bindir/rondelix" ] || fail "$prefix/$bindir/rondelix not installed"
    check_runpath_of "$root/$bindir/rondelix"
    for other in bin games; do
        [ "$other" = "$bindir" ] || [ ! -e "$root/$other/rondelix" ] || fail "a second program in $prefix/$other"
    done
    local desktop=$root/share/applications/$app_id.desktop
    [ -f "$desktop" ] || fail "launcher $desktop missing"
    # desktop-file-validate exits 0 on some errors: any output is a failure.
    local out
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate reported: $out"
    grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "categories"
    grep -q '^Name\[de\]=' "$desktop" && grep -q '^Comment\[de\]=' "$desktop" || fail "German name/comment"
    grep -qx 'StartupWMClass=rondelix' "$desktop" || fail "StartupWMClass"
    local exec_line
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ "$exec_line" = "$prefix/libexec/rondelix/rondelix-launcher" ] || fail "Exec=$exec_line"
    [ -x "$stage$exec_line" ] || fail "Exec target $exec_line not installed"
    grep -qx "exec \"$prefix/$bindir/rondelix\" \"\$@\"" "$stage$exec_line" \
        || fail "launcher does not start $prefix/$bindir/rondelix"
    for size in 32 48 64 128 256; do
        local icon=$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png
        [ -f "$icon" ] || fail "icon $icon missing"
        local dims
        dims=$(identify -format '%wx%h' "$icon")
        [ "$dims" = "${size}x${size}" ] || fail "icon $icon is $dims"
    done
    [ -f "$root/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "scalable icon missing"
    appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli validate-tree"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' \
        "$root/share/metainfo/$app_id.metainfo.xml" || fail "project licence in the metainfo"
    grep -q '^License: GPL-3+$' "$root/share/doc/rondelix/copyright" || fail "copyright file"
    check_metainfo "$root/share/metainfo/$app_id.metainfo.xml"
    # The manual pages: English for every locale, German where man is asked
    # for German.
    local man=$root/share/man
    check_manpage "$man/man6/rondelix.6.gz" \
        'NAME|SYNOPSIS|DESCRIPTION|PLAYING|KEYS|FILES|EXIT STATUS|SEE ALSO' \
        'Highscore.rdx|XDG_DATA_HOME|800 × 600|Space|Return|F1|F2'
    check_manpage "$man/de/man6/rondelix.6.gz" \
        'BEZEICHNUNG|ÜBERSICHT|BESCHREIBUNG|SPIELEN|TASTEN|DATEIEN|EXIT-STATUS|SIEHE AUCH' \
        'Highscore.rdx|XDG_DATA_HOME|800 × 600|Leertaste|Eingabetaste|F1|F2'
    local lang want got
    for lang in de:de/man6 en:man6 C:man6; do
        want=$man/${lang#*:}/rondelix.6.gz
        # (man -M would look in man6 only, never in the language folders.)
        got=$(LC_ALL=C.UTF-8 MANPATH=$man man -L "${lang%%:*}" -w rondelix 2>&1) || fail "man -L ${lang%%:*}: $got"
        [ "$got" = "$want" ] || fail "man -L ${lang%%:*} finds $got, not $want"
    done
}

# What software centres read: the screen the game needs, side by side, and
# how it is played.
check_metainfo() {
    local xml=$1 got
    got=$(LC_ALL=C.UTF-8 xmllint --xpath 'concat(count(//requires/display_length),
        ":", //requires/display_length[@side="shortest"][@compare="ge"],
        ":", //requires/display_length[@side="longest"][@compare="ge"])' "$xml") || fail "xmllint $xml"
    # Without a side a length is the shortest side's, and 800 there turns a
    # 1366 x 768 laptop away.
    [ "$got" = "2:600:800" ] || fail "display lengths (count:shortest:longest) $got, not 2:600:800"
    for control in pointing keyboard; do
        got=$(LC_ALL=C.UTF-8 xmllint --xpath "count(//supports/control[.='$control'])" "$xml")
        [ "$got" = 1 ] || fail "metainfo does not name the control $control"
    done
}

# A manual page as man shows it, $2 columns wide; every tool of the pipe in a
# UTF-8 locale (col mangles the × in the C locale).
render_manpage() {
    LC_ALL=C.UTF-8 MANWIDTH=$2 man -E UTF-8 -l "$1" 2>/dev/null | LC_ALL=C.UTF-8 col -b
}

# check_manpage <page> <sections> <words>, each list split by "|": man
# renders the page without a single warning, with every section a reader
# looks for and the words that matter; the game's own words are never
# hyphenated, at any width.
check_manpage() {
    local page=$1 text warnings section word width
    [ -f "$page" ] || fail "manual page $page missing"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null) \
        || fail "man failed on $page: $warnings"
    [ -z "$warnings" ] || fail "man reported on $page: $warnings"
    grep -q '^rondelix - ' <<<"$(LC_ALL=C.UTF-8 lexgrog -w "$page" 2>&1 | sed 's/^[^"]*"//')" \
        || fail "no whatis entry in $page: $(LC_ALL=C.UTF-8 lexgrog -w "$page" 2>&1)"
    text=$(render_manpage "$page" 80)
    local IFS='|'
    for section in $2; do
        grep -qx "$section" <<<"$text" || fail "$page without $section"
    done
    for word in $3; do
        grep -qF "$word" <<<"$text" || fail "$page does not mention $word"
    done
    unset IFS
    local source
    source=$(LC_ALL=C.UTF-8 zcat "$page" | LC_ALL=C.UTF-8 sed 's/\\%//g')
    for width in 60 66 72 80 100; do
        text=$(render_manpage "$page" "$width")
        for word in Verschärft Soundeffekte Schwierigkeitsgrad Highscore.rdx; do
            [ "$(LC_ALL=C.UTF-8 grep -o "$word" <<<"$text" | wc -l)" = \
              "$(LC_ALL=C.UTF-8 grep -o "$word" <<<"$source" | wc -l)" ] \
                || fail "$page at $width columns breaks $word: $(LC_ALL=C.UTF-8 grep -n "${word:0:3}" <<<"$text")"
        done
    done
}

check_tree() {
    local build=$1
    # The system's prefix: Debian keeps games in /usr/games.
    DESTDIR=$tmp/system cmake --install "$build" --prefix /usr >/dev/null
    check_staged "$tmp/system" /usr games
    # A player's own prefix: the program goes where the PATH finds it.
    local home=$tmp/home
    DESTDIR=$tmp/own cmake --install "$build" --prefix "$home/.local" >/dev/null
    check_staged "$tmp/own" "$home/.local" bin
    # The launcher keeps the highscore file in a folder of its own.
    local launcher=$tmp/system/usr/libexec/rondelix/rondelix-launcher
    check_launcher "$launcher" "$home" "" "$home/.local/share/rondelix"
    check_launcher "$launcher" "$home" "$tmp/data" "$tmp/data/rondelix"
    echo "installed trees are valid"
}

build_deb() {
    local source=$1 out=$2
    "$source/scripts/build-package" "$out" || fail "dpkg-buildpackage"
    # Compiler warnings only: cmake's own notes on the flags dh passes are not.
    if grep -E '(warning|error): ' "$out/build.log" | grep -v '^CMake '; then
        fail "the build with Debian's flags gives warnings"
    fi
    ls "$out"/*.deb
}

the_deb() {
    local debs=("$1"/rondelix_*.deb)
    [ -f "${debs[0]}" ] || fail "no package in $1"
    echo "${debs[0]}"
}

check_lintian() {
    local changes=("$1"/rondelix_*.changes)
    [ -f "${changes[0]}" ] || fail "no .changes in $1"
    local out status=0
    out=$(lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
                  --fail-on error,warning "${changes[0]}" 2>&1) || status=$?
    out=$(grep -v 'running with root privileges' <<<"$out" || true)
    [ -z "$out" ] || echo "$out"
    [ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
    if grep -E '^[EWIPX]: .*hardening' <<<"$out"; then
        fail "lintian reports a hardening tag"
    fi
    echo "lintian: no error, no warning, no hardening tag"
}

# The sizes offered in a window's _NET_WM_ICON, as "32x32 48x48 ...".
icon_sizes() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' |
        awk '{ v[NR] = $1 } END { i = 1; while (i + 1 <= NR) { w = v[i]; h = v[i + 1];
             printf "%dx%d ", w, h; i += 2 + w * h } }'
}

# The packages that own the files named on standard input (files that no
# package owns, such as generated caches, are left out).
owners_of() {
    { xargs -r dpkg -S 2>/dev/null || true; } | grep -v '^diversion ' | sed 's/: .*//' |
        tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u
}

wait_window() {  # wait_window <pid> <title regex>: prints the window id
    local found=""
    for _ in $(seq 150); do
        found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}

check_package() {
    [ -n "${DISPLAY:-}" ] || skip "no X server (run inside scripts/with-test-env)"
    local deb
    deb=$(the_deb "$1")
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' \
        || fail "dependencies not computed from the binary: $(dpkg-deb -f "$deb" Depends)"
    if dpkg-deb -c "$deb" | grep -v '/icons/' | grep -Eq '\.(png|wav|ico)$'; then
        fail "asset files outside the program in the package"
    fi

    # The dependencies resolve on this machine: what apt-get would do,
    # without doing it.
    local sim
    sim=$(apt-get install --simulate -q "$deb" 2>&1) || { echo "$sim" >&2; fail "apt-get install --simulate"; }
    grep -q '^Inst rondelix ' <<<"$sim" || { echo "$sim" >&2; fail "apt-get would not install rondelix"; }

    # The package's files in a root of their own.
    local root=$tmp/root
    dpkg-deb -x "$deb" "$root"
    check_runpath_of "$root/usr/games/rondelix"
    local desktop=$root/usr/share/applications/$app_id.desktop
    [ "$(sed -n 's/^Exec=//p' "$desktop")" = /usr/libexec/rondelix/rondelix-launcher ] || fail "Exec in the package"
    grep -qx 'exec "/usr/games/rondelix" "$@"' "$root/usr/libexec/rondelix/rondelix-launcher" \
        || fail "the package's launcher does not start /usr/games/rondelix"

    mkdir -p "$tmp/run"
    (cd "$tmp/run" && QT_QPA_PLATFORM=xcb exec "$root/usr/games/rondelix" >"$tmp/run.log" 2>&1) &
    local pid=$!
    pids+=("$pid")
    local main info
    main=$(wait_window "$pid" '^Rondelix V1.0$')
    [ -n "$main" ] || { cat "$tmp/run.log" >&2; fail "the packaged program showed no main window"; }
    [ "$(stat -c %s "$tmp/run/Highscore.rdx")" = 1300 ] || fail "no default highscore file in the working folder"

    # Docks match the window to its launcher by the class of WM_CLASS.
    local class wm_class
    wm_class=$(xprop -id "$main" -notype WM_CLASS)
    class=$(sed -n 's/^WM_CLASS = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
    [ "$class" = "$(sed -n 's/^StartupWMClass=//p' "$desktop")" ] \
        || fail "StartupWMClass is not the window's class ($wm_class)"

    # The application's icon in the sizes window managers read, on the main
    # window and on the greeting that opens over it (the 256 px one is the
    # theme's, checked above).
    local sizes
    sizes=$(icon_sizes "$main")
    echo "main window icon sizes: $sizes"
    [ "$sizes" = "32x32 48x48 64x64 128x128 " ] || fail "main window icon sizes: $sizes"
    info=$(wait_window "$pid" '^Programminfo$')
    [ -n "$info" ] || fail "no greeting"
    [ "$(icon_sizes "$info")" = "$sizes" ] || fail "the greeting's icon differs: $(icon_sizes "$info")"

    # Every file the running program maps from the system comes from a
    # package that the package depends on, directly or through others, or
    # from an essential one. Not needed, and so not depended on: the Qt
    # plugins of other packages (Qt loads every image format and icon engine
    # it finds) and libXcursor with what it needs (which the X11 platform
    # takes when present).
    local deps closure owners missing=""
    deps=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sort -u)
    closure_of() {  # closure_of <package...>: them and all they depend on
        (printf '%s\n' "$@"; apt-cache depends --recurse --installed --no-recommends --no-suggests \
             --no-conflicts --no-breaks --no-replaces --no-enhances "$@" 2>/dev/null |
         sed -n 's/^ *|\{0,1\}\(Pre\)\{0,1\}Depends: //p; /^[^ ]/p') | sed 's/[<>]//g; s/:.*//' | sort -u
    }
    # shellcheck disable=SC2086
    closure=$(closure_of $deps)
    local mapped
    mapped=$(awk '$6 ~ "^/usr/" { print $6 }' "/proc/$pid/maps" | sort -u)
    [ -n "$mapped" ] || fail "no file of the system seen in /proc/$pid/maps"
    owners=$(owners_of <<<"$mapped")
    local optional
    optional="$(closure_of libxcursor1 | grep -vxF "$closure" | tr '\n' ' ')"
    optional="$optional $(grep '/qt6/plugins/' <<<"$mapped" | owners_of | grep -vxF "$closure" | tr '\n' ' ')"
    for p in $owners; do
        grep -qx "$p" <<<"$closure" && continue
        grep -qw -- "$p" <<<"$optional" && continue
        [ "$(dpkg-query -W -f='${Essential}' "$p" 2>/dev/null)" = yes ] && continue
        missing="$missing $p"
    done
    echo "optional, not depended on: $optional"
    [ -z "$missing" ] || fail "the program uses packages the package does not depend on:$missing"
    for p in qt6-translations-l10n fonts-dejavu-extra fonts-liberation; do
        grep -qx "$p" <<<"$owners" || fail "the running program loads nothing from $p"
    done
    echo "package $(basename "$deb") resolves, unpacks and starts; $(wc -w <<<"$owners") packages used, all depended on"
}

check_autopkgtest() {
    local source=$1 deb
    deb=$(the_deb "$2")
    dpkg-deb -x "$deb" "$tmp/root"
    # It makes its own X server and scratch folder, as under autopkgtest.
    mkdir -p "$tmp/autopkgtest"
    env -u DISPLAY RONDELIX_PROGRAM="$tmp/root/usr/games/rondelix" AUTOPKGTEST_TMP="$tmp/autopkgtest" \
        sh "$source/debian/tests/start-game" || fail "debian/tests/start-game"
}

case $mode in
    runpath) check_runpath "$(cd "$2" && pwd)" ;;
    tree) check_tree "$(cd "$2" && pwd)" ;;
    deb) build_deb "$(cd "$2" && pwd)" "$3" ;;
    autopkgtest) check_autopkgtest "$(cd "$2" && pwd)" "$(cd "$3" && pwd)" ;;
    lintian) check_lintian "$(cd "$2" && pwd)" ;;
    package) check_package "$(cd "$2" && pwd)" ;;
    *) fail "unknown mode $mode" ;;
esac
