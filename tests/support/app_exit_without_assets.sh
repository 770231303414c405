#!/bin/sh
# Runs a copy of the app where no assets folder can be found, once headless and
# once with a window (SDL's offscreen video driver): each must exit with 1 and
# say why, never crash.
set -u
app="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/a/b"
cp "$app" "$dir/a/b/xiangqi"
status=0
for mode in window headless; do
  if [ "$mode" = headless ]; then
    set -- --screenshot "$dir/shot.png"
  else
    set -- --frames 1
  fi
  # Leaks of the display libraries, unloaded by SDL_Quit, are not looked at.
  env -u XQ_ASSETS_DIR SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$dir/a/b/xiangqi" "$@" >"$dir/out" 2>"$dir/err"
  rc=$?
  if [ "$rc" -ne 1 ]; then
    echo "$mode: exit status $rc, expected 1"
    cat "$dir/err"
    status=1
  elif grep -q "Sanitizer\|SEGV\|runtime error" "$dir/err"; then
    # A sanitizer build reports a crash with exit status 1 too.
    echo "$mode: crashed on the way out"
    cat "$dir/err"
    status=1
  elif ! grep -q "cannot find the assets folder" "$dir/err"; then
    echo "$mode: no message on standard error"
    cat "$dir/err"
    status=1
  fi
done
exit $status
