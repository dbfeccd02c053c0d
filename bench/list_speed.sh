#!/usr/bin/env bash
# Times a whole run writing a 16777216-line rot.lst against copying the same
# file with cat into the same directory, and reports the ratio and the peak
# resident size of the run. The run syncs its file to disk before renaming it
# over rot.lst, cat does not, so a copy followed by sync is timed as well.
#   usage: bench/list_speed.sh path/to/rotchamp [directory] [repeats]
set -euo pipefail
program=$(realpath "${1:?usage: $0 path/to/rotchamp [directory] [repeats]}")
parent=${2:-${TMPDIR:-/tmp}}
repeats=${3:-3}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "$parent/rotchamp-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# seconds and peak kilobytes of one command, as "elapsed peak"
measure() { /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null; cat "$work/time.txt"; }
best() { sort -n | head -n 1; }

run_times=() copy_times=() synced_times=() peak=0
for _ in $(seq "$repeats"); do
  rm -f rot.lst copy.lst
  read -r seconds kilobytes < <(measure "$program" -l 49.5 -a 145.21 -h 61.7 -i 5 -n 16777216 -x 128 -y 128)
  run_times+=("$seconds"); (( kilobytes > peak )) && peak=$kilobytes
  sync
  read -r seconds _ < <(measure sh -c 'cat rot.lst > copy.lst'); copy_times+=("$seconds")
  rm -f copy.lst; sync
  read -r seconds _ < <(measure sh -c 'cat rot.lst > copy.lst && sync copy.lst'); synced_times+=("$seconds")
done

lines=$(wc -l < rot.lst); bytes=$(stat -c %s rot.lst)
run=$(printf '%s\n' "${run_times[@]}" | best)
copy=$(printf '%s\n' "${copy_times[@]}" | best)
synced=$(printf '%s\n' "${synced_times[@]}" | best)
echo "list: $lines lines, $bytes bytes, in $parent"
echo "rotchamp run:        $run s (best of $repeats), peak resident $((peak / 1024)) MB ($peak KB)"
echo "cat copy:            $copy s   ratio $(awk -v a="$run" -v b="$copy" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 0.01) }')"
echo "cat copy and sync:   $synced s   ratio $(awk -v a="$run" -v b="$synced" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 0.01) }')"
