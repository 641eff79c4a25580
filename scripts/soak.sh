#!/usr/bin/env bash
# `make soak`: long and rough runs that `make test` has no time for, with a report.
#   1. Autopilot sessions under AddressSanitizer and UndefinedBehaviorSanitizer: quick runs in
#      each steering mode and whole-game sessions, SOAK_GAME_SECONDS of game time each.
#   2. SOAK_SESSIONS whole-game sessions of SOAK_SESSION_SECONDS in the release build, each
#      with its own seed: crashes, peak resident memory and its growth first to last.
#   3. SOAK_KILLS sessions that save, killed with SIGKILL at a random moment: every time the
#      store must open in the game without a notice, pass `pragma integrity_check`, and hold
#      values no older than the last session that finished.
#   4. SOAK_LOCKS times a whole-game session on a folder and a second game of each kind on the
#      same folder, which must be refused in one line with exit code 2; then the first is
#      killed with SIGKILL and a game on the folder must start at once (no stale lock).
#   5. Memory over four hours of game time against one minute (scripts/soak_memory.sh).
# Any crash, sanitizer finding, broken store, lock that does not hold or memory grown past its
# slack makes it exit 1.
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build}
ASAN_BUILD=${ASAN_BUILD:-build-asan}
GAME_SECONDS=${SOAK_GAME_SECONDS:-3600}
SESSIONS=${SOAK_SESSIONS:-1000}
SESSION_SECONDS=${SOAK_SESSION_SECONDS:-60}
KILLS=${SOAK_KILLS:-200}
LOCKS=${SOAK_LOCKS:-50}
PARTS=${SOAK_PARTS:-"sanitizers sessions kills locks memory"}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
crashes=0
findings=0
broken=0
grown=0

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Runs the game; counts a crash (signal or exit code other than 0) and sanitizer reports.
play() {
    local log=$1
    shift
    "$@" >"$log.out" 2>"$log.err"
    local code=$?
    if grep -q "Sanitizer\|runtime error:" "$log.err"; then
        findings=$((findings + 1))
        echo "soak: sanitizer finding in: $*" >&2
        head -20 "$log.err" >&2
    elif [ $code -ne 0 ]; then
        crashes=$((crashes + 1))
        echo "soak: exit $code from: $*" >&2
        head -5 "$log.err" >&2
    fi
}

sanitizers() {
    local game=$ASAN_BUILD/lanerush seed=1
    for mode in buttons tilt wheel; do
        # Quick runs end at the first crash: as many as make up the game time.
        local left=$GAME_SECONDS runs=0
        while [ "$left" -gt 0 ]; do
            rm -rf "$TMP/asan"
            play "$TMP/asan-$mode" "$game" --headless --quick-run --autopilot --steering "$mode" \
                --sim-seconds "$left" --seed $((seed++)) --summary json --data-dir "$TMP/asan"
            local played
            played=$(sed -n 's/.*"sim_seconds": \([0-9.]*\).*/\1/p' "$TMP/asan-$mode.out")
            played=${played%%.*}
            [ -z "$played" ] && break
            left=$((left - played - 1))
            runs=$((runs + 1))
        done
        echo "soak: sanitizers, $mode steering: $runs quick runs over ${GAME_SECONDS}s of game time"
    done
    rm -rf "$TMP/asan"
    play "$TMP/asan-session" "$game" --headless --autopilot --sim-seconds "$GAME_SECONDS" \
        --seed 7 --summary json --data-dir "$TMP/asan"
    echo "soak: sanitizers, whole-game session: $(cat "$TMP/asan-session.out")"
}

sessions() {
    local game=$BUILD/lanerush first="" last="" peak=0
    rm -rf "$TMP/release"
    for ((i = 1; i <= SESSIONS; i++)); do
        play "$TMP/release" /usr/bin/time -f %M -o "$TMP/rss" "$game" --headless --autopilot \
            --sim-seconds "$SESSION_SECONDS" --seed "$i" --data-dir "$TMP/release"
        local kb
        kb=$(tail -1 "$TMP/rss")
        [ -z "$first" ] && first=$kb
        last=$kb
        [ "$kb" -gt "$peak" ] && peak=$kb
    done
    echo "soak: $SESSIONS sessions of ${SESSION_SECONDS}s: peak RSS ${peak} kB," \
        "first ${first} kB, last ${last} kB, growth $((last - first)) kB"
}

# The value of `key` in the store, or 0.
stored() {
    sqlite3 "$TMP/kill/prefs.sqlite3" "select value from prefs where key='$1'" 2>/dev/null |
        head -1
}

kills() {
    local game=$BUILD/lanerush money=0 distance=0 finished=0 killed=0
    rm -rf "$TMP/kill"
    for ((i = 1; i <= KILLS; i++)); do
        # A quick run saves as it starts and again at game over, about 0.3 s in.
        "$game" --headless --quick-run --autopilot --frames 900 --seed "$i" \
            --data-dir "$TMP/kill" >/dev/null 2>"$TMP/kill.err" &
        local pid=$!
        sleep "$(awk -v s="$i" 'BEGIN { srand(s); printf "%.3f", rand() * 0.4 }')"
        if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
        wait "$pid" 2>/dev/null
        local problem=""
        if [ -f "$TMP/kill/prefs.sqlite3" ]; then
            local verdict
            verdict=$(sqlite3 "$TMP/kill/prefs.sqlite3" "pragma integrity_check" 2>&1)
            [ "$verdict" = "ok" ] || problem="integrity check: $verdict"
        fi
        # The game opens what is there, says nothing about it, and reads the same money.
        local summary now_money now_distance
        summary=$("$game" --headless --quick-run --frames 1 --summary json --data-dir "$TMP/kill" \
            2>"$TMP/open.err")
        [ -s "$TMP/open.err" ] && problem="${problem} notice on opening: $(head -1 "$TMP/open.err")"
        now_money=$(stored Money)
        now_money=${now_money:-250}
        now_distance=$(stored TotalDistanceCovered)
        now_distance=${now_distance:-0}
        echo "$summary" | grep -q "\"money\": $now_money," ||
            problem="${problem} the game reads other money than the store holds ($summary)"
        [ "$now_money" -ge "$money" ] ||
            problem="${problem} money went back from $money to $now_money"
        awk -v a="$now_distance" -v b="$distance" 'BEGIN { exit !(a + 0 >= b + 0) }' ||
            problem="${problem} lifetime distance went back from $distance to $now_distance"
        if [ -n "$problem" ]; then
            broken=$((broken + 1))
            echo "soak: kill $i: $problem" >&2
        fi
        money=$now_money
        distance=$now_distance
    done
    echo "soak: $KILLS sessions that save: $killed killed, $finished finished first," \
        "$broken stores broken or older than the last finished save"
}

locks() {
    local game=$BUILD/lanerush refused=0 unrefused=0 restarted=0
    local dir=$TMP/lock
    for ((i = 1; i <= LOCKS; i++)); do
        rm -rf "$dir"
        "$game" --headless --autopilot --sim-seconds 1000000 --seed "$i" --data-dir "$dir" \
            >/dev/null 2>&1 &
        local pid=$!
        # The store opens once the folder is held.
        for ((w = 0; w < 600; w++)); do
            [ -f "$dir/prefs.sqlite3" ] && break
            sleep 0.05
        done
        sleep "$(awk -v s="$i" 'BEGIN { srand(s); printf "%.3f", rand() * 0.5 }')"
        local second
        for second in "--headless --quick-run --frames 60" "--headless --autopilot --frames 60" \
            "--headless --frames 60"; do
            # shellcheck disable=SC2086
            "$game" $second --data-dir "$dir" >"$TMP/second.out" 2>"$TMP/second.err"
            local code=$?
            if [ $code -eq 2 ] && [ "$(wc -l <"$TMP/second.err")" -eq 1 ] &&
                grep -q "another Lane Rush game" "$TMP/second.err"; then
                refused=$((refused + 1))
            else
                unrefused=$((unrefused + 1))
                echo "soak: lock $i: '$second' beside a game on its folder: exit $code," \
                    "$(head -2 "$TMP/second.err")" >&2
            fi
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        if "$game" --headless --quick-run --frames 60 --data-dir "$dir" >/dev/null 2>"$TMP/after.err"; then
            restarted=$((restarted + 1))
        else
            unrefused=$((unrefused + 1))
            echo "soak: lock $i: no game starts after the first was killed: $(head -1 "$TMP/after.err")" >&2
        fi
    done
    broken=$((broken + unrefused))
    echo "soak: $LOCKS games killed while a second game of each of 3 kinds tried their folder:" \
        "$refused refused in one line with exit 2, $unrefused not," \
        "$restarted started at once after the kill"
}

# Its own script: peak memory of long sessions against short ones.
memory() {
    scripts/soak_memory.sh "$BUILD/lanerush" || grown=$((grown + 1))
}

for part in $PARTS; do "$part"; done
echo "soak: crashes $crashes, sanitizer findings $findings, broken stores or locks $broken," \
    "memory grown $grown"
[ $crashes -eq 0 ] && [ $findings -eq 0 ] && [ $broken -eq 0 ] && [ $grown -eq 0 ]
