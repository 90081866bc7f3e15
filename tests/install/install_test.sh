#!/usr/bin/env bash
# Installs the built game into a temporary prefix and plays the installed game from another
# folder: its files under share/milteq, its text drawn with the system's font, its settings
# written to the user's data folder ($XDG_DATA_HOME, else ~/.local/share) and read back from
# there at the next start. The manual pages and the software-centre metadata are installed too,
# the metadata valid for appstreamcli when that is installed.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }

metainfo=share/metainfo/io.github.milteq.milteq.metainfo.xml
for f in bin/milteq bin/milteq-headless share/milteq/data/circle_logo.png \
         share/milteq/sound/se_ok.wav share/milteq/milteq.png share/applications/milteq.desktop \
         share/icons/hicolor/64x64/apps/milteq.png share/icons/hicolor/256x256/apps/milteq.png \
         share/man/man6/milteq.6.gz share/man/man6/milteq-headless.6.gz "$metainfo" \
         share/doc/milteq/copyright; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
ls "$prefix"/share/milteq/map/*.map > /dev/null 2>&1 || fail "no floors under share/milteq/map"
[ ! -e "$prefix/share/milteq/save" ] || fail "an install must not hold a save folder"
[ ! -e "$prefix/share/milteq/font" ] || fail "an install must use the system's font, not carry its own"
grep -q '^Exec=milteq$' "$prefix/share/applications/milteq.desktop" || fail "the menu entry does not start milteq"
grep -q '<launchable type="desktop-id">milteq.desktop</launchable>' "$prefix/$metainfo" \
  || fail "the metadata does not launch the installed menu entry"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/$metainfo" > "$tmp/validate.log" 2>&1 \
    || { cat "$tmp/validate.log"; fail "the installed metadata is not valid"; }
else
  echo "install test: appstreamcli is not installed; the metadata was not validated"
fi

# Title, "設定", the volume row raised once, "設定保存"; the next start only reads.
printf '150 -\n1 down\n9 -\n1 down\n9 -\n1 down\n9 -\n1 z\n30 -\n1 down\n9 -\n1 z\n2 -\n1 up\n9 -\n1 up\n9 -\n100 -\n1 z\n60 -\n' > "$tmp/settings.txt"
: > "$tmp/nothing.txt"
mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"

play() {   # play INPUT FRAMES DUMP, with the environment given before the call
  "$prefix/bin/milteq-headless" --input "$1" --frames "$2" --dump "$3" --sounds "$tmp/sounds.txt" \
    > "$tmp/run.log" 2>&1 || { cat "$tmp/run.log"; fail "the installed game failed"; }
}
volume() { grep -o '"volumePercent":[0-9-]*' "$1" | cut -d: -f2; }

for where in xdg home; do
  if [ "$where" = xdg ]; then
    export XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home"
    saves="$tmp/xdg/milteq"
  else
    unset XDG_DATA_HOME
    export HOME="$tmp/home"
    saves="$tmp/home/.local/share/milteq"
  fi
  play "$tmp/settings.txt" 600 "$tmp/first.json"
  [ "$(volume "$tmp/first.json")" = 1 ] || fail "$where: the settings screen did not run"
  grep -q ' se_ok.wav$' "$tmp/sounds.txt" || fail "$where: the installed game did not find its sounds"
  ! grep -q 'no font' "$tmp/run.log" || fail "$where: the installed game found no font"
  [ -f "$saves/config.ini" ] || fail "$where: the settings were not saved in $saves"
  play "$tmp/nothing.txt" 150 "$tmp/second.json"
  [ "$(volume "$tmp/second.json")" = 1 ] || fail "$where: the saved settings were not read back"
done
[ ! -e "$prefix/share/milteq/save" ] || fail "the installed game wrote under its prefix"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the installed game wrote into the working folder"
echo "install test: passed"
