#!/usr/bin/env bash
# Starts or stops the private MariaDB server of one test run: own data folder, socket and a free port on 127.0.0.1.
# The template database verko_template is loaded from db/schema.sql once; test cases copy it.
set -euo pipefail
action=$1
dir=$2
src=${3:-}
pidfile="$dir/mariadbd.pid"
sock="$dir/mysqld.sock"

stop_server() {
    if [ -f "$pidfile" ]; then
        pid=$(cat "$pidfile")
        if kill -0 "$pid" 2>/dev/null; then
            mariadb-admin --no-defaults --socket="$sock" -uroot shutdown 2>/dev/null || kill "$pid" 2>/dev/null || true
            for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -9 "$pid" 2>/dev/null || true
        fi
        rm -f "$pidfile"
    fi
}

# The data and temporary folders live in memory where the machine has a memory file system with room for a run (two
# GiB; a container's is often 64 MiB) (the folder's "data" and "tmp" point there): creating and dropping the
# template's copies then waits on no disk. "memory" names the place.
remove_folders() {
    if [ -f "$dir/memory" ]; then
        rm -rf "$(cat "$dir/memory")"
        rm -f "$dir/memory"
    fi
    rm -rf "$dir/data" "$dir/tmp"
}

make_folders() {
    local memory
    local free
    free=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
    if [ "${free:-0}" -ge 2097152 ] && [ -w /dev/shm ] &&
        memory=$(mktemp -d /dev/shm/verko-testdb-XXXXXX 2>/dev/null); then
        echo "$memory" >"$dir/memory"
        mkdir "$memory/data" "$memory/tmp"
        ln -s "$memory/data" "$dir/data"
        ln -s "$memory/tmp" "$dir/tmp"
    else
        mkdir -p "$dir/data" "$dir/tmp"
    fi
}

case "$action" in
stop)
    stop_server
    remove_folders
    ;;
start)
    mkdir -p "$dir"
    stop_server
    remove_folders
    rm -f "$dir/conn.env"
    make_folders
    user=$(id -un)
    # Its temporary files in the run's own folder: a shared /tmp may be cleared while it works.
    mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --user="$user" \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 ||
        { cat "$dir/install.log"; exit 1; }
    started=0
    for attempt in $(seq 1 10); do
        port=$(shuf -i 20000-60999 -n 1)
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
        mariadbd --no-defaults --datadir="$dir/data" --user="$user" --port="$port" --bind-address=127.0.0.1 \
            --socket="$sock" --pid-file="$pidfile" --tmpdir="$dir/tmp" --lower-case-table-names=1 --skip-log-bin \
            --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
            --innodb-file-per-table=0 --character-set-server=utf8mb4 --collation-server=utf8mb4_german2_ci \
            --max-connections=500 --log-error="$dir/mariadbd.err" >/dev/null 2>&1 &
        for _ in $(seq 1 150); do
            if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then started=1; break; fi
            sleep 0.1
        done
        [ $started = 1 ] && break
        stop_server
    done
    if [ $started != 1 ]; then
        echo "MariaDB test server did not start"; cat "$dir/mariadbd.err" 2>/dev/null || true; exit 1
    fi
    mariadb --no-defaults --socket="$sock" -uroot <<SQL
CREATE USER 'verko_test'@'%' IDENTIFIED BY 'verko_test';
GRANT ALL PRIVILEGES ON *.* TO 'verko_test'@'%' WITH GRANT OPTION;
CREATE DATABASE verko_template CHARACTER SET utf8mb4 COLLATE utf8mb4_german2_ci;
SQL
    mariadb --no-defaults --socket="$sock" -uroot verko_template <"$src/db/schema.sql"
    cat >"$dir/conn.env" <<ENV
host=127.0.0.1
port=$port
user=verko_test
password=verko_test
socket=$sock
template=verko_template
ENV
    echo "MariaDB test server on port $port"
    ;;
*)
    echo "usage: testdb.sh start|stop DIR [SOURCE_DIR]"; exit 2
    ;;
esac
