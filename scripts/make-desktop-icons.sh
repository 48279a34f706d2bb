#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the desktop icons, resources/icons/hicolor/<size>/tolvane.png, from the program's own
# picture (resources/icons/tolvane-program.xpm): square, on a transparent ground. Needs
# ImageMagick; the icons are kept in the repository, so building does not.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
picture="$here/resources/icons/tolvane-program.xpm"
for size in 16 24 32 48 64 128 256; do
  out="$here/resources/icons/hicolor/${size}x${size}/tolvane.png"
  mkdir -p "$(dirname "$out")"
  # The 48 x 61 picture centred on a square; blown up in whole pixels first, so that the
  # larger icons stay crisp, then brought to size.
  convert "$picture" -background none -gravity center -extent 61x61 \
    -filter point -resize 500% -filter Lanczos -resize "${size}x${size}" \
    -define png:exclude-chunks=date,time -strip "PNG32:$out"
done
echo "Wrote the icons under $here/resources/icons/hicolor"
