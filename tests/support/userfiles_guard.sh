#!/usr/bin/env bash
# A test run must leave the files of the user who runs it alone. This runs test programs (each "program filter",
# the gtest filter choosing the tests that use the options singleton) with a prepared home folder holding options
# files of its own, once with the XDG folders at their defaults below it and once named explicitly, and fails when
# any file below that home was changed, added or removed.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home

prepare() {
    local dir
    for dir in "$home/.config/Verko" "$home/.local/share/Verko" "$home/cfg/Verko" "$home/data/Verko"; do
        mkdir -p "$dir"
        # CRLF, a Windows-1252 umlaut and a login the tests must not replace.
        printf '[Anmeldung]\r\nBenutzername=eigener\r\nDatenbankrechner=schulserver\r\nKennwort=nicht anfassen\r\n' \
            > "$dir/Verko.ini"
        printf '[Eingabehilfe]\r\nLetzterWohnort=K\xf6ln\r\n' >> "$dir/Verko.ini"
    done
    chmod 600 "$home/.config/Verko/Verko.ini" "$home/cfg/Verko/Verko.ini"
}

snapshot() {
    (cd "$home" && find . -printf '%p %m %s\n' | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z |
        xargs -0 sha256sum)
}

prepare
snapshot > "$work/before"
status=0
for mode in defaults named; do
    args=("$@")
    for ((i = 0; i + 1 < ${#args[@]}; i += 2)); do
        program=${args[i]}
        filter=${args[i + 1]}
        if [ "$mode" = defaults ]; then
            env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u VERKO_MACHINE_CONFIG_DIR HOME="$home" \
                "$program" --gtest_filter="$filter" > "$work/out" 2>&1 || { cat "$work/out"; status=1; }
        else
            env -u VERKO_MACHINE_CONFIG_DIR HOME="$home" XDG_CONFIG_HOME="$home/cfg" XDG_DATA_HOME="$home/data" \
                "$program" --gtest_filter="$filter" > "$work/out" 2>&1 || { cat "$work/out"; status=1; }
        fi
        grep -q 'PASSED' "$work/out" || { echo "no test of $filter ran in $program"; status=1; }
    done
done
snapshot > "$work/after"
if ! diff "$work/before" "$work/after"; then
    echo "the test programs changed files in the user's home folder"
    exit 1
fi
exit $status
