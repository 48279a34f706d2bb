#!/usr/bin/env bash
# Checks what installing Tolvane puts in place: the desktop entry and the AppStream metadata of
# both editions validate and differ only in their texts; `cmake --install` lays out the program,
# entry, metadata and icon; and the .deb that CPack makes holds the same and declares its
# dependencies.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for edition in en nb; do
  desktop-file-validate "$build/editions/$edition/org.tolvane.Tolvane.desktop" \
    || fail "desktop entry of $edition"
  appstreamcli validate --no-net --pedantic "$build/editions/$edition/org.tolvane.Tolvane.metainfo.xml" \
    || fail "metadata of $edition"
done

# The editions differ in their texts alone.
differs() { diff "$build/editions/en/$1" "$build/editions/nb/$1" | grep '^[<>]' | sed 's/^[<>] *//'; }
differs org.tolvane.Tolvane.desktop | grep -v -E '^(GenericName|Comment)=' && fail "desktop entries differ beyond their texts"
differs org.tolvane.Tolvane.metainfo.xml | grep -v -E '^<(summary|p)>' && fail "metadata differ beyond their texts"
differs tolvane.rc | grep -v -E '^(BLOCK "04(09|14)04b0"|VALUE "(CompanyName|FileDescription|LegalCopyright)"|VALUE "Translation")' \
  && fail "version resources differ beyond their texts"
grep -q 'VALUE "FileVersion", "1.00"' "$build/editions/en/tolvane.rc" || fail "file version text"
grep -q 'FILEVERSION 1,0,0,0' "$build/editions/en/tolvane.rc" || fail "file version number"

# cmake --install
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
for path in usr/bin/tolvane usr/share/applications/org.tolvane.Tolvane.desktop \
            usr/share/metainfo/org.tolvane.Tolvane.metainfo.xml usr/share/pixmaps/tolvane.xpm; do
  [ -e "$scratch/installed/$path" ] || fail "cmake --install lacks $path"
done
grep -q '^Icon=tolvane$' "$scratch/installed/usr/share/applications/org.tolvane.Tolvane.desktop" || fail "icon name"
head -c 9 "$scratch/installed/usr/share/pixmaps/tolvane.xpm" | grep -q 'XPM' || fail "program icon"
grep -q '"48 61 ' "$scratch/installed/usr/share/pixmaps/tolvane.xpm" || fail "program icon size"

# The Debian package, extracted into a scratch root.
(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
deb="$(ls "$scratch"/package/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6printsupport6 libcups2 libc6 fonts-liberation2 qt6-qpa-plugins; do
  echo "$depends" | grep -q "$needed" || fail "the package does not depend on $needed"
done
[ "$(dpkg-deb -f "$deb" Version)" = "1.0.0.0" ] || fail "package version"
dpkg-deb -x "$deb" "$scratch/root"
for path in usr/bin/tolvane usr/share/applications/org.tolvane.Tolvane.desktop \
            usr/share/metainfo/org.tolvane.Tolvane.metainfo.xml usr/share/pixmaps/tolvane.xpm; do
  [ -e "$scratch/root/$path" ] || fail "the package lacks $path"
done
file "$scratch/root/usr/bin/tolvane" | grep -q ELF || fail "the packaged program is no executable"
echo "install: 1 passed, 0 failed"
