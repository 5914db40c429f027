#!/usr/bin/env bash
# Writes the seed corpora: a few small inputs for each target, in the layout that each
# target takes apart (fuzz_input.h). Run again after changing a target's layout.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf seeds
mkdir -p seeds/{fuzz_log_scan,fuzz_working_text,fuzz_split_extract,fuzz_number_rules,fuzz_private_profile,fuzz_codec,fuzz_exif,fuzz_geotag,fuzz_binary_log,fuzz_check_input}

# fuzz_log_scan: mode, block size, piece count and sizes, keyword length and bytes, log.
s=seeds/fuzz_log_scan
printf '\x00\x07\x02\x03\x05\x03CAMCAM,1\r\nGPS,2\r\nCAM,3' >"$s/no-final-line-end"
printf '\x01\x7f\x01\x40\x00CAM,1\n\x1aCAM,2\n' >"$s/ctrl-z-line"
printf '\x02\x03\x01\x01\x03CAMCAM,1\rX\n\r' >"$s/lone-cr"
printf '\x00\x40\x01\x10\x03CAM\x1aCAM,1\n' >"$s/starts-with-ctrl-z"
printf '\x00\x05\x02\x02\x09\x03CAMCA\x00M,1\n CAM,2\ncam,3\nCAMERA\n' >"$s/nul-and-case"
printf '\x00\x05\x02\x03\x07\x03CAMFMT, 140, 11, A, Q, T\r\nCAM,1\r\n\rFMT, 141, 11, B, Q, T\nF\rMT, 142, 13, C, QH, T,V\r\n' >"$s/fmt-lines"
printf '\x01\x09\x01\x11\x01FFMT, 140, 11, A, Q, T\r\nFMT,141\r\nFMT, 141, 11, B, Q, T' >"$s/fmt-keyword-f"

# fuzz_working_text: the whole input is split, then read as (op, length, bytes) steps.
s=seeds/fuzz_working_text
printf 'A\r\nB\rC\nD' >"$s/mixed-breaks"
printf '\x01\x01S\x02\x03A\x00B\x01\x00\x03\x00\x04\x05A\n\rB\r' >"$s/ops"
printf '\r\n' >"$s/one-break"

# fuzz_split_extract: twenty flag choices, then the working text.
s=seeds/fuzz_split_extract
flags='\x02\x02\x02\x02\x00\x00\x00\x02\x02\x00\x00\x00\x02\x02\x02\x02\x02\x02\x02\x02'
printf "${flags}CAM, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12\r\nCAM,f1,f2,f3,f4,f5,,f7\r\nMemo1\r\n\r\n" >"$s/default-flags"
printf "${flags}f5,f6,f7,f10,f11,f12,\r\n,,\r\na-b,c" >"$s/second-run"
printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$s/all-set-empty"
printf ',%.0s' $(seq 300) | sed 's/^/\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00/' >"$s/300-commas"

# fuzz_number_rules: a stored value.
s=seeds/fuzz_number_rules
for v in ' 12' '+5' '007' '$1A' 'x1a' '0X1A' '-2147483648' '2147483648' '12 ' '1.0' '-$1A' '+0x1A' '0x' '$' \
         '$FFFFFFFF' '$000000001' 'NULL' '	1'; do
  printf '%s' "$v" >"$s/$(printf '%s' "$v" | od -An -tx1 | tr -d ' \n')"
done

# fuzz_private_profile: section choice, key choice, value length and bytes, then the file.
s=seeds/fuzz_private_profile
printf '\x00\x00\x011[Morvane_Setup_Value]\r\nCamSetV_1=0\r\nCamSetV_2=1\r\n' >"$s/replace"
printf '\x00\x02\x010[Morvane_Setup_Value]\r\nCamSetV_1=0\r\n\r\n[Other]\r\nx=1' >"$s/append-in-section"
printf '\x02\x03\x03abc; comment\n[Morvane_Setup_Value]\nCamSetV_20 = 7' >"$s/new-section"
printf '\x01\x01\x00' >"$s/empty-file"
printf '\x00\xaf\x02A0\n[Morvane_Setup_Value\r' >"$s/last-line-lone-cr"  # a finding, mended

# fuzz_codec: code page 936 bytes, valid and not.
s=seeds/fuzz_codec
printf '\xd7\xdc0\xcd\xbc' >"$s/total-photos"
printf '\x81\x30\x80\xff\xfe\x7f\x00\x5c' >"$s/invalid-and-trail"
printf 'CAM,1\r\n' >"$s/ascii"

# fuzz_exif: mode (0 an APP1 payload, 1 a whole file, 2 a date text), then the bytes.
s=seeds/fuzz_exif
photo=../examples/check-flight/DSC00003.JPG
{ printf '\x01'; cat "$photo"; } >"$s/file-little-endian"
# The payload: the APP1 segment's bytes after its marker and length.
len=$(od -An -j4 -N2 -tu1 "$photo" | awk '{print $1 * 256 + $2 - 2}')
{ printf '\x00'; tail -c +7 "$photo" | head -c "$len"; } >"$s/payload-little-endian"
# Big-endian: IFD0 with the Exif pointer, the Exif IFD with DateTimeOriginal and SubSec.
be='MM\x00\x2a\x00\x00\x00\x08'
be+='\x00\x01\x87\x69\x00\x04\x00\x00\x00\x01\x00\x00\x00\x1a\x00\x00\x00\x00'
be+='\x00\x02\x90\x03\x00\x02\x00\x00\x00\x14\x00\x00\x00\x38\x92\x91\x00\x02\x00\x00\x00\x0325\x00\x00\x00\x00\x00\x00'
be+='2024:02:06 15:33:03\x00'
printf "\x00Exif\x00\x00$be" >"$s/payload-big-endian"
printf "\x01\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xe1\x00\x54Exif\x00\x00$be\xff\xd9" >"$s/file-jfif-then-exif"
printf '\x022024:02:06 15:33:03' >"$s/date"
printf '\x02    :  :     :  :  ' >"$s/date-blank"
# fuzz_geotag: flags (bit 0 replaces existing GPS tags, the rest choose the position), then a
# whole file: the example's photo (JFIF, little-endian EXIF, no GPS pointer), the big-endian
# segment above, a file cut inside its segment, and the bare SOI.
s=seeds/fuzz_geotag
{ printf '\x00'; cat "$photo"; } >"$s/example"
{ printf '\x03'; head -c 200 "$photo"; } >"$s/cut-in-segment"
printf "\x04\xff\xd8\xff\xe1\x00\x54Exif\x00\x00$be\xff\xda\x00\x02\xff\xd9" >"$s/big-endian"
printf '\x01\xff\xd8' >"$s/soi-only"
# fuzz_binary_log: block size, piece count and sizes, keyword length and bytes, then a
# binary log from the project's generator (the sample flight, every era and format
# character, each kind of damage).
s=seeds/fuzz_binary_log
gen=$(mktemp -d)
trap 'rm -rf "$gen"' EXIT
${CXX:-c++} -std=c++20 -O1 -o "$gen/make_binary_flight" ../bench/make_binary_flight.cpp
seed() {  # name, prefix, mode, generator options...
  local name=$1 prefix=$2 mode=$3
  shift 3
  "$gen/make_binary_flight" "$mode" "$gen/log.bin" - "$@" >/dev/null
  { printf "$prefix"; cat "$gen/log.bin"; } >"$s/$name"
}
seed sample '\x40\x01\x00\x03CAM' sample
seed eras '\x07\x02\x05\x59\x04CAM,' eras
seed eras-all-chars '\x63\x01\x00\x06ALLB, ' eras
for d in cut garbage unknown overrun shortfmt undecodable early; do
  seed "damage-$d" '\x11\x01\x0d\x03PRB' sample --damage "$d"
done

# fuzz_check_input: keyword choice (0 CAM, 1 TRIG, 2 GPS, 3 a piece), photo count and
# 8-byte camera times, offset seconds, then the log (text, or binary by its header).
s=seeds/fuzz_check_input
fmt='FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw\r\n'
cam='CAM, 60000000, 200000000, 2300, 30.34, 100.00, 572.2, 200.7, 571.6, -3.8, 3.8, 272.3\r\n'
photos='\x02\x00\x20\x4a\xa9\x44\x0c\x06\x00\x00\x65\xd1\xa9\x44\x0c\x06\x00'
printf "\x00${photos}\x00${fmt}${cam}" >"$s/text-one-trigger"
printf "\x00${photos}\x08${fmt}CAM, 1, 200000000, 15000000, 30, 100, 5, 5, 5, 0, 0, 0\r\nCAM, 2, 9200000000000000, 2300, 30, 100, 5, 5, 5, 0, 0, 0\r\n" >"$s/gps-overflow"
printf "\x00\x00\x00CAM, 1, 2, 3\r\n" >"$s/no-fmt"
printf "\x00\x00\x00${fmt}${cam}CAM, 61000000, 200001000, 2300, 30.3484," >"$s/cut-last-line"
{ printf '\x00\x01\x00\x20\x4a\xa9\x44\x0c\x06\x00\x00'; cat ../examples/flight-bin/flight.bin; } >"$s/binary-sample"
