#!/bin/sh
# Regenerates examples/flight and examples/flight-bin: a short synthetic survey flight as
# a binary log (flight-bin/flight.bin) and as its exact text form (flight/flight.log, CR LF
# lines), both written from the same messages by bench/make_binary_flight.cpp, with six
# CAM records and the six photos they triggered in each folder. Same script, same bytes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/flight" "$here/flight-bin"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
${CXX:-c++} -std=c++20 -O1 -o "$tmp/make_binary_flight" "$here/../bench/make_binary_flight.cpp"
"$tmp/make_binary_flight" sample "$here/flight-bin/flight.bin" "$here/flight/flight.log"

# One tiny photo per CAM record, each a shade lighter than the last.
command -v convert >/dev/null || { echo "make-flight.sh: needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 1; }
for i in 1 2 3 4 5 6; do
  convert -size 8x8 "xc:gray$((20 + i * 10))" -strip -quality 75 "$here/flight/IMG_000$i.JPG"
  cp "$here/flight/IMG_000$i.JPG" "$here/flight-bin/IMG_000$i.JPG"
done
