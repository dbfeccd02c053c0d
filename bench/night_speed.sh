#!/usr/bin/env bash
# Times a night of 200 videos of 5400 frames each (640 x 480 mono, 30 a
# second, as sparse files: the frames are holes, the headers and trailers
# real) against one video of the same 1080000 frames, median of interleaved
# runs, with the peak resident size of each:
#   the night (/V night/*.ser, one <name>.lst each in /P) against the one
#       video (its rot.lst), for the typed position and for /C jupiter;
#   the same with /S to /dev/null, where the disk hides nothing.
# The night's lists are exact (each frame at its own time), so the one video
# is run with /E.
#   usage: bench/night_speed.sh path/to/rotchamp [directory] [repeats] [videos] [frames]
set -euo pipefail
program=$(realpath "${1:?usage: $0 path/to/rotchamp [directory] [repeats] [videos] [frames]}")
parent=${2:-${TMPDIR:-/tmp}}
repeats=${3:-3}
videos=${4:-200}
frames=${5:-5400}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }
python=${PYTHON:-/usr/bin/python3}
[ -x "$python" ] || python=python3

work=$(mktemp -d "$parent/rotchamp-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir night lists

# "elapsed peak" of one command: seconds and peak kilobytes.
measure() { /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1; cat "$work/time.txt"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 0.01) }'; }
peak_of() { sort -n | tail -1; }

# The videos: the night's, one every 200 s from 2026-12-24 21:00 UTC, and the
# one video holding all their frames at the same rate.
"$python" - "$videos" "$frames" <<'PYTHON'
import struct, sys
videos, frames = int(sys.argv[1]), int(sys.argv[2])
width, height = 640, 480
start = (739973 * 86400 + 21 * 3600) * 10**7  # 2026-12-24 21:00 UTC, 100 ns since 0001-01-01
step = 333333  # 30 a second
def write(path, first, count):
    header = bytearray(178)
    header[0:14] = b'LUCAM-RECORDER'
    struct.pack_into('<iiiiii', header, 18, 0, 0, width, height, 8, count)
    struct.pack_into('<qq', header, 162, first, first)
    with open(path, 'wb') as f:
        f.write(header)
        f.seek(178 + width * height * count)  # the frames: a hole
        f.write(b''.join(struct.pack('<q', first + j * step) for j in range(count)))
for v in range(videos):
    write('night/jupiter_%03d.ser' % v, start + v * 200 * 10**7, frames)
write('single.ser', start, videos * frames)
PYTHON
sync

position=(-l 48.85 -a 170 -h 20)
named=(-l 48.85 /L 2.35 /C jupiter)
night=() single=() night_named=() single_named=() null_night=() null_single=()
night_peak=() single_peak=()
for _ in $(seq "$repeats"); do
  rm -f lists/*; sync
  read -r s k < <(measure "$program" "${position[@]}" /V night/*.ser /P lists); night+=("$s"); night_peak+=("$k")
  rm -f lists/*; sync
  read -r s k < <(measure "$program" "${position[@]}" /V single.ser /E /P lists); single+=("$s"); single_peak+=("$k")
  rm -f lists/*; sync
  read -r s k < <(measure "$program" "${named[@]}" /V night/*.ser /P lists); night_named+=("$s"); night_peak+=("$k")
  rm -f lists/*; sync
  read -r s k < <(measure "$program" "${named[@]}" /V single.ser /P lists); single_named+=("$s"); single_peak+=("$k")
  read -r s _ < <(measure "$program" "${position[@]}" /V night/*.ser /S); null_night+=("$s")
  read -r s _ < <(measure "$program" "${position[@]}" /V single.ser /E /S); null_single+=("$s")
done
rm -f lists/*
"$program" "${position[@]}" /V night/*.ser /P lists >/dev/null
[ "$(ls lists/*.lst | wc -l)" -eq "$videos" ] || { echo "the night did not write one list per video" >&2; exit 1; }

n=$(printf '%s\n' "${night[@]}" | median); o=$(printf '%s\n' "${single[@]}" | median)
nn=$(printf '%s\n' "${night_named[@]}" | median); on=$(printf '%s\n' "${single_named[@]}" | median)
ns=$(printf '%s\n' "${null_night[@]}" | median); os=$(printf '%s\n' "${null_single[@]}" | median)
echo "$videos videos x $frames frames in $parent ($(du -sh night | cut -f1) on disk, $(du -sh --apparent-size night | cut -f1) apparent), median of $repeats interleaved runs"
echo "typed position: night $n s   one video /E: $o s   ratio $(ratio "$n" "$o")"
echo "/C jupiter:     night $nn s   one video:    $on s   ratio $(ratio "$nn" "$on")"
echo "/S to /dev/null: night $ns s   one video /E: $os s   ratio $(ratio "$ns" "$os")"
echo "peak resident: night $(printf '%s\n' "${night_peak[@]}" | peak_of) KB   one video $(printf '%s\n' "${single_peak[@]}" | peak_of) KB"
