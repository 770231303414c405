#!/usr/bin/env bash
# Walks the app as a player would, in real windows under Xvfb, with real
# mouse and key events (xdotool) and a screenshot of every step (import):
# on a phone-sized window by mouse and the back key, and on a television
# (--tv, 1920x1080) by the remote's keys alone. It starts its own local game
# server and fails on the first step that does not lead where it should.
#
#   tools/walk/walk.sh APP GAMESERVER OUTDIR
#
# Checked on the way: every screen reached and left again (the opponent
# choice, a game against the engine, the shop, the nickname dialog), the
# main board's back key asking to quit, the new nickname stored by the
# server and shown on the main board, an online game (through the lobby and a
# coin field) against the server's
# robot ended by a resignation, and on the television a visible focus
# highlight on the focused control in every screenshot. Waits are polls of
# the app's and the server's logs with a deadline, never fixed pauses.
set -euo pipefail

app=${1:?usage: walk.sh APP GAMESERVER OUTDIR}
server=${2:?usage: walk.sh APP GAMESERVER OUTDIR}
out=${3:?usage: walk.sh APP GAMESERVER OUTDIR}
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "walk: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "walk: FAILED: $*" >&2
  echo "walk: the app's log is $out/$mode-app.log, the server's $out/server.log" >&2
  exit 1
}

# Polls until the pattern appears in the log after line $2, up to $3 seconds.
wait_log() {
  local file=$1 from=$2 pattern=$3 limit=${4:-30}
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    if tail -n +"$((from + 1))" "$file" 2>/dev/null | grep -q -- "$pattern"; then return 0; fi
    sleep 0.1
  done
  return 1
}
lines() { wc -l <"$1"; }

# The game server on a free port, which the app is pointed at, so the walk
# never meets another server (or a test that expects none on the default one).
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export XQ_SERVER_URL="ws://127.0.0.1:$port/"
"$server" --address 127.0.0.1 --port "$port" --named-accounts >"$out/server.log" 2>&1 &
pids+=($!)
deadline=$((SECONDS + 20))
until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
  ((SECONDS < deadline)) || { echo "walk: the game server did not start" >&2; exit 1; }
  sleep 0.1
done

# A free X display.
display_free() { [ ! -e "/tmp/.X11-unix/X$1" ] && [ ! -e "/tmp/.X$1-lock" ]; }

mode=""
disp=""
applog=""
step=0
shot() {
  step=$((step + 1))
  local file
  file=$(printf '%s/%s-%02d-%s.png' "$out" "$mode" "$step" "$1")
  DISPLAY=$disp import -window root "$file"
  echo "walk: $mode step $step: $1"
  last_shot=$file
}
click() { DISPLAY=$disp xdotool mousemove "$1" "$2" click 1; }
# A key pressed and released as a hand does: held for a few frames, since a
# press and release inside one frame is not seen as a press.
key() {
  local k
  for k in "$@"; do DISPLAY=$disp xdotool keydown "$k" sleep 0.08 keyup "$k"; done
}
# Does an action and waits for its log line.
act() {
  local what=$1 pattern=$2
  shift 2
  local mark
  mark=$(lines "$applog")
  "$@"
  wait_log "$applog" "$mark" "$pattern" 40 || fail "$mode: $what: no \"$pattern\""
  # One more frame or two for the drawing to catch up with the log line.
  wait_frames
}
wait_frames() {
  local mark
  mark=$(lines "$applog")
  DISPLAY=$disp xdotool mousemove_relative 0 0 || true
  wait_log "$applog" "$mark" "." 1 || true
}

# The focus highlight stands on the focused control: the gold frame's
# colour is found on the rectangle the app reports for the focused item. The
# highlight glides, so the step's screenshot is taken again until it has
# arrived (or the deadline passes).
gold_on_focus() {
  local rect
  rect=$(grep -o '\[Focus\] .* at [0-9-]*,[0-9-]* [0-9]*x[0-9]*' "$applog" | tail -n 1 || true)
  [ -n "$rect" ] || { echo "nothing reported the focus"; return 1; }
  local at size x y w h
  at=$(echo "$rect" | sed -E 's/.* at ([0-9-]+,[0-9-]+) .*/\1/')
  size=$(echo "$rect" | sed -E 's/.* ([0-9]+x[0-9]+)$/\1/')
  x=${at%,*}; y=${at#*,}; w=${size%x*}; h=${size#*x}
  # The frame lies just around the rectangle.
  local gx=$((x - 24)) gy=$((y - 24)) gw=$((w + 48)) gh=$((h + 48))
  ((gx < 0)) && gx=0
  ((gy < 0)) && gy=0
  local gold
  gold=$(convert "$last_shot" -crop "${gw}x${gh}+${gx}+${gy}" +repage -fuzz 12% -fill white \
    -opaque '#FFC733' -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
  ((gold > 40)) || { echo "no focus highlight on $rect ($gold gold pixels)"; return 1; }
}
check_highlight() {
  local deadline=$((SECONDS + 10)) why
  until why=$(gold_on_focus); do
    ((SECONDS < deadline)) || fail "$mode: $why in $last_shot"
    DISPLAY=$disp import -window root "$last_shot"
  done
}

# The name of the focused control, as the app last reported it.
focused() { grep -o '\[Focus\] [^ ]*' "$applog" | tail -n 1 | cut -d' ' -f2; }
# Moves the focus with the arrow keys until the named control has it: up
# and down its column first, then over to the next column.
focus_on() {
  local name=$1 dir
  for dir in Down Up Right Down Up Left Down Up; do
    for _ in 1 2 3 4 5 6; do
      [ "$(focused)" = "$name" ] && { wait_frames; return 0; }
      local mark
      mark=$(lines "$applog")
      key "$dir"
      wait_log "$applog" "$mark" "\[Focus\]" 3 || true
    done
  done
  [ "$(focused)" = "$name" ] || fail "$mode: the remote cannot reach $name (at $(focused))"
}

start_app() {
  mode=$1
  local size=$2
  shift 2
  step=0
  local n=90
  while ! display_free "$n"; do n=$((n + 1)); done
  disp=":$n"
  Xvfb "$disp" -screen 0 "${size}x24" -nolisten tcp >"$out/$mode-xvfb.log" 2>&1 &
  pids+=($!)
  local deadline=$((SECONDS + 20))
  until DISPLAY=$disp xdotool getmouselocation >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "$mode: Xvfb did not start"
    sleep 0.1
  done
  applog="$out/$mode-app.log"
  mkdir -p "$work/home-$mode"
  DISPLAY=$disp SDL_AUDIODRIVER=dummy HOME="$work/home-$mode" XDG_CONFIG_HOME="$work/home-$mode" \
    XQ_ASSETS_DIR= "$app" --size "$size" "$@" >"$applog" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  wait_log "$applog" 0 "main board:" 90 || fail "$mode: the main board did not show"
  # No window manager gives the window the keyboard: the walk does.
  local wid
  wid=$(DISPLAY=$disp timeout 20 xdotool search --sync --onlyvisible --name "Xiangqi" | head -n 1)
  [ -n "$wid" ] || fail "$mode: no window"
  DISPLAY=$disp xdotool windowfocus --sync "$wid"
  wait_frames
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
}

# ---------------------------------------------------------------- phone
start_app phone 720x1280
shot main-board
# The layout's reference size is the window's: positions are the layout's.
act "the opponent choice" "shows Bottom+TopPanel+BottomWithBack+LocalSelectBoard" click 360 610
shot opponent-choice
act "back from the opponent choice" "back to MainBoard" key Escape
shot back-to-main
act "the opponent choice again" "shows Bottom+TopPanel+BottomWithBack+LocalSelectBoard" click 360 610
act "a game against the engine" "shows GameBoard" click 360 450
shot engine-game
# Leaving a game asks first; its confirm button is right of the centre.
act "the leave question" "shows .*CommonDialog" key Escape
act "back from the game" "back to Bottom+TopPanel+BottomWithBack+LocalSelectBoard" click 490 690
shot back-to-opponents
act "back to the main board" "back to MainBoard" key Escape
act "the shop" "MallBoard" click 130 1215
shot shop
act "back from the shop" "back to MainBoard" key Escape
shot shop-left
# Rename: the field, the new name typed, confirm.
# Within the nickname limit of eight characters.
newname="Wk$RANDOM"
act "the nickname dialog" "ChangeNickDialog" click 310 149
click 360 580
key End
for _ in $(seq 12); do key BackSpace; done
DISPLAY=$disp xdotool type --delay 40 "$newname"
shot nickname-typed
mark=$(lines "$applog")
act "the rename" "main board: $newname" click 360 790
grep -q "UseChangeName" "$out/server.log" || fail "phone: the server never saw the rename"
grep -q "\"name\":\"$newname\"" "$out/server.log" || fail "phone: the server did not store $newname"
shot renamed
# The main board's back key asks before quitting, and a second one steps back.
act "the quit question" "shows .*CommonDialog" key Escape
shot quit-question
act "back from the quit question" "back to MainBoard" key Escape
kill -0 "$app_pid" 2>/dev/null || fail "phone: the app quit without being told to"
stop_app

# ------------------------------------------------------------ television
start_app tv 1920x1080 --tv
shot main-board
check_highlight
focus_on BtnAddCoin
shot focus-moved
check_highlight
act "the shop by the remote" "MallBoard" key Return
shot shop
check_highlight
act "back from the shop" "back to MainBoard" key Escape
shot shop-left
check_highlight
focus_on BtnLocal
act "the opponent choice" "shows Bottom+TopPanel+BottomWithBack+LocalSelectBoard" key Return
shot opponent-choice
check_highlight
focus_on Opp0
act "a game against the engine" "shows GameBoard" key Return
shot engine-game
check_highlight
act "the leave question" "shows .*CommonDialog" key Escape
check_highlight
act "back from the game" "back to Bottom+TopPanel+BottomWithBack+LocalSelectBoard" key Return
act "back to the main board" "back to MainBoard" key Escape
shot back-to-main
check_highlight
# An online game against the server's robot from the lobby's first coin
# field, ended by a resignation.
focus_on BtnLocal
focus_on BtnOnline
act "the online lobby" "shows TopPanel+BottomWithBack+OnlineSelectBoard" key Return
shot online-lobby
check_highlight
focus_on Mode3
act "the coin fields" "shows AlphaBGBlock+ChooseFieldDialog" key Return
shot coin-fields
check_highlight
focus_on Field0
act "an online game" "shows GameBoard" key Return
wait_log "$out/server.log" 0 "Game.OnStart\|Desk.OnStart\|OnStart" 30 || fail "tv: the robot's game did not start"
shot online-game
check_highlight
act "the resignation question" "shows .*CommonDialog" key Escape
shot resign-question
check_highlight
mark=$(lines "$out/server.log")
applog_mark=$(lines "$applog")
key Return
# Leaving while playing loses the game at the server.
wait_log "$out/server.log" "$mark" "Game.GiveUp\|Desk.Leave" 20 || fail "tv: the resignation did not reach the server"
wait_log "$applog" "$applog_mark" "back to TopPanel+BottomWithBack+OnlineSelectBoard" 20 ||
  fail "tv: leaving the game did not return to the online lobby"
wait_frames
shot resigned
check_highlight
stop_app

echo "walk: passed; screenshots in $out"
