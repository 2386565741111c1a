#!/usr/bin/env bash
# Makes the .deb from a built tree, unpacks it into a scratch root (no dpkg database touched),
# checks what it holds and its computed dependencies, and runs the installed game from there:
# headless for a few frames and offscreen for a picture.
#   check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d /tmp/sd-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log") || {
  cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/survival-days_*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for lib in libglfw3 libopenal1 libspdlog fonts-dejavu-core; do
  grep -q "$lib" <<< "$depends" || { echo "missing dependency on $lib"; exit 1; }
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/survival-days usr/share/applications/survival-days.desktop \
         usr/share/icons/hicolor/256x256/apps/survival-days.png \
         usr/share/icons/hicolor/scalable/apps/survival-days.svg \
         usr/share/metainfo/com.example.survivaldays.metainfo.xml \
         usr/share/survival-days/scenes/RedLightGreenLight_reskin.json; do
  [ -e "$root/$f" ] || { echo "the package lacks $f"; exit 1; }
done

# The installed game finds its data beside its own bin/, wherever it was unpacked.
game="$root/usr/bin/survival-days"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$game" --version)" = "survival-days $version" ] || {
  echo "--version says '$("$game" --version)', the package $version"; exit 1; }
"$game" --headless --frames 60 --data-dir "$scratch/data" > "$scratch/run.log" 2>&1 || {
  cat "$scratch/run.log"; exit 1; }
if grep -q "data folder (with scenes/ in it) is not" "$scratch/run.log"; then
  echo "the installed game did not find its data"; exit 1
fi
"$game" --screenshot "$scratch/shot.png" --at 1 --data-dir "$scratch/data" > "$scratch/shot.log" 2>&1 || {
  cat "$scratch/shot.log"; exit 1; }
[ -s "$scratch/shot.png" ] || { echo "no picture"; exit 1; }
echo "installed game ran headless and wrote $(stat -c %s "$scratch/shot.png") bytes of picture"
