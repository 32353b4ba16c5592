#!/usr/bin/env bash
# scripts/run as a new user meets it on a machine without a display: its build
# generates the sample data set (as a first run's does), the portal comes up on
# the virtual display, and the run is stopped, once by a signal to the
# script's process id and once by Ctrl-C (SIGINT to its process group, as a
# terminal sends it). Neither may print a warning the README says the run
# does not: Qt's "XDG_RUNTIME_DIR not set" (the script gives Qt its runtime
# folder), or the app's "X11 connection broke" (its display gone before it).
# Nothing the run started may outlive it.
#
# Like scripts/run it needs the sample server's port, 127.0.0.1:8734, to
# itself, so it is not in the ctest suite, which runs beside a sample server
# listening there (.ci/run runs it after the suite). It takes no display or VNC
# port of its own choosing: scripts/run picks free ones. It runs the app on a
# Documents folder of its own and regenerates build/sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRINDLE_BUILD_DIR:-$root/build}
work=$(mktemp -d)
run=
# Ends a run that did not end itself: the script's group, and what it started
# in sessions of their own.
kill_run() {
    [[ -n $run ]] || return 0
    local children
    children=$(pgrep -P "$run" || true)
    kill -KILL -- "-$run" $children 2>/dev/null || true
    run=
}
trap 'kill_run; rm -rf "$work"' EXIT

if (exec 3<>/dev/tcp/127.0.0.1/8734) 2>/dev/null; then
    echo "first-run: 127.0.0.1:8734 is taken (a sample server or scripts/run?); stop it and run again." >&2
    exit 2
fi

failures=0
fail() {
    echo "FAIL ($1): $2" >&2
    failures=$((failures + 1))
}

# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        (( SECONDS < deadline )) || return 1
        sleep 0.2
    done
}

# One run of scripts/run, stopped as $1 says ("pid": SIGTERM to the script,
# "ctrl-c": SIGINT to its process group).
try_run() {
    local how=$1 out=$work/$1.out
    mkdir -p "$work/documents-$how"
    # The sample data set is generated again, as on a first run.
    rm -f "$build/sample/.stamp"
    # In a process group of its own, as a terminal's foreground job is, and
    # hearing SIGINT, which a background job of a script does not.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR --default-signal=INT \
        setsid "$root/scripts/run" --documents "$work/documents-$how" >"$out" 2>&1 &
    run=$!
    # The build may take its time on a busy machine.
    if ! wait_for "grep -q 'the virtual display :' '$out' || ! kill -0 $run 2>/dev/null" 1200; then
        fail "$how" "no virtual display was started"
    fi
    local display
    display=$(sed -n 's/.*the virtual display \(:[0-9]*\),.*/\1/p' "$out" | head -n1)
    if [[ -z $display ]] || ! wait_for "xwininfo -display $display -root -tree 2>/dev/null | grep -q '\"Brindle\"'" 120; then
        fail "$how" "the portal's window did not come up"
        cat "$out" >&2
        kill_run
        return
    fi
    # What the run started: the sample server, the display, the VNC server, the app.
    local started
    started=$(pgrep -P "$run" | tr '\n' ' ')

    case $how in
    pid) kill -TERM "$run" ;;
    ctrl-c) kill -INT -- "-$run" ;;
    esac
    if ! wait_for "! kill -0 $run 2>/dev/null" 60; then
        fail "$how" "scripts/run did not end"
        kill -KILL -- "-$run" 2>/dev/null || true
    fi
    wait "$run" 2>/dev/null || true
    run=

    grep -q 'Generating the sample data set' "$out" || fail "$how" "the build did not generate the sample data set"
    local warning
    while IFS= read -r warning; do
        fail "$how" "the run printed: $warning"
    done < <(grep -E 'QStandardPaths|XDG_RUNTIME_DIR|X11 connection|X11 server' "$out" || true)
    # A process that has ended but that nobody has reaped yet (a zombie) is gone.
    local pid
    for pid in $started; do
        if [[ -n $(ps -o stat= -p "$pid" 2>/dev/null | grep -v '^Z') ]]; then
            fail "$how" "outlived the run: $(ps -o args= -p "$pid")"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    echo "--- scripts/run, stopped by $how:"
    cat "$out"
}

try_run pid
try_run ctrl-c
if (( failures > 0 )); then
    echo "first-run: $failures failure(s)" >&2
    exit 1
fi
echo "first-run: passed"
