#!/usr/bin/env bash
# Times 16777216-line lists (centre 1024 768, 30 images per second) against
# the copies of the same bytes they compete with, each pair interleaved, and
# reports the medians, the three ratios and the peak resident size:
#   file form        against dd bs=1M conv=fsync of the same list (both end on disk);
#   screen form (/S, standard output to a file) against cat of the same bytes;
#   exact list (/E)  against the file form without it, on the disk;
#   exact screen list (/E /S) against the linear one, both to /dev/null, where
#                    the disk hides nothing;
#   named objects (/C jupiter, /C lune from Paris) on the disk and to /dev/null,
#                    against the same linear forms.
#   usage: bench/list_speed.sh path/to/rotchamp [directory] [repeats]
set -euo pipefail
program=$(realpath "${1:?usage: $0 path/to/rotchamp [directory] [repeats]}")
parent=${2:-${TMPDIR:-/tmp}}
repeats=${3:-5}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "$parent/rotchamp-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

arguments=(-l 49.5 -a 145.21 -h 61.7 -i 30 -n 16777216 -x 1024 -y 768)
# "elapsed peak" of one command: seconds and peak kilobytes.
measure() { /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1; cat "$work/time.txt"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 0.01) }'; }
peak=0
note_peak() { (( $1 > peak )) && peak=$1; return 0; }

# The reference bytes: the list and its screen form.
"$program" "${arguments[@]}" >/dev/null 2>&1; mv rot.lst reference.lst
"$program" "${arguments[@]}" /S > reference.txt 2>/dev/null
sync

named_arguments=(-l 48.85 /L 2.35 /D 2026-12-24T21:30:00 -i 30 -n 16777216 -x 1024 -y 768)
file=() dd_copy=() screen=() cat_copy=() exact=() null_linear=() null_exact=()
jupiter=() null_jupiter=() moon=() null_moon=()
for _ in $(seq "$repeats"); do
  rm -f rot.lst copy.lst; sync
  read -r seconds kilobytes < <(measure "$program" "${arguments[@]}"); file+=("$seconds"); note_peak "$kilobytes"
  rm -f copy.lst; sync
  read -r seconds _ < <(measure dd if=reference.lst of=copy.lst bs=1M conv=fsync); dd_copy+=("$seconds")
  rm -f screen.txt copy.txt; sync
  read -r seconds kilobytes < <(measure sh -c "exec \"\$0\" \"\$@\" /S > screen.txt" "$program" "${arguments[@]}")
  screen+=("$seconds"); note_peak "$kilobytes"
  rm -f copy.txt; sync
  read -r seconds _ < <(measure sh -c 'cat reference.txt > copy.txt'); cat_copy+=("$seconds")
  rm -f rot.lst; sync
  read -r seconds kilobytes < <(measure "$program" "${arguments[@]}" /E); exact+=("$seconds"); note_peak "$kilobytes"
  read -r seconds _ < <(measure "$program" "${arguments[@]}" /S); null_linear+=("$seconds")
  read -r seconds _ < <(measure "$program" "${arguments[@]}" /E /S); null_exact+=("$seconds")
  rm -f rot.lst; sync
  read -r seconds kilobytes < <(measure "$program" "${named_arguments[@]}" /C jupiter); jupiter+=("$seconds"); note_peak "$kilobytes"
  read -r seconds _ < <(measure "$program" "${named_arguments[@]}" /C jupiter /S); null_jupiter+=("$seconds")
  rm -f rot.lst; sync
  read -r seconds _ < <(measure "$program" "${named_arguments[@]}" /C lune); moon+=("$seconds")
  read -r seconds _ < <(measure "$program" "${named_arguments[@]}" /C lune /S); null_moon+=("$seconds")
done
cmp -s screen.txt reference.txt || { echo "the screen form changed between runs" >&2; exit 1; }

f=$(printf '%s\n' "${file[@]}" | median); d=$(printf '%s\n' "${dd_copy[@]}" | median)
s=$(printf '%s\n' "${screen[@]}" | median); c=$(printf '%s\n' "${cat_copy[@]}" | median)
e=$(printf '%s\n' "${exact[@]}" | median)
nl=$(printf '%s\n' "${null_linear[@]}" | median); ne=$(printf '%s\n' "${null_exact[@]}" | median)
j=$(printf '%s\n' "${jupiter[@]}" | median); nj=$(printf '%s\n' "${null_jupiter[@]}" | median)
m=$(printf '%s\n' "${moon[@]}" | median); nm=$(printf '%s\n' "${null_moon[@]}" | median)
echo "16777216 lines in $parent, median of $repeats interleaved runs"
echo "file form:   $f s   dd conv=fsync: $d s   ratio $(ratio "$f" "$d")   ($(stat -c %s reference.lst) bytes)"
echo "screen form: $s s   cat:           $c s   ratio $(ratio "$s" "$c")   ($(stat -c %s reference.txt) bytes)"
echo "exact list:  $e s   file form:     $f s   ratio $(ratio "$e" "$f")"
echo "exact to /dev/null: $ne s   linear to /dev/null: $nl s   ratio $(ratio "$ne" "$nl")"
echo "/C jupiter:  $j s   file form:     $f s   ratio $(ratio "$j" "$f");   to /dev/null $nj s   ratio $(ratio "$nj" "$nl")"
echo "/C lune:     $m s   file form:     $f s   ratio $(ratio "$m" "$f");   to /dev/null $nm s   ratio $(ratio "$nm" "$nl")"
echo "peak resident: $peak KB"
