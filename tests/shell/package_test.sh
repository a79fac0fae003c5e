#!/usr/bin/env bash
# package_test.sh CPACK BUILD_DIR: builds the Debian packages of the build
# (larvium, the game, and larvium-sweep, the tool) and checks them: their
# control fields and files, the licence, lintian's verdict (no warning or
# error, Debian's hardening in every program), the unpacked program running
# from wherever it is unpacked, and a real install, start and purge by dpkg
# into a throwaway root with a package database of its own.  The machine's
# own package database is never written, so runs of this test on one machine
# (or a Larvium installed on it) cannot disturb each other.
set -euo pipefail
cpack=$1
build=$2
tmp=$(mktemp -d /tmp/larvium_package_XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"; fail "cpack"; }
game=$(ls "$tmp"/out/larvium_*.deb)
tool=$(ls "$tmp"/out/larvium-sweep_*.deb)

# Control fields: the dependencies come from the programs' libraries; the
# tool needs the game's program of its own version.
while read -r deb package section depends; do
  dpkg-deb -f "$deb" Package Section Maintainer Depends >"$tmp/control"
  grep -qx "Package: $package" "$tmp/control" || fail "$package: Package"
  grep -qx "Section: $section" "$tmp/control" || fail "$package: Section"
  grep -q "^Maintainer: .*<.*@.*>" "$tmp/control" || fail "$package: Maintainer"
  grep -q "^Depends: $depends" "$tmp/control" || fail "$package: $(grep Depends "$tmp/control")"
done <<CASES
$game larvium       games   .*libc6.*libsdl2-2.0-0
$tool larvium-sweep science larvium (= [0-9.]*), .*libc6
CASES

# Each package's files, under /usr only; nothing else.
files() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | sed 's|^\./|/|' | sort; }
files "$game" >"$tmp/game-files"
files "$tool" >"$tmp/tool-files"
while read -r list f; do
  grep -qx "$f" "$tmp/$list" || fail "$f is not in the $list"
done <<'CASES'
game-files /usr/games/larvium
game-files /usr/games/larvium-launcher
game-files /usr/share/games/larvium/Larvium.IDF
game-files /usr/share/games/larvium/Larvium.IMG
game-files /usr/share/man/man6/larvium.6.gz
game-files /usr/share/applications/larvium.desktop
game-files /usr/share/icons/hicolor/48x48/apps/larvium.png
game-files /usr/share/doc/larvium/copyright
game-files /usr/share/doc/larvium/changelog.gz
tool-files /usr/bin/larvium-sweep
tool-files /usr/share/man/man1/larvium-sweep.1.gz
tool-files /usr/share/doc/larvium-sweep/copyright
tool-files /usr/share/doc/larvium-sweep/changelog.gz
CASES
cat "$tmp/game-files" "$tmp/tool-files" | sort >"$tmp/files"
grep -v '^/usr/' "$tmp/files" && fail "files outside /usr"
[ -z "$(sort "$tmp/files" | uniq -d)" ] || fail "files in both packages: $(uniq -d "$tmp/files")"

# lintian: no error or warning, and none of its notes that a program lacks a
# hardening feature (bindnow, fortify, relro, stack protector, PIE).
command -v lintian >/dev/null || fail "lintian is missing (it is in the Makefile's DEB_PACKAGES)"
lintian --display-info "$game" "$tool" >"$tmp/lintian.txt" 2>"$tmp/lintian.err" || true
if grep -E '^(E|W): |hardening' "$tmp/lintian.txt"; then fail "lintian"; fi
grep -v 'running with root privileges' "$tmp/lintian.err" >&2 || true

# run PROGRAM FOLDER: a short headless run of a new world in FOLDER.
run() {
  mkdir -p "$2"
  (cd "$2" && "$1" --headless --seed 7 --ticks 3 --new </dev/null >"$tmp/run.log" 2>&1) || {
    cat "$tmp/run.log"; fail "$1 in $2"; }
  [ -s "$2/Larvium.SIM" ] || fail "$1 saved nothing in $2"
}

# Unpacked anywhere, the program finds the package's data.
dpkg-deb -x "$game" "$tmp/unpacked"
dpkg-deb -x "$tool" "$tmp/unpacked"
for program in usr/games/larvium usr/bin/larvium-sweep; do
  file "$tmp/unpacked/$program" | grep -q ", stripped" || fail "$program is not stripped"
done
# The licence, in Debian's machine-readable form: MIT (Expat), with its text.
for package in larvium larvium-sweep; do
  copyright=$tmp/unpacked/usr/share/doc/$package/copyright
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$copyright" || fail "$package copyright: no Format line"
  grep -qx "Copyright: .*The Larvium Team" "$copyright" || fail "$package copyright: holder"
  [ "$(grep -c '^License: Expat$' "$copyright")" = 2 ] || fail "$package copyright: not Expat"
  grep -q "^ Permission is hereby granted, free of charge" "$copyright" ||
    fail "$package copyright: no licence text"
done
# The desktop entry names the launcher where the package puts it, not where
# it was staged.
desktop=$tmp/unpacked/usr/share/applications/larvium.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec="/usr/games/larvium-launcher"' "$desktop" || fail "Exec: $(grep Exec "$desktop")"
run "$tmp/unpacked/usr/games/larvium" "$tmp/unpacked-run"

# A real install and purge by dpkg into a throwaway root.  Its database holds
# the machine's records of the packages the two depend on, so dpkg checks the
# Depends against what is really installed; no other package is known there,
# so no other package's triggers or scripts run.  dpkg logs into the throwaway
# folder too.  As an ordinary user dpkg is told that it is not root.
root=$tmp/root
admin=$tmp/admin
mkdir -p "$root" "$admin/info" "$admin/updates"
: >"$admin/status"
: >"$admin/available"
for deb in "$game" "$tool"; do dpkg-deb -f "$deb" Depends; done | tr ',|' '\n\n' |
  sed 's/(.*//; s/[[:space:]]//g' | grep -vx 'larvium' | sort -u | while read -r dependency; do
    [ -n "$dependency" ] || continue
    # One record per installed architecture; a dependency that is missing
    # stays missing, and dpkg refuses the install below.
    dpkg-query -s "$dependency" 2>/dev/null |
      awk -v RS= -v ORS='\n\n' '/\nStatus: install ok installed/' >>"$admin/status" || true
  done
awk '/^Package: /{p=$2} /^Architecture: /{a=$2} /^$/{if (p != "") print p ":" a; p=""}' \
  "$admin/status" | while read -r package; do
  : >"$admin/info/$package.list"  # its files are the machine's, not this root's
done
dpkg_here=(dpkg --root="$root" --instdir="$root" --admindir="$admin" --log="$tmp/dpkg.log")
[ "$(id -u)" = 0 ] || dpkg_here+=(--force-not-root)
"${dpkg_here[@]}" -i "$game" "$tool" >"$tmp/dpkg.out" 2>&1 || { cat "$tmp/dpkg.out"; fail "dpkg -i"; }
[ -z "$(grep -i 'warning' "$tmp/dpkg.out")" ] || { cat "$tmp/dpkg.out"; fail "dpkg -i warned"; }
for package in larvium larvium-sweep; do
  "${dpkg_here[@]}" -s "$package" | grep -qx "Status: install ok installed" ||
    fail "$package is not installed"
done
while read -r f; do
  [ -e "$root$f" ] || fail "$f is not installed"
done <"$tmp/files"
[ -x "$root/usr/games/larvium-launcher" ] || fail "the launcher is not executable"
run "$root/usr/games/larvium" "$tmp/installed-run"
# The installed tool plans runs of the installed game's program.
"$root/usr/bin/larvium-sweep" plan "$tmp/sweep" --seeds 1 --ticks 3 >"$tmp/run.log" 2>&1 || {
  cat "$tmp/run.log"; fail "larvium-sweep plan"; }
grep -q "\"larvium\": *\"$root/usr/games/larvium\"" "$tmp/sweep/sweep.json" ||
  fail "the plan's program: $(grep '"larvium"' "$tmp/sweep/sweep.json")"

"${dpkg_here[@]}" --purge larvium-sweep larvium >"$tmp/dpkg.out" 2>&1 || {
  cat "$tmp/dpkg.out"; fail "dpkg --purge"; }
for package in larvium larvium-sweep; do
  "${dpkg_here[@]}" -s "$package" 2>/dev/null | grep -q "ok installed" && fail "$package is left"
done
left=$(find "$root" -mindepth 1 ! -type d)
[ -z "$left" ] || fail "left after the purge: $left"
[ ! -e "$root/usr/share/games/larvium" ] || fail "the data folder is left after the purge"
echo "package test passed (two packages unpacked, installed into a throwaway root, started and purged)"
