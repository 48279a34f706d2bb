#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what installing Tolvane puts in place, as a distribution would ship it: both editions'
# desktop entries and AppStream metadata validate and differ only where an edition must; the
# installed tree holds each edition's program, entry, metadata, icons, manual page, licence and
# changelog; appstreamcli compose finds the icons and keeps both applications; and CPack makes
# one package per edition that lintian passes without error or warning, that can be installed
# side by side, and whose programs are stripped and hardened; and the README's steps (run.sh,
# then cmake --install and cpack) work on a fresh copy of the sources.
set -euo pipefail
build="$1"
source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

declare -A program=([en]=tolvane [nb]=tolvane-nb)
declare -A id=([en]=org.tolvane.Tolvane [nb]=org.tolvane.TolvaneNb)

for edition in en nb; do
  out="$build/editions/$edition"
  desktop-file-validate "$out/${id[$edition]}.desktop" || fail "desktop entry of $edition"
  appstreamcli validate --no-net --pedantic "$out/${id[$edition]}.metainfo.xml" \
    || fail "metadata of $edition"
  grep -q "^Exec=${program[$edition]} %f$" "$out/${id[$edition]}.desktop" || fail "Exec of $edition"
  # No kind of file is claimed, so Tolvane never becomes the program that opens folders; the file
  # managers' actions offer it for a folder instead.
  ! grep -q '^MimeType=' "$out/${id[$edition]}.desktop" || fail "the entry of $edition claims files"
  grep -q "^Exec=${program[$edition]} %f$" "$out/servicemenu/${id[$edition]}.desktop" \
    || fail "Exec of the service menu of $edition"
  grep -q '^MimeType=inode/directory;$' "$out/servicemenu/${id[$edition]}.desktop" \
    || fail "folders in the service menu of $edition"
  grep -q "^Exec=${program[$edition]} %F$" "$out/${id[$edition]}.nemo_action" || fail "Exec of the Nemo action of $edition"
  grep -q '^Extensions=dir;$' "$out/${id[$edition]}.nemo_action" || fail "folders in the Nemo action of $edition"
  grep -q '^Keywords=' "$out/${id[$edition]}.desktop" || fail "keywords in $edition"
  # The manual page renders without a complaint.
  warnings="$(groff -man -Tutf8 -ww -z "$out/${program[$edition]}.1" 2>&1)"
  [ -z "$warnings" ] || fail "manual page of $edition: $warnings"
done

# The editions differ in their texts, their program's name and their application id alone.
normalise() { sed -e 's/org\.tolvane\.TolvaneNb/org.tolvane.Tolvane/g' -e 's/tolvane-nb/tolvane/g' "$1"; }
differs() {
  diff <(normalise "$build/editions/en/$1") <(normalise "$build/editions/nb/$2") \
    | grep '^[<>]' | sed 's/^[<>] *//' || true
}
differs org.tolvane.Tolvane.desktop org.tolvane.TolvaneNb.desktop \
  | grep -v -E '^(Name|GenericName|Comment|Keywords)=' && fail "desktop entries differ beyond their texts"
# Both editions installed show two names in the menus.
grep -q '^Name=Tolvane$' "$build/editions/en/org.tolvane.Tolvane.desktop" || fail "the English name"
grep -q '^Name=Tolvane (norsk)$' "$build/editions/nb/org.tolvane.TolvaneNb.desktop" || fail "the Norwegian name"
differs org.tolvane.Tolvane.metainfo.xml org.tolvane.TolvaneNb.metainfo.xml \
  | grep -v -E '^<(name|summary|p)>' && fail "metadata differ beyond their texts"
differs tolvane.rc tolvane.rc \
  | grep -v -E '^(BLOCK "04(09|14)04b0"|VALUE "(CompanyName|FileDescription|LegalCopyright)"|VALUE "Translation")' \
  && fail "version resources differ beyond their texts"
grep -q 'VALUE "FileVersion", "1.00"' "$build/editions/en/tolvane.rc" || fail "file version text"
grep -q 'FILEVERSION 1,0,0,0' "$build/editions/en/tolvane.rc" || fail "file version number"

# cmake --install, both editions.
root="$scratch/installed"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for edition in en nb; do
  for path in "usr/bin/${program[$edition]}" \
              "usr/share/applications/${id[$edition]}.desktop" \
              "usr/share/metainfo/${id[$edition]}.metainfo.xml" \
              "usr/share/kio/servicemenus/${id[$edition]}.desktop" \
              "usr/share/nemo/actions/${id[$edition]}.nemo_action" \
              "usr/share/man/man1/${program[$edition]}.1.gz" \
              "usr/share/doc/${program[$edition]}/copyright" \
              "usr/share/doc/${program[$edition]}/changelog.gz"; do
    [ -e "$root/$path" ] || fail "cmake --install lacks $path"
  done
  for size in 16 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/${id[$edition]}.png"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon"
  done
done
# The rule that shows saved listings in the font Tolvane uses, for every program on the system.
for edition in en nb; do
  rule="/usr/share/fontconfig/conf.avail/65-${program[$edition]}.conf"
  [ -f "$root$rule" ] || fail "cmake --install lacks $rule"
  [ "$(readlink "$root/etc/fonts/conf.d/65-${program[$edition]}.conf")" = "$rule" ] \
    || fail "no link to $rule in /etc/fonts/conf.d"
  cat > "$scratch/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><include>/etc/fonts/fonts.conf</include><include>$root$rule</include></fontconfig>
EOF
  matched="$(FONTCONFIG_FILE="$scratch/fonts.conf" fc-match -f '%{family[0]}' 'MS Sans Serif')"
  [ "$matched" = "Liberation Sans" ] || fail "MS Sans Serif resolves to $matched with $rule"
done
grep -q '^License: Expat$' "$root/usr/share/doc/tolvane/copyright" || fail "licence in the copyright file"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/org.tolvane.Tolvane.metainfo.xml" \
  || fail "licence in the metadata"

# With a file manager that opens folders installed (pcmanfm), the desktop's choice for folders
# is never Tolvane, even with Tolvane's entries looked at first.
home="$scratch/home"
mkdir -p "$home/config" "$home/data"
update-desktop-database "$root/usr/share/applications"
opener="$(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_DATA_DIRS="$root/usr/share:/usr/share" XDG_CURRENT_DESKTOP= \
  xdg-mime query default inode/directory)"
[ -n "$opener" ] || fail "no program opens folders: pcmanfm's entry was not found"
case "$opener" in
  *tolvane*|*Tolvane*) fail "the desktop opens folders with $opener" ;;
esac
rm -f "$root/usr/share/applications/mimeinfo.cache"

# What a software centre's catalogue makes of the installed tree: both applications, with
# their icons.
compose="$scratch/compose"
appstreamcli compose --no-color --origin=tolvane --result-root="$compose" "$root" > "$scratch/compose.log" 2>&1 \
  || { cat "$scratch/compose.log"; fail "appstreamcli compose"; }
catalogue="$(find "$compose" -name '*.xml.gz' | head -n 1)"
[ -n "$catalogue" ] || { cat "$scratch/compose.log"; fail "compose made no catalogue"; }
for edition in en nb; do
  zcat "$catalogue" | grep -q "<id>${id[$edition]}</id>" \
    || { cat "$scratch/compose.log"; fail "compose dropped ${id[$edition]}"; }
  find "$compose" -path "*64x64*" -name "*${id[$edition]}*.png" | grep -q . \
    || fail "compose found no icon for ${id[$edition]}"
done
if find "$compose" -name '*.yaml*' -exec zgrep -l -E 'tag: (icon-not-found|no-metainfo|.*-error)' {} + 2>/dev/null | grep -q .; then
  fail "compose reported a problem"
fi

# The Debian packages.
(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
for edition in en nb; do
  deb="$scratch/package/${program[$edition]}_1.0.0.0_$(dpkg --print-architecture).deb"
  [ -f "$deb" ] || { ls "$scratch/package"; fail "no package named like $deb"; }
  [ "$(dpkg-deb -f "$deb" Package)" = "${program[$edition]}" ] || fail "package name of $edition"
  [ "$(dpkg-deb -f "$deb" Version)" = "1.0.0.0" ] || fail "package version"
  depends="$(dpkg-deb -f "$deb" Depends)"
  for needed in libqt6widgets6 libqt6printsupport6 libcups2 libc6 libicu fonts-liberation2 qt6-qpa-plugins; do
    echo "$depends" | grep -q "$needed" || fail "${program[$edition]} does not depend on $needed"
  done
  # No error and no warning; what lintian only notes or pedantically suggests is shown.
  lintian --pedantic --tag-display-limit 0 "$deb" > "$scratch/lintian-$edition" 2>&1 || true
  cat "$scratch/lintian-$edition"
  if grep -E '^[EW]: ' "$scratch/lintian-$edition"; then
    fail "lintian finds errors or warnings in ${program[$edition]}"
  fi
  contents="$(dpkg-deb -c "$deb")"
  grep -q "\./etc/fonts/conf.d/65-${program[$edition]}.conf -> /usr/share/fontconfig/conf.avail/65-${program[$edition]}.conf" <<<"$contents" \
    || fail "the package of $edition lacks the font rule's link"
  dpkg-deb -x "$deb" "$scratch/root"
  file "$scratch/root/usr/bin/${program[$edition]}" | grep -q 'ELF.*, stripped' || fail "the program of $edition is not stripped"
  # Hardened: read-only relocations bound at once.
  readelf -d "$scratch/root/usr/bin/${program[$edition]}" | grep -q 'BIND_NOW\|FLAGS.*NOW' || fail "no BIND_NOW in $edition"
  readelf -l "$scratch/root/usr/bin/${program[$edition]}" | grep -q 'GNU_RELRO' || fail "no RELRO in $edition"
  dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sort > "$scratch/files-$edition"
done
# Both can be installed at once: no file belongs to both.
common="$(comm -12 "$scratch/files-en" "$scratch/files-nb")"
[ -z "$common" ] || fail "both packages hold $common"
# The README's steps on a fresh copy of the sources: ./scripts/run.sh builds (with no display it
# stops there), then cmake --install and cpack in its build folder.
fresh="$scratch/fresh"
mkdir -p "$fresh"
(cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$fresh")
if (cd "$fresh" && env -u DISPLAY -u WAYLAND_DISPLAY ./scripts/run.sh) > "$scratch/run.log" 2>&1; then
  fail "run.sh without a display opened a window"
fi
grep -q "Tolvane is built" "$scratch/run.log" || { cat "$scratch/run.log"; fail "run.sh did not build"; }
DESTDIR="$scratch/fresh-installed" cmake --install "$fresh/build" --prefix /usr > "$scratch/fresh-install.log" 2>&1 \
  || { cat "$scratch/fresh-install.log"; fail "cmake --install after run.sh"; }
(cd "$fresh/build" && cpack > "$scratch/fresh-cpack.log" 2>&1) \
  || { cat "$scratch/fresh-cpack.log"; fail "cpack after run.sh"; }
for edition in en nb; do
  [ -x "$scratch/fresh-installed/usr/bin/${program[$edition]}" ] || fail "run.sh's build installs no ${program[$edition]}"
  [ -f "$fresh/build/${program[$edition]}_1.0.0.0_$(dpkg --print-architecture).deb" ] \
    || fail "cpack after run.sh made no package of $edition"
done
echo "install: 1 passed, 0 failed"
