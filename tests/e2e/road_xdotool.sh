#!/usr/bin/env bash
# The road of a flight in the real program on a real X server: P_Morvane on Xvfb, driven by
# xdotool's input events as a user's mouse and keyboard would drive it. 日志文件 (close the
# tips, type the log's path into the dialog's name box, Enter), 快速读取, 提取POS, 加照片,
# 存盘 (close the confirmation); the saved P_Morvane.txt must be, byte for byte, what the
# morvane command line gives on the same log with the same settings file.
# Each step of a command pauses (MORVANE_STEP_PAUSE_MS), so that every command runs on the
# worker long enough to be watched: meanwhile the window takes keys (the focus moves, as the
# program's trace says), typing into the text area and clicking the other commands change
# nothing, and 取消 leaves the text as it was with no step to undo (Ctrl+Z then undoes
# 提取POS: the text saved then is the command line's without extraction).
# With CHECK_FOLDER, a flight with photo times: 核对 (Ctrl+K), then Tab through the check
# window (the table once, the timeline, the map, 按时间配对, 导出…, the geotag's button) and Esc
# closes it.
# Then the window in English, as an English locale chooses it: its caption and Qt's file
# dialog in English, and the lines read and saved are the same bytes as in Chinese.
#
# Usage: road_xdotool.sh P_MORVANE MORVANE SAMPLE_FOLDER [CHECK_FOLDER]
# Everything happens in a temporary folder: copies of both programs (their program folder,
# where the settings and the output land), a copy of the sample flight, the X server's
# display and Qt's own settings. Exit 0 on success, 1 on a failure, 77 when Xvfb or xdotool
# is missing.
set -euo pipefail

if (($# != 3 && $# != 4)); then
  echo "usage: $0 P_MORVANE MORVANE SAMPLE_FOLDER [CHECK_FOLDER]" >&2
  exit 2
fi
window_program=$1
cli_program=$2
sample=$3
check_sample=${4:-}
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "road_xdotool: $tool is not installed (scripts/install-deps.sh installs it)" >&2
    exit 77
  fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/morvane-road.XXXXXX")
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "road_xdotool: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "windows on the screen:" >&2
    visible_windows >&2 || true
  fi
  [ -s "$tmp/app.log" ] && { echo "the program's output:" >&2; cat "$tmp/app.log" >&2; }
  exit 1
}

visible_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null)'"
  done
}

# The id of the visible window whose name matches the pattern, waiting up to $2 seconds.
wait_window() {
  local id
  id=$(timeout "$2" xdotool search --sync --onlyvisible --limit 1 --name "$1" 2>/dev/null) || return 1
  echo "$id"
}

# Until no visible window's name matches the pattern, at most $2 seconds.
wait_gone() {
  local deadline=$((SECONDS + $2))
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Until a visible window is named exactly $1 (by the name that getwindowname reads, which
# search --name misses on windows that set only _NET_WM_NAME), at most $2 seconds.
wait_exact_name() {
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    [ -n "$(named_windows "$1")" ] && return 0
    sleep 0.05
  done
  return 1
}

# The visible windows named exactly $1, by the name that getwindowname reads.
named_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
  done
}

# A key for the window that holds the focus, once the window has it.
key_into() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers "$2"
}

# A left click at (x, y) of the main window's client area.
click_at() {
  xdotool mousemove --sync --window "$main" "$1" "$2" click 1
}

# How many lines of the program's trace are exactly $1.
traced() {
  grep -cx -- "$1" "$tmp/app.log" 2>/dev/null || true
}

# Until the program's trace holds the line $1 at least $2 times, at most $3 seconds.
wait_traced() {
  local deadline=$((SECONDS + $3))
  while (($(traced "$1") < $2)); do
    ((SECONDS < deadline)) || fail "the trace never said '$1' $2 times"
    sleep 0.05
  done
}

# The widget that has had the focus last, by the trace.
last_focus() {
  grep '^focus ' "$tmp/app.log" | tail -1 | cut -d' ' -f2-
}

# Until the trace says the focus is on $1, at most 5 seconds.
wait_focus() {
  local deadline=$((SECONDS + 5))
  while [ "$(last_focus)" != "$1" ]; do
    ((SECONDS < deadline)) || fail "the focus went to '$(last_focus)' instead of '$1'"
    sleep 0.05
  done
}

# A save with 存盘 (552, 8, 41 x 25) and its confirmation closed.
save() {
  click_at 572 20
  saved=$(wait_window '^提示$' 20) || fail "存盘 showed no confirmation"
  key_into "$saved" Return
  wait_gone '^提示$' 10 || fail "the confirmation box did not close"
}

# 日志文件 (Button2 at 8, 8, 65 x 25): the tips, then the file dialog, answered with $1.
choose_log() {
  click_at 40 20
  tips=$(wait_window '^提示$' 10) || fail "日志文件 opened no tips box"
  key_into "$tips" Return
  # Qt's own title for a file-open dialog, in the window's language.
  dialog=$(wait_window '^打开$' 10) || fail "the file dialog did not open"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 15 "$1"
  # The name box's completion list (a window of its own, named after the application) opens
  # on what was typed; Enter comes while it is open, which is when it used to stay behind.
  wait_exact_name Morvane 10 || echo "road_xdotool: note: no completion list appeared" >&2
  xdotool key --clearmodifiers Return
  wait_gone '^打开$' 10 || fail "Enter did not close the file dialog"
}

mkdir -p "$tmp/program" "$tmp/flight" "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cp "$window_program" "$tmp/program/P_Morvane"
cp "$cli_program" "$tmp/program/morvane"
cp "$sample"/* "$tmp/flight/"
log=$tmp/flight/flight.log

# A display of our own: Xvfb picks a free number and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
  sleep 0.05
done
[ -s "$tmp/display" ] || fail "Xvfb gave no display number"
export DISPLAY=:$(head -1 "$tmp/display")

(
  cd "$tmp"
  export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime LANG=C.UTF-8 LC_ALL=C.UTF-8
  export MORVANE_STEP_PAUSE_MS=700 MORVANE_TRACE=1
  exec "$tmp/program/P_Morvane" >"$tmp/app.log" 2>&1
) &
app_pid=$!
main=$(wait_window '^【Morvane】' 20) || fail "the main window did not open"

choose_log "$log"

# 快速读取 (80, 8, 76 x 25). While it runs: Tab moves the focus (the window takes keys), a
# click into the text area and typing, and 提取POS (272, 8, 65 x 25), change nothing.
click_at 118 20
wait_traced busy 1 10
focus_lines=$(grep -c '^focus ' "$tmp/app.log" || true)
click_at 400 300
xdotool type --delay 10 "zz"
click_at 304 20
xdotool key --clearmodifiers Tab
(($(traced idle) == 0)) || fail "快速读取 ended before the test could watch it; the step pause did not hold"
wait_traced idle 1 20
(($(grep -c '^focus ' "$tmp/app.log" || true) > focus_lines)) || fail "no key reached the window while 快速读取 ran"

# 提取POS, then its note that the default fields leave out Lat, in a box of its own.
click_at 304 20
wait_traced idle 2 20
note=$(wait_window '^提示$' 10) || fail "提取POS did not say that Lat is not selected"
key_into "$note" Return
wait_gone '^提示$' 10 || fail "the note did not close"

# 加照片 (352, 8, 67 x 25), cancelled with 取消 (608, 8, 56 x 25): the text stays extracted
# and the cancel leaves no step, so Ctrl+Z gives back the lines as read.
click_at 385 20
wait_traced busy 3 10
click_at 636 20
wait_traced idle 3 20
click_at 400 300
xdotool key --clearmodifiers ctrl+z
save
cp "$tmp/program/P_Morvane.txt" "$tmp/read.txt"
click_at 400 300
xdotool key --clearmodifiers ctrl+y
click_at 385 20
wait_traced idle 4 20
save

if [ -n "$check_sample" ]; then
  mkdir -p "$tmp/check"
  cp "$check_sample"/* "$tmp/check/"
  choose_log "$tmp/check/flight.log"
  click_at 118 20
  wait_traced idle 5 20
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+k
  check=$(wait_window '^核对飞行$' 20) || fail "核对 opened no check window"
  # The check reads the photos on a worker; the table is filled once it has ended.
  sleep 2
  xdotool mousemove --sync --window "$check" 120 300 click 1
  wait_focus Table
  for expected in Timeline Map bt_Pair bt_Export bt_Geotag bt_LoadEvents Table; do
    xdotool key --clearmodifiers Tab
    wait_focus "$expected"
  done
  xdotool key --clearmodifiers Escape
  wait_gone '^核对飞行$' 10 || fail "Esc did not close the check window"
fi

kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""

# The same survey by the command line, beside the same settings file.
"$tmp/program/morvane" -q -o "$tmp/expected.txt" "$log" || fail "morvane failed on $log"
"$tmp/program/morvane" -q --no-extract --no-photos -o "$tmp/expected-read.txt" "$log" || fail "morvane failed on $log"
cmp "$tmp/expected-read.txt" "$tmp/read.txt" || fail "after 取消 and Ctrl+Z the text was not the lines as read"
[ -f "$tmp/program/P_Morvane.txt" ] || fail "no P_Morvane.txt was saved"
if ! cmp "$tmp/expected.txt" "$tmp/program/P_Morvane.txt"; then
  echo "expected:" >&2
  cat -A "$tmp/expected.txt" >&2
  echo "saved:" >&2
  cat -A "$tmp/program/P_Morvane.txt" >&2
  fail "the saved file is not what the command line gives"
fi
echo "road_xdotool: the saved P_Morvane.txt equals morvane's output ($(wc -c <"$tmp/expected.txt") bytes)"

# In English: 日志文件 (the tips, then Qt's "Open"), 快速读取, 存盘. The boxes' captions are
# the core's; the trace names each window shown ("shown NAME TITLE", a box has no name).
boxes_shown() {
  grep -c '^shown  ' "$tmp/app.log" 2>/dev/null || true
}
# Until one more box than $1 is shown, then Return into it. It is found by the caption that
# the trace gives, by its exact name: under a locale that is not installed the program sets
# only _NET_WM_NAME, which search --name misses for a Chinese caption.
close_next_box() {
  local deadline=$((SECONDS + 20)) caption box
  while (($(boxes_shown) <= $1)); do
    ((SECONDS < deadline)) || fail "$2"
    sleep 0.05
  done
  caption=$(grep '^shown  ' "$tmp/app.log" | tail -1 | cut -c8-)
  wait_exact_name "$caption" 10 || fail "no window is named '$caption'"
  box=$(named_windows "$caption" | head -1)
  key_into "$box" Return
  while [ -n "$(named_windows "$caption")" ]; do
    ((SECONDS < deadline + 20)) || fail "the box '$caption' did not close"
    sleep 0.05
  done
}
rm -f "$tmp/program/P_Morvane.txt"
(
  cd "$tmp"
  export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime LANG=en_US.UTF-8 MORVANE_TRACE=1
  unset LC_ALL LC_MESSAGES LANGUAGE
  exec "$tmp/program/P_Morvane" >"$tmp/app.log" 2>&1
) &
app_pid=$!
main=$(wait_window '^\[Morvane\] Drone Photo POS Processing V1.2$' 20) || fail "the English main window did not open"
shown=$(boxes_shown)
click_at 40 20
close_next_box "$shown" "Log file opened no tips box"
dialog=$(wait_window '^Open$' 10) || fail "Qt's file dialog is not in English"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 15 "$log"
wait_exact_name Morvane 10 || echo "road_xdotool: note: no completion list appeared" >&2
xdotool key --clearmodifiers Return
wait_gone '^Open$' 10 || fail "Enter did not close the file dialog"
click_at 118 20
shown=$(boxes_shown)
click_at 572 20
close_next_box "$shown" "Save showed no confirmation"
for _ in $(seq 100); do
  [ -f "$tmp/program/P_Morvane.txt" ] && break
  sleep 0.05
done
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
cmp "$tmp/expected-read.txt" "$tmp/program/P_Morvane.txt" || fail "in English the saved lines differ from the command line's"
echo "road_xdotool: in English the saved lines are the same bytes"
