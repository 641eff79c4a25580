#!/usr/bin/env bash
# Memory over a long headless session, for `make soak`: the peak resident memory of a session of
# SOAK_MEMORY_SECONDS of game time (four hours) must stay within SOAK_MEMORY_SLACK_KB of a
# one-minute one of the same kind, for a quick run and for a whole-game session. Anything the
# game keeps per frame or per sound shows here as growth. Prints one line per kind; exits 1 when
# one grew past the slack.
set -uo pipefail
cd "$(dirname "$0")/.."

GAME=${1:-${BUILD:-build}/lanerush}
LONG=${SOAK_MEMORY_SECONDS:-14400}
SLACK=${SOAK_MEMORY_SLACK_KB:-2048}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
grown=0

# Peak resident memory in kB of one session of `seconds`, each on a fresh data folder.
peak() {
    local seconds=$1
    shift
    rm -rf "$TMP/data"
    if ! /usr/bin/time -f %M -o "$TMP/rss" "$GAME" --headless --autopilot "$@" \
        --sim-seconds "$seconds" --seed 7 --summary json --data-dir "$TMP/data" \
        >"$TMP/out" 2>"$TMP/err"; then
        echo "soak: memory: the session of ${seconds}s failed: $(head -1 "$TMP/err")" >&2
        echo 0
        return
    fi
    tail -1 "$TMP/rss"
}

for kind in quick-run session; do
    flags=()
    [ "$kind" = quick-run ] && flags=(--quick-run)
    short=$(peak 60 "${flags[@]}")
    long=$(peak "$LONG" "${flags[@]}")
    played=$(sed -n 's/.*"sim_seconds": \([0-9.]*\).*/\1/p' "$TMP/out")
    growth=$((long - short))
    verdict=ok
    if [ "$short" -eq 0 ] || [ "$long" -eq 0 ] || [ "$growth" -gt "$SLACK" ]; then
        verdict="grew past ${SLACK} kB"
        grown=$((grown + 1))
    fi
    echo "soak: memory, $kind: peak ${short} kB after 60 s, ${long} kB after ${played:-?} s" \
        "of game time, growth ${growth} kB: $verdict"
done
[ $grown -eq 0 ]
