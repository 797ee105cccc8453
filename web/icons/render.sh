#!/usr/bin/env bash
# Renders the PNG icons from icon.svg (Debian's librsvg2-bin). The PNGs are committed; run this
# again after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
for size in 180 192 512; do
  rsvg-convert --width "$size" --height "$size" icon.svg --output "icon-$size.png"
done
