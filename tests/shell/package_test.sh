#!/usr/bin/env bash
# package_test.sh CPACK BUILD_DIR: builds the Debian package of the build and
# checks it: its control fields and files, the unpacked program running from
# wherever it is unpacked, and, as root on a machine without Larvium
# installed, a real install that starts headless and a purge that leaves
# nothing behind.
set -euo pipefail
cpack=$1
build=$2
tmp=$(mktemp -d /tmp/larvium_package_XXXXXX)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then dpkg --purge larvium >/dev/null 2>&1 || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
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
dpkg-deb -x "$deb" "$tmp/root"
file "$tmp/root/usr/games/larvium" | grep -q "stripped" || fail "the program is not stripped"
# The desktop entry names the launcher where the package puts it, not where
# it was staged.
desktop=$tmp/root/usr/share/applications/larvium.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec="/usr/games/larvium-launcher"' "$desktop" || fail "Exec: $(grep Exec "$desktop")"
run "$tmp/root/usr/games/larvium" "$tmp/unpacked"

# A real install only as root, and never over a Larvium already installed.
if [ "$(id -u)" != 0 ] || dpkg-query -W -f='${Status}' larvium 2>/dev/null | grep -q installed; then
  echo "package test passed (the system install was skipped: not root, or Larvium is installed)"
  exit 0
fi
# Another package manager may hold the lock for a while.
for attempt in $(seq 60); do
  if dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1; then installed=yes; break; fi
  grep -q "lock" "$tmp/dpkg.log" || { cat "$tmp/dpkg.log"; fail "dpkg -i"; }
  sleep 2
done
[ "$installed" = yes ] || fail "dpkg stayed locked"
dpkg -s larvium | grep -qx "Status: install ok installed" || fail "not installed"
run /usr/games/larvium "$tmp/system"
[ -x /usr/games/larvium-launcher ] && [ -s /usr/share/games/larvium/Larvium.IMG ] ||
  fail "the launcher or the data are not installed"
dpkg --purge larvium >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg --purge"; }
installed=no
dpkg-query -W -f='${Status}' larvium 2>/dev/null | grep -q "ok installed" && fail "still installed"
while read -r f; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is left after the purge"
done <"$tmp/files"
[ ! -e /usr/share/games/larvium ] || fail "the data folder is left after the purge"
echo "package test passed (installed, started and purged)"
