#!/usr/bin/env bash
# A release self-check plays the game and saves as it does; the player's own checkpoint and
# settings must come out of it byte for byte as they went in, and the check's private
# folder must be gone afterwards.
# usage: release_check_keeps_player_files.sh YETAN_BINARY CHECK_NAME
set -euo pipefail
yetan=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/home/data/yetan" "$work/home/config/yetan" "$work/tmp"
printf '{"version":1,"step":"P03","note":"the player\xe2\x80\x99s own save"}\n' > "$work/home/data/yetan/checkpoint.json"
printf 'text_size = 1\n' > "$work/home/config/yetan/settings"
snapshot() { (cd "$work/home" && find . -print0 | LC_ALL=C sort -z | xargs -0 stat -c '%n %s %Y' && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
before=$(snapshot)

status=0
XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state" \
  TMPDIR="$work/tmp" GAME_RELEASE_CHECK="$check" "$yetan" --verify-release >"$work/out.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/out.txt"
  echo "FAIL: the release check $check exited $status"
  exit 1
fi

after=$(snapshot)
if [ "$before" != "$after" ]; then
  echo "FAIL: the release check changed the player's files:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
leftovers=$(ls -A "$work/tmp")
if [ -n "$leftovers" ]; then
  echo "FAIL: the release check left its private folder behind: $leftovers"
  exit 1
fi
echo "the player's files are unchanged after release check $check"
