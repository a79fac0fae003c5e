#!/usr/bin/env bash
# install_test.sh CMAKE BUILD_DIR: installs the build into a temporary prefix
# and checks what a user gets: the files in their places, a valid desktop
# entry and manual page, the installed program run from another folder
# finding its data and saving there (also after the prefix is moved), and the
# launcher saving in the user's data folder.
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d /tmp/larvium_install_XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
  cat "$tmp/install.log"; fail "cmake --install"; }

# Every file in its place.
for f in games/larvium games/larvium-launcher bin/larvium-sweep; do
  [ -x "$prefix/$f" ] || fail "$f is not an installed program"
done
for f in share/games/larvium/Larvium.IDF share/games/larvium/Larvium.IMG \
         share/man/man6/larvium.6.gz share/man/man6/larvium-launcher.6.gz \
         share/man/man1/larvium-sweep.1.gz \
         share/applications/larvium.desktop share/doc/larvium/copyright; do
  [ -s "$prefix/$f" ] || fail "$f is missing"
done
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/larvium.png
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon ${size}x${size}: $(file "$icon")"
done

# The desktop entry is valid and starts the installed launcher.
desktop=$prefix/share/applications/larvium.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Exec=\"$prefix/games/larvium-launcher\"" "$desktop" || fail "Exec: $(grep Exec "$desktop")"
grep -qx "Icon=larvium" "$desktop" || fail "Icon"

# The manual pages render without a warning and list the options.
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/larvium.6.gz" 2>&1 >"$tmp/man.txt")
[ -z "$warnings" ] || fail "manual page warnings: $warnings"
grep -q -- "--headless" "$tmp/man.txt" || fail "the manual page does not render"
page=$prefix/share/man/man1/larvium-sweep.1.gz
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$tmp/sweep-man.txt")
[ -z "$warnings" ] || fail "larvium-sweep's manual page warnings: $warnings"
# Every verb and option that larvium-sweep --help names is described there
# (looked for as roff writes a dash).
"$prefix/bin/larvium-sweep" --help >"$tmp/sweep-help.txt"
gzip -dc "$page" >"$tmp/sweep-man.roff"
for word in plan run slurm gather $(grep -o -- '--[a-z][a-z-]*' "$tmp/sweep-help.txt" | sort -u); do
  grep -qF -- "${word//-/\\-}" "$tmp/sweep-man.roff" || fail "larvium-sweep.1 does not describe $word"
done

# run PROGRAM FOLDER: a short headless run of a new world in FOLDER.
run() {
  mkdir -p "$2"
  (cd "$2" && "$1" --headless --seed 7 --ticks 3 --new </dev/null >"$tmp/run.log" 2>&1)
}

# Run from another folder: the data come from the installed data folder and
# the save goes into the working folder, nowhere else.
run "$prefix/games/larvium" "$tmp/work" || { cat "$tmp/run.log"; fail "installed program"; }
[ -s "$tmp/work/Larvium.SIM" ] || fail "no Larvium.SIM in the working folder"
[ -z "$(find "$prefix" -name 'Larvium.SIM*')" ] || fail "a save inside the prefix"

# The installed sweep tool plans runs of the installed program, found in the
# games folder beside its own bin folder, not on PATH.
(cd "$tmp" && PATH=/usr/bin:/bin "$prefix/bin/larvium-sweep" plan "$tmp/sweep" --seeds 1 \
   --ticks 3 >"$tmp/run.log" 2>&1) || { cat "$tmp/run.log"; fail "larvium-sweep plan"; }
grep -q "\"larvium\": *\"$prefix/games/larvium\"" "$tmp/sweep/sweep.json" ||
  fail "the plan's program: $(grep '"larvium"' "$tmp/sweep/sweep.json")"

# A moved prefix still finds its data.
mv "$prefix" "$tmp/moved"
rm "$tmp/work/Larvium.SIM"
run "$tmp/moved/games/larvium" "$tmp/work" || { cat "$tmp/run.log"; fail "moved prefix"; }
[ -s "$tmp/work/Larvium.SIM" ] || fail "no Larvium.SIM after moving the prefix"
mv "$tmp/moved" "$prefix"

# The launcher runs in ${XDG_DATA_HOME:-~/.local/share}/larvium, made when
# missing; a relative XDG_DATA_HOME is not a valid one and is passed over.
while read -r xdg expected; do
  rm -rf "$tmp/home" "$tmp/xdg" "$tmp/rel"
  mkdir -p "$tmp/home"
  if [ "$xdg" = "-" ]; then unset_xdg=(-u XDG_DATA_HOME); xdg_set=(); else
    unset_xdg=(); xdg_set=("XDG_DATA_HOME=${xdg//@/$tmp}"); fi
  (cd / && env "${unset_xdg[@]}" HOME="$tmp/home" "${xdg_set[@]}" \
     "$prefix/games/larvium-launcher" --headless --seed 7 --ticks 3 --new \
     </dev/null >"$tmp/run.log" 2>&1) || { cat "$tmp/run.log"; fail "launcher, XDG_DATA_HOME=$xdg"; }
  [ -s "${expected//@/$tmp}/Larvium.SIM" ] || fail "launcher, XDG_DATA_HOME=$xdg: no save in $expected"
done <<'CASES'
@/xdg                 @/xdg/larvium
-                     @/home/.local/share/larvium
relative              @/home/.local/share/larvium
CASES

# The program read the installed data folder: without its image file there
# it names the missing file and ends with code 1.
rm "$prefix/share/games/larvium/Larvium.IMG"
status=0
run "$prefix/games/larvium" "$tmp/work2" || status=$?
[ "$status" = 1 ] && grep -q 'Larvium.IMG' "$tmp/run.log" ||
  { cat "$tmp/run.log"; fail "no Larvium.IMG: exit $status"; }
echo "install test passed"
