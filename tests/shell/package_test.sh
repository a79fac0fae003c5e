#!/usr/bin/env bash
# package_test.sh CPACK BUILD_DIR: builds the Debian package of the build and
# checks it: its control fields and files, the unpacked program running from
# wherever it is unpacked, and a real install, start and purge by dpkg into a
# throwaway root with a package database of its own.  The machine's own
# package database is never read for writing, so runs of this test on one
# machine (or a Larvium installed on it) cannot disturb each other.
set -euo pipefail
cpack=$1
build=$2
tmp=$(mktemp -d /tmp/larvium_package_XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/larvium_*.deb)

# Control fields: the dependencies come from the program's libraries.
dpkg-deb -f "$deb" Package Section Maintainer Depends >"$tmp/control"
grep -qx "Package: larvium" "$tmp/control" || fail "Package"
grep -qx "Section: games" "$tmp/control" || fail "Section"
grep -q "^Maintainer: .*<.*@.*>" "$tmp/control" || fail "Maintainer"
grep -q "^Depends: .*libc6.*libsdl2-2.0-0" "$tmp/control" || fail "Depends: $(cat "$tmp/control")"

# The files under /usr; nothing else.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./|/|' | sort >"$tmp/files"
for f in /usr/games/larvium /usr/games/larvium-launcher /usr/share/games/larvium/Larvium.IDF \
         /usr/share/games/larvium/Larvium.IMG /usr/share/man/man6/larvium.6.gz \
         /usr/share/applications/larvium.desktop /usr/share/icons/hicolor/48x48/apps/larvium.png \
         /usr/share/doc/larvium/copyright /usr/share/doc/larvium/changelog.gz; do
  grep -qx "$f" "$tmp/files" || fail "$f is not in the package"
done
grep -v '^/usr/' "$tmp/files" && fail "files outside /usr"

# run PROGRAM FOLDER: a short headless run of a new world in FOLDER.
run() {
  mkdir -p "$2"
  (cd "$2" && "$1" --headless --seed 7 --ticks 3 --new </dev/null >"$tmp/run.log" 2>&1) || {
    cat "$tmp/run.log"; fail "$1 in $2"; }
  [ -s "$2/Larvium.SIM" ] || fail "$1 saved nothing in $2"
}

# Unpacked anywhere, the program finds the package's data.
dpkg-deb -x "$deb" "$tmp/unpacked"
file "$tmp/unpacked/usr/games/larvium" | grep -q "stripped" || fail "the program is not stripped"
# The desktop entry names the launcher where the package puts it, not where
# it was staged.
desktop=$tmp/unpacked/usr/share/applications/larvium.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec="/usr/games/larvium-launcher"' "$desktop" || fail "Exec: $(grep Exec "$desktop")"
run "$tmp/unpacked/usr/games/larvium" "$tmp/unpacked-run"

# A real install and purge by dpkg into a throwaway root.  Its database holds
# the machine's records of the packages Larvium depends on, so dpkg checks the
# Depends against what is really installed; no other package is known there,
# so no other package's triggers or scripts run.  dpkg logs into the throwaway
# folder too.  As an ordinary user dpkg is told that it is not root.
root=$tmp/root
admin=$tmp/admin
mkdir -p "$root" "$admin/info" "$admin/updates"
: >"$admin/status"
: >"$admin/available"
dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | sort -u |
  while read -r dependency; do
    [ -n "$dependency" ] || continue
    # One record per installed architecture; a dependency that is missing
    # stays missing, and dpkg refuses the install below.
    dpkg-query -s "$dependency" 2>/dev/null | awk -v RS= -v ORS='\n\n' '/\nStatus: install ok installed/' \
      >>"$admin/status" || true
  done
awk '/^Package: /{p=$2} /^Architecture: /{a=$2} /^$/{if (p != "") print p ":" a; p=""}' \
  "$admin/status" | while read -r package; do
  : >"$admin/info/$package.list"  # its files are the machine's, not this root's
done
dpkg_here=(dpkg --root="$root" --instdir="$root" --admindir="$admin" --log="$tmp/dpkg.log")
[ "$(id -u)" = 0 ] || dpkg_here+=(--force-not-root)
"${dpkg_here[@]}" -i "$deb" >"$tmp/dpkg.out" 2>&1 || { cat "$tmp/dpkg.out"; fail "dpkg -i"; }
[ -z "$(grep -i 'warning' "$tmp/dpkg.out")" ] || { cat "$tmp/dpkg.out"; fail "dpkg -i warned"; }
"${dpkg_here[@]}" -s larvium | grep -qx "Status: install ok installed" || fail "not installed"
while read -r f; do
  [ -e "$root$f" ] || fail "$f is not installed"
done <"$tmp/files"
[ -x "$root/usr/games/larvium-launcher" ] || fail "the launcher is not executable"
run "$root/usr/games/larvium" "$tmp/installed-run"

"${dpkg_here[@]}" --purge larvium >"$tmp/dpkg.out" 2>&1 || { cat "$tmp/dpkg.out"; fail "dpkg --purge"; }
"${dpkg_here[@]}" -s larvium 2>/dev/null | grep -q "ok installed" && fail "still installed"
left=$(find "$root" -mindepth 1 ! -type d)
[ -z "$left" ] || fail "left after the purge: $left"
[ ! -e "$root/usr/share/games/larvium" ] || fail "the data folder is left after the purge"
echo "package test passed (unpacked, installed into a throwaway root, started and purged)"
