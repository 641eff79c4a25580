#!/bin/sh
# Records the sessions in tests/data/replays again, each with the summary its replay must
# give. `make test` replays them; run this (`make replays`) when the game's behaviour changes
# on purpose, look at the summaries' diff, and commit what it wrote.
set -eu
cd "$(dirname "$0")/.."
BIN=${BIN:-build/lanerush}
OUT=tests/data/replays
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

record() {
    name=$1
    shift
    rm -rf "$TMP/data"
    "$BIN" --headless "$@" --data-dir "$TMP/data" --summary json --record "$OUT/$name.replay" \
        >"$OUT/$name.json"
    echo "recorded $OUT/$name.replay: $(cat "$OUT/$name.json")"
}

# A second session on the first one's saves: it starts from what a player has earned.
record_after() {
    name=$1
    shift
    "$BIN" --headless "$@" --data-dir "$TMP/data" --summary json --record "$OUT/$name.replay" \
        >"$OUT/$name.json"
    echo "recorded $OUT/$name.replay: $(cat "$OUT/$name.json")"
}

record quick_run_buttons --quick-run --autopilot --steering buttons --sim-seconds 20 --seed 5
record quick_run_tilt --quick-run --autopilot --steering tilt --sim-seconds 20 --seed 6
record quick_run_wheel --quick-run --autopilot --steering wheel --sim-seconds 20 --seed 7
record_after quick_run_saved --quick-run --autopilot --sim-seconds 10 --seed 8
record session_autopilot --autopilot --sim-seconds 30 --seed 9
