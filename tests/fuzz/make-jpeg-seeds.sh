#!/usr/bin/env bash
# Writes the JPEG fuzzer's seeds into corpus/jpeg/: tiny pictures drawn by ImageMagick,
# one for each kind of file the decoder handles differently (sampling, progressive,
# grey, CMYK, restart markers, EXIF orientation, truncated).
set -euo pipefail
cd "$(dirname "$0")/corpus/jpeg"
picture() { convert -size "$1" gradient:navy-orange -swirl 90 -strip "${@:2}"; }
# with_exif IN OUT BYTES: IN with an EXIF block (APP1, holding BYTES) after its start marker.
with_exif() {
  { head -c 2 "$1"; printf '\xff\xe1\x00\x22Exif\x00\x00'; printf "$3"; tail -c +3 "$1"; } > "$2"
  rm "$1"
}
picture 16x12 -sampling-factor 2x2 -quality 75 baseline-420.jpg
picture 17x9 -sampling-factor 2x1 -quality 90 baseline-422-odd.jpg
picture 16x16 -sampling-factor 1x1 -define jpeg:restart-interval=1 restart-444.jpg
picture 24x16 -interlace JPEG -quality 60 progressive.jpg
picture 8x8 -colorspace Gray grey.jpg
picture 16x8 -colorspace CMYK cmyk.jpg
# Orientation 6 in a big-endian block, 8 in a little-endian one: IFD0 with one entry.
picture 20x10 plain.jpg
with_exif plain.jpg exif-orient-6.jpg 'MM\x00\x2a\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
picture 20x10 -interlace JPEG plain.jpg
with_exif plain.jpg exif-orient-8-progressive.jpg 'II\x2a\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00'
picture 32x24 -quality 95 whole.jpg
head -c "$(( $(stat -c %s whole.jpg) * 2 / 3 ))" whole.jpg > truncated.jpg
rm whole.jpg
