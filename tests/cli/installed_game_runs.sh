#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed game from there: working
# directory elsewhere, a private data folder, no build or source tree on the resource path.
# The desktop entry and metadata must pass their validators, the icons and the licence file
# must be there, and an installed game without its data must say where it looked and exit 2.
# usage: installed_game_runs.sh BUILD_DIR CHECK_NAME
set -euo pipefail
build=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
prefix="$work/root/usr"
yetan="$prefix/bin/yetan"
[ -x "$yetan" ] || fail "no bin/yetan"
for f in share/yetan/data/story.json share/yetan/data/voice-index.json share/doc/yetan/copyright \
         share/applications/org.yetan.Yetan.desktop share/metainfo/org.yetan.Yetan.metainfo.xml; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/yetan.png"
  file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "icon at $size: $(file -b "$icon" 2>&1)"
done
desktop-file-validate "$prefix/share/applications/org.yetan.Yetan.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.yetan.Yetan.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "appstreamcli validate"; }

# The installed game, run as a player's would be: from the home folder, nothing pointing back.
mkdir -p "$work/home" "$work/empty"
run_installed() {
  (cd "$work/home" && env -u YETAN_RESOURCE_ROOTS HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
     XDG_CONFIG_HOME="$work/home/config" XDG_DATA_DIRS="$work/empty" "$@")
}
version=$(run_installed "$yetan" --version)
[[ "$version" =~ ^yetan\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $version"
status=0
run_installed env GAME_RELEASE_CHECK="$check" "$yetan" --verify-release >"$work/check.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/check.log"; fail "the installed game's release check $check exited $status"; }

# Without its data folder the installed game says where it looked, in one line, and exits 2.
mv "$prefix/share/yetan" "$prefix/share/yetan-moved"
status=0
run_installed "$yetan" --screenshot "$work/x.png" >"$work/missing.out" 2>"$work/missing.err" || status=$?
[ "$status" -eq 2 ] || fail "without data it exited $status: $(cat "$work/missing.err")"
[ "$(wc -l <"$work/missing.err")" -eq 1 ] || fail "without data it said: $(cat "$work/missing.err")"
grep -qF "$prefix/share/yetan" "$work/missing.err" || fail "the message does not name $prefix/share/yetan: $(cat "$work/missing.err")"
echo "installed into a scratch prefix; release check $check passed there; $version"
