#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/screenshot.png: Tolvane at its initial size under Xvfb, after listing a small
# demonstration folder with dates and sizes, driven through the keyboard as a user would; and
# docs/printed-page.png: the top of the page that File > Print makes of the same listing (printed
# to a PDF file, the print dialog's choice where no printer is set up), rendered at 110 dpi.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh" screenshot test
"$here/scripts/build.sh" "$here/build" -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF -- --target tolvane

demo="$(mktemp -d /tmp/tolvane-demo.XXXXXX)"
home="$(mktemp -d /tmp/tolvane-home.XXXXXX)"
trap 'rm -rf "$demo" "$home"' EXIT
for name in "Annual report 2026.pdf" "budget.xlsx" "Holiday photos.zip" "invoice-0042.txt" \
            "notes.docx" "README" "setup.exe" "Zebra.png"; do
  head -c $(( (RANDOM % 90000) + 100 )) /dev/zero > "$demo/$name"
  touch -d "2026-12-0$(( (RANDOM % 9) + 1 )) 1$(( RANDOM % 10 )):$(( (RANDOM % 50) + 10 )):00" "$demo/$name"
done

export DEMO_DIR="$demo" TOLVANE="$here/build/src/tolvane" SHOT="$here/docs/screenshot.png"
export HOME="$home" CUPS_SERVER=/nonexistent
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -euo pipefail
  "$TOLVANE" & app=$!
  window=$(xdotool search --sync --name "^Tolvane$" | head -n 1)
  xdotool windowfocus --sync "$window"
  sleep 0.5
  xdotool key Tab
  xdotool type --delay 5 "$DEMO_DIR"
  xdotool key Tab Tab Tab Tab space shift+Tab shift+Tab shift+Tab space
  sleep 1
  import -window "$window" "$SHOT"
  # File > Print, accepted as it opens: the dialog prints to a PDF file in the home folder.
  xdotool key ctrl+p
  sleep 1.5
  xdotool key Return
  for _ in $(seq 50); do [ -s "$HOME/print.pdf" ] && break; sleep 0.1; done
  sleep 0.5
  kill "$app"
'
pdftoppm -r 110 -f 1 -l 1 -png "$home/print.pdf" "$home/page"
convert "$home/page-1.png" -crop 600x240+0+0 +repage "$here/docs/printed-page.png"
echo "Wrote $SHOT and $here/docs/printed-page.png"
