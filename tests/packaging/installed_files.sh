# Checks of an installed Morvane tree, shared by the test of the install rules and the test
# of the Debian package: each function takes the tree's prefix (the folder holding bin/ and
# share/) and says what it found wrong on standard error, returning 1.
# Needs: MORVANE_SOURCE (the source tree), for the example flight.

fail() {
    echo "FAIL: $*" >&2
    return 1
}

# Every file that the install puts in place.
check_files_present() {
    local p=$1 f
    for f in bin/morvane bin/P_Morvane share/applications/morvane.desktop \
        share/icons/hicolor/scalable/apps/morvane.svg share/man/man1/morvane.1.gz share/man/man1/P_Morvane.1.gz \
        share/bash-completion/completions/morvane share/doc/morvane/README.md share/doc/morvane/LICENSE \
        share/doc/morvane/copyright share/doc/morvane/changelog.gz; do
        [ -f "$p/$f" ] || fail "$f is not installed" || return 1
    done
    for size in 16 22 24 32 48 64 128 256; do
        f=share/icons/hicolor/${size}x${size}/apps/morvane.png
        [ -f "$p/$f" ] || fail "$f is not installed" || return 1
        file -b "$p/$f" | grep -q "PNG image data, $size x $size" || fail "$f: $(file -b "$p/$f")" || return 1
    done
}

check_desktop_entry() {
    local entry=$1/share/applications/morvane.desktop out
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out" || return 1
    [ -z "$out" ] || fail "desktop-file-validate: $out" || return 1
    grep -qx 'Exec=P_Morvane' "$entry" || fail "the entry does not start the window" || return 1
    grep -q '^Comment=' "$entry" && grep -q '^Comment\[zh_CN\]=' "$entry" || fail "no English and Chinese comment"
}

# The command line on the example flight: six POS lines, each with its photo; the window,
# offscreen, still running after its start (and its settings file written where it keeps it).
# HOME is the caller's: a program folder that takes no file sends the settings there.
check_programs_run() {
    local p=$1 work=$2 out
    out=$("$p/bin/morvane" -q -f 4-6 "$MORVANE_SOURCE/examples/flight/flight.log") ||
        fail "morvane on examples/flight exited $?" || return 1
    [ "$(printf '%s\n' "$out" | grep -ci '\.jpg    ')" -eq 6 ] || fail "morvane printed: $out" || return 1
    local status=0
    QT_QPA_PLATFORM=offscreen timeout 5 "$p/bin/P_Morvane" >"$work/window.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "P_Morvane ended with $status before it was stopped: $(cat "$work/window.log")" || return 1
}

# The page says what --help says: each line of the help, its spaces aside, stands in the
# rendered page, in the same order.
check_manual_page() {
    local p=$1 help page
    help=$("$p/bin/morvane" --help) || fail "morvane --help" || return 1
    page=$(gzip -dc "$p/share/man/man1/morvane.1.gz" | groff -man -Tutf8 -rLL=2000n -rHY=0 -P-cbou 2>/dev/null) ||
        fail "the page does not render" || return 1
    printf '%s\n' "$help" | sed -e 's/^Usage: //' | awk -v page="$page" '
        function squeeze(s) { gsub(/[ \t\n]+/, " ", s); sub(/^ /, "", s); sub(/ $/, "", s); return s }
        BEGIN { text = squeeze(page); at = 1 }
        { line = squeeze($0); if (line == "") next
          i = index(substr(text, at), line)
          if (i == 0) { print "FAIL: the manual page lacks, or has out of order: " line > "/dev/stderr"; bad = 1; exit 1 }
          at += i + length(line) - 1 }
        END { exit bad }'
}

# The completion loads in a plain bash and completes an option and the values of one.
check_completion() {
    local p=$1
    PATH="$p/bin:$PATH" bash --norc --noprofile -c '
        source "$1" || exit 1
        complete -p morvane >/dev/null || exit 2
        t() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); _morvane; echo "${COMPREPLY[*]}"; }
        [ "$(t morvane --form)" = "--format" ] || { echo "--form: $(t morvane --form)"; exit 3; }
        [ "$(t morvane --format m)" = "metashape" ] || { echo "--format m: $(t morvane --format m)"; exit 4; }
        [ "$(t morvane --altitude = r)" = "relalt" ] || { echo "--altitude=r: $(t morvane --altitude = r)"; exit 5; }
    ' bash "$p/share/bash-completion/completions/morvane" >&2 || fail "bash completion (status $?)"
}

# Each value the completion offers is one the program takes (its options that --help lists).
check_completion_values() {
    local p=$1 option value values
    for option in --format --altitude --height --crs; do
        "$p/bin/morvane" --help | grep -q -- "$option " || continue
        values=$(PATH="$p/bin:$PATH" bash --norc --noprofile -c 'source "$1"; COMP_WORDS=(morvane "$2" ""); COMP_CWORD=2; _morvane; printf "%s\n" "${COMPREPLY[@]}"' \
            bash "$p/share/bash-completion/completions/morvane" "$option")
        [ -n "$values" ] || fail "no values offered for $option" || return 1
        for value in $values; do
            "$p/bin/morvane" "$option" "$value" --help >/dev/null 2>&1 || fail "morvane refuses $option $value" || return 1
        done
    done
}

check_installed_tree() {
    local p=$1 work=$2
    check_files_present "$p" && check_desktop_entry "$p" && check_manual_page "$p" && check_completion "$p" &&
        check_completion_values "$p" && check_programs_run "$p" "$work"
}
