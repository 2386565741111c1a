#!/usr/bin/env bash
# A windowed play, recorded and driven by real mouse clicks on a virtual X server, replays
# headless to the same level lines and the same saved record; and the settings popup's "Save
# last game replay" writes a file that replays to the same level.
#
#   tests/game/window_replay_check.sh build/survival-days
#
# The player, as a person would: closes the launch ad by its X, picks the first character,
# presses SELECT and PLAY, holds the mouse down through the race until the doll catches them
# (a loss on purpose), waits out the revive offer, goes HOME, opens SETTINGS and presses "Save
# last game replay"; then the game is asked to quit (SIGTERM, as a session closes it). Every
# step waits for what the game shows or writes (the recording's scene lines, its log, its level
# lines, the saved file), never for a fixed time. Exits 77 (skipped) without xvfb-run or xdotool.
set -euo pipefail

game=$(realpath "${1:?usage: window_replay_check.sh GAME}")
# Seconds any one step may take before the check gives up (slow machines get the same check).
patience=${SD_WINDOW_PATIENCE:-120}

if [ "${2:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool python3; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup installs it); the windowed replay check needs it"
      exit 77
    fi
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/sd-window-replay-XXXXXX")
  # SD_WINDOW_KEEP=1 keeps the folder (recordings, logs) for a look.
  [ -n "${SD_WINDOW_KEEP:-}" ] && echo "keeping $work" || trap 'rm -rf "$work"' EXIT
  # A display of its own, the window's size: nothing else's windows are under the clicks.
  status=0
  xvfb-run -a -s "-screen 0 540x960x24" "$0" "$game" --inside "$work" || status=$?
  if [ "$status" -ne 0 ] && [ -f "$work/window.log" ]; then
    echo "--- the windowed game's log (last 40 lines)"
    tail -40 "$work/window.log"
  fi
  exit "$status"
fi

work=${3:?}
cd "$work"
export ALSOFT_DRIVERS=null SD_DEBUG_TOOLS=1
fail() {
  echo "FAIL: $*"
  exit 1
}

# The data folder starts with a stand-in picture of every mini-game (one grey pixel each), so the
# windowed game starts no picture-making runs of its own beside the play.
mkdir -p played/demo
pixel=iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNwcHAAAAGEAMGDX2mUAAAAAElFTkSuQmCC
for scene in RedLightGreenLight_reskin TugOfWar_Reskin Tachkeo_reskin MoveStopMove_ios \
  MoveStopMove_dark_ios MoveStopMove_End_ios CraftRunner_ios GlassGameAddAsset_reskin \
  SutDat_Reskin; do
  echo "$pixel" | base64 -d > "played/demo/$scene.png"
done

"$game" --record run.jsonl --data-dir played > window.out 2> window.log &
pid=$!
trap 'kill -9 "$pid" 2> /dev/null || true' EXIT

# --- what the game shows, read from what it writes
alive() { kill -0 "$pid" 2> /dev/null; }
count() { grep -c -- "$1" "$2" 2> /dev/null || true; }
# The scene of the recording's last scene line.
scene() { grep -o '"scene":"[^"]*"' run.jsonl 2> /dev/null | tail -1 | cut -d'"' -f4; }
# A full-screen ad covers the game: more ads shown than closed.
ad_up() {
  local shown closed
  shown=$(($(count "App-open ad '.*' showing" window.log) + $(count "Interstitial Displayed" window.log) +
    $(count "Rewarded ad displayed" window.log)))
  closed=$(($(count "App-open ad '.*' dismissed" window.log) + $(count "Interstitial dismissed" window.log) +
    $(count "Rewarded ad dismissed" window.log)))
  [ "$shown" -gt "$closed" ]
}
window=""
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Runs `act` every `gap` tenths of a second until `done` holds (an ad on screen is closed by
# its X instead); fails after $patience seconds.
until_done() {
  local what=$1 done=$2 act=$3 gap=$4 waited=0 last=-1000
  while ! eval "$done"; do
    alive || fail "the game ended while waiting for: $what"
    [ "$waited" -lt $((patience * 10)) ] || fail "no $what after $patience s"
    if [ $((waited - last)) -ge "$gap" ]; then
      if ad_up; then click 485 55; else eval "$act"; fi
      last=$waited
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}

# Window coordinates (top-left origin) of the 540x960 screens, from their layouts (the
# reference canvas is 1080x1920, so half its units): the ad's X, the first character card and
# SELECT, PLAY, a spot on the race's floor, the end popup's HOME, SETTINGS, and the settings
# popup's "Save last game replay".
until_done "window" '[ -n "$(xdotool search --name "Survival Days" 2> /dev/null | head -1)" ]' : 5
window=$(xdotool search --name "Survival Days" | head -1)

# A new player goes from the choice straight into the first level; a returning one comes home.
until_done "race or home screen" \
  '[ "$(scene)" = RedLightGreenLight_reskin ] || [ "$(scene)" = Form_Home_reskin_2 ]' \
  'click 100 450; sleep 0.5; click 270 760' 20
until_done "race" '[ "$(scene)" = RedLightGreenLight_reskin ]' 'click 270 825' 30
# Run and never stop: the doll catches the player on red. The race takes no input for its first
# moments and starts on a press, so the finger is lifted and pressed again every few seconds
# until the level ends (on an empty spot of the floor and of the end popup).
hold() { xdotool mousemove --window "$window" 270 600 mouseup 1 mousedown 1; }
until_done "level line" '[ "$(count "^level 1 " window.out)" -ge 1 ]' hold 60
xdotool mouseup 1
until_done "home screen after the level" '[ "$(scene)" = Form_Home_reskin_2 ]' 'click 270 720' 30
until_done "saved replay" 'ls played/replays/*.jsonl > /dev/null 2>&1' \
  'click 450 45; sleep 1; click 270 625' 40
grep -q "Save last game replay: Replay saved" window.log || fail "the popup did not confirm the save"

kill -TERM "$pid"
wait "$pid" || fail "the windowed game exited with $?"
trap - EXIT

# --- the replays
levels() { grep -E '^(level |result:)' "$1" || true; }
# The stored record without its wall-clock dates.
record() {
  python3 - "$1" << 'EOF'
import json, sys
prefs = json.load(open(sys.argv[1] + "/prefs.json"))
save = json.loads(prefs["GameSave"])
print(json.dumps({k: v for k, v in save.items()
                  if not any(w in k for w in ("Date", "date", "Time"))}, sort_keys=True))
EOF
}

[ -n "$(levels window.out)" ] || fail "the windowed run printed no level line"
"$game" --headless --replay run.jsonl --data-dir replayed > replayed.out 2> replayed.log ||
  fail "the replay exited with $? ($(tail -3 replayed.log))"
if grep -q "no longer follows the recording" replayed.log; then
  fail "the replay strayed: $(grep "no longer follows" replayed.log)"
fi
[ "$(levels replayed.out)" = "$(levels window.out)" ] ||
  fail "level lines differ: window '$(levels window.out)', replay '$(levels replayed.out)'"
[ "$(record replayed)" = "$(record played)" ] ||
  fail "saved records differ:
window: $(record played)
replay: $(record replayed)"

saved=$(ls played/replays/*.jsonl | head -1)
"$game" --headless --replay "$saved" --data-dir from-button > from-button.out 2> from-button.log ||
  fail "the saved replay exited with $? ($(tail -3 from-button.log))"
[ "$(grep '^level ' from-button.out)" = "$(grep '^level ' window.out)" ] ||
  fail "the saved replay's level differs: '$(grep '^level ' from-button.out)'"

echo "window: $(levels window.out | tr '\n' ' ')"
echo "replay: $(levels replayed.out | tr '\n' ' ')"
echo "recording $(wc -c < run.jsonl) bytes, $(wc -l < run.jsonl) lines; saved replay" \
  "$(basename "$saved") $(wc -c < "$saved") bytes"
echo "PASS"
