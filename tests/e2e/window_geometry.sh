#!/usr/bin/env bash
# The real window under Xvfb on a 1366 x 768 screen, read with xwininfo and moved with xdotool:
# the first window lies wholly on screen, a window the player moved and resized comes back at the
# same place and size, and one remembered from a bigger display is refitted onto this one.
# Then the same screen with a window manager (openbox), which frames the window: the frame and
# its title bar are on screen too, and Alt+Enter's full screen is remembered.
# Usage: window_geometry.sh QUIBZY   (exit 77: the X tools are not installed, the test is skipped)
set -euo pipefail
quibzy=$1

if [[ "${2:-}" != "--inside-xvfb" ]]; then
  for tool in xvfb-run xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" "$quibzy" --inside-xvfb bare
  if ! command -v openbox >/dev/null; then
    echo "the framed half is skipped: openbox is not installed"
    exit 0
  fi
  exec xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" "$quibzy" --inside-xvfb framed
fi

work=$(mktemp -d)
# A step that stops the script (an X tool's error under set -e) shows what the game said.
leave() {
  local status=$1
  if ((status != 0)) && [[ -f "$work/log" ]]; then
    echo "status $status; the game's output:"
    cat "$work/log"
  fi
  rm -rf "$work"
}
trap 'leave $?' EXIT
export SDL_AUDIODRIVER=dummy
# The X and GL drivers leak at exit from modules they unloaded; memory errors are still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Starts the game (its window file in $work) and waits for its window: $pid and $window.
start() {
  "$quibzy" --data-dir "$work" --quit-after 60 >>"$work/log" 2>&1 &
  pid=$!
  # The window shows once its first frame is drawn.
  window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
}

# "X Y WIDTH HEIGHT" of a window, from xwininfo.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# Waits up to 20 s (the game may still be loading) for a window to have that geometry; false
# when it never does.
reaches() {
  for _ in $(seq 200); do
    [[ "$(geometry "$1")" == "$2" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Quits as a player would, with Escape on the home screen, and waits for the game to end.
finish() {
  local status=0
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "the game exited with status $status"
}

if [[ "$3" == "framed" ]]; then
  trap 'status=$?; [[ -n "$wm" ]] && kill "$wm" 2>/dev/null; leave $status' EXIT
  # The manager is up once it has named itself on the root window (a busy machine takes a while);
  # one that ended at start (its messages in openbox.log) is started again.
  managing() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
  wm=""
  for _ in $(seq 600); do
    managing && break
    if [[ -z "$wm" ]] || ! kill -0 "$wm" 2>/dev/null; then
      openbox >>"$work/openbox.log" 2>&1 &
      wm=$!
    fi
    sleep 0.1
  done
  if ! managing; then
    fail "openbox did not start"
    cat "$work/openbox.log"
    exit 1
  fi

  # The frame around a window: "X Y WIDTH HEIGHT" from the window's own area and the frame's
  # extents (left, right, top, bottom) that the window manager gives it.
  frame() {
    local extents
    read -r x y w h <<<"$(geometry "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | tr -dc '0-9 ,' | tr ',' ' ')
    read -r left right top bottom <<<"$extents"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
  }

  # Framed once the manager has given the window its frame's extents, and placed once its
  # geometry holds.
  framed() {
    for _ in $(seq 200); do
      xprop -id "$1" _NET_FRAME_EXTENTS | grep -q "=" && break
      sleep 0.1
    done
    local last=""
    for _ in $(seq 100); do
      [[ "$(geometry "$1")" == "$last" ]] && return 0
      last=$(geometry "$1")
      sleep 0.2
    done
    return 1
  }

  start
  framed "$window" || fail "the window was not framed and placed"
  read -r fx fy fw fh <<<"$(frame "$window")"
  echo "framed first start: frame ${fw}x${fh} at $fx,$fy"
  ((fx >= 0 && fy >= 0 && fx + fw <= 1366 && fy + fh <= 768)) || fail "the frame is not on screen"
  placed=$(geometry "$window")
  xdotool windowactivate --sync "$window"
  xdotool key --window "$window" alt+Return
  reaches "$window" "0 0 1366 768" || fail "Alt+Enter did not make it full screen"
  finish
  grep -q "^fullscreen 1" "$work/window.conf" || fail "full screen was not remembered"

  start
  reaches "$window" "0 0 1366 768" || fail "the next start is not full screen"
  xdotool windowactivate --sync "$window"
  xdotool key --window "$window" F11
  reaches "$window" "$placed" || fail "F11 did not bring the window back to $placed"
  finish
  ((failures == 0)) || exit 1
  echo "framed window geometry: all passed"
  exit 0
fi

# 1. A first start fits the 1366 x 768 screen.
start
read -r x y w h <<<"$(geometry "$window")"
echo "first start: ${w}x${h} at $x,$y"
((x >= 0 && y >= 0 && x + w <= 1366 && y + h <= 768)) || fail "the window is not wholly on screen"
((h > 600 && w * 16 >= h * 9 - 16 && w * 16 <= h * 9 + 16)) || fail "not a fitted portrait window"
# The player moves and resizes it.
xdotool windowmove "$window" 90 25
xdotool windowsize "$window" 430 690
# Once the new size has held, the art is drawn again for it.
for _ in $(seq 200); do
  grep -q "art: redrawing .* for the new window size" "$work/log" && break
  sleep 0.1
done
grep -q "art: redrawing .* for the new window size" "$work/log" ||
  fail "the art was not drawn again for the resized window"
finish

# 2. The next start comes back where and as the player left it.
start
read -r x y w h <<<"$(geometry "$window")"
echo "second start: ${w}x${h} at $x,$y"
[[ "$x $y $w $h" == "90 25 430 690" ]] || fail "the window did not come back at 90,25 430x690"
finish

# 3. A window remembered from a 1920 x 1080 display is refitted onto this screen.
printf 'quibzy-window 1\nx 1300\ny 76\nwidth 540\nheight 960\nfullscreen 0\n' >"$work/window.conf"
start
read -r x y w h <<<"$(geometry "$window")"
echo "remembered from a bigger display: ${w}x${h} at $x,$y"
((x >= 0 && y >= 0 && x + w <= 1366 && y + h <= 768)) || fail "the refitted window is not on screen"
finish

# 4. A damaged file gives one warning and a fitted window.
head -c 9000 /dev/urandom >"$work/window.conf"
start
read -r x y w h <<<"$(geometry "$window")"
((x >= 0 && y >= 0 && x + w <= 1366 && y + h <= 768)) || fail "the window is not on screen"
finish
grep -q "window: ignoring $work/window.conf" "$work/log" || fail "no warning for the damaged file"

((failures == 0)) || exit 1
echo "window geometry: all passed"
