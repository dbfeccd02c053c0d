#!/usr/bin/env bash
# Times a 16777216-line list with /E (each angle from the sky) against the
# same run without it, the two interleaved, and reports the medians, their
# ratio and the peak resident size of each.
#   usage: bench/exact_speed.sh path/to/rotchamp [directory] [repeats]
set -euo pipefail
program=$(realpath "${1:?usage: $0 path/to/rotchamp [directory] [repeats]}")
parent=${2:-${TMPDIR:-/tmp}}
repeats=${3:-5}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "$parent/rotchamp-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

arguments=(-l 49.5 -a 145.21 -h 61.7 -i 30 -n 16777216 -x 1024 -y 768)
# seconds and peak kilobytes of one run, as "elapsed peak"
measure() { /usr/bin/time -f '%e %M' -o "$work/time.txt" "$program" "$@" >/dev/null 2>&1; cat "$work/time.txt"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

linear=() exact=() linear_peak=0 exact_peak=0
for _ in $(seq "$repeats"); do
  rm -f rot.lst; sync
  read -r seconds kilobytes < <(measure "${arguments[@]}")
  linear+=("$seconds"); (( kilobytes > linear_peak )) && linear_peak=$kilobytes
  rm -f rot.lst; sync
  read -r seconds kilobytes < <(measure "${arguments[@]}" /E)
  exact+=("$seconds"); (( kilobytes > exact_peak )) && exact_peak=$kilobytes
done

linear_median=$(printf '%s\n' "${linear[@]}" | median)
exact_median=$(printf '%s\n' "${exact[@]}" | median)
echo "list: 16777216 lines, $(stat -c %s rot.lst) bytes with /E, in $parent; median of $repeats interleaved pairs"
echo "without /E:  $linear_median s, peak resident $linear_peak KB"
echo "with /E:     $exact_median s, peak resident $exact_peak KB"
echo "ratio:       $(awk -v a="$exact_median" -v b="$linear_median" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 0.01) }')"
