#!/usr/bin/env bash
# Times what /G and /CSV add to a 16777216-image run (centre 1024 768, 30
# images per second), median of interleaved runs:
#   /G   the run with the list on /dev/null (/S), with and without the
#        picture: the difference is the picture's time (its sampling, its
#        text and its file put on disk), and its size;
#   /CSV the table of every image against dd bs=1M conv=fsync of the same
#        bytes (both end on disk), and the file form of the list.
#   usage: bench/picture_speed.sh path/to/rotchamp [directory] [repeats]
set -euo pipefail
program=$(realpath "${1:?usage: $0 path/to/rotchamp [directory] [repeats]}")
parent=${2:-${TMPDIR:-/tmp}}
repeats=${3:-5}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "$parent/rotchamp-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

arguments=(-l 49.5 -a 145.21 -h 61.7 -i 30 -n 16777216 -x 1024 -y 768)
named=(-l 48.85 /L 2.35 /C jupiter /D 2026-12-24T21:30:00 -i 30 -n 16777216 -x 1024 -y 768)
measure() { /usr/bin/time -f '%e' -o "$work/time.txt" "$@" >/dev/null 2>&1; cat "$work/time.txt"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

plain=() drawn=() named_plain=() named_drawn=() list=() table=() copy=()
for _ in $(seq "$repeats"); do
  plain+=("$(measure "$program" "${arguments[@]}" /S)")
  drawn+=("$(measure "$program" "${arguments[@]}" /S /G picture.svg)")
  named_plain+=("$(measure "$program" "${named[@]}" /S)")
  named_drawn+=("$(measure "$program" "${named[@]}" /S /G night.svg)")
done
for _ in $(seq "$(( (repeats + 1) / 2 ))"); do
  rm -f rot.lst table.csv; sync
  list+=("$(measure "$program" "${arguments[@]}")")
  sync
  table+=("$(measure "$program" "${arguments[@]}" /S /CSV table.csv)")
  rm -f copy.csv; sync
  copy+=("$(measure dd if=table.csv of=copy.csv bs=1M conv=fsync)")
done
p=$(printf '%s\n' "${plain[@]}" | median); g=$(printf '%s\n' "${drawn[@]}" | median)
np=$(printf '%s\n' "${named_plain[@]}" | median); ng=$(printf '%s\n' "${named_drawn[@]}" | median)
l=$(printf '%s\n' "${list[@]}" | median); t=$(printf '%s\n' "${table[@]}" | median)
c=$(printf '%s\n' "${copy[@]}" | median)
echo "16777216 images in $parent, median of $repeats interleaved runs"
echo "/G:          $g s against $p s without: $(awk -v a="$g" -v b="$p" 'BEGIN { printf "%.0f", (a - b) * 1000 }') ms, $(stat -c %s picture.svg) bytes"
echo "/G with /C:  $ng s against $np s without: $(awk -v a="$ng" -v b="$np" 'BEGIN { printf "%.0f", (a - b) * 1000 }') ms, $(stat -c %s night.svg) bytes"
echo "/CSV:        $t s ($(stat -c %s table.csv) bytes)   dd conv=fsync: $c s   ratio $(awk -v a="$t" -v b="$c" 'BEGIN { printf "%.2f", a / b }')"
echo "the list's file form: $l s ($(stat -c %s rot.lst) bytes)"
