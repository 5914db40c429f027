#!/usr/bin/env bash
# The measured runs behind docs/robustness.md: makes each large input, runs it through the
# command line (and the window's binding, tools/window_load), and prints the exit status,
# the peak resident memory (/usr/bin/time -v), the time and what the run reported.
# Usage: tools/big-inputs.sh BUILD_DIR [WORK_DIR]     (needs about 4 GB of disk, 16 GB of RAM)
set -euo pipefail
build=$(realpath "${1:?usage: tools/big-inputs.sh BUILD_DIR [WORK_DIR]}")
work=${2:-/tmp/morvane-big-inputs}
mkdir -p "$work"
cd "$work"
cli="$build/morvane"
window="$build/tools/window_load"

make() {  # name, then the command that writes it to stdout; made once
  [ -s "$1" ] || { "${@:2}" >"$1.part" && mv "$1.part" "$1"; }
}
gib=$((1 << 30))
make kept-1g.log bash -c "yes 'CAM,1234,30.1234567,120.7654321,88.5,0.1,0.2,0.3,4,5,6,7,8' | head -c $gib"
make one-line-kept-1g.log bash -c "printf 'CAM,'; head -c $((gib - 4)) /dev/zero | tr '\\0' 7"
make one-line-other-1g.log bash -c "printf 'GPS,'; head -c $((gib - 4)) /dev/zero | tr '\\0' 7"
make lines-20m.log bash -c "yes 'GPS,1,2,3,4' | head -n 19980000; yes 'CAM,1,2,3,4,5,6,7' | head -n 20000"
if [ ! -d photos-100k ]; then
  mkdir -p photos-100k.part
  (cd photos-100k.part && seq -f 'IMG_%06g.jpg' 1 100000 | xargs touch && seq 100000 | sed 's/.*/CAM,1,2,3,4,5,6,7/' >flight.log)
  mv photos-100k.part photos-100k
fi

measure() {  # label, then the command
  local label=$1
  shift
  local rc=0
  /usr/bin/time -v "$@" >out.txt 2>time.txt || rc=$?
  local rss secs
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' time.txt)
  printf '%-34s rc=%s  peak %8.1f MB  %8s  out %s bytes  %s\n' "$label" "$rc" "$(echo "$rss / 1024" | bc -l)" \
    "$secs" "$(stat -c %s out.txt)" "$(grep -v -e '^\s' -e 'Command being timed' time.txt | tail -1)"
}

measure "cli kept-1g (read only)" "$cli" --no-extract --no-photos kept-1g.log
measure "cli kept-1g (read, extract, pair)" "$cli" kept-1g.log
measure "cli one-line-kept-1g" "$cli" --no-extract --no-photos one-line-kept-1g.log
measure "cli one-line-other-1g" "$cli" --no-extract --no-photos one-line-other-1g.log
measure "cli lines-20m" "$cli" --no-photos lines-20m.log
measure "cli photos-100k" "$cli" photos-100k/flight.log
head -c 200 out.txt | head -2
tail -c 100 out.txt
if [ -x "$window" ]; then
  export QT_QPA_PLATFORM=offscreen
  measure "window kept-1g" "$window" kept-1g.log
  cat out.txt
fi
